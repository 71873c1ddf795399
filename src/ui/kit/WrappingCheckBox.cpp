#include "ui/kit/WrappingCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace zelvane {

namespace {

constexpr int wrapFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent)
{
    // Narrower than its one line and taller by as many lines as it wraps to.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred, QSizePolicy::CheckBox);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrappingCheckBox::labelIndent() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(), sizeHint());
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

bool WrappingCheckBox::wrapsAt(int width) const
{
    return width < sizeHint().width();
}

QSize WrappingCheckBox::minimumSizeHint() const
{
    int longestWord = 0;
    const QFontMetrics metrics = fontMetrics();
    for (const QString& word : text().split(u' ', Qt::SkipEmptyParts))
        longestWord = qMax(longestWord, metrics.horizontalAdvance(word));
    // The few pixels a style keeps after the label, as on one line.
    const int trailing = qMax(0, sizeHint().width() - labelIndent() - metrics.horizontalAdvance(text()));
    return {qMin(sizeHint().width(), labelIndent() + longestWord + trailing), sizeHint().height()};
}

int WrappingCheckBox::heightForWidth(int width) const
{
    const QSize oneLine = sizeHint();
    if (!wrapsAt(width))
        return oneLine.height();
    const QFontMetrics metrics = fontMetrics();
    const int room = qMax(1, width - labelIndent());
    const int lines = metrics.boundingRect(QRect(0, 0, room, 1 << 20), wrapFlags, text()).height();
    return oneLine.height() + qMax(0, lines - metrics.height());
}

void WrappingCheckBox::paintEvent(QPaintEvent* event)
{
    if (!wrapsAt(width())) {
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString label = option.text;
    // The box, without its label and the focus frame the style draws round it.
    QStyleOptionButton box = option;
    box.text.clear();
    box.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_CheckBox, box);

    QRect labelRect = rect();
    labelRect.setLeft(labelIndent());
    painter.drawItemText(labelRect, wrapFlags, option.palette, isEnabled(), label, QPalette::WindowText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = painter.fontMetrics().boundingRect(labelRect, wrapFlags, label).adjusted(-1, -1, 1, 1);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const
{
    // The whole label is pressable, however many lines it takes.
    return wrapsAt(width()) ? rect().contains(pos) : QCheckBox::hitButton(pos);
}

} // namespace zelvane
