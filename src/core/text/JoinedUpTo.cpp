/*
 * Builds a line from whole parts, stopping at the first that does not fit.
 */
#include "core/text/JoinedUpTo.h"

#include "core/markdown/MarkdownLongText.h"

namespace zelvane {

QString joinedUpTo(const QStringList& parts, qsizetype limit)
{
    const QString separator = QStringLiteral(", ");
    QString out;
    qsizetype shown = 0;
    for (const QString& part : parts) {
        // With limit 10, "Design" and "UI" make exactly 10 and stay; a third part ends the loop,
        // and " +1" goes past the limit.
        if (shown > 0 && out.size() + separator.size() + part.size() > limit)
            break;
        if (shown > 0)
            out += separator;
        out += MarkdownLongText::shortened(part, limit);
        ++shown;
    }
    if (shown < parts.size())
        out += QStringLiteral(" +") + QString::number(parts.size() - shown);
    return out;
}

} // namespace zelvane
