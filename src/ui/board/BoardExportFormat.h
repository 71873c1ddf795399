#pragma once

namespace zelvane {

// The file kinds a board can be exported as.
enum class BoardExportFormat { png, pdf };

} // namespace zelvane
