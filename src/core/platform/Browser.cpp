/*
 * Passes addresses to one replaceable function shared by the whole process, or to the desktop
 * while that function is empty.
 */
#include "core/platform/Browser.h"

#include <QDesktopServices>

namespace zelvane {

namespace {

Browser::Opener& currentOpener()
{
    static Browser::Opener opener;
    return opener;
}

} // namespace

namespace Browser {

void open(const QUrl& url)
{
    if (const Opener& opener = currentOpener())
        opener(url);
    else
        QDesktopServices::openUrl(url);
}

Opener setOpener(Opener opener)
{
    Opener previous = std::move(currentOpener());
    // Needed even for an empty opener: a moved-from std::function has no specified content.
    currentOpener() = std::move(opener);
    return previous;
}

} // namespace Browser

} // namespace zelvane
