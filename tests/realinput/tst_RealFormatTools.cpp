// The markdown editor's tools under a real pointer and real keys, in the
// whole app: a click on a tool must leave the focus, the cursor and the
// selection in the text, so that what is typed next lands there.

#include "RealInput.h"
#include "TestMain.h"
#include "WholeAppFixture.h"
#include "core/session/EditTaskRequest.h"
#include "core/session/FullTaskRequest.h"
#include "ui/markdown/MarkdownEditor.h"

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>
#include <memory>

using namespace zelvane;

namespace tst_RealFormatTools {
namespace ri = zelvane::realinput;

namespace {

const QString loaded = QStringLiteral("Plan the launch. ");

} // namespace

class TestRealFormatTools : public QObject {
    Q_OBJECT

    std::unique_ptr<WholeAppFixture> m_app;
    QString m_host;
    QPointer<QWidget> m_editor;
    QPointer<QPlainTextEdit> m_area;

    Task task() const
    {
        for (const Task& task : m_app->state().activeStore()->tasks())
            if (task.id == m_app->firstTask)
                return task;
        return {};
    }

    // The whole app with `host`'s editor on show: "editTask" (the edit
    // panel's description), "newTask" (the new-task panel's), "comment"
    // (the full task view's comment box) or "createRequest" (the body of a
    // new pull request).
    void show(const QString& host)
    {
        if (host == m_host && m_editor)
            return;
        m_editor = nullptr;
        m_host = host;
        m_app.reset();
        m_app = std::make_unique<WholeAppFixture>();
        m_app->showBoard({1300, 860});
        if (QTest::currentTestFailed())
            return;
        QWidget* window = m_app->window();
        QWidget* editor = nullptr;
        if (host == u"editTask") {
            m_app->state().navigator().setEditTask(EditTaskRequest{m_app->state().activeStore(), task()});
            QWidget* panel = nullptr;
            QTRY_VERIFY(panel = m_app->find(QStringLiteral("taskDetailView")));
            editor = panel->findChild<QWidget*>(QStringLiteral("descriptionEditor"));
        } else if (host == u"newTask") {
            m_app->state().navigator().sendBoardCommand(BoardCommand::newTask);
            QWidget* panel = nullptr;
            QTRY_VERIFY(panel = m_app->find(QStringLiteral("newTaskView")));
            editor = panel->findChild<QWidget*>(QStringLiteral("descriptionEditor"));
        } else if (host == u"createRequest") {
            FakeUser* user = m_app->f.service.state.user(m_app->f.userId);
            user->github.connected = true;
            user->github.username = QStringLiteral("ada");
            m_app->state().navigator().setBoardPane(BoardPane::openPR);
            QWidget* page = nullptr;
            QTRY_VERIFY(page = m_app->find(QStringLiteral("openPullRequestPage")));
            QTRY_VERIFY(editor = page->findChild<MarkdownEditor*>());
        } else {
            m_app->state().navigator().setFullTask(FullTaskRequest{
                BoardStoreRef(*m_app->state().activeStore()), task(), QStringLiteral("Launch"), {}});
            QWidget* view = nullptr;
            QTRY_VERIFY(view = m_app->find(QStringLiteral("fullTaskView")));
            editor = view->findChild<QWidget*>(QStringLiteral("commentEditor"));
        }
        QVERIFY(editor);
        m_area = editor->findChild<QPlainTextEdit*>(QStringLiteral("markdownWriteArea"));
        QVERIFY(m_area);
        QTRY_VERIFY(m_area->isEnabled() && m_area->isVisible());
        // The comment box sits low in the view: bring it on screen.
        const auto onScreen = [window, editor] {
            for (QWidget* up = editor->parentWidget(); up; up = up->parentWidget())
                if (auto* scroll = qobject_cast<QScrollArea*>(up))
                    scroll->ensureWidgetVisible(editor, 0, 40);
            return QRect(window->mapToGlobal(QPoint(0, 0)), window->size())
                .contains(editor->mapToGlobal(editor->rect().bottomRight()));
        };
        // The view fills in as its data comes, moving the editor down: wait
        // until it stands still on the screen.
        QPoint last;
        int still = 0;
        const auto settled = [&] {
            const QPoint now = editor->mapToGlobal(QPoint(0, 0));
            still = onScreen() && now == last ? still + 1 : 0;
            last = now;
            return still >= 6;
        };
        QTRY_VERIFY_WITH_TIMEOUT(settled(), 10000);
        m_editor = editor;
    }

