#include "ui/kit/LongTextEdit.h"

#include "core/markdown/MarkdownLongText.h"

#include <QAbstractUndoItem>
#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>

namespace zelvane {

namespace {

// Marks a block that continues the paragraph of the block before it.
constexpr int continuesProperty = QTextFormat::UserProperty + 0x4c54;

// What QTextCursor::insertText takes for the end of a paragraph ("\r\n"
// counts once), so that a text reads back as it always has.
bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0) ||
           c == QChar(0xfdd1);
}

// Where a piece of `paragraph` that starts at `from` ends: after the last
// space of its last quarter, else at `longestPiece` characters, never
// inside a surrogate pair or before a combining mark.
qsizetype pieceEnd(QStringView paragraph, qsizetype from)
{
    const qsizetype limit = from + LongTextEdit::longestPiece;
    for (qsizetype end = limit; end > limit - LongTextEdit::longestPiece / 4; --end) {
        if (paragraph[end - 1] == u' ')
            return end;
    }
    qsizetype end = limit;
    while (end > from + 1 && (paragraph[end].isLowSurrogate() || paragraph[end].isMark() ||
                              paragraph[end - 1].isHighSurrogate()))
        --end;
    return end;
}

void insertParagraph(QTextCursor& cursor, QStringView paragraph, const QTextBlockFormat& piece)
{
    qsizetype at = 0;
    while (paragraph.size() - at > LongTextEdit::longestPiece) {
        const qsizetype end = pieceEnd(paragraph, at);
        cursor.insertText(paragraph.sliced(at, end - at).toString());
        cursor.insertBlock(piece);
        at = end;
    }
    if (at < paragraph.size())
        cursor.insertText(paragraph.sliced(at).toString());
}

// Whether some block from `from` to `to` continues the one before it.
bool holdsCut(const QTextDocument* document, int from, int to)
{
    for (QTextBlock block = document->findBlock(from).next(); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (LongTextEdit::continuesParagraph(block))
            return true;
    }
    return false;
}

// Whether the text holds a run of characters with nowhere to break that is
// too long to lay out at word boundaries.
bool hasLongRun(const QTextDocument* document)
{
    qsizetype run = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (!LongTextEdit::continuesParagraph(block))
            run = 0;
        for (const QChar c : block.text()) {
            run = MarkdownLongText::endsRun(c) ? 0 : run + 1;
            if (run > MarkdownLongText::longestRun)
                return true;
        }
    }
    return false;
}

// The last item of a program's step, doing nothing. QTextDocument adds
// typed characters to the step before them when that step ended with an
// insertion where they go; a step that ends with this item takes none.
class StepEnd : public QAbstractUndoItem {
public:
    void undo() override {}
    void redo() override {}
};

} // namespace

LongTextEdit::LongTextEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, &LongTextEdit::keepWrappingCheap);
    keepWrappingCheap();
}

bool LongTextEdit::continuesParagraph(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(continuesProperty);
}

QString LongTextEdit::textOf(const QTextDocument* document, int from, int to)
{
    QString out;
    out.reserve(qMax(0, to - from));
    for (QTextBlock block = document->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        const int begin = block.position();
        if (begin > from && !continuesParagraph(block))
            out += u'\n';
        const int first = qMax(from, begin) - begin;
        const int last = qMin(to, begin + block.length() - 1) - begin;
        if (last > first)
            out += QStringView(block.text()).sliced(first, last - first);
    }
    return out;
}

void LongTextEdit::insertText(QTextCursor& cursor, const QString& text)
{
    // The block a paragraph break starts is an ordinary one, whatever the
    // block it breaks (QTextCursor would copy that block's mark).
    const QTextBlockFormat paragraph;
    QTextBlockFormat piece;
    piece.setProperty(continuesProperty, true);
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    const QStringView all(text);
    qsizetype start = 0;
    while (true) {
        qsizetype end = start;
        while (end < all.size() && !endsParagraph(all[end]))
            ++end;
        insertParagraph(cursor, all.sliced(start, end - start), piece);
        if (end == all.size())
            break;
        start = end + 1;
        if (all[end] == u'\r' && start < all.size() && all[start] == u'\n')
            ++start;
        cursor.insertBlock(paragraph);
    }
    cursor.endEditBlock();
}

