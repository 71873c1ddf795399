/*
 * Builds a scrolling, width-capped form and a success card side by side, and shows one or the
 * other. User actions go from the controls to OpenPullRequestState; its changed signal brings
 * sync(), which compares the widgets with the state and writes back what differs. That loop stays
 * quiet because the controls are connected through signals that programmatic writes do not raise,
 * or are compared or blocked before a write. The widgets must exist before the first sync(), and
 * the state's prepare() waits for the first show.
 */
#include "ui/pullrequests/OpenPullRequestPage.h"

#include "core/board/BoardStore.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/OpenPullRequestState.h"
#include "core/session/AppState.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Card.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PageHeader.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/markdown/MarkdownEditor.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include "core/text/LinkAddress.h"
#include "core/text/TrimBlanks.h"
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>

namespace zelvane {

namespace {

// One picker item: the label is what the user reads, the value is kept as item data and is what
// the state receives. Repositories, branches and tasks use it alike.
struct BranchChoice {
    QString label;
    QString value;
};

// Fills a picker with `choices` after its empty first item, and selects
// `current`. A value missing from the list stays visible, marked, rather than
// being hidden behind another item.
void setChoices(QComboBox* box, const QString& emptyLabel, const QList<BranchChoice>& choices,
                const QString& current, const QString& currentLabel = {})
{
    // The first item carries an empty value, so choosing it hands the state an empty string, which
    // means nothing is chosen.
    QList<BranchChoice> all{{emptyLabel, QString()}};
    all.append(choices);
    // An empty current value already has its item, the first one, and must not be added again as a
    // missing value.
    bool found = current.isEmpty();
    for (const BranchChoice& c : choices)
        found = found || c.value == current;
    // With choices "main" and "dev" and a current value "old", a fourth item "old (not in the
    // list)" is added after the empty one and the two branches. Its data stays plain "old", so the
    // mark never reaches the state.
    if (!found)
        all.append(
            {(currentLabel.isEmpty() ? current : currentLabel) + Tr::tr(" (not in the list)"), current});

    // The items are compared by count, label and value before anything is rebuilt. Most state
    // changes do not touch the lists, and clearing a picker would throw away its selection and
    // items for nothing.
    bool same = box->count() == all.size();
    for (int i = 0; same && i < all.size(); ++i)
        same = box->itemText(i) == all[i].label && box->itemData(i).toString() == all[i].value;
    // Clearing, filling and selecting would each emit currentIndexChanged. The blocker lasts to
    // the end of the function, so it covers the selection below as well.
    const QSignalBlocker block(box);
    if (!same) {
        box->clear();
        for (const BranchChoice& c : all)
            box->addItem(c.label, c.value);
    }
    // The selection is made again even when the items are unchanged, as the state may have moved
    // to another value. An empty current value matches the first item, and if a value occurs twice
    // the last one wins.
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == current)
            box->setCurrentIndex(i);
}

// Puts a caption in front of a control in a new row. The row becomes the control's parent, so
// callers may create the control without one; the control takes the spare width. The buddy link
// ties the caption to the control for keyboard mnemonics and assistive tools.
QWidget* labelled(const QString& label, QWidget* control, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* text = Text(label, &Theme::ink).style(Theme::TextStyle::body).make(row);
    text->setBuddy(control);
    control->setParent(row);
    layout::Row{layout::noMargins, layout::Spacing{PullRequestStyle::labelSpacing}, text,
                layout::Cell{control, 1}}
        .attachTo(row);
    return row;
}

// sync() runs on each state change, so a label is written only when its text differs, which spares
// needless relayout and repainting.
void setText(ThemedLabel* label, const QString& text)
{
    if (label->text() != text)
        label->setText(text);
}

} // namespace

