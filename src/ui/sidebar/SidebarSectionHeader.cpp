/*
 * Builds the header row above one group in the sidebar and paints its folder toggle by hand.
 * Without a folder the row is a single muted label; with one it is a toggle that fills the width
 * and a menu button at its end. The name and the collapsed flag are copied at construction and
 * have no setter, so a renamed or toggled folder needs a new header. Clicks and menu choices only
 * leave as signals: the header itself changes no folder, and its owner must act on them.
 */
#include "ui/sidebar/SidebarSectionHeader.h"

#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LongText.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/sidebar/SidebarIconButton.h"
#include "ui/sidebar/SidebarMetrics.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QToolButton>

namespace zelvane {

namespace {

// Shared by sizeHint(), paintEvent() and the "Ungrouped" label, so the name is measured in the
// font it is drawn in.
QFont headerFont()
{
    return Theme::font(Theme::TextStyle::caption, QFont::DemiBold);
}
} // namespace

SidebarFolderToggle::SidebarFolderToggle(const SidebarFolder& folder, QWidget* parent)
    : QAbstractButton(parent), m_name(folder.name), m_collapsed(folder.collapsed)
{
    setCursor(Qt::PointingHandCursor);
    // Tab reaches the toggle, but a mouse click does not move the keyboard focus to it.
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(ShownText::label(folder.name));
    // The chevron is only painted, so this description is where a screen reader learns the state.
    setAccessibleDescription(m_collapsed ? Tr::tr("Collapsed") : Tr::tr("Expanded"));
}

QSize SidebarFolderToggle::sizeHint() const
{
    const QFontMetrics metrics(headerFont());
    // Asks for room for the whole name. The 6 extra pixels of height end up as 3 above and 3
    // below, since the contents are centred: a 10 pixel chevron beside 15 pixel text gives a
    // height of 21.
    return {SidebarMetrics::folderChevron + SidebarMetrics::folderChevronSpacing +
                metrics.horizontalAdvance(m_name),
            qMax(SidebarMetrics::folderChevron, metrics.height()) + 6};
}

QSize SidebarFolderToggle::minimumSizeHint() const
{
    // Leaves the name out, so a narrow sidebar can squeeze the toggle down to its chevron;
    // paintEvent() then elides the name.
    return {SidebarMetrics::folderChevron + SidebarMetrics::folderChevronSpacing, sizeHint().height()};
}

void SidebarFolderToggle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = Theme::muted(palette());
    // Dividing by 2.0 keeps the half pixel: a 10 pixel chevron in a height of 21 starts at 5.5.
    const QRectF chevron(0, (height() - SidebarMetrics::folderChevron) / 2.0, SidebarMetrics::folderChevron,
                         SidebarMetrics::folderChevron);
    Icons::paint(painter, chevron,
                 m_collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"), color);
    painter.setFont(headerFont());
    // Only the name changes colour while the button is held down; the chevron was already painted
    // in the muted one.
    painter.setPen(isDown() ? Theme::ink(palette()) : color);
    const QRect textRect(SidebarMetrics::folderChevron + SidebarMetrics::folderChevronSpacing, 0,
                         width() - SidebarMetrics::folderChevron - SidebarMetrics::folderChevronSpacing,
                         height());
    // The painter's metrics follow the font set above, so the name is cut to the width it really
    // takes.
    painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                     LongText::elidedLine(m_name, painter.fontMetrics(), textRect.width()));
    if (m_focusRing.shows(this))
        Theme::paintFocusRing(painter, QRectF(rect()), 5, palette());
}

void SidebarFolderToggle::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    QAbstractButton::focusInEvent(event);
}

SidebarSectionHeader::SidebarSectionHeader(const std::optional<SidebarFolder>& folder, QWidget* parent)
    : SidebarDropTarget(parent), m_folder(folder)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(SidebarMetrics::inset, SidebarMetrics::headerTop,
                               SidebarMetrics::headerTrailing, SidebarMetrics::headerBottom);
    layout->setSpacing(SidebarMetrics::headerSpacing);
    // In an Ungrouped header the toggle, options and menu pointers stay null, and nothing is
    // connected to the three request signals.
    if (!m_folder) {
        auto* label = Text(Tr::tr("Ungrouped"), &Theme::muted).font(headerFont()).heading().make(this);
        // Lets the mouse reach the header underneath, as if the label were not there.
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(label, 1);
        return;
    }
    m_toggle = new SidebarFolderToggle(*m_folder, this);
    m_toggle->setObjectName(QStringLiteral("toggle"));
    connect(m_toggle, &QAbstractButton::clicked, this, &SidebarSectionHeader::toggleRequested);
    layout->addWidget(m_toggle, 1);

    m_options = new SidebarIconButton(this);

    m_options->setObjectName(QStringLiteral("optionsButton"));
    m_options->setAutoRaise(true);
    m_options->setPopupMode(QToolButton::InstantPopup);
    m_options->setIcon(Icons::icon(QStringLiteral("ellipsis")));
    m_options->setIconSize(QSize(SidebarMetrics::headerOptionsIcon, SidebarMetrics::headerOptionsIcon));
    m_options->setToolTip(Tr::tr("Folder options"));
    m_options->setAccessibleName(Tr::tr("Folder options"));
    // Suppresses the small arrow that a tool button with a menu would otherwise draw beside the
    // ellipsis.
    m_options->setStyleSheet(QStringLiteral("QToolButton { border: none; padding: 2px; }"
                                            "QToolButton::menu-indicator { image: none; width: 0px; }"));
    m_options->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // setMenu() takes no ownership, so the button is made the menu's parent to have it destroyed
    // along with it.
    m_menu = new QMenu(m_options);
    m_menu->setObjectName(QStringLiteral("optionsMenu"));
    m_menu->addAction(Tr::tr("Rename Folder…"), this, &SidebarSectionHeader::renameRequested);
    QAction* remove =
        m_menu->addAction(Tr::tr("Delete Folder…"), this, &SidebarSectionHeader::deleteRequested);
    remove->setObjectName(QStringLiteral("deleteFolder"));
    markDestructive(remove);
    openOnCurrentItem(m_menu);
    m_options->setMenu(m_menu);
    layout->addWidget(m_options);
}

void SidebarSectionHeader::paintEvent(QPaintEvent*)
{
    // Paints a translucent tint only while the header is the drop target; the label and buttons
    // are child widgets and draw themselves over it.
    if (!isTargeted())
        return;
    QPainter painter(this);
    QColor tint = Theme::primary(palette());
    tint.setAlphaF(0.15);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), 4, 4);
}

} // namespace zelvane
