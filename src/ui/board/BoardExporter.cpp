#include "ui/board/BoardExporter.h"

#include "core/board/BoardStore.h"
#include "core/board/ColumnWidthStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/text/BidiControls.h"
#include "core/text/ShownText.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/Theme.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

namespace zelvane {

namespace {

constexpr qreal margin = BoardStyle::exportMargin;
constexpr qreal titleGap = BoardStyle::exportTitleGap;
constexpr qreal columnGap = BoardStyle::exportColumnGap;
constexpr qreal columnPadding = BoardStyle::exportColumnPadding;
constexpr qreal rowGap = BoardStyle::exportCardGap;

QFont captionFont()
{
    return Theme::font(Theme::TextStyle::caption);
}

qreal headerHeight()
{
    return qMax(QFontMetricsF(Theme::heading(15)).height(), QFontMetricsF(captionFont()).height());
}

qreal columnWidth(const Column& column)
{
    return column.width.value_or(ColumnWidthStore::defaultWidth);
}

// The height of one column card and its cards' layouts.
qreal columnHeight(const QList<Task>& tasks, qreal width, const TaskCardStyle& style)
{
    qreal h = columnPadding * 2 + headerHeight();
    for (const Task& task : tasks)
        h += rowGap + TaskCardLayout::build(task, width - 2 * columnPadding, style, false).size.height();
    return h;
}

// Files are replaced only once the whole new content is on disk.
void writeAtomically(const QString& path, const QByteArray& data)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw BoardExportError(file.errorString().toStdString());
    if (file.write(data) != data.size()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw BoardExportError(reason.toStdString());
    }
    if (!file.commit())
        throw BoardExportError(file.errorString().toStdString());
}

// The dialog adds the extension only to a name without one: a PDF saved as
// "plan.png" would be a PDF that picture viewers refuse. The format's
// extension is added to a name that ends in another.
QString withFormatExtension(const QString& path, const QString& extension)
{
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0)
        return path;
    return path + QLatin1Char('.') + extension;
}

} // namespace

ExportedBoard ExportedBoard::make(const BoardStore& store, const Board& board, const BoardFilters& filters)
{
    ExportedBoard out{board, {}};
    for (const Column& column : store.columns()) {
        QList<Task> tasks;
        for (const Task& task : store.tasks(column.id))
            if (filters.matches(task))
                tasks.append(task);
        out.columns.append({column, tasks});
    }
    return out;
}

QSizeF ExportedBoard::size() const
{
    const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
    const QFontMetricsF title(Theme::display(24));
    qreal row = 0;
    qreal tallest = 0;
    for (const auto& [column, tasks] : columns) {
        const qreal w = columnWidth(column);
        row += (row > 0 ? columnGap : 0) + w;
        tallest = qMax(tallest, columnHeight(tasks, w, style));
    }
    const qreal width = qMax(title.horizontalAdvance(board.name), row);
    const qreal height = title.height() + (columns.isEmpty() ? 0 : titleGap + tallest);
    return {std::ceil(width + 2 * margin), std::ceil(height + 2 * margin)};
}

void ExportedBoard::paint(QPainter& painter, const QPalette& palette) const
{
    const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
    const QSizeF total = size();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(QRectF(QPointF(0, 0), total), Theme::background(palette));

    const QFont titleFont = Theme::display(24);
    const qreal titleHeight = QFontMetricsF(titleFont).height();
    painter.setFont(titleFont);
    painter.setPen(Theme::ink(palette));
    painter.drawText(QRectF(margin, margin, total.width() - 2 * margin, titleHeight),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, board.name);

    qreal x = margin;
    const qreal top = margin + titleHeight + titleGap;
    const qreal header = headerHeight();
    for (const auto& [column, tasks] : columns) {
        const qreal w = columnWidth(column);
        const qreal inner = w - 2 * columnPadding;
        const QRectF card(x, top, w, columnHeight(tasks, w, style));
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::card(palette));
        painter.drawRoundedRect(card, Theme::radius, Theme::radius);

        // Header: dot, name, space, count.
        const qreal hx = x + columnPadding;
        const qreal hy = top + columnPadding;
        painter.setBrush(Theme::column(column.color, palette));
        painter.drawEllipse(QRectF(hx, hy + (header - 10) / 2, 10, 10));
        const QString count = QString::number(tasks.size());
        painter.setFont(captionFont());
        const qreal countWidth = QFontMetricsF(captionFont()).horizontalAdvance(count) + 1;
        painter.setPen(Theme::muted(palette));
        painter.drawText(QRectF(hx + inner - countWidth, hy, countWidth, header),
                         Qt::AlignRight | Qt::AlignVCenter, count);
        const QFont nameFont = Theme::heading(15);
        painter.setFont(nameFont);
        painter.setPen(Theme::ink(palette));
        const qreal nameWidth = qMax<qreal>(0, inner - 10 - 8 - countWidth - 8);
        painter.drawText(QRectF(hx + 18, hy, nameWidth, header),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QFontMetricsF(nameFont).elidedText(column.name, Qt::ElideRight, nameWidth));

        qreal y = hy + header;
        for (const Task& task : tasks) {
            y += rowGap;
            const TaskCardLayout layout = TaskCardLayout::build(task, inner, style, false);
            TaskCardPainter::paint(painter, QPointF(hx, y), layout, task, style, palette, false);
            y += layout.size.height();
        }
        x += w + columnGap;
    }
    painter.restore();
}