    QString text() const { return m_editor->property("text").toString(); }
    void setText(const QString& text)
    {
        m_editor->setProperty("text", text);
        QCOMPARE(m_area->toPlainText(), text);
    }

    // Where the character at `position` of the text stands on the screen.
    QPoint at(int position) const
    {
        QTextCursor cursor(m_area->document());
        cursor.setPosition(position);
        return m_area->viewport()->mapToGlobal(m_area->cursorRect(cursor).center());
    }
    // Right of the end of the text's only line.
    QPoint afterTheEnd() const { return at(int(text().size())) + QPoint(30, 0); }

    QToolButton* tool(const QString& label) const { return m_editor->findChild<QToolButton*>(label); }

    // A click at the end of the text: the text has the focus and the cursor
    // stands at its end.
    void clickAtTheEnd()
    {
        QVERIFY(ri::click(afterTheEnd()));
        QTRY_COMPARE(QApplication::focusWidget(), m_area.data());
        QCOMPARE(m_area->textCursor().position(), int(text().size()));
    }

    // Opens a menu with `open` and, from inside the event loop the menu runs
    // from the press on, clicks the first of its actions `wanted` takes.
    void chooseInMenu(QMenu* menu, const std::function<bool(const QAction*)>& wanted,
                      const std::function<void()>& open)
    {
        bool chosen = false;
        QTimer choose;
        choose.setInterval(50);
        connect(&choose, &QTimer::timeout, this, [&] {
            if (chosen || !menu->isVisible())
                return;
            for (QAction* action : menu->actions())
                if (wanted(action)) {
                    chosen = true;
                    choose.stop();
                    ri::click(menu->mapToGlobal(menu->actionGeometry(action).center()));
                    return;
                }
        });
        choose.start();
        open();
        QTRY_VERIFY(chosen && !menu->isVisible());
    }

    // Presses a tool as a user would: in the row, or, in an editor too
    // narrow for it, through the row's "more" menu.
    void pressTool(QToolButton* button)
    {
        if (!button->isHidden()) {
            QVERIFY(ri::click(ri::centreOf(button)));
            return;
        }
        auto* more = m_editor->findChild<QToolButton*>(QStringLiteral("moreTools"));
        QVERIFY(more && more->isVisible());
        chooseInMenu(
            more->menu(), [&](const QAction* action) { return action->text() == button->accessibleName(); },
            [&] { QVERIFY(ri::click(ri::centreOf(more))); });
    }

private slots:
    void cleanupTestCase() { m_app.reset(); }

