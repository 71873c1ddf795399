/*
 * Turns a typed address, a typed number or a picked row into one address and saves it on the task.
 * The entry field is the single source for the link: picking a row merely fills it, and link()
 * reads nothing else. Once the sheet has appeared, the open requests are fetched into m_pulls, and
 * the visible list is rebuilt from there by the current search. m_saving blocks a second save
 * while one is under way. Without a repository the search field, list and list error stay null and
 * nothing is fetched.
 */
#include "ui/pullrequests/LinkPullRequestSheet.h"

#include "core/api/APIError.h"
#include "core/board/BoardStore.h"
#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/PullRequestService.h"
#include "core/text/LinkAddress.h"
#include "core/text/TrimBlanks.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/pullrequests/PullOptionRowDelegate.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QListWidget>

namespace zelvane {

namespace {

// Strips every "#" from both ends, so "#42" and "##42#" both give "42"; one in the middle stays.
QString trimHashes(const QString& text)
{
    return trimEnds(text, [](QChar c) { return c == u'#'; });
}

} // namespace

// The repository is parsed from the member m_board, since the parameter has been moved from by
// then. This relies on m_board being declared before m_repo in the class.
LinkPullRequestSheet::LinkPullRequestSheet(APIClient& api, BoardStore& store, Board board, Task task,
                                           QWidget* parent)
    : PullRequestSheet(parent), m_api(api), m_store(store), m_board(std::move(board)),
      m_task(std::move(task)), m_repo(BoardRepo::parse(m_board.githubRepo))
{
    setObjectName(QStringLiteral("linkPullRequestSheet"));
    auto* title = Text(Tr::tr("Link a Pull Request"), &Theme::ink)
                      .font(Theme::heading(PullRequestStyle::sheetTitleSize))
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    auto* taskTitle = Text(m_task.title, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(this);
    taskTitle->setObjectName(QStringLiteral("taskTitle"));

    m_entry =
        new TextField(m_repo ? Tr::tr("URL or number in ") + m_repo->path : Tr::tr("Pull request URL"), this);
    m_entry->setObjectName(QStringLiteral("entry"));
    m_entry->setAccessibleName(m_entry->placeholderText());
    // Must run before the column is assembled, which takes the three pointers as they are.
    // Creating these widgets between the entry and the buttons also puts them there in the default
    // tab order.
    if (m_repo)
        buildPullList();
    ErrorLine* error = errorLine();

    m_cancel = new Button(Tr::tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    m_link = new Button(Tr::tr("Link"), ControlEmphasis::primary, this);
    m_link->setObjectName(QStringLiteral("link"));

    // Without a repository there is no list: its lines are left out.
    layout::Column{
        layout::Margins{PullRequestStyle::sheetPadding},
        layout::Spacing{PullRequestStyle::sheetSpacing},
        title,
        taskTitle,
        m_entry,
        m_search,
        m_listError,
        layout::Cell{m_list, 1},
        error,
        layout::Row{layout::Spacing{PullRequestStyle::sheetButtonSpacing}, layout::Stretch{}, m_cancel,
                    m_link},
    }
        .attachTo(this);

    connect(m_entry, &QLineEdit::textChanged, this, &LinkPullRequestSheet::updateLink);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { PullRequestSheet::leave(); });
    connect(m_link, &QAbstractButton::clicked, this, &LinkPullRequestSheet::link);
    setFocusProxy(m_entry);
    setDefaultButton(m_link);
    // The entry starts empty and no change signal has fired yet, so the button's first state is
    // set by hand.
    updateLink();
}

void LinkPullRequestSheet::buildPullList()
{
    m_search = new TextField(Tr::tr("Search open PRs by title, number or branch"), this);
    m_search->setObjectName(QStringLiteral("search"));
    m_search->setAccessibleName(m_search->placeholderText());
    m_listError = new ErrorLine(this, QStringLiteral("listError"), Theme::TextStyle::caption, &Theme::muted);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("pulls"));
    m_list->setAccessibleName(Tr::tr("Open requests"));
    m_list->setItemDelegate(new PullOptionRowDelegate(m_list));
    m_list->setMinimumHeight(PullRequestStyle::pullListMinimumHeight);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setMouseTracking(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->viewport()->setAutoFillBackground(false);

    connect(m_search, &QLineEdit::textChanged, this, &LinkPullRequestSheet::rebuildList);
    // A click, an arrow onto a row and Return on a row all take that row's
    // address; Return then goes on to the sheet's "Link". Only a selection
    // counts, so tabbing through the list leaves a typed entry as it is.
    const auto take = [this](QListWidgetItem* item) {
        // Rows already linked are disabled, and neither a click nor Return on one may change the
        // entry.
        if (item && (item->flags() & Qt::ItemIsEnabled))
            m_entry->setText(item->data(PullOptionRowDelegate::UrlRole).toString());
    };
    connect(m_list, &QListWidget::itemClicked, this, take);
    connect(m_list, &QListWidget::itemActivated, this, take);
    connect(m_list, &QListWidget::itemSelectionChanged, this, [this, take] {
        // The signal also fires when a selection is removed; the entry then keeps its text.
        const QList<QListWidgetItem*> selected = m_list->selectedItems();
        if (!selected.isEmpty())
            take(selected.first());
    });
}

// Returns null, and creates no sheet, when the anchor has no overlay host. Otherwise the sheet is
// created without a parent and handed to the host.
LinkPullRequestSheet* LinkPullRequestSheet::present(QWidget* anchor, APIClient& api, BoardStore& store,
                                                    Board board, Task task)
{
    OverlayHost* host = OverlayHost::of(anchor);
    if (!host)
        return nullptr;
    auto* sheet = new LinkPullRequestSheet(api, store, std::move(board), std::move(task));
    host->presentSheet(sheet);
    return sheet;
}

QSize LinkPullRequestSheet::sizeHint() const
{
    return {PullRequestStyle::linkSheetWidth, QWidget::sizeHint().height()};
}

QList<PullOption> LinkPullRequestSheet::filtered(const QList<PullOption>& pulls, const QString& search)
{
    if (search.isEmpty())
        return pulls;
    const QString q = search.toLower();
    QList<PullOption> out;
    for (const PullOption& option : pulls) {
        // A missing author or branch becomes an empty string, which cannot contain the search, as
        // that is known not to be empty here.
        const QString login = option.user ? option.user->login.value_or(QString()) : QString();
        // Searching the number with its "#" lets both forms work: "42" finds 42 and 142, while
        // "#42" finds 42 and 420 but not 142.
        if (option.title.toLower().contains(q) ||
            QString(QLatin1Char('#') + QString::number(option.number)).contains(q) ||
            option.headBranch.value_or(QString()).toLower().contains(q) || login.toLower().contains(q))
            out.append(option);
    }
    return out;
}

// Blanks go first, then hashes, so " #42 " is tested as "42" and becomes the repository's address
// for that request. An entry that is not a number is returned with only its blanks removed, so a
// "#" at the end of an address survives. Exactly one of the two results is set.
LinkPullRequestSheet::Resolved LinkPullRequestSheet::resolve(const QString& entry,
                                                             const std::optional<BoardRepo>& repo)
{
    const QString trimmed = trimBlanks(entry);
    const QString digits = trimHashes(trimmed);
    if (const std::optional<QString> number = BoardRepo::requestNumber(digits)) {
        if (!repo)
            return {std::nullopt, Tr::tr("Set a repository in Board Settings to link by number.")};
        return {repo->pullURL(*number), std::nullopt};
    }
    return {trimmed, std::nullopt};
}

void LinkPullRequestSheet::appeared()
{
    loadPulls();
}

void LinkPullRequestSheet::loadPulls()
{
    // fetchPulls() writes to the list's error line, which does not exist without a repository.
    if (!m_repo)
        return;
    m_requests.start(fetchPulls());
}

// Loads the requests once the service replies. A failure leaves m_pulls alone and shows on the
// list's own line, apart from the sheet's error, so an address can still be typed and linked.
QCoro::Task<void> LinkPullRequestSheet::fetchPulls()
{
    std::optional<QString> failure;
    try {
        const PullsResponse reply =
            co_await m_requests.settle(PullRequestService(m_api).openPulls(m_board.id));
        m_pulls = reply.pulls;
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    if (failure) {
        m_listError->setError(failure);
        co_return;
    }
    rebuildList();
}

// Runs after loading and at each change of the search. Text typed before the reply arrives is
// therefore applied as soon as there are rows. The rows are made anew, so a selection does not
// survive, but the address already taken into the entry does.
void LinkPullRequestSheet::rebuildList()
{
    if (!m_list)
        return;
    m_list->clear();
    for (const PullOption& option : filtered(m_pulls, m_search->text())) {
        auto* item = new QListWidgetItem(QLatin1Char('#') + QString::number(option.number) +
                                         QLatin1Char(' ') + option.title);
        // Reads as head, arrow, base, such as "feature → main"; an unknown branch leaves its side
        // blank.
        QString subtitle = option.headBranch.value_or(QString()) + QStringLiteral(" \u2192 ") +
                           option.baseBranch.value_or(QString());
        if (option.isUsed == true)
            subtitle += Tr::tr(" \u00B7 already linked");
        item->setData(PullOptionRowDelegate::SubtitleRole, subtitle);
        item->setData(PullOptionRowDelegate::UrlRole, option.url);
        item->setToolTip(plainToolTip(LinkAddress::shownText(option.url)));
        // With no flags the row can be neither selected nor activated, and the delegate's view
        // treats it as disabled.
        if (option.isUsed == true)
            item->setFlags(Qt::NoItemFlags);
        m_list->addItem(item);
    }
}

void LinkPullRequestSheet::setSaving(bool saving)
{
    m_saving = saving;
    updateLink();
}

void LinkPullRequestSheet::updateLink()
{
    // An entry of blanks alone counts as empty, so link() is not offered for it.
    m_link->setEnabled(!m_saving && !trimBlanks(m_entry->text()).isEmpty());
}

// An entry that cannot be resolved stops here with its reason, before anything is marked as
// saving. The saving state and the cleared error must be set before the save starts, because
// saveLink() sets both itself when it ends and would otherwise be overwritten.
void LinkPullRequestSheet::link()
{
    const Resolved resolved = resolve(m_entry->text(), m_repo);
    if (!resolved.address) {
        setError(resolved.error);
        return;
    }
    setSaving(true);
    setError(std::nullopt);
    // The save runs on without the sheet: closing it does not stop the link.
    m_requests.start(saveLink(*resolved.address));
}

// Takes the address by value: the coroutine outlives link(), whose local result a reference would
// point into.
QCoro::Task<void> LinkPullRequestSheet::saveLink(QString address)
{
    QJsonObject fields;
    fields.insert(QStringLiteral("prUrl"), address);
    std::optional<QString> failure;
    try {
        co_await m_requests.settle(m_store->updateTask(m_task.id, fields));
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    // Cleared on both outcomes, so after a failure the button works again and the entry is still
    // there for another try.
    setSaving(false);
    if (failure) {
        setError(failure);
        co_return;
    }
    dismiss();
}

bool LinkPullRequestSheet::holdsInput() const
{
    // A link under way carries the address to the service, sheet or not.
    return !m_saving && !trimBlanks(m_entry->text()).isEmpty();
}

} // namespace zelvane
