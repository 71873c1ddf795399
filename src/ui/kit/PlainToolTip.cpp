#include "ui/kit/PlainToolTip.h"

#include <QTextDocument>

namespace zelvane {

QString plainToolTip(const QString& text)
{
    return text.isEmpty() ? QString() : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace zelvane
