#pragma once

// An image of a markdown text, loaded through the shared media loader (no
// session token, no cookie) once it is first drawn, so an image in a closed
// section or far down a long text costs nothing until it is seen. A busy bar
// shows while it loads; the loaded image is scaled to fit the width, at most
// 420 pixels high, leading-aligned; a failure shows the photo symbol with the
// alt text, or "Image unavailable".

#include <QImage>
#include <QUrl>
#include <QWidget>

class QLabel;
class QProgressBar;

namespace zelvane {

class MarkdownViewImage : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed };
    static constexpr int maxHeight = 420;

    // `serviceOrigin`: the service's base address, whose own media may be on
    // a private address; by default the shared client's.
    MarkdownViewImage(const QUrl& url, const QString& alt, QWidget* parent = nullptr,
                      QUrl serviceOrigin = {});

    Phase phase() const { return m_phase; }
    // The tallest the image is drawn (`maxHeight` unless set), the width
    // scaled with it.
    void setMaxImageHeight(int height);
    const QImage& image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void phaseChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void finish(const QImage& image);
    void placeChildren();
    QSize imageSize(int width) const;

    QString m_alt;
    Phase m_phase = Phase::loading;
    QImage m_image;
    QUrl m_url;
    QUrl m_serviceOrigin;
    int m_maxImageHeight = maxHeight;
    bool m_requested = false;
    QProgressBar* m_progress = nullptr;
    QWidget* m_failure = nullptr;
};

} // namespace zelvane
