/*
 * Builds a board row's context menu and runs the folder editor and the folder deletion question
 * for the sidebar's board list. Menu actions capture ids or a copied board, never references into
 * the list's data, and act later through the list's move, the app state or its navigator. The
 * editor and the question both end in the list's arrangement, through callbacks that run once the
 * user saves or confirms. Guarded pointers remember the latest editor and question, so that
 * opening another can dismiss its predecessor and the destructor can take down what is left.
 */
#include "ui/sidebar/OrganizedBoardListActions.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/OverlayHost.h"
#include "ui/sidebar/OrganizedBoardList.h"
#include "ui/sidebar/SidebarFolderEditor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <memory>

namespace zelvane {

OrganizedBoardListActions::OrganizedBoardListActions(AppState& app, OrganizedBoardList& list)
    : QObject(&list), m_app(app), m_list(list)
{
}

OrganizedBoardListActions::~OrganizedBoardListActions()
{
    // The editor's Save acts on the list: it must not outlive it.
    if (m_folderEditor && !OverlayHost::dismiss(m_folderEditor))
        delete m_folderEditor;
    // The guarded pointer is null if the box has already gone, which it may have, since it is not
    // owned here.
    if (m_deleteConfirmation)
        m_deleteConfirmation->deleteLater();
}

// Searches by id and returns a copy, so the result stays usable if the app's board list changes
// afterwards; an unknown id gives nullopt.
std::optional<Board> OrganizedBoardListActions::boardWithID(const QString& boardID) const
{
    for (const Board& board : m_app.boards()) {
        if (board.id == boardID)
            return board;
    }
    return std::nullopt;
}

QMenu* OrganizedBoardListActions::makeContextMenu(const QString& boardID,
                                                  const std::optional<QString>& folderID, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    const std::optional<Board> board = boardWithID(boardID);
    // A board that has gone yields an empty menu rather than null, so the caller has a menu to own
    // in either case.
    if (!board)
        return menu;

    QMenu* folders = menu->addMenu(Tr::tr("Move to Folder"));
    // In a move, no folder means the ungrouped section and no "before" board means the end of the
    // section.
    folders->addAction(Tr::tr("Ungrouped"), this,
                       [this, boardID] { m_list.move(boardID, std::nullopt, std::nullopt); });
    // The folder's id is copied into the action, because the loop's reference is not valid when
    // the action is triggered.
    for (const SidebarFolder& folder : m_list.arrangement().organization().folders) {
        folders->addAction(controlText(folder.name), this,
                           [this, boardID, id = folder.id] { m_list.move(boardID, id, std::nullopt); });
    }

    const QList<Board> section = m_list.boards(folderID);
    // Stays -1 when the board is not in this section; the menu then has neither Move Up nor Move
    // Down.
    qsizetype index = -1;
    for (qsizetype i = 0; i < section.size(); ++i) {
        if (section[i].id == boardID)
            index = i;
    }
    if (index >= 0) {
        QAction* up = menu->addAction(Tr::tr("Move Up"));
        up->setEnabled(index > 0);
        if (index > 0) {
            // Moving up means landing before the previous board: in A, B, C, moving C (index 2)
            // names B and gives A, C, B.
            connect(up, &QAction::triggered, this, [this, boardID, folderID, before = section[index - 1].id] {
                m_list.move(boardID, folderID, before);
            });
        }
        QAction* down = menu->addAction(Tr::tr("Move Down"));
        down->setEnabled(index < section.size() - 1);
        if (index < section.size() - 1) {
            // A move names the board to land before, so one step down means the board two places
            // on. In A, B, C, D, moving B (index 1) names D and gives A, C, B, D; for C (index 2)
            // there is no index 4, so nullopt puts it last.
            const std::optional<QString> before =
                index + 2 < section.size() ? std::optional(section[index + 2].id) : std::nullopt;
            connect(down, &QAction::triggered, this,
                    [this, boardID, folderID, before] { m_list.move(boardID, folderID, before); });
        }
    }

    menu->addSeparator();
    menu->addAction(Tr::tr("Invite People…"), this, [this, boardID] {
        // The members pane is opened from the callback given to selectBoard, not straight after
        // the call. The callback captures the app rather than this object, so it does not depend
        // on these actions still existing.
        m_app.selectBoard(boardID, [app = &m_app] { app->navigator().setBoardPane(BoardPane::members); });
    });
    // Both sharing items appear only if the board has a share URL while the menu is being built.
    if (m_app.shareURL(*board)) {
        menu->addAction(Tr::tr("Share Board…"), this,
                        [this, boardID] { m_app.navigator().setShareBoard(ShareBoardRequest{boardID}); });
        menu->addAction(Tr::tr("Copy Invite Link"), this, [this, b = *board] { copyInviteLink(b); });
    }
    menu->addSeparator();
    menu->addAction(Tr::tr("Open on Website"), this, [this, boardID] { m_app.openBoardOnWebsite(boardID); });
    return menu;
}

void OrganizedBoardListActions::copyInviteLink(const Board& board)
{
    // Asked again at the time of copying, since the answer may differ from the one the menu was
    // built with; without a URL the clipboard is left as it was.
    const std::optional<QUrl> url = m_app.shareURL(board);
    if (!url)
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // Fully encoded, the link is plain ASCII with percent escapes, so it survives pasting where
    // spaces or other letters would break it.
    clipboard->setText(url->toString(QUrl::FullyEncoded));
    m_app.setGlobalBanner(Tr::tr("Invite link for ") + board.name + Tr::tr(" copied."));
}

void OrganizedBoardListActions::showFolderEditor(const std::optional<QString>& folderID)
{
    // The save callback reads this member when it runs, so it has to keep naming the folder of the
    // editor on screen.
    m_editingFolderID = folderID;
    // Cleared first, so that a new folder, or an id no longer found below, starts with an empty
    // name.
    m_folderName.clear();
    if (folderID) {
        for (const SidebarFolder& folder : m_list.arrangement().organization().folders) {
            if (folder.id == *folderID)
                m_folderName = folder.name;
        }
    }
    if (m_folderEditor)
        OverlayHost::dismiss(m_folderEditor);
    // The folder saved, renamed or new, is where the keyboard goes once the
    // sheet has closed: the control it came from went with the rebuilt list.
    const auto saved = std::make_shared<std::optional<QString>>();
    // The save callback writes the folder's id into `saved` and the sheet's closing callback reads
    // it; sharing the pointer keeps the value alive for both. It stays empty if nothing is saved.
    auto* editor =
        new SidebarFolderEditor(m_editingFolderID, m_folderName, [this, saved](const QString& name) {
            m_folderName = name;
            if (m_editingFolderID) {
                m_list.arrangement().renameFolder(*m_editingFolderID, name);
                *saved = m_editingFolderID;
            } else {
                *saved = m_list.arrangement().createFolder(name);
            }
        });
    m_folderEditor = editor;
    // The overlay host is looked up from the list, so the sheet covers the window that the list is
    // in.
    if (OverlayHost* host = OverlayHost::of(&m_list)) {
        OverlayHost::Options options;
        // The list may be gone by the time the sheet closes, hence the guarded pointer. After a
        // cancel `saved` is empty and the focus is left alone. The list is also the timer's
        // context, so destroying it drops the pending call.
        options.onClosed = [list = QPointer<OrganizedBoardList>(&m_list), saved] {
            if (!list || !*saved)
                return;
            // After the list's rebuild, which is queued.
            QTimer::singleShot(0, list, [list, id = **saved] { list->focusFolder(id); });
        };
        host->presentSheet(editor, options);
    } else {
        // Without a host the editor becomes a dialog window of its own. Changing the parent hides
        // a widget, so show() has to come after it.
        editor->setParent(m_list.window(), Qt::Dialog);
        editor->setAttribute(Qt::WA_DeleteOnClose);
        editor->show();
    }
    // The editor passes the focus on to its name field through its focus proxy.
    editor->setFocus();
}

void OrganizedBoardListActions::confirmDeleteFolder(const SidebarFolder& folder)
{
    // An earlier question, closed, lets go of its folder before this one marks its own.
    if (m_deleteConfirmation)
        OverlayHost::dismiss(m_deleteConfirmation);
    m_list.setProperty("deletingFolderID", folder.id);
    // The box goes with the list; the answer acts only while these actions live.
    const QPointer<OrganizedBoardListActions> self(this);
    // The callbacks are built before confirm() returns the box they belong to, so the closing one
    // gets a shared slot that is filled in afterwards.
    const auto box = std::make_shared<QPointer<QWidget>>();
    *box = confirm(
        &m_list,
        Confirmation{.name = QStringLiteral("deleteFolderConfirmation"),
                     .question = Tr::tr("Delete folder?"),
                     .message = Tr::tr("Its boards will return to Ungrouped."),
                     .action = Tr::tr("Delete Folder")},
        [self, folderID = folder.id] {
            if (self)
                self->m_list.arrangement().deleteFolder(folderID);
        },
        [self, box] {
            // Only the box on record may clear the mark. If question A gives way to B and A
            // reports its closing late, B is on record by then and its folder stays marked.
            if (self && self->m_deleteConfirmation == *box)
                self->m_list.setProperty("deletingFolderID", QVariant());
        });
    m_deleteConfirmation = *box;
}

} // namespace zelvane