// The store is dereferenced at once for the state, so it must not be null. The state is a child of
// the page and goes with it.
OpenPullRequestPage::OpenPullRequestPage(AppState& app, BoardStore* store, Board board,
                                         std::function<void()> onBack, QWidget* parent)
    : QWidget(parent), m_app(app), m_state(new OpenPullRequestState(app, *store, std::move(board), this)),
      m_onBack(std::move(onBack))
{
    setObjectName(QStringLiteral("openPullRequestPage"));
    // Shown only in its modal popup; named after its title in sync().
    setAccessibleRole(this, QAccessible::Dialog);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);

    auto* scroll = new QScrollArea(this);
    scroll->setFocusPolicy(Qt::NoFocus); // the form's controls take the keyboard
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout::Column{layout::noMargins, scroll}.attachTo(this);

    // The canvas starts without a parent; setWidget() below hands it to the scroll area, which
    // then owns it.
    auto* canvas = new QWidget;
    canvas->setObjectName(QStringLiteral("pageCanvas"));
    auto* block = new QWidget(canvas);
    block->setMaximumWidth(maxColumnWidth);
    // The column takes the width until it reaches its maximum of 760, and the stretches on both
    // sides share what is left. In a view 1000 wide that leaves 120 on each side.
    layout::Row{layout::noMargins, layout::Stretch{0}, layout::Cell{block, 1}, layout::Stretch{0}}.attachTo(
        canvas);
    scroll->setWidget(canvas);

    auto* close = new Button(Tr::tr("Close"));
    close->setObjectName(QStringLiteral("close"));
    close->setControlSize(ControlSize::small);
    connect(close, &QAbstractButton::clicked, this, &OpenPullRequestPage::leave);
    QWidget* header = pageHeader(QString(), QString(), close, block);
    // The header's labels are looked up by object name, and findChild() gives null when there is
    // no match. sync() therefore tests both pointers before it writes to them.
    m_headerTitle = header->findChild<QLabel*>(QStringLiteral("pageHeaderTitle"));
    m_headerSubtitle = header->findChild<QLabel*>(QStringLiteral("pageHeaderSubtitle"));
    layout::Column{
        layout::Margins{PullRequestStyle::pagePadding},
        layout::Spacing{PullRequestStyle::pageSpacing},
        header,
        buildSuccessCard(block),
        buildForm(block),
        layout::Stretch{},
    }
        .attachTo(block);

    connect(m_state, &OpenPullRequestState::changed, this, &OpenPullRequestPage::sync);
    // Fills the empty labels and decides what is visible from the starting state, before any
    // changed signal. It touches widgets from all the build methods, so it has to come after them.
    sync();
}

OpenPullRequestPage::~OpenPullRequestPage() = default;

// Tells whether closing the page would lose something. A finished or running creation counts as
// nothing to lose, a running upload as something; otherwise the title and description are weighed
// against the linked task.
bool OpenPullRequestPage::holdsInput() const
{
    const OpenPullRequestState& s = *m_state;
    // A creation under way carries the form to the service, page or not.
    if (s.created() || s.working())
        return false;
    // An upload counts even while both fields are still blank, since its result has not reached
    // the text yet.
    if (s.uploading())
        return true;
    // These stay empty when no task is linked or the linked one is not among the candidates; any
    // text that is not blank then counts as the user's own.
    QString taskTitle;
    QString taskBody;
    for (const Task& task : s.candidates()) {
        if (task.id == s.taskId()) {
            taskTitle = task.title;
            taskBody = task.description.value_or(QString());
            break;
        }
    }
    // Blankness is judged on trimmed text, but the comparison with the task is exact. For a task
    // titled "Fix login", the title "Fix login" is not held, "Fix login now" is, and a title of
    // spaces alone is not.
    const auto written = [](const QString& text, const QString& fromTask) {
        return !trimBlanks(text, LineBreaks::trim).isEmpty() && text != fromTask;
    };
    return written(s.title(), taskTitle) || written(s.bodyText(), taskBody);
}

