/*
 * Compares strings by code point: less normalises both sides, then lessCanonical does the
 * ordering.
 */
#include "core/pullrequests/TextOrder.h"

#include <QList>
#include <QStringView>

#include <algorithm>

namespace zelvane::TextOrder {

QString canonical(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

bool lessCanonical(const QString& a, const QString& b)
{
    // UTF-16 units would put U+1F600 (first unit D83D) before U+FF21; whole code points put it
    // after.
    const QList<uint> left = a.toUcs4();
    const QList<uint> right = b.toUcs4();
    return std::lexicographical_compare(left.cbegin(), left.cend(), right.cbegin(), right.cend());
}

bool less(const QString& a, const QString& b)
{
    return lessCanonical(canonical(a), canonical(b));
}

} // namespace zelvane::TextOrder