    // Type, click a wrapping tool with nothing selected (it appends its
    // sample, the caret inside it), type on; then select a word with the
    // pointer and click the tool again: the word is wrapped, and typing goes
    // on after it.
    void wrapToolsAndTyping_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<bool>("drag"); // select by dragging, else by a double click
        for (const char* host : {"editTask", "comment"}) {
            QTest::addRow("%s, bold", host) << host << "Bold"
                                            << "**" << false;
            QTest::addRow("%s, italic", host) << host << "Italic"
                                              << "_" << true;
            QTest::addRow("%s, strikethrough", host) << host << "Strikethrough"
                                                     << "~~" << false;
        }
        QTest::newRow("newTask, bold") << "newTask"
                                       << "Bold"
                                       << "**" << true;
        QTest::newRow("createRequest, italic") << "createRequest"
                                               << "Italic"
                                               << "_" << false;
    }
    void wrapToolsAndTyping()
    {
        QFETCH(QString, host);
        QFETCH(QString, label);
        QFETCH(QString, marker);
        QFETCH(bool, drag);
        show(host);
        if (QTest::currentTestFailed())
            return;
        setText(loaded);
        QToolButton* button = tool(label);
        QVERIFY(button && button->isVisible());

        clickAtTheEnd();
        QVERIFY(ri::type(QStringLiteral("abc ")));
        QTRY_COMPARE(text(), loaded + QStringLiteral("abc "));
        QVERIFY(ri::click(ri::centreOf(button)));
        QCOMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("def")));
        const QString appended =
            loaded + QStringLiteral("abc ") + marker + QStringLiteral("textdef") + marker;
        QTRY_COMPARE(text(), appended);

        // "launch", selected with the pointer.
        const int word = int(loaded.indexOf(QStringLiteral("launch")));
        if (drag)
            QVERIFY(ri::dragSelect(at(word) - QPoint(1, 0), at(word + 6) - QPoint(1, 0)));
        else
            QVERIFY(ri::doubleClick(at(word + 3)));
        QTRY_COMPARE(m_area->textCursor().selectedText(), QStringLiteral("launch"));
        QVERIFY(ri::click(ri::centreOf(button)));
        QCOMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("X")));
        QTRY_COMPARE(text(), QStringLiteral("Plan the ") + marker + QStringLiteral("launch") + marker +
                                 QStringLiteral("X. abc ") + marker + QStringLiteral("textdef") + marker);
    }

    // With a word selected in the middle of the text, a tool that appends
    // takes the caret into its markup: the word stays, and what is typed
    // goes into the heading, the code block, the link's title.
    void appendingToolsTakeTheCaret_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        QTest::newRow("heading") << "Heading" << loaded + QStringLiteral("\n## X");
        QTest::newRow("code") << "Code" << loaded + QStringLiteral("\n```\nX\n```");
        QTest::newRow("link") << "Link" << loaded + QStringLiteral("[titleX](https://)");
    }
    void appendingToolsTakeTheCaret()
    {
        QFETCH(QString, label);
        QFETCH(QString, typed);
        show(QStringLiteral("editTask"));
        if (QTest::currentTestFailed())
            return;
        setText(loaded);
        const int word = int(loaded.indexOf(QStringLiteral("launch")));
        QVERIFY(ri::doubleClick(at(word + 3)));
        QTRY_COMPARE(m_area->textCursor().selectedText(), QStringLiteral("launch"));
        pressTool(tool(label));
        QTRY_VERIFY(text().size() > loaded.size());
        QVERIFY(ri::type(QStringLiteral("X")));
        QTRY_COMPARE(text(), typed);
    }

    // The expand sheet takes the keys at once, where the caret was.
    void expandSheetTakesTheKeys()
    {
        show(QStringLiteral("editTask"));
        if (QTest::currentTestFailed())
            return;
        setText(loaded);
        const int word = int(loaded.indexOf(QStringLiteral("launch")));
        QVERIFY(ri::click(at(word)));
        QTRY_COMPARE(m_area->textCursor().position(), word);
        QToolButton* expand = tool(QStringLiteral("Expand editor"));
        QVERIFY(ri::click(ri::centreOf(expand)));
        QPointer<QWidget> sheet;
        QTRY_VERIFY((sheet = m_app->find(QStringLiteral("markdownEditorSheet"))) && sheet->isVisible());
        QTRY_VERIFY(sheet->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(ri::type(QStringLiteral("big ")));
        QTRY_COMPARE(text(), QStringLiteral("Plan the big launch. "));
        QVERIFY(ri::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("new ")));
        QTRY_COMPARE(text(), QStringLiteral("Plan the big new launch. "));
    }

    // The tools that append, the mention menu, the attach tool and the
    // Write/Preview switch leave the text its focus and cursor too.
    void otherToolsKeepTheText()
    {
        show(QStringLiteral("editTask"));
        if (QTest::currentTestFailed())
            return;
        setText(loaded);
        clickAtTheEnd();

        // The link's title takes what is typed next.
        QVERIFY(ri::click(ri::centreOf(tool(QStringLiteral("Link")))));
        QVERIFY(ri::type(QStringLiteral("a")));
        QTRY_COMPARE(text(), loaded + QStringLiteral("[titlea](https://)"));

        QVERIFY(ri::click(ri::centreOf(tool(QStringLiteral("Preview")))));
        QTRY_VERIFY(!m_area->isVisible());
        QVERIFY(ri::click(ri::centreOf(tool(QStringLiteral("Write")))));
        QTRY_VERIFY(m_area->isVisible());
        QVERIFY(ri::type(QStringLiteral("b")));
        QString expected = loaded + QStringLiteral("[titleab](https://)");
        QTRY_COMPARE(text(), expected);

        QToolButton* mention = tool(QStringLiteral("Mention"));
        QVERIFY(mention);
        QMenu* menu = mention->menu();
        QVERIFY(!menu->actions().isEmpty());
        chooseInMenu(
            menu, [&](const QAction* action) { return action == menu->actions().first(); },
            [&] { pressTool(mention); });
        QTRY_VERIFY(text().size() > expected.size());
        const QString mentioned = text().mid(expected.size());
        QVERIFY2(mentioned.startsWith(QLatin1Char('@')) && mentioned.endsWith(QLatin1Char(' ')),
                 qPrintable(mentioned));
        QVERIFY(ri::type(QStringLiteral("c")));
        expected += mentioned + QLatin1Char('c');
        QTRY_COMPARE(text(), expected);

        QToolButton* attach = tool(QStringLiteral("Attach image, video or file"));
        pressTool(attach);
        QPointer<QDialog> dialog;
        QTRY_VERIFY((dialog = m_app->window()->findChild<QDialog*>(QStringLiteral("fileImportDialog"))) &&
                    dialog->isVisible());
        QTRY_VERIFY(dialog->isActiveWindow());
        QVERIFY(ri::key(QStringLiteral("Escape")));
        QTRY_VERIFY(!dialog || !dialog->isVisible());
        // No window manager here gives the window back its activation.
        m_app->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_app->window()));
        QTRY_COMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("d")));
        expected += QLatin1Char('d');
        QTRY_COMPARE(text(), expected);
    }

    // From the keyboard the tool row is one stop before the mode tabs; a
    // tool pressed with Space or Return acts and sends the focus back to
    // the text, where typing goes on.
    void keyboardToolRow()
    {
        show(QStringLiteral("comment"));
        if (QTest::currentTestFailed())
            return;
        setText(loaded);
        clickAtTheEnd();
        // Back past the expand tool and the mode tabs to the tool row, then
        // along it to Italic.
        QVERIFY(ri::keys(
            {QStringLiteral("ctrl+shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), tool(QStringLiteral("Bold")));
        QVERIFY(ri::key(QStringLiteral("Right")));
        QTRY_COMPARE(QApplication::focusWidget(), tool(QStringLiteral("Italic")));
        QVERIFY(ri::key(QStringLiteral("space")));
        QTRY_COMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("e")));
        QTRY_COMPARE(text(), loaded + QStringLiteral("_texte_"));

        QVERIFY(ri::keys(
            {QStringLiteral("ctrl+shift+Tab"), QStringLiteral("shift+Tab"), QStringLiteral("shift+Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), tool(QStringLiteral("Italic")));
        QVERIFY(ri::key(QStringLiteral("Right")));
        QVERIFY(ri::key(QStringLiteral("Return")));
        QTRY_COMPARE(QApplication::focusWidget(), m_area.data());
        QVERIFY(ri::type(QStringLiteral("f")));
        QTRY_COMPARE(text(), loaded + QStringLiteral("_texte_~~textf~~"));
    }
};

} // namespace tst_RealFormatTools

ZELVANE_TEST_MAIN(tst_RealFormatTools::TestRealFormatTools)
#include "tst_RealFormatTools.moc"