// Order matters here: the provider row and the card are parented to m_form, while the rows further
// down are parented to m_connected. Each parent must be assigned before the methods that use it
// run.
QWidget* OpenPullRequestPage::buildForm(QWidget* parent)
{
    m_form = new QWidget(parent);
    m_form->setObjectName(QStringLiteral("form"));
    QWidget* providerRow = buildProviderRow();
    QWidget* notConnected = buildNotConnectedCard();

    // The form itself, once the provider is connected.
    m_connected = new QWidget(m_form);
    m_connected->setObjectName(QStringLiteral("connectedForm"));
    layout::Column{
        layout::noMargins,    layout::Spacing{PullRequestStyle::formSpacing},
        buildRepositoryRow(), buildBranchRow(),
        buildComparison(),    buildDetailFields(),
        buildCreateRow(),
    }
        .attachTo(m_connected);

    layout::Column{layout::noMargins, layout::Spacing{PullRequestStyle::formSpacing}, providerRow,
                   notConnected, m_connected}
        .attachTo(m_form);
    return m_form;
}

// GitHub or GitLab.
QWidget* OpenPullRequestPage::buildProviderRow()
{
    m_providerRow = new QWidget(m_form);
    auto* caption = Text(Tr::tr("Provider"), &Theme::ink).style(Theme::TextStyle::body).make(m_providerRow);
    m_github = new Button(QStringLiteral("GitHub"), m_providerRow);
    m_github->setObjectName(QStringLiteral("providerGitHub"));
    m_gitlab = new Button(QStringLiteral("GitLab"), m_providerRow);
    m_gitlab->setObjectName(QStringLiteral("providerGitLab"));
    layout::Row{layout::noMargins, layout::noSpacing,
                caption,           layout::Space{PullRequestStyle::providerCaptionGap},
                m_github,          layout::Space{PullRequestStyle::providerButtonGap},
                m_gitlab,          layout::Stretch{}}
        .attachTo(m_providerRow);
    // The click only tells the state. Which button looks selected is decided in sync() from
    // isGitLab(), so the pair cannot drift from the provider in use.
    connect(m_github, &QAbstractButton::clicked, this,
            [this] { m_state->chooseProvider(QStringLiteral("github")); });
    connect(m_gitlab, &QAbstractButton::clicked, this,
            [this] { m_state->chooseProvider(QStringLiteral("gitlab")); });
    return m_providerRow;
}

// The provider is not connected: the way to Git Connect.
QWidget* OpenPullRequestPage::buildNotConnectedCard()
{
    m_notConnected = new Card(m_form, Theme::radiusSm, PullRequestStyle::notConnectedPadding);
    m_notConnected->setObjectName(QStringLiteral("notConnected"));
    // The sentence names the provider, so it is left empty here and written in sync().
    m_notConnectedText = Text(QString(), &Theme::ink).style(Theme::TextStyle::body).make(m_notConnected);
    auto* goConnect = new Button(Tr::tr("Go to Git Connect"), m_notConnected);
    goConnect->setObjectName(QStringLiteral("goToGitConnect"));
    layout::Row{layout::noMargins, m_notConnectedText, layout::Stretch{}, goConnect}.attachTo(m_notConnected);
    connect(goConnect, &QAbstractButton::clicked, this,
            [this] { m_app.navigator().setBoardPane(BoardPane::gitConnect); });
    return m_notConnected;
}

QWidget* OpenPullRequestPage::buildRepositoryRow()
{
    m_repoRow = new QWidget(m_connected);
    m_repoSearch = new TextField(Tr::tr("Search repositories"), m_repoRow);
    m_repoSearch->setObjectName(QStringLiteral("repoSearch"));
    m_repoSearch->setAccessibleName(m_repoSearch->placeholderText());
    // Created without a parent because labelled() moves it into its row.
    m_repo = new QComboBox;
    m_repo->setObjectName(QStringLiteral("repository"));
    layout::Column{layout::noMargins, layout::Spacing{PullRequestStyle::formSpacing}, m_repoSearch,
                   labelled(Tr::tr("Repository"), m_repo, m_repoRow)}
        .attachTo(m_repoRow);
    // textEdited fires for typing but not for setText(), so sync() can write the search text back
    // without the state hearing it as new input.
    connect(m_repoSearch, &QLineEdit::textEdited, m_state, &OpenPullRequestState::setRepoSearch);
    // activated is raised by a user's choice alone, not by setCurrentIndex(). The item's data is
    // passed on rather than its label, which may carry the mark for a missing value.
    connect(m_repo, &QComboBox::activated, this,
            [this](int index) { m_state->chooseRepository(m_repo->itemData(index).toString()); });
    return m_repoRow;
}

