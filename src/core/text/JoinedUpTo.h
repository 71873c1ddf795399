#pragma once

#include <QStringList>

namespace zelvane {

// The parts joined with ", " until the text would pass `limit` visible
// characters, and then " +N" for the N parts left out: "Design, UI +99998".
// The first part always shows, cut to the limit where it is longer. For a
// line of names a teammate can make as many as they like (labels,
// assignees).
QString joinedUpTo(const QStringList& parts, qsizetype limit);

} // namespace zelvane
