#include "ui/markdown/MarkdownWriteArea.h"

#include "core/files/FileImport.h"
#include "core/platform/Tr.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"

#include <QBuffer>
#include <QDragEnterEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>

namespace zelvane {

namespace {

QList<QUrl> localFiles(const QMimeData* source)
{
    return source && source->hasUrls() ? FileImport::localFiles(source->urls()) : QList<QUrl>{};
}

} // namespace

MarkdownWriteArea::MarkdownWriteArea(QWidget* parent) : LongTextEdit(parent)
{
    setObjectName(QStringLiteral("markdownWriteArea"));
    setFrameShape(QFrame::NoFrame);
    // The border is drawn one pixel in; the text sits 4 pixels in from the
    // sides and 8 from the top and bottom.
    setViewportMargins(1, 5, 1, 5);
    document()->setDocumentMargin(4);
    QFont font = this->font();
    font.setPixelSize(13);
    setFont(font);
    viewport()->setAutoFillBackground(false);
    QPalette palette = this->palette();
    palette.setColor(QPalette::PlaceholderText, Theme::muted(palette));
    setPalette(palette);
    setTabChangesFocus(false);
    // Tab stays in the text here, unlike in the fields around it: a screen
    // reader tells the way out as the text is reached.
    setAccessibleDescription(Tr::tr("Tab inserts a tab; Ctrl+Tab moves on"));
}

bool MarkdownWriteArea::event(QEvent* event)
{
    if (event->type() == QEvent::Paint) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_targeted ? Theme::primary(palette()) : Theme::controlOutline(palette()), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), MarkdownStyle::corner,
                                MarkdownStyle::corner);
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        // Tab is a character here; Ctrl+Tab and Ctrl+Shift+Tab leave the
        // text for the next or previous control, as in any editor that keeps
        // Tab (the scroll areas on the way bring that control into view).
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & Qt::ControlModifier) &&
            (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            QWidget::focusNextPrevChild(forward);
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // Ctrl+K would delete to the end of the line here; the editor's
        // format shortcuts come first.
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if (modifiers == Qt::ControlModifier &&
            (key->key() == Qt::Key_B || key->key() == Qt::Key_I || key->key() == Qt::Key_K)) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::PaletteChange) {
        QPalette palette = this->palette();
        if (palette.color(QPalette::PlaceholderText) != Theme::muted(palette)) {
            palette.setColor(QPalette::PlaceholderText, Theme::muted(palette));
            setPalette(palette);
        }
    }
    return LongTextEdit::event(event);
}

bool MarkdownWriteArea::canInsertFromMimeData(const QMimeData* source) const
{
    return source && (source->hasUrls() || source->hasImage() || LongTextEdit::canInsertFromMimeData(source));
}

void MarkdownWriteArea::insertFromMimeData(const QMimeData* source)
{
    if (!source)
        return;
    // Files copied in a file manager come with their names as text too:
    // the files win, and no text goes in.
    if (const QList<QUrl> files = localFiles(source); !files.isEmpty()) {
        emit filesOffered(files);
        return;
    }
    // A picture on its own (a screenshot); a picture that came with text is
    // pasted as that text.
    if (!source->hasText() && source->hasImage()) {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (!image.isNull() && buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG")) {
            emit imagePasted(
                PendingUpload::make(QStringLiteral("pasted-image.png"), QStringLiteral("image/png"), png));
            return;
        }
    }
    if (source->hasText())
        insertText(source->text());
}

void MarkdownWriteArea::dragEnterEvent(QDragEnterEvent* event)
{
    if (!localFiles(event->mimeData()).isEmpty()) {
        setTargeted(true);
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragEnterEvent(event);
}

void MarkdownWriteArea::dragMoveEvent(QDragMoveEvent* event)
{
    if (m_targeted) {
        event->acceptProposedAction();
        return;
    }
    QPlainTextEdit::dragMoveEvent(event);
}

void MarkdownWriteArea::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QPlainTextEdit::dragLeaveEvent(event);
}

void MarkdownWriteArea::dropEvent(QDropEvent* event)
{
    setTargeted(false);
    const QList<QUrl> files = localFiles(event->mimeData());
    if (files.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    QList<QUrl> readable;
    for (const QUrl& file : files) {
        if (FileImport::isReadableFile(file.toLocalFile()))
            readable.append(file);
    }
    if (readable.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesOffered(files);
}

void MarkdownWriteArea::setTargeted(bool targeted)
{
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    update();
}

} // namespace zelvane
