#pragma once

#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QPointer>
#include <QString>
#include <optional>

namespace zelvane {

// Where a screen says what went wrong: plain text, wrapped and selectable (to
// copy it into a report), hidden while there is no error, and told to
// screen readers as it appears. Callout text in the
// destructive colour unless the screen asks for a smaller style, or for the
// muted colour where a failure only means a list could not be offered.
class ErrorLine : public ThemedLabel {
    Q_OBJECT

public:
    // `name` is the object name tests and screens find the line by.
    explicit ErrorLine(QWidget* parent, const QString& name = QStringLiteral("errorText"),
                       Theme::TextStyle style = Theme::TextStyle::callout, Role role = &Theme::destructive);

    // A line with a warning symbol before it, in a row named `rowName` that
    // shows and hides with the line; the row is what a layout holds.
    static ErrorLine* marked(const QString& rowName, QWidget* parent);

    // What a layout holds: the marked row, or the line itself.
    QWidget* row();

    // Shows the error, or hides the line when there is none (or it is empty).
    void setError(const std::optional<QString>& error);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keeps a new error set while a part of the screen around the line is
    // hidden, to be told as that part shows; and lets it go.
    void hold();
    void letGo();

    QWidget* m_row = nullptr;
    // While an error is held: the innermost part of the window on show
    // around the line's hidden part. As it hides, the screen that held the
    // error has closed, and the error is no longer told.
    QPointer<QWidget> m_heldIn;
};

} // namespace zelvane
