#pragma once

// A video of a markdown text: 240 pixels high, as wide as offered, with a
// play button. The player is made and the address loaded on the first play,
// so a text full of videos costs nothing until one is watched. The address is
// requested alone, with no token or cookie, its redirects followed and
// checked first, and the address they end at streamed by the player.

#include <QUrl>
#include <QWidget>

class QMediaPlayer;
class QToolButton;
class QVideoWidget;

namespace zelvane {

class MarkdownVideo : public QWidget {
    Q_OBJECT
public:
    static constexpr int playerHeight = 240;

    // `serviceOrigin`: the service's base address, whose own media may be on
    // a private address; any other private address is never played.
    MarkdownVideo(const QUrl& url, const QUrl& serviceOrigin, QWidget* parent = nullptr);

    const QUrl& url() const { return m_url; }
    void togglePlay();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void play(const QUrl& address);

    QUrl m_url;
    QUrl m_serviceOrigin;
    QVideoWidget* m_video = nullptr;
    QToolButton* m_play = nullptr;
    QMediaPlayer* m_player = nullptr;
};

} // namespace zelvane
