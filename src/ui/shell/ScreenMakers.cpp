/*
 * Holds one shared set of screen makers, built on first use.
 */
#include "ui/shell/ScreenMakers.h"

namespace zelvane {

ScreenMakers& ScreenMakers::installed()
{
    static ScreenMakers parts;
    return parts;
}

} // namespace zelvane
