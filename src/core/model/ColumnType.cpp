/*
 * Holds three fixed tables, each built on the first call of its function and then handed out by
 * reference for the rest of the program. Nothing in the code ties the tables together: the type
 * values are spelled out separately in all() and managed(), so a change to one has to be carried
 * into the other by hand.
 */
#include "core/model/ColumnType.h"

#include "core/platform/Tr.h"

namespace zelvane {

const QList<ColumnType::Entry>& ColumnType::all()
{
    // Titles and help texts keep what Tr::tr returned on the first call; a later change of
    // language does not reach them.
    static const QList<Entry> entries{
        {QString(), Tr::tr("Normal Column"),
         Tr::tr("A plain list. Tasks only move when someone drags them.")},
        {QStringLiteral("pull_request"), Tr::tr("Pull Request Column"),
         Tr::tr("Tasks need a linked pull request before they can be moved in.")},
        {QStringLiteral("pr_approved"), Tr::tr("PR Approved Column"),
         Tr::tr("Receives tasks automatically when their pull request is approved.")},
        {QStringLiteral("address_issues"), Tr::tr("Address Issues Column"),
         Tr::tr("Receives tasks automatically when a reviewer requests changes.")},
        {QStringLiteral("pr_closed"), Tr::tr("PR Closed Column"),
         Tr::tr("Receives tasks automatically when their pull request is closed without merging.")},
        {QStringLiteral("pr_merged"), Tr::tr("PR Merged Column"),
         Tr::tr("Receives tasks automatically when their pull request is merged.")},
    };
    return entries;
}

const QSet<QString>& ColumnType::managed()
{
    // Two of the six types stay out: the normal column's empty value and "pull_request".
    // Column::isManaged() looks types up here, and the match is exact, case included.
    static const QSet<QString> types{QStringLiteral("pr_approved"), QStringLiteral("pr_merged"),
                                     QStringLiteral("pr_closed"), QStringLiteral("address_issues")};
    return types;
}

const QStringList& ColumnType::colors()
{
    static const QStringList names{QStringLiteral("slate"),  QStringLiteral("blue"), QStringLiteral("green"),
                                   QStringLiteral("amber"),  QStringLiteral("red"),  QStringLiteral("purple"),
                                   QStringLiteral("indigo"), QStringLiteral("pink"), QStringLiteral("zinc")};
    return names;
}

} // namespace zelvane
