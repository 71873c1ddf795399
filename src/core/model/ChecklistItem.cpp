/*
 * Reads a checklist entry from a reply and writes it back as a request body, where its text goes
 * out under "content" whichever key it came in by.
 */
#include "core/model/ChecklistItem.h"

#include "core/model/ModelHash.h"

namespace zelvane {

QString ChecklistItem::label() const
{
    if (content)
        return *content;
    if (text)
        return *text;
    return QString();
}

QJsonObject ChecklistItem::payload() const
{
    QJsonObject out{
        {QStringLiteral("content"), label()},
        {QStringLiteral("completed"), completed.value_or(false)},
    };
    if (id)
        out.insert(QStringLiteral("id"), *id);
    return out;
}

ChecklistItem ChecklistItem::fromJson(const JsonField& field)
{
    const JsonObjectReader o(field);
    JsonTextBlock own;
    ChecklistItem item{
        .id = own.optional(o, u"id"),
        .text = own.optional(o, u"text"),
        .content = own.optional(o, u"content"),
        .completed = o.optional<bool>(u"completed"),
        .createdAt = o.optional<QString>(u"createdAt"),
        .updatedAt = o.optional<QString>(u"updatedAt"),
    };
    // Present texts read empty until this call, which pairs them by position, so blockTexts() must
    // list them in the order read above. Inside an optionalList() read it does nothing, and the
    // enclosing record's fill() places them.
    own.fill(item.blockTexts());
    return item;
}

size_t qHash(const ChecklistItem& c, size_t seed)
{
    return hashFields(seed, c.id, c.text, c.content, c.completed, c.createdAt, c.updatedAt);
}

} // namespace zelvane
