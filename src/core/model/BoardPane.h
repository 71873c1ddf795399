#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringView>
#include <optional>

namespace zelvane {

// The places of the main window that menus, buttons and links can ask for:
// the workspace, the open-pull-request popup, the label manager and the pages
// of the settings panel. Compares and hashes by case.
class BoardPane {
    Q_GADGET

public:
    enum Case { workspace, openPR, members, boardSettings, gitConnect, profile, labels, security, legal };
    Q_ENUM(Case)

    constexpr BoardPane() = default;
    constexpr BoardPane(Case value) : m_case(value) {}

    constexpr Case value() const { return m_case; }
    // Compares, switches and hashes as its case.
    constexpr operator Case() const { return m_case; }

    // The case name, e.g. "boardSettings"; also the pane's identity in lists.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    // The name shown in the settings panel's list and searched there.
    QString title() const;
    // The symbol name shown beside the title (an icon key, not a file).
    QString symbol() const;

    // The pane whose raw value is exactly `rawValue` (case-sensitive).
    static std::optional<BoardPane> fromRawValue(QStringView rawValue);
    // Every pane, in declaration order.
    static QList<BoardPane> allCases();

private:
    Case m_case = workspace;
};

inline size_t qHash(BoardPane pane, size_t seed = 0)
{
    return ::qHash(int(pane.value()), seed);
}

} // namespace zelvane
