#pragma once

#include <QDateTime>
#include <QString>

namespace zelvane {

// How long ago `then` was, seen from `now`, in the largest whole unit:
// "12 sec ago", "5 min ago", "3 hr ago", "1 day ago", "2 wk ago", "4 mo ago",
// "3 yr ago". Under a second, and any time after `now` (another machine's
// clock running ahead), reads "now".
QString elapsedText(const QDateTime& then, const QDateTime& now);

} // namespace zelvane
