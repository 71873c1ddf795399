#pragma once

#include "ui/kit/HeldInput.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace zelvane {

class Button;
class TextField;

// The small sheet that names a folder: titled "New Folder" when it makes one
// and "Rename Folder" when it renames one, with a "Folder name" field,
// "Cancel" and "Save". Save stays disabled while the name, trimmed of white
// space and line breaks, is empty; it hands the text to `onSave` and closes.
class SidebarFolderEditor : public QWidget, public HeldInput {
    Q_OBJECT

public:
    SidebarFolderEditor(const std::optional<QString>& editingFolderID, const QString& name,
                        std::function<void(const QString&)> onSave, QWidget* parent = nullptr);

    // True while the user has typed something not yet saved.
    bool holdsInput() const override;

    QString title() const;

    QSize sizeHint() const override;

private:
    void save();
    void close();
    void updateSave();

    std::optional<QString> m_editingFolderID;
    std::function<void(const QString&)> m_onSave;
    QString m_initialName;
    QLabel* m_title;
    TextField* m_field;
    Button* m_cancel;
    Button* m_save;
};

} // namespace zelvane
