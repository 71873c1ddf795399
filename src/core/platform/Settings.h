#pragma once

#include <QString>

namespace zelvane {

// The user's interface preferences and local organisation, in QSettings
// (the standard user location, organisation and application "Zelvane").
// Code reads and writes them with a default-constructed QSettings; this
// names the keys and lets tests move the whole store into a folder of
// their own.
namespace Settings {

// Whether the guided tour has been finished once (a Boolean; absent until
// then).
inline const QString tourSeenKey = QStringLiteral("zelvane.tourSeen");
// The sidebar's folders and order of one user: this + the user's id.
inline const QString boardSidebarKeyPrefix = QStringLiteral("board-sidebar:");
inline const QString taskPreviewWidthKey = QStringLiteral("zelvane.taskPreviewWidth");
// Per board: this + the board's id.
inline const QString columnWidthsKeyPrefix = QStringLiteral("zelvane.columnWidths.");
inline const QString boardZoomKeyPrefix = QStringLiteral("zelvane.boardZoom.");
inline const QString showReviewersOnCardsKey = QStringLiteral("zelvane.showReviewersOnCards");
inline const QString notificationsLastSeenKey = QStringLiteral("notificationsLastSeen");
inline const QString notificationScopeKey = QStringLiteral("notificationScope");

// Keeps every user-scope settings file of this process under `folder`
// (tests). Call before the first QSettings is made.
void useFolder(const QString& folder);

// Whether the settings file can be written, after writing what is still
// pending. When it cannot (a folder in its place, a read-only disk), nothing
// the user arranges outlives the run; the first check that finds so logs it
// (zelvane.platform), once per run. The program checks at start and at exit.
bool checkWritable();

// The value stored under tourSeenKey; absent reads as false.
bool tourSeen();

} // namespace Settings

} // namespace zelvane
