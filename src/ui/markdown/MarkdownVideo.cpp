/*
 * Runs a video from poster to playback. The first Play opens a MediaStream; when that reports
 * ready, the player is made on top of it and its picture is put above the controls. From then on
 * the player's events drive the button and the slider, while slider input goes the other way,
 * through a timer that holds each seek back until the stream has gone quiet. A failing stream, an
 * absent player maker and a player error all end in the same disabled state.
 */
#include "ui/markdown/MarkdownVideo.h"

#include "core/media/MediaStream.h"
#include "core/platform/Tr.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/VideoModule.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QSlider>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// With 50 polls of 40 ms, a seek waits about two seconds at the longest, even if the player goes
// on reading.
constexpr int videoSeekPollMs = 40;
constexpr int videoSeekQuietMs = 120; // without a read: the player has stopped reading
constexpr int videoSeekMaxPolls = 50;

} // namespace

MarkdownVideo::MarkdownVideo(const QUrl& url, const QUrl& serviceOrigin, QWidget* parent)
    : QWidget(parent), m_url(url), m_serviceOrigin(serviceOrigin)
{
    setFixedHeight(playerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Until Play the whole area is the poster, the button in its middle; the
    // picture comes above the controls with the player.
    m_play = new QToolButton(this);
    m_play->setObjectName(QStringLiteral("play"));
    m_play->setText(Tr::tr("Play"));
    m_play->setIcon(Icons::icon(QStringLiteral("play.fill")));
    m_play->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_play->setAutoRaise(true);
    m_play->setAccessibleName(Tr::tr("Play video"));
    m_position = new QSlider(Qt::Horizontal, this);
    m_position->setObjectName(QStringLiteral("position"));
    m_position->setAccessibleName(Tr::tr("Video position"));
    m_position->setVisible(false);
    m_position->setEnabled(false);
    // play() reaches these items by index, so a change of their order or number must be matched
    // there.
    layout::Column{
        layout::noMargins,
        layout::Spacing{MarkdownStyle::videoSpacing},
        layout::Stretch{},
        layout::Cell{layout::Row{layout::Spacing{MarkdownStyle::videoControlsSpacing}, m_play,
                                 layout::Cell{m_position, 1}},
                     0, Qt::AlignHCenter},
        layout::Stretch{},
    }
        .attachTo(this);
    connect(m_play, &QToolButton::clicked, this, &MarkdownVideo::togglePlay);
    // A click on the groove or a key moves by steps; a drag seeks where it
    // is let go.
    connect(m_position, &QSlider::actionTriggered, this, [this](int action) {
        // At this signal Qt has moved sliderPosition() but not yet value(), so value() would still
        // give the old place.
        if (action != QAbstractSlider::SliderMove)
            seekTo(m_position->sliderPosition());
    });
    connect(m_position, &QSlider::sliderReleased, this, [this] { seekTo(m_position->value()); });
    m_seekTimer = new QTimer(this);
    m_seekTimer->setInterval(videoSeekPollMs);
    connect(m_seekTimer, &QTimer::timeout, this, &MarkdownVideo::settleSeek);
}

MarkdownVideo::~MarkdownVideo()
{
    // The player goes before the stream it reads.
    delete m_player;
}

void MarkdownVideo::togglePlay()
{
    if (m_player) {
        if (m_player->isPlaying())
            m_player->pause();
        else
            m_player->play();
        return;
    }
    // m_stream is not reset after a failure either, so a stream that failed to open is not started
    // a second time.
    if (m_stream)
        return; // still opening
    m_play->setEnabled(false);
    // Both outcomes are connected before start(), so one reported at once is not missed.
    m_stream = new MediaStream(m_url, m_serviceOrigin, {}, this);
    connect(m_stream, &MediaStream::ready, this, &MarkdownVideo::play);
    connect(m_stream, &MediaStream::failed, this, &MarkdownVideo::unavailable);
    m_stream->start();
}

void MarkdownVideo::play()
{
    const MakeVideoPlayback make = videoPlaybackMaker();
    if (!make) {
        unavailable();
        return;
    }
    m_play->setEnabled(true);
    VideoPlayback::Events events;
    events.playingChanged = [this](bool playing) {
        if (!(m_seekTimer->isActive() && m_resumeAfterSeek)) // paused only while a seek settles
            showPlaying(playing);
    };
    events.durationChanged = [this](qint64 duration) {
        // The slider counts in int, which holds about 24 days of milliseconds; longer durations
        // are clamped.
        const int ms = int(qMin<qint64>(duration, INT_MAX));
        m_position->setRange(0, ms);
        // Arrow keys move a second, page keys and clicks a tenth.
        m_position->setSingleStep(1000);
        // A 60 s video pages by 6000 ms; a 5 s one would get 500 and is raised to 1000.
        m_position->setPageStep(qMax(1000, ms / 10));
    };
    events.positionChanged = [this](qint64 position) {
        // Playback must not pull the handle away while the user drags it.
        if (m_position->isSliderDown())
            return;
        const QSignalBlocker quiet(m_position);
        m_position->setValue(int(qMin<qint64>(position, INT_MAX)));
    };
    events.seekableChanged = [this](bool seekable) { m_position->setEnabled(seekable); };
    events.failed = [this] { unavailable(); };
    // The player reads the checked stream; it has no address to request.
    m_player = make(m_stream, m_url, this, std::move(events));
    QWidget* picture = m_player->surface();
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_position->setVisible(true);
    // The video takes the room; the controls go below it, across.
    auto* box = static_cast<QVBoxLayout*>(layout());
    // The insertion shifts the items: picture 0, upper stretch 1, controls 2, lower stretch 3.
    // Zeroing both stretches leaves the spare height to the picture, and clearing the alignment
    // lets the controls span the width.
    box->insertWidget(0, picture, 1);
    box->setStretch(1, 0);
    box->setStretch(3, 0);
    box->setAlignment(box->itemAt(2)->layout(), {});
    picture->setVisible(true);
    m_player->play();
}

// The label names what a click will do next, so it reads Pause while the video plays.
void MarkdownVideo::showPlaying(bool playing)
{
    m_play->setText(playing ? Tr::tr("Pause") : Tr::tr("Play"));
    m_play->setIcon(Icons::icon(playing ? QStringLiteral("pause.fill") : QStringLiteral("play.fill")));
    m_play->setAccessibleName(playing ? Tr::tr("Pause video") : Tr::tr("Play video"));
}

void MarkdownVideo::seekTo(qint64 position)
{
    if (!m_player)
        return;
    m_seekTarget = position;
    // Returning here also keeps m_resumeAfterSeek as the first seek set it. The player is paused
    // by now, so asking it again would read false and the video would stay paused.
    if (m_seekTimer->isActive())
        return; // already settling: the latest position wins
    m_resumeAfterSeek = m_player->isPlaying();
    if (m_resumeAfterSeek)
        m_player->pause();
    m_seekWaits = 0;
    m_seekTimer->start();
}

void MarkdownVideo::settleSeek()
{
    // If the last read came just as the player paused, the ticks at about 40 and 80 ms return and
    // the one at 120 ms seeks. The stream exists whenever the timer runs, since seekTo() needs a
    // player and the player is made from the stream.
    if (m_stream->idleMs() < videoSeekQuietMs && ++m_seekWaits < videoSeekMaxPolls)
        return;
    // Stopped before play(), because playingChanged ignores reports while the timer runs with a
    // resume pending.
    m_seekTimer->stop();
    m_player->setPosition(m_seekTarget);
    if (m_resumeAfterSeek)
        m_player->play();
}

void MarkdownVideo::unavailable()
{
    // A seek still settling would otherwise start the player again after the failure.
    m_seekTimer->stop();
    if (m_player)
        m_player->stop();
    m_play->setEnabled(false);
    // Set after stop(), so a playing change reported during that call cannot overwrite the text.
    m_play->setText(Tr::tr("Video unavailable"));
    m_position->setEnabled(false);
}

void MarkdownVideo::paintEvent(QPaintEvent*)
{
    // The poster gives way as soon as there is a player, and does not return if that player fails
    // later.
    if (m_player)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(palette()));
    painter.drawRoundedRect(QRectF(rect()), MarkdownStyle::corner, MarkdownStyle::corner);
}

} // namespace zelvane
