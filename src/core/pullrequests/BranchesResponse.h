#pragma once

#include "core/model/JsonDecoder.h"

#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

struct BranchName {
    QString name{};

    static BranchName fromJson(const JsonField& field);
    friend bool operator==(const BranchName&, const BranchName&) = default;
};
size_t qHash(const BranchName& branch, size_t seed = 0);

// A repository's branch list. `branches` is required.
struct BranchesResponse {
    // A fork's repository, user name and branches; decoded (and so checked)
    // with the reply, read by nothing.
    struct Fork {
        std::optional<QString> repo{};
        std::optional<QString> username{};
        std::optional<QList<BranchName>> branches{};

        static Fork fromJson(const JsonField& field);
    };

    std::optional<QString> defaultBranch{};
    QList<BranchName> branches{};
    std::optional<Fork> fork{};

    static BranchesResponse fromJson(const JsonField& field);
};

} // namespace zelvane
