/*
 * Wraps a single line edit for a request's address and tells its owner when the user changes it.
 * The text lives in the line edit alone: url() reads it and setUrl() replaces it.
 */
#include "ui/task/TaskPullRequestField.h"

#include "ui/kit/ZVTextField.h"

#include <QVBoxLayout>

namespace zelvane {

TaskPullRequestField::TaskPullRequestField(AppState&, const QString&, const std::optional<QString>&,
                                           const QString& placeholder, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    m_field = new ZVTextField(placeholder, this);
    m_field->setObjectName(QStringLiteral("pullRequestField"));
    m_field->setAccessibleName(QStringLiteral("Pull or merge request URL"));
    layout->addWidget(m_field);
    // textEdited fires for the user's typing but not for setText(), so an owner that answers
    // urlChanged with setUrl() starts no loop.
    connect(m_field, &QLineEdit::textEdited, this, &TaskPullRequestField::urlChanged);
}

QString TaskPullRequestField::url() const
{
    return m_field->text();
}

void TaskPullRequestField::setUrl(const QString& url)
{
    // setText() moves the cursor to the end, which would disturb someone typing in the middle.
    if (url != m_field->text())
        m_field->setText(url);
}

void TaskPullRequestField::setLinkedRepo(const std::optional<QString>&) {}

void TaskPullRequestField::setReadOnly(bool readOnly)
{
    m_field->setReadOnly(readOnly);
}

} // namespace zelvane
