#include "ui/notifications/NotificationListStyle.h"

#include "ui/kit/Theme.h"

namespace zelvane {

namespace {

QFont weighted(Theme::TextStyle style, QFont::Weight weight)
{
    QFont f = Theme::font(style);
    f.setWeight(weight);
    return f;
}

} // namespace

QFont NotificationListStyle::titleFont()
{
    return weighted(Theme::TextStyle::body, QFont::DemiBold);
}

QFont NotificationListStyle::boardFont()
{
    return weighted(Theme::TextStyle::caption2, QFont::DemiBold);
}

QFont NotificationListStyle::mainFont()
{
    return Theme::font(Theme::TextStyle::callout);
}

QFont NotificationListStyle::detailFont()
{
    return weighted(Theme::TextStyle::caption, QFont::Medium);
}

QFont NotificationListStyle::timeFont()
{
    return Theme::font(Theme::TextStyle::caption2);
}

QFont NotificationListStyle::emptyFont()
{
    return Theme::font(Theme::TextStyle::callout);
}

} // namespace zelvane