// From one branch into another.
QWidget* OpenPullRequestPage::buildBranchRow()
{
    auto* branches = new QWidget(m_connected);
    m_head = new QComboBox;
    m_head->setObjectName(QStringLiteral("head"));
    m_base = new QComboBox;
    m_base->setObjectName(QStringLiteral("base"));
    QWidget* from = labelled(Tr::tr("From"), m_head, branches);
    auto* arrow = new Symbol(QStringLiteral("arrow.right"), PullRequestStyle::branchArrowSymbol,
                             &Theme::muted, branches);
    // The arrow is decoration between two captioned pickers; an empty name gives assistive tools
    // nothing to read out for it.
    arrow->setAccessibleName(QString());
    layout::Row{layout::noMargins, layout::Spacing{PullRequestStyle::branchSpacing}, layout::Cell{from, 1},
                arrow, layout::Cell{labelled(Tr::tr("Into"), m_base, branches), 1}}
        .attachTo(branches);
    connect(m_head, &QComboBox::activated, this,
            [this](int index) { m_state->setHead(m_head->itemData(index).toString()); });
    connect(m_base, &QComboBox::activated, this,
            [this](int index) { m_state->setBase(m_base->itemData(index).toString()); });
    return branches;
}

// What the head branch holds beyond the base: a summary and the first commits.
QWidget* OpenPullRequestPage::buildComparison()
{
    // The lines are created once, in a fixed number, and refilled by syncCompare(). Nothing is
    // added or removed later, which is what keeps the block's height steady.
    m_compare = new QWidget(m_connected);
    m_compare->setObjectName(QStringLiteral("comparison"));
    m_compareLine = Text(QString(), &Theme::muted).style(Theme::TextStyle::callout).make(m_compare);
    m_compareLine->setObjectName(QStringLiteral("comparisonSummary"));
    // Reserves one line of text while the summary is empty, so that filling it does not push the
    // commit lines down.
    m_compareLine->setMinimumHeight(m_compareLine->fontMetrics().height());
    std::vector<layout::Item> lines{m_compareLine};
    for (int i = 0; i < PullRequestStyle::comparisonCommitLines; ++i) {
        auto* line = Text(QString(), &Theme::ink).style(Theme::TextStyle::caption).elided(m_compare);
        // Asks for no width of its own: a long line never widens the page.
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        line->setObjectName(QStringLiteral("commit"));
        lines.emplace_back(line);
        // The position in this list is the commit's index in the reply; syncCompare() relies on
        // there being exactly comparisonCommitLines entries.
        m_commitLines.append(line);
    }
    layout::Column{layout::noMargins, layout::Spacing{PullRequestStyle::comparisonSpacing}, std::move(lines)}
        .attachTo(m_compare);
    return m_compare;
}

// The task to link, the title, the description and the draft switch.
layout::Item OpenPullRequestPage::buildDetailFields()
{
    m_task = new QComboBox;
    m_task->setObjectName(QStringLiteral("task"));
    QWidget* task = labelled(Tr::tr("Link to task"), m_task, m_connected);
    // The state gets the task's id. Titles may repeat between tasks, so the label would not be
    // enough to tell which one was chosen.
    connect(m_task, &QComboBox::activated, this,
            [this](int index) { m_state->setTaskId(m_task->itemData(index).toString()); });

    m_title = new TextField(Tr::tr("Title"), m_connected);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAccessibleName(m_title->placeholderText());
    connect(m_title, &QLineEdit::textEdited, m_state, &OpenPullRequestState::setTitle);

    MarkdownEditor::Options editor;
    editor.placeholder = Tr::tr("Describe the change");
    m_body = new MarkdownEditor(editor, m_connected, m_app.api());
    m_body->setObjectName(QStringLiteral("body"));
    // sync() compares the editor's text with the state before loading it, so text that came from
    // the editor is not loaded back into it while the user writes.
    connect(m_body, &MarkdownEditor::textChanged, m_state, &OpenPullRequestState::setBodyText);
    // The state has to know of running uploads because holdsInput() asks it, not the editor.
    connect(m_body, &MarkdownEditor::uploadingChanged, m_state, &OpenPullRequestState::setUploading);

    m_draft = new QCheckBox(Tr::tr("Create as draft"), m_connected);
    m_draft->setObjectName(QStringLiteral("draft"));
    // Unlike textEdited and activated, toggled also fires when the box is set from code. That is
    // why sync() blocks the signals around setChecked().
    connect(m_draft, &QCheckBox::toggled, m_state, &OpenPullRequestState::setDraft);
    return std::vector<layout::Item>{task, m_title, m_body, m_draft};
}

