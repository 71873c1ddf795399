#pragma once

// Files in a temporary folder, chosen in the real open dialog that an
// "Add Files…" button shows.

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace zelvane {

struct PickedFiles {
    QTemporaryDir dir;

    QUrl file(const QString& name, const QByteArray& content = "x")
    {
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.write(content);
        return QUrl::fromLocalFile(out.fileName());
    }

    // A file one byte over the 100 MiB limit, sparse, so it costs no disk.
    QUrl oversized(const QString& name)
    {
        QFile out(dir.filePath(name));
        out.open(QIODevice::WriteOnly);
        out.resize(100LL * 1024 * 1024 + 1);
        return QUrl::fromLocalFile(out.fileName());
    }

    // Clicks `button`, then chooses the named files of the folder in the
    // dialog it opens over `owner`'s window; no names cancel the dialog.
    void pick(QWidget* owner, QAbstractButton* button, const QStringList& names)
    {
        button->click();
        QFileDialog* dialog = nullptr;
        QTRY_VERIFY((dialog = owner->window()->findChild<QFileDialog*>(QStringLiteral("fileImportDialog"))));
        if (names.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setDirectory(dir.path());
            dialog->selectFile(QStringLiteral("\"") + names.join(QStringLiteral("\" \"")) + u'"');
            static_cast<QDialog*>(dialog)->accept();
        }
        QTRY_VERIFY(!owner->window()->findChild<QFileDialog*>(QStringLiteral("fileImportDialog")));
    }
};

} // namespace zelvane
