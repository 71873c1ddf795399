#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// One planning board as the service describes it. `id` is its identity.
struct Board {
    QString id{};
    QString name{};
    std::optional<QString> description{};
    // "grid" shows a grid of cards; anything else, or nothing, shows columns.
    std::optional<QString> viewMode{};
    std::optional<QString> ownerUserId{};
    // "owner/repo" on GitHub, or "gitlab:" + the project path.
    std::optional<QString> githubRepo{};
    // "private", "semi_public" or "public"; nothing reads as "private".
    std::optional<QString> visibility{};
    std::optional<QString> slug{};
    std::optional<QString> shareToken{};
    std::optional<bool> requireMergeVerification{};
    std::optional<bool> autoCreateTasksFromPRs{};
    // "owner" or "member": the signed-in user's role on the board.
    std::optional<QString> currentMemberRole{};

    static Board fromJson(const JsonField& field);
    friend bool operator==(const Board&, const Board&) = default;
};
size_t qHash(const Board& board, size_t seed = 0);

// The reply of the board list.
struct BoardsResponse {
    QList<Board> boards{};

    static BoardsResponse fromJson(const JsonField& field);
};

} // namespace zelvane
