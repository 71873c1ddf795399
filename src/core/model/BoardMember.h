#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// One person's membership of a board. `id` is the member's user id.
struct BoardMember {
    QString id{};
    std::optional<QString> email{};
    std::optional<QString> name{};
    // "owner" or "member"; only "owner" carries rights.
    std::optional<QString> role{};
    std::optional<QString> joinedAt{};

    static BoardMember fromJson(const JsonField& field);
    friend bool operator==(const BoardMember&, const BoardMember&) = default;
};
size_t qHash(const BoardMember& member, size_t seed = 0);

// The reply of a board's member list. The service may answer with a bare
// null: decode it as std::optional<MembersResponse>.
struct MembersResponse {
    QList<BoardMember> members{};

    static MembersResponse fromJson(const JsonField& field);
};

} // namespace zelvane
