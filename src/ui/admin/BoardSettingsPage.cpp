/*
 * Shows one board's settings as an editable form to users who may manage it, and a view-only panel
 * to the others. An edit goes from its widget into m_form.edited, and updateState then recomputes
 * texts, visibility and enabled states from that buffer, the board record and m_saving. In the
 * other direction, load and followBoards put a record into the form and showForm copies it to the
 * widgets. A save runs as a coroutine with m_saving locking the form until it succeeds or fails;
 * deletion is a separate request behind a confirmation. Widgets must exist before load runs,
 * because updateState touches nearly all of them.
 */
#include "ui/admin/BoardSettingsPage.h"

#include "core/admin/BoardAccess.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Card.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/Divider.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Menu.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/UnavailableContentView.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <vector>

namespace zelvane {

namespace {

// A text box that grows with its lines, from two to four.
class GrowingTextEdit : public QPlainTextEdit {
public:
    explicit GrowingTextEdit(QWidget* parent) : QPlainTextEdit(parent)
    {
        // Tab moves on to the next control instead of typing a tab character, so keyboard users
        // can leave the box.
        setTabChangesFocus(true);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // The fixed vertical policy makes sizeHint decide the height, but a layout asks for it
        // again only after updateGeometry. Without this connection the box would keep its first
        // height while lines are added or removed.
        connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
                [this] { updateGeometry(); });
    }

    // The layout of a QPlainTextEdit document reports its height in lines, not pixels, so the
    // value can be clamped as a line count: an empty text gives 2 and seven lines give 4, after
    // which the box scrolls.
    QSize sizeHint() const override
    {
        const int lines = std::clamp(int(document()->documentLayout()->documentSize().height()), 2, 4);
        // Lines become pixels here, plus everything drawn around the text. With 3 lines, a line
        // spacing of 16, a document margin of 4, a frame of 1 and no contents margins, the height
        // is 48 + 8 + 2 = 58.
        const int height = lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) +
                           2 * frameWidth() + contentsMargins().top() + contentsMargins().bottom();
        return {QPlainTextEdit::sizeHint().width(), height};
    }
    // Equal to the size hint, so a tight layout can't squeeze the box below the lines it has to
    // show.
    QSize minimumSizeHint() const override { return sizeHint(); }
};

// One section card: symbol, title and subtitle over the content.
Card* section(QWidget* parent, const QString& title, const QString& symbol, const QString& subtitle,
              std::vector<layout::Item> content)
{
    auto* card = new Card(parent);
    auto* heading = Text(title, &Theme::ink).font(Theme::heading(14)).heading().make(card);
    auto* sub = Text(subtitle, &Theme::muted).style(Theme::TextStyle::caption).wrap().make(card);
    // The heading row comes first, with the symbol aligned to the top so that it stays beside the
    // title when the subtitle wraps. The caller's items follow in the order given.
    layout::Column{
        layout::noMargins,
        layout::Spacing{AdminStyle::sectionContentSpacing},
        layout::Row{
            layout::Spacing{AdminStyle::sectionHeadSpacing},
            layout::Cell{new Symbol(symbol, AdminStyle::sectionSymbol, &Theme::primary, card), 0,
                         Qt::AlignTop},
            layout::Cell{layout::Column{layout::Spacing{AdminStyle::sectionTitleSpacing}, heading, sub}, 1},
        },
        std::move(content),
    }
        .attachTo(card);
    return card;
}

// A caption over an input.
layout::Column field(const QString& label, QWidget* input, QWidget* parent)
{
    // The result is only a layout description. It takes effect once the caller places it in a
    // section's content.
    return {
        layout::Spacing{AdminStyle::fieldSpacing},
        Text(label, &Theme::muted).style(Theme::TextStyle::caption).semibold().make(parent),
        input,
    };
}

// "Text … [control]" on one row.
layout::Row settingRow(const QString& label, QWidget* control, QWidget* parent)
{
    return {Text(label, &Theme::ink).make(parent), layout::Stretch{}, control};
}

} // namespace

