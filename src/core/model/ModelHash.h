#pragma once

// Memberwise hashing for the records, consistent with their memberwise
// equality: `hashFields(seed, a, b, c)` folds each member in order. Optional
// members hash their presence as well as their value, lists element by element.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

namespace zelvane {

// The records' own qHash overloads live in this namespace and would hide
// Qt's overloads for built-in types.
using ::qHash;

namespace ModelHash {

template <typename T> size_t hashPart(const T& value);
template <typename T> size_t hashPart(const std::optional<T>& value);
template <typename T> size_t hashPart(const QList<T>& value);

template <typename T> size_t hashPart(const T& value)
{
    return qHash(value, 0);
}

template <typename T> size_t hashPart(const std::optional<T>& value)
{
    return value ? QtPrivate::QHashCombine{}(1, hashPart(*value)) : 0;
}

template <typename T> size_t hashPart(const QList<T>& value)
{
    size_t seed = value.size();
    for (const T& element : value)
        seed = QtPrivate::QHashCombine{}(seed, hashPart(element));
    return seed;
}

} // namespace ModelHash

template <typename... Ts> size_t hashFields(size_t seed, const Ts&... fields)
{
    QtPrivate::QHashCombine combine;
    ((seed = combine(seed, ModelHash::hashPart(fields))), ...);
    return seed;
}

} // namespace zelvane
