/*
 * Shows choices as rows, with the data held in one model and the drawing done by one delegate.
 * ChoiceList passes the choices and the chosen ids to ChoiceListModel; ChoiceDelegate reads them
 * back by role and asks the list itself for its gap, look and focus. Clicks and keys meet in
 * press, which only emits picked or toggled; a mark changes when the owner calls setChosen. The
 * row height comes from rowHeight alone, for both the delegate and the list's own size hint, so
 * rows and list height agree.
 */
#include "ui/kit/ChoiceList.h"

#include "core/text/ShownText.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LongText.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"

#include <QAbstractListModel>
#include <QHash>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidgetAction>

namespace zelvane {

namespace {

// Carries the choice's id, so press can tell from an index alone which choice was meant.
constexpr int choiceIdRole = Qt::UserRole;
// Only the first and last rows decide how wide the list asks to be: a long list
// costs no more to place than a short one.
constexpr int choiceRowsMeasured = 100;

} // namespace

// Keeps the choices and the chosen ids apart: replacing the choices leaves the ids in place, so a
// row whose id comes back is still marked.
class ChoiceListModel : public QAbstractListModel {
public:
    ChoiceListModel(bool checkable, QObject* parent) : QAbstractListModel(parent), m_checkable(checkable) {}

    int rowCount(const QModelIndex& parent = {}) const override
    {
        // A flat list: a valid parent is a row, and rows have no children.
        return parent.isValid() ? 0 : int(m_choices.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_choices.size())
            return {};
        const ChoiceList::Choice& choice = m_choices.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::AccessibleTextRole:
            return choice.text;
        case Qt::ToolTipRole:
            return choice.toolTip.isEmpty() ? QVariant() : QVariant(plainToolTip(choice.toolTip));
        case Qt::DecorationRole:
            return choice.dotted ? QVariant(colorFromHex(choice.dotColor).value_or(Theme::primary()))
                                 : QVariant();
        case Qt::CheckStateRole:
            // In a list of picks no row has a check state, whatever ids setChosen was given.
            if (!m_checkable)
                return {};
            return m_chosen.contains(choice.id) ? Qt::Checked : Qt::Unchecked;
        case choiceIdRole:
            return choice.id;
        default:
            return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (m_checkable)
            flags |= Qt::ItemIsUserCheckable;
        return flags;
    }

    void setChoices(QList<ChoiceList::Choice> choices)
    {
        beginResetModel();
        m_choices = std::move(choices);
        // The row numbers belong to the old choices; emptying the index makes rowOf build it again
        // from the new ones.
        m_rows.clear();
        endResetModel();
    }

    const QList<ChoiceList::Choice>& choices() const { return m_choices; }

    void setChosen(const QSet<QString>& ids)
    {
        // The same set again costs no repaint, so an owner may answer every signal with setChosen.
        if (ids == m_chosen)
            return;
        m_chosen = ids;
        // An empty list has no last row to name in the signal. Otherwise all rows are reported, as
        // the old and new sets are not compared row by row.
        if (!m_choices.isEmpty())
            emit dataChanged(index(0), index(int(m_choices.size()) - 1), {Qt::CheckStateRole});
    }

    bool isChosen(const QString& id) const { return m_chosen.contains(id); }

