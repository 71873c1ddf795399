#pragma once

#include <QWidget>
#include <optional>

class QAbstractButton;

namespace zelvane {

class ErrorLine;

// What the pull-request sheets share: work that starts the first time the
// sheet is shown, Escape as the sheet's cancel action, Return as its default
// button (only while that is enabled), and closing through the overlay host.
class PullRequestSheet : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    // Once, when the sheet is first shown.
    virtual void appeared() {}
    // Escape; closes the sheet unless a sheet does more.
    virtual void cancelled() { leave(); }
    void setDefaultButton(QAbstractButton* button) { m_defaultButton = button; }
    void dismiss();
    // The sheet's own way out: asks first while it holds input (HeldInput).
    void leave();
    // The sheet's error line ("error"), made on the first call; the sheet
    // places it.
    ErrorLine* errorLine();
    void setError(const std::optional<QString>& error);

    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAbstractButton* m_defaultButton = nullptr;
    ErrorLine* m_error = nullptr;
    bool m_appeared = false;
};

} // namespace zelvane
