/*
 * Decides whether a profile's name and email address may be saved.
 */
#include "core/account/ProfileForm.h"

#include "core/text/TrimBlanks.h"

#include <QRegularExpression>

namespace zelvane::ProfileForm {

bool isValid(const QString& name, const QString& email)
{
    if (trimBlanks(name).isEmpty())
        return false;
    // The option lets \s match Unicode spaces too, so a no-break space inside the address fails.
    static const QRegularExpression pattern(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(email).hasMatch();
}

} // namespace zelvane::ProfileForm
