#include "ui/board/BoardSidePanel.h"

#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/board/ResizeStrip.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/HeldInput.h"
#include "ui/kit/OutsideClickDismiss.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QPainter>

namespace zelvane {

BoardSidePanel::BoardSidePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("boardSidePanel"));
    // Beside the board, not over it: a named group, not a dialog.
    setAccessibleRole(this, QAccessible::Grouping);
    setAccessibleName(Tr::tr("Side panel"));
    auto* strip = new ResizeStrip(Tr::tr("Drag to resize the side panel"), this);
    strip->setObjectName(QStringLiteral("sidePanelResizeHandle"));
    connect(strip, &ResizeStrip::dragged, this, &BoardSidePanel::resizeDragged);
    connect(strip, &ResizeStrip::finished, this, &BoardSidePanel::resizeFinished);
    m_strip = strip;
    m_monitor = dismissPanelOnOutsideClick(this, [this] {
        if (m_onOutsideClick)
            m_onOutsideClick();
    });
    // Asked at the press itself: a panel holding input lets the click
    // through untouched, whenever it began to hold it.
    m_monitor->setCondition([this] { return !contentHasChanges(); });
    hide();
    updateMonitor();
}

void BoardSidePanel::setContent(QWidget* content, std::function<void()> onOutsideClick)
{
    QWidget* focus = QApplication::focusWidget();
    const bool focusInside = focus && isAncestorOf(focus);
    if (content && !m_content)
        m_cameFrom = FocusReturn(focus && !focusInside && focus->window() == window() ? focus : nullptr);
    if (m_content && m_content != content) {
        // Before the content hides: hiding the focused control would hand
        // the keyboard to the window's first control, heard on the way.
        if (!content && focusInside)
            giveFocusBack();
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = content;
    m_onOutsideClick = std::move(onOutsideClick);
    if (content) {
        // Heard as what it holds ("Task preview", "New task").
        setAccessibleName(content->accessibleName().isEmpty() ? Tr::tr("Side panel")
                                                              : content->accessibleName());
        content->setParent(this);
        content->show();
        m_strip->raise();
        show();
    } else {
        hide();
    }
    resizeEvent(nullptr);
    updateMonitor();
}

void BoardSidePanel::giveFocusBack()
{
    QWidget* back = std::exchange(m_cameFrom, FocusReturn()).target();
    if (back && !isAncestorOf(back))
        back->setFocus(Qt::OtherFocusReason);
}

void BoardSidePanel::clear()
{
    setContent(nullptr, {});
}

void BoardSidePanel::setOutsideClickEnabled(bool enabled)
{
    m_outsideEnabled = enabled;
    updateMonitor();
}

bool BoardSidePanel::contentHasChanges() const
{
    return m_content && HeldInput::anyHeld({m_content.data()});
}

void BoardSidePanel::updateMonitor()
{
    m_monitor->setEnabled(m_outsideEnabled && m_content);
}

void BoardSidePanel::setPanelWidth(int width)
{
    setFixedWidth(width);
}

void BoardSidePanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::card(palette()));
    painter.fillRect(QRect(0, 0, 1, height()), Theme::border(palette()));
}

void BoardSidePanel::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(1, 0, width() - 1, height());
    m_strip->setGeometry(0, 0, BoardStyle::sidePanelHandleWidth, height());
}

} // namespace zelvane
