#include "ui/pullrequests/PullRequestSheet.h"

#include "ui/kit/OverlayHost.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace zelvane {

void PullRequestSheet::dismiss()
{
    if (!OverlayHost::dismiss(this))
        hide();
}

ThemedLabel* PullRequestSheet::errorLine()
{
    if (!m_error) {
        m_error =
            new ThemedLabel(QString(), &Theme::destructive, Theme::font(Theme::TextStyle::callout), this);
        m_error->setObjectName(QStringLiteral("error"));
        m_error->setWordWrap(true);
        m_error->hide();
    }
    return m_error;
}

void PullRequestSheet::setError(const std::optional<QString>& error)
{
    errorLine()->setText(error.value_or(QString()));
    m_error->setVisible(bool(error));
}

void PullRequestSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    m_appeared = true;
    appeared();
}

void PullRequestSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Escape) {
            cancelled();
            return;
        }
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            if (m_defaultButton && m_defaultButton->isEnabled())
                m_defaultButton->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
