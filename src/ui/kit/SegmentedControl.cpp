/*
 * Shows a row of mutually exclusive text segments on a shared rounded track and reports the one
 * the user picks. A button group holds the choice, its ids being the positions in the list of
 * segments. A click travels from a segment through the group to the activated signal, while a
 * choice set from code moves the checked state without that signal. The control paints the track,
 * and the segments paint themselves over it.
 */
#include "ui/kit/SegmentedControl.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/FocusRing.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Surface.h"
#include "ui/kit/Theme.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QFocusEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QStyleOptionFocusRect>

namespace zelvane {

namespace {

class Segment : public QAbstractButton {
public:
    Segment(const QString& text, QWidget* parent) : QAbstractButton(parent)
    {
        QAbstractButton::setText(text);
        setCheckable(true);
        // One of a set: heard as a radio button, not a check box.
        setAutoExclusive(true);
        // Tab reaches a segment, but a click leaves the keyboard focus where it was.
        setFocusPolicy(Qt::TabFocus);
        // Entering and leaving cause a repaint, which the text colour needs because paintEvent
        // picks it by underMouse().
        setAttribute(Qt::WA_Hover);
        setFont(Surface::font(ControlSize::small));
    }

    QSize sizeHint() const override
    {
        const SurfaceMetrics m = Surface::metrics(ControlSize::small);
        const QFontMetrics fm(font());
        return {fm.horizontalAdvance(text()) + 2 * m.horizontalPadding + KitStyle::segmentOutlineRoom,
                fm.height() + 2 * m.verticalPadding};
    }
    // The same as the hint, so a layout does not squeeze a segment below the width of its text.
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = palette();
        // Half a unit in, a pen one wide stays inside the widget: at a width of 80 the path runs
        // from 0.5 to 79.5 and the stroke from 0 to 80.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked()) {
            QPainterPath path;
            // The radius is less by the track's inset, so the curve follows the track's corner
            // around it.
            path.addRoundedRect(r, Surface::cornerRadius - KitStyle::segmentTrackInset,
                                Surface::cornerRadius - KitStyle::segmentTrackInset);
            p.fillPath(path, Theme::card(pal));
            p.setPen(QPen(Theme::border(pal), 1));
            p.drawPath(path);
        }
        p.setPen(isChecked() || underMouse() ? Theme::ink(pal) : Theme::muted(pal));
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
        if (m_focusRing.shows(this)) {
            QPainterPath focus;
            focus.addRoundedRect(r.adjusted(1, 1, -1, -1),
                                 Surface::cornerRadius - KitStyle::segmentTrackInset,
                                 Surface::cornerRadius - KitStyle::segmentTrackInset);
            p.setPen(QPen(Theme::primary(pal), 1.5));
            p.drawPath(focus);
        }
    }
    void focusInEvent(QFocusEvent* event) override
    {
        // The ring gets the event itself before the base class does, as paintEvent later asks it
        // whether to show.
        m_focusRing.focusIn(event);
        QAbstractButton::focusInEvent(event);
    }

private:
    FocusRing m_focusRing;
};

} // namespace

SegmentedControl::SegmentedControl(const QString& title, const QStringList& segments, QWidget* parent)
    : QWidget(parent), m_group(new QButtonGroup(this))
{
    setAccessibleName(title);
    setAccessibleRole(this, QAccessible::Grouping);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    std::vector<layout::Item> row;
    for (int i = 0; i < segments.size(); ++i) {
        auto* segment = new Segment(segments.at(i), this);
        m_group->addButton(segment, i);
        row.emplace_back(segment);
    }
    layout::Row{layout::Margins{KitStyle::segmentTrackInset}, layout::noSpacing, std::move(row)}.attachTo(
        this);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idClicked, this, &SegmentedControl::activated);
}

int SegmentedControl::currentIndex() const
{
    // Gives -1 while no segment is checked, as right after construction, which checks none.
    return m_group->checkedId();
}

void SegmentedControl::setCurrentIndex(int index)
{
    // Holds back the group's own signals during the change. An index without a segment finds no
    // button, and the earlier choice stays.
    const QSignalBlocker block(m_group);
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(true);
}

void SegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath track;
    track.addRoundedRect(QRectF(rect()), Surface::cornerRadius, Surface::cornerRadius);
    p.fillPath(track, Theme::fill(palette()));
}

} // namespace zelvane
