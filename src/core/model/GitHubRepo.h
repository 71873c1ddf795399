#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// A repository of a git provider (a GitHub repository or a GitLab project).
// Equality and hashing cover the four stored fields only.
struct GitHubRepo {
    std::optional<QString> fullName{};
    std::optional<QString> full_name{};
    std::optional<QString> name{};
    // Named after the provider's key.
    std::optional<bool> private_{};

    // The first present of `fullName`, `full_name` and `name` (even empty),
    // else a fresh upper-case UUID at every call.
    QString id() const;
    // The same first present name, else "unknown".
    QString displayName() const;

    static GitHubRepo fromJson(const JsonField& field);
    friend bool operator==(const GitHubRepo&, const GitHubRepo&) = default;
};
size_t qHash(const GitHubRepo& repo, size_t seed = 0);

// A list of repositories under either of two keys. For GitLab the service may
// answer with a bare null, meaning no list: decode that reply as
// std::optional<ReposResponse>; GitHub's has no such form.
struct ReposResponse {
    std::optional<QList<GitHubRepo>> repos{};
    std::optional<QList<GitHubRepo>> repositories{};

    // `repos` when present (even empty), else `repositories`, else empty; the
    // two are never merged.
    QList<GitHubRepo> all() const;

    static ReposResponse fromJson(const JsonField& field);
};

} // namespace zelvane
