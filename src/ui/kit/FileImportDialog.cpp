/*
 * Shows a file dialog without blocking and turns its closing into a coroutine's result. choose
 * waits for pick, then passes the addresses on to be loaded; an empty choice skips the loading.
 */
#include "ui/kit/FileImportDialog.h"

#include <QCoroSignal>
#include <QFileDialog>
#include <QPointer>

namespace zelvane {

QCoro::Task<FileImport::Result> FileImportDialog::choose(QWidget* parent)
{
    const QList<QUrl> urls = co_await pick(parent);
    if (urls.isEmpty())
        co_return FileImport::Result{};
    FileImport::Result result = co_await FileImport::loadAll(urls);
    co_return result;
}

QCoro::Task<QList<QUrl>> FileImportDialog::pick(QWidget* parent)
{
    // The parent owns the dialog and may be destroyed during the wait, taking it along; the
    // QPointer then reads null.
    QPointer<QFileDialog> dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("fileImportDialog"));
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    // (Not deleted on close: the deletion would overtake the queued resume.)
    const std::optional<int> code =
        co_await qCoro(dialog.data(), &QDialog::finished, std::chrono::milliseconds{-1});
    if (!dialog)
        co_return QList<QUrl>{};
    // Read before deleteLater; any finish code but Accepted drops whatever was selected.
    QList<QUrl> urls = code && *code == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>{};
    dialog->deleteLater();
    co_return urls;
}

} // namespace zelvane
