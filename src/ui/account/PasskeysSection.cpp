#include "ui/account/PasskeysSection.h"

#include "core/session/AppState.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QVBoxLayout>

namespace zelvane {

PasskeysSection::PasskeysSection(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("passkeysSection"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new ThemedLabel(QStringLiteral("No passkeys yet."), &Theme::muted,
                                      Theme::font(Theme::TextStyle::callout), this));
}

} // namespace zelvane
