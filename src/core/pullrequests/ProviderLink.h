#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace zelvane {

// Addresses that come from a git provider or a CI service (a request's page,
// a check's details) are opened only when they are absolute http or https
// addresses with a host; anything else is no address, and the control that
// would open it is not shown.
namespace ProviderLink {

std::optional<QUrl> webAddress(const std::optional<QString>& text);

} // namespace ProviderLink

} // namespace zelvane
