#pragma once

#include <QString>

namespace zelvane {

// The characters that change the direction text is shown in without
// showing themselves: the marks (U+200E, U+200F, U+061C), the embeddings
// and overrides (U+202A to U+202E) and the isolates (U+2066 to U+2069). In a
// file name they make "gnp.exe" read as "exe.png".
bool isBidiControl(char32_t c);

// The text without any of them.
QString withoutBidiControls(const QString& text);

} // namespace zelvane
