#pragma once

#include "ui/kit/Button.h"

namespace zelvane {

class Spinner;

// A themed button whose label gives way to a small spinner while its request
// runs. It keeps its size, so nothing around it moves; the owner decides
// whether it is enabled.
class BusyButton : public Button {
    Q_OBJECT

public:
    BusyButton(const QString& text, ControlEmphasis emphasis, QWidget* parent = nullptr);

    bool isBusy() const { return m_busy; }
    void setBusy(bool busy);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeSpinner();

    Spinner* m_spinner;
    bool m_busy = false;
};

} // namespace zelvane
