/*
 * Takes an invite link from a text field, checks it and asks the app state to join the board.
 * Edits go through updateState(), which sets the Join button; the button and the Return key both
 * lead to join(), which turns down a bad link on the spot and otherwise starts send(). m_working
 * is true from that start until the join succeeds or fails, and holds back a second one.
 */
#include "ui/account/JoinBoardSheet.h"

#include "core/account/JoinInvite.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include "core/text/TrimBlanks.h"
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvane {

JoinBoardSheet::JoinBoardSheet(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("joinBoardSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(AccountStyle::pagePadding);
    layout->setSpacing(AccountStyle::joinSpacing);
    auto* title = Text(Tr::tr("Join a Board"), &Theme::ink)
                      .font(Theme::heading(AccountStyle::joinTitleSize))
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    layout->addWidget(title);
    m_link = new TextField(Tr::tr("Paste an invite link"), this);
    m_link->setObjectName(QStringLiteral("inviteField"));
    m_link->setAccessibleName(Tr::tr("Paste an invite link"));
    layout->addWidget(m_link);
    m_error = new ErrorLine(this);
    layout->addWidget(m_error);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new Button(Tr::tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(cancel, &QAbstractButton::clicked, this, [this] { OverlayHost::leave(this); });
    row->addWidget(cancel);
    m_join = new Button(Tr::tr("Join"), ControlEmphasis::primary, this);
    m_join->setObjectName(QStringLiteral("joinButton"));
    connect(m_join, &QAbstractButton::clicked, this, &JoinBoardSheet::join);
    row->addWidget(m_join);
    layout->addLayout(row);

    connect(m_link, &QLineEdit::textChanged, this, &JoinBoardSheet::updateState);
    connect(m_link, &QLineEdit::returnPressed, this, [this] {
        if (m_join->isEnabled())
            join();
    });
    // Comes last because it reads m_link and writes m_join, so both must exist; it brings the
    // button in line with the field before the first edit.
    updateState();
}

QSize JoinBoardSheet::sizeHint() const
{
    // The height depends on how the text wraps, so the layout is asked for the height that goes
    // with the same fixed width of 420.
    return QSize(420, layout()->totalHeightForWidth(420));
}

void JoinBoardSheet::updateState()
{
    m_join->setEnabled(!m_working && !JoinInvite::isBlank(m_link->text()));
}

void JoinBoardSheet::join()
{
    if (m_working || JoinInvite::isBlank(m_link->text()))
        return;
    // An engaged optional carries the reason the link is refused. Nothing is sent then, and the
    // text stays in the field to be corrected.
    if (const std::optional<QString> problem = JoinInvite::problem(m_link->text())) {
        m_error->setError(problem);
        return;
    }
    // Set before the request starts, so that a failure reported straight away is the last to write
    // the flag and the button comes back.
    m_working = true;
    updateState();
    m_requests.start(send(m_link->text()), [this](const std::exception_ptr& error) {
        m_error->setError(Log::describe(error));
        m_working = false;
        updateState();
    });
}

// The link is taken by value: the coroutine can be suspended long after the caller's temporary
// string is gone.
QCoro::Task<void> JoinBoardSheet::send(QString link)
{
    // The app state joins and selects the board even once the sheet is gone.
    co_await m_requests.settle(m_app.joinBoard(link));
    m_working = false;
    OverlayHost::dismiss(this);
}

bool JoinBoardSheet::holdsInput() const
{
    // A join under way carries the link to the service, sheet or not.
    return !m_working && !trimBlanks(m_link->text()).isEmpty();
}

} // namespace zelvane
