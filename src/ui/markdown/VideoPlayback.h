#pragma once

// What a markdown video needs of its player. The player lives in a module of
// its own (zelvane_video, see VideoModule), so that Qt Multimedia, and with
// it the sound server's and the codecs' libraries, is loaded when a video is
// first played rather than before the first window. This interface is all
// the two sides share; it is header-only, so neither links the other.

#include <QtGlobal>
#include <functional>

class QIODevice;
class QUrl;
class QWidget;

namespace zelvane {

class VideoPlayback {
public:
    // Called on the GUI thread as the player's state changes.
    struct Events {
        std::function<void(bool playing)> playingChanged;
        std::function<void(qint64 duration)> durationChanged;
        std::function<void(qint64 position)> positionChanged;
        std::function<void(bool seekable)> seekableChanged;
        std::function<void()> failed;
    };

    virtual ~VideoPlayback() = default;

    // The widget that shows the picture, a child of the player's parent.
    virtual QWidget* surface() const = 0;
    virtual bool isPlaying() const = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 position) = 0;
};

// The module's one entry point: a player reading `source` (`url` names what
// it holds), a child of `parent`, playing nothing yet.
using MakeVideoPlayback = VideoPlayback* (*)(QIODevice* source, const QUrl& url, QWidget* parent,
                                             VideoPlayback::Events events);
// The name the module exports it under.
inline constexpr char makeVideoPlaybackSymbol[] = "zelvaneMakeVideoPlayback";

} // namespace zelvane
