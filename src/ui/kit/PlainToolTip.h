#pragma once

#include <QString>

namespace zelvane {

// A tooltip that shows `text` exactly as it stands: the service's and other
// users' names are never read as markup ("<b>" and "&" stay visible).
inline QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

} // namespace zelvane
