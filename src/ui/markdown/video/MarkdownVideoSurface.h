#pragma once

// The picture of a markdown video: an ordinary widget that paints the frames
// its video sink receives, scaled to fit with the rest black. Qt's video
// widget would give the window a native child window (and turn its
// ancestors and siblings native with it), which flickers on resize and
// under compositors. Until the first frame arrives the surface shows the
// quiet poster the video has before Play, so starting shows no black.

#include <QVideoFrame>
#include <QWidget>

class QVideoSink;

namespace zelvane {

class MarkdownVideoSurface : public QWidget {
    Q_OBJECT
public:
    explicit MarkdownVideoSurface(QWidget* parent = nullptr);

    // Where the player delivers its frames.
    QVideoSink* videoSink() const { return m_sink; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void showFrame(const QVideoFrame& frame);

    QVideoSink* m_sink = nullptr;
    // The latest picture; an empty frame (the player stopping) keeps it, as
    // a stopped video shows where it stopped.
    QVideoFrame m_frame;
};

} // namespace zelvane
