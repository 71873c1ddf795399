#include "core/sidebar/BoardSidebarOrganization.h"

#include "core/model/JsonDecoder.h"
#include "core/platform/Settings.h"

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
    return name.trimmed();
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
    if (folderID && std::none_of(folders.cbegin(), folders.cend(),
                                 [&](const SidebarFolder& f) { return f.id == *folderID; }))
        return;
    QStringList ids = orderedIDs(available);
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
    QJsonObject assignmentObject;
    for (auto it = assignments.cbegin(); it != assignments.cend(); ++it)
        assignmentObject.insert(it.key(), it.value());
    const QJsonObject root{{QStringLiteral("order"), QJsonArray::fromStringList(order)},
                           {QStringLiteral("folders"), folderArray},
                           {QStringLiteral("assignments"), assignmentObject}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

std::optional<BoardSidebarOrganization> BoardSidebarOrganization::fromJson(const QByteArray& bytes)
{
    try {
        const QJsonValue root = parseJsonValue(bytes);
        const JsonField field(root);
        const JsonObjectReader o(field);
        BoardSidebarOrganization out;
        out.order = o.required<QList<QString>>(u"order");
        const QJsonValue folderValue = o.object().value(QStringLiteral("folders"));
        const JsonField folderField(folderValue, field, u"folders");
        if (folderValue.isUndefined() || !folderValue.isArray())
            folderField.failExpected("a list");
        const QJsonArray folderArray = folderValue.toArray();
        for (qsizetype i = 0; i < folderArray.size(); ++i) {
            const QJsonValue element = folderArray.at(i);
            out.folders.append(folderFromJson(JsonField(element, folderField, i)));
        }
        const QJsonValue assignmentValue = o.object().value(QStringLiteral("assignments"));
        if (!assignmentValue.isObject())
            return std::nullopt;
        const QJsonObject assignmentObject = assignmentValue.toObject();
        for (auto it = assignmentObject.constBegin(); it != assignmentObject.constEnd(); ++it) {
            if (!it.value().isString())
                return std::nullopt;
            out.assignments.insert(it.key(), it.value().toString());
        }
        QSet<QString> folderIDs;
        for (const SidebarFolder& folder : out.folders)
            folderIDs.insert(folder.id);
        out.assignments.removeIf(
            [&](const QHash<QString, QString>::iterator it) { return !folderIDs.contains(it.value()); });
        return out;
    } catch (const DecodingError&) {
        return std::nullopt;
    }
}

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

BoardSidebarOrganization BoardSidebarOrganization::load(const QString& userID, QSettings& settings)
{
    const QVariant stored = settings.value(settingsKey(userID));
    if (stored.typeId() != QMetaType::QByteArray)
        return {};
    return fromJson(stored.toByteArray()).value_or(BoardSidebarOrganization{});
}

void BoardSidebarOrganization::save(const QString& userID, QSettings& settings) const
{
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
