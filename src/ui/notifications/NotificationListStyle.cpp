/*
 * Gives each kind of text in the notification list its theme font, asked of Theme on every call
 * and not stored here.
 */
#include "ui/notifications/NotificationListStyle.h"

#include "ui/kit/Theme.h"

namespace zelvane {

QFont NotificationListStyle::titleFont()
{
    return Theme::font(Theme::TextStyle::body, QFont::DemiBold);
}

QFont NotificationListStyle::boardFont()
{
    return Theme::font(Theme::TextStyle::caption2, QFont::DemiBold);
}

QFont NotificationListStyle::mainFont()
{
    return Theme::font(Theme::TextStyle::callout);
}

QFont NotificationListStyle::detailFont()
{
    return Theme::font(Theme::TextStyle::caption, QFont::Medium);
}

QFont NotificationListStyle::timeFont()
{
    return Theme::font(Theme::TextStyle::caption2);
}

QFont NotificationListStyle::emptyFont()
{
    // The same style as mainFont(), but a separate role: changing one leaves the other.
    return Theme::font(Theme::TextStyle::callout);
}

} // namespace zelvane
