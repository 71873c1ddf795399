/*
 * Handles a sheet's first showing, its keys and its closing: Escape reaches cancelled(), Return
 * clicks the default button, and closing falls back to hide() when the overlay host does not take
 * it.
 */
#include "ui/pullrequests/PullRequestSheet.h"

#include "ui/kit/ErrorLine.h"
#include "ui/kit/OverlayHost.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace zelvane {

void PullRequestSheet::dismiss()
{
    if (!OverlayHost::dismiss(this))
        hide();
}

void PullRequestSheet::leave()
{
    if (!OverlayHost::leave(this))
        hide();
}

ErrorLine* PullRequestSheet::errorLine()
{
    if (!m_error)
        m_error = new ErrorLine(this, QStringLiteral("error"));
    return m_error;
}

void PullRequestSheet::setError(const std::optional<QString>& error)
{
    errorLine()->setError(error);
}

void PullRequestSheet::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_appeared)
        return;
    // Set before the call, so a show event raised from within appeared() does not start the work
    // twice.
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
            // Return is consumed even when the default button is missing or disabled, so it goes
            // no further.
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
