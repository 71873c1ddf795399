/*
 * Lays out a notification row once and then draws it from the stored result. The constructor moves
 * a running offset down the row, recording the top of each line it includes, and ends with the
 * total height. Painting reads those tops back without measuring the stack again, so a line added,
 * dropped or resized in one place must change in the other too. The title is cut by one shared
 * helper, so the drawn row and the spoken text carry the same title.
 */
#include "ui/notifications/NotificationRow.h"

#include "core/notifications/ElapsedTime.h"
#include "ui/kit/Icons.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LongText.h"
#include "ui/kit/Theme.h"
#include "ui/notifications/NotificationListStyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextOption>

#include <cmath>

namespace zelvane {

namespace {

using S = NotificationListStyle;

int lineHeight(const QFont& font)
{
    return QFontMetrics(font).height();
}

// A teammate's title of a megabyte would make a row of thousands of lines,
// laid out on every redraw of the list: it is cut as every title a label
// shows is, and wraps within that.
QString shownTitle(const BoardNotification& event)
{
    return LongText::forWrappingLabel(event.taskTitle);
}

} // namespace

// Keeps a reference to the event, not a copy, so the event must outlive any later call to paint().
// The board flag is combined with the presence of a name here, which is what lets paint()
// dereference boardName after testing m_showsBoard alone.
NotificationRow::NotificationRow(const BoardNotification& event, bool showsBoard, int width,
                                 const QPalette& palette)
    : m_event(event), m_showsBoard(showsBoard && event.boardName), m_width(width), m_palette(palette)
{
    const int textWidth = width - 2 * S::rowInsetX;
    int y = S::rowInsetY;
    if (m_showsBoard) {
        m_boardTop = y;
        y += lineHeight(S::boardFont()) + S::lineSpacing;
    }

    // "headline title": the headline muted, the title bold in the text colour.
    const QString headline = event.headline() + QLatin1Char(' ');
    const QString title = shownTitle(event);
    m_main = std::make_unique<QTextLayout>(headline + title, S::mainFont());
    QTextOption option;
    // Breaks inside a word only when the word is wider than the line; with plain word wrapping, a
    // long unbroken title would run past the row's edge.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_main->setTextOption(option);
    QTextCharFormat headlineFormat;
    headlineFormat.setForeground(Theme::muted(palette));
    QTextCharFormat titleFormat;
    titleFormat.setFontWeight(QFont::Bold);
    titleFormat.setForeground(Theme::ink(palette));
    // The ranges must meet exactly. The headline string already includes its trailing space, so a
    // headline of 8 characters gives a muted range of 9 from position 0, and the bold title starts
    // at 9.
    m_main->setFormats({QTextLayout::FormatRange{0, int(headline.size()), headlineFormat},
                        QTextLayout::FormatRange{int(headline.size()), int(title.size()), titleFormat}});
    m_main->beginLayout();
    qreal mainHeight = 0;
    // The width must be set before the next createLine(), because it decides how much text this
    // line takes and where the next begins. An invalid line means the text is used up.
    for (QTextLine line = m_main->createLine(); line.isValid(); line = m_main->createLine()) {
        line.setLineWidth(textWidth);
        line.setPosition(QPointF(0, mainHeight));
        mainHeight += line.height();
    }
    m_main->endLayout();
    m_mainTop = y;
    // Rounded up so that the lines below never overlap a fractional text height: 40.3 becomes 41.
    m_mainHeight = int(std::ceil(mainHeight));
    y += m_mainHeight + S::lineSpacing;

    // Without a detail no space is reserved and m_detailTop stays 0; paint() tests the same
    // condition before using it.
    if (event.detail()) {
        m_detailTop = y;
        y += lineHeight(S::detailFont()) + S::lineSpacing;
    }
    m_timeTop = y;
    y += lineHeight(S::timeFont()) + S::rowInsetY;
    // The divider lies below the bottom inset and counts towards the height, so stacked rows do
    // not cover each other's dividers.
    m_height = y + S::divider;
}

// Draws in row coordinates, with the origin moved to topLeft. Everything set on the painter is
// undone by the final restore(), so the next row starts from the caller's state.
void NotificationRow::paint(QPainter& p, const QPointF& topLeft, const Paint& how) const
{
    const QPalette& pal = m_palette;
    p.save();
    p.translate(topLeft);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rowRect(0, 0, m_width, m_height - S::divider);
    if (how.highlighted)
        p.fillRect(rowRect, Theme::fill(pal));
    const qreal x = S::rowInsetX;
    const qreal textWidth = m_width - 2 * S::rowInsetX;

    if (m_showsBoard) {
        p.setFont(S::boardFont());
        p.setPen(Theme::muted(pal));
        // Upper-cased before it is cut, since capitals are usually wider and a width measured on
        // the original letters would not fit.
        const QString name =
            LongText::elidedLine(m_event.boardName->toUpper(), QFontMetrics(S::boardFont()), int(textWidth));
        p.drawText(QRectF(x, m_boardTop, textWidth, lineHeight(S::boardFont())),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, name);
    }

    p.setPen(Theme::ink(pal));
    m_main->draw(&p, QPointF(x, m_mainTop));

    if (const auto detail = m_event.detail()) {
        const bool changes = m_event.isChangesRequested();
        const QColor color = changes ? Theme::warning(pal) : Theme::primary(pal);
        const QFont font = S::detailFont();
        const int h = lineHeight(font);
        // QFont::pixelSize() returns -1 for a font sized in points, so the detail font must be
        // sized in pixels for this to work.
        const qreal icon = font.pixelSize() + KitStyle::symbolOverTextSize;
        Icons::paint(p, QRectF(x, m_detailTop + (h - icon) / 2, icon, icon),
                     changes ? QStringLiteral("exclamationmark.circle") : QStringLiteral("arrow.right"),
                     color);
        // The symbol and its gap come out of the text's width. With a 16-pixel symbol and a gap of
        // 4, the text starts 20 pixels further right and is cut 20 pixels narrower.
        const qreal textX = x + icon + S::detailSymbolGap;
        p.setFont(font);
        p.setPen(color);
        p.drawText(QRectF(textX, m_detailTop, textWidth - (textX - x), h),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   LongText::elidedLine(*detail, QFontMetrics(font), int(textWidth - (textX - x))));
    }

    const QFont timeFont = S::timeFont();
    const int h = lineHeight(timeFont);
    qreal timeX = x;
    if (how.unread) {
        p.setPen(Qt::NoPen);
        p.setBrush(Theme::destructive(pal));
        // Dividing by 2.0 keeps half pixels: a dot of 8 in a line of 15 sits 3.5 below the line's
        // top, not 3.
        p.drawEllipse(QRectF(x, m_timeTop + (h - S::unreadDot) / 2.0, S::unreadDot, S::unreadDot));
        timeX += S::unreadDot + S::timeSpacing;
    }
    p.setFont(timeFont);
    p.setPen(Theme::muted(pal));
    p.drawText(QRectF(timeX, m_timeTop, textWidth - (timeX - x), h),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, timeText(m_event, how.now));

    p.fillRect(QRectF(0, m_height - S::divider, m_width, S::divider), Theme::border(pal));
    p.restore();
}

QString NotificationRow::timeText(const BoardNotification& event, const QDateTime& now)
{
    return elapsedText(event.date(), now);
}

// Joins only the parts that exist, so a missing board or detail leaves no stray comma. The order
// follows the drawn row from top to bottom, with the unread state, drawn as a dot, put into words
// last.
QString NotificationRow::spokenText(const BoardNotification& event, bool showsBoard, bool unread,
                                    const QDateTime& now)
{
    QStringList parts;
    if (showsBoard && event.boardName)
        parts << *event.boardName;
    parts << event.headline() + QLatin1Char(' ') + shownTitle(event);
    if (const auto detail = event.detail())
        parts << *detail;
    parts << timeText(event, now);
    if (unread)
        parts << QStringLiteral("unread");
    return parts.join(QStringLiteral(", "));
}

} // namespace zelvane
