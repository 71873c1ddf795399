#pragma once

// A video of a markdown text: 240 pixels high, as wide as offered, with a
// play button and, once it plays, a position slider. The picture is painted
// by a widget (MarkdownVideoSurface): no native window. The player is made and
// the address loaded on the first play, so a text full of videos costs
// nothing until one is watched; it comes from the video module, loaded then
// (VideoPlayback). The player reads from a MediaStream: every
// byte comes through checked media requests (no token, no cookie, redirects
// and addresses checked), the player itself requests nothing, and the video
// is streamed in ranges, so seeking fetches only what it needs.
//
// A seek pauses the player until it has stopped reading: Qt 6.4's GStreamer
// back end hands a read it asked for before a seek to the position after it
// when the seek comes while that read is still queued, and the video breaks.

#include <QUrl>
#include <QWidget>

class QSlider;
class QTimer;
class QToolButton;

namespace zelvane {

class MediaStream;
class VideoPlayback;

class MarkdownVideo : public QWidget {
    Q_OBJECT
public:
    static constexpr int playerHeight = 240;

    // `serviceOrigin`: the service's base address, whose own media may be on
    // a private address; any other private address is never played.
    MarkdownVideo(const QUrl& url, const QUrl& serviceOrigin, QWidget* parent = nullptr);
    ~MarkdownVideo() override;

    const QUrl& url() const { return m_url; }
    void togglePlay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void play();
    void unavailable();
    void seekTo(qint64 position);
    void settleSeek();
    void showPlaying(bool playing);

    QUrl m_url;
    QUrl m_serviceOrigin;
    QToolButton* m_play = nullptr;
    QSlider* m_position = nullptr;
    MediaStream* m_stream = nullptr;
    VideoPlayback* m_player = nullptr;
    QTimer* m_seekTimer = nullptr;
    qint64 m_seekTarget = 0;
    int m_seekWaits = 0;
    bool m_resumeAfterSeek = false;
};

} // namespace zelvane
