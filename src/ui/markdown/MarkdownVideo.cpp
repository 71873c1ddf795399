#include "ui/markdown/MarkdownVideo.h"

#include "core/media/MediaLoader.h"

#include <QAudioOutput>
#include <QMediaPlayer>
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
    layout->addWidget(m_video, 1);
    m_play = new QToolButton(this);
    m_play->setText(tr("Play"));
    m_play->setAccessibleName(tr("Play video"));
    layout->addWidget(m_play, 0, Qt::AlignLeft);
    connect(m_play, &QToolButton::clicked, this, &MarkdownVideo::togglePlay);
}

void MarkdownVideo::togglePlay()
{
    if (!m_player && !MediaLoader::mayFetch(m_url, m_serviceOrigin)) {
        m_play->setEnabled(false);
        m_play->setText(tr("Video unavailable"));
        return;
    }
    if (!m_player) {
        m_player = new QMediaPlayer(this);
        m_player->setObjectName(QStringLiteral("player"));
        m_player->setAudioOutput(new QAudioOutput(m_player));
        m_player->setVideoOutput(m_video);
        m_player->setSource(m_url);
        connect(m_player, &QMediaPlayer::playbackStateChanged, this,
                [this](QMediaPlayer::PlaybackState state) {
                    m_play->setText(state == QMediaPlayer::PlayingState ? tr("Pause") : tr("Play"));
                });
    }
    if (m_player->playbackState() == QMediaPlayer::PlayingState)
        m_player->pause();
    else
        m_player->play();
}

} // namespace zelvane
