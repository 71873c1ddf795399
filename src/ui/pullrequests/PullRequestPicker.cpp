/*
 * Lets the user choose a request address, from a dropdown of open requests when the linked
 * repository can be parsed, or by typing when it cannot or the load failed. User edits and menu
 * choices go through applyUrl, which emits urlChanged, while setUrl changes the value silently.
 * Loading starts at the first show, not at construction, and again when the board changes after
 * that. Every change of state ends in refresh(), which derives what is visible from m_repo,
 * m_loading, m_loadError and m_url.
 */
#include "ui/pullrequests/PullRequestPicker.h"

#include "core/api/APIError.h"
#include "core/logging/Log.h"
#include "core/markdown/MarkdownLongText.h"
#include "core/platform/Tr.h"
#include "core/pullrequests/PullRequestService.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/SeeThroughField.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/pullrequests/FieldSurface.h"
#include "ui/pullrequests/PullRequestPickerFace.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QLineEdit>
#include <QMenu>

namespace zelvane {

namespace {

// The longest request address the field takes and the dropdown names.
constexpr qsizetype longestAddress = 2048;

} // namespace

// m_repo is parsed from the member because the parameter has already been moved from, so
// m_linkedRepo must be declared before it.
PullRequestPicker::PullRequestPicker(APIClient& api, QString boardId, std::optional<QString> linkedRepo,
                                     QString url, QString placeholder, QWidget* parent)
    : QWidget(parent), m_api(api), m_boardId(std::move(boardId)), m_linkedRepo(std::move(linkedRepo)),
      m_repo(BoardRepo::parse(m_linkedRepo)), m_url(std::move(url))
{
    setObjectName(QStringLiteral("pullRequestPicker"));
    m_field = new QLineEdit;
    m_field->setObjectName(QStringLiteral("pullRequestUrl"));
    m_field->setFrame(false);
    m_field->setPlaceholderText(placeholder);
    m_field->setAccessibleName(Tr::tr("Pull or merge request URL"));
    // No request address is longer; one a teammate made longer shows its
    // beginning (laying out more held the window), and stays whole in the
    // task unless this field is edited.
    m_field->setMaxLength(longestAddress);
    m_field->setText(m_url);
    // An address longer than the field shows from its start.
    m_field->setCursorPosition(0);
    m_field->setAttribute(Qt::WA_MacShowFocusRect, false);
    seeThrough(m_field);
    m_fieldSurface = FieldSurface::wrap(m_field, this);
    m_fieldSurface->setFocusProxy(m_field);

    m_face = new PullRequestPickerFace(this);
    m_face->setObjectName(QStringLiteral("pullRequestDropdown"));
    // The menu is filled by callback, so its entries reflect the requests and address held at the
    // time of the call.
    m_face->setFillMenu([this](QMenu* menu) { fillMenu(menu); });

    m_error =
        new ErrorLine(this, QStringLiteral("pullRequestLoadError"), Theme::TextStyle::caption, &Theme::muted);
    layout::Column{layout::noMargins, layout::Spacing{PullRequestStyle::pickerSpacing}, m_fieldSurface,
                   m_face, m_error}
        .attachTo(this);

    // textEdited fires for the user's edits and not for setText, so setUrl can write to the field
    // without coming back here.
    connect(m_field, &QLineEdit::textEdited, this, &PullRequestPicker::applyUrl);
    refresh();
}

QString PullRequestPicker::noun() const
{
    return m_repo && m_repo->isGitLab ? Tr::tr("merge request") : Tr::tr("pull request");
}

QString PullRequestPicker::selectionTitle() const
{
    for (const PullOption& option : m_pulls)
        if (option.matches(m_url))
            return option.menuTitle();
    // An address that matches no loaded request falls through to be shown itself; the placeholder
    // is for an empty one, such as "Loading pull requests…".
    if (m_url.isEmpty())
        return m_loading ? Tr::tr("Loading ") + noun() + Tr::tr("s\u2026")
                         : Tr::tr("Select a ") + noun() + QStringLiteral("\u2026");
    return MarkdownLongText::shortened(m_url, longestAddress);
}

void PullRequestPicker::setUrl(const QString& url)
{
    if (url == m_url)
        return;
    m_url = url;
    // While the user types, the field already holds this text; setting it again would throw the
    // cursor to the start.
    if (m_field->text() != url) {
        m_field->setText(url);
        m_field->setCursorPosition(0);
    }
    refresh();
}

void PullRequestPicker::applyUrl(const QString& url)
{
    // Compared before setUrl, which overwrites m_url.
    const bool changed = url != m_url;
    setUrl(url);
    if (changed)
        emit urlChanged(url);
}

void PullRequestPicker::setBoard(const QString& boardId, const std::optional<QString>& linkedRepo)
{
    // A missing repository and an empty one count as the same, so switching between them does not
    // reload.
    if (boardId == m_boardId && linkedRepo.value_or(QString()) == m_linkedRepo.value_or(QString()))
        return;
    m_boardId = boardId;
    m_linkedRepo = linkedRepo;
    m_repo = BoardRepo::parse(linkedRepo);
    // Before the first show only the display is updated; showEvent will load for the board set by
    // then.
    if (m_shown)
        loadPulls();
    else
        refresh();
}

void PullRequestPicker::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shown)
        return;
    m_shown = true;
    loadPulls();
}

