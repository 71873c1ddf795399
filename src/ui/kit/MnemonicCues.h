#pragma once

#include <QObject>

namespace zelvane {

// When mnemonics are underlined, as on the GNOME and KDE desktops: while Alt
// is held, while the menu bar holds the keyboard (Alt or F10), and in a menu
// opened meanwhile; not while the pointer is used alone. The application's
// style asks `shown()`, and every window is repainted when the answer changes.
class MnemonicCues : public QObject {
    Q_OBJECT

public:
    // Watches the application's key and focus events. Needs a QApplication;
    // calls after the first do nothing.
    static void install();

    static bool shown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit MnemonicCues(QObject* parent);
    void update();
    // Once the events being handled are through.
    void updateSoon();

    bool m_altDown = false;
    // Cues shown when a menu opened: they stay with it until it closes.
    bool m_menuCued = false;
    bool m_updatePending = false;
    // Alt was used since the pointer was last pressed.
    bool m_keyboardLast = false;
};

} // namespace zelvane
