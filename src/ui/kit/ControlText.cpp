/*
 * Doubles each ampersand in a copy: "A && B" becomes "A &&&& B".
 */
#include "ui/kit/ControlText.h"

namespace zelvane {

QString controlText(const QString& data)
{
    QString text = data;
    text.replace(QLatin1Char('&'), QLatin1String("&&"));
    return text;
}

} // namespace zelvane
