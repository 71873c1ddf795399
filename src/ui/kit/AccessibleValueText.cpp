/*
 * Answers range queries on the value, clamped to its length, as one run without attributes.
 */
#include "ui/kit/AccessibleValueText.h"

namespace zelvane {

QString AccessibleValueText::text(int startOffset, int endOffset) const
{
    const QString value = valueText();
    const int start = qBound(0, startOffset, int(value.size()));
    // A negative end means the rest; of "To Do", (3, 99) gives "Do" and (4, 2) nothing.
    const int end = endOffset < 0 ? int(value.size()) : qBound(start, endOffset, int(value.size()));
    return value.mid(start, end - start);
}

QString AccessibleValueText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

} // namespace zelvane
