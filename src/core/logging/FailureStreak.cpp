/*
 * Keeps m_failing and m_passes between calls, so that only a change of state writes a log line.
 */
#include "core/logging/FailureStreak.h"

namespace zelvane {

FailureStreak::FailureStreak(const QLoggingCategory& category, QString loop)
    : m_category(category), m_loop(std::move(loop))
{
}

void FailureStreak::failed(const QString& description)
{
    // Counted before the early return: three failures in a row log one warning, and the recovery
    // then reports 3 passes.
    ++m_passes;
    if (m_failing)
        return;
    m_failing = true;
    qCWarning(m_category).noquote() << m_loop << "started failing:" << description;
}

void FailureStreak::succeeded()
{
    if (!m_failing)
        return;
    qCInfo(m_category).noquote() << m_loop << "works again after" << m_passes << "failed passes";
    m_failing = false;
    m_passes = 0;
}

} // namespace zelvane
