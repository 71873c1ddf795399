/*
 * Keeps the one set of screen makers, created empty on the first call and shared by reference.
 */
#include "ui/shell/ContentViewParts.h"

namespace zelvane {

ContentViewParts& ContentViewParts::installed()
{
    static ContentViewParts parts;
    return parts;
}

} // namespace zelvane
