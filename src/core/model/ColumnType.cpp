#include "core/model/ColumnType.h"

namespace zelvane {

const QList<ColumnType::Entry>& ColumnType::all()
{
    static const QList<Entry> entries{
        {QString(), QStringLiteral("Normal Column"),
         QStringLiteral("A plain list. Tasks only move when someone drags them.")},
        {QStringLiteral("pull_request"), QStringLiteral("Pull Request Column"),
         QStringLiteral("Tasks need a linked pull request before they can be moved in.")},
        {QStringLiteral("pr_approved"), QStringLiteral("PR Approved Column"),
         QStringLiteral("Receives tasks automatically when their pull request is approved.")},
        {QStringLiteral("address_issues"), QStringLiteral("Address Issues Column"),
         QStringLiteral("Receives tasks automatically when a reviewer requests changes.")},
        {QStringLiteral("pr_closed"), QStringLiteral("PR Closed Column"),
         QStringLiteral("Receives tasks automatically when their pull request is closed without merging.")},
        {QStringLiteral("pr_merged"), QStringLiteral("PR Merged Column"),
         QStringLiteral("Receives tasks automatically when their pull request is merged.")},
    };
    return entries;
}

const QSet<QString>& ColumnType::managed()
{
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