// The error line, then the create button with its spinner.
layout::Item OpenPullRequestPage::buildCreateRow()
{
    m_error = new ErrorLine(m_connected, QStringLiteral("error"));
    m_create = new Button(QString(), ControlEmphasis::primary, m_connected);
    m_create->setObjectName(QStringLiteral("create"));
    // The spinner is a child of the button and centred in its layout. While a creation runs,
    // sync() empties the button's text and shows the spinner in its place.
    m_createSpinner = new Spinner(Spinner::Size::small, m_create);
    m_createSpinner->setObjectName(QStringLiteral("creating"));
    layout::Row{layout::noMargins, layout::Cell{m_createSpinner, 0, Qt::AlignCenter}}.attachTo(m_create);
    // The button's enabled look dates from the last sync(), so the state is asked again at the
    // moment of the click.
    connect(m_create, &QAbstractButton::clicked, this, [this] {
        if (m_state->canCreate())
            m_state->create();
    });
    return std::vector<layout::Item>{m_error, layout::Row{layout::Stretch{}, m_create}};
}

// Built along with the form and kept for the page's whole life; sync() shows it once the state
// holds a created request and hides it again when that is gone.
QWidget* OpenPullRequestPage::buildSuccessCard(QWidget* parent)
{
    m_success = new Card(parent);
    m_success->setObjectName(QStringLiteral("successCard"));
    auto* mark = new Symbol(QStringLiteral("checkmark.circle.fill"), PullRequestStyle::successSymbol,
                            &Theme::success, m_success);
    m_successText = Text(QString(), &Theme::success).style(Theme::TextStyle::body).make(m_success);
    m_successText->setObjectName(QStringLiteral("createdText"));

    // The warning and its retry button share one box so that a single setVisible() in sync() shows
    // or hides both.
    m_linkFailedBox = new QWidget(m_success);
    m_linkFailedText =
        Text(QString(), &Theme::warning).style(Theme::TextStyle::callout).wrap().make(m_linkFailedBox);
    m_linkFailedText->setObjectName(QStringLiteral("linkFailed"));
    m_retry = new Button(Tr::tr("Retry Linking"), m_linkFailedBox);
    m_retry->setObjectName(QStringLiteral("retryLinking"));
    layout::Column{
        layout::noMargins,
        layout::Spacing{PullRequestStyle::successSpacing},
        m_linkFailedText,
        layout::Row{m_retry, layout::Stretch{}},
    }
        .attachTo(m_linkFailedBox);
    connect(m_retry, &QAbstractButton::clicked, m_state, &OpenPullRequestState::retryLink);

    m_open = new Button(QString(), m_success);
    m_open->setObjectName(QStringLiteral("openCreated"));
    m_another = new Button(Tr::tr("Create Another"), m_success);
    m_another->setObjectName(QStringLiteral("createAnother"));
    layout::Column{
        layout::noMargins,
        layout::Spacing{PullRequestStyle::successCardSpacing},
        layout::Row{layout::Spacing{PullRequestStyle::successSpacing}, mark, layout::Cell{m_successText, 1}},
        m_linkFailedBox,
        layout::Row{layout::Spacing{PullRequestStyle::successSpacing}, m_open, m_another, layout::Stretch{}},
    }
        .attachTo(m_success);
    // Both the created request and its address can be absent. The same LinkAddress::web() test
    // decides in sync() whether the button is visible, so the two must stay alike.
    connect(m_open, &QAbstractButton::clicked, this, [this] {
        if (m_state->created())
            if (const std::optional<QUrl> url = LinkAddress::web(m_state->created()->url))
                Browser::open(*url);
    });
    // The card is not hidden here. The form returns when sync() finds created() empty.
    connect(m_another, &QAbstractButton::clicked, m_state, &OpenPullRequestState::createAnother);
    return m_success;
}

