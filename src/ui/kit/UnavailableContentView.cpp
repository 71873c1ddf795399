/*
 * Builds a centred column of symbol, title and description between two stretches, which share the
 * spare height. The constructor fixes the order; setAction later slips a button in above the lower
 * stretch and reuses it on further calls. A background function, when set, is resolved against the
 * widget's palette on each paint.
 */
#include "ui/kit/UnavailableContentView.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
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
    auto* icon = new Symbol(symbol, KitStyle::unavailableSymbol, &Theme::muted, this);
    m_title = Text(title, &Theme::ink)
                  .font(Theme::heading(KitStyle::unavailableTitleSize))
                  .heading()
                  .wrap()
                  .make(this);
    m_title->setAlignment(Qt::AlignHCenter);
    m_description = Text(description, &Theme::muted).wrap().make(this);
    m_description->setAlignment(Qt::AlignHCenter);
    // A hidden widget takes no room in the layout, so an empty description leaves no gap;
    // setDescription repeats this check.
    m_description->setVisible(!description.isEmpty());
    layout::Column{
        layout::Margins{KitStyle::unavailablePadding},
        layout::Spacing{KitStyle::unavailableSpacing},
        layout::Stretch{},
        layout::Cell{icon, 0, Qt::AlignHCenter},
        layout::Space{KitStyle::unavailableExtraGap},
        m_title,
        m_description,
        layout::Stretch{},
    }
        .attachTo(this);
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
        // The cast relies on the constructor having attached a vertical box layout.
        auto* layout = static_cast<QVBoxLayout*>(this->layout());
        // The last item is the lower stretch. With n items the spacing goes in at n - 1; the count
        // is then n + 1, so the button goes in at n, still above the stretch.
        layout->insertSpacing(layout->count() - 1, KitStyle::unavailableExtraGap);
        layout->insertWidget(layout->count() - 1, m_action, 0, Qt::AlignHCenter);
    }
    m_action->setText(text);
    // Drops every earlier clicked connection, a caller's own included, so that a click runs only
    // the latest action. An empty action leaves a button that does nothing.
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