    int rowOf(const QString& id) const
    {
        // Made the first time a row is looked for by id, not with the list.
        if (m_rows.isEmpty() && !m_choices.isEmpty()) {
            m_rows.reserve(m_choices.size());
            // Goes backwards so that the first row wins when an id occurs twice, because insert
            // replaces an earlier entry. For the ids a, b, a it stores row 2 for a, then 1 for b,
            // then 0 over the 2, and rowOf answers 0 for a.
            for (qsizetype row = m_choices.size() - 1; row >= 0; --row)
                m_rows.insert(m_choices.at(row).id, int(row));
        }
        return m_rows.value(id, -1);
    }

private:
    bool m_checkable;
    QList<ChoiceList::Choice> m_choices;
    QSet<QString> m_chosen;
    // Row by id, empty until rowOf first needs it; mutable because that lookup is const.
    mutable QHash<QString, int> m_rows;
};

namespace {

// Paints a row from left to right, with x moving past each part that is present: inset, mark, dot,
// then the text in what is left. The widths it steps over are added up again in
// ChoiceList::sizeHint.
class ChoiceDelegate : public QStyledItemDelegate {
public:
    ChoiceDelegate(ChoiceList::Mark mark, ChoiceList* list)
        : QStyledItemDelegate(list), m_mark(mark), m_list(list)
    {
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const QPalette& pal = option.palette;
        const bool enabled = option.state.testFlag(QStyle::State_Enabled);
        // The current row counts only while the list has the focus, so neither the highlight nor
        // the ring stays behind when the keyboard goes elsewhere.
        const bool current = index == m_list->currentIndex() && m_list->hasFocus();
        const bool menuLook = m_list->menuLook();
        // The item's rectangle includes the gap below the row. Taking it off here keeps the
        // highlight, the ring and the centre line on the row itself.
        const QRect row = option.rect.adjusted(0, 0, 0, -m_list->rowGap());
        if (menuLook && enabled && (option.state.testFlag(QStyle::State_MouseOver) || current)) {
            p->setPen(Qt::NoPen);
            p->setBrush(Theme::withAlpha(Theme::primary(pal), 0.14));
            p->drawRoundedRect(QRectF(row), 6, 6);
        }
        int x = row.left() + (menuLook ? KitStyle::choiceMenuInset : 0);
        const int cy = row.center().y();
        // A missing check state converts to 0, which is Qt::Unchecked, so a list of picks needs no
        // case of its own.
        const bool chosen = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        if (m_mark == ChoiceList::Mark::checkBox) {
            QStyleOptionButton box;
            box.initFrom(m_list);
            box.state = (chosen ? QStyle::State_On : QStyle::State_Off) |
                        (enabled ? QStyle::State_Enabled : QStyle::State_None);
            box.rect = QRect(x, cy - KitStyle::choiceMarkSide / 2, KitStyle::choiceMarkSide,
                             KitStyle::choiceMarkSide);
            m_list->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, p, m_list);
            x += KitStyle::choiceMarkSide + KitStyle::choiceMarkSpacing;
        } else if (m_mark == ChoiceList::Mark::checkMark) {
            Icons::paint(*p,
                         QRectF(x, cy - KitStyle::choiceMarkSide / 2, KitStyle::choiceMarkSide,
                                KitStyle::choiceMarkSide),
                         chosen ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
                         chosen ? Theme::primary(pal) : Theme::muted(pal));
            x += KitStyle::choiceMarkSide + KitStyle::choiceMarkSpacing;
        }
        // The model gives an invalid value for a row without a dot; its text then starts further
        // left, with no empty space kept for one.
        if (const QVariant dot = index.data(Qt::DecorationRole); dot.isValid()) {
            p->setPen(Qt::NoPen);
            p->setBrush(dot.value<QColor>());
            p->drawEllipse(QRectF(x, cy - KitStyle::choiceDotSide / 2.0, KitStyle::choiceDotSide,
                                  KitStyle::choiceDotSide));
            x += KitStyle::choiceDotSide + KitStyle::choiceDotSpacing;
        }
        // A name of any length: only what a line can show is laid out.
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect textRect(x, row.top(), row.right() - x - (menuLook ? KitStyle::choiceMenuInset : 0),
                             row.height());
        p->setFont(option.font);
        p->setPen(enabled ? Theme::ink(pal) : Theme::muted(pal));
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    LongText::elidedLine(text, option.fontMetrics, textRect.width()));
        if (current && m_list->showsFocusRing()) {
            p->setPen(QPen(Theme::accent(pal), 2));
            p->setBrush(Qt::NoBrush);
            p->drawRoundedRect(QRectF(row).adjusted(1, 1, -1, -1), 5, 5);
        }
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The same height for every row, without looking at the index: the view's uniform item
        // sizes rely on that.
        return QSize(option.rect.width(), m_list->rowHeight());
    }

