#pragma once

#include "core/pullrequests/PRChecks.h"

#include <QWidget>

namespace zelvane {

// The CI state of a linked request: "Checks: " + the combined state, then one
// row per check run and one per commit status, in the order received. A row
// shows a state icon, the check's name and, for a usable web address, a
// "Details" button that opens it in the browser (the rows are painted by
// PRCheckRows, so thousands of checks build at once). It holds no state of
// its own beyond the value it was given.
class PRChecksView : public QWidget {
    Q_OBJECT

public:
    explicit PRChecksView(PRChecks ci, QWidget* parent = nullptr);

    const PRChecks& ci() const { return m_ci; }

    // The icon of a state word, compared exactly: "checkmark.circle.fill" for
    // success and completed, "xmark.circle.fill" for failure, error and
    // cancelled, "clock" for anything else.
    static QString symbolFor(const QString& state);

private:
    PRChecks m_ci;
};

} // namespace zelvane
