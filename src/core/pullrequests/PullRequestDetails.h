#pragma once

#include "core/model/JsonDecoder.h"
#include "core/pullrequests/PRChecks.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The GitHub pull request or GitLab merge request linked to a task, as the
// service relays it (one shape for both providers, the provider's snake_case
// keys). Decode-only: every field is optional, absent and null read as no
// value, and a member of the wrong JSON type anywhere fails the whole reply.

struct PRUser {
    std::optional<QString> login{};
    std::optional<QString> avatar_url{};

    static PRUser fromJson(const JsonField& field);
    friend bool operator==(const PRUser&, const PRUser&) = default;
};
size_t qHash(const PRUser& user, size_t seed = 0);

struct PRBranch {
    std::optional<QString> head{};
    std::optional<QString> base{};

    static PRBranch fromJson(const JsonField& field);
    friend bool operator==(const PRBranch&, const PRBranch&) = default;
};
size_t qHash(const PRBranch& branch, size_t seed = 0);

struct PRStats {
    std::optional<qint64> commits{};
    std::optional<qint64> additions{};
    std::optional<qint64> deletions{};
    std::optional<qint64> changed_files{};

    static PRStats fromJson(const JsonField& field);
    friend bool operator==(const PRStats&, const PRStats&) = default;
};
size_t qHash(const PRStats& stats, size_t seed = 0);

struct PRFile {
    std::optional<QString> filename{};
    std::optional<QString> status{};
    std::optional<qint64> additions{};
    std::optional<qint64> deletions{};
    std::optional<QString> blob_url{};

    // The file name; without one a fresh random UUID on every call, so such an
    // entry has no lasting identity.
    QString id() const;

    static PRFile fromJson(const JsonField& field);
    friend bool operator==(const PRFile&, const PRFile&) = default;
};
size_t qHash(const PRFile& file, size_t seed = 0);

struct PRReview {
    std::optional<QString> state{};
    std::optional<PRUser> user{};
    std::optional<QString> submitted_at{}; // as sent, never parsed

    static PRReview fromJson(const JsonField& field);
    friend bool operator==(const PRReview&, const PRReview&) = default;
};
size_t qHash(const PRReview& review, size_t seed = 0);

// In JSON an object whose member "all" holds the list.
struct PRReviews {
    std::optional<QList<PRReview>> all{};

    static PRReviews fromJson(const JsonField& field);
    friend bool operator==(const PRReviews&, const PRReviews&) = default;
};
size_t qHash(const PRReviews& reviews, size_t seed = 0);

struct PullRequestDetails {
    std::optional<qint64> number{};
    std::optional<QString> title{};
    std::optional<QString> state{};
    std::optional<bool> draft{};
    std::optional<bool> merged{};
    std::optional<QString> html_url{};
    std::optional<QString> body{};
    std::optional<bool> mergeable{};
    std::optional<QString> mergeable_state{};
    std::optional<PRChecks> ci{};
    std::optional<PRUser> author{};
    std::optional<PRBranch> branch{};
    std::optional<PRStats> stats{};
    std::optional<QList<PRFile>> files{};
    std::optional<PRReviews> reviews{};

    // Each reviewer's standing verdict, one review per login, sorted by login.
    // Comments and pending reviews do not count; among a login's reviews the
    // latest by `submitted_at` (compared as text) wins, the later in the list
    // on a tie. Computed on every call.
    QList<PRReview> latestReviews() const;

    static PullRequestDetails fromJson(const JsonField& field);
    friend bool operator==(const PullRequestDetails&, const PullRequestDetails&) = default;
};
size_t qHash(const PullRequestDetails& details, size_t seed = 0);

} // namespace zelvane
