#include "ui/kit/UnavailableContentView.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QPainter>
#include <QVBoxLayout>

namespace zelvane {

UnavailableContentView::UnavailableContentView(const QString& title, const QString& symbol,
                                               const QString& description, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(6);
    layout->addStretch(1);
    auto* icon = new Symbol(symbol, 40, &Theme::muted, this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);
    layout->addSpacing(6);
    m_title = Text(title, &Theme::ink).font(Theme::heading(17)).heading().wrap().make(this);
    m_title->setAlignment(Qt::AlignHCenter);
    layout->addWidget(m_title);
    m_description = Text(description, &Theme::muted).wrap().make(this);
    m_description->setAlignment(Qt::AlignHCenter);
    m_description->setVisible(!description.isEmpty());
    layout->addWidget(m_description);
    layout->addStretch(1);
}

void UnavailableContentView::setDescription(const QString& description)
{
    m_description->setText(description);
    m_description->setVisible(!description.isEmpty());
}

QString UnavailableContentView::title() const
{
    return m_title->text();
}

QString UnavailableContentView::description() const
{
    return m_description->text();
}

Button* UnavailableContentView::setAction(const QString& text, std::function<void()> action)
{
    if (!m_action) {
        m_action = new Button(text, this);
        m_action->setObjectName(QStringLiteral("actionButton"));
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        layout->insertSpacing(layout->count() - 1, 6);
        layout->insertWidget(layout->count() - 1, m_action, 0, Qt::AlignHCenter);
    }
    m_action->setText(text);
    disconnect(m_action, &QAbstractButton::clicked, nullptr, nullptr);
    connect(m_action, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
    return m_action;
}

void UnavailableContentView::paintEvent(QPaintEvent*)
{
    if (!m_background)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_background(palette()));
}

} // namespace zelvane