// Qt sends a show event each time the page appears, also when its window is restored. The flag
// limits prepare() to the first one, so a later show does not start it again over a half-filled
// form.
void OpenPullRequestPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_prepared)
        return;
    m_prepared = true;
    m_state->prepare();
}

void OpenPullRequestPage::leave()
{
    // The callback runs once HeldInput lets the page go. Without an onBack there is nothing to
    // call and the page stays as it is.
    HeldInput::leave(this, [this] {
        if (m_onBack)
            m_onBack();
    });
}

void OpenPullRequestPage::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape leaves. Returning without the base call keeps the event accepted, so it
    // does not travel on to the parent widgets; other keys take the usual path.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Copies the state into the widgets and can run at any time, any number of times. Text fields are
// written only on a difference, because setText() moves the cursor to the end and clears the undo
// history, which would disturb someone typing mid-word.
void OpenPullRequestPage::sync()
{
    const OpenPullRequestState& s = *m_state;
    const std::optional<BoardRepo> locked = s.locked();
    const QString noun = s.noun();
    if (m_headerTitle)
        m_headerTitle->setText(Tr::tr("Open ") + noun);
    setAccessibleName(Tr::tr("Open ") + noun);
    if (m_headerSubtitle)
        m_headerSubtitle->setText(locked ? Tr::tr("Locked to ") + locked->path + QLatin1Char('.')
                                         : Tr::tr("In any repository you can access."));

    const bool created = bool(s.created());
    m_success->setVisible(created);
    m_form->setVisible(!created);

    // Once a request exists, only the header and the card are updated. The hidden form keeps its
    // old contents until created() is empty again and the rest of this method runs.
    if (created) {
        const CreatedPull& pull = *s.created();
        // Number 42 with the draft flag set gives the noun followed by " #42 created as a draft".
        // A missing number shows as 0, and a missing draft flag counts as not a draft.
        setText(m_successText, noun + QStringLiteral(" #") + QString::number(pull.number.value_or(0)) +
                                   Tr::tr(" created") +
                                   (pull.draft == true ? Tr::tr(" as a draft") : QString()));
        m_linkFailedBox->setVisible(bool(s.linkFailed()));
        setText(m_linkFailedText, Tr::tr("It was created, but linking it to the task failed: ") +
                                      s.linkFailed().value_or(QString()));
        m_retry->setEnabled(!s.working());
        m_open->setText(Tr::tr("Open ") + noun);
        // Without an address that LinkAddress::web() accepts, the button would do nothing, so it
        // is not shown.
        m_open->setVisible(bool(LinkAddress::web(pull.url)));
        return;
    }

    // A locked board has its repository fixed, so neither the provider nor, further down, the
    // repository is offered.
    m_providerRow->setVisible(!locked);
    m_github->setSelected(!s.isGitLab());
    m_gitlab->setSelected(s.isGitLab());
    const bool connected = s.connected();
    m_notConnected->setVisible(!connected);
    setText(m_notConnectedText, (s.isGitLab() ? QStringLiteral("GitLab") : QStringLiteral("GitHub")) +
                                    Tr::tr(" isn't connected."));
    m_connected->setVisible(connected);

    m_repoRow->setVisible(!locked);
    if (m_repoSearch->text() != s.repoSearch())
        m_repoSearch->setText(s.repoSearch());
    QList<BranchChoice> repos;
    // The display name serves as both label and value, because it is also what repoName() is
    // compared with.
    for (const GitHubRepo& repo : s.repoOptions())
        repos.append({repo.displayName(), repo.displayName()});
    setChoices(m_repo, Tr::tr("Choose a repository"), repos, s.repoName());

    QList<BranchChoice> branches;
    for (const QString& name : s.branches())
        branches.append({name, name});
    // Both pickers offer the same full list. Choosing one branch on both sides is possible;
    // syncCompare() does not treat that as a comparison asked for.
    setChoices(m_head, Tr::tr("Source branch"), branches, s.head());
    setChoices(m_base, Tr::tr("Target branch"), branches, s.base());

    syncCompare();

    QList<BranchChoice> tasks;
    for (const Task& task : s.candidates())
        tasks.append({task.title, task.id});
    // If the linked task is no longer a candidate, the added item shows its title rather than its
    // bare id.
    setChoices(m_task, Tr::tr("No task"), tasks, s.taskId(), s.taskTitle(s.taskId()));

    if (m_title->text() != s.title())
        m_title->setText(s.title());
    if (m_body->text() != s.bodyText())
        m_body->loadText(s.bodyText());
    if (m_draft->isChecked() != s.draft()) {
        const QSignalBlocker block(m_draft);
        m_draft->setChecked(s.draft());
    }
    m_error->setError(s.errorText());

    m_create->setText(s.working() ? QString() : Tr::tr("Create ") + noun);
    m_create->setMinimumWidth(s.working() ? m_create->minimumWidth() : 0);
    m_createSpinner->setVisible(s.working());
    m_create->setEnabled(s.canCreate());
}

