/*
 * Hands out the version and build texts compiled in as macros, and joins two such texts into a
 * footer.
 */
#include "core/platform/AppVersion.h"

#include "core/platform/Tr.h"

#ifndef ZELVANE_VERSION
// Keeps the file compiling without a configured version; a configured one must be a quoted
// literal, as QStringLiteral requires.
#define ZELVANE_VERSION ""
#endif
#ifndef ZELVANE_BUILD
#define ZELVANE_BUILD ""
#endif

namespace zelvane::AppVersion {

QString shortVersion()
{
    return QStringLiteral(ZELVANE_VERSION);
}

QString buildNumber()
{
    return QStringLiteral(ZELVANE_BUILD);
}

QString footerText(const QString& shortVersion, const QString& buildNumber)
{
    const QString dash = QStringLiteral("—");
    return Tr::tr("Version ") + (shortVersion.isEmpty() ? dash : shortVersion) + QStringLiteral(" (") +
           (buildNumber.isEmpty() ? dash : buildNumber) + QLatin1Char(')');
}

} // namespace zelvane::AppVersion
