#include "ui/kit/ErrorLine.h"

#include "ui/kit/Symbol.h"
#include "ui/kit/Theme.h"

#include <QHBoxLayout>

namespace zelvane {

ErrorLine::ErrorLine(QWidget* parent, const QString& name, Theme::TextStyle style, Role role)
    : ThemedLabel(QString(), role, Theme::font(style), parent)
{
    setObjectName(name);
    setWordWrap(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    hide();
}

ErrorLine* ErrorLine::marked(const QString& rowName, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(rowName);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(
        new Symbol(QStringLiteral("exclamationmark.triangle.fill"), 14, &Theme::destructive, row), 0,
        Qt::AlignTop);
    auto* line = new ErrorLine(row);
    // The row does the hiding: the line inside it stays shown.
    line->show();
    line->m_row = row;
    layout->addWidget(line, 1);
    row->hide();
    return line;
}

QWidget* ErrorLine::row()
{
    return m_row ? m_row : this;
}

void ErrorLine::setError(const std::optional<QString>& error)
{
    const QString text = error.value_or(QString());
    setText(text);
    row()->setVisible(!text.isEmpty());
}

} // namespace zelvane
