#pragma once

#include <QToolButton>

namespace zelvane {

// The borderless "xmark" button that closes a panel, popup, preview or
// banner. `name` ("Close Settings", "Close preview", "Close") is its tooltip
// and what assistive tools read; the symbol follows the palette.
class CloseButton : public QToolButton {
    Q_OBJECT

public:
    explicit CloseButton(const QString& name, QWidget* parent = nullptr, int symbolSize = 14);
};

} // namespace zelvane
