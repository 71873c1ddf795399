/*
 * Packs a board id into drag data as UTF-8 bytes and reads it back on a drop, which counts only
 * when both the object's class and its format match.
 */
#include "core/sidebar/SidebarBoardMimeData.h"

#include <QStringDecoder>

namespace zelvane {

SidebarBoardMimeData::SidebarBoardMimeData(const QString& boardID)
{
    setData(dragType, boardID.toUtf8());
}

bool SidebarBoardMimeData::accepts(const QMimeData* data)
{
    return qobject_cast<const SidebarBoardMimeData*>(data) != nullptr && data->hasFormat(dragType);
}

std::optional<QString> SidebarBoardMimeData::boardID(const QMimeData* data)
{
    if (!accepts(data))
        return std::nullopt;
    const QByteArray bytes = data->data(dragType);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder does its work only on conversion to QString, so the type must stay spelled out
    // here for hasError() below to report on these bytes.
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace zelvane
