// The plain-text editor holds a paragraph too long to lay out at once as
// pieces: whatever the text, it reads back exactly as written, editing at a
// cut changes the characters a user means, copy and paste carry the text
// without the cuts, and only what shows is laid out.

#include "TestMain.h"
#include "ui/kit/LongTextEdit.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

using namespace zelvane;

namespace tst_LongTextEdit {

namespace {

constexpr int piece = LongTextEdit::longestPiece;

QString words(qsizetype size)
{
    return QStringLiteral("lorem ipsum dolor ").repeated(size / 18 + 1).left(size);
}

QString oneWord(qsizetype size)
{
    return QStringLiteral("abcdefghijklmnopq").repeated(size / 17 + 1).left(size);
}

// Where block `n` starts, as an offset into the text.
int textOffsetOfBlock(const LongTextEdit& edit, int n)
{
    return int(
        LongTextEdit::textOf(edit.document(), 0, edit.document()->findBlockByNumber(n).position()).size());
}

} // namespace

class TestLongTextEdit : public QObject {
    Q_OBJECT

private slots:
    void readsBackAsWritten_data();
    void readsBackAsWritten();
    void editsAtACutTakeTheMeantCharacters();
    void copyAndPasteCarryTheTextWithoutCuts();
    void laysOutOnlyWhatShows();
};

void TestLongTextEdit::readsBackAsWritten_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("blocks");
    QTest::newRow("empty") << QString() << 1;
    QTest::newRow("ordinary paragraphs, as before")
        << QStringLiteral("## Steps\n\nOpen the page.\n- [ ] narrow\n\u00a0tab\there\u2028\n") << 6;
    QTest::newRow("long words") << words(3 * piece + 5) << 4;
    QTest::newRow("long one word") << oneWord(3 * piece + 5) << 4;
    QTest::newRow("long paragraphs between short ones")
        << QStringLiteral("a\n") + oneWord(2 * piece) + QStringLiteral("\n\n") + words(piece + 1) +
               QStringLiteral("\nz")
        << 7;
    // A cut never parts a surrogate pair or a letter from its accent.
    QTest::newRow("pairs") << QStringLiteral("x\U0001F600").repeated(piece) << 4;
    QTest::newRow("accents") << QStringLiteral("e\u0301\u0301").repeated(piece) << 4;
}

void TestLongTextEdit::readsBackAsWritten()
{
    QFETCH(QString, text);
    QFETCH(int, blocks);
    LongTextEdit edit;
    edit.setText(text);
    QCOMPARE(edit.text(), text);
    QCOMPARE(edit.document()->blockCount(), blocks);
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next()) {
        const QString held = block.text();
        QVERIFY(held.size() <= piece);
        QVERIFY(held.isEmpty() || !held.front().isLowSurrogate());
        QVERIFY(held.isEmpty() || !held.front().isMark());
    }
    QVERIFY(!edit.document()->isUndoAvailable());

    // Replaced as one step, and undone back to the very same text.
    edit.replaceText(QStringLiteral("short"));
    QCOMPARE(edit.text(), QStringLiteral("short"));
    edit.undo();
    QCOMPARE(edit.text(), text);
}

void TestLongTextEdit::editsAtACutTakeTheMeantCharacters()
{
    const QString text = oneWord(2 * piece + 100);
    LongTextEdit edit;
    edit.setText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();
    const int cut = textOffsetOfBlock(edit, 1);
    QTextCursor cursor(edit.document()->findBlockByNumber(1));
    QString expected = text;

    // Backspace at the start of a piece takes the character before the cut.
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    expected.remove(cut - 1, 1);
    QCOMPARE(edit.text(), expected);

    // Delete at the end of a piece takes the character after it.
    cursor = QTextCursor(edit.document()->findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Delete);
    expected.remove(cut - 1, 1);
    QCOMPARE(edit.text(), expected);

    // Return in a piece breaks the paragraph there, once; the rest of the
    // paragraph after the break is its own.
    cursor = QTextCursor(edit.document()->findBlockByNumber(1));
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_Return);
    QTest::keyClicks(&edit, QStringLiteral("new"));
    expected.insert(cut - 1 + 3, QStringLiteral("\nnew"));
    QCOMPARE(edit.text(), expected);

    // The cursor stands where the typing left it, and undo goes back step
    // by step to the text as written.
    QCOMPARE(LongTextEdit::textOf(edit.document(), 0, edit.textCursor().position()),
             expected.left(cut - 1 + 3 + 4));
    while (edit.document()->isUndoAvailable())
        edit.undo();
    QCOMPARE(edit.text(), text);
    while (edit.document()->isRedoAvailable())
        edit.redo();
    QCOMPARE(edit.text(), expected);
}

void TestLongTextEdit::copyAndPasteCarryTheTextWithoutCuts()
{
    const QString text = words(2 * piece + 100);
    LongTextEdit edit;
    edit.setText(text);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    edit.setFocus();

    // A selection across a cut.
    const int cut = textOffsetOfBlock(edit, 1);
    QTextCursor cursor(edit.document());
    cursor.setPosition(cut - 10);
    cursor.setPosition(edit.document()->findBlockByNumber(1).position() + 10, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);
    QCOMPARE(edit.selectedText(), text.mid(cut - 10, 20));
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), text.mid(cut - 10, 20));

    // Cut, then pasted back in place.
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(edit.text(), text.left(cut - 10) + text.mid(cut + 10));
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), text);

    // A long paste with paragraphs, in the middle of a piece, is held in
    // pieces too, and reads back in its place.
    const QString pasted = oneWord(piece + 7) + QStringLiteral("\n\nend\n") + words(piece + 3);
    QApplication::clipboard()->setText(pasted);
    const int at = textOffsetOfBlock(edit, 1) + 5;
    cursor.setPosition(edit.document()->findBlockByNumber(1).position() + 5);
    edit.setTextCursor(cursor);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), text.left(at) + pasted + text.mid(at));
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        QVERIFY(block.length() <= 3 * piece);
}

void TestLongTextEdit::laysOutOnlyWhatShows()
{
    LongTextEdit edit;
    edit.resize(300, 200);
    edit.setText(oneWord(200'000));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QTRY_VERIFY(edit.document()->firstBlock().layout()->lineCount() > 0);
    // (The scroll bar's range lays out the last pieces, as far as one view
    // holds.)
    const QTextBlock middle = edit.document()->findBlockByNumber(edit.document()->blockCount() / 2);
    QCOMPARE(middle.layout()->lineCount(), 0);
    // A run with nowhere to break breaks anywhere.
    QCOMPARE(edit.wordWrapMode(), QTextOption::WrapAnywhere);

    // Typing lays out the piece typed into, not the rest.
    edit.setFocus();
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QCOMPARE(middle.layout()->lineCount(), 0);
    QVERIFY(edit.text().startsWith(QStringLiteral("xabc")));
}

} // namespace tst_LongTextEdit

ZELVANE_TEST_MAIN(tst_LongTextEdit::TestLongTextEdit)
#include "tst_LongTextEdit.moc"
