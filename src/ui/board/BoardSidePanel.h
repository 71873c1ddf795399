#pragma once

#include "ui/kit/FocusReturn.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zelvane {

class PanelOutsideClickMonitor;

// The side panel of the board workspace: a divider, the panel's content on
// the card colour, and an 8-point strip along its leading edge that resizes
// it. An outside click closes it (and is consumed) while that is enabled and
// the content holds no input (HeldInput); a panel holding input lets the
// click through.
class BoardSidePanel : public QWidget {
    Q_OBJECT

public:
    explicit BoardSidePanel(QWidget* parent = nullptr);

    // Shows `content` (the panel takes it), replacing and deleting the one
    // before. `onOutsideClick` runs for a click outside the panel. Content
    // that goes while it holds the keyboard hands it back to the control
    // that had it when the panel opened, where that can still take it.
    void setContent(QWidget* content, std::function<void()> onOutsideClick);
    QWidget* content() const { return m_content; }
    // Removes and deletes the content; the panel hides.
    void clear();

    // Whether outside clicks may close the panel (not while the full task
    // view or the edit panel is open over the window).
    void setOutsideClickEnabled(bool enabled);
    // Whether the content holds input it would lose (HeldInput).
    bool contentHasChanges() const;

    // The width the panel shows, set by the board screen.
    void setPanelWidth(int width);

signals:
    // A resize drag moved by `translation` points (negative: to the left).
    void resizeDragged(double translation);
    void resizeFinished();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateMonitor();
    void giveFocusBack();

    QPointer<QWidget> m_content;
    // Where the keyboard was when the panel opened (a card, the search
    // field, a sidebar row): closing the panel goes back there.
    FocusReturn m_cameFrom;
    QWidget* m_strip;
    PanelOutsideClickMonitor* m_monitor;
    std::function<void()> m_onOutsideClick;
    bool m_outsideEnabled = true;
};

} // namespace zelvane
