#include "ui/kit/PageHeader.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace zelvane {

QWidget* pageHeader(const QString& title, const QString& subtitle, QWidget* trailing, QWidget* parent)
{
    auto* header = new QWidget(parent);
    header->setObjectName(QStringLiteral("pageHeader"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    auto* titleLabel = Text(title, &Theme::ink).font(Theme::heading(24)).heading().make(header);
    titleLabel->setObjectName(QStringLiteral("pageHeaderTitle"));
    auto* subtitleLabel = Text(subtitle, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(header);
    subtitleLabel->setObjectName(QStringLiteral("pageHeaderSubtitle"));
    texts->addWidget(titleLabel);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    row->addSpacing(8);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignTop);
    return header;
}

} // namespace zelvane
