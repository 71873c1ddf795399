/*
 * Translates a review action into the texts the composer shows and the names the service and the
 * icons use. Each translation is a switch over the cases without a default, and a value outside
 * the enum falls through to an empty string. Reading an action back goes the other way by
 * searching allCases, so a new case has to be added to the enum, to the switches and to that list.
 */
#include "core/workspace/ReviewAction.h"

#include "core/platform/Tr.h"

namespace zelvane {

QString ReviewAction::rawValue() const
{
    switch (m_case) {
    case approve:
        return QStringLiteral("approve");
    case requestChanges:
        return QStringLiteral("requestChanges");
    case close:
        return QStringLiteral("close");
    case merge:
        return QStringLiteral("merge");
    }
    return {};
}

QString ReviewAction::title() const
{
    switch (m_case) {
    case approve:
        return Tr::tr("Approve PR");
    case requestChanges:
        return Tr::tr("Request changes");
    case close:
        return Tr::tr("Close PR");
    case merge:
        return Tr::tr("Merge PR");
    }
    return {};
}

QString ReviewAction::detail() const
{
    switch (m_case) {
    case approve:
        return Tr::tr("Submit an approval to the provider.");
    case requestChanges:
        return Tr::tr("Send a changes-requested review. On GitLab this posts a note.");
    case close:
        return Tr::tr("Close the pull request.");
    case merge:
        return Tr::tr("Merge the pull request.");
    }
    return {};
}

QString ReviewAction::submitLabel() const
{
    switch (m_case) {
    case approve:
        return Tr::tr("Send Approval");
    case requestChanges:
        return Tr::tr("Send Request Changes");
    case close:
        return Tr::tr("Close Pull Request");
    case merge:
        return Tr::tr("Merge Pull Request");
    }
    return {};
}

QString ReviewAction::symbol() const
{
    switch (m_case) {
    case approve:
        return QStringLiteral("checkmark.circle.fill");
    case requestChanges:
        return QStringLiteral("pencil.circle");
    case close:
        return QStringLiteral("xmark.circle");
    case merge:
        return QStringLiteral("arrow.triangle.merge");
    }
    return {};
}

QString ReviewAction::postFlag() const
{
    // These become member names in the JSON body of a posted comment, so changing one changes what
    // the service receives. They differ from the raw values except for "requestChanges".
    switch (m_case) {
    case approve:
        return QStringLiteral("approvePR");
    case requestChanges:
        return QStringLiteral("requestChanges");
    case close:
        return QStringLiteral("closePR");
    case merge:
        return QStringLiteral("mergePR");
    }
    return {};
}

std::optional<ReviewAction> ReviewAction::fromRawValue(QStringView rawValue)
{
    // Comparing against rawValue keeps both directions in step without a second table. "Approve"
    // or an empty text matches nothing.
    for (const ReviewAction action : allCases())
        if (action.rawValue() == rawValue)
            return action;
    return std::nullopt;
}

QList<ReviewAction> ReviewAction::allCases()
{
    // TaskWorkspaceStore::postComment also walks this list to write its flags; a case left out
    // here would be neither readable nor sent.
    return {approve, requestChanges, close, merge};
}

} // namespace zelvane
