#pragma once

#include "core/model/BoardMember.h"

#include <QList>
#include <QWidget>

class QPlainTextEdit;

namespace zelvane {

// The description editor of the task panels, bound to a markdown text.
// uploading() is true while files the user attached are being uploaded
// into the text.
class TaskMarkdownField : public QWidget {
    Q_OBJECT

public:
    TaskMarkdownField(const QList<BoardMember>& members, int minHeight, QWidget* parent = nullptr);

    QString text() const;
    // From the owner; emits nothing.
    void setText(const QString& text);
    void setMembers(const QList<BoardMember>& members);
    void setReadOnly(bool readOnly);
    bool uploading() const { return m_uploading; }

signals:
    void textChanged();
    void uploadingChanged();

private:
    QPlainTextEdit* m_editor;
    bool m_uploading = false;
};

} // namespace zelvane
