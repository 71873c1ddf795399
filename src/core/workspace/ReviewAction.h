#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <optional>

namespace zelvane {

// The review action that may go with a comment on a task whose pull or merge
// request is linked; the service carries it out on the provider. Compares,
// switches and hashes as its case.
class ReviewAction {
public:
    enum Case { approve, requestChanges, close, merge };

    constexpr ReviewAction(Case value) : m_case(value) {}

    constexpr Case value() const { return m_case; }
    constexpr operator Case() const { return m_case; }

    // The case name ("requestChanges"); also its identity.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // "Approve PR", … as the composer's tile shows it.
    QString title() const;
    // The one-line explanation under the title.
    QString detail() const;
    // The send button's text while the action is chosen.
    QString submitLabel() const;
    // The symbol name of the tile (an icon key).
    QString symbol() const;
    // The member of the comment post that is true for this action.
    QString postFlag() const;

    // Exactly one of the raw values (case-sensitive), else none.
    static std::optional<ReviewAction> fromRawValue(QStringView rawValue);
    // The four, in declaration order.
    static QList<ReviewAction> allCases();

private:
    Case m_case;
};

inline size_t qHash(ReviewAction action, size_t seed = 0)
{
    return ::qHash(int(action.value()), seed);
}

} // namespace zelvane
