/*
 * Turns the app's boards and the user's arrangement into a scrolling column of sections, and turns
 * clicks, keys and drops on it back into selections and moves. A change of boards, arrangement or
 * search text leads to rebuild, which drops the old section widgets and makes new ones; a change
 * of selection just updates the widgets that exist. m_items, m_shown and m_rows describe what is
 * on screen, so they are emptied together. m_currentID outlives them and carries the keyboard's
 * place from one build to the next. While a press or a drag runs, m_rebuildPending remembers that
 * a build is owed.
 */
#include "ui/sidebar/OrganizedBoardList.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/sidebar/SidebarBoardMimeData.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/MenuCurrentItem.h"
#include "ui/kit/Theme.h"
#include "ui/sidebar/BoardSidebarRow.h"
#include "ui/sidebar/OrganizedBoardListActions.h"
#include "ui/sidebar/SidebarBoardDropArea.h"
#include "ui/sidebar/SidebarMetrics.h"
#include "ui/sidebar/SidebarSectionHeader.h"
#include "ui/sidebar/SidebarTextButton.h"

#include <QApplication>
#include <QDrag>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace zelvane {

// The actions object gets a reference to a half-built list: m_arrangement already exists, being
// declared earlier, but the scroll area, content and button pointers are not set yet. Its
// constructor must not reach for them.
OrganizedBoardList::OrganizedBoardList(AppState& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_actions(new OrganizedBoardListActions(app, *this))
{
    // The rows take the focus, not the list: it is no Tab stop of its own.
    setFocusPolicy(Qt::NoFocus);
    setAccessibleRole(this, QAccessible::List);
    setAccessibleName(Tr::tr("Boards"));
    QBoxLayout* outer = layout::Column{layout::noMargins}.attachTo(this);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    // The content grows to the viewport's height, which gives the stretch at its end something to
    // fill when the list is short.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget(m_scroll);
    m_content->setAutoFillBackground(false);
    m_contentLayout = new QVBoxLayout(m_content);
    m_contentLayout->setContentsMargins(SidebarMetrics::gutter, SidebarMetrics::listTop,
                                        SidebarMetrics::gutter, SidebarMetrics::listBottom);
    m_contentLayout->setSpacing(SidebarMetrics::listRowSpacing);

    m_newFolder = new SidebarTextButton(QStringLiteral("folder.badge.plus"), Tr::tr("New Folder"), m_content);
    m_newFolder->setObjectName(QStringLiteral("newFolderButton"));
    m_newFolder->setTextRole(&Theme::primary);
    connect(m_newFolder, &QAbstractButton::clicked, this,
            [this] { m_actions->showFolderEditor(std::nullopt); });
    auto* newFolderRow = new QHBoxLayout;
    newFolderRow->setContentsMargins(SidebarMetrics::inset, 0, 0, 0);
    newFolderRow->addWidget(m_newFolder, 0, Qt::AlignLeft);
    m_contentLayout->addLayout(newFolderRow);
    m_contentLayout->addSpacing(4);
    // Keeps the sections at the top by taking the spare height. The layout now holds the button
    // row (0), the spacing (1) and this stretch (2); rebuild inserts from index 2, so each item
    // pushes the stretch further down. Another fixed entry above it means raising that start
    // index.
    m_contentLayout->addStretch(1);
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false); // setWidget turned it on; the sidebar's tint shows through
    outer->addWidget(m_scroll);

    // Connected once the widgets exist, since rebuild works on m_content and its layout, and
    // before setUserID, so that a change of arrangement it signals is heard. The closing rebuild
    // fills the list even when nothing was signalled.
    connect(&m_arrangement, &SidebarArrangement::organizationChanged, this, &OrganizedBoardList::rebuild);
    connect(&m_app, &AppState::boardsChanged, this, &OrganizedBoardList::rebuild);
    connect(&m_app, &AppState::selectedBoardIDChanged, this, &OrganizedBoardList::updateSelection);
    connect(&m_app, &AppState::userIdChanged, this, [this] { m_arrangement.setUserID(m_app.userId()); });
    m_arrangement.setUserID(m_app.userId());
    rebuild();
}

