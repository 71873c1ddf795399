#pragma once

#include <QString>

namespace zelvane {

// The text without the characters at either end for which `drop` holds.
QString trimEnds(const QString& text, bool (*drop)(QChar));

// The text without the spaces and tabs at either end (every Unicode space
// separator counts as a space); line breaks stay. The column editor and the
// label manager trim names this way.
QString trimBlanks(const QString& text);

// The text without plain spaces and tabs at either end; line breaks and
// other spaces stay. Fields whose line breaks matter trim this way.
QString trimSpacesAndTabs(const QString& text);

} // namespace zelvane
