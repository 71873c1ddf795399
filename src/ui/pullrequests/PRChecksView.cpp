#include "ui/pullrequests/PRChecksView.h"

#include "core/platform/Browser.h"
#include "core/pullrequests/ProviderLink.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/kit/ZVButton.h"
#include "ui/kit/ZVSymbol.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvane {

namespace {

ZVSymbol::Role roleFor(const QString& state)
{
    if (state == u"success" || state == u"completed")
        return &Theme::success;
    if (state == u"failure" || state == u"error" || state == u"cancelled")
        return &Theme::destructive;
    return &Theme::muted;
}

} // namespace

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
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);

    const std::optional<QString> combined = m_ci.combined_status ? m_ci.combined_status->state : std::nullopt;
    QFont headerFont = Theme::font(Theme::TextStyle::callout);
    headerFont.setWeight(QFont::DemiBold);
    auto* header = new ThemedLabel(QStringLiteral("Checks: ") + combined.value_or(QStringLiteral("unknown")),
                                   &Theme::ink, headerFont, this);
    header->setObjectName(QStringLiteral("checksHeader"));
    layout->addWidget(header);

    for (const PRCheckRun& run : m_ci.check_runs.value_or(QList<PRCheckRun>()))
        addRow(run.name.value_or(QStringLiteral("Check")),
               run.conclusion.value_or(run.status.value_or(QStringLiteral("pending"))), run.html_url);
    if (m_ci.combined_status) {
        for (const PRStatusItem& status : m_ci.combined_status->statuses.value_or(QList<PRStatusItem>()))
            addRow(status.context.value_or(QStringLiteral("Status")), status.state.value_or(QStringLiteral("pending")),
                   status.target_url);
    }
}

void PRChecksView::addRow(const QString& name, const QString& state, const std::optional<QString>& link)
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("checkRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto* icon = new ZVSymbol(symbolFor(state), 14, roleFor(state), row);
    icon->setObjectName(QStringLiteral("checkState"));
    icon->setAccessibleName(state);
    icon->setToolTip(plainToolTip(state));
    layout->addWidget(icon, 0, Qt::AlignVCenter);

    auto* label = new ThemedLabel(name, &Theme::ink, Theme::font(Theme::TextStyle::callout), row);
    label->setObjectName(QStringLiteral("checkName"));
    label->setWordWrap(true);
    layout->addWidget(label, 1, Qt::AlignVCenter);

    if (const std::optional<QUrl> url = ProviderLink::webAddress(link)) {
        auto* details = new ZVButton(QStringLiteral("Details"), row);
        details->setObjectName(QStringLiteral("checkDetails"));
        details->setControlSize(ZVControlSize::small);
        details->setToolTip(plainToolTip(url->toString()));
        connect(details, &QAbstractButton::clicked, this, [address = *url] { Browser::open(address); });
        layout->addWidget(details, 0, Qt::AlignVCenter);
    }
    static_cast<QVBoxLayout*>(QWidget::layout())->addWidget(row);
}

} // namespace zelvane
