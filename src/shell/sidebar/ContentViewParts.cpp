/*
 * Hands out one shared, modifiable instance, built on the first call.
 */
#include "shell/sidebar/ContentViewParts.h"

ContentViewParts& ContentViewParts::installed()
{
    static ContentViewParts parts;
    return parts;
}
