#pragma once

#include <QObject>
#include <QPointer>

namespace zelvane {

// A counter of eras: an owner advances it whenever earlier work must no
// longer apply (a sign-out, a new board, a stop), and work that awaits takes
// a guard first.
class Epoch {
public:
    quint64 value() const { return m_value; }
    void advance() { ++m_value; }

private:
    quint64 m_value = 0;
};

// Taken before an await; afterwards says whether the owner still exists and
// is still in the era the work began in. Use it after every co_await that
// resumes into the owner.
class EpochGuard {
public:
    EpochGuard(QObject* owner, const Epoch& epoch) : m_owner(owner), m_epoch(&epoch), m_value(epoch.value())
    {
    }

    bool current() const { return m_owner && m_epoch->value() == m_value; }
    bool alive() const { return !m_owner.isNull(); }

private:
    QPointer<QObject> m_owner;
    const Epoch* m_epoch;
    quint64 m_value;
};

} // namespace zelvane
