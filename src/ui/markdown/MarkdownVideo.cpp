#include "ui/markdown/MarkdownVideo.h"

#include "core/media/MediaLoader.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVideoWidget>

namespace zelvane {

MarkdownVideo::MarkdownVideo(const QUrl& url, const QUrl& serviceOrigin, QWidget* parent)
    : QWidget(parent), m_url(url), m_serviceOrigin(serviceOrigin)
{
    setFixedHeight(playerHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    m_video = new QVideoWidget(this);
    m_video->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Until it plays, the area shows a quiet placeholder instead of a
    // black surface.
    m_video->setVisible(false);
    layout->addWidget(m_video, 1);
    m_play = new QToolButton(this);
    m_play->setText(tr("Play"));
    m_play->setIcon(Icons::icon(QStringLiteral("play.fill")));
    m_play->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_play->setAutoRaise(true);
    m_play->setAccessibleName(tr("Play video"));
    layout->addStretch(1);
    layout->addWidget(m_play, 0, Qt::AlignCenter);
    layout->addStretch(1);
    connect(m_play, &QToolButton::clicked, this, &MarkdownVideo::togglePlay);
}

void MarkdownVideo::togglePlay()
{
    if (m_player) {
        if (m_player->playbackState() == QMediaPlayer::PlayingState)
            m_player->pause();
        else
            m_player->play();
        return;
    }
    // The player follows redirects on its own, unchecked: it gets the
    // address at the end of the checked chain instead.
    m_play->setEnabled(false);
    MediaLoader::shared().resolveVideo(m_url, m_serviceOrigin, this,
                                       [this](const std::optional<QUrl>& address) {
                                           if (!address) {
                                               m_play->setText(tr("Video unavailable"));
                                               return;
                                           }
                                           m_play->setEnabled(true);
                                           play(*address);
                                       });
}

void MarkdownVideo::play(const QUrl& address)
{
    m_player = new QMediaPlayer(this);
    m_player->setObjectName(QStringLiteral("player"));
    m_player->setAudioOutput(new QAudioOutput(m_player));
    m_player->setVideoOutput(m_video);
    m_video->setVisible(true);
    // The video takes the room; the Play button goes below it.
    auto* box = static_cast<QVBoxLayout*>(layout());
    box->setStretch(1, 0);
    box->setStretch(3, 0);
    m_player->setSource(address);
    connect(m_player, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        m_play->setText(state == QMediaPlayer::PlayingState ? tr("Pause") : tr("Play"));
    });
    m_player->play();
}

void MarkdownVideo::paintEvent(QPaintEvent*)
{
    if (m_player)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::fill(palette()));
    painter.drawRoundedRect(QRectF(rect()), 8, 8);
}

} // namespace zelvane
