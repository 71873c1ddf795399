/*
 * Runs the Markdown editor through its tools, keyboard, preview, expand sheet and uploads, mostly
 * by setting a text, placing a cursor, acting and comparing the whole text afterwards. One local
 * test server, the fake service on it, an API client signed in there and a temporary folder are
 * made once in initTestCase and shared; init clears the server's routes and recorded requests and
 * the fake's uploads before each test and data row. Uploads finish in the event loop, so tests
 * wait for isUploading() to end, and those expecting no upload let a marker request go through
 * first.
 */
#include "ChoiceRows.h"
#include "ErrorLineCheck.h"
#include "FakeService.h"
#include "QuietWaits.h"
#include "Screenshots.h"
#include "TabWalk.h"
#include "TestMain.h"
#include "TestServer.h"
#include "core/api/APIClient.h"
#include "core/files/FileImport.h"
#include "core/markdown/MarkdownSnippets.h"
#include "ui/kit/OverlayHost.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/markdown/MarkdownEditorPreview.h"
#include "ui/markdown/MarkdownView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFileDialog>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

using namespace zelvane;

namespace tst_MarkdownEditor {

namespace {

// Finds a tool by its label, which is also its object name, at any depth below the editor. The
// result is null when there is no such tool, which the expand sheet test relies on.
QToolButton* tool(const QWidget& editor, const QString& label)
{
    return editor.findChild<QToolButton*>(label);
}

// The one text field that holds the Markdown source. It stays a child of the editor in Preview
// too, where it is only hidden.
QPlainTextEdit* writeArea(const QWidget& editor)
{
    return editor.findChild<QPlainTextEdit*>(QStringLiteral("markdownWriteArea"));
}

// Returns the upload error on show, or an empty string when there is none.
QString errorLine(const QWidget& editor)
{
    auto* label = editor.findChild<QLabel*>(QStringLiteral("uploadError"));
    // Tests isHidden() and not isVisible(), because many tests never show the editor, and in those
    // no child counts as visible.
    if (!label || label->isHidden())
        return QString();
    // A label that fails the shared check yields a sentence in place of its text, so the caller's
    // comparison fails and prints the reason.
    return showsErrorLine(label, &editor) ? label->text()
                                          : QStringLiteral("(not the error line every screen has)");
}

// Builds the 201 answer of the upload route. Without a kind the field is left out altogether, not
// sent empty.
ScriptedReply uploadReply(const QString& url, const QString& kind = {})
{
    QJsonObject body{{QStringLiteral("url"), url}};
    if (!kind.isEmpty())
        body.insert(QStringLiteral("kind"), kind);
    return ScriptedReply::json(QJsonDocument(body).toJson(QJsonDocument::Compact), 201);
}

} // namespace

// The members are destroyed in reverse order, so the API client goes before the fake service and
// the server it talks to.
class TestMarkdownEditor : public QObject {
    Q_OBJECT

    TestServer m_server;
    // Its state.uploads lists what arrived, with file name, data and given address, in order of
    // arrival.
    FakeService m_fake;
    std::unique_ptr<APIClient> m_api;
    // Serves as the source of files to upload and, being a folder itself, as an example of
    // something that cannot be uploaded.
    QTemporaryDir m_files;

    // Writes a file into the shared folder and returns its path, or an empty string when it cannot
    // be opened. The QFile closes as it goes out of scope, so the bytes are on disk before the
    // caller uses the path; an existing file of that name is replaced.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(bytes);
        return path;
    }

    // An editor that offers the member "Ada" to mention, added to `layout`
    // of `window`, which is shown and active; none when it is not.
    MarkdownEditor* showEditorWithMember(QWidget& window, QVBoxLayout* layout)
    {
        MarkdownEditor::Options options;
        // One member is enough to bring out the Mention tool, which is hidden without members.
        options.members = {BoardMember{.id = QStringLiteral("u1"), .name = QStringLiteral("Ada")}};
        auto* editor = new MarkdownEditor(options, &window, *m_api);
        layout->addWidget(editor);
        window.resize(700, 400);
        window.show();
        // Reports failure as null for the caller to verify: QVERIFY leaves its function with a
        // bare return, so it cannot be used in one that returns a value.
        return QTest::qWaitForWindowActive(&window) ? editor : nullptr;
    }

private slots:
    void initTestCase()
    {
        // The order matters: the fake is set up before the server listens, the server listens
        // before its address is known, and the address is in the environment before the client is
        // made.
        m_fake.install(m_server);
        QVERIFY(m_server.listen());
        qputenv("ZELVANE_BASE_URL", m_server.baseUrl().toString().toUtf8());
        m_api = std::make_unique<APIClient>();
        // The client carries this account's token from here on, so the uploads in later tests are
        // made by a signed-in user.
        const auto account =
            m_fake.addSignedInUser(QStringLiteral("Ada"), QStringLiteral("ada@example.test"));
        m_api->setSessionToken(account.token);
        QVERIFY(m_files.isValid());
    }

    void init()
    {
        // Some tests add an upload route whose handler captures their local variables by
        // reference. Such a route must be gone before another test sends a request.
        m_server.clearRoutes();
        m_server.clearRequests();
        m_fake.state.uploads.clear();
    }

