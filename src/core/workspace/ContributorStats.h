#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// The service's contributor statistics for a task: who they are about, how
// the pull requests it analysed ended, and a rating with its basis. Every
// member is optional; a member of the wrong JSON type fails the whole reply.
struct ContributorStats {
    struct Person {
        std::optional<QString> name{};
        std::optional<QString> githubUsername{};
        std::optional<QString> avatarUrl{};

        static Person fromJson(const JsonField& field);
        friend bool operator==(const Person&, const Person&) = default;
    };
    struct Numbers {
        std::optional<qint64> pullRequestsApproved{};
        std::optional<qint64> pullRequestsMerged{};
        std::optional<qint64> pullRequestsClosed{};
        std::optional<qint64> pullRequestsInAddressIssues{};
        std::optional<qint64> soleContributorTasks{};
        std::optional<qint64> totalPullRequestsAnalyzed{};

        static Numbers fromJson(const JsonField& field);
        friend bool operator==(const Numbers&, const Numbers&) = default;
    };
    struct Rating {
        std::optional<qint64> value{};
        std::optional<qint64> max{};
        // Exactly "github": computed from the provider's data.
        std::optional<QString> confidence{};
        std::optional<QString> explanation{};

        static Rating fromJson(const JsonField& field);
        friend bool operator==(const Rating&, const Rating&) = default;
    };

    std::optional<Person> contributor{};
    std::optional<Numbers> stats{};
    std::optional<Rating> rating{};

    static ContributorStats fromJson(const JsonField& field);
    friend bool operator==(const ContributorStats&, const ContributorStats&) = default;
};

} // namespace zelvane
