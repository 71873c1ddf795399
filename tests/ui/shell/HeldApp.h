#pragma once

// The whole program (every screen the app installs) on the real client and
// the in-memory service, signed in with two boards, "Alpha" and "Beta", each
// of one column and one task, and Alpha open: a screen that holds typed
// input opened, typed into, and every way there is to take it away.

#include "AppStateFixture.h"
#include "DiscardQuestion.h"
#include "QuietWaits.h"
#include "app/InstallScreens.h"
#include "core/board/BoardStore.h"
#include "ui/board/BoardView.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/screens/SettingsSelection.h"
#include "ui/shell/AppMenus.h"
#include "ui/shell/ContentView.h"
#include "ui/shell/MainWindow.h"
#include "ui/shell/ZelvaneApp.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarFolderEditor.h"
#include "ui/workspace/FullTaskView.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace zelvane {

inline const QString typed = QStringLiteral("Half-written");

// Every screen that holds typed input, by the name the tables use, with its
// own ways out: Escape in its field, its buttons (by object name: its ×, its
// Close or Cancel, or those of the panel it stands in) and a press beside it
// where that could close it.
inline const QList<std::pair<QString, QStringList>>& ownWays()
{
    static const QList<std::pair<QString, QStringList>> ways{
        {QStringLiteral("newTask"),
         {QStringLiteral("escape"), QStringLiteral("closeButton"), QStringLiteral("cancelButton"),
          QStringLiteral("outside")}},
        {QStringLiteral("editTask"),
         {QStringLiteral("escape"), QStringLiteral("cancelButton"), QStringLiteral("outside")}},
        {QStringLiteral("fullTask"), {QStringLiteral("escape"), QStringLiteral("closeButton")}},
        {QStringLiteral("fullTaskEdit"), {QStringLiteral("escape"), QStringLiteral("cancelButton")}},
        {QStringLiteral("createRequest"), {QStringLiteral("escape"), QStringLiteral("close")}},
        {QStringLiteral("boardSettings"), {QStringLiteral("escape"), QStringLiteral("closeSettings")}},
        {QStringLiteral("profile"), {QStringLiteral("escape"), QStringLiteral("closeSettings")}},
        {QStringLiteral("members"), {QStringLiteral("escape"), QStringLiteral("closeSettings")}},
        {QStringLiteral("labelManager"), {QStringLiteral("escape"), QStringLiteral("closeLabels")}},
        {QStringLiteral("columnEditor"),
         {QStringLiteral("escape"), QStringLiteral("cancel"), QStringLiteral("outside")}},
        {QStringLiteral("newBoard"), {QStringLiteral("escape"), QStringLiteral("cancel")}},
        {QStringLiteral("join"), {QStringLiteral("escape"), QStringLiteral("cancelButton")}},
        {QStringLiteral("folder"), {QStringLiteral("escape"), QStringLiteral("cancelButton")}},
        {QStringLiteral("linkRequest"), {QStringLiteral("escape"), QStringLiteral("cancel")}},
        {QStringLiteral("passkeys"), {QStringLiteral("escape"), QStringLiteral("closeSettings")}},
        // Its "Cancel" gives the merge up at once, without asking: that
        // button is the way to say so.
        {QStringLiteral("mergeVerify"), {QStringLiteral("escape"), QStringLiteral("outside")}},
    };
    return ways;
}