void LongTextEdit::insertStep(QTextCursor& cursor, const QString& text)
{
    cursor.beginEditBlock();
    insertText(cursor, text);
    cursor.document()->appendUndoItem(new StepEnd);
    cursor.endEditBlock();
}

QString LongTextEdit::text() const
{
    return textOf(document(), 0, document()->characterCount() - 1);
}

void LongTextEdit::setText(const QString& text)
{
    QTextDocument* document = this->document();
    document->setUndoRedoEnabled(false);
    QTextCursor cursor(document);
    cursor.select(QTextCursor::Document);
    insertText(cursor, text);
    document->setUndoRedoEnabled(true);
    document->setModified(false);
    setTextCursor(QTextCursor(document));
}

void LongTextEdit::replaceText(const QString& text)
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    insertText(cursor, text);
}

void LongTextEdit::insertText(const QString& text)
{
    QTextCursor cursor = textCursor();
    insertText(cursor, text);
    setTextCursor(cursor);
    ensureCursorVisible();
}

QString LongTextEdit::selectedText() const
{
    const QTextCursor cursor = textCursor();
    return textOf(document(), cursor.selectionStart(), cursor.selectionEnd());
}

int LongTextEdit::textPosition(int documentPosition) const
{
    return int(textOf(document(), 0, documentPosition).size());
}

int LongTextEdit::documentPosition(int textPosition) const
{
    int blockText = 0; // where the block starts in the text
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin() && !continuesParagraph(block))
            ++blockText; // the line break before it
        const int length = block.length() - 1;
        if (textPosition <= blockText + length)
            return block.position() + qMax(0, textPosition - blockText);
        blockText += length;
    }
    return document()->characterCount() - 1;
}

void LongTextEdit::keyPressEvent(QKeyEvent* event)
{
    QTextCursor cursor = textCursor();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (!isReadOnly() && modifiers == Qt::NoModifier) {
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) &&
            continuesParagraph(document()->findBlock(cursor.selectionStart()))) {
            // The new paragraph is an ordinary block, not a piece.
            insertText(QStringLiteral("\n"));
            event->accept();
            return;
        }
        // Backspace and Delete take a character of the text, never a cut.
        if (key == Qt::Key_Backspace && !cursor.hasSelection()) {
            while (cursor.position() > 0 && cursor.atBlockStart() && continuesParagraph(cursor.block()))
                cursor.setPosition(cursor.position() - 1);
            setTextCursor(cursor);
        } else if (key == Qt::Key_Delete && !cursor.hasSelection()) {
            while (cursor.atBlockEnd() && continuesParagraph(cursor.block().next()))
                cursor.setPosition(cursor.position() + 1);
            setTextCursor(cursor);
        }
    }
    QPlainTextEdit::keyPressEvent(event);
}

QMimeData* LongTextEdit::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!holdsCut(document(), cursor.selectionStart(), cursor.selectionEnd()))
        return QPlainTextEdit::createMimeDataFromSelection();
    auto* data = new QMimeData;
    data->setText(selectedText());
    return data;
}

void LongTextEdit::insertFromMimeData(const QMimeData* source)
{
    if (source && source->hasText())
        insertText(source->text());
}

void LongTextEdit::keepWrappingCheap()
{
    // While the text holds a run of characters with nowhere to break that is
    // too long to lay out at word boundaries (the cost of that grows with
    // the square of the run), it breaks anywhere; otherwise at words.
    const QTextOption::WrapMode mode =
        hasLongRun(document()) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere;
    if (wordWrapMode() != mode)
        setWordWrapMode(mode);
}

} // namespace zelvane
