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

using namespace Qt::Literals::StringLiterals;

inline const QString typed = QStringLiteral("Half-written");

// Every screen that holds typed input, by the name the tables use, with its
// own ways out: Escape in its field, its buttons (by object name: its ×, its
// Close or Cancel, or those of the panel it stands in) and a press beside it
// where that could close it.
inline const QList<std::pair<QString, QStringList>>& ownWays()
{
    static const QList<std::pair<QString, QStringList>> ways{
        {u"newTask"_s, {u"escape"_s, u"closeButton"_s, u"cancelButton"_s, u"outside"_s}},
        {u"editTask"_s, {u"escape"_s, u"cancelButton"_s, u"outside"_s}},
        {u"fullTask"_s, {u"escape"_s, u"closeButton"_s}},
        {u"fullTaskEdit"_s, {u"escape"_s, u"cancelButton"_s}},
        {u"createRequest"_s, {u"escape"_s, u"close"_s}},
        {u"boardSettings"_s, {u"escape"_s, u"closeSettings"_s}},
        {u"profile"_s, {u"escape"_s, u"closeSettings"_s}},
        {u"members"_s, {u"escape"_s, u"closeSettings"_s}},
        {u"labelManager"_s, {u"escape"_s, u"closeLabels"_s}},
        {u"columnEditor"_s, {u"escape"_s, u"cancel"_s, u"outside"_s}},
        {u"newBoard"_s, {u"escape"_s, u"cancel"_s}},
        {u"join"_s, {u"escape"_s, u"cancelButton"_s}},
        {u"folder"_s, {u"escape"_s, u"cancelButton"_s}},
        {u"linkRequest"_s, {u"escape"_s, u"cancel"_s}},
        {u"passkeys"_s, {u"escape"_s, u"closeSettings"_s}},
        // Its "Cancel" gives the merge up at once, without asking: that
        // button is the way to say so.
        {u"mergeVerify"_s, {u"escape"_s, u"outside"_s}},
    };
    return ways;
}