// The object name of each tabled host's screen.
inline const QHash<QString, QString>& hostScreens()
{
    static const QHash<QString, QString> screens{
        {QStringLiteral("newTask"), QStringLiteral("newTaskView")},
        {QStringLiteral("editTask"), QStringLiteral("taskDetailView")},
        {QStringLiteral("fullTask"), QStringLiteral("fullTaskView")},
        {QStringLiteral("createRequest"), QStringLiteral("openPullRequestPage")},
        {QStringLiteral("boardSettings"), QStringLiteral("boardSettingsPage")},
        {QStringLiteral("profile"), QStringLiteral("profilePage")},
        {QStringLiteral("members"), QStringLiteral("boardMembersPage")},
        {QStringLiteral("labelManager"), QStringLiteral("labelManager")},
        {QStringLiteral("columnEditor"), QStringLiteral("columnEditorSheet")},
        {QStringLiteral("newBoard"), QStringLiteral("newBoardSheet")},
        {QStringLiteral("join"), QStringLiteral("joinBoardSheet")},
        {QStringLiteral("folder"), QStringLiteral("folderEditor")},
        {QStringLiteral("linkRequest"), QStringLiteral("linkPullRequestSheet")},
        {QStringLiteral("passkeys"), QStringLiteral("passkeysSection")},
        {QStringLiteral("mergeVerify"), QStringLiteral("mergeVerificationSheet")},
    };
    return screens;
}

inline QStringList tabledHostNames()
{
    QStringList names;
    for (const auto& [host, ways] : ownWays())
        if (hostScreens().contains(host))
            names.append(host);
    return names;
}

inline QSet<QString> tabledHosts()
{
    QSet<QString> names;
    for (const QString& host : tabledHostNames())
        names.insert(hostScreens().value(host));
    return names;
}

// Fields that filter what a screen lists: nothing typed there is work.
inline const QSet<QString>& filterFields()
{
    static const QSet<QString> names{QStringLiteral("boardSearch"),    QStringLiteral("repoFilter"),
                                     QStringLiteral("settingsSearch"), QStringLiteral("filterField"),
                                     QStringLiteral("prNumberField"),  QStringLiteral("search"),
                                     QStringLiteral("repoSearch")};
    return names;
}

// Whether `field` takes typed text that shows (no PIN, nothing read-only).
inline bool takesText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return !line->isReadOnly() && line->echoMode() == QLineEdit::Normal &&
               !qobject_cast<const QAbstractSpinBox*>(line->parent()) &&
               !qobject_cast<const QComboBox*>(line->parent());
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return !plain->isReadOnly();
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return !rich->isReadOnly();
    return false;
}

struct HeldApp {
    using Panel = ContentView::Panel;

    AppStateFixture f;
    ScreenMakers makers;
    std::unique_ptr<ZelvaneApp> app;
    QString alpha, beta, alphaTask, betaTask;
    // The host's screen and the field typed into.
    QPointer<QWidget> host;
    QPointer<QWidget> field;

