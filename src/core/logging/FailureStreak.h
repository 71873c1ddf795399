#pragma once

#include <QLoggingCategory>
#include <QString>

namespace zelvane {

// Logs a background loop's failures once per streak: a warning when the loop
// starts failing and a note when it works again, not a line on every pass of
// a poll that keeps failing while the machine is offline.
class FailureStreak {
public:
    FailureStreak(const QLoggingCategory& category, QString loop);

    void failed(const QString& description);
    void succeeded();
    bool failing() const { return m_failing; }

private:
    const QLoggingCategory& m_category;
    QString m_loop;
    bool m_failing = false;
    int m_passes = 0;
};

} // namespace zelvane
