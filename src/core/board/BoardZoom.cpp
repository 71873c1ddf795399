#include "core/board/BoardZoom.h"

#include "core/platform/Settings.h"

#include <algorithm>

namespace zelvane {

namespace {

QString key(const QString& boardId)
{
    return Settings::boardZoomKeyPrefix + boardId;
}

} // namespace

int BoardZoom::load(const QString& boardId)
{
    const QVariant stored = Settings::value(key(boardId));
    if (!stored.isValid())
        return standard;
    // A number, or text that parses as an integer; anything else reads 0.
    bool ok = false;
    const qlonglong value = stored.toLongLong(&ok);
    if (!ok)
        return minimum;
    return int(std::clamp<qlonglong>(value, minimum, maximum));
}

void BoardZoom::save(int percent, const QString& boardId)
{
    // Steps come in quick runs: the file is written after them, once.
    Settings::setValueSoon(key(boardId), clamped(percent));
}

} // namespace zelvane
