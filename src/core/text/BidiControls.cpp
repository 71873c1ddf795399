#include "core/text/BidiControls.h"

namespace zelvane {

bool isBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069);
}

QString withoutBidiControls(const QString& text)
{
    // All of them are in the basic plane: no surrogate pair is split.
    QString out = text;
    out.removeIf([](QChar c) { return isBidiControl(c.unicode()); });
    return out;
}

} // namespace zelvane
