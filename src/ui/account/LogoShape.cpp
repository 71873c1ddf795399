/*
 * Holds two marks as SVG path data and turns such data into a QPainterPath. path() first splits
 * the text into letters and numbers, then walks the tokens with a cursor, keeping the command in
 * force and the current point, and finally scales the result from the 24-unit box to the
 * rectangle.
 */
#include "ui/account/LogoShape.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTransform>

namespace zelvane {

const QString& LogoShape::github()
{
    // A round badge with a cat's head (two ears) cut out of it, its neck open
    // to the lower edge: one outline, closed by the fill.
    static const QString mark = QStringLiteral(
        "M9 23.1c-5.57-1.5-9.16-6.9-8.4-12.61.76-5.72 5.63-9.99 11.4-9.99 5.77 0 10.64 4.27 11.4 9.99.76 "
        "5.72-2.83 11.11-8.4 12.61C15 21.9 15 20.6 15 19.6c0-1.4 2.6-2 "
        "2.8-4.2.3-1.3.6-2.8.3-4.3.4-1.5.2-3.8-.5-"
        "5.7-1.2 0-2.3.8-3.2 1.5-1.5-.4-3.3-.4-4.8 0-.9-.7-2-1.5-3.2-1.5-.7 1.9-.9 4.2-.5 5.7-.3 1.5 0 3 .3 "
        "4.3.2 2.2 2.8 2.8 2.8 4.2C9 20.6 9 21.9 9 23.1");
    return mark;
}

const QString& LogoShape::gitlab()
{
    // The fox head: a bevelled hexagon with two pointed ears.
    static const QString mark =
        QStringLiteral("M12 21.8 1.5 14.1 1.3 12.9 4.7 2.6 7.2 9.9 16.8 9.9 19.3 2.6 22.7 12.9 22.5 14.1Z");
    return mark;
}

QPainterPath LogoShape::path(const QRectF& rect) const
{
    // The pattern with a decimal point is tried first, so 23.1 stays one number. Numbers may
    // follow each other without a space: "4.2.3-1.3" splits into 4.2, .3 and -1.3.
    static const QRegularExpression tokenPattern(QStringLiteral("[MmCcZz]|[-+]?(?:\\d*\\.\\d+|\\d+)"));
    QStringList tokens;
    for (auto it = tokenPattern.globalMatch(m_path); it.hasNext();)
        tokens << it.next().captured();

    QPainterPath out;
    qsizetype cursor = 0;
    QChar command = QLatin1Char('M');
    QPointF current(0, 0);
    // True after a letter has been read: the next point of a move then starts a new subpath, and
    // the points after it draw lines.
    bool pendingMove = true;

    // A missing number at the very end reads as 0, never past the list.
    const auto number = [&]() -> qreal {
        if (cursor >= tokens.size())
            return 0;
        // A letter found where a number belongs fails to convert and counts as 0, but the cursor
        // still moves on. Each turn of the loop therefore uses up at least one token, and the loop
        // ends on malformed data too.
        bool ok = false;
        const qreal value = tokens[cursor++].toDouble(&ok);
        return ok ? value : 0;
    };
    const auto point = [&](bool relative) {
        // x and y are read in separate statements to fix their order; as arguments of one call
        // they could be evaluated in either order.
        const qreal x = number();
        const qreal y = number();
        return relative ? current + QPointF(x, y) : QPointF(x, y);
    };

    while (cursor < tokens.size()) {
        const QString& token = tokens[cursor];
        if (token.front().isLetter()) {
            command = token.front();
            ++cursor;
            if (command.toLower() == QLatin1Char('z')) {
                out.closeSubpath();
                pendingMove = true;
                continue;
            }
            pendingMove = true;
            if (cursor >= tokens.size())
                break;
        }
        if (command.toLower() == QLatin1Char('c')) {
            const bool relative = command == QLatin1Char('c');
            const QPointF c1 = point(relative);
            const QPointF c2 = point(relative);
            // All three points are relative to the start of the curve, so current changes after
            // the third. In the first curve of the GitHub mark, 9, 23.1 plus -8.4, -12.61 ends at
            // 0.6, 10.49.
            const QPointF end = point(relative);
            out.cubicTo(c1, c2, end);
            current = end;
        } else {
            const QPointF p = point(command == QLatin1Char('m'));
            if (pendingMove)
                out.moveTo(p);
            else
                out.lineTo(p);
            current = p;
            pendingMove = false;
        }
    }
    // The smaller side sets the scale, so the mark keeps its proportions: in a 48 × 36 rectangle s
    // is 1.5, and the point 12, 21.8 lands at 18, 32.7.
    const qreal s = qMin(rect.width(), rect.height()) / 24.0;
    return QTransform::fromScale(s, s).map(out);
}

} // namespace zelvane
