#pragma once

#include "ui/kit/ZVButton.h"

namespace zelvane {

class ZVSpinner;

// A themed button whose label gives way to a small spinner while its request
// runs. It keeps its size, so nothing around it moves; the owner decides
// whether it is enabled.
class BusyButton : public ZVButton {
    Q_OBJECT

public:
    BusyButton(const QString& text, ZVControlEmphasis emphasis, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    ZVSpinner* m_spinner;
    bool m_busy = false;
};

} // namespace zelvane
