/*
 * Keeps a running total of the bytes that picture holders report and asks holders to drop some
 * when it passes the limit. Reports arrive through hold, which counts and stamps them; seen only
 * renews the stamp, and forget takes a holder out of the sum. Holders are kept as plain pointers
 * and called back from keep, so each must call forget before it is destroyed.
 */
#include "core/media/PictureBudget.h"

#include <QList>
#include <algorithm>

namespace zelvane {

PictureBudget& PictureBudget::shared()
{
    // Never deleted: a picture view may go after the application object.
    static PictureBudget* budget = new PictureBudget;
    return *budget;
}

PictureBudget::PictureBudget(qint64 limit) : m_limit(limit) {}

void PictureBudget::setLimit(qint64 limit)
{
    m_limit = limit;
    keep();
}

void PictureBudget::hold(Holder* holder, qint64 pictureBytes, qint64 encodedBytes)
{
    Share& share = m_shares[holder];
    // Only the difference counts, as a new report replaces the last: from 6 + 2 MB to 3 + 2 MB,
    // the total falls by 3 MB. A new holder starts at zero.
    m_used += pictureBytes + encodedBytes - share.picture - share.encoded;
    share.picture = pictureBytes;
    share.encoded = encodedBytes;
    share.seen = ++m_clock;
    keep();
}

void PictureBudget::seen(Holder* holder)
{
    const auto found = m_shares.find(holder);
    if (found != m_shares.end())
        found->seen = ++m_clock;
}

void PictureBudget::forget(Holder* holder)
{
    const auto found = m_shares.find(holder);
    if (found == m_shares.end())
        return;
    m_used -= found->picture + found->encoded;
    m_shares.erase(found);
}

void PictureBudget::keep()
{
    if (m_used <= m_limit)
        return;
    // Who is in view is asked once: dropping changes nobody's place.
    QList<std::pair<quint64, Holder*>> away;
    QList<std::pair<quint64, Holder*>> shown;
    for (auto it = m_shares.cbegin(); it != m_shares.cend(); ++it) {
        if (it->picture + it->encoded == 0)
            continue;
        (it.key()->pictureInView() ? shown : away).append({it->seen, it.key()});
    }
    // Stamps are unique, so they alone set the order: of 5, 3 and 7, the holder stamped 3 drops
    // first.
    std::sort(away.begin(), away.end());
    std::sort(shown.begin(), shown.end());
    for (const auto& [seen, holder] : away) {
        if (m_used <= m_limit)
            return;
        Share& share = m_shares[holder];
        m_used -= share.picture + share.encoded;
        share.picture = 0;
        share.encoded = 0;
        holder->dropPicture(Holder::Drop::everything);
    }
    // Decoded pictures in view are never taken, so the total may still end above the limit.
    for (const auto& [seen, holder] : shown) {
        if (m_used <= m_limit)
            return;
        Share& share = m_shares[holder];
        // Bytes still to be decoded stay: taken now, they would only be
        // fetched again at once.
        if (share.encoded == 0 || share.picture == 0)
            continue;
        m_used -= share.encoded;
        share.encoded = 0;
        holder->dropPicture(Holder::Drop::bytes);
    }
}

} // namespace zelvane
