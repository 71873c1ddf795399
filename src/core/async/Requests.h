#pragma once

#include "core/async/Detached.h"
#include "core/logging/Log.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>

namespace zelvane {

// The requests of one owner (a screen, a sheet, a store), and the one place
// that decides whether a coroutine may still resume into it.
//
// The owner holds a `Requests` as a member. Every coroutine it starts goes
// through `start`, and every await inside that coroutine goes through
// `settle`: the awaited work runs to its end (a write the user started is
// sent whatever happens to the screen), and the coroutine resumes only while
// the owner exists and is still in the era the work began in. Otherwise
// `settle` throws `RequestDropped`, which ends the coroutine before it can
// touch the owner; the runner takes it quietly. `restart()` begins a new era:
// a newer reload that replaces the earlier ones, a stopped loop, a sign-out.
//
// A coroutine that settles its awaits catches errors by type
// (`const APIError&`, `const std::exception&`), never with `catch (...)`,
// so that `RequestDropped` passes through. It takes an awaited value into a
// local first (`const auto reply = co_await m_requests.settle(…);`), never
// straight into a member: with GCC 12, `m_x = co_await …` touches the
// owner on the way out even when the await throws, so a dropped request
// would reach into a freed owner.
class Requests {
public:
    // Where the coroutine stood when it began: the owner and its era.
    class Ticket {
    public:
        Ticket() = default;
        bool current() const { return m_owner && m_era && *m_era == m_value; }
        // Throws RequestDropped when the owner is gone or in a newer era.
        void check() const
        {
            if (!current())
                throw RequestDropped();
        }

    private:
        friend class Requests;
        Ticket(QObject* owner, std::shared_ptr<const quint64> era, const QLoggingCategory* category)
            : m_owner(owner), m_era(std::move(era)), m_value(m_era ? *m_era : 0), m_category(category)
        {
        }
        QPointer<QObject> m_owner;
        std::shared_ptr<const quint64> m_era;
        quint64 m_value = 0;
        const QLoggingCategory* m_category = nullptr;
    };

    explicit Requests(QObject* owner, const QLoggingCategory& category = lcUi())
        : m_owner(owner), m_category(&category)
    {
    }
    Requests(const Requests&) = delete;
    Requests& operator=(const Requests&) = delete;

    // Starts `task` bound to the owner. A failure reaches `onError` while
    // the owner lives and is logged under the owner's category otherwise.
    template <typename T> void start(QCoro::Task<T> task, DetachedErrorHandler onError = {}) const
    {
        runDetached(m_owner, std::move(task), std::move(onError), *m_category);
    }

    // A new era: work begun before no longer resumes into the owner.
    void restart() { ++*m_era; }

    Ticket ticket() const { return Ticket(m_owner, m_era, m_category); }

    // Awaits `task` to its end, then goes on only while the ticket taken
    // now is still current (an error of the task too: it reaches the
    // coroutine only while there is someone to show it, and is logged
    // otherwise, as nobody is left to see it).
    template <typename T> QCoro::Task<T> settle(QCoro::Task<T> task) const
    {
        return settleWith(ticket(), std::move(task));
    }

    template <typename T> static QCoro::Task<T> settleWith(Ticket ticket, QCoro::Task<T> task)
    {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            try {
                co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            dropUnlessCurrent(ticket, failure);
            if (failure)
                std::rethrow_exception(failure);
        } else {
            std::optional<T> value;
            try {
                value.emplace(co_await std::move(task));
            } catch (...) {
                failure = std::current_exception();
            }
            dropUnlessCurrent(ticket, failure);
            if (failure)
                std::rethrow_exception(failure);
            co_return std::move(*value);
        }
    }

private:
    static void dropUnlessCurrent(const Ticket& ticket, const std::exception_ptr& failure)
    {
        if (ticket.current())
            return;
        if (failure && ticket.m_category)
            qCWarning(*ticket.m_category).noquote()
                << "A request failed after its screen moved on:" << Log::describe(failure);
        throw RequestDropped();
    }

    QObject* m_owner;
    const QLoggingCategory* m_category;
    std::shared_ptr<quint64> m_era = std::make_shared<quint64>(0);
};

} // namespace zelvane
