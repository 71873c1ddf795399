/*
 * Puts Qt's media player behind the VideoPlayback interface. The constructor attaches sound output
 * and the surface's sink, connects the player's signals to the caller's callbacks and only then
 * hands over the source, so that no change the source sets off goes unheard. Commands pass
 * straight to the player, and their effects come back through the callbacks.
 */
#include "ui/markdown/video/MarkdownVideoPlayer.h"

#include "ui/markdown/video/MarkdownVideoSurface.h"

#include <QAudioOutput>
#include <QMediaPlayer>

namespace zelvane {

// QObject is constructed first, so this object joins the parent's children ahead of the surface
// and, with that order kept, goes first when the parent deletes them.
MarkdownVideoPlayer::MarkdownVideoPlayer(QIODevice* source, const QUrl& url, QWidget* parent, Events events)
    : QObject(parent), m_events(std::move(events)), m_surface(new MarkdownVideoSurface(parent)),
      m_player(new QMediaPlayer(this))
{
    m_player->setObjectName(QStringLiteral("player"));
    m_player->setAudioOutput(new QAudioOutput(m_player));
    m_player->setVideoSink(m_surface->videoSink());
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        // The callbacks are optional, and calling an empty std::function would throw.
        if (m_events.playingChanged)
            m_events.playingChanged(state == QMediaPlayer::PlayingState);
    });
    connect(m_player, &QMediaPlayer::durationChanged, this, [this](qint64 duration) {
        if (m_events.durationChanged)
            m_events.durationChanged(duration);
    });
    connect(m_player, &QMediaPlayer::positionChanged, this, [this](qint64 position) {
        if (m_events.positionChanged)
            m_events.positionChanged(position);
    });
    connect(m_player, &QMediaPlayer::seekableChanged, this, [this](bool seekable) {
        if (m_events.seekableChanged)
            m_events.seekableChanged(seekable);
    });
    connect(m_player, &QMediaPlayer::errorOccurred, this, [this] {
        if (m_events.failed)
            m_events.failed();
    });
    // The player reads the source it is given; it has no address to request.
    m_player->setSourceDevice(source, url);
}

// The player stops before the surface it draws into goes; the surface is its
// parent widget's child and goes with it.
MarkdownVideoPlayer::~MarkdownVideoPlayer()
{
    delete m_player;
}

QWidget* MarkdownVideoPlayer::surface() const
{
    return m_surface;
}

bool MarkdownVideoPlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

void MarkdownVideoPlayer::play()
{
    m_player->play();
}

void MarkdownVideoPlayer::pause()
{
    m_player->pause();
}

void MarkdownVideoPlayer::stop()
{
    m_player->stop();
}

void MarkdownVideoPlayer::setPosition(qint64 position)
{
    m_player->setPosition(position);
}

} // namespace zelvane

// C linkage keeps the name unmangled, so it must equal makeVideoPlaybackSymbol. The lookup by name
// checks no types: parameters must change together with MakeVideoPlayback.
extern "C" Q_DECL_EXPORT zelvane::VideoPlayback*
zelvaneMakeVideoPlayback(QIODevice* source, const QUrl& url, QWidget* parent,
                         zelvane::VideoPlayback::Events events)
{
    return new zelvane::MarkdownVideoPlayer(source, url, parent, std::move(events));
}
