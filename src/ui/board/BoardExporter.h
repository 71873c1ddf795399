#pragma once

#include "core/board/BoardFilters.h"
#include "core/model/Board.h"
#include "core/model/Column.h"
#include "core/model/Task.h"
#include "ui/board/BoardExportFormat.h"

#include <QImage>
#include <QList>
#include <QPalette>
#include <QSizeF>
#include <functional>
#include <stdexcept>

class QPainter;
class QWidget;

namespace zelvane {

class BoardStore;

// A picture of a board: its name over every column side by side, each with
// the tasks that pass the filters, drawn with the same cards as on screen at
// zoom 1.0.
struct ExportedBoard {
    Board board;
    QList<std::pair<Column, QList<Task>>> columns;

    static ExportedBoard make(const BoardStore& store, const Board& board, const BoardFilters& filters);
    // The picture's natural size in points.
    QSizeF size() const;
    void paint(QPainter& painter, const QPalette& palette) const;
};

// Why an export failed; its text follows "Export failed: ".
class BoardExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Saves a picture of the open board as PNG (twice the size in pixels) or as
// a one-page PDF of the picture's size, in the application's current light
// or dark palette. Files are written atomically: a failed export never
// leaves a truncated file nor destroys the one it would have replaced.
namespace BoardExporter {

// Asks where to save (a save dialog proposing the board's name) and writes
// there; a failure sets the store's error to "Export failed: " + the reason.
// Cancelling changes nothing.
void exportBoard(QWidget* parent, BoardStore& store, const Board& board, const BoardFilters& filters,
                 BoardExportFormat format);
// Renders and writes; throws BoardExportError.
void write(const BoardStore& store, const Board& board, const BoardFilters& filters, BoardExportFormat format,
           const QString& path);
// The PNG picture at scale 2; throws BoardExportError when it cannot be
// allocated.
QImage renderImage(const ExportedBoard& picture, const QPalette& palette);

// One PDF page exactly `points` big, drawn by `paint` in points; throws
// BoardExportError.
QByteArray pdfPage(const QSizeF& points, const std::function<void(QPainter&)>& paint);

// The board's name made safe as a file name ("/", NUL and control characters
// replaced, direction controls dropped, leading dots dropped, "board" when
// nothing is left) with the format's extension.
QString proposedFileName(const QString& boardName, BoardExportFormat format);
QString extension(BoardExportFormat format);

} // namespace BoardExporter

} // namespace zelvane
