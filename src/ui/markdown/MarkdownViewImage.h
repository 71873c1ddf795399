#pragma once

// An image of a markdown text, loaded through the shared media loader (no
// session token, no cookie) once it is first drawn, so an image in a closed
// section or far down a long text costs nothing until it is seen. A busy bar
// shows while it loads; the loaded image is scaled to fit the width, at most
// 420 pixels high, leading-aligned; a failure shows the photo symbol with the
// alt text, or "Image unavailable".
//
// The picture is decoded at the size it is drawn (in device pixels), and
// again when it is drawn larger. What it holds counts against the shared
// picture budget, which may take the picture back while it is out of view;
// it is decoded again (its bytes fetched again if they went too) when it is
// next drawn.
//
// A picture whose host is not trusted to load by itself (PictureHosts) is
// not fetched at all: a placeholder names the host and offers to load it
// once, or always from that host. Once its host comes to be trusted (here,
// in Settings, or by an upload), it loads as any other.

#include "core/media/MediaPicture.h"
#include "core/media/PictureBudget.h"

#include <QImage>
#include <QUrl>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zelvane {

class MarkdownViewImage : public QWidget, private PictureBudget::Holder {
    Q_OBJECT
public:
    enum class Phase { held, loading, loaded, failed };
    static constexpr int maxHeight = 420;

    // `serviceOrigin`: the service's base address, whose own media may be on
    // a private address.
    MarkdownViewImage(const QUrl& url, const QString& alt, QWidget* parent, QUrl serviceOrigin);
    ~MarkdownViewImage() override;

    Phase phase() const { return m_phase; }
    // The tallest the image is drawn (`maxHeight` unless set), the width
    // scaled with it.
    void setMaxImageHeight(int height);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void phaseChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool pictureInView() const override;
    void dropPicture(Drop drop) override;

    void followTrust();
    void askFirst();
    // Leaves the placeholder for loading, on the user's word or by trust.
    void release();
    // The child that stands in the picture's place: the failure or the
    // placeholder, else none.
    QWidget* panel() const;
    void fetch();
    void received(const MediaPicture& picture);
    void decode(QSize size);
    void decoded(const QImage& image);
    void fail();
    void hold();
    void placeChildren();
    QSize imageSize(int width) const;
    // The size to decode at for the current width, in device pixels.
    QSize decodeSize() const;

    QString m_alt;
    Phase m_phase = Phase::loading;
    QUrl m_url;
    QUrl m_serviceOrigin;
    int m_maxImageHeight = maxHeight;
    // The picture's own size, known once its bytes first came.
    QSize m_natural;
    // Its bytes (null once the budget took them back) and the image decoded
    // from them at `m_decodedAt`.
    MediaPicture m_picture;
    QImage m_image;
    QSize m_decodedAt;
    bool m_fetching = false;
    bool m_decoding = false;
    QProgressBar* m_progress = nullptr;
    QWidget* m_failure = nullptr;
    QWidget* m_ask = nullptr;
};

} // namespace zelvane
