#pragma once

#include "core/async/Requests.h"
#include "core/board/BoardStoreRef.h"
#include "core/model/Column.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;

namespace zelvane {

class ErrorLine;
class BoardStore;
class BusyButton;
class ColorSwatch;
class Button;
class TextField;

// The sheet that adds a column to the open board (no column) or edits one:
// name, colour and column type. The types the service fills by itself are
// offered only on a board with another pull-request column; the lock follows
// the store's columns while the sheet is open. Closes after a successful
// write; a failure is shown and every entry kept. The sheet holds its board's
// store: once the board screen has closed (the board deleted elsewhere,
// another board opened) the sheet stays with what was typed, and its write
// still goes to its own board, or its refusal shows in the error line.
class ColumnEditorSheet : public QWidget, public HeldInput {
    Q_OBJECT

public:
    ColumnEditorSheet(BoardStore& store, std::optional<Column> column, QWidget* parent = nullptr);

    // True while the user has typed something not yet saved.
    bool holdsInput() const override;

    void save();

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    using Write = std::function<QCoro::Task<void>(BoardStore&)>;
    QCoro::Task<void> send(Write write);
    void finish(std::optional<QString> failure);
    void chooseColor(const QString& color);
    void rebuildTypes();
    void updateState();

    BoardStoreRef m_store;
    Requests m_requests{this, lcBoard()};
    std::optional<Column> m_column;
    QString m_color;
    QString m_type;
    bool m_saving = false;
    std::optional<QString> m_error;

    TextField* m_name;
    QList<ColorSwatch*> m_swatches;
    QComboBox* m_types;
    QLabel* m_help;
    ErrorLine* m_errorLabel;
    BusyButton* m_save;
};

} // namespace zelvane
