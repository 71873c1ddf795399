#pragma once

#include <QUrl>

namespace zelvane {

// Fixed outside pages, opened in the default browser. They never follow
// ZELVANE_BASE_URL.
namespace AppLinks {
// The maker's support form with this product selected.
const QUrl& support();
// The home page of the documentation site.
const QUrl& docs();
// The service's terms and conditions and privacy policy, on the built-in
// service address.
const QUrl& terms();
const QUrl& privacy();
// The standard licence agreement the legal page lists.
const QUrl& appleEULA();
} // namespace AppLinks

} // namespace zelvane
