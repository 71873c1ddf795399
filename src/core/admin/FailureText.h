#pragma once

#include <QString>
#include <exception>

namespace zelvane {

// The text a sheet or page shows for a failed request: an APIError's
// description; a reply the caller decoded itself reads as the client's
// "Unexpected response: …"; anything else as a generic failure.
QString failureText(const std::exception_ptr& failure);

} // namespace zelvane
