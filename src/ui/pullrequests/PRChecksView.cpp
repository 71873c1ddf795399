/*
 * Builds the whole view once, in the constructor: a header with the combined state, then check
 * runs and commit statuses flattened into one list of rows. Each missing value gets a fallback
 * word before it reaches a row, so PRCheckRows receives a name and a state for every entry. A
 * later change of the checks needs a new view.
 */
#include "ui/pullrequests/PRChecksView.h"
#include "ui/kit/Text.h"

#include "core/platform/Tr.h"
#include "core/text/LinkAddress.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/pullrequests/PRCheckRows.h"
#include "ui/pullrequests/PullRequestStyle.h"

namespace zelvane {

QString PRChecksView::symbolFor(const QString& state)
{
    if (state == u"success" || state == u"completed")
        return QStringLiteral("checkmark.circle.fill");
    if (state == u"failure" || state == u"error" || state == u"cancelled")
        return QStringLiteral("xmark.circle.fill");
    return QStringLiteral("clock");
}

PRChecksView::PRChecksView(PRChecks ci, QWidget* parent) : QWidget(parent), m_ci(std::move(ci))
{
    // A missing combined status and one without a state both end as "unknown" in the header.
    const std::optional<QString> combined = m_ci.combined_status ? m_ci.combined_status->state : std::nullopt;
    QFont headerFont = Theme::font(Theme::TextStyle::callout, QFont::DemiBold);
    auto* header = Text(Tr::tr("Checks: ") + combined.value_or(QStringLiteral("unknown")), &Theme::ink)
                       .font(headerFont)
                       .make(this);
    header->setObjectName(QStringLiteral("checksHeader"));

    QList<PRCheckRows::Row> rows;
    const QList<PRCheckRun> runs = m_ci.check_runs.value_or(QList<PRCheckRun>());
    const QList<PRStatusItem> statuses = m_ci.combined_status
                                             ? m_ci.combined_status->statuses.value_or(QList<PRStatusItem>())
                                             : QList<PRStatusItem>();
    rows.reserve(runs.size() + statuses.size());
    // The conclusion wins over the status: a run with only the status "queued" shows "queued", one
    // that also has the conclusion "success" shows "success", and one with neither shows
    // "pending".
    for (const PRCheckRun& run : runs)
        rows.append({run.name.value_or(Tr::tr("Check")),
                     run.conclusion.value_or(run.status.value_or(QStringLiteral("pending"))),
                     LinkAddress::web(run.html_url)});
    for (const PRStatusItem& status : statuses)
        rows.append({status.context.value_or(Tr::tr("Status")),
                     status.state.value_or(QStringLiteral("pending")), LinkAddress::web(status.target_url)});
    // With no rows, no list widget is made. The emptiness test runs before the move, so it sees
    // the full list.
    layout::Column{
        layout::noMargins,
        layout::Spacing{PullRequestStyle::checksSpacing},
        header,
        rows.isEmpty() ? nullptr : new PRCheckRows(std::move(rows), this),
    }
        .attachTo(this);
}

} // namespace zelvane
