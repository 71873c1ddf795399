#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Column.h"

#include <QCoroTask>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;

namespace zelvane {

class ErrorLine;
class BoardStore;
class BusyButton;

// Confirms the deletion of one column. A column that still holds tasks asks
// where they go first (no column is preselected); the store moves them one by
// one and then deletes the column, as one write. The count, the choices and
// the texts follow the store's reloads while the sheet is open, and a chosen
// destination that a reload removes from the choices is dropped, so tasks
// never go to a column that is gone. Tasks found in the column right before
// the deletion keep it: the sheet stays and shows them. A failure is shown and
// the board reloaded, so the sheet shows what the service now holds. The
// sheet holds its board's store, so a deletion confirmed after the board
// screen closed is still sent, and its refusal shows here.
class DeleteColumnSheet : public QWidget {
    Q_OBJECT

public:
    DeleteColumnSheet(BoardStore& store, Column column, QWidget* parent = nullptr);

    void confirm();

    QSize sizeHint() const override;

private:
    QCoro::Task<void> send(QString columnId, std::optional<QString> destination);
    static QCoro::Task<bool> deleteOrReload(BoardStoreRef store, QString columnId,
                                            std::optional<QString> destination);
    void updateState();
    int count() const;

    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    Column m_column;
    QString m_target;
    bool m_working = false;
    std::optional<QString> m_error;

    QLabel* m_notice;
    QWidget* m_pickerRow;
    QComboBox* m_picker;
    ErrorLine* m_errorLabel;
    BusyButton* m_delete;
};

} // namespace zelvane