// Both the view-only panel and the managed form are built whatever the user's role. updateState
// shows one of them, so gaining or losing the right to manage needs no rebuild.
BoardSettingsPage::BoardSettingsPage(AppState& app, BoardStore& store, Board board, QWidget* parent)
    : QWidget(parent), m_app(app), m_store(store), m_board(std::move(board))
{
    setObjectName(QStringLiteral("boardSettingsPage"));
    QVBoxLayout* column = pageColumn(this, AdminStyle::settingsPageWidth);
    QWidget* header = pageHeader(Tr::tr("Board Settings"), QString(), nullptr, this);
    // findChild gives null when the header has no label of that name, which is why updateState
    // tests this pointer before using it.
    m_subtitle = header->findChild<QLabel*>(QStringLiteral("pageHeaderSubtitle"));
    column->addWidget(header);

    auto* viewOnly =
        new UnavailableContentView(Tr::tr("View only"), QStringLiteral("lock.fill"),
                                   Tr::tr("Ask a board owner if you need settings changed."), this);
    viewOnly->setObjectName(QStringLiteral("viewOnly"));
    viewOnly->setMinimumHeight(AdminStyle::viewOnlyHeight);
    m_viewOnly = viewOnly;
    column->addWidget(viewOnly);

    m_managed = new QWidget(this);
    m_managed->setObjectName(QStringLiteral("settingsForm"));
    column->addWidget(m_managed);
    // The sections get a container of their own inside m_managed: the outer widget is hidden from
    // users who can't manage the board, while the inner one is disabled during a save. The section
    // builders below parent their widgets to it, so it has to exist before they are called.
    m_sections = new QWidget(m_managed);
    layout::Column{
        layout::noMargins,   layout::Spacing{AdminStyle::sectionSpacing},
        detailsSection(),    accessSection(),
        repositorySection(), automationSection(),
    }
        .attachTo(m_sections);

    m_errorLabel = new ErrorLine(m_managed);
    m_messageLabel = statusLine(&Theme::success, m_managed);
    m_messageLabel->setObjectName(QStringLiteral("message"));
    layout::Column{
        layout::noMargins, layout::Spacing{AdminStyle::pageSpacing},
        m_sections,        m_errorLabel,
        m_messageLabel,    saveRow(),
        deletionCard(),
    }
        .attachTo(m_managed);
    column->addStretch(1);

    // Signals are connected before the first load, which is harmless because showForm keeps its
    // own writes from coming back as edits. load then ends in updateState, which gives the still
    // empty labels and menu titles their first text.
    connectForm();
    load();
    // The repository choices show the accounts' current repositories.
    m_requests.start(m_app.refreshProviders());
}

QWidget* BoardSettingsPage::detailsSection()
{
    m_name = new TextField(Tr::tr("Board name"), m_sections);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setAccessibleName(Tr::tr("Board name"));
    const layout::Column name = field(Tr::tr("Board name"), m_name, m_sections);
    m_description = new GrowingTextEdit(m_sections);
    m_description->setObjectName(QStringLiteral("description"));
    m_description->setAccessibleName(Tr::tr("Description"));
    m_description->setPlaceholderText(Tr::tr("What is this board for?"));
    return section(m_sections, Tr::tr("Board details"), QStringLiteral("rectangle.3.group"),
                   Tr::tr("Give your workspace a name and description."),
                   {name, field(Tr::tr("Description"), m_description, m_sections)});
}

QWidget* BoardSettingsPage::accessSection()
{
    m_visibility = new Menu(QString(), QString(), m_sections);
    m_visibility->setObjectName(QStringLiteral("visibility"));
    // The group makes the three choices exclusive, so the menu shows one tick at a time.
    auto* visibilities = new QActionGroup(m_visibility);
    for (const auto& [title, value] :
         {std::pair{"Private", "private"}, std::pair{"Semi-Private", "semi_public"},
          std::pair{"Public", "public"}}) {
        QAction* action = m_visibility->menu()->addAction(QString::fromLatin1(title));
        // The object name carries the stored value, which can differ from the title:
        // "Semi-Private" is kept as "semi_public". updateState compares this name with the form's
        // visibility to place the tick, so renaming an action breaks that match.
        action->setObjectName(QString::fromLatin1(value));
        action->setCheckable(true);
        visibilities->addAction(action);
        // triggered fires for a user's choice but not for setChecked, so the ticks set in
        // updateState don't call back into this handler. The value is captured as a QString copy
        // because the loop variable is gone by then.
        connect(action, &QAction::triggered, this, [this, v = QString::fromLatin1(value)] {
            m_form.edited.visibility = v;
            updateState();
        });
    }
    const layout::Row visibility = settingRow(Tr::tr("Visibility"), m_visibility, m_sections);
    m_visibilityHelp =
        Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).wrap().make(m_sections);
    m_visibilityHelp->setObjectName(QStringLiteral("visibilityHelp"));
    return section(m_sections, Tr::tr("Access"), QStringLiteral("lock"),
                   Tr::tr("Choose who can view and share this board."), {visibility, m_visibilityHelp});
}

