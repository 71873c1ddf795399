#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The comparison of a head branch with a base branch. Every member is
// optional: a missing count is not zero, a missing list not empty.
struct CompareResponse {
    struct Commit {
        std::optional<QString> sha{};
        std::optional<QString> message{};
        std::optional<QString> author{}; // one text, not an object

        static Commit fromJson(const JsonField& field);
        friend bool operator==(const Commit&, const Commit&) = default;
    };

    struct File {
        std::optional<QString> filename{};
        std::optional<QString> status{};
        std::optional<qint64> additions{};
        std::optional<qint64> deletions{};

        static File fromJson(const JsonField& field);
        friend bool operator==(const File&, const File&) = default;
    };

    std::optional<qint64> aheadBy{};
    std::optional<qint64> behindBy{};
    std::optional<QString> status{};
    std::optional<QList<Commit>> commits{};
    std::optional<QList<File>> files{};
    std::optional<qint64> additions{};
    std::optional<qint64> deletions{};

    static CompareResponse fromJson(const JsonField& field);
};
size_t qHash(const CompareResponse::Commit& commit, size_t seed = 0);
size_t qHash(const CompareResponse::File& file, size_t seed = 0);

} // namespace zelvane
