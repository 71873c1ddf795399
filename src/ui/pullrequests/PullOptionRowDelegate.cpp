/*
 * Paints a list entry as a title line over a caption line, with a rounded highlight behind them
 * when the entry is hovered or selected. The height that sizeHint reports and the positions that
 * paint uses come from the same fonts, paddings and line gap, so a change to one must be made in
 * the other or the lines will no longer fit the row.
 */
#include "ui/pullrequests/PullOptionRowDelegate.h"

#include "ui/kit/Theme.h"
#include "ui/pullrequests/PullRequestStyle.h"

#include <QPainter>
#include <QPainterPath>

namespace zelvane {

QSize PullOptionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QFontMetrics title(option.font);
    const QFontMetrics caption(Theme::font(Theme::TextStyle::caption));
    return {PullRequestStyle::optionRowHintWidth, PullRequestStyle::optionRowPaddingY * 2 + title.height() +
                                                      PullRequestStyle::optionRowLineGap + caption.height()};
}

void PullOptionRowDelegate::paint(QPainter* p, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    // Paired with restore() at the end: the painter is shared between rows, so a disabled row's
    // opacity would otherwise fade the rows after it.
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QPalette& palette = option.palette;
    const bool enabled = option.state & QStyle::State_Enabled;
    // The inset keeps highlights of neighbouring rows apart: a 200 by 40 row gets a 196 by 38
    // shape.
    const QRectF row = QRectF(option.rect).adjusted(2, 1, -2, -1);
    if (enabled && (option.state & (QStyle::State_MouseOver | QStyle::State_Selected))) {
        QColor hover = Theme::accent(palette);
        // Selection outranks hover, so a row that is both gets the stronger 0.16 tint.
        hover.setAlphaF(option.state & QStyle::State_Selected ? 0.16 : 0.08);
        p->setPen(Qt::NoPen);
        p->setBrush(hover);
        p->drawRoundedRect(row, 6, 6);
    }
    if (!enabled)
        p->setOpacity(0.5);

    const QRect inner =
        option.rect.adjusted(PullRequestStyle::optionRowPaddingX, PullRequestStyle::optionRowPaddingY,
                             -PullRequestStyle::optionRowPaddingX, -PullRequestStyle::optionRowPaddingY);
    const QFontMetrics titleMetrics(option.font);
    const QFont captionFont = Theme::font(Theme::TextStyle::caption);
    const QFontMetrics captionMetrics(captionFont);

    p->setFont(option.font);
    p->setPen(Theme::ink(palette));
    const QString title = index.data(Qt::DisplayRole).toString();
    // The text is cut with the same metrics and width it is drawn with, so a long title ends in an
    // ellipsis inside the padding.
    p->drawText(QRect(inner.left(), inner.top(), inner.width(), titleMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                titleMetrics.elidedText(title, Qt::ElideRight, inner.width()));

    p->setFont(captionFont);
    p->setPen(Theme::muted(palette));
    const QString subtitle = index.data(SubtitleRole).toString();
    p->drawText(QRect(inner.left(), inner.top() + titleMetrics.height() + PullRequestStyle::optionRowLineGap,
                      inner.width(), captionMetrics.height()),
                Qt::AlignLeft | Qt::AlignVCenter,
                captionMetrics.elidedText(subtitle, Qt::ElideRight, inner.width()));
    p->restore();
}

} // namespace zelvane