QWidget* BoardSettingsPage::repositorySection()
{
    // The search text only narrows the repository choices. It isn't part of the form's values, so
    // typing here leaves nothing to save.
    m_repoSearch = new TextField(Tr::tr("Search GitHub and GitLab"), m_sections);
    m_repoSearch->setObjectName(QStringLiteral("repoSearch"));
    m_repoSearch->setAccessibleName(m_repoSearch->placeholderText());
    const layout::Column search = field(Tr::tr("Search repositories"), m_repoSearch, m_sections);
    m_repo = new Menu(QString(), QString(), m_sections);
    m_repo->setObjectName(QStringLiteral("linkedRepository"));
    // The entries are rebuilt each time the menu opens, so they match the search text and the
    // repository lists of that moment.
    connect(m_repo->menu(), &QMenu::aboutToShow, this, &BoardSettingsPage::fillRepoMenu);
    const layout::Row linked = settingRow(Tr::tr("Linked repository"), m_repo, m_sections);
    m_repoNote = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make(m_sections);
    m_repoNote->setObjectName(QStringLiteral("repoNote"));
    return section(m_sections, Tr::tr("Repository"), QStringLiteral("point.3.connected.trianglepath.dotted"),
                   Tr::tr("Link a repository from GitHub or GitLab."), {search, linked, m_repoNote});
}

QWidget* BoardSettingsPage::automationSection()
{
    m_requireMerge = new QCheckBox(Tr::tr("Require merge verification"), m_sections);
    m_requireMerge->setObjectName(QStringLiteral("requireMergeVerification"));
    auto* divider = new Divider(Qt::Horizontal, m_sections);
    m_autoCreate = new QCheckBox(Tr::tr("Auto-create tasks from open PRs"), m_sections);
    m_autoCreate->setObjectName(QStringLiteral("autoCreateTasksFromPRs"));
    m_gitlabNote = Text(Tr::tr("Auto-create works with GitHub repositories only."), &Theme::muted)
                       .style(Theme::TextStyle::caption)
                       .make(m_sections);
    m_gitlabNote->setObjectName(QStringLiteral("gitlabNote"));
    return section(m_sections, Tr::tr("Automation"), QStringLiteral("bolt"),
                   Tr::tr("Control how pull requests move work forward."),
                   {m_requireMerge, divider, m_autoCreate, m_gitlabNote});
}

// Unsaved changes, Reset and Save.
QLayout* BoardSettingsPage::saveRow()
{
    // Starts without a state of its own; updateState shows this hint while the form has edits and
    // no save is running.
    m_unsaved = new QWidget(m_managed);
    m_unsaved->setObjectName(QStringLiteral("unsavedChanges"));
    layout::Row{
        layout::noMargins,
        layout::Spacing{AdminStyle::unsavedSpacing},
        new Symbol(QStringLiteral("pencil.circle"), AdminStyle::unsavedSymbol, &Theme::warning, m_unsaved),
        Text(Tr::tr("Unsaved changes"), &Theme::warning).style(Theme::TextStyle::caption).make(m_unsaved),
    }
        .attachTo(m_unsaved);
    m_reset = new Button(Tr::tr("Reset"), m_managed);
    m_reset->setObjectName(QStringLiteral("reset"));
    m_save = new BusyButton(Tr::tr("Save Settings"), ControlEmphasis::primary, m_managed);
    m_save->setObjectName(QStringLiteral("save"));
    return layout::Row{m_unsaved, layout::Stretch{}, m_reset, m_save}.layout();
}

