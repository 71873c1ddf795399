/*
 * Orders boards by the user's manual order, edits the folders and the board-to-folder map, and
 * converts all of it to and from JSON bytes kept per user in QSettings. The editing methods change
 * only the object in memory; storing it takes a separate save(). load() hands the stored bytes to
 * fromJson() and falls back to an empty arrangement, after copying aside what it could not read.
 * move(), deleteFolder() and fromJson() each uphold the rule that an assignment names an existing
 * folder.
 */
#include "core/sidebar/BoardSidebarOrganization.h"

#include "core/logging/Log.h"
#include "core/model/JsonDecoder.h"
#include "core/platform/Settings.h"
#include "core/text/TrimBlanks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QSettings>
#include <QUuid>
#include <QVariant>

namespace zelvane {

namespace {

QString trimmedName(const QString& name)
{
    // QString::trimmed drops white space and line breaks at both ends.
    return trimBlanks(name, LineBreaks::trim);
}

SidebarFolder folderFromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    return SidebarFolder{
        .id = o.required<QString>(u"id"),
        .name = o.required<QString>(u"name"),
        .collapsed = o.required<bool>(u"collapsed"),
    };
}

} // namespace

// Runs two passes through one filter, which drops ids that are not available and ids already
// taken. With `order` [c, x, a] and `available` [a, b, c], the first pass yields c, a and the
// second adds b, giving [c, a, b].
QStringList BoardSidebarOrganization::orderedIDs(const QStringList& available) const
{
    const QSet<QString> availableSet(available.cbegin(), available.cend());
    QSet<QString> kept;
    QStringList out;
    out.reserve(available.size());
    const auto consider = [&](const QString& id) {
        if (availableSet.contains(id) && !kept.contains(id)) {
            kept.insert(id);
            out.append(id);
        }
    };
    for (const QString& id : order)
        consider(id);
    for (const QString& id : available)
        consider(id);
    return out;
}

void BoardSidebarOrganization::move(const QString& id, const std::optional<QString>& folderID,
                                    const std::optional<QString>& beforeID, const QStringList& available)
{
    if (!available.contains(id))
        return;
    // Refused before anything is changed; otherwise `assignments` could name a folder that is not
    // in `folders`.
    if (folderID && std::none_of(folders.cbegin(), folders.cend(),
                                 [&](const SidebarFolder& f) { return f.id == *folderID; }))
        return;
    // Starts from the complete display order, so boards the stored order did not know get a fixed
    // place too. Ids that are not available drop out of `order` with this step.
    QStringList ids = orderedIDs(available);
    // Removed before the target is looked up, so that the index fits the shortened list. Moving a
    // before c in [a, b, c] leaves [b, c], finds c at 1 and gives [b, a, c]. If `beforeID` equals
    // `id`, it is no longer found and the board goes to the end.
    ids.removeAll(id);
    qsizetype index = ids.size();
    if (beforeID) {
        const qsizetype found = ids.indexOf(*beforeID);
        if (found >= 0)
            index = found;
    }
    ids.insert(index, id);
    order = ids;
    if (folderID)
        assignments.insert(id, *folderID);
    else
        assignments.remove(id);
}

// Folder and assignments must go together to keep the invariant; `order` is left alone, which is
// how the boards keep their place.
void BoardSidebarOrganization::deleteFolder(const QString& id)
{
    folders.removeIf([&](const SidebarFolder& f) { return f.id == id; });
    assignments.removeIf([&](const QHash<QString, QString>::iterator it) { return it.value() == id; });
}

std::optional<QString> BoardSidebarOrganization::createFolder(const QString& name)
{
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return std::nullopt;
    SidebarFolder folder{QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), trimmed, false};
    folders.append(folder);
    return folder.id;
}

// When the folder is gone, createFolder() gives the new one a fresh id, so `id` stays unknown and
// no board is assigned to the new folder.
void BoardSidebarOrganization::renameFolder(const QString& id, const QString& name)
{
    const QString trimmed = trimmedName(name);
    if (trimmed.isEmpty())
        return;
    for (SidebarFolder& folder : folders) {
        if (folder.id == id) {
            folder.name = trimmed;
            return;
        }
    }
    createFolder(trimmed);
}

void BoardSidebarOrganization::toggleCollapsed(const QString& id)
{
    for (SidebarFolder& folder : folders) {
        if (folder.id == id) {
            folder.collapsed = !folder.collapsed;
            return;
        }
    }
}

