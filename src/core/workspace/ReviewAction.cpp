#include "core/workspace/ReviewAction.h"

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
        return QStringLiteral("Approve PR");
    case requestChanges:
        return QStringLiteral("Request changes");
    case close:
        return QStringLiteral("Close PR");
    case merge:
        return QStringLiteral("Merge PR");
    }
    return {};
}

QString ReviewAction::detail() const
{
    switch (m_case) {
    case approve:
        return QStringLiteral("Submit an approval to the provider.");
    case requestChanges:
        return QStringLiteral("Send a changes-requested review. On GitLab this posts a note.");
    case close:
        return QStringLiteral("Close the pull request.");
    case merge:
        return QStringLiteral("Merge the pull request.");
    }
    return {};
}

QString ReviewAction::submitLabel() const
{
    switch (m_case) {
    case approve:
        return QStringLiteral("Send Approval");
    case requestChanges:
        return QStringLiteral("Send Request Changes");
    case close:
        return QStringLiteral("Close Pull Request");
    case merge:
        return QStringLiteral("Merge Pull Request");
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
    for (const ReviewAction action : allCases())
        if (action.rawValue() == rawValue)
            return action;
    return std::nullopt;
}

QList<ReviewAction> ReviewAction::allCases()
{
    return {approve, requestChanges, close, merge};
}

} // namespace zelvane
