#pragma once

#include "core/model/JsonDecoder.h"

#include <QString>
#include <optional>

namespace zelvane {

// One column of a board. `id` is its identity; the board store sorts columns
// by `order`.
struct Column {
    QString id{};
    QString name{};
    // One of ColumnType::colors(), matched loosely by the theme.
    std::optional<QString> color{};
    qint64 order = 0;
    QString boardId{};
    // Empty or absent for a normal column, else a value of ColumnType::all().
    std::optional<QString> columnType{};
    std::optional<QString> moveToColumnOnApproved{};
    std::optional<QString> moveToColumnOnMerge{};
    std::optional<QString> moveToColumnOnClosed{};
    std::optional<QString> moveToColumnOnRequestChanges{};
    std::optional<bool> requiresPr{};
    std::optional<double> x{};
    std::optional<double> y{};
    // Width in points; the board screen falls back to its own default.
    std::optional<double> width{};
    std::optional<double> height{};

    // The service fills this column itself (approved, merged, closed,
    // address-issues): `columnType` is exactly one of ColumnType::managed().
    bool isManaged() const;
    // Tasks need a linked pull request to enter: the "pull_request" type, or
    // `requiresPr` true whatever the type.
    bool isPullRequest() const;

    static Column fromJson(const JsonField& field);
    friend bool operator==(const Column&, const Column&) = default;
};
size_t qHash(const Column& column, size_t seed = 0);

} // namespace zelvane