    // What each tool adds with nothing selected, on an empty text, a text
    // without a final line break and one with it.
    void toolsWithoutSelection_data()
    {
        // The last text column is the exact result. Line tools start a new line only when the text
        // is neither empty nor ends with a break, so "x" and "x\n" both give "x\n## " for a
        // heading.
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bold, empty") << "Bold"
                                     << ""
                                     << "**text**";
        // Wrapping tools append their sample marked up, directly after the text, with no space or
        // line break of their own.
        QTest::newRow("italic at the end") << "Italic"
                                           << "one two"
                                           << "one two_text_";
        QTest::newRow("strike") << "Strikethrough"
                                << "x\n"
                                << "x\n~~text~~";
        QTest::newRow("heading, empty") << "Heading"
                                        << ""
                                        << "## ";
        QTest::newRow("heading, no line break") << "Heading"
                                                << "x"
                                                << "x\n## ";
        QTest::newRow("heading, line break") << "Heading"
                                             << "x\n"
                                             << "x\n## ";
        QTest::newRow("bullets") << "Bulleted list"
                                 << "x"
                                 << "x\n- ";
        QTest::newRow("numbers") << "Numbered list"
                                 << ""
                                 << "1. ";
        QTest::newRow("tasks") << "Task list"
                               << "x\n"
                               << "x\n- [ ] ";
        QTest::newRow("quote") << "Quote"
                               << "x"
                               << "x\n> ";
        // In an empty text the opening fence is the first thing, with no line break before it. The
        // blank line between the fences is where code goes.
        QTest::newRow("code, empty") << "Code"
                                     << ""
                                     << "```\n\n```";
        // Unlike the heading, code adds its line break even when the text already ends with one,
        // which leaves a blank line before the fence.
        QTest::newRow("code, line break") << "Code"
                                          << "x\n"
                                          << "x\n\n```\n\n```";
        QTest::newRow("link") << "Link"
                              << "see"
                              << "see[title](https://)";
        // Joined to a fence line, markup would become the fence's info
        // string: the block would not close, and the markup would vanish.
        QTest::newRow("link after a code block") << "Link"
                                                 << "```\nlet a\n```"
                                                 << "```\nlet a\n```\n[title](https://)";
        // An opening fence as the last line is enough to force a line break, and so is a fence
        // inside a quote written with tildes, as the next row shows.
        QTest::newRow("bold after an opening fence") << "Bold"
                                                     << "```js"
                                                     << "```js\n**text**";
        QTest::newRow("link after a quoted tilde fence") << "Link"
                                                         << "> ~~~"
                                                         << "> ~~~\n[title](https://)";
        // A single backtick is no fence, so the link stays on the same line. This row keeps the
        // fence rule from catching too much.
        QTest::newRow("link after inline code") << "Link"
                                                << "`a`"
                                                << "`a`[title](https://)";
        // The table starts with a line break even in an empty text, and ends with one so that
        // following text does not become another row.
        QTest::newRow("table") << "Table"
                               << ""
                               << "\n| Column | Column |\n| --- | --- |\n|  |  |\n";
        QTest::newRow("callout") << "Callout"
                                 << "x"
                                 << "x\n> [!NOTE]\n> ";
        QTest::newRow("section") << "Collapsible section"
                                 << ""
                                 << "\n<details>\n<summary>Summary</summary>\n\nContent\n\n</details>\n";
    }
    void toolsWithoutSelection()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.setText(text);
        // Attached after setText(), so that the one change counted below is the tool's own.
        QSignalSpy changed(&editor, &MarkdownEditor::textChanged);
        QToolButton* button = tool(editor, label);
        QVERIFY(button);
        button->click();
        QCOMPARE(editor.text(), expected);
        // The editor's text and what its field shows are compared separately, as one could be
        // updated without the other.
        QCOMPARE(writeArea(editor)->toPlainText(), expected);
        // One click is one change for listeners, however many pieces the tool inserts, and the
        // signal carries the complete new text.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().first().toString(), expected);
    }

    // A tool that adds markup at the end, pressed with a word selected (or,
    // for a wrapping tool, the caret) in the middle of the text: nothing
    // stays selected, and what is typed next goes into the new markup. The
    // tool's change is one undo step, apart from the typing after it.
    void toolsPutTheCaretInTheirMarkup_data()
    {
        QTest::addColumn<QString>("label"); // a tool, "Ctrl+K", or "Mention"
        // The expected text with an X where the next typed character must land. No sample contains
        // a capital X of its own, so removing it gives the text right after the tool was used, and
        // one column serves both checks.
        QTest::addColumn<QString>("typed");
        const QString text = QStringLiteral("one two three");
        QTest::newRow("heading") << "Heading" << text + QStringLiteral("\n## X");
        QTest::newRow("bullets") << "Bulleted list" << text + QStringLiteral("\n- X");
        QTest::newRow("numbers") << "Numbered list" << text + QStringLiteral("\n1. X");
        QTest::newRow("tasks") << "Task list" << text + QStringLiteral("\n- [ ] X");
        QTest::newRow("quote") << "Quote" << text + QStringLiteral("\n> X");
        QTest::newRow("code: inside the fence") << "Code" << text + QStringLiteral("\n```\nX\n```");
        QTest::newRow("link: in its title") << "Link" << text + QStringLiteral("[titleX](https://)");
        QTest::newRow("ctrl+k") << "Ctrl+K" << text + QStringLiteral("[titleX](https://)");
        // Removing the X from "| X |  |" leaves "|  |  |", the empty row the table tool inserts.
        QTest::newRow("table: in the first cell")
            << "Table" << text + QStringLiteral("\n| Column | Column |\n| --- | --- |\n| X |  |\n");
        QTest::newRow("callout") << "Callout" << text + QStringLiteral("\n> [!NOTE]\n> X");
        QTest::newRow("section: in its summary")
            << "Collapsible section"
            << text + QStringLiteral("\n<details>\n<summary>SummaryX</summary>\n\nContent\n\n</details>\n");
        QTest::newRow("bold sample, caret mid-text") << "Bold" << text + QStringLiteral("**textX**");
        // The mention ends with a space, and the caret stands behind it.
        QTest::newRow("mention") << "Mention" << text + QStringLiteral("@Ada X");
    }
    void toolsPutTheCaretInTheirMarkup()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        MarkdownEditor* editor = showEditorWithMember(window, layout);
        QVERIFY(editor);
        const QString text = QStringLiteral("one two three");
        // loadText() keeps the filling out of the undo history, so the undo steps counted at the
        // end belong to the tool and the typing.
        editor->loadText(text);
        QPlainTextEdit* area = writeArea(*editor);
        area->setFocus();
        QTextCursor cursor = area->textCursor();
        // In "one two three" positions 4 to 7 enclose "two". Bold gets only the caret at 4, since
        // with a selection it would wrap the word instead of appending.
        cursor.setPosition(4);
        if (label != u"Bold")
            cursor.setPosition(7, QTextCursor::KeepAnchor); // "two"
        area->setTextCursor(cursor);

        if (label == u"Ctrl+K")
            QTest::keyClick(area, Qt::Key_K, Qt::ControlModifier);
        else if (label == u"Mention") {
            // The mention tool acts through its menu, so the member is chosen there by id, and the
            // focus is expected back in the text once the menu has closed.
            QMenu* menu = tool(*editor, label)->menu();
            menu->popup(area->mapToGlobal(QPoint(0, 0)));
            QTRY_VERIFY(menu->isVisible());
            QVERIFY(clickChoice(menu->findChild<ChoiceList*>(), QStringLiteral("u1")));
            QTRY_VERIFY(!menu->isVisible());
            QTRY_COMPARE(QApplication::focusWidget(), area);
        } else
            QTest::mouseClick(tool(*editor, label), Qt::LeftButton);
        const QString added = editor->text();
        // Compared before anything is typed, so that a wrong insertion is told apart from a wrong
        // caret.
        QCOMPARE(added, QString(typed).remove(u'X'));
        QCOMPARE(QApplication::focusWidget(), area);
        // A selection left behind would be replaced by the first typed character.
        QVERIFY(!area->textCursor().hasSelection());
        QTest::keyClicks(area, QStringLiteral("X"));
        QCOMPARE(editor->text(), typed);

        QTest::keySequence(area, QKeySequence::Undo);
        // The first undo takes back only the X. Had the typing merged with the tool's insertion,
        // this step would remove the markup too.
        QCOMPARE(editor->text(), added);
        QTest::keySequence(area, QKeySequence::Undo);
        QCOMPARE(editor->text(), text);
    }

    // Wrapping tools at the selection of this editor's own text, by button
    // and by shortcut; with another field focused they append the sample.
    void wrapSelection_data()
    {
        // The positions from and to select a part of "one two three". The label matters only for
        // rows with key 0, where the button is clicked.
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("key"); // 0: click the button
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("otherFocused");
        QTest::addColumn<QString>("expected");
        // Positions 4 to 7 are "two", so the markers go in at both ends of it: "one " + "**two**"
        // + " three".
        QTest::newRow("bold, middle word") << "Bold" << 0 << 4 << 7 << false << "one **two** three";
        QTest::newRow("ctrl+b") << "Bold" << int(Qt::Key_B) << 4 << 7 << false << "one **two** three";
        QTest::newRow("ctrl+i at the start")
            << "Italic" << int(Qt::Key_I) << 0 << 3 << false << "_one_ two three";
        QTest::newRow("strike at the end") << "Strikethrough" << 0 << 8 << 13 << false << "one two ~~three~~";
        // The same selection as in the first row, but the focus is in another field, so the text's
        // selection is not used and the sample goes to the end.
        QTest::newRow("other field focused") << "Bold" << 0 << 4 << 7 << true << "one two three**text**";
        // A link is appended even when text is selected: the selection stays as plain text and is
        // not used as the title.
        QTest::newRow("ctrl+k appends")
            << "Link" << int(Qt::Key_K) << 4 << 7 << false << "one two three[title](https://)";
    }
    void wrapSelection()
    {
        QFETCH(QString, label);
        QFETCH(int, key);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, otherFocused);
        QFETCH(QString, expected);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QLineEdit(QStringLiteral("another field"), &window);
        layout->addWidget(other);
        auto* editor = new MarkdownEditor({}, &window, *m_api);
        layout->addWidget(editor);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setText(QStringLiteral("one two three"));
        QPlainTextEdit* area = writeArea(*editor);
        area->setFocus();
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        if (otherFocused) {
            other->setFocus();
            // Selects the other field's text too, so that a tool acting on whatever has the focus
            // would visibly change it.
            other->selectAll();
        }
        // The key goes to whichever widget has the focus, as a real key press would, and not
        // straight to the text.
        if (key)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::ControlModifier);
        else
            tool(*editor, label)->click();
        QCOMPARE(editor->text(), expected);
        QCOMPARE(other->text(), QStringLiteral("another field"));
        // Wrapping inserts at two places, yet a single undo has to remove both markers. Rows that
        // append at the end are left out here; undo after appending is covered in other tests.
        if (!otherFocused && key != Qt::Key_K) {
            // One undo step takes it back.
            area->undo();
            QCOMPARE(editor->text(), QStringLiteral("one two three"));
        }
    }

    void outsideTextAndTyping()
    {
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.show();
        QPlainTextEdit* area = writeArea(editor);
        QSignalSpy changed(&editor, &MarkdownEditor::textChanged);
        editor.setText(QStringLiteral("from outside"));
        QCOMPARE(area->toPlainText(), QStringLiteral("from outside"));
        QCOMPARE(changed.size(), 1);
        // Setting the text that is already there must stay silent; otherwise two parties that pass
        // the text back and forth would keep triggering each other.
        editor.setText(QStringLiteral("from outside"));
        QCOMPARE(changed.size(), 1); // nothing changed, nothing said
        area->setFocus();
        area->moveCursor(QTextCursor::End);
        // Types a no-break space on purpose. QTextDocument::toPlainText() turns it into an
        // ordinary space, so a text() taken straight from there would lose it.
        QTest::keyClicks(area, QStringLiteral("!\u00a0x"));
        QCOMPARE(editor.text(), QStringLiteral("from outside!\u00a0x"));
        // The typing itself must not throw the caret about: 12 loaded characters and 3 typed ones
        // put it at 15, the end.
        QCOMPARE(area->textCursor().position(), editor.text().size());
        // A tool appends, takes the cursor into what it added and keeps the
        // undo history.
        area->moveCursor(QTextCursor::Start);
        // The caret was just moved to the start, so this shows that the quote is added at the end
        // of the text and not where the caret is.
        tool(editor, QStringLiteral("Quote"))->click();
        QCOMPARE(editor.text(), QStringLiteral("from outside!\u00a0x\n> "));
        QCOMPARE(area->textCursor().position(), editor.text().size());
        // The typed characters survive this undo: the tool adds to the history and does not
        // replace the document's contents wholesale.
        area->undo();
        QCOMPARE(editor.text(), QStringLiteral("from outside!\u00a0x"));
    }

    // A panel's first fill cannot be undone; a later change from outside
    // stays one undoable step.
    void loadedTextIsWhereUndoStops()
    {
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.show();
        QPlainTextEdit* area = writeArea(editor);
        editor.loadText(QStringLiteral("Loaded"));
        QCOMPARE(area->toPlainText(), QStringLiteral("Loaded"));
        QSignalSpy changed(&editor, &MarkdownEditor::textChanged);
        area->setFocus();
        // With only loaded text in the field, undo has nothing to take back, so neither the text
        // nor a listener may notice the key.
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.text(), QStringLiteral("Loaded"));
        QCOMPARE(changed.size(), 0);

        // This change from outside does enter the history. The first undo returns to the loaded
        // text, and the second stops there instead of emptying the field.
        editor.setText(QStringLiteral("Replaced"));
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.text(), QStringLiteral("Loaded"));
        QTest::keyClick(area, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.text(), QStringLiteral("Loaded"));
    }

    // However narrow the editor, every tool is either whole inside the row
    // or listed in the row's "more" menu, and the menu's entry does what the
    // tool does: no tool is cut off or out of sight.
    void narrowToolRowOffersEveryTool_data()
    {
        // Widths of the window, not of the row; the layout's margins come off them.
        QTest::addColumn<int>("width");
        QTest::newRow("wide") << 900;
        QTest::newRow("edit panel") << 420;
        QTest::newRow("narrow") << 260;
    }
    void narrowToolRowOffersEveryTool()
    {
        QFETCH(int, width);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        MarkdownEditor* editor = showEditorWithMember(window, layout);
        QVERIFY(editor);
        // The window was shown 700 wide, so the row has to rearrange itself on a live resize and
        // not just at its first layout.
        window.resize(width, 400);
        auto* strip = editor->findChild<QWidget*>(QStringLiteral("formatTools"));
        auto* more = editor->findChild<QToolButton*>(QStringLiteral("moreTools"));
        QVERIFY(strip && more);
        const QMargins margins = layout->contentsMargins();
        // Waits until the layout has passed the new width on. With margins of 9 on both sides, a
        // window of 420 would leave the editor 402.
        QTRY_COMPARE(editor->width(), width - margins.left() - margins.right());
        const QRect row = strip->rect();
        QStringList inRow, inMenu;
        // Direct children only, so buttons nested deeper inside the row's widgets are not counted
        // as tools.
        for (QToolButton* button : strip->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            // A tool that does not fit is hidden explicitly, which is what isHidden() reports. The
            // "more" button is not a tool itself and is checked below.
            if (button == more || button->isHidden())
                continue;
            // The whole rectangle has to lie inside the row, and the next check maps it to the
            // window, because a row wider than its window would pass the first test alone.
            QVERIFY2(row.contains(button->geometry()), qPrintable(button->objectName()));
            QVERIFY2(QRect(QPoint(), window.size())
                         .contains(QRect(button->mapTo(&window, QPoint()), button->size())),
                     qPrintable(button->objectName()));
            inRow << button->objectName();
        }
        if (!more->isHidden()) {
            QVERIFY(row.contains(more->geometry()));
            // The signal is emitted by hand to let the menu fill itself as it would on opening,
            // without putting a popup on the screen.
            emit more->menu()->aboutToShow();
            for (QAction* action : more->menu()->actions())
                inMenu << action->text();
        }
        // The format tools in their defined order, then the two tools the editor itself adds.
        QStringList expected;
        for (const MarkdownFormatTool& t : MarkdownSnippets::formatTools())
            expected << t.label;
        expected << QStringLiteral("Mention") << QStringLiteral("Attach image, video or file");
        // Joining both lists checks three things in one go: no tool is lost, none is listed twice,
        // and the menu takes tools from the end of the row, keeping their order.
        QCOMPARE(inRow + inMenu, expected);
        QCOMPARE(more->isHidden(), inMenu.isEmpty());
        // Guards the test itself: in the narrow row several tools must really have moved, or the
        // comparison above would prove little.
        if (width < 400)
            QVERIFY(inMenu.size() > 3);

        // The menu's entry for a format tool applies it, as the tool would.
        if (inMenu.contains(QStringLiteral("Collapsible section"))) {
            for (QAction* action : more->menu()->actions())
                if (action->text() == QStringLiteral("Collapsible section"))
                    action->trigger();
            QTRY_COMPARE(
                editor->text(),
                QStringLiteral("\n<details>\n<summary>Summary</summary>\n\nContent\n\n</details>\n"));
        }
        // Wide again, everything is back in the row.
        window.resize(1000, 400);
        // The tools must come back when there is room again, so hiding them may not be a one-way
        // step.
        QTRY_VERIFY(more->isHidden());
        QVERIFY(!tool(*editor, QStringLiteral("Attach image, video or file"))->isHidden());
    }

    // The keyboard reaches the "more" tool as the row's last one.
    void moreToolOnTheKeyboard()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        MarkdownEditor* editor = showEditorWithMember(window, layout);
        QVERIFY(editor);
        // Too narrow for the full row, which brings out the "more" button that the test needs.
        window.resize(300, 400);
        auto* more = editor->findChild<QToolButton*>(QStringLiteral("moreTools"));
        QTRY_VERIFY(!more->isHidden());
        QToolButton* bold = tool(*editor, QStringLiteral("Bold"));
        bold->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), bold);
        // End goes to the last button on show. With every tool in the row that is the attach tool;
        // here it must be "more".
        QTest::keyClick(bold, Qt::Key_End);
        QCOMPARE(QApplication::focusWidget(), more);
    }

    // From the keyboard the editor is three stops before its text: the
    // format tools as one row (arrows inside it), the Write/Preview tab
    // pair, and the expand tool. A screen reader hears a tool bar, a tab
    // list of two tabs, and a text named for what it holds.
    void keyboardAndScreenReader()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* title = new QLineEdit(&window);
        title->setAccessibleName(QStringLiteral("Title"));
        layout->addWidget(title);
        MarkdownEditor* editor = showEditorWithMember(window, layout);
        QVERIFY(editor);
        // The walk starts from the title field, which stands in for whatever comes before the
        // editor in a panel.
        title->setFocus();

        const QList<TabStop> stops = walkTabStops(&window);
        QCOMPARE(tabWalkProblems(&window, stops), QStringList());
        // The row of tools shows up once, as "Bold", and the tab pair once, as "Write", the
        // selected tab. The remaining tools and "Preview" are reached with the arrow keys and must
        // not appear as stops.
        QCOMPARE(tabStopNames(stops),
                 QStringList({QStringLiteral("Title"), QStringLiteral("Bold"), QStringLiteral("Write"),
                              QStringLiteral("Expand editor"), QStringLiteral("Description")}));

        QToolButton* bold = tool(*editor, QStringLiteral("Bold"));
        // Goes through the accessibility tree and not the widget tree, since that is what a screen
        // reader walks.
        QAccessibleInterface* row = QAccessible::queryAccessibleInterface(bold)->parent();
        QCOMPARE(row->role(), QAccessible::ToolBar);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Formatting"));
        QToolButton* write = tool(*editor, QStringLiteral("Write"));
        QToolButton* preview = tool(*editor, QStringLiteral("Preview"));
        QAccessibleInterface* writeTab = QAccessible::queryAccessibleInterface(write);
        QAccessibleInterface* previewTab = QAccessible::queryAccessibleInterface(preview);
        QCOMPARE(writeTab->role(), QAccessible::PageTab);
        QCOMPARE(writeTab->parent()->role(), QAccessible::PageTabList);
        QCOMPARE(previewTab->text(QAccessible::Name), QStringLiteral("Preview"));
        QVERIFY(writeTab->state().selected);
        QVERIFY(!previewTab->state().selected);

        // Arrows walk the tools, passing over none and leaving the row never.
        bold->setFocus();
        // Reads the focus anew at each call. It needs some widget to have the focus, as it does
        // not test for null.
        const auto focusName = [] { return QApplication::focusWidget()->accessibleName(); };
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(focusName(), QStringLiteral("Italic"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        // At this window's width the tools all fit, so End reaches the attach tool and not the
        // "more" button.
        QCOMPARE(focusName(), QStringLiteral("Attach image, video or file"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        // Right on the last tool stays there: the row does not wrap round to "Bold".
        QCOMPARE(focusName(), QStringLiteral("Attach image, video or file"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QCOMPARE(focusName(), QStringLiteral("Mention"));
        // For looking at the focused tool: ZELVANE_SCREENSHOT_DIR=/some/folder.
        if (const QString folder = screenshotFolder(); !folder.isEmpty())
            QVERIFY(window.grab().save(folder + QStringLiteral("/markdown-editor-tool-focus.png")));
        // The row is left and found again at the tool last used.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), write);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
        // The row remembers the tool last used and makes that its tab stop, so coming back does
        // not start again at "Bold".
        QCOMPARE(focusName(), QStringLiteral("Mention"));

        // The tab pair: arrows select the other tab and show its mode.
        write->setFocus();
        QTest::keyClick(write, Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), preview);
        // Moving the focus with the arrow selects the tab straight away, without a further key
        // press, and swaps the two areas.
        QVERIFY(previewTab->state().selected);
        QVERIFY(!writeTab->state().selected);
        QVERIFY(editor->findChild<MarkdownEditorPreview*>()->isVisible());
        QVERIFY(!writeArea(*editor)->isVisible());
        QTest::keyClick(preview, Qt::Key_Left);
        QCOMPARE(QApplication::focusWidget(), write);
        QVERIFY(writeArea(*editor)->isVisible());

        // A tool pressed from the keyboard formats the selection, as a click does.
        editor->setText(QStringLiteral("make this strong"));
        QTextCursor cursor = writeArea(*editor)->textCursor();
        // In "make this strong" positions 5 to 9 are "this".
        cursor.setPosition(5);
        cursor.setPosition(9, QTextCursor::KeepAnchor);
        writeArea(*editor)->setTextCursor(cursor);
        bold->setFocus();
        QTest::keyClick(bold, Qt::Key_Space);
        QCOMPARE(editor->text(), QStringLiteral("make **this** strong"));
        // The tool has acted: the typing goes on in the text, after the word.
        QCOMPARE(QApplication::focusWidget(), writeArea(*editor));
        // The caret ends up behind the closing marker: 5 characters before the word, 4 in it and 2
        // + 2 for the markers make 13.
        QCOMPARE(writeArea(*editor)->textCursor().position(), 13);
        // Return presses it too; with nothing selected now, it appends its sample.
        bold->setFocus();
        // Wrapping dropped the selection, so the same tool now takes its other path and appends
        // the sample at the end.
        QTest::keyClick(bold, Qt::Key_Return);
        QCOMPARE(editor->text(), QStringLiteral("make **this** strong**text**"));
        QCOMPARE(QApplication::focusWidget(), writeArea(*editor));
    }

    // A click on a tool or a mode tab leaves the focus, the cursor and the
    // selection in the text, also inside a view that takes the focus by
    // click (as the panels' overlay layer does) and would take it from a
    // tool that does not.
    void clicksLeaveTheFocusInTheText()
    {
        QWidget window;
        // Makes the window a competitor for the focus: a click on a child that does not accept it
        // would be offered to the window next.
        window.setFocusPolicy(Qt::StrongFocus);
        auto* layout = new QVBoxLayout(&window);
        auto* editor = new MarkdownEditor({}, &window, *m_api);
        layout->addWidget(editor);
        window.resize(700, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setText(QStringLiteral("one two three"));
        QPlainTextEdit* area = writeArea(*editor);
        area->setFocus();
        QTextCursor cursor = area->textCursor();
        cursor.setPosition(4);
        cursor.setPosition(7, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);

        QTest::mouseClick(tool(*editor, QStringLiteral("Bold")), Qt::LeftButton);
        QCOMPARE(editor->text(), QStringLiteral("one **two** three"));
        QCOMPARE(QApplication::focusWidget(), area);
        // "one " is 4 characters, and "**two**" adds 7, so the caret stands at 11, right after the
        // wrapped word.
        QCOMPARE(area->textCursor().position(), 11);
        // A tool that appends takes the caret into its markup, the
        // selection gone; the mode tabs keep both.
        cursor.setPosition(0);
        cursor.setPosition(3, QTextCursor::KeepAnchor);
        area->setTextCursor(cursor);
        QTest::mouseClick(tool(*editor, QStringLiteral("Quote")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), area);
        QVERIFY(!area->textCursor().hasSelection());
        QCOMPARE(area->textCursor().position(), editor->text().size());
        // The quote was appended behind position 3, so the copied cursor still marks "one" and can
        // be put back as it was.
        area->setTextCursor(cursor);
        // Goes to Preview and back. The text is hidden in between, so its focus and selection can
        // only be checked after the second click.
        for (const char* name : {"Preview", "Write"}) {
            QTest::mouseClick(tool(*editor, QString::fromLatin1(name)), Qt::LeftButton);
            if (QLatin1String(name) == QLatin1String("Preview")) {
                QVERIFY(!area->isVisible());
                continue;
            }
            QVERIFY(area->isVisible());
            QCOMPARE(QApplication::focusWidget(), area);
            QCOMPARE(area->textCursor().selectedText(), QStringLiteral("one"));
        }
        QCOMPARE(editor->text(), QStringLiteral("one **two** three\n> "));
        // A text not yet focused takes the focus from a click on its tools.
        window.setFocus();
        QTest::mouseClick(tool(*editor, QStringLiteral("Italic")), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), area);
        QCOMPARE(editor->text(), QStringLiteral("_one_ **two** three\n> "));
    }

    void textIsNamedForWhatItHolds()
    {
        MarkdownEditor plain({}, nullptr, *m_api);
        // With neither a placeholder nor a name given, the text falls back to "Description".
        QCOMPARE(writeArea(plain)->accessibleName(), QStringLiteral("Description"));
        MarkdownEditor::Options options;
        options.placeholder = QStringLiteral("Leave a comment…");
        MarkdownEditor comment(options, nullptr, *m_api);
        // A placeholder given in the options serves as the name, with its trailing ellipsis
        // removed.
        QCOMPARE(writeArea(comment)->accessibleName(), QStringLiteral("Leave a comment"));
        comment.setTextName(QStringLiteral("Comment"));
        // A name set explicitly wins over the placeholder, and the preview's name is made from it
        // as well.
        QCOMPARE(QAccessible::queryAccessibleInterface(writeArea(comment))->text(QAccessible::Name),
                 QStringLiteral("Comment"));
        QCOMPARE(comment.findChild<MarkdownEditorPreview*>()->accessibleName(),
                 QStringLiteral("Preview of Comment"));
    }

    // Tab types a tab in every editor, Ctrl+Tab and Ctrl+Shift+Tab leave it,
    // and a screen reader is told so as the text is reached.
    void tabKeysAreTold_data()
    {
        // An empty name stands for the default. The key hint has to be the same under any name and
        // inside the expand sheet.
        QTest::addColumn<QString>("textName");
        QTest::addColumn<bool>("inSheet");
        QTest::newRow("description") << QString() << false;
        QTest::newRow("comment") << QStringLiteral("Comment") << false;
        QTest::newRow("expand sheet") << QString() << true;
    }
    void tabKeysAreTold()
    {
        QFETCH(QString, textName);
        QFETCH(bool, inSheet);
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* before = new QLineEdit(&window);
        layout->addWidget(before);
        MarkdownEditor::Options options;
        options.textName = textName;
        options.inSheet = inSheet;
        auto* editor = new MarkdownEditor(options, &window, *m_api);
        layout->addWidget(editor);
        auto* after = new QLineEdit(&window);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QPlainTextEdit* area = writeArea(*editor);
        // The hint is the accessible description and not part of the name, so the name stays
        // short.
        QCOMPARE(QAccessible::queryAccessibleInterface(area)->text(QAccessible::Description),
                 QStringLiteral("Tab inserts a tab; Ctrl+Tab moves on"));
        area->setFocus();
        QTest::keyClick(area, Qt::Key_Tab);
        // Tab is text here, so the focus must not move and exactly one tab character is added.
        QCOMPARE(editor->text(), QStringLiteral("\t"));
        QTest::keyClick(area, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), after);
        area->setFocus();
        // Shift+Tab reaches Qt as the key Backtab, so that is what is sent.
        QTest::keyClick(area, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        // Checks only that the text was left: in front of it come the editor's own tools, not the
        // line edit before the editor.
        QVERIFY(QApplication::focusWidget() != area);
        QCOMPARE(editor->text(), QStringLiteral("\t"));
    }

    void placeholderAndPreview()
    {
        MarkdownEditor::Options options;
        // A small least height, so that the nearly empty preview has to stop at it.
        options.minHeight = 80;
        MarkdownEditor editor(options, nullptr, *m_api);
        editor.resize(400, 600);
        editor.show();
        QCOMPARE(writeArea(editor)->placeholderText(), QStringLiteral("Write in Markdown…"));
        tool(editor, QStringLiteral("Preview"))->click();
        auto* preview = editor.findChild<MarkdownEditorPreview*>();
        QVERIFY(preview && preview->isVisible());
        QVERIFY(!writeArea(editor)->isVisible());
        auto* view = preview->findChild<MarkdownView*>();
        // With an empty text the preview shows a sentence of its own instead of a blank area; the
        // editor's text stays empty.
        QCOMPARE(view->source(), QStringLiteral("Nothing to preview"));
        QCOMPARE(preview->height(), 80); // at least the least height
        // 200 paragraphs are far taller than the preview may become, so its height stops at the
        // maximum and does not push the panel apart.
        editor.setText(QStringLiteral("line\n\n").repeated(200));
        QCOMPARE(preview->height(), MarkdownEditorPreview::maxHeight);
        // Tools work in Preview too, and show there.
        tool(editor, QStringLiteral("Heading"))->click();
        // The text ends with a line break, so the heading needs no extra one. The preview's source
        // is updated at once, without a switch of mode.
        QVERIFY(view->source().endsWith(QLatin1String("## ")));
        tool(editor, QStringLiteral("Write"))->click();
        QVERIFY(writeArea(editor)->isVisible());
        QCOMPARE(writeArea(editor)->toPlainText(), editor.text());
        // A least height above the maximum wins.
        editor.setMinHeight(420);
        tool(editor, QStringLiteral("Preview"))->click();
        QCOMPARE(preview->height(), 420);
    }

    void mentions()
    {
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.resize(900, 300); // wide enough for every tool in the row
        editor.show();
        QToolButton* mention = tool(editor, QStringLiteral("Mention"));
        // Hidden, not merely disabled, as long as there is nobody to mention.
        QVERIFY(mention && mention->isHidden());
        // The three members cover the fallbacks for the shown name: the name, then the e-mail
        // address, then "Member" for somebody with neither.
        BoardMember spaced{.id = QStringLiteral("u1"),
                           .email = QStringLiteral("a@x.org"),
                           .name = QStringLiteral("Ada Love & Co")};
        BoardMember mailOnly{.id = QStringLiteral("u2"), .email = QStringLiteral("b@x.org")};
        BoardMember nobody{.id = QStringLiteral("u3")};
        editor.setMembers({spaced, mailOnly, nobody});
        QVERIFY(!mention->isHidden());
        // The members show as the menu opens, one list over them.
        auto* list = mention->menu()->findChild<ChoiceList*>(QStringLiteral("mentionList"));
        QVERIFY(list);
        // The list is filled when the menu opens, not in setMembers(), so it is still empty here.
        QCOMPARE(list->count(), 0);
        mention->menu()->popup(mention->mapToGlobal(QPoint(0, mention->height())));
        QTRY_VERIFY(mention->menu()->isVisible());
        QCOMPARE(choiceTexts(list), (QStringList{QStringLiteral("Ada Love & Co"), QStringLiteral("b@x.org"),
                                                 QStringLiteral("Member")}));
        // The text changes while the menu is open; the mention has to go onto the new text and not
        // onto the one at opening.
        editor.setText(QStringLiteral("hi "));
        QVERIFY(clickChoice(list, QStringLiteral("u1")));
        QVERIFY(!mention->menu()->isVisible());
        mention->menu()->popup(mention->mapToGlobal(QPoint(0, mention->height())));
        QTRY_VERIFY(mention->menu()->isVisible());
        QVERIFY(clickChoice(list, QStringLiteral("u3")));
        // Spaces are dropped from a name, so "Ada Love & Co" becomes one word, "@AdaLove&Co",
        // while the ampersand stays. The member without a name or address becomes "@member".
        QCOMPARE(editor.text(), QStringLiteral("hi @AdaLove&Co @member "));
        editor.setText(QStringLiteral("```\nx\n```"));
        mention->menu()->popup(mention->mapToGlobal(QPoint(0, mention->height())));
        QTRY_VERIFY(mention->menu()->isVisible());
        QVERIFY(clickChoice(list, QStringLiteral("u2")));
        // Mentions keep the fence rule of the tools: a line break goes in first, or the mention
        // would be part of the closing fence line.
        QCOMPARE(editor.text(), QStringLiteral("```\nx\n```\n@b@x.org "));
    }

    void expandSheet()
    {
        QWidget window;
        window.resize(1000, 800);
        auto* layout = new QVBoxLayout(&window);
        auto* editor = new MarkdownEditor({}, &window, *m_api);
        layout->addWidget(editor);
        // Declared after the window, so it is destroyed first, while the window it was given still
        // exists.
        OverlayHost host(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(QTest::qWaitForWindowActive(&window));
        editor->setText(QStringLiteral("start"));
        QTextCursor caret = writeArea(*editor)->textCursor();
        // A caret in the middle of the word, so that carrying it over to the sheet can be told
        // from a default at the start or the end.
        caret.setPosition(2);
        writeArea(*editor)->setTextCursor(caret);
        writeArea(*editor)->setFocus();
        QTest::mouseClick(tool(*editor, QStringLiteral("Expand editor")), Qt::LeftButton);
        QCOMPARE(host.count(), 1);
        auto* inner = host.topContent()->findChild<MarkdownEditor*>();
        QVERIFY(inner);
        // The editor in the sheet offers no expand tool, so a sheet cannot open another one.
        QVERIFY(!tool(*inner, QStringLiteral("Expand editor")));
        QCOMPARE(inner->text(), QStringLiteral("start"));
        // The keyboard goes on in the sheet's text where it was: the first
        // keys typed (a space above all) land there, not on a tool.
        QCOMPARE(QApplication::focusWidget(), writeArea(*inner));
        QCOMPARE(writeArea(*inner)->textCursor().position(), 2);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral(" X"));
        // Typed in the sheet, yet read from the editor below: "st" + " X" + "art" shows that
        // changes arrive while the sheet is still open.
        QCOMPARE(editor->text(), QStringLiteral("st Xart"));
        // And back in the editor below when the sheet closes.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QCOMPARE(host.count(), 0);
        QCOMPARE(QApplication::focusWidget(), writeArea(*editor));
        // The caret travels back too: two characters typed at position 2 leave it at 4.
        QCOMPARE(writeArea(*editor)->textCursor().position(), 4);
        editor->setText(QStringLiteral("start"));
        tool(*editor, QStringLiteral("Expand editor"))->click();
        // The first sheet has closed, so its inner editor must not be used any more and is looked
        // up again.
        inner = host.topContent()->findChild<MarkdownEditor*>();
        tool(*inner, QStringLiteral("Bold"))->click();
        QCOMPARE(editor->text(), QStringLiteral("start**text**"));
        // Now the other direction: a change to the editor below has to appear in the open sheet,
        // and closing the sheet must not bring an older text back.
        editor->setText(QStringLiteral("changed outside"));
        QCOMPARE(writeArea(*inner)->toPlainText(), QStringLiteral("changed outside"));
        QTest::keyClick(writeArea(*inner), Qt::Key_Escape);
        QCOMPARE(host.count(), 0);
        QCOMPARE(editor->text(), QStringLiteral("changed outside"));
    }

    // Uploads against the test service: both kinds, in order, on their own
    // lines; the flag holds until the batch ends.
    void uploadsAppendLinksInOrder()
    {
        MarkdownEditor editor({}, nullptr, *m_api);
        QSignalSpy uploading(&editor, &MarkdownEditor::uploadingChanged);
        editor.setText(QStringLiteral("Notes"));
        editor.upload(
            {PendingUpload::make(QStringLiteral("shot [1].png"), QStringLiteral("image/png"), "png"),
             PendingUpload::make(QStringLiteral("plan (v2).pdf"), QStringLiteral("application/pdf"), "pdf")});
        // Set before upload() returns, so a caller can block saving straight away without waiting
        // for the event loop.
        QVERIFY(editor.isUploading());
        // Visibility is asked relative to the editor, as the editor itself is never shown in this
        // test.
        QVERIFY(editor.findChild<QWidget*>(QStringLiteral("uploading"))->isVisibleTo(&editor));
        QTRY_VERIFY(!editor.isUploading());
        // Once when the batch starts and once when it ends, not once for each file.
        QCOMPARE(uploading.size(), 2);
        QCOMPARE(m_fake.state.uploads.size(), 2);
        const QString image = m_fake.state.uploads[0].url;
        const QString file = m_fake.state.uploads[1].url;
        // Brackets and parentheses of a name become spaces, so that no name
        // can end the link early.
        QCOMPARE(editor.text(),
                 QStringLiteral("Notes\n![shot  1 .png](%1)\n[plan  v2 .pdf](%2)\n").arg(image, file));
        const QList<RecordedRequest> sent = m_server.requestsTo(QStringLiteral("/api/uploads"));
        QCOMPARE(sent.size(), 2);
        // The replacement is for the link text only: the service receives the original file name.
        QVERIFY(sent[0].body.contains("filename=\"shot [1].png\""));
        QVERIFY(!sent[0].header("Authorization").isNull());
        QVERIFY(errorLine(editor).isEmpty());
    }

    void uploadFailures_data()
    {
        QTest::addColumn<ScriptedReply>("first");
        QTest::addColumn<QString>("error");
        // The row gives the beginning of the expected line. The service's own message is shown
        // behind the name of the file it concerns.
        QTest::newRow("refused") << ScriptedReply::json(R"({"error":"Too large"})", 413)
                                 << "a.png: Too large";
        // A success status without an address is still a failure. The row fixes just the file
        // name; the test below also asks for the word "url".
        QTest::newRow("no url") << ScriptedReply::json(R"({"kind":"image"})", 201) << "a.png: ";
    }
    void uploadFailures()
    {
        QFETCH(ScriptedReply, first);
        QFETCH(QString, error);
        int calls = 0;
        // Only the first request gets the failing answer. The second file has to be sent
        // regardless, and its link is then the whole text.
        m_server.route("POST", QStringLiteral("/api/uploads"), [&](const RecordedRequest&) {
            return ++calls == 1 ? first
                                : uploadReply(QStringLiteral("/files/b.png"), QStringLiteral("image"));
        });
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.upload({PendingUpload::make(QStringLiteral("a.png"), QStringLiteral("image/png"), "a"),
                       PendingUpload::make(QStringLiteral("b.png"), QStringLiteral("image/png"), "b")});
        QTRY_VERIFY(!editor.isUploading());
        QCOMPARE(editor.text(), QStringLiteral("![b.png](/files/b.png)\n"));
        QVERIFY2(errorLine(editor).startsWith(error), qPrintable(errorLine(editor)));
        if (error.endsWith(QLatin1String(": ")))
            QVERIFY2(errorLine(editor).contains(QLatin1String("url")), qPrintable(errorLine(editor)));
        // A later empty batch leaves the line as it is; a new batch clears it.
        editor.upload({});
        QVERIFY(!errorLine(editor).isEmpty());
    }

    void overlappingBatchesAndLateReplies()
    {
        // The gate holds back the reply until it is opened, which makes the order of the two
        // answers certain without relying on timing.
        auto gate = std::make_shared<ReplyGate>();
        // This answer carries no kind, yet the link below is still a picture link for a file
        // declared as image/png.
        ScriptedReply held = uploadReply(QStringLiteral("/files/slow.png"));
        held.gate = gate;
        // Captures held by reference, so the new gate set further down applies to the next slow
        // upload without another route.
        m_server.route("POST", QStringLiteral("/api/uploads"), [&](const RecordedRequest& request) {
            return request.body.contains("slow") ? held : uploadReply(QStringLiteral("/files/fast.png"));
        });
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.upload({PendingUpload::make(QStringLiteral("slow.png"), QStringLiteral("image/png"), "slow")});
        // The slow request must have arrived before the second batch starts, or the overlap might
        // not happen.
        QVERIFY(m_server.waitForRequests(1));
        editor.upload({PendingUpload::make(QStringLiteral("fast.png"), QStringLiteral("image/png"), "fast")});
        QTRY_COMPARE(editor.text(), QStringLiteral("![fast.png](/files/fast.png)\n"));
        QVERIFY(editor.isUploading()); // the first batch still runs
        gate->open();
        QTRY_VERIFY(!editor.isUploading());
        // Across batches the links stand in the order in which the uploads finished, not in which
        // they began; the slow one comes last.
        QCOMPARE(editor.text(),
                 QStringLiteral("![fast.png](/files/fast.png)\n![slow.png](/files/slow.png)\n"));

        // An editor that goes away while its upload runs: the reply lands
        // nowhere.
        auto second = std::make_shared<ReplyGate>();
        held.gate = second;
        auto* gone = new MarkdownEditor({}, nullptr, *m_api);
        // Forgets the earlier requests, so that the wait below is for the new upload and not met
        // by an old one.
        m_server.clearRequests();
        gone->upload({PendingUpload::make(QStringLiteral("slow.png"), QStringLiteral("image/png"), "slow")});
        QVERIFY(m_server.waitForRequests(1));
        // Deleted with the reply still held back. A callback that kept using the editor would
        // touch freed memory once the gate opens.
        delete gone;
        second->open();
        sendMarker(*m_api); // the upload's reply has come back meanwhile
    }

    // Paste: file addresses upload and insert no text; an image alone
    // uploads as "pasted-image.png"; an image with text, and rich text, paste
    // their plain characters.
    void paste_data()
    {
        // An empty list of uploads means that the paste is plain text and no request may be made.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("uploaded");
        QTest::newRow("files") << QStringLiteral("files") << QStringLiteral("")
                               << QStringList{QStringLiteral("one.txt"), QStringLiteral("two.png")};
        QTest::newRow("image only") << QStringLiteral("image") << QStringLiteral("")
                                    << QStringList{QStringLiteral("pasted-image.png")};
        QTest::newRow("image with text") << "image+text"
                                         << "caption" << QStringList{};
        QTest::newRow("rich text") << "html"
                                   << "bold words" << QStringList{};
        QTest::newRow("web address") << "web"
                                     << "https://e.org/x.png" << QStringList{};
    }
    void paste()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, uploaded);
        // Allocated on the heap because the clipboard takes ownership of it.
        auto* data = new QMimeData;
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        if (kind == QLatin1String("files")) {
            data->setUrls({QUrl::fromLocalFile(writeFile(QStringLiteral("one.txt"), "1")),
                           QUrl::fromLocalFile(writeFile(QStringLiteral("two.png"), "2"))});
            // File managers put names beside the addresses. The text is there to show that it is
            // not inserted when the files are uploaded.
            data->setText(QStringLiteral("one.txt two.png"));
        } else if (kind.startsWith(QLatin1String("image"))) {
            data->setImageData(image);
            // Text next to the image decides the case: the text is pasted and the image is
            // ignored.
            if (kind.endsWith(QLatin1String("text")))
                data->setText(text);
        } else if (kind == QLatin1String("html")) {
            data->setHtml(QStringLiteral("<b>bold</b> <i>words</i>"));
            data->setText(text);
        } else {
            // An address, but not of a local file, so it has to be treated as text.
            data->setUrls({QUrl(text)});
            data->setText(text);
        }
        QApplication::clipboard()->setMimeData(data);
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.show();
        writeArea(editor)->setFocus();
        writeArea(editor)->paste();
        // For rows without uploads this holds at once, so the proof for them is the list of
        // requests checked below.
        QTRY_COMPARE(m_fake.state.uploads.size(), uploaded.size());
        QTRY_VERIFY(!editor.isUploading());
        for (int i = 0; i < uploaded.size(); ++i)
            QCOMPARE(m_fake.state.uploads[i].filename, uploaded[i]);
        if (uploaded.isEmpty()) {
            QCOMPARE(editor.text(), text);
            QVERIFY(m_server.requestsTo(QStringLiteral("/api/uploads")).isEmpty());
        } else {
            QVERIFY(!editor.text().contains(QLatin1String("one.txt two.png")));
            // Each uploaded file adds one line with its link, so the line breaks count the files.
            QCOMPARE(editor.text().count(QLatin1Char('\n')), uploaded.size());
        }
        // A bare image has no file behind it, so the editor encodes it itself; decoding the
        // received bytes as PNG must give back the 8 by 8 picture.
        if (kind == QLatin1String("image"))
            QCOMPARE(QImage::fromData(m_fake.state.uploads[0].data, "PNG").size(), QSize(8, 8));
        if (kind == QLatin1String("web"))
            QVERIFY(m_server.requests().isEmpty()); // never fetched
    }

    // A drop of local files uploads the readable ones; a drop with nothing
    // readable is refused.
    void drop_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("a file and a folder") << true;
        QTest::newRow("only a folder") << false;
    }
    void drop()
    {
        QFETCH(bool, readable);
        // The folder is present in both rows. With a file beside it the drop goes ahead, alone it
        // makes the drop fail.
        QList<QUrl> urls{QUrl::fromLocalFile(m_files.path())};
        if (readable)
            urls.append(QUrl::fromLocalFile(writeFile(QStringLiteral("dropped.txt"), "d")));
        // Lives on the stack, as a drag or drop event only refers to its data and does not own it.
        QMimeData data;
        data.setUrls(urls);
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.show();
        QWidget* viewport = writeArea(editor)->viewport();
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        // Entering is accepted even with just a folder; whether something can be read is decided
        // at the drop itself.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &drop);
        QCOMPARE(drop.isAccepted(), readable);
        if (readable) {
            QTRY_COMPARE(m_fake.state.uploads.size(), 1);
            QTRY_VERIFY(!editor.isUploading());
            QCOMPARE(m_fake.state.uploads[0].filename, QStringLiteral("dropped.txt"));
            QVERIFY(editor.text().startsWith(QLatin1String("[dropped.txt](")));
        } else {
            // Showing that no upload happens needs a definite end: the file readers finish first,
            // then a marker request goes to the server, so an upload started by the drop would
            // have been noticed.
            QVERIFY(FileImport::readers().waitForDone(5000));
            sendMarker(*m_api);
            QVERIFY(m_fake.state.uploads.isEmpty());
            QVERIFY(editor.text().isEmpty());
        }
    }

    void attach_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("two files") << true;
        QTest::newRow("cancelled") << false;
    }
    void attach()
    {
        QFETCH(bool, confirm);
        // Both files are written in the cancelled row too, so there the absence of uploads comes
        // from the rejection alone.
        writeFile(QStringLiteral("one.txt"), "1");
        writeFile(QStringLiteral("two.png"), "2");
        MarkdownEditor editor({}, nullptr, *m_api);
        editor.show();
        tool(editor, QStringLiteral("Attach image, video or file"))->click();
        QFileDialog* dialog = nullptr;
        // The dialog may appear later than the click, so it is waited for by name as a child of
        // the editor. The inner parentheses allow the assignment inside the macro.
        QTRY_VERIFY((dialog = editor.findChild<QFileDialog*>(QStringLiteral("fileImportDialog"))));
        if (confirm) {
            dialog->setDirectory(m_files.path());
            // Several files are given the way the dialog's name field writes them, each in double
            // quotes and separated by a space.
            dialog->selectFile(QStringLiteral("\"one.txt\" \"two.png\""));
            // accept() is protected in QFileDialog but public in QDialog. As it is virtual, the
            // call through the base class still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
            QTRY_COMPARE(m_fake.state.uploads.size(), 2);
            QTRY_VERIFY(!editor.isUploading());
            QCOMPARE(editor.text().count(QLatin1Char('\n')), 2);
        } else {
            dialog->reject();
            // The same wait as for a refused drop: with the readers idle and the marker answered,
            // an upload would have shown up.
            QVERIFY(FileImport::readers().waitForDone(5000));
            sendMarker(*m_api);
            QVERIFY(m_fake.state.uploads.isEmpty());
        }
        // The dialog has to be deleted after use in either case, or the editor would gather one
        // with every attach.
        QTRY_VERIFY(!editor.findChild<QFileDialog*>());
    }

    // Files that cannot be read are named; the others still upload.
    void unreadableFilesAreNamed()
    {
        const QString good = writeFile(QStringLiteral("good.txt"), "ok");
        auto* data = new QMimeData;
        // The good file stands between a folder and a file that does not exist, so one failure
        // must neither stop the batch nor replace the other's message.
        data->setUrls({QUrl::fromLocalFile(m_files.path()), QUrl::fromLocalFile(good),
                       QUrl::fromLocalFile(m_files.filePath(QStringLiteral("missing.txt")))});
        QApplication::clipboard()->setMimeData(data);
        MarkdownEditor editor({}, nullptr, *m_api);
        writeArea(editor)->paste();
        QTRY_COMPARE(m_fake.state.uploads.size(), 1);
        QTRY_VERIFY(!editor.isUploading());
        QCOMPARE(m_fake.state.uploads[0].filename, QStringLiteral("good.txt"));
        const QString error = errorLine(editor);
        // The folder is named by its last path part, not by the full path, followed by the reason.
        QVERIFY2(error.contains(QFileInfo(m_files.path()).fileName() + QStringLiteral(": is a folder")),
                 qPrintable(error));
        // Only the name and colon are compared for this file, as the reason behind them is not
        // fixed here.
        QVERIFY2(error.contains(QStringLiteral("missing.txt: ")), qPrintable(error));
    }
};

} // namespace tst_MarkdownEditor

// A separate test program with its own main, so nothing set on the application in other tests
// carries over to these.
ZELVANE_TEST_MAIN(tst_MarkdownEditor::TestMarkdownEditor)
#include "tst_MarkdownEditor.moc"
