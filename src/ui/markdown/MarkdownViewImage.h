#pragma once

// An image of a markdown text, loaded from its address with a plain request:
// no session token, no cookie. A busy bar shows while it loads; the loaded
// image is scaled to fit the width, at most 420 pixels high, leading-aligned;
// a failure shows the photo symbol with the alt text, or "Image unavailable".

#include <QImage>
#include <QUrl>
#include <QWidget>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;

namespace zelvane {

class MarkdownViewImage : public QWidget {
    Q_OBJECT
public:
    enum class Phase { loading, loaded, failed };
    static constexpr int maxHeight = 420;

    MarkdownViewImage(const QUrl& url, const QString& alt, QWidget* parent = nullptr);

    Phase phase() const { return m_phase; }
    const QImage& image() const { return m_image; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void phaseChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void finish(QNetworkReply* reply);
    QSize imageSize(int width) const;

    QString m_alt;
    Phase m_phase = Phase::loading;
    QImage m_image;
    QNetworkAccessManager* m_network = nullptr;
    QProgressBar* m_progress = nullptr;
    QWidget* m_failure = nullptr;
};

} // namespace zelvane