namespace BoardExporter {

QString extension(BoardExportFormat format)
{
    return format == BoardExportFormat::png ? QStringLiteral("png") : QStringLiteral("pdf");
}

QString proposedFileName(const QString& boardName, BoardExportFormat format)
{
    // A name that runs right to left from some point on would show the
    // extension the user reads in the dialog other than the one written.
    // A name of any length gives a name a file system takes: at most
    // `longestFileName` characters, each at most four bytes, of the 255
    // bytes most allow.
    constexpr qsizetype longestFileName = 60;
    const QString visible = withoutBidiControls(ShownText::cut(boardName, longestFileName));
    QString name;
    name.reserve(visible.size());
    for (const QChar c : visible)
        name.append(c == QLatin1Char('/') || c.isNull() || c.category() == QChar::Other_Control ? QChar(u'-')
                                                                                                : c);
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    if (name.trimmed().isEmpty())
        name = QStringLiteral("board");
    return name + QLatin1Char('.') + extension(format);
}

QImage renderImage(const ExportedBoard& picture, const QPalette& palette)
{
    const QSizeF points = picture.size();
    const QSize pixels = (points * 2).toSize();
    // QImage refuses sizes whose bytes do not fit its limits (and gives a
    // null image when memory runs out): either way the export fails with a
    // reason instead of crashing.
    QImage image;
    if (pixels.width() > 0 && pixels.height() > 0 &&
        qint64(pixels.width()) * pixels.height() * 4 < (qint64(1) << 31))
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        throw BoardExportError(Tr::tr("The board is too large to draw as one picture (%1 × %2 points).")
                                   .arg(qRound(points.width()))
                                   .arg(qRound(points.height()))
                                   .toStdString());
    image.setDevicePixelRatio(2.0);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    picture.paint(painter, palette);
    return image;
}

void write(const BoardStore& store, const Board& board, const BoardFilters& filters, BoardExportFormat format,
           const QString& path)
{
    const ExportedBoard picture = ExportedBoard::make(store, board, filters);
    const QPalette palette = QGuiApplication::palette();
    QByteArray data;
    if (format == BoardExportFormat::png) {
        const QImage image = renderImage(picture, palette);
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            throw BoardExportError(Tr::tr("The picture could not be encoded as PNG.").toStdString());
    } else {
        data = pdfPage(picture.size(),
                       [&picture, &palette](QPainter& painter) { picture.paint(painter, palette); });
    }
    writeAtomically(path, data);
}

QByteArray pdfPage(const QSizeF& points, const std::function<void(QPainter&)>& paint)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&buffer);
        pdf.setResolution(72); // one unit is one point
        // Exact: a picture within a few points of a paper size would
        // otherwise get that paper size, cropped or with a blank margin.
        const QPageSize page(points, QPageSize::Point, QString(), QPageSize::ExactMatch);
        pdf.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF()));
        pdf.setCreator(QStringLiteral("Zelvane"));
        QPainter painter;
        if (!painter.begin(&pdf))
            throw BoardExportError(Tr::tr("The PDF document could not be created.").toStdString());
        paint(painter);
        painter.end();
    }
    if (data.isEmpty())
        throw BoardExportError(Tr::tr("The PDF document could not be created.").toStdString());
    return data;
}

void exportBoard(QWidget* parent, BoardStore& store, const Board& board, const BoardFilters& filters,
                 BoardExportFormat format)
{
    auto* dialog = new QFileDialog(parent);
    dialog->setObjectName(QStringLiteral("boardExportDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(format == BoardExportFormat::png ? Tr::tr("PNG image (*.png)")
                                                           : Tr::tr("PDF document (*.pdf)"));
    dialog->setDefaultSuffix(extension(format));
    // The dialog would open in the program's working folder, which means
    // nothing to the user: start in their pictures folder, else at home.
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    dialog->setDirectory(!pictures.isEmpty() && QDir(pictures).exists() ? pictures : QDir::homePath());
    dialog->selectFile(proposedFileName(board.name, format));
    // The dialog keeps the board's store: its answer is drawn from the board
    // as it is then, whatever became of the screen meanwhile.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
                     [target = BoardStoreRef(store), board, filters, format,
                      screen = QPointer<QWidget>(parent)](const QString& path) {
                         if (path.isEmpty())
                             return;
                         try {
                             const QString file = withFormatExtension(path, extension(format));
                             write(*target, board, filters, format, file);
                             // The dialog has gone and the board looks as before: only
                             // this tells a screen reader the file is there.
                             announce(screen, Tr::tr("Saved %1").arg(QFileInfo(file).fileName()));
                         } catch (const BoardExportError& error) {
                             target->setError(Tr::tr("Export failed: ") + Log::describe(error));
                         } catch (const std::bad_alloc&) {
                             target->setError(
                                 Tr::tr("Export failed: ") +
                                 Tr::tr("There is not enough memory to draw the board as one picture."));
                         }
                     });
    dialog->open();
}

} // namespace BoardExporter

} // namespace zelvane