    // The list decides what a press does, for the whole row.
    bool editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return false;
    }

private:
    ChoiceList::Mark m_mark;
    // Also the delegate's parent, so it is there for as long as the delegate; its settings are
    // read at each paint, not copied.
    ChoiceList* m_list;
};

} // namespace

// The model is checkable exactly when the rows carry a mark. The model and the delegate are both
// children of the list, which deletes them with itself.
ChoiceList::ChoiceList(Mark mark, QWidget* parent)
    : QListView(parent), m_mark(mark), m_model(new ChoiceListModel(mark != Mark::none, this))
{
    setModel(m_model);
    setItemDelegate(new ChoiceDelegate(mark, this));
    // Lets the view take one row's size for all, which keeps the layout of a long list cheap. It
    // holds only while the delegate's sizeHint does not depend on the row.
    setUniformItemSizes(true);
    setFrameShape(QFrame::NoFrame);
    // Being chosen is the model's own state, not a selection; the view's current index serves just
    // as the keyboard's place.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    connect(this, &QAbstractItemView::clicked, this, &ChoiceList::press);
}

void ChoiceList::setChoices(QList<Choice> choices)
{
    m_model->setChoices(std::move(choices));
    // The size hint is worked out from the rows, so the layout around the list has to ask for it
    // again.
    updateGeometry();
}

qsizetype ChoiceList::count() const
{
    return m_model->choices().size();
}

void ChoiceList::setChosen(const QSet<QString>& ids)
{
    m_model->setChosen(ids);
}

bool ChoiceList::isChosen(const QString& id) const
{
    return m_model->isChosen(id);
}

int ChoiceList::rowOf(const QString& id) const
{
    return m_model->rowOf(id);
}

void ChoiceList::setRowGap(int gap)
{
    m_rowGap = gap;
    // The gap is part of each item's height, so the view must place its rows anew before the
    // list's own height is asked for.
    doItemsLayout();
    updateGeometry();
}

void ChoiceList::setMaximumListHeight(int pixels)
{
    m_maximumHeight = pixels;
    updateGeometry();
}

void ChoiceList::setMenuLook(bool on)
{
    m_menuLook = on;
    // The highlight is drawn from the hover state, which has to follow the pointer with no button
    // held down.
    setMouseTracking(on);
    viewport()->setAttribute(Qt::WA_Hover, on);
    doItemsLayout();
    updateGeometry();
}

QWidgetAction* ChoiceList::addTo(QMenu* menu)
{
    // A menu's list reads as the menu's own entries: lit as the pointer
    // moves, no room between rows, and no taller than a menu of a dozen
    // entries.
    setMenuLook(true);
    setRowGap(0);
    setMaximumListHeight(360);
    auto* action = new QWidgetAction(menu);
    action->setDefaultWidget(this);
    menu->addAction(action);
    // Once the menu shows (and whatever filled the list as it opened has
    // run), the keyboard goes to the first row, so the arrows move among the
    // rows and Space chooses.
    connect(menu, &QMenu::aboutToShow, this, [this, menu, action] {
        // A zero timer runs once control is back in the event loop, after the other aboutToShow
        // handlers. With the list as its context, it is dropped if the list is destroyed first.
        QTimer::singleShot(0, this, [this, menu, action] {
            // By the time the timer fires the menu may have closed again, or the list's entry may
            // be hidden; the focus then stays where it is.
            if (!menu->isVisible() || !action->isVisible())
                return;
            scrollToTop();
            setCurrentIndex(m_model->index(0, 0));
            menu->setActiveAction(action);
            setFocus(Qt::PopupFocusReason);
        });
    });
    return action;
}