QWidget* BoardSettingsPage::deletionCard()
{
    auto* card = new Card(m_managed);
    card->setObjectName(QStringLiteral("deleteCard"));
    auto* title =
        Text(Tr::tr("Delete board"), &Theme::ink).style(Theme::TextStyle::body).semibold().make(card);
    m_deleteNote = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make(card);
    m_deleteNote->setObjectName(QStringLiteral("deleteNote"));
    m_delete = new Button(Tr::tr("Delete Board…"), card);
    m_delete->setObjectName(QStringLiteral("deleteBoard"));
    m_delete->setDestructiveRole(true);
    layout::Row{
        layout::noMargins,
        layout::Spacing{AdminStyle::deleteCardSpacing},
        layout::Cell{layout::Column{layout::Spacing{AdminStyle::deleteTitleSpacing}, title, m_deleteNote}, 1},
        layout::Space{AdminStyle::deleteButtonGap},
        m_delete,
    }
        .attachTo(card);
    // The card lies outside m_sections, so the lock on the sections during a save doesn't reach
    // it. updateState therefore disables the delete button separately, and shows the card to the
    // board's owner only.
    m_deleteCard = card;
    return card;
}

void BoardSettingsPage::connectForm()
{
    // textEdited reports typing but not setText, so showForm can fill this field without blocking
    // signals.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_form.edited.name = text;
        updateState();
    });
    // textChanged also fires for text set by code, as toggled does for the check boxes below.
    // showForm has to block these signals while it writes.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        m_form.edited.description = m_description->toPlainText();
        updateState();
    });
    connect(m_repoSearch, &QLineEdit::textChanged, this, &BoardSettingsPage::updateState);
    connect(m_requireMerge, &QCheckBox::toggled, this, [this](bool on) {
        m_form.edited.requireMergeVerification = on;
        updateState();
    });
    connect(m_autoCreate, &QCheckBox::toggled, this, [this](bool on) {
        m_form.edited.autoCreateTasksFromPRs = on;
        updateState();
    });
    // Reset loads m_board, which followBoards keeps current, so it returns to the latest record
    // received and not to the one the page was opened with.
    connect(m_reset, &QAbstractButton::clicked, this, &BoardSettingsPage::load);
    connect(m_save, &QAbstractButton::clicked, this, &BoardSettingsPage::save);
    auto* saveShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    // The shortcut works while the focus is on the page or one of its children, and doesn't claim
    // Ctrl+S elsewhere in the window. It also bypasses the Save button's disabled state, so save
    // makes its own checks.
    saveShortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveShortcut, &QShortcut::activated, this, &BoardSettingsPage::save);
    connect(m_delete, &QAbstractButton::clicked, this, &BoardSettingsPage::confirmDelete);
    connect(&m_app, &AppState::boardsChanged, this, &BoardSettingsPage::followBoards);
    // The user, the members and the repository lists all feed values computed in updateState, such
    // as who may manage the board and whether the menu has choices. None of them changes the
    // form's edits.
    connect(&m_app, &AppState::userIdChanged, this, &BoardSettingsPage::updateState);
    connect(&m_app, &AppState::reposChanged, this, &BoardSettingsPage::updateState);
    connect(&m_app, &AppState::gitlabReposChanged, this, &BoardSettingsPage::updateState);
    connect(m_store.get(), &BoardStore::membersChanged, this, &BoardSettingsPage::updateState);
}

bool BoardSettingsPage::canManage() const
{
    return BoardAccess::canManage(m_app.userId(), m_board, *m_store);
}

// Edits count only for a user who can manage the board, since the form is hidden from the others.
// Text in the repository search doesn't count.
bool BoardSettingsPage::holdsInput() const
{
    // A save under way goes on without the page.
    return !m_saving && canManage() && m_form.isDirty();
}

void BoardSettingsPage::load()
{
    // The form takes the record first, because showForm reads the values from m_form.edited. Any
    // earlier success note or error is dropped along with the edits.
    m_form.load(m_board);
    m_message.reset();
    m_errorText.reset();
    showForm();
}