    HeldApp()
    {
        installScreens(makers);

        f.storeSession();
        FakeUser* user = f.service.state.user(f.userId);
        user->github.connected = true;
        user->github.username = QStringLiteral("ada");
        alpha = f.service.addBoard(QStringLiteral("Alpha"), f.userId);
        alphaTask = f.service.addTask(alpha, f.service.addColumn(alpha, QStringLiteral("To Do")),
                                      QStringLiteral("First"));
        beta = f.service.addBoard(QStringLiteral("Beta"), f.userId);
        betaTask = f.service.addTask(beta, f.service.addColumn(beta, QStringLiteral("To Do")),
                                     QStringLiteral("Elsewhere"));

        app = std::make_unique<ZelvaneApp>(*f.state, makers);
        // The window's first size now keeps to the screen, and the offscreen
        // screen is small: these screens are looked at in a window of the
        // size the panels and their questions are laid out for.
        window()->resize(1100, 700);
        app->show();
        if (!QTest::qWaitForWindowExposed(window()))
            qFatal("window not exposed");
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedIn);
        QTRY_VERIFY(!state().isLoadingBoards() && state().boards().size() == 2);
        state().selectBoard(alpha);
        QTRY_VERIFY(state().activeStore() && state().activeStore()->boardId() == alpha &&
                    !state().activeStore()->tasks().isEmpty());
    }
    ~HeldApp() { app.reset(); }

    AppState& state() const { return *f.state; }
    MainWindow* window() const { return app->window(); }
    ContentView* content() const { return window()->findChild<ContentView*>(); }
    Panel shownPanel() const { return content()->property("shownPanel").value<Panel>(); }
    std::optional<BoardPane> settingsPane() const
    {
        return content()->findChild<SettingsSelection*>(QStringLiteral("settingsSelection"))->pane();
    }
    Task liveAlphaTask() const
    {
        for (const Task& task : state().activeStore()->tasks())
            if (task.id == alphaTask)
                return task;
        return {};
    }
    // The widget of that name on show in `screen` (rebuilt content leaves
    // hidden ones behind until they are deleted).
    static QWidget* shownIn(const QWidget* screen, const QString& name)
    {
        for (QWidget* widget : screen->findChildren<QWidget*>(name))
            if (widget->isVisible())
                return widget;
        return nullptr;
    }
    template <typename T = QWidget> T* find(const QString& name) const
    {
        return window()->findChild<T*>(name);
    }

    // The question on show, if any.
    QWidget* question() const { return discardQuestion(window()); }
    void answer(const QString& button)
    {
        answerDiscardQuestion(window(), button);
        QTRY_VERIFY(!question());
    }

    // Opens `name`'s screen; its field takes the typing.
    void openHost(const QString& name)
    {
        if (name == u"newTask") {
            state().navigator().sendBoardCommand(BoardCommand::newTask);
            QTRY_VERIFY(host = find(QStringLiteral("newTaskView")));
            field = host->findChild<QLineEdit*>(QStringLiteral("titleField"));
        } else if (name == u"editTask") {
            state().navigator().setEditTask(EditTaskRequest{state().activeStore(), liveAlphaTask()});
            QTRY_VERIFY(host = find(QStringLiteral("taskDetailView")));
            field = host->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
        } else if (name == u"fullTask") {
            state().navigator().setFullTask(FullTaskRequest{
                BoardStoreRef(*state().activeStore()), liveAlphaTask(), QStringLiteral("Alpha"), {}});
            QTRY_VERIFY(host = find(QStringLiteral("fullTaskView")));
            QWidget* editor = host->findChild<QWidget*>(QStringLiteral("commentEditor"));
            field = editor->findChild<QPlainTextEdit*>();
            QTRY_VERIFY(field->isEnabled());
        } else if (name == u"fullTaskEdit") {
            // The edit panel the full task view shows over itself.
            openHost(QStringLiteral("fullTask"));
            QTest::mouseClick(host->findChild<QWidget*>(QStringLiteral("editButton")), Qt::LeftButton);
            QTRY_VERIFY(host = find(QStringLiteral("taskDetailView")));
            field = host->findChild<QPlainTextEdit*>(QStringLiteral("titleField"));
        } else if (name == u"createRequest") {
            state().navigator().setBoardPane(BoardPane::openPR);
            QTRY_VERIFY(host = find(QStringLiteral("openPullRequestPage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("title"));
        } else if (name == u"boardSettings") {
            state().navigator().setBoardPane(BoardPane::boardSettings);
            QTRY_VERIFY(host = find(QStringLiteral("boardSettingsPage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("name"));
        } else if (name == u"members") {
            state().navigator().setBoardPane(BoardPane::members);
            QTRY_VERIFY(host = find(QStringLiteral("boardMembersPage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("inviteEmail"));
        } else if (name == u"labelManager") {
            state().navigator().setBoardPane(BoardPane::labels);
            QTRY_VERIFY(host = find(QStringLiteral("labelManager")));
            field = host->findChild<QLineEdit*>(QStringLiteral("labelName"));
        } else if (name == u"columnEditor") {
            state().navigator().sendBoardCommand(BoardCommand::newColumn);
            QTRY_VERIFY(host = find(QStringLiteral("columnEditorSheet")));
            field = host->findChild<QLineEdit*>(QStringLiteral("columnName"));
        } else if (name == u"newBoard") {
            state().navigator().setShowNewBoardSheet(true);
            QTRY_VERIFY(host = find(QStringLiteral("newBoardSheet")));
            field = host->findChild<QLineEdit*>(QStringLiteral("boardName"));
        } else if (name == u"join") {
            state().navigator().setShowJoin(true);
            QTRY_VERIFY(host = find(QStringLiteral("joinBoardSheet")));
            field = host->findChild<QLineEdit*>(QStringLiteral("inviteField"));
        } else if (name == u"folder") {
            QTest::mouseClick(find(QStringLiteral("newFolderButton")), Qt::LeftButton);
            QTRY_VERIFY(host = find(QStringLiteral("folderEditor")));
            field = host->findChild<QLineEdit*>(QStringLiteral("nameField"));
        } else if (name == u"linkRequest") {
            // The sheet the full task view opens to link a request to its task.
            Board board;
            for (const Board& listed : state().boards())
                if (listed.id == alpha)
                    board = listed;
            OverlayHost::of(window())->presentSheet(
                makers.linkPullRequestSheet(state(), *state().activeStore(), board, liveAlphaTask()));
            QTRY_VERIFY(host = find(QStringLiteral("linkPullRequestSheet")));
            field = host->findChild<QLineEdit*>(QStringLiteral("entry"));
        } else if (name == u"mergeVerify") {
            // A merge from the full task view on a board that verifies
            // merges: the comment it goes with is sent, and the sheet asks
            // for the e-mailed code.
            FakeGitPull pull;
            pull.number = 7;
            pull.title = QStringLiteral("Fix the sign-in");
            pull.url = QStringLiteral("https://github.com/acme/app/pull/7");
            FakeGitRepo repo;
            repo.path = QStringLiteral("acme/app");
            repo.pulls.append(pull);
            f.service.state.git.repos.append(repo);
            f.service.state.board(alpha)->requireMergeVerification = true;
            f.service.state.task(alphaTask)->prUrl = pull.url;
            awaitTask(state().loadBoards());
            awaitTask(state().activeStore()->refresh());
            openHost(QStringLiteral("fullTask"));
            QTest::keyClicks(field, QStringLiteral("Merging"));
            // The review tiles are built again once the request's details are in.
            QTRY_VERIFY(shownIn(host, QStringLiteral("reviewChoice_merge")));
            QTest::mouseClick(shownIn(host, QStringLiteral("reviewChoice_merge")), Qt::LeftButton);
            auto* send = qobject_cast<QAbstractButton*>(shownIn(host, QStringLiteral("sendComment")));
            QTRY_COMPARE(send->text(), QStringLiteral("Merge Pull Request"));
            QTest::mouseClick(send, Qt::LeftButton);
            QTRY_VERIFY(host = find(QStringLiteral("mergeVerificationSheet")));
            field = host->findChild<QLineEdit*>(QStringLiteral("code"));
        } else if (name == u"passkeys") {
            state().navigator().setBoardPane(BoardPane::security);
            QTRY_VERIFY(host = find(QStringLiteral("passkeysSection")));
            field = host->findChild<QLineEdit*>(QStringLiteral("passkeyName"));
        } else if (name == u"profile") {
            state().navigator().setBoardPane(BoardPane::profile);
            QTRY_VERIFY(host = find(QStringLiteral("profilePage")));
            field = host->findChild<QLineEdit*>(QStringLiteral("nameField"));
            // The stored profile has filled the page.
            QTRY_VERIFY(!static_cast<QLineEdit*>(field.data())->text().isEmpty());
        }
        QVERIFY2(field, qPrintable(name));
    }

    QString fieldText() const
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line->text();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            return edit->toPlainText();
        return {};
    }
    void type()
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            line->selectAll();
        if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
            edit->selectAll();
        QTest::keyClicks(field, typed);
        QCOMPARE(fieldText(), typed);
    }

    AppMenus& menus() const { return *window()->findChild<AppMenus*>(QStringLiteral("menus")); }

    void fire(const QString& trigger)
    {
        if (trigger == u"sidebar") {
            QTest::mouseClick(content()->findChild<OrganizedBoardList*>()->row(beta), Qt::LeftButton);
        } else if (trigger == u"boardLink") {
            app->openURL(QUrl(QStringLiteral("zelvane://board/") + beta));
        } else if (trigger == u"taskLink") {
            app->openURL(QUrl(QStringLiteral("zelvane://task/") + betaTask));
        } else if (trigger == u"escape") {
            // Pressed while writing the comment.
            window()->activateWindow();
            QTRY_VERIFY(window()->isActiveWindow());
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (trigger == u"openPRButton") {
            QWidget* button = nullptr;
            QTRY_VERIFY((button = host->findChild<QWidget*>(QStringLiteral("openPullRequest"))));
            QTest::mouseClick(button, Qt::LeftButton);
        } else if (trigger.startsWith(u"settingsRow-")) {
            QTest::mouseClick(find(trigger), Qt::LeftButton);
        } else if (trigger == u"quit") {
            window()->close();
        } else if (trigger == u"Ctrl+3") {
            window()->activateWindow();
            QTRY_VERIFY(window()->isActiveWindow());
            QTest::keyClick(window(), Qt::Key_3, Qt::ControlModifier);
        } else {
            QAction* item = menus().action(trigger);
            QVERIFY2(item && item->isEnabled(), qPrintable(trigger));
            item->trigger();
        }
    }

    Board alphaBoard() const
    {
        for (const Board& board : state().boards())
            if (board.id == alpha)
                return board;
        return {};
    }

    // Every screen the window can show (every maker, the settings panel on
    // each pane, and the sidebar's folder editor), each built anew and shown
    // at a window's size, for the caller to delete.
    QList<std::pair<QString, QWidget*>> everyScreen()
    {
        static_assert(sizeof(ScreenMakers) == 22 * sizeof(std::function<void()>),
                      "a screen maker was added: build its screen here too");
        BoardStore& store = *state().activeStore();
        const Board board = alphaBoard();
        const Task task = liveAlphaTask();
        const Column column = store.columns().first();
        QList<std::pair<QString, QWidget*>> screens;
        const auto add = [&](const QString& name, QWidget* screen) { screens.append({name, screen}); };
        add(QStringLiteral("boardView"), makers.boardView(state(), board));
        for (const BoardPane& pane : BoardPane::allCases()) {
            if (pane == BoardPane::workspace)
                continue;
            auto* selection = new SettingsSelection;
            selection->setPane(pane);
            QWidget* panel = makers.settingsPanel(state(), *selection);
            selection->setParent(panel);
            add(QStringLiteral("settingsPanel/") + pane.rawValue(), panel);
        }
        add(QStringLiteral("openPullRequestPopup"), makers.openPullRequestPopup(state(), {}));
        add(QStringLiteral("labelsPopup"), makers.labelsPopup(state(), {}));
        add(QStringLiteral("taskDetail"), makers.taskDetail(state(), EditTaskRequest{&store, task}, {}));
        add(QStringLiteral("fullTaskView"),
            makers.fullTaskView(state(), FullTaskRequest{BoardStoreRef(store), task, board.name, {}}, {}));
        add(QStringLiteral("gitHubPanel"), makers.gitHubPanel(state()));
        add(QStringLiteral("joinBoardSheet"), makers.joinBoardSheet(state()));
        add(QStringLiteral("shareBoardSheet"), makers.shareBoardSheet(state(), alpha));
        add(QStringLiteral("newBoardSheet"), makers.newBoardSheet(state()));
        add(QStringLiteral("gitConnectPage"), makers.gitConnectPage(state()));
        add(QStringLiteral("boardMembersPage"), makers.boardMembersPage(state(), store, board));
        add(QStringLiteral("boardSettingsPage"), makers.boardSettingsPage(state(), store, board));
        add(QStringLiteral("openPullRequestPage"), makers.openPullRequestPage(state(), store, board, {}));
        add(QStringLiteral("labelManagerSheet"), makers.labelManagerSheet(store));
        add(QStringLiteral("newTaskPanel"), makers.newTaskPanel(state(), store, column.id, std::nullopt, {}));
        add(QStringLiteral("taskPreviewPanel"),
            makers.taskPreviewPanel(state(), store, task, board.name, {}));
        add(QStringLiteral("columnEditorSheet"), makers.columnEditorSheet(state(), store, std::nullopt));
        add(QStringLiteral("columnEditorSheet/edit"), makers.columnEditorSheet(state(), store, column));
        add(QStringLiteral("deleteColumnSheet"), makers.deleteColumnSheet(state(), store, column));
        add(QStringLiteral("linkPullRequestSheet"), makers.linkPullRequestSheet(state(), store, board, task));
        add(QStringLiteral("notificationBell"), makers.notificationBell(state()));
        // The card reviewer picker is a menu of members: it takes no text.
        add(QStringLiteral("folderEditor"), new SidebarFolderEditor(std::nullopt, QString(), {}));
        for (const auto& [name, screen] : screens) {
            screen->resize(1000, 700);
            screen->show();
        }
        QCoreApplication::processEvents();
        return screens;
    }

    // Types into each text field on show in every screen: what is typed
    // must be held by a screen (HeldInput) that has rows in the ways-out
    // table. Says what is not.
    QStringList textFieldsOutsideTheTable(const QSet<QString>& tabled)
    {
        QStringList problems;
        for (const auto& [name, screen] : everyScreen()) {
            for (QWidget* field : screen->findChildren<QWidget*>()) {
                if (!takesText(field) || !field->isVisibleTo(screen) ||
                    filterFields().contains(field->objectName()))
                    continue;
                const QString where = name + QStringLiteral(": ") +
                                      QString::fromLatin1(field->metaObject()->className()) +
                                      QStringLiteral(" \"") + field->objectName() + QStringLiteral("\"");
                QWidget* holder = field;
                while (holder && !dynamic_cast<HeldInput*>(holder))
                    holder = holder == screen ? nullptr : holder->parentWidget();
                if (!holder) {
                    problems << where + QStringLiteral(" lies in no screen that holds input");
                    continue;
                }
                if (!tabled.contains(holder->objectName()))
                    problems << where + QStringLiteral(" is held by \"") + holder->objectName() +
                                    QStringLiteral("\", which has no rows in the ways-out table");
                // Each field on its own: the one before is empty again.
                if (dynamic_cast<HeldInput*>(holder)->holdsInput())
                    problems << where + QStringLiteral(": held before anything is typed there");
                QTest::keyClicks(field, QStringLiteral("x"));
                if (!dynamic_cast<HeldInput*>(holder)->holdsInput())
                    problems << where + QStringLiteral(": typing there is held by nobody");
                QTest::keyClick(field, Qt::Key_Backspace);
            }
            delete screen;
        }
        return problems;
    }

    // The session ends at the service; the next request finds out.
    void expire()
    {
        f.service.endSession(state().api().sessionToken().value_or(f.token));
        awaitTask(state().loadBoards());
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedOut);
        QTRY_VERIFY(!host);
    }
    // The same user signs in again after an expired session.
    void signInAgain() { signInAs(f.userId, QStringLiteral("ada@example.org")); }
    // The comment field of a full task view.
    static QPlainTextEdit* commentIn(const QWidget* fullTask)
    {
        return fullTask->findChild<QWidget*>(QStringLiteral("commentEditor"))->findChild<QPlainTextEdit*>();
    }
    // Signs in through the browser's hand-off as `userId`, and waits for the
    // board list.
    void signInAs(const QString& userId, const QString& email)
    {
        awaitTask(state().completeSignIn(f.service.issueSession(userId), email));
        QTRY_VERIFY(state().authState() == AppState::AuthState::signedIn && state().userId() == userId);
        QTRY_VERIFY(!state().isLoadingBoards());
    }
    // The texts of the sheets that show kept drafts, and their reasons.
    QStringList keptTexts() const
    {
        QStringList texts;
        for (QWidget* sheet : window()->findChildren<QWidget*>(QStringLiteral("heldDraftSheet"))) {
            for (auto* text : sheet->findChildren<QPlainTextEdit*>(QStringLiteral("draftText")))
                texts << text->toPlainText();
        }
        return texts;
    }
    QString keptReason() const
    {
        auto* sheet = window()->findChild<QWidget*>(QStringLiteral("heldDraftSheet"));
        auto* reason = sheet ? sheet->findChild<QLabel*>(QStringLiteral("draftReason")) : nullptr;
        return reason && reason->isVisibleTo(sheet) ? reason->text() : QString();
    }

    // Whether the host's screen has gone from the window.
    bool hostGone() const { return !host || !host->isVisible(); }

    // The host's own way out: a button of its own (or of the panel it
    // stands in) by name, Escape in its field, or a press beside it.
    void leaveBy(const QString& way)
    {
        window()->activateWindow();
        QTRY_VERIFY(window()->isActiveWindow());
        if (way == u"escape") {
            field->setFocus();
            QTRY_VERIFY(field->hasFocus());
            QTest::keyClick(field, Qt::Key_Escape);
        } else if (way == u"outside") {
            // Beside the screen: the backdrop of an overlay, or the board
            // beside the side panel.
            const QPoint corner = content()->mapTo(window(), QPoint(content()->width() - 4, 4));
            QWidget* under = window()->childAt(corner);
            QVERIFY(under);
            QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(window(), corner));
        } else {
            QWidget* button = host->findChild<QWidget*>(way);
            if (!button) {
                // The panel that holds the page (the settings panel, a popup).
                for (QWidget* w = host->parentWidget(); w && !button; w = w->parentWidget())
                    button = w->findChild<QWidget*>(way);
            }
            QVERIFY2(button && button->isVisible(), qPrintable(way));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // Whether the trigger has done what it does.
    bool happened(const QString& trigger) const
    {
        static const QHash<QString, std::pair<Panel, std::optional<BoardPane>>> panes{
            {QStringLiteral("Settings…"), {Panel::settings, BoardPane::profile}},
            {QStringLiteral("Git Connect"), {Panel::settings, BoardPane::gitConnect}},
            {QStringLiteral("Members"), {Panel::settings, BoardPane::members}},
            {QStringLiteral("Board Settings"), {Panel::settings, BoardPane::boardSettings}},
            {QStringLiteral("Ctrl+3"), {Panel::settings, BoardPane::boardSettings}},
            {QStringLiteral("Open Pull Request…"), {Panel::openPR, std::nullopt}},
            {QStringLiteral("openPRButton"), {Panel::openPR, std::nullopt}},
            {QStringLiteral("Manage Labels…"), {Panel::labels, std::nullopt}},
            {QStringLiteral("settingsRow-legal"), {Panel::settings, BoardPane::legal}},
        };
        if (const auto it = panes.constFind(trigger); it != panes.cend())
            return shownPanel() == it->first &&
                   (it->first != Panel::settings || settingsPane() == it->second);
        if (trigger == u"sidebar" || trigger == u"boardLink" || trigger == u"taskLink")
            return state().selectedBoardID() == beta;
        if (trigger == u"signOut" || trigger == u"Sign Out")
            return state().authState() == AppState::AuthState::signedOut;
        if (trigger == u"escape")
            return !state().navigator().fullTask();
        if (trigger == u"quit")
            return !window()->isVisible();
        qWarning() << "unknown trigger" << trigger;
        return false;
    }
};

} // namespace zelvane
