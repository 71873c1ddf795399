#pragma once

// The memory every picture of every text shares: the bytes each picture
// view keeps (to decode again at another size) and the picture it decoded
// at the size it shows. Each view tells the budget what it holds; when the
// sum passes the limit, pictures out of view are dropped first, those seen
// longest ago first, and decoded again when they come back into view; then
// the bytes of pictures in view that are decoded already, which are fetched
// again if they are ever needed. Pictures in view stay: they are what is on
// the screen, and they are decoded at its size.
//
// With decoding (at most `MediaLoader::maxDecoding` pictures at once, each
// within `MediaPicture::maxWorkingBytes`), pictures take at most 256 MB.
// GUI thread only.

#include <QHash>

namespace zelvane {

class PictureBudget {
public:
    static constexpr qint64 defaultLimit = 128LL * 1024 * 1024;

    // What a view holds, and what it gives back.
    class Holder {
    public:
        enum class Drop { everything, bytes };
        virtual bool pictureInView() const = 0;
        // Lets go of the decoded picture and its bytes, or only the bytes.
        virtual void dropPicture(Drop drop) = 0;

    protected:
        ~Holder() = default;
    };

    // The budget every picture view shares.
    static PictureBudget& shared();

    explicit PictureBudget(qint64 limit = defaultLimit);

    qint64 limit() const { return m_limit; }
    void setLimit(qint64 limit);
    // What the holders hold now.
    qint64 used() const { return m_used; }

    // `holder` now holds a picture of `pictureBytes` and bytes of
    // `encodedBytes`, and was just seen; then the budget is kept.
    void hold(Holder* holder, qint64 pictureBytes, qint64 encodedBytes);
    // `holder` was just seen: dropped last among those out of view.
    void seen(Holder* holder);
    void forget(Holder* holder);

private:
    struct Share {
        qint64 picture = 0;
        qint64 encoded = 0;
        quint64 seen = 0;
    };

    void keep();

    qint64 m_limit;
    qint64 m_used = 0;
    quint64 m_clock = 0;
    QHash<Holder*, Share> m_shares;
};

} // namespace zelvane
