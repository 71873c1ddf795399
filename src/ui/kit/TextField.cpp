/*
 * A line edit with a regular control's height and a clear action that it manages itself. The
 * action exists only while the clear button is enabled, so its pointer doubles as the enabled
 * flag.
 */
#include "ui/kit/TextField.h"

#include "core/platform/Tr.h"
#include "ui/kit/Surface.h"

#include <QAction>
#include <QFontMetrics>
#include <QStyle>

namespace zelvane {

TextField::TextField(QWidget* parent) : QLineEdit(parent)
{
    const SurfaceMetrics m = Surface::metrics(ControlSize::regular);
    // With 7 pixels of padding above and below, a 16-pixel font height gives a minimum of 30.
    setMinimumHeight(QFontMetrics(font()).height() + 2 * m.verticalPadding);
}

TextField::TextField(const QString& placeholder, QWidget* parent) : TextField(parent)
{
    setPlaceholderText(placeholder);
}

void TextField::setClearButtonEnabled(bool enabled)
{
    // Enabling twice would otherwise add a second action.
    if (enabled == isClearButtonEnabled())
        return;
    if (!enabled) {
        // Deleting the action also takes it off the field and ends both connections made below.
        delete m_clear;
        m_clear = nullptr;
        return;
    }
    m_clear = addAction(style()->standardIcon(QStyle::SP_LineEditClearButton, nullptr, this),
                        QLineEdit::TrailingPosition);
    m_clear->setObjectName(QStringLiteral("clearTextAction"));
    m_clear->setText(Tr::tr("Clear text"));
    m_clear->setVisible(!text().isEmpty());
    connect(this, &QLineEdit::textChanged, m_clear,
            [this](const QString& now) { m_clear->setVisible(!now.isEmpty()); });
    // As Qt's own clear button: the text goes as if the user had deleted it.
    connect(m_clear, &QAction::triggered, this, [this] {
        if (text().isEmpty())
            return;
        clear();
        // clear() emits textChanged but not textEdited, so listeners for user edits are told here.
        emit textEdited(QString());
    });
}

} // namespace zelvane