void BoardSettingsPage::followBoards()
{
    // A board that is no longer in the list matches nothing here, and the page keeps its last
    // record.
    for (const Board& board : m_app.boards()) {
        if (board.id != m_board.id)
            continue;
        if (board == m_board)
            return;
        // The form is handed the new record through follow and not load, and the message and error
        // stay as they are. That lets a "Settings saved." note outlive a later update of the list.
        m_board = board;
        m_form.follow(board);
        showForm();
        return;
    }
}

// Puts the form's values into the fields without counting them as edits.
void BoardSettingsPage::showForm()
{
    const BoardSettingsValues& v = m_form.edited;
    // Setting a text moves the cursor, even when the text is the same. The comparison leaves the
    // cursor alone when a board update arrives while the user is typing.
    if (m_name->text() != v.name)
        m_name->setText(v.name);
    if (m_description->toPlainText() != v.description) {
        // Only the editor's own signals are blocked. The document's layout is another object and
        // still reports its new size, so the box grows or shrinks with the loaded text.
        const QSignalBlocker blocker(m_description);
        m_description->setPlainText(v.description);
    }
    {
        // Without the blockers each setChecked that changes a box would run the toggled handler,
        // and updateState with it, before the form is fully shown.
        const QSignalBlocker a(m_requireMerge), b(m_autoCreate);
        m_requireMerge->setChecked(v.requireMergeVerification);
        m_autoCreate->setChecked(v.autoCreateTasksFromPRs);
    }
    updateState();
}

QStringList BoardSettingsPage::repoChoices() const
{
    return BoardSettingsForm::repoChoices(m_app.repos(), m_app.gitlabRepos(), m_repoSearch->text());
}

void BoardSettingsPage::fillRepoMenu()
{
    QMenu* menu = m_repo->menu();
    // The menu owns the actions it created, so clearing it deletes them together with their
    // connections.
    menu->clear();
    auto* group = new QActionGroup(menu);
    const QString current = m_form.edited.githubRepo;
    // The empty string comes first and stands for no linked repository. It is shown as "None", and
    // is ticked when the form's repository is empty.
    QStringList values{QString()};
    values += BoardSettingsForm::repoOptions(current, repoChoices());
    for (const QString& value : values) {
        QAction* action = menu->addAction(value.isEmpty() ? Tr::tr("None") : controlText(value));
        action->setCheckable(true);
        action->setChecked(value == current);
        group->addAction(action);
        // The form gets the plain value, not the label, which has been through controlText for
        // display.
        connect(action, &QAction::triggered, this, [this, value] {
            m_form.edited.githubRepo = value;
            updateState();
        });
    }
}

// Can be called at any time and any number of times: it derives what is shown from the current
// state and never writes to the form's values.
void BoardSettingsPage::updateState()
{
    const bool manager = canManage();
    if (m_subtitle) {
        m_subtitle->setText(manager
                                ? Tr::tr("Name, visibility, repository link, and automation for this board.")
                                : Tr::tr("Only board owners can change these settings."));
    }
    m_viewOnly->setVisible(!manager);
    m_managed->setVisible(manager);

    const BoardSettingsValues& v = m_form.edited;
    // Locking the fields keeps the user from changing values after they were handed to the
    // request.
    m_sections->setEnabled(!m_saving);
    m_visibility->setTitle(BoardSettingsForm::visibilityTitle(v.visibility));
    m_visibility->setAccessibleName(Tr::tr("Board visibility"));
    for (QAction* action : m_visibility->menu()->actions())
        action->setChecked(action->objectName() == v.visibility);
    m_visibilityHelp->setText(BoardSettingsForm::visibilityHelp(v.visibility));
    m_repo->setTitle(v.githubRepo.isEmpty() ? Tr::tr("None") : v.githubRepo);
    m_repo->setAccessibleName(Tr::tr("Linked repository"));
    // With an empty search, no choices means that no repositories are known, so the note points to
    // connecting an account. With text in the search, it says that nothing matches.
    const bool noChoices = repoChoices().isEmpty();
    m_repoNote->setText(m_repoSearch->text().isEmpty()
                            ? Tr::tr("Connect an account in Git Connect to find repositories.")
                            : Tr::tr("No repositories match your search."));
    m_repoNote->setVisible(noChoices);
    const bool gitlab = BoardSettingsForm::isGitLab(v.githubRepo);
    // Only the control is locked for a GitLab repository; its tick and the form's value aren't
    // changed here. While a save has the sections disabled, enabling this child has no effect
    // until they are enabled again.
    m_autoCreate->setEnabled(!gitlab);
    m_gitlabNote->setVisible(gitlab);

    m_errorLabel->setError(m_errorText);
    showLine(m_messageLabel, m_message.value_or(QString()));
    m_unsaved->setVisible(m_form.isDirty() && !m_saving);
    m_reset->setEnabled(m_form.isDirty() && !m_saving);
    m_save->setBusy(m_saving);
    m_save->setEnabled(!m_saving && m_form.canSave());

    m_deleteCard->setVisible(m_app.isOwner(m_board));
    // An empty list counts as well. With one board the button is disabled and the note gives the
    // reason; with two it is enabled unless a save is running.
    const bool onlyBoard = m_app.boards().size() <= 1;
    m_deleteNote->setText(onlyBoard ? Tr::tr("You need to keep at least one board.")
                                    : Tr::tr("Permanently remove this board and its tasks for everyone."));
    m_delete->setEnabled(!onlyBoard && !m_saving);
}