// Left to QWidget's destructor, the child would be deleted after m_arrangement and the other
// members were already gone.
OrganizedBoardList::~OrganizedBoardList()
{
    // Its editor and confirmation act on this list: they go while it is whole.
    delete m_actions;
}

void OrganizedBoardList::setSearch(const QString& search)
{
    // Unchanged text must not cost a rebuild, which would replace all the rows.
    if (search == m_search)
        return;
    m_search = search;
    rebuild();
}

// Orders and filters across all boards first, then picks the folder's share, so the result follows
// the current search text as the sections on screen do.
QList<Board> OrganizedBoardList::boards(const std::optional<QString>& folderID) const
{
    const auto& org = m_arrangement.organization();
    return SidebarArrangement::boardsIn(org, SidebarArrangement::orderedBoards(org, m_app.boards(), m_search),
                                        folderID);
}

void OrganizedBoardList::load()
{
    // The arrangement may still belong to an earlier user; then it is switched to the present one
    // instead of being loaded again for the old.
    if (m_arrangement.userID() != m_app.userId())
        m_arrangement.setUserID(m_app.userId());
    else
        m_arrangement.load();
}

void OrganizedBoardList::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; the list was not hidden by the application then, so nothing is loaded.
    if (!event->spontaneous())
        load();
}

bool OrganizedBoardList::receiveDrop(const QMimeData* data, const std::optional<QString>& folderID,
                                     const std::optional<QString>& beforeID)
{
    // Checked before anything is read, because false tells the caller that the drop was not taken.
    // From here on the answer is true, whether or not a move follows.
    if (!SidebarBoardMimeData::accepts(data))
        return false;
    const std::optional<QString> userAtDrop = m_app.userId();
    const std::optional<QString> boardID = SidebarBoardMimeData::boardID(data);
    if (!boardID)
        return true; // taken, but its data cannot be read: nothing happens
    // The move happens after one hop through the event loop, and only for the
    // user who dropped the board.
    QMetaObject::invokeMethod(
        this,
        [this, userAtDrop, id = *boardID, folderID, beforeID] {
            // Compared when the queued call runs: signing out or switching user in between drops
            // the move. With this list as the context object, Qt also discards the call if the
            // list is destroyed first.
            if (m_app.userId() == userAtDrop)
                move(id, folderID, beforeID);
        },
        Qt::QueuedConnection);
    return true;
}

void OrganizedBoardList::move(const QString& boardID, const std::optional<QString>& folderID,
                              const std::optional<QString>& beforeID)
{
    // Hands over the complete board list, not the one filtered by the search.
    m_arrangement.move(boardID, folderID, beforeID, m_app.boards());
}

