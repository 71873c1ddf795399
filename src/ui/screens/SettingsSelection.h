#pragma once

#include "core/model/BoardPane.h"

#include <QObject>
#include <optional>

namespace zelvane {

// The settings panel's pane, owned by the main window and shared with the
// panel: the panel shows and changes it, the window opens the panel while it
// holds a pane and closes it when it holds none. Every write is announced,
// also an equal one.
class SettingsSelection : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    const std::optional<BoardPane>& pane() const { return m_pane; }
    void setPane(std::optional<BoardPane> pane)
    {
        m_pane = pane;
        emit paneChanged();
    }

signals:
    void paneChanged();

private:
    std::optional<BoardPane> m_pane;
};

} // namespace zelvane
