#pragma once

#include <QString>

namespace zelvane {

// Asks the main window for the share sheet of one board. The board's
// identifier is also the request's identity.
struct ShareBoardRequest {
    QString id;

    friend bool operator==(const ShareBoardRequest&, const ShareBoardRequest&) = default;
};

} // namespace zelvane
