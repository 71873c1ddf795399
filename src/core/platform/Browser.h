#pragma once

#include <QUrl>
#include <functional>

namespace zelvane {

// Opens addresses in the user's default browser. Tests put an opener of
// their own in its place to record the addresses instead.
namespace Browser {

using Opener = std::function<void(const QUrl&)>;

// Asks the desktop to open `url`; its answer is not looked at.
void open(const QUrl& url);

// Replaces how addresses are opened; an empty opener restores the desktop's.
// Returns the opener that was in place.
Opener setOpener(Opener opener);

} // namespace Browser

} // namespace zelvane
