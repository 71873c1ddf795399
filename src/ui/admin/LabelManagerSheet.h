#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/TaskLabel.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <exception>
#include <optional>

class QLabel;
class QBoxLayout;

namespace zelvane {

class ErrorLine;
class BoardStore;
class ColorSwatch;
class Button;
class TextField;

// The labels of the open board: listed as chips, created, renamed or
// recoloured in the editor row, and deleted. Every change goes through the
// store, which reloads the board; the list follows the store's labels. The
// sheet holds the store, so every change is sent or its failure shown here.
//
// One save runs at a time (a double click creates one label). A save that
// succeeds empties the editor only while the editor still shows what was
// saved; edits made meanwhile stay. Deletions run on their own.
class LabelManagerSheet : public QWidget, public HeldInput {
    Q_OBJECT

public:
    explicit LabelManagerSheet(BoardStore& store, QWidget* parent = nullptr);

    // True while the user has typed something not yet saved.
    bool holdsInput() const override;

    void save();
    void reset();
    void edit(const TaskLabel& label);
    void remove(const TaskLabel& label);

private:
    // What the editor shows.
    struct Editor {
        std::optional<QString> editingId;
        QString name;
        QString color;
        friend bool operator==(const Editor&, const Editor&) = default;
    };
    Editor editor() const;
    void setEditor(const Editor& editor);

    QCoro::Task<void> sendSave(Editor saved);
    void showFailure(const std::exception_ptr& failure);
    void rebuildList();
    void updateState();

    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    std::optional<QString> m_editingId;
    QString m_color;
    bool m_saving = false;
    std::optional<QString> m_error;

    TextField* m_name;
    Button* m_commit;
    Button* m_cancel;
    QList<ColorSwatch*> m_swatches;
    ErrorLine* m_errorLabel;
    QWidget* m_list;
    QBoxLayout* m_listLayout;
};

} // namespace zelvane
