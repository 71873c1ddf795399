#pragma once

#include <QString>
#include <QWidget>
#include <optional>

class QLineEdit;

namespace zelvane {

class AppState;

// The linked pull or merge request address of the task panels.
class TaskPullRequestField : public QWidget {
    Q_OBJECT

public:
    TaskPullRequestField(AppState& app, const QString& boardId, const std::optional<QString>& linkedRepo,
                         const QString& placeholder, QWidget* parent = nullptr);

    QString url() const;
    // From the owner; emits nothing.
    void setUrl(const QString& url);
    void setLinkedRepo(const std::optional<QString>& linkedRepo);
    void setReadOnly(bool readOnly);

signals:
    void urlChanged();

private:
    QLineEdit* m_field;
};

} // namespace zelvane
