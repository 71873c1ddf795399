#pragma once

// The player of a markdown video: Qt Multimedia's player with sound, drawing
// into a MarkdownVideoSurface. Made through the module's maker on the first
// Play (see VideoPlayback).

#include "ui/markdown/VideoPlayback.h"

#include <QObject>

class QMediaPlayer;

namespace zelvane {

class MarkdownVideoSurface;

class MarkdownVideoPlayer : public QObject, public VideoPlayback {
    Q_OBJECT
public:
    MarkdownVideoPlayer(QIODevice* source, const QUrl& url, QWidget* parent, Events events);
    ~MarkdownVideoPlayer() override;

    QWidget* surface() const override;
    bool isPlaying() const override;
    void play() override;
    void pause() override;
    void stop() override;
    void setPosition(qint64 position) override;

private:
    Events m_events;
    MarkdownVideoSurface* m_surface = nullptr;
    QMediaPlayer* m_player = nullptr;
};

} // namespace zelvane
