#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// One open request of a board's repository (a GitHub pull request or a GitLab
// merge request), offered for linking to a task. `number`, `title` and `url`
// are required; a missing optional member is no value, never a default.
struct PullOption {
    struct User {
        std::optional<QString> login{};

        static User fromJson(const JsonField& field);
        friend bool operator==(const User&, const User&) = default;
    };

    qint64 number = 0;
    QString title{};
    QString url{};
    std::optional<bool> draft{};
    std::optional<User> user{};
    std::optional<QString> headBranch{};
    std::optional<QString> baseBranch{};
    // The service reports the request as linked to a task already.
    std::optional<bool> isUsed{};

    // The identity of the option in lists: its number.
    qint64 id() const { return number; }

    // "#" + number + " " + the title (at most 80 characters, then "…"),
    // + " · Draft" for a draft.
    QString menuTitle() const;
    // The option's address and `url` are equal ignoring letter case; nothing
    // else is normalised.
    bool matches(const QString& url) const;

    static PullOption fromJson(const JsonField& field);
    friend bool operator==(const PullOption&, const PullOption&) = default;
};
size_t qHash(const PullOption::User& user, size_t seed = 0);
size_t qHash(const PullOption& option, size_t seed = 0);

// The reply listing a board repository's open requests.
struct PullsResponse {
    QList<PullOption> pulls{};

    static PullsResponse fromJson(const JsonField& field);
};

} // namespace zelvane
