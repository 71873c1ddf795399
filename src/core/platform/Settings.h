#pragma once

#include <QString>
#include <QVariant>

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
// The main window's size, position and maximised state per screen set-up:
// this + a name of the set-up (WindowPlacement).
inline const QString windowGeometryKeyPrefix = QStringLiteral("zelvane.windowGeometry.");
// Which hosts pictures of other people's texts load from by themselves, per
// service: each a map from the service's base address to its value
// (PictureHosts). The hosts the user chose, the hosts upload replies named
// (lists of host names), and whether every site may load (a Boolean).
inline const QString trustedPictureHostsKey = QStringLiteral("zelvane.trustedPictureHosts");
inline const QString uploadPictureHostsKey = QStringLiteral("zelvane.uploadPictureHosts");
inline const QString picturesFromEverySiteKey = QStringLiteral("zelvane.picturesFromEverySite");

// Keeps every user-scope settings file of this process under `folder`
// (tests). Call before the first QSettings is made.
void useFolder(const QString& folder);

// A value the user changes in quick steps (the board zoom). It is kept for
// this process at once, so value() reads it back, and written to the settings
// file a moment after the last change, once the screen has drawn it: a write
// of the file costs the GUI thread milliseconds, and several changes in a row
// write it once. What is pending is written when the application is about to
// quit, by writePending() and by checkWritable(). GUI thread only; elsewhere,
// or without an application, the value is written at once.
void setValueSoon(const QString& key, const QVariant& value);
// The value under `key`: a pending one first, else the stored one.
QVariant value(const QString& key);
// Writes every pending value to the settings file now.
void writePending();
// How long after the last change a pending value is written.
inline constexpr int pendingWriteDelayMs = 400;

// Whether the settings file can be written, after writing what is still
// pending. When it cannot (a folder in its place, a read-only disk), nothing
// the user arranges outlives the run; the first check that finds so logs it
// (zelvane.platform), once per run. The program checks at start and at exit.
bool checkWritable();

// The value stored under tourSeenKey; absent reads as false.
bool tourSeen();

} // namespace Settings

} // namespace zelvane
