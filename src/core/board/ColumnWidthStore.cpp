/*
 * Reads a board's saved column widths from QSettings, accepting a map or a hash and keeping just
 * the entries of a numeric type.
 */
#include "core/board/ColumnWidthStore.h"

#include "core/platform/Settings.h"

#include <QSettings>
#include <QVariantMap>

namespace zelvane {

namespace ColumnWidthStore {

namespace {

// Goes by the stored type, not by whether a conversion would work: the text "300" is no number
// here.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

template <typename Map> QHash<QString, double> widthsOf(const Map& map)
{
    QHash<QString, double> widths;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        if (isNumber(it.value()))
            widths.insert(it.key(), it.value().toDouble());
    }
    return widths;
}

} // namespace

QHash<QString, double> load(const QString& boardId)
{
    const QVariant stored = QSettings().value(Settings::columnWidthsKeyPrefix + boardId);
    // A missing key gives an invalid QVariant, which ends in the default branch.
    switch (stored.typeId()) {
    case QMetaType::QVariantMap:
        return widthsOf(stored.toMap());
    case QMetaType::QVariantHash:
        return widthsOf(stored.toHash());
    default:
        return {};
    }
}

} // namespace ColumnWidthStore

} // namespace zelvane
