#pragma once

#include "core/model/JsonDecoder.h"

#include <QJsonObject>
#include <QString>
#include <optional>
#include <tuple>

namespace zelvane {

// One entry of a task's checklist. The client also makes entries itself
// (field by field, all optional) and sends them back as `payload()`.
struct ChecklistItem {
    std::optional<QString> id{};
    // The entry's text under its older key; read only through label().
    std::optional<QString> text{};
    std::optional<QString> content{};
    std::optional<bool> completed{};
    std::optional<QString> createdAt{};
    std::optional<QString> updatedAt{};

    // The entry's text: `content` when present (even empty), else `text`,
    // else empty.
    QString label() const;
    // The request-body form of the entry: "content" (label()), "completed"
    // (always a boolean) and "id" only when the entry has one.
    QJsonObject payload() const;

    // The texts fromJson() reads into its record's block, in that order
    // (JsonTextBlock).
    auto blockTexts() { return std::tie(id, text, content); }

    static ChecklistItem fromJson(const JsonField& field);
    friend bool operator==(const ChecklistItem&, const ChecklistItem&) = default;
};
size_t qHash(const ChecklistItem& item, size_t seed = 0);

} // namespace zelvane