// Shows one of three things: nothing while the choice is incomplete, empty room while a reply is
// awaited, or the reply's summary and first commits.
void OpenPullRequestPage::syncCompare()
{
    const OpenPullRequestState& s = *m_state;
    const std::optional<CompareResponse>& compare = s.compare();
    // The summary's whole height is held from the moment a comparison is
    // asked for, so its reply moves nothing below it: a click aimed at the
    // task picker or the title still lands there.
    const bool asked =
        !s.head().isEmpty() && !s.base().isEmpty() && s.head() != s.base() && !s.repoName().isEmpty();
    // A comparison already at hand stays visible even when the current choice would not ask for
    // one.
    m_compare->setVisible(asked || compare);
    // The texts are emptied but the lines stay visible, so they go on holding their height until
    // the reply comes.
    if (!compare) {
        m_compareLine->clear();
        for (ElidedLabel* line : std::as_const(m_commitLines)) {
            line->setFullText(QString());
            line->setToolTip(QString());
        }
        return;
    }
    // The warning needs a count that is present and zero. A reply without the count takes the
    // other branch, where it is written as 0.
    if (compare->aheadBy == 0) {
        m_compareLine->setRole(&Theme::warning);
        setText(m_compareLine, Tr::tr("No commits between these branches."));
    } else {
        m_compareLine->setRole(&Theme::muted);
        // With 3 ahead, 1 behind and 5 files this reads "3 commit(s) ahead, 1 behind, 5 file(s)
        // changed". Counts or a file list missing from the reply show as 0.
        setText(m_compareLine, QString::number(compare->aheadBy.value_or(0)) + Tr::tr(" commit(s) ahead, ") +
                                   QString::number(compare->behindBy.value_or(0)) + Tr::tr(" behind, ") +
                                   QString::number(compare->files ? compare->files->size() : 0) +
                                   Tr::tr(" file(s) changed"));
    }
    const QList<CompareResponse::Commit> commits =
        compare->commits.value_or(QList<CompareResponse::Commit>());
    // Runs over the lines, not the commits: commits beyond the last line are left out, and lines
    // beyond the last commit are emptied so that nothing remains from an earlier comparison.
    for (int i = 0; i < PullRequestStyle::comparisonCommitLines; ++i) {
        ElidedLabel* line = m_commitLines[i];
        // Lines without a commit stay as empty room rather than closing up.
        if (i < commits.size()) {
            // One line, cut at its end with "…".
            line->setFullText(QStringLiteral("\u2022 ") +
                              commits[i].message.value_or(QString()).section(u'\n', 0, 0));
            // The line shows the message up to its first line break; the tooltip holds all of it.
            // "Fix login\n\nHandles expiry" appears as "Fix login" after the bullet.
            line->setToolTip(plainToolTip(commits[i].message.value_or(QString())));
        } else {
            line->setFullText(QString());
            line->setToolTip(QString());
        }
    }
}

} // namespace zelvane