void BoardSettingsPage::save()
{
    // Repeats the conditions behind the Save button because the keyboard shortcut also lands here.
    // The first test keeps a second save from starting while one is running.
    if (m_saving || !m_form.canSave() || !canManage())
        return;
    // Set before sendSave is called, because a QCoro task starts running at the call and clears
    // the flag itself when it finishes. Setting it afterwards could leave the form locked.
    m_saving = true;
    m_message.reset();
    m_errorText.reset();
    updateState();
    // This callback handles the failed case only. The flag is cleared before showFailure, whose
    // updateState would otherwise leave the form disabled; the edits stay in the form for another
    // try.
    m_requests.start(sendSave(m_form.fields()), [this](const std::exception_ptr& failure) {
        m_saving = false;
        showFailure(failure);
    });
}

QCoro::Task<void> BoardSettingsPage::sendSave(QJsonObject fields)
{
    // The fields were passed by value, so they live in the coroutine while it is suspended. An
    // exception leaves the function here, and the flag is then cleared by the failure callback in
    // save.
    co_await m_requests.settle(m_app.updateBoard(m_board.id, fields));
    m_saving = false;
    // The saved record has come back through the board list already, so a
    // renamed board's form is clean and the note still shows.
    m_message = Tr::tr("Settings saved.");
    updateState();
}

// Shared by saving and deleting. It changes only the error text, so a caller that holds a busy
// flag has to clear it first.
void BoardSettingsPage::showFailure(const std::exception_ptr& failure)
{
    m_errorText = Log::describe(failure);
    updateState();
}

void BoardSettingsPage::confirmDelete()
{
    // The same limits as on the button: the last board can't be deleted, and no deletion starts
    // during a save.
    if (m_app.boards().size() <= 1 || m_saving)
        return;
    // The count is taken when the question is asked. For a board named Roadmap with 12 tasks it
    // reads "Delete Roadmap? Its columns, 12 task(s), comments and labels are removed for
    // everyone."
    const qsizetype tasks = m_store->tasks().size();
    const QString question = Tr::tr("Delete ") + m_board.name + Tr::tr("? Its columns, ") +
                             QString::number(tasks) +
                             Tr::tr(" task(s), comments and labels are removed for everyone. This can't "
                                    "be undone.");
    confirm(this,
            Confirmation{.name = QStringLiteral("confirmation"),
                         .question = question,
                         .action = Tr::tr("Delete Board")},
            [self = QPointer(this)] {
                // The page may be gone by the time the user answers. The QPointer is null then,
                // and the answer does nothing.
                if (self)
                    self->deleteBoard();
            });
}

void BoardSettingsPage::deleteBoard()
{
    // Only a failure shows here: a deleted board leaves the list.
    m_requests.start(m_app.deleteBoard(m_board.id),
                     [this](const std::exception_ptr& failure) { showFailure(failure); });
}

} // namespace zelvane
