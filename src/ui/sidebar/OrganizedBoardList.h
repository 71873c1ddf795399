#pragma once

#include "core/model/Board.h"
#include "core/sidebar/SidebarArrangement.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QDrag;
class QMenu;
class QMimeData;
class QScrollArea;
class QVBoxLayout;

namespace zelvane {

class AppState;
class BoardSidebarRow;
class LazyRowList;
class OrganizedBoardListActions;
class SidebarTextButton;

// The board list of the sidebar: a "New Folder" button, the "Ungrouped"
// section and one section per folder, each with a header, its board rows and
// a drop area at its end. It follows the signed-in user's boards and selection,
// filters by the sidebar's search text (names only), keeps the user's
// arrangement (SidebarArrangement) and offers drag and drop of rows; the
// folder actions and the row menu are its OrganizedBoardListActions.
//
// From the keyboard the board rows are one Tab stop, the current row (the
// selected board's, else the last row the keyboard was on, else the first):
// Up and Down move to the row above or below and open its board, Return and
// Space open the current row's board. Tab follows the sidebar's reading
// order through the folder headers and the rows after every rebuild.
//
// While a row is pressed or dragged the list is not rebuilt: a refresh of
// the board list meanwhile is applied once the press or the drag has ended,
// so the row under the pointer stays alive. (A refresh lands in the middle of
// a press whenever the window comes back to the front with a click on a row,
// as on Wayland after every drag: the row rebuilt away would take the rest of
// the gesture with it, and the drag would never start.)
//
// A section's rows are a LazyRowList: with thousands of boards only the rows
// near the view are built. The current row always exists, and a row the
// keyboard or the selection moves to is built then.
class OrganizedBoardList : public QWidget {
    Q_OBJECT

public:
    explicit OrganizedBoardList(AppState& app, QWidget* parent = nullptr);
    ~OrganizedBoardList() override;

    QString search() const { return m_search; }
    void setSearch(const QString& search);

    SidebarArrangement& arrangement() { return m_arrangement; }
    const BoardSidebarOrganization& organization() const { return m_arrangement.organization(); }

    // The boards one section shows (none: Ungrouped), in display order.
    QList<Board> boards(const std::optional<QString>& folderID) const;

    // Loads the signed-in user's arrangement (also done whenever the list is
    // shown and whenever the user changes).
    void load();

    // A drop on the sidebar: refused (false) unless it is this application's
    // sidebar drag. A taken drop moves the board a moment later, provided the
    // signed-in user is still the one who dropped it.
    bool receiveDrop(const QMimeData* data, const std::optional<QString>& folderID,
                     const std::optional<QString>& beforeID);
    // Puts the board before `beforeID` (the end when none) and into the folder
    // (Ungrouped when none).
    void move(const QString& boardID, const std::optional<QString>& folderID,
              const std::optional<QString>& beforeID);

    // The row menu, the folder editor and the folder deletion.
    OrganizedBoardListActions& actions() const { return *m_actions; }

    // Drags a board's row (QDrag::exec: returns when the drag ends). While
    // it runs the list's "dragging" property is true.
    void startDrag(const QString& boardID, QPoint grabbedAt);

    // Runs a started drag instead of QDrag::exec (none: QDrag::exec). Qt's
    // offscreen platform ends every drag at once, so tests put the drag's
    // course here.
    using DragRunner = std::function<void(QDrag&)>;
    void setDragRunner(DragRunner runner);

    // The rows built, in the list's order (a row scrolled far out of view
    // may not be). Each section's header and drop area carry the section's
    // folder in their "folderID" property (none: Ungrouped).
    BoardSidebarRow* row(const QString& boardID) const;
    QList<BoardSidebarRow*> rows() const;

    // Gives the keyboard to a folder's header: the control named `control`,
    // its open-and-close toggle when none is named.
    void focusFolder(const QString& folderID, const QString& control = {});

signals:
    // After every rebuild of the rows (tests and the window's placeholder).
    void rebuilt();
    // A board chosen with a click, Return or Space, once it is the selected
    // one; the arrow keys only move the selection.
    void boardChosen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void removeItems();
    void insertItem(QWidget* widget, int& position);
    void addSection(const SidebarSection& section, int& position);
    void setDragging(bool dragging);
    // Applies a rebuild held back by a press or a drag.
    void rebuildIfPending();
    void updateSelection();
    // Picks the current row and makes it the rows' one Tab stop.
    void updateCurrent();
    void step(int delta);
    // Puts the list's controls into the window's Tab order as they stand on
    // screen: rebuilt rows and headers would otherwise come after everything
    // else in the window.
    void orderTabChain();
    BoardSidebarRow* focusedRow() const;
    // A folder header's control with the keyboard, and the folders' order then.
    struct HeaderFocus {
        QWidget* control = nullptr;
        QString folderID;
        QString controlName;
        QStringList order;
    };
    HeaderFocus focusedHeader() const;
    QStringList folderIDs() const;
    void refocusHeader(const HeaderFocus& was);
    BoardSidebarRow* makeRow(const Board& board, const std::optional<QString>& folderID);
    // The row of a board on show, built now where it was not; null for a
    // board not on show.
    BoardSidebarRow* buildRow(const QString& boardID);
    // The boards on show, in the list's order.
    QStringList shownIDs() const;
    // Takes in the rows the sections built or let go.
    void collectRows();
    void showContextMenu(const QString& boardID, const std::optional<QString>& folderID,
                         const QPoint& globalPos);

    AppState& m_app;
    SidebarArrangement m_arrangement;
    QString m_search;
    OrganizedBoardListActions* m_actions; // a child
    DragRunner m_dragRunner;

    QScrollArea* m_scroll;
    QWidget* m_content;
    QVBoxLayout* m_contentLayout;
    SidebarTextButton* m_newFolder;
    QList<QWidget*> m_items;
    // The sections whose rows are on show, in order.
    struct ShownSection {
        QList<Board> boards;
        LazyRowList* rows;
    };
    QList<ShownSection> m_shown;
    QHash<QString, BoardSidebarRow*> m_rows;
    std::optional<QString> m_currentID;
    bool m_dragging = false;
    bool m_rebuildPending = false;
};

} // namespace zelvane