// The object name of each tabled host's screen.
inline const QHash<QString, QString>& hostScreens()
{
    static const QHash<QString, QString> screens{
        {u"newTask"_s, u"newTaskView"_s},
        {u"editTask"_s, u"taskDetailView"_s},
        {u"fullTask"_s, u"fullTaskView"_s},
        {u"createRequest"_s, u"openPullRequestPage"_s},
        {u"boardSettings"_s, u"boardSettingsPage"_s},
        {u"profile"_s, u"profilePage"_s},
        {u"members"_s, u"boardMembersPage"_s},
        {u"labelManager"_s, u"labelManager"_s},
        {u"columnEditor"_s, u"columnEditorSheet"_s},
        {u"newBoard"_s, u"newBoardSheet"_s},
        {u"join"_s, u"joinBoardSheet"_s},
        {u"folder"_s, u"folderEditor"_s},
        {u"linkRequest"_s, u"linkPullRequestSheet"_s},
        {u"passkeys"_s, u"passkeysSection"_s},
        {u"mergeVerify"_s, u"mergeVerificationSheet"_s},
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
    static const QSet<QString> names{u"boardSearch"_s, u"repoFilter"_s,    u"settingsSearch"_s,
                                     u"filterField"_s, u"prNumberField"_s, u"search"_s,
                                     u"repoSearch"_s};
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
            pull.title = u"Fix the sign-in"_s;
            pull.url = u"https://github.com/acme/app/pull/7"_s;
            FakeGitRepo repo;
            repo.path = u"acme/app"_s;
            repo.pulls.append(pull);
            f.service.state.git.repos.append(repo);
            f.service.state.board(alpha)->requireMergeVerification = true;
            f.service.state.task(alphaTask)->prUrl = pull.url;
            awaitTask(state().loadBoards());
            awaitTask(state().activeStore()->refresh());
            openHost(u"fullTask"_s);
            QTest::keyClicks(field, u"Merging"_s);
            // The review tiles are built again once the request's details are in.
            QTRY_VERIFY(shownIn(host, u"reviewChoice_merge"_s));
            QTest::mouseClick(shownIn(host, u"reviewChoice_merge"_s), Qt::LeftButton);
            auto* send = qobject_cast<QAbstractButton*>(shownIn(host, u"sendComment"_s));
            QTRY_COMPARE(send->text(), u"Merge Pull Request"_s);
            QTest::mouseClick(send, Qt::LeftButton);
            QTRY_VERIFY(host = find(u"mergeVerificationSheet"_s));
            field = host->findChild<QLineEdit*>(u"code"_s);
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
        add(u"boardView"_s, makers.boardView(state(), board));
        for (const BoardPane& pane : BoardPane::allCases()) {
            if (pane == BoardPane::workspace)
                continue;
            auto* selection = new SettingsSelection;
            selection->setPane(pane);
            QWidget* panel = makers.settingsPanel(state(), *selection);
            selection->setParent(panel);
            add(u"settingsPanel/"_s + pane.rawValue(), panel);
        }
        add(u"openPullRequestPopup"_s, makers.openPullRequestPopup(state(), {}));
        add(u"labelsPopup"_s, makers.labelsPopup(state(), {}));
        add(u"taskDetail"_s, makers.taskDetail(state(), EditTaskRequest{&store, task}, {}));
        add(u"fullTaskView"_s,
            makers.fullTaskView(state(), FullTaskRequest{BoardStoreRef(store), task, board.name, {}}, {}));
        add(u"gitHubPanel"_s, makers.gitHubPanel(state()));
        add(u"joinBoardSheet"_s, makers.joinBoardSheet(state()));
        add(u"shareBoardSheet"_s, makers.shareBoardSheet(state(), alpha));
        add(u"newBoardSheet"_s, makers.newBoardSheet(state()));
        add(u"gitConnectPage"_s, makers.gitConnectPage(state()));
        add(u"boardMembersPage"_s, makers.boardMembersPage(state(), store, board));
        add(u"boardSettingsPage"_s, makers.boardSettingsPage(state(), store, board));
        add(u"openPullRequestPage"_s, makers.openPullRequestPage(state(), store, board, {}));
        add(u"labelManagerSheet"_s, makers.labelManagerSheet(store));
        add(u"newTaskPanel"_s, makers.newTaskPanel(state(), store, column.id, std::nullopt, {}));
        add(u"taskPreviewPanel"_s, makers.taskPreviewPanel(state(), store, task, board.name, {}));
        add(u"columnEditorSheet"_s, makers.columnEditorSheet(state(), store, std::nullopt));
        add(u"columnEditorSheet/edit"_s, makers.columnEditorSheet(state(), store, column));
        add(u"deleteColumnSheet"_s, makers.deleteColumnSheet(state(), store, column));
        add(u"linkPullRequestSheet"_s, makers.linkPullRequestSheet(state(), store, board, task));
        add(u"notificationBell"_s, makers.notificationBell(state()));
        // The card reviewer picker is a menu of members: it takes no text.
        add(u"folderEditor"_s, new SidebarFolderEditor(std::nullopt, QString(), {}));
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
                const QString where = name + u": "_s + QString::fromLatin1(field->metaObject()->className()) +
                                      u" \""_s + field->objectName() + u"\""_s;
                QWidget* holder = field;
                while (holder && !dynamic_cast<HeldInput*>(holder))
                    holder = holder == screen ? nullptr : holder->parentWidget();
                if (!holder) {
                    problems << where + u" lies in no screen that holds input"_s;
                    continue;
                }
                if (!tabled.contains(holder->objectName()))
                    problems << where + u" is held by \""_s + holder->objectName() +
                                    u"\", which has no rows in the ways-out table"_s;
                // Each field on its own: the one before is empty again.
                if (dynamic_cast<HeldInput*>(holder)->holdsInput())
                    problems << where + u": held before anything is typed there"_s;
                QTest::keyClicks(field, u"x"_s);
                if (!dynamic_cast<HeldInput*>(holder)->holdsInput())
                    problems << where + u": typing there is held by nobody"_s;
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
    void signInAgain() { signInAs(f.userId, u"ada@example.org"_s); }
    // The comment field of a full task view.
    static QPlainTextEdit* commentIn(const QWidget* fullTask)
    {
        return fullTask->findChild<QWidget*>(u"commentEditor"_s)->findChild<QPlainTextEdit*>();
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
        for (QWidget* sheet : window()->findChildren<QWidget*>(u"heldDraftSheet"_s)) {
            for (auto* text : sheet->findChildren<QPlainTextEdit*>(u"draftText"_s))
                texts << text->toPlainText();
        }
        return texts;
    }
    QString keptReason() const
    {
        auto* sheet = window()->findChild<QWidget*>(u"heldDraftSheet"_s);
        auto* reason = sheet ? sheet->findChild<QLabel*>(u"draftReason"_s) : nullptr;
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
