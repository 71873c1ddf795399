#pragma once

// The open panel for files to upload: several files, no folders, any type.
// The chosen files are read off the GUI thread (FileImport's rules); a
// cancelled panel gives an empty result.

#include "core/files/FileImport.h"

#include <QCoroTask>

class QWidget;

namespace zelvane {

class FileImportDialog {
public:
    // Opens the panel window-modal over `parent` and resumes once the user
    // has chosen (or cancelled) and the files are read. The caller checks
    // that it still exists afterwards.
    static QCoro::Task<FileImport::Result> choose(QWidget* parent);
    // Only the choice: the chosen addresses once the panel closes (none when
    // cancelled), for a caller that shows that the files are being read.
    static QCoro::Task<QList<QUrl>> pick(QWidget* parent);
};

} // namespace zelvane
