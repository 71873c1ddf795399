#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The continuous-integration state of a linked request, as the service relays
// it from the provider under "ci" (snake_case keys, texts as received). Every
// field is optional; equality and hashing cover all fields in order, and the
// checks list uses a whole run or status value as the identity of its row.

struct PRStatusItem {
    std::optional<QString> context{};
    std::optional<QString> state{};
    std::optional<QString> description{};
    std::optional<QString> target_url{};

    static PRStatusItem fromJson(const JsonField& field);
    friend bool operator==(const PRStatusItem&, const PRStatusItem&) = default;
};
size_t qHash(const PRStatusItem& item, size_t seed = 0);

struct PRCheckRun {
    std::optional<QString> name{};
    std::optional<QString> status{};
    std::optional<QString> conclusion{};
    std::optional<QString> html_url{};

    static PRCheckRun fromJson(const JsonField& field);
    friend bool operator==(const PRCheckRun&, const PRCheckRun&) = default;
};
size_t qHash(const PRCheckRun& run, size_t seed = 0);

struct PRCombinedStatus {
    std::optional<QString> state{};
    std::optional<QList<PRStatusItem>> statuses{};

    static PRCombinedStatus fromJson(const JsonField& field);
    friend bool operator==(const PRCombinedStatus&, const PRCombinedStatus&) = default;
};
size_t qHash(const PRCombinedStatus& status, size_t seed = 0);

struct PRChecks {
    std::optional<PRCombinedStatus> combined_status{};
    std::optional<QList<PRCheckRun>> check_runs{};

    static PRChecks fromJson(const JsonField& field);
    friend bool operator==(const PRChecks&, const PRChecks&) = default;
};
size_t qHash(const PRChecks& checks, size_t seed = 0);

} // namespace zelvane
