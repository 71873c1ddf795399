#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zelvane {

// The fixed vocabulary around columns: the six column types, the types the
// service manages by itself, and the nine column colour names.
struct ColumnType {
    struct Entry {
        QString value;
        QString title;
        QString help;
        friend bool operator==(const Entry&, const Entry&) = default;
    };

    // The six types in the order the column editor offers them; the normal
    // column's value is the empty text.
    static const QList<Entry>& all();
    // "pr_approved", "pr_merged", "pr_closed", "address_issues".
    static const QSet<QString>& managed();
    // "slate", "blue", "green", "amber", "red", "purple", "indigo", "pink", "zinc".
    static const QStringList& colors();
};

} // namespace zelvane
