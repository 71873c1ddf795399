#pragma once

#include "core/sidebar/SidebarFolder.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QSettings;

namespace zelvane {

// The user's own arrangement of the sidebar: a manual order of boards across
// all sections, named folders, and the folder of each grouped board. It is
// kept per user on this machine only and never sent to the service.
//
// Invariant: every folder id in `assignments` names a folder in `folders`.
struct BoardSidebarOrganization {
    // Board ids in manual order; may name boards the user no longer sees.
    QStringList order;
    // The folders in the order their sections are shown.
    QList<SidebarFolder> folders;
    // Board id -> folder id; a board without an entry is ungrouped.
    QHash<QString, QString> assignments;

    friend bool operator==(const BoardSidebarOrganization&, const BoardSidebarOrganization&) = default;

    // The available ids (in board-list order) in display order: ids the stored
    // order knows first, in that order, then the rest in board-list order.
    QStringList orderedIDs(const QStringList& available) const;

    // Puts `id` before `beforeID` (at the end when absent or unknown) in the
    // overall order and into `folderID` (ungrouped when absent). Nothing
    // changes for a board that is not available or a folder that does not exist.
    void move(const QString& id, const std::optional<QString>& folderID,
              const std::optional<QString>& beforeID, const QStringList& available);

    // Removes the folder; its boards keep their place and become ungrouped.
    void deleteFolder(const QString& id);

    // Appends a new, expanded folder with the trimmed name; returns its id, or
    // nothing (and changes nothing) when the trimmed name is empty.
    std::optional<QString> createFolder(const QString& name);

    // Renames the folder to the trimmed name; a folder that no longer exists is
    // made anew. An empty trimmed name changes nothing.
    void renameFolder(const QString& id, const QString& name);

    // Flips the folder's `collapsed` flag; nothing for an unknown id.
    void toggleCollapsed(const QString& id);

    // The stored form: a compact JSON object with "order", "folders" and
    // "assignments".
    QByteArray toJson() const;
    // The stored form read back; nothing when it is not exactly that shape,
    // and then `whyNot`, when given, says what was wrong. Assignments to
    // folders that do not exist are dropped.
    static std::optional<BoardSidebarOrganization> fromJson(const QByteArray& bytes,
                                                            QString* whyNot = nullptr);

    // The settings key of a user's arrangement: "board-sidebar:" followed by
    // the user id, with "%", "/" and "\" percent-encoded so that an id cannot
    // reach into another key or group. Ordinary ids are kept as they are.
    static QString settingsKey(const QString& userID);

    // Where load() keeps a copy of a stored arrangement it cannot read, before
    // a save overwrites it: "board-sidebar-unreadable:" and the user id,
    // encoded as above. The program never reads it back.
    static QString unreadableKey(const QString& userID);

    // The user's stored arrangement, or the empty one when nothing readable is
    // stored. Never fails; an unreadable value is logged and copied under
    // unreadableKey() (once: a copy of the same value is not written again).
    // Without a store, the application's settings.
    static BoardSidebarOrganization load(const QString& userID);
    static BoardSidebarOrganization load(const QString& userID, QSettings& settings);
    // Stores this arrangement under the user's key, as bytes.
    void save(const QString& userID) const;
    void save(const QString& userID, QSettings& settings) const;
};

} // namespace zelvane