void OrganizedBoardList::showContextMenu(const QString& boardID, const std::optional<QString>& folderID,
                                         const QPoint& globalPos)
{
    QMenu* menu = m_actions->makeContextMenu(boardID, folderID, this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once, so the menu outlives this call and a rebuild may replace the row
    // meanwhile. The row is therefore looked up by its ID when the menu hides, and may be null by
    // then.
    connect(menu, &QMenu::aboutToHide, this, [this, boardID] {
        if (BoardSidebarRow* r = row(boardID))
            r->refreshHover();
    });
    openOnCurrentItem(menu);
    menu->popup(globalPos);
}

void OrganizedBoardList::setDragRunner(DragRunner runner)
{
    m_dragRunner = std::move(runner);
}

void OrganizedBoardList::startDrag(const QString& boardID, QPoint grabbedAt)
{
    // The drag runs a nested event loop, so a second request can arrive before the first has
    // returned.
    if (m_dragging)
        return;
    // Notices if the list is destroyed inside that nested loop.
    QPointer<OrganizedBoardList> self(this);
    // The drag belongs to the application, not to the row or the list, so
    // neither going away mid-drag can delete it.
    auto* drag = new QDrag(qApp);
    drag->setMimeData(new SidebarBoardMimeData(boardID));
    // A board without a built row can still be dragged; it just has no image. The clamp keeps the
    // hot spot inside the image: in a row 200 wide, a grab at x = 230 becomes 199 and one at -5
    // becomes 0.
    if (BoardSidebarRow* source = row(boardID)) {
        const QPixmap image = source->grab();
        drag->setPixmap(image);
        // The image stays where the row was grabbed, under the pointer,
        // instead of jumping so that its corner sits at the pointer.
        drag->setHotSpot(QPoint(std::clamp(grabbedAt.x(), 0, source->width() - 1),
                                std::clamp(grabbedAt.y(), 0, source->height() - 1)));
    }
    setDragging(true);
    if (m_dragRunner)
        m_dragRunner(*drag);
    else
        drag->exec(Qt::MoveAction);
    drag->deleteLater();
    // Past this point members are touched, so a list that died during the drag must leave here.
    if (!self)
        return;
    // The flag has to fall first, or rebuild would see a drag and put the refresh off again. The
    // hover check comes last so that it reaches the rows the refresh has just made.
    setDragging(false);
    rebuildIfPending();
    for (BoardSidebarRow* r : rows())
        r->refreshHover();
}

BoardSidebarRow* OrganizedBoardList::row(const QString& boardID) const
{
    // Null for a board that is not on show or whose row is not built, so callers must check.
    return m_rows.value(boardID);
}

QList<BoardSidebarRow*> OrganizedBoardList::rows() const
{
    // Going through m_shown section by section gives the order on screen, which the hash m_rows
    // does not have.
    QList<BoardSidebarRow*> out;
    for (const ShownSection& section : m_shown)
        for (QWidget* widget : section.rows->builtRows())
            if (auto* r = qobject_cast<BoardSidebarRow*>(widget))
                out.append(r);
    return out;
}

void OrganizedBoardList::collectRows()
{
    // Starts from nothing, so rows that a section has let go leave no stale pointers behind. It
    // runs in rebuild and again whenever a section reports changed rows.
    m_rows.clear();
    for (BoardSidebarRow* r : rows())
        m_rows.insert(r->board().id, r);
}

// Counts boards whose rows are not built yet, and leaves out closed sections, which have no entry
// in m_shown. Stepping and the choice of the current row therefore see one continuous list.
QStringList OrganizedBoardList::shownIDs() const
{
    QStringList ids;
    for (const ShownSection& section : m_shown)
        for (const Board& board : section.boards)
            ids.append(board.id);
    return ids;
}

BoardSidebarRow* OrganizedBoardList::buildRow(const QString& boardID)
{
    // The index in section.boards is also the row's index in its LazyRowList, because addSection
    // passes the IDs in that same order.
    for (const ShownSection& section : m_shown)
        for (qsizetype i = 0; i < section.boards.size(); ++i)
            if (section.boards[i].id == boardID)
                return qobject_cast<BoardSidebarRow*>(section.rows->buildRow(i));
    return nullptr;
}

BoardSidebarRow* OrganizedBoardList::makeRow(const Board& board, const std::optional<QString>& folderID)
{
    auto* row = new BoardSidebarRow(board, m_app.shareURL(board).has_value());
    // With no board selected the optional is empty and equals no ID, so the row starts unselected.
    // The same holds for the Tab stop below. Rows built late, on scrolling, get their state here.
    row->setSelected(m_app.selectedBoardID() == board.id);
    row->setTabStop(m_currentID == board.id);
    const QString id = board.id;
    // A drop on the row passes the row's own board as the one to insert before, and the row's
    // folder as the destination.
    row->setReceive([this, folderID, id](const QMimeData* data) { return receiveDrop(data, folderID, id); });
    connect(row, &BoardSidebarRow::activated, this, [this](const QString& boardID) {
        // The choice may wait on a question about unsaved input.
        m_app.selectBoard(boardID, [list = QPointer(this)] {
            if (list)
                emit list->boardChosen();
        });
    });
    connect(row, &BoardSidebarRow::shareRequested, this,
            [this](const QString& boardID) { m_app.navigator().setShareBoard(ShareBoardRequest{boardID}); });
    connect(row, &BoardSidebarRow::dragRequested, this, &OrganizedBoardList::startDrag);
    // Once the row has done with its click (or the drag has started, which
    // applies the refresh at its own end), the refresh held back meanwhile.
    connect(row, &BoardSidebarRow::pressEnded, this, [this] {
        // If the queued call arrives while a drag runs, rebuild finds m_dragging set and keeps the
        // refresh pending for the end of startDrag.
        if (m_rebuildPending)
            QMetaObject::invokeMethod(this, &OrganizedBoardList::rebuildIfPending, Qt::QueuedConnection);
    });
    connect(row, &BoardSidebarRow::stepRequested, this, &OrganizedBoardList::step);
    connect(row, &BoardSidebarRow::contextMenuRequested, this,
            [this, folderID](const QString& boardID, const QPoint& pos) {
                showContextMenu(boardID, folderID, pos);
            });
    return row;
}

void OrganizedBoardList::setDragging(bool dragging)
{
    m_dragging = dragging;
    setProperty("dragging", dragging);
}

// Replaces all section widgets while keeping the keyboard where it was. The order matters: note
// the focus, remove, build, pick the current row, set the Tab order, and give the focus back to a
// widget that now exists.
void OrganizedBoardList::rebuild()
{
    // Built rows are enough to ask, since a press needs a row under the pointer. Several refreshes
    // during one press collapse into a single pending one.
    if (m_dragging || std::any_of(m_rows.cbegin(), m_rows.cend(),
                                  [](const BoardSidebarRow* r) { return r->isPressed(); })) {
        m_rebuildPending = true;
        return;
    }
    m_rebuildPending = false;
    // A row with the keyboard focus goes with the rebuild: its board's new
    // row (or the new current row) takes the focus over.
    BoardSidebarRow* hadFocus = focusedRow();
    if (hadFocus) {
        // Makes the focused row's board the fallback for updateCurrent, which keeps it if it is
        // still shown and no selected board on show takes precedence.
        m_currentID = hadFocus->board().id;
        // Let go quietly, or hiding the row would hand the focus (and a
        // screen reader's announcement) to the next control for a moment.
        hadFocus->clearFocus();
    }
    // So does a folder header's control (its toggle or options): the same
    // control of the folder's new header takes it over, or, the folder gone,
    // the folder that took its place.
    const HeaderFocus headerFocus = focusedHeader();
    if (headerFocus.control)
        headerFocus.control->clearFocus();
    removeItems();
    int position = 2; // after the "New Folder" button and its spacing
    for (const SidebarSection& section : m_arrangement.sections(m_app.boards(), m_search))
        addSection(section, position);
    // updateCurrent sets the Tab stops through m_rows, so the hash must be filled first; the Tab
    // chain is laid after it, over the widgets that exist by then.
    collectRows();
    updateCurrent();
    orderTabChain();
    // Signed out (the user goes before the boards), the screen goes too: no
    // row takes the keyboard on the way to the sign-in button.
    if (hadFocus && m_currentID && m_app.userId()) {
        if (BoardSidebarRow* r = row(*m_currentID))
            r->setFocus(Qt::OtherFocusReason);
    }
    if (headerFocus.control && m_app.userId())
        refocusHeader(headerFocus);
    // Not reached by a rebuild that was put off, so listeners hear it once the new rows are in
    // place.
    emit rebuilt();
}

// Reads the headers in m_items, so it gives the old order before removeItems and the new one after
// addSection. The Ungrouped header has an empty folder ID and is skipped.
QStringList OrganizedBoardList::folderIDs() const
{
    QStringList ids;
    for (const QWidget* item : m_items) {
        if (const auto* header = qobject_cast<const SidebarSectionHeader*>(item)) {
            if (const auto id = header->property("folderID").value<std::optional<QString>>())
                ids.append(*id);
        }
    }
    return ids;
}

OrganizedBoardList::HeaderFocus OrganizedBoardList::focusedHeader() const
{
    QWidget* focused = QApplication::focusWidget();
    // Climbs from the focused widget to the header that contains it, stopping at the list's
    // content. Focus elsewhere, or in the Ungrouped header, ends in an empty result whose control
    // is null.
    for (QWidget* w = focused; w && w != m_content; w = w->parentWidget()) {
        if (qobject_cast<SidebarSectionHeader*>(w)) {
            const auto id = w->property("folderID").value<std::optional<QString>>();
            if (id)
                return {focused, *id, focused->objectName(), folderIDs()};
        }
    }
    return {};
}

// With the old order A, B, C, D and the focus in B: if B is gone, C gets it; if C went too, D; if
// nothing after B remains, A. With no old folder left, the current row takes it, and without a row
// the New Folder button.
void OrganizedBoardList::refocusHeader(const HeaderFocus& was)
{
    const QStringList now = folderIDs();
    std::optional<QString> target;
    if (now.contains(was.folderID)) {
        target = was.folderID;
    } else {
        // The next folder that is still there, else the nearest before it.
        const qsizetype at = was.order.indexOf(was.folderID);
        for (qsizetype i = at + 1; i < was.order.size() && !target; ++i)
            if (now.contains(was.order[i]))
                target = was.order[i];
        for (qsizetype i = at - 1; i >= 0 && !target; --i)
            if (now.contains(was.order[i]))
                target = was.order[i];
    }
    if (target) {
        // A neighbouring folder gets the focus on its toggle, as the empty name asks for, not on
        // the control that was in use in the folder that went.
        focusFolder(*target, target == was.folderID ? was.controlName : QString());
        return;
    }
    if (BoardSidebarRow* r = m_currentID ? row(*m_currentID) : nullptr)
        r->setFocus(Qt::OtherFocusReason);
    else
        m_newFolder->setFocus(Qt::OtherFocusReason);
}

void OrganizedBoardList::focusFolder(const QString& folderID, const QString& control)
{
    for (auto* header : m_content->findChildren<SidebarSectionHeader*>()) {
        const auto id = header->property("folderID").value<std::optional<QString>>();
        auto* target = header->findChild<QWidget*>(control.isEmpty() ? QStringLiteral("toggle") : control);
        // Headers taken out by removeItems stay children of m_content until their deferred
        // deletion, so a search can still find them. They are hidden, and the visibility test
        // passes over them.
        if (id == folderID && target && target->isVisible()) {
            target->setFocus(Qt::OtherFocusReason);
            m_scroll->ensureWidgetVisible(header, 0, 8);
            return;
        }
    }
}

void OrganizedBoardList::rebuildIfPending()
{
    if (m_rebuildPending)
        rebuild();
}

// A rebuild can start inside a signal from one of these widgets, so they are hidden now and
// deleted later, from the event loop. This also keeps the focused row's pointer valid for the rest
// of rebuild. The lists are cleared at once because they hold plain pointers to those widgets.
void OrganizedBoardList::removeItems()
{
    for (QWidget* item : std::as_const(m_items)) {
        m_contentLayout->removeWidget(item);
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    m_rows.clear();
    m_shown.clear();
}

void OrganizedBoardList::insertItem(QWidget* widget, int& position)
{
    // position is shared by all sections of a build: a first section with header, rows and drop
    // area takes 2, 3 and 4, and the next header goes to 5. m_items grows in the same order, which
    // folderIDs and orderTabChain rely on.
    m_contentLayout->insertWidget(position++, widget);
    m_items.append(widget);
    // Shown now rather than on the layout's next pass, so that the row the
    // keyboard was on can take the focus over at once.
    if (m_content->isVisible())
        widget->show();
}

// One section: its header, its boards' rows (made as they come into view)
// and the area a board is dropped on to move it into the section.
void OrganizedBoardList::addSection(const SidebarSection& section, int& position)
{
    const std::optional<QString> folderID = section.folderID();
    auto* header = new SidebarSectionHeader(section.folder, m_content);
    header->setProperty("folderID", QVariant::fromValue(folderID));
    // A drop on the header names no board to insert before, so the dropped board goes to the end
    // of the order. This works for a closed section too, which shows nothing but its header.
    header->setReceive(
        [this, folderID](const QMimeData* data) { return receiveDrop(data, folderID, std::nullopt); });
    if (folderID) {
        const QString id = *folderID;
        connect(header, &SidebarSectionHeader::toggleRequested, this,
                [this, id] { m_arrangement.toggleCollapsed(id); });
        connect(header, &SidebarSectionHeader::renameRequested, this,
                [this, id] { m_actions->showFolderEditor(id); });
        // Captures a copy of the folder, because the section passed in does not outlive the build.
        connect(header, &SidebarSectionHeader::deleteRequested, this,
                [this, f = *section.folder] { m_actions->confirmDeleteFolder(f); });
    }
    insertItem(header, position);
    if (!section.showsContent)
        return;
    if (!section.boards.isEmpty()) {
        auto* rows = new LazyRowList(m_content);
        rows->setObjectName(QStringLiteral("sidebarRows"));
        rows->setSpacing(m_contentLayout->spacing());
        // Until the first rows are measured.
        rows->setEstimatedHeight(SidebarMetrics::estimatedRowHeight);
        insertItem(rows, position);
        // Recorded and connected before setRows: if rows are built there, collectRows finds them
        // through m_shown.
        m_shown.append({section.boards, rows});
        connect(rows, &LazyRowList::rowsChanged, this, &OrganizedBoardList::collectRows);
        QStringList ids;
        ids.reserve(section.boards.size());
        for (const Board& board : section.boards)
            ids.append(board.id);
        // The maker is called again later as rows come into view, so it holds its own copy of the
        // boards; QList shares the data, which keeps that cheap.
        rows->setRows(ids, [this, folderID, boards = section.boards](qsizetype i) {
            return makeRow(boards.at(i), folderID);
        });
    }
    auto* area = new SidebarBoardDropArea(section.boards.isEmpty(), m_content);
    area->setProperty("folderID", QVariant::fromValue(folderID));
    area->setReceive(
        [this, folderID](const QMimeData* data) { return receiveDrop(data, folderID, std::nullopt); });
    insertItem(area, position);
}

BoardSidebarRow* OrganizedBoardList::focusedRow() const
{
    auto* focused = qobject_cast<BoardSidebarRow*>(QApplication::focusWidget());
    // Having the class is not enough: the widget must be the very row m_rows holds for that board.
    // A removed row awaiting deletion does not count.
    return focused && m_rows.value(focused->board().id) == focused ? focused : nullptr;
}

void OrganizedBoardList::updateCurrent()
{
    const std::optional<QString> selected = m_app.selectedBoardID();
    const QStringList shown = shownIDs();
    // The selection wins only while its board is on show. Otherwise the previous current board
    // stays if it is shown, and failing that the first board is taken, or none in an empty list.
    if (selected && shown.contains(*selected))
        m_currentID = selected;
    else if (!m_currentID || !shown.contains(*m_currentID))
        m_currentID = shown.isEmpty() ? std::nullopt : std::optional(shown.first());
    // The current row is the list's Tab stop: it stays built wherever the
    // view goes.
    for (const ShownSection& section : m_shown) {
        qsizetype kept = -1;
        for (qsizetype i = 0; i < section.boards.size() && m_currentID && kept < 0; ++i)
            if (section.boards[i].id == *m_currentID)
                kept = i;
        // A section without the current board gets -1, which releases a row it kept before. If the
        // current board is third in the second section, the first section gets -1 and the second
        // gets 2.
        section.rows->setKeptRow(kept);
    }
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setTabStop(m_currentID == it.key());
}

void OrganizedBoardList::orderTabChain()
{
    // Links the widgets pairwise, each after the one before: New Folder, then item by item, an
    // item ahead of its own children. Widgets that take no focus are left out of the chain.
    QWidget* previous = m_newFolder;
    for (QWidget* item : std::as_const(m_items)) {
        QList<QWidget*> focusable;
        if (item->focusPolicy() != Qt::NoFocus)
            focusable.append(item);
        for (QWidget* child : item->findChildren<QWidget*>()) {
            if (child->focusPolicy() != Qt::NoFocus)
                focusable.append(child);
        }
        for (QWidget* w : std::as_const(focusable)) {
            QWidget::setTabOrder(previous, w);
            previous = w;
        }
    }
}

void OrganizedBoardList::step(int delta)
{
    const QStringList shown = shownIDs();
    if (shown.isEmpty())
        return;
    qsizetype index = m_currentID ? shown.indexOf(*m_currentID) : -1;
    // Without a current row, the start lies just outside the list: of ten boards, Up starts at 10
    // and lands on 9, Down starts at -1 and lands on 0. The clamp stops at the ends, so Down on
    // the last board stays at 9.
    if (index < 0)
        index = delta < 0 ? shown.size() : -1;
    const QString targetID = shown[std::clamp<qsizetype>(index + delta, 0, shown.size() - 1)];
    const bool hadFocus = focusedRow() != nullptr;
    // Set before the row is built, because makeRow compares against it to decide on the Tab stop.
    m_currentID = targetID;
    BoardSidebarRow* target = buildRow(targetID);
    if (!target)
        return;
    for (BoardSidebarRow* r : rows())
        r->setTabStop(r == target);
    // If the keyboard was not on a row, the current row moves but the focus stays where it is.
    if (hadFocus) {
        target->setFocus(Qt::OtherFocusReason);
        m_scroll->ensureWidgetVisible(target, 0, 8);
    }
    // Comes last, so that the selection change it brings finds the current row and the focus
    // already in place.
    m_app.selectBoard(targetID);
}

void OrganizedBoardList::updateSelection()
{
    const std::optional<QString> selected = m_app.selectedBoardID();
    for (auto it = m_rows.cbegin(); it != m_rows.cend(); ++it)
        it.value()->setSelected(selected == it.key());
    if (selected) {
        // Null when the search hides the selected board or its section is closed; the view then
        // stays where it is.
        if (BoardSidebarRow* r = buildRow(*selected))
            m_scroll->ensureWidgetVisible(r, 0, 8);
    }
    // The keyboard stays on the selected board's row, however it was chosen.
    const bool rowHadFocus = focusedRow() != nullptr;
    // May release the former current row, so whether a row had the focus is read before this call.
    updateCurrent();
    if (rowHadFocus && m_currentID) {
        if (BoardSidebarRow* r = row(*m_currentID); r && !r->hasFocus())
            r->setFocus(Qt::OtherFocusReason);
    }
}

void OrganizedBoardList::keyPressEvent(QKeyEvent* event)
{
    // Arrow keys that reach the list itself take the same way as a row's stepRequested. Returning
    // without the base class leaves the event accepted, so it does not travel on to the parent.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        step(event->key() == Qt::Key_Up ? -1 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace zelvane