QByteArray BoardSidebarOrganization::toJson() const
{
    QJsonArray folderArray;
    for (const SidebarFolder& folder : folders)
        folderArray.append(QJsonObject{{QStringLiteral("id"), folder.id},
                                       {QStringLiteral("name"), folder.name},
                                       {QStringLiteral("collapsed"), folder.collapsed}});
    // QJsonObject keeps its keys sorted, so the hash's changing iteration order does not show in
    // the bytes.
    QJsonObject assignmentObject;
    for (auto it = assignments.cbegin(); it != assignments.cend(); ++it)
        assignmentObject.insert(it.key(), it.value());
    const QJsonObject root{{QStringLiteral("order"), QJsonArray::fromStringList(order)},
                           {QStringLiteral("folders"), folderArray},
                           {QStringLiteral("assignments"), assignmentObject}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// All or nothing: the result is built in a local, so a decoding error halfway through discards the
// parts already read.
std::optional<BoardSidebarOrganization> BoardSidebarOrganization::fromJson(const QByteArray& bytes,
                                                                           QString* whyNot)
{
    try {
        const JsonReply reply(bytes);
        const JsonField& field = reply.root();
        const JsonObjectReader o(field);
        BoardSidebarOrganization out;
        out.order = o.required<QList<QString>>(u"order");
        const JsonField folders = o.member(u"folders");
        if (folders.type() != QJsonValue::Array)
            folders.failExpected("a list");
        folders.forEachElement(
            [&out](const JsonField& element) { out.folders.append(folderFromJson(element)); });
        const JsonField assignments = o.member(u"assignments");
        const JsonObjectReader assignmentReader(assignments);
        assignmentReader.forEachMember([&out](const QString& boardID, const JsonField& folderID) {
            if (folderID.type() != QJsonValue::String)
                folderID.failExpected("a text");
            out.assignments.insert(boardID, folderID.toString());
        });
        // Needs both lists complete, hence last. With folders {F1} and assignments {a: F1, b: F2},
        // b's entry is dropped and b becomes ungrouped instead of making the whole value
        // unreadable.
        QSet<QString> folderIDs;
        for (const SidebarFolder& folder : out.folders)
            folderIDs.insert(folder.id);
        out.assignments.removeIf(
            [&](const QHash<QString, QString>::iterator it) { return !folderIDs.contains(it.value()); });
        return out;
    } catch (const DecodingError& error) {
        // The caller decides whether and how to report it.
        if (whyNot)
            *whyNot = Log::describe(error);
        return std::nullopt;
    }
}

// "/" separates groups in QSettings keys, and "\" can be taken the same way. "%" is encoded as
// well so that different ids never share a key: "a/b" becomes "a%2Fb", while an id that already
// reads "a%2Fb" becomes "a%252Fb".
QString BoardSidebarOrganization::settingsKey(const QString& userID)
{
    QString encoded;
    encoded.reserve(userID.size());
    for (const QChar c : userID) {
        if (c == u'%')
            encoded += QStringLiteral("%25");
        else if (c == u'/')
            encoded += QStringLiteral("%2F");
        else if (c == u'\\')
            encoded += QStringLiteral("%5C");
        else
            encoded += c;
    }
    return Settings::boardSidebarKeyPrefix + encoded;
}

QString BoardSidebarOrganization::unreadableKey(const QString& userID)
{
    // Beside the users' keys, not among them: no user id can name it.
    return QStringLiteral("board-sidebar-unreadable:") +
           settingsKey(userID).mid(Settings::boardSidebarKeyPrefix.size());
}

BoardSidebarOrganization BoardSidebarOrganization::load(const QString& userID, QSettings& settings)
{
    const QString key = settingsKey(userID);
    const QVariant stored = settings.value(key);
    // Nothing stored yet is the normal first start: no warning and no copy.
    if (!stored.isValid())
        return {};
    // This reason stands only if the value has another type; when bytes fail to decode, fromJson()
    // replaces it.
    QString whyNot = QStringLiteral("not stored as bytes");
    if (stored.typeId() == QMetaType::QByteArray) {
        if (std::optional<BoardSidebarOrganization> read = fromJson(stored.toByteArray(), &whyNot))
            return *read;
    }
    // The next change overwrites the stored folders: keep a copy of what was
    // there for whoever looks into it, and say why the sidebar starts empty.
    const QString backupKey = unreadableKey(userID);
    // Comparing with the earlier copy avoids writing the same value at each start; a different
    // unreadable value replaces that copy.
    const bool copied = settings.value(backupKey) != stored;
    if (copied)
        settings.setValue(backupKey, stored);
    qCWarning(lcPlatform).noquote() << QStringLiteral("Stored sidebar folders are unreadable (%1); %2 %3")
                                           .arg(whyNot,
                                                copied ? QStringLiteral("copied them to")
                                                       : QStringLiteral("a copy is already under"),
                                                backupKey);
    return {};
}

void BoardSidebarOrganization::save(const QString& userID, QSettings& settings) const
{
    // toJson() returns a QByteArray, and load() accepts no other type, so the value must not be
    // turned into a string here.
    settings.setValue(settingsKey(userID), toJson());
}

BoardSidebarOrganization BoardSidebarOrganization::load(const QString& userID)
{
    QSettings settings;
    return load(userID, settings);
}

void BoardSidebarOrganization::save(const QString& userID) const
{
    QSettings settings;
    save(userID, settings);
}

} // namespace zelvane