void PullRequestPicker::refresh()
{
    // Exactly one of field and dropdown is shown. A load error brings back the field, so an
    // address can still be typed.
    const bool dropdown = m_repo && !m_loadError;
    m_fieldSurface->setVisible(!dropdown);
    m_face->setVisible(dropdown);
    m_face->setEnabled(!m_loading);
    m_face->setTitle(selectionTitle(), m_url.isEmpty());
    m_error->setError(m_loadError);
}

void PullRequestPicker::loadPulls()
{
    // A new run replaces whatever an earlier one would still bring.
    m_requests.restart();
    // Cleared at once, so requests of the previous board cannot be offered while the new ones
    // load.
    m_pulls.clear();
    m_loadError.reset();
    if (!m_repo) {
        m_loading = false;
        refresh();
        return;
    }
    m_loading = true;
    refresh();
    m_requests.start(fetchPulls());
}

QCoro::Task<void> PullRequestPicker::fetchPulls()
{
    std::optional<QString> failure;
    try {
        // The temporary service lives to the end of this full expression, and so through the wait.
        const PullsResponse reply =
            co_await m_requests.settle(PullRequestService(m_api).openPulls(m_boardId));
        m_pulls = reply.pulls;
    } catch (const APIError& error) {
        failure = Log::describe(error);
    }
    // Reached after success and after an APIError alike. On such an error m_pulls is still empty
    // from loadPulls, and the message makes refresh() swap the dropdown for the field.
    m_loading = false;
    m_loadError = failure;
    refresh();
}

void PullRequestPicker::fillMenu(QMenu* menu)
{
    const QString noun = this->noun();
    // The entry that clears the choice appears only when there is one to clear.
    if (!m_url.isEmpty()) {
        QAction* none = menu->addAction(controlText(Tr::tr("No ") + noun));
        none->setObjectName(QStringLiteral("noPullRequest"));
        connect(none, &QAction::triggered, this, [this] { applyUrl(QString()); });
        menu->addSeparator();
    }
    if (m_pulls.isEmpty()) {
        QAction* empty = menu->addAction(Tr::tr("No open ") + noun + QLatin1Char('s'));
        empty->setEnabled(false);
    }
    for (const PullOption& option : m_pulls) {
        const bool selected = option.matches(m_url);
        QString title = option.menuTitle();
        if (!selected && option.isUsed == true)
            title += Tr::tr(" \u00B7 already linked");
        QAction* action = menu->addAction(controlText(title));
        action->setData(option.number);
        if (selected)
            action->setIcon(Icons::icon(QStringLiteral("checkmark")));
        // The current choice stays enabled even if it is marked as used; other used requests
        // cannot be picked.
        action->setEnabled(selected || option.isUsed != true);
        // The address is captured by value, since a reload clears m_pulls and would leave a
        // reference to the option dangling.
        connect(action, &QAction::triggered, this, [this, url = option.url] { applyUrl(url); });
    }
}

} // namespace zelvane
