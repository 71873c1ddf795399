#pragma once

#include <QString>

// Asks the main window for the share sheet of one board. The board's
// identifier is also the request's identity.
struct ShareBoardRequest {
    QString id;

    friend bool operator==(const ShareBoardRequest&, const ShareBoardRequest&) = default;
};
