#pragma once

// Files in a temporary folder, chosen in the real open dialog that an
// "Add Files…" button shows; and a hold on the threads that read them.

#include "core/files/FileImport.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QUrl>
#include <functional>
#include <memory>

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
    // `answered` runs right after the choice, before any event is handled.
    void pick(QWidget* owner, QAbstractButton* button, const QStringList& names,
              const std::function<void()>& answered = {})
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
        if (answered)
            answered();
        QTRY_VERIFY(!owner->window()->findChild<QFileDialog*>(QStringLiteral("fileImportDialog")));
    }
};

// Holds the threads that read chosen files until released: the files wait
// to be read meanwhile.
struct ReadersHeld {
    // Shared with the holding task: on a busy machine the pool may start it
    // only after the test has released it and ended.
    std::shared_ptr<QSemaphore> release = std::make_shared<QSemaphore>();
    int previousMax = FileImport::readers().maxThreadCount();

    ReadersHeld()
    {
        FileImport::readers().setMaxThreadCount(1);
        FileImport::readers().start([release = release] { release->acquire(); });
    }
    ~ReadersHeld() { free(); }
    void free()
    {
        if (previousMax == 0)
            return;
        release->release();
        FileImport::readers().setMaxThreadCount(previousMax);
        previousMax = 0;
    }
};

} // namespace zelvane
