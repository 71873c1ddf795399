#include "ui/markdown/MarkdownViewImage.h"

#include "core/api/APIClient.h"
#include "core/media/MediaLoader.h"
#include "ui/kit/Icons.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownThemeColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

namespace zelvane {

MarkdownViewImage::MarkdownViewImage(const QUrl& url, const QString& alt, QWidget* parent, QUrl serviceOrigin)
    : QWidget(parent), m_alt(alt), m_url(url),
      m_serviceOrigin(serviceOrigin.isEmpty() ? APIClient::shared().baseURL() : std::move(serviceOrigin))
{
    setAccessibleName(alt.isEmpty() ? tr("Image") : alt);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // No layout of its own: a layout would answer the parent layout's
    // height-for-width question in place of heightForWidth() below (and give
    // no height while loading, so the image would never be drawn or load).
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(120);
}

void MarkdownViewImage::finish(const QImage& image)
{
    m_image = image;
    delete m_progress;
    m_progress = nullptr;
    if (!m_image.isNull()) {
        m_phase = Phase::loaded;
    } else {
        m_phase = Phase::failed;
        m_failure = new QWidget(this);
        auto* row = new QHBoxLayout(m_failure);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        const QColor muted = Theme::muted(palette());
        auto* symbol = new QLabel(m_failure);
        const int size = fontMetrics().height();
        symbol->setPixmap(Icons::icon(QStringLiteral("photo"), muted).pixmap(size, size));
        auto* text = new QLabel(m_alt.isEmpty() ? tr("Image unavailable") : m_alt, m_failure);
        text->setObjectName(QStringLiteral("imageFailure"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        followThemeColor(text, [](const QPalette& palette) { return Theme::muted(palette); });
        row->addWidget(symbol, 0, Qt::AlignTop);
        row->addWidget(text, 1);
        m_failure->show();
        placeChildren();
    }
    updateGeometry();
    update();
    emit phaseChanged();
}

void MarkdownViewImage::setMaxImageHeight(int height)
{
    m_maxImageHeight = height;
    updateGeometry();
    update();
}

QSize MarkdownViewImage::imageSize(int width) const
{
    if (m_image.isNull() || width <= 0)
        return {};
    const QSizeF natural = m_image.deviceIndependentSize();
    return natural.scaled(QSizeF(qMin<qreal>(width, natural.width()), m_maxImageHeight), Qt::KeepAspectRatio)
        .toSize();
}

int MarkdownViewImage::heightForWidth(int width) const
{
    if (m_phase == Phase::loaded)
        return imageSize(width).height();
    if (m_failure) {
        const int height = m_failure->heightForWidth(width);
        return height > 0 ? height : m_failure->sizeHint().height();
    }
    // Never nothing while loading: a row of no height is never drawn, and
    // the image loads when it is first drawn.
    return qMax(m_progress ? m_progress->sizeHint().height() : 0, fontMetrics().height());
}

void MarkdownViewImage::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeChildren();
}

void MarkdownViewImage::placeChildren()
{
    if (m_progress) {
        const QSize hint = m_progress->sizeHint();
        const int w = qMin(width(), m_progress->maximumWidth());
        m_progress->setGeometry(0, (height() - hint.height()) / 2, w, hint.height());
    }
    if (m_failure)
        m_failure->setGeometry(rect());
}

QSize MarkdownViewImage::sizeHint() const
{
    if (m_phase == Phase::loaded) {
        const QSizeF natural = m_image.deviceIndependentSize();
        return natural
            .scaled(QSizeF(natural.width(), qMin<qreal>(natural.height(), m_maxImageHeight)),
                    Qt::KeepAspectRatio)
            .toSize();
    }
    if (m_failure)
        return m_failure->sizeHint();
    return {m_progress->maximumWidth(), heightForWidth(m_progress->maximumWidth())};
}

void MarkdownViewImage::paintEvent(QPaintEvent*)
{
    if (!m_requested) {
        // First drawn: now it is worth loading.
        m_requested = true;
        MediaLoader::shared().loadImage(m_url, m_serviceOrigin, this,
                                        [this](const QImage& image) { finish(image); });
    }
    if (m_phase != Phase::loaded)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), imageSize(width())), m_image);
}

} // namespace zelvane
