#include "core/account/ProfileForm.h"

#include <QRegularExpression>

namespace zelvane::ProfileForm {

namespace {

bool isBlank(const QString& text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t'))
            return false;
    }
    return true;
}

} // namespace

bool isValid(const QString& name, const QString& email)
{
    if (isBlank(name))
        return false;
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(email).hasMatch();
}

} // namespace zelvane::ProfileForm
