#pragma once

#include <QString>

namespace zelvane::AppVersion {

// The program's own version ("0.1") and build number, fixed when the build
// was configured; empty when unknown.
QString shortVersion();
QString buildNumber();

// "Version " + short version + " (" + build + ")", an em dash standing in
// for each part that is empty.
QString footerText(const QString& shortVersion, const QString& buildNumber);

} // namespace zelvane::AppVersion
