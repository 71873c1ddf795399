/*
 * Wraps a plain text editor as a markdown field: what the user types is announced through
 * textChanged(), while text set by the owner goes in silently.
 */
#include "ui/task/TaskMarkdownField.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zelvane {

TaskMarkdownField::TaskMarkdownField(const QList<BoardMember>&, int minHeight, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_editor = new QPlainTextEdit(this);
    m_editor->setObjectName(QStringLiteral("descriptionEditor"));
    m_editor->setPlaceholderText(QStringLiteral("Write in Markdown…"));
    m_editor->setMinimumHeight(minHeight);
    m_editor->setTabChangesFocus(true);
    layout->addWidget(m_editor);
    connect(m_editor, &QPlainTextEdit::textChanged, this, &TaskMarkdownField::textChanged);
}

QString TaskMarkdownField::text() const
{
    return m_editor->toPlainText();
}

void TaskMarkdownField::setText(const QString& text)
{
    // Replacing the text resets the cursor and the undo history, so an owner that writes the same
    // text back after each change must not reach setPlainText().
    if (text == m_editor->toPlainText())
        return;
    const QSignalBlocker block(m_editor);
    m_editor->setPlainText(text);
}

void TaskMarkdownField::setMembers(const QList<BoardMember>&) {}

void TaskMarkdownField::setReadOnly(bool readOnly)
{
    m_editor->setReadOnly(readOnly);
}

} // namespace zelvane
