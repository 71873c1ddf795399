/*
 * Draws one board member as a rounded card with avatar, names, role and joining date. An editable
 * row gets a role menu and a remove button, another row just a badge with the role. The row
 * changes no membership itself: it emits the chosen role or the wish to remove, and setBusy() lets
 * its owner lock both controls meanwhile. The texts are taken from the member once, in the
 * constructor.
 */
#include "ui/admin/MemberRow.h"

#include "core/admin/BoardAccess.h"
#include "core/admin/MemberDisplay.h"
#include "core/platform/Tr.h"
#include "ui/admin/AdminStyle.h"
#include "ui/kit/Chip.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Menu.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QActionGroup>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// The letter on a tinted circle.
class MemberAvatar : public QWidget {
public:
    MemberAvatar(const QString& letter, QWidget* parent) : QWidget(parent), m_letter(letter)
    {
        setObjectName(QStringLiteral("avatar"));
        setFixedSize(AdminStyle::avatarSize, AdminStyle::avatarSize);
        setAccessibleName(letter);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The same theme colour serves twice, at 14 % opacity for the circle and in full for the
        // letter, so the letter stands out from its background. Both are read from the palette at
        // each paint.
        QColor tint = Theme::primary(palette());
        tint.setAlphaF(0.14f);
        p.setPen(Qt::NoPen);
        p.setBrush(tint);
        p.drawEllipse(QRectF(rect()));
        QFont f = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
        p.setFont(f);
        p.setPen(Theme::primary(palette()));
        p.drawText(rect(), Qt::AlignCenter, m_letter);
    }

private:
    QString m_letter;
};

} // namespace

MemberRow::MemberRow(const BoardMember& member, bool editable, QWidget* parent)
    : QWidget(parent), m_member(member)
{
    setObjectName(QStringLiteral("memberRow-") + member.id);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(AdminStyle::memberRowPadding);
    row->setSpacing(AdminStyle::memberRowInnerSpacing);
    row->addWidget(new MemberAvatar(MemberDisplay::avatarLetter(member), this));

    auto* names = new QVBoxLayout;
    names->setSpacing(AdminStyle::memberNameSpacing);
    QFont nameFont = Theme::font(Theme::TextStyle::body, QFont::Medium);
    auto* name = Text(MemberDisplay::displayName(member), &Theme::ink).font(nameFont).make(this);
    name->setObjectName(QStringLiteral("name"));
    names->addWidget(name);
    // A member without an email gets no second line, not an empty one.
    if (member.email) {
        auto* email = Text(*member.email, &Theme::muted).style(Theme::TextStyle::caption).make(this);
        email->setObjectName(QStringLiteral("email"));
        names->addWidget(email);
    }
    // The names take the spare width, which pushes the role and date to the far end.
    row->addLayout(names, 1);

    const QString roleTitle = MemberDisplay::roleTitle(member.role);
    if (editable) {
        m_roleMenu = new Menu(roleTitle, QString(), this);
        m_roleMenu->setObjectName(QStringLiteral("roleMenu"));
        m_roleMenu->setMinWidth(82);
        m_roleMenu->setAccessibleName(MemberDisplay::roleAccessibleName(member));
        // An action group is exclusive by default, so checking one role unchecks the other.
        auto* group = new QActionGroup(m_roleMenu);
        const bool isOwner = BoardAccess::isOwnerRole(member.role);
        for (const auto& [title, value] : {std::pair{"Member", "member"}, std::pair{"Owner", "owner"}}) {
            QAction* action = m_roleMenu->menu()->addAction(QString::fromLatin1(title));
            action->setObjectName(QString::fromLatin1(value));
            action->setCheckable(true);
            // Checked when both sides agree. For a plain member isOwner is false: "member" gives
            // false == false and is checked, "owner" gives false == true and is not. A role that
            // isOwnerRole() does not accept therefore shows as Member.
            action->setChecked(isOwner == (QLatin1String(value) == QLatin1String("owner")));
            group->addAction(action);
            // Sent whatever the current role: the service answers either way.
            connect(action, &QAction::triggered, this,
                    [this, role = QString::fromLatin1(value)] { emit roleChosen(role); });
        }
        row->addWidget(m_roleMenu);
        auto* remove = new QToolButton(this);
        remove->setObjectName(QStringLiteral("remove"));
        remove->setAutoRaise(true);
        remove->setIcon(Icons::icon(QStringLiteral("trash"), Theme::destructive(palette())));
        remove->setToolTip(Tr::tr("Remove from board"));
        // Heard apart from the row, the button says whom it removes.
        remove->setAccessibleName(Tr::tr("Remove ") + MemberDisplay::displayName(member) +
                                  Tr::tr(" from board"));
        remove->setCursor(Qt::PointingHandCursor);
        connect(remove, &QToolButton::clicked, this, &MemberRow::removeRequested);
        row->addWidget(remove);
        m_remove = remove;
    } else {
        auto* badge = new Chip(roleTitle, Theme::success(palette()), this);
        badge->setObjectName(QStringLiteral("roleBadge"));
        row->addWidget(badge);
    }

    // Without a text for the joining date the column is left out.
    if (const std::optional<QString> joined = MemberDisplay::joinedText(member.joinedAt)) {
        auto* date = Text(*joined, &Theme::muted).style(Theme::TextStyle::caption2).make(this);
        date->setObjectName(QStringLiteral("joined"));
        // A fixed width keeps the role controls of dated rows in line, however long each date is.
        date->setFixedWidth(AdminStyle::joinedWidth);
        date->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(date);
    }
}

// The menu and the remove button exist only on an editable row, hence the two checks; on a row
// with a badge this does nothing.
void MemberRow::setBusy(bool busy)
{
    if (m_roleMenu)
        m_roleMenu->setEnabled(!busy);
    if (m_remove)
        m_remove->setEnabled(!busy);
}

void MemberRow::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A pen 1 wide is centred on its path. Moving the edges in by half a pixel puts the left line
    // at 0.5, covering 0 to 1, so the border falls on whole pixels and is not clipped at the
    // widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(r, Theme::radiusSm, Theme::radiusSm);
    // Fill before stroke, or the card colour would cover the inner half of the border.
    p.fillPath(shape, Theme::card(palette()));
    p.setPen(QPen(Theme::border(palette()), 1));
    p.drawPath(shape);
}

} // namespace zelvane
