#pragma once

#include "core/board/PendingUpload.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

namespace zelvane {

// Files the user picks or drops, read into pending uploads: regular files
// only (links followed), at most 100 MiB each. A file that cannot be taken
// is reported as "<name>: <reason>" while the others go on.
namespace TaskFiles {

inline constexpr qint64 maximumSize = 100LL * 1024 * 1024;

struct Loaded {
    QList<PendingUpload> files;
    QStringList problems;
};

Loaded load(const QList<QUrl>& urls);

// The file open dialog (several files, no folders, any type); no files
// when cancelled.
using Chooser = std::function<QList<QUrl>(QWidget* parent)>;
QList<QUrl> choose(QWidget* parent);
// Replaces the dialog (tests pick files without one); returns the old one.
Chooser setChooser(Chooser chooser);

} // namespace TaskFiles

} // namespace zelvane
