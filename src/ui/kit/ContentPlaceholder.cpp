/*
 * Builds a small panel of heading, message and one button, and leads both ways of closing it, the
 * button's click and Escape, to the same callback. The callback may be empty, so each way checks
 * it before the call.
 */
#include "ui/kit/ContentPlaceholder.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>

namespace zelvane {

ContentPlaceholder::ContentPlaceholder(const QString& title, const QString& message,
                                       const QString& buttonText, std::function<void()> onClose,
                                       QWidget* parent)
    : QWidget(parent), m_title(title), m_onClose(std::move(onClose))
{
    // Lets the panel itself take the focus, so that Escape reaches keyPressEvent.
    setFocusPolicy(Qt::StrongFocus);
    auto* heading =
        Text(title, &Theme::ink).font(Theme::heading(KitStyle::placeholderTitleSize)).heading().make(this);
    auto* text = Text(message, &Theme::muted).wrap().make(this);
    m_button = new Button(buttonText, ControlEmphasis::primary, this);
    // The stretch takes up spare height, which keeps the button at the bottom.
    layout::Column{
        layout::Margins{KitStyle::placeholderPadding},
        layout::Spacing{KitStyle::placeholderSpacing},
        heading,
        text,
        layout::Stretch{},
        layout::Cell{m_button, 0, Qt::AlignRight},
    }
        .attachTo(this);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        if (m_onClose)
            m_onClose();
    });
}

QSize ContentPlaceholder::sizeHint() const
{
    return KitStyle::placeholderSize;
}

void ContentPlaceholder::keyPressEvent(QKeyEvent* event)
{
    // Without a callback Escape goes to QWidget, which leaves it for the parent to use.
    if (event->key() == Qt::Key_Escape && m_onClose) {
        m_onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
