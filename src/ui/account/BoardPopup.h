#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class QBoxLayout;

namespace zelvane {

class AppState;
class BoardStore;

// A popup that hosts one tool of the open board over the main window. It
// shows the tool while a usable board store is active and the "Select a
// board first" placeholder otherwise, switching at once as the selection and
// the active store change; the tool is rebuilt only when the board it is for
// changes. Escape and the popup's own close buttons leave it: while the tool
// holds input they ask first (HeldInput).
class BoardPopup : public QWidget {
    Q_OBJECT

public:
    using Close = std::function<void()>;

protected:
    BoardPopup(AppState& app, Close close, QWidget* parent);

    // The id of the board the tool is for; empty when there is none.
    virtual QString usableBoard() const = 0;
    // The tool for the active store (usableBoard() is not empty).
    virtual QWidget* makeTool() = 0;
    // The placeholder when no board is usable.
    virtual QWidget* makePlaceholder() = 0;

    // Call once the subclass is built.
    void updateContent();
    void keyPressEvent(QKeyEvent* event) override;
    // The popup's own way out: runs the close action, asking first while
    // the tool holds input.
    void leave();

    AppState& m_app;
    Close m_close;
    QBoxLayout* m_body;

private:
    QPointer<QWidget> m_content;
    QString m_key;
    bool m_built = false;
};

} // namespace zelvane
