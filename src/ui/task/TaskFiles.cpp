/*
 * Turns picked or dropped URLs into pending uploads, held wholly in memory. Each file passes or
 * fails by itself: load() collects the good ones and a line for each refused one, while URLs that
 * are not local are skipped without a line. choose() shows the system dialog unless setChooser()
 * has put a function in its place.
 */
#include "ui/task/TaskFiles.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

namespace zelvane {

namespace {

TaskFiles::Chooser& chooser()
{
    static TaskFiles::Chooser current;
    return current;
}

QString mimeTypeOf(const QString& path)
{
    // Goes by the extension alone; the contents are not examined.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    if (!type.isValid() || type.isDefault())
        return QStringLiteral("application/octet-stream");
    return type.name();
}

} // namespace

TaskFiles::Loaded TaskFiles::load(const QList<QUrl>& urls)
{
    Loaded loaded;
    for (const QUrl& url : urls) {
        if (!url.isLocalFile())
            continue; // never fetched
        const QFileInfo info(url.toLocalFile());
        const QString name = info.fileName();
        // Resolves links, so type and size are those of the target. A dangling link gives an empty
        // path and is refused below.
        const QFileInfo target(info.canonicalFilePath());
        if (!info.exists() || !target.isFile()) {
            loaded.problems << name + QStringLiteral(": not a regular file");
            continue;
        }
        if (target.size() > maximumSize) {
            loaded.problems << name + QStringLiteral(": larger than 100 MB");
            continue;
        }
        QFile file(target.filePath());
        if (!file.open(QIODevice::ReadOnly)) {
            loaded.problems << name + QStringLiteral(": ") + file.errorString();
            continue;
        }
        // Asks for one byte over the limit, so a file that grew after the size check is refused,
        // not cut short.
        const QByteArray data = file.read(maximumSize + 1);
        if (data.size() > maximumSize) {
            loaded.problems << name + QStringLiteral(": larger than 100 MB");
            continue;
        }
        loaded.files << PendingUpload::make(name, mimeTypeOf(name), data);
    }
    return loaded;
}

QList<QUrl> TaskFiles::choose(QWidget* parent)
{
    if (chooser())
        return chooser()(parent);
    return QFileDialog::getOpenFileUrls(parent);
}

TaskFiles::Chooser TaskFiles::setChooser(Chooser next)
{
    return std::exchange(chooser(), std::move(next));
}

} // namespace zelvane
