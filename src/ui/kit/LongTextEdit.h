#pragma once

// A plain-text editor that stays quick on a text of any length or shape: a
// title of a megabyte, a description that is one word of a megabyte.
//
// Qt lays out and shapes a paragraph as a whole, again after every change to
// it, so one paragraph of a megabyte held the GUI thread for seconds. Here a
// paragraph longer than `longestPiece` is held as several pieces, each a
// block of the document marked as continuing the one before it; the text
// reads and saves as it was written (no line break where a paragraph is
// cut), and only the pieces in view are laid out. A cut paragraph shows a
// line break at each cut, after a space where there is one. Ordinary text is
// held and shown as before.
//
// Use text(), setText(), replaceText(), insertText() and selectedText()
// instead of QPlainTextEdit's own, which would read or write the cuts as
// line breaks. Enter, Backspace, Delete, the arrows, copy, cut, paste and
// drop know the cuts.

#include <QPlainTextEdit>

class QTextBlock;

namespace zelvane {

class LongTextEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    // The longest paragraph held as one piece; a piece this long lays out in
    // a few milliseconds.
    static constexpr int longestPiece = 10'000;

    explicit LongTextEdit(QWidget* parent = nullptr);

    // The text as written.
    QString text() const;
    // Replaces the text with no undo step, the cursor at the start (a first
    // fill, as setPlainText).
    void setText(const QString& text);
    // Replaces the text as one undoable step.
    void replaceText(const QString& text);
    // Replaces the selection with `text` as one undoable step, and leaves
    // the editor's cursor after it.
    void insertText(const QString& text);
    // The selected characters as written.
    QString selectedText() const;
    // Where a place of the document (a cursor's position) stands in the
    // text as written, and back: they differ after a cut.
    int textPosition(int documentPosition) const;
    int documentPosition(int textPosition) const;

    // The characters of `document` from `from` to `to` (document positions),
    // as written.
    static QString textOf(const QTextDocument* document, int from, int to);
    // Replaces the selection of `cursor` with `text`, cutting its long
    // paragraphs into pieces; `cursor` ends after it.
    static void insertText(QTextCursor& cursor, const QString& text);
    // The same as an undo step of its own, for a change the program makes
    // (a format tool, an uploaded file's link): the document folds no typing
    // before or after it into it, so Ctrl+Z takes back exactly that change.
    static void insertStep(QTextCursor& cursor, const QString& text);
    // Whether `block` continues the paragraph of the block before it.
    static bool continuesParagraph(const QTextBlock& block);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    void keepWrappingCheap();
};

} // namespace zelvane