int ChoiceList::rowHeight() const
{
    // The taller of text and mark decides, so a small font does not crowd the mark and a large one
    // is not cut off.
    const int content = qMax(fontMetrics().height(), KitStyle::choiceMarkSide) +
                        (m_menuLook ? KitStyle::choiceMenuRowRoom : KitStyle::choiceRowRoom);
    return content + m_rowGap;
}

QSize ChoiceList::sizeHint() const
{
    const QList<Choice>& choices = m_model->choices();
    int widest = 0;
    bool dots = false;
    const QFontMetrics metrics = fontMetrics();
    // The first rows and the last (names numbered in order grow longest at
    // the end).
    const qsizetype count = choices.size();
    // After the hundredth row it jumps to the last hundred. With 250 rows it measures 0 to 99,
    // then 150 to 249; with 120 the jump goes to row 100, so no row is skipped or measured twice.
    for (qsizetype i = 0; i < count;
         i = i + 1 == choiceRowsMeasured ? qMax(i + 1, count - choiceRowsMeasured) : i + 1) {
        widest = qMax(widest, metrics.horizontalAdvance(ShownText::line(choices.at(i).text, 60)));
        dots = dots || choices.at(i).dotted;
    }
    // The room before the text, made up of the same mark, dot and inset widths that
    // ChoiceDelegate::paint uses; a change to one needs the same change in the other.
    const int lead = (m_mark == Mark::none ? 0 : KitStyle::choiceMarkSide + KitStyle::choiceMarkSpacing) +
                     (dots ? KitStyle::choiceDotSide + KitStyle::choiceDotSpacing : 0) +
                     (m_menuLook ? 2 * KitStyle::choiceMenuInset : 0);
    // The last row needs no gap below it: three rows of 24 with a gap of 8 take 3 * 32 - 8 = 88
    // pixels. An empty list has no gap to take off and comes to 0.
    const int rows = rowHeight() * int(choices.size()) - (choices.isEmpty() ? 0 : m_rowGap);
    return {qBound(KitStyle::choiceListMinWidth, lead + widest + KitStyle::choiceTextSlack,
                   KitStyle::choiceListMaxWidth),
            qMin(rows, m_maximumHeight)};
}

QSize ChoiceList::minimumSizeHint() const
{
    // A layout may squeeze the width down to 80, where names are elided, but not the height.
    return {80, sizeHint().height()};
}

// Reports a row without changing it. For toggles it sends the opposite of the model's present
// state, so pressing a chosen row asks for false, and pressing again before the owner answers asks
// for false again.
void ChoiceList::press(const QModelIndex& index)
{
    if (!index.isValid())
        return;
    const QString id = index.data(choiceIdRole).toString();
    if (m_mark == Mark::none)
        emit picked(id);
    else
        emit toggled(id, !m_model->isChosen(id));
}

void ChoiceList::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Space || (m_mark == Mark::none && (key == Qt::Key_Return || key == Qt::Key_Enter))) {
        if (currentIndex().isValid()) {
            press(currentIndex());
            event->accept();
            return;
        }
    }
    // Return belongs to the form (its default action) where it picks nothing.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // A list of picks gets here only when it has no current row. Ignoring the event lets it go
        // up to the parent widget.
        event->ignore();
        return;
    }
    // Remembered so the focus ring hears of a key only when that key moved the current row, by
    // arrows or by typed letters.
    const QModelIndex before = currentIndex();
    QListView::keyPressEvent(event);
    if (currentIndex() != before)
        m_focusRing.keyUsed();
}

void ChoiceList::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Two quick presses on a row are two presses, as on a check box: the
    // second is not swallowed as a double click.
    mousePressEvent(event);
}

void ChoiceList::focusInEvent(QFocusEvent* event)
{
    m_focusRing.focusIn(event);
    // The keyboard lands on a row, so a screen reader hears one.
    if (!currentIndex().isValid() && m_model->rowCount() > 0)
        setCurrentIndex(m_model->index(0, 0));
    QListView::focusInEvent(event);
}

} // namespace zelvane
