/*
 * Loads, decodes and draws one picture, with painting as the motor: a paint that finds no bytes
 * fetches them, one that finds no image large enough decodes one, and each result asks for another
 * paint. A picture from an untrusted host is held behind a placeholder until it is released into
 * the same path. After each step the memory held is reported to the shared budget, which may take
 * it back; the next paint then starts again from whatever is left.
 */
#include "ui/markdown/MarkdownViewImage.h"

#include "core/api/APIClient.h"
#include "core/media/MediaLoader.h"
#include "core/media/PictureHosts.h"
#include "core/platform/Tr.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/PicturePlaceholder.h"

#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QtMath>

namespace zelvane {

MarkdownViewImage::MarkdownViewImage(const QUrl& url, const QString& alt, QWidget* parent, QUrl serviceOrigin)
    : QWidget(parent), m_alt(alt), m_url(url), m_serviceOrigin(std::move(serviceOrigin))
{
    setAccessibleName(alt.isEmpty() ? Tr::tr("Image") : alt);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);

    // No layout of its own: a layout would answer the parent layout's
    // height-for-width question in place of heightForWidth() below (and give
    // no height while loading, so the image would never be drawn or load).
    m_progress = new QProgressBar(this);
    // An empty range makes Qt show a busy bar instead of a percentage.
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumWidth(MarkdownStyle::imageProgressWidth);
    // Comes after the bar is made, because askFirst() hides it.
    if (!PictureHosts::shared().loadsByItself(m_url, m_serviceOrigin))
        askFirst();
}

void MarkdownViewImage::askFirst()
{
    m_phase = Phase::held;
    m_progress->hide();
    const QString host = PictureHosts::hostOf(m_url);
    auto* ask = new PicturePlaceholder(host, m_alt, this);
    m_ask = ask;
    connect(ask, &PicturePlaceholder::loadOnce, this, &MarkdownViewImage::release);
    // This does not release the picture itself: the change of trust does, through followTrust(),
    // and it reaches other held pictures of the host in the same way.
    connect(ask, &PicturePlaceholder::alwaysLoad, this,
            [this, host] { PictureHosts::shared().trust(m_serviceOrigin, host); });
    followTrust();
    placeChildren();
}

void MarkdownViewImage::followTrust()
{
    connect(&PictureHosts::shared(), &PictureHosts::changed, this, [this] {
        // The change may concern another host, so the picture's own address is checked again.
        if (m_phase == Phase::held && PictureHosts::shared().loadsByItself(m_url, m_serviceOrigin))
            release();
    });
}

void MarkdownViewImage::release()
{
    // Both the placeholder and a change of trust lead here; whichever comes second finds the phase
    // changed and does nothing.
    if (m_phase != Phase::held)
        return;
    disconnect(&PictureHosts::shared(), nullptr, this, nullptr);
    // Hidden first, so the keyboard moves on to the next control rather
    // than getting lost with the button that had it.
    m_ask->hide();
    // Deleted later because this can run inside a signal of the placeholder itself.
    m_ask->deleteLater();
    m_ask = nullptr;
    // Must change before the repaint, since paintEvent() neither fetches nor draws while held.
    m_phase = Phase::loading;
    m_progress->show();
    placeChildren();
    updateGeometry();
    update();
    emit phaseChanged();
}

QWidget* MarkdownViewImage::panel() const
{
    return m_failure ? m_failure : m_ask;
}

MarkdownViewImage::~MarkdownViewImage()
{
    PictureBudget::shared().forget(this);
}

void MarkdownViewImage::fetch()
{
    // Repaints while the bytes are on their way come here again and must not start a second
    // request.
    if (m_fetching)
        return;
    m_fetching = true;
    MediaLoader::shared().loadPicture(m_url, m_serviceOrigin, this,
                                      [this](const MediaPicture& picture) { received(picture); });
}

void MarkdownViewImage::received(const MediaPicture& picture)
{
    m_fetching = false;
    // Without an image this is a failure. With one, m_decodedAt is set to the full size, which
    // decodeSize() never exceeds, so paintEvent() takes the image as sharp and stops fetching.
    if (picture.isNull()) {
        if (m_image.isNull()) {
            fail();
        } else {
            // Fetched again for a larger size and gone: the image it has
            // will do, and is not asked for again.
            m_decodedAt = m_natural;
        }
        return;
    }
    m_picture = picture;
    // Bytes fetched again usually have the same size, and then the layout is left alone.
    if (m_natural != picture.size()) {
        m_natural = picture.size();
        updateGeometry();
    }
    // Decoded when next drawn, at the size the layout gives it by then.
    update();
    hold();
}

void MarkdownViewImage::decode(QSize size)
{
    m_decoding = true;
    // The size is captured because the widget may be resized meanwhile; m_decodedAt then records
    // what was really asked for, and the next paint can see that it is too small.
    MediaLoader::shared().decodePicture(m_picture, size, this, [this, size](const QImage& image) {
        m_decoding = false;
        if (!image.isNull())
            m_decodedAt = size;
        else if (!m_image.isNull())
            m_decodedAt = m_natural; // keeps what it has rather than trying again
        decoded(image);
    });
}

void MarkdownViewImage::decoded(const QImage& image)
{
    if (image.isNull()) {
        if (m_image.isNull())
            fail();
        return;
    }
    m_image = image;
    update();
    // Only the first image changes the phase; later decodes just replace the image.
    if (m_phase == Phase::loading) {
        m_phase = Phase::loaded;
        delete m_progress;
        m_progress = nullptr;
        updateGeometry();
        emit phaseChanged();
    }
    hold();
}

// Both callers come here only when there is no image to show. Nothing leaves the failed phase, so
// the picture is not tried again.
void MarkdownViewImage::fail()
{
    PictureBudget::shared().forget(this);
    m_picture = {};
    delete m_progress;
    m_progress = nullptr;
    m_phase = Phase::failed;
    m_failure = new QWidget(this);
    auto* symbol = new Symbol(QStringLiteral("photo"), fontMetrics().height(), &Theme::muted, m_failure);
    auto* text =
        Text(m_alt.isEmpty() ? Tr::tr("Image unavailable") : m_alt, &Theme::muted).wrap().make(m_failure);
    text->setObjectName(QStringLiteral("imageFailure"));
    layout::Row{
        layout::noMargins,
        layout::Spacing{MarkdownStyle::imageFailureSpacing},
        layout::Cell{symbol, 0, Qt::AlignTop},
        layout::Cell{text, 1},
    }
        .attachTo(m_failure);
    m_failure->show();
    placeChildren();
    updateGeometry();
    update();
    emit phaseChanged();
}

void MarkdownViewImage::hold()
{
    // Passes full current sizes, not differences. An 840 x 420 image at 4 bytes a pixel counts
    // 1,411,200 bytes, besides its undecoded bytes.
    PictureBudget::shared().hold(this, m_image.sizeInBytes(), m_picture.bytes().size());
}

bool MarkdownViewImage::pictureInView() const
{
    // A widget scrolled out of its parent's area is still visible to Qt, but its visible region is
    // empty.
    return isVisible() && !visibleRegion().isEmpty();
}

void MarkdownViewImage::dropPicture(Drop drop)
{
    // Losing only the bytes leaves the image on screen, and they are fetched again once a larger
    // one is wanted. m_natural survives either way, so the layout does not jump.
    m_picture = {};
    if (drop == Drop::everything) {
        m_image = {};
        m_decodedAt = {};
    }
}

void MarkdownViewImage::setMaxImageHeight(int height)
{
    m_maxImageHeight = height;
    updateGeometry();
    update();
}

QSize MarkdownViewImage::imageSize(int width) const
{
    if (m_natural.isEmpty() || width <= 0)
        return {};
    const QSizeF natural(m_natural);
    // At width 1000 and a height limit of 420, a 1600 x 900 picture fits as 747 x 420. A 200 x 100
    // one stays as it is, because the width is capped at its own.
    return natural.scaled(QSizeF(qMin<qreal>(width, natural.width()), m_maxImageHeight), Qt::KeepAspectRatio)
        .toSize();
}

QSize MarkdownViewImage::decodeSize() const
{
    const QSize shown = imageSize(width());
    const qreal ratio = devicePixelRatioF();
    // 747 x 420 at a ratio of 1.5 gives 1121 x 630, rounded up. At a ratio of 3 it would be 2241 x
    // 1260, so the 1600 x 900 original is the limit.
    return QSize(qCeil(shown.width() * ratio), qCeil(shown.height() * ratio)).boundedTo(m_natural);
}

int MarkdownViewImage::heightForWidth(int width) const
{
    if (QWidget* shown = panel()) {
        const int height = shown->heightForWidth(width);
        // QWidget answers -1 when it has no height for a width, so the size hint steps in.
        return height > 0 ? height : shown->sizeHint().height();
    }
    if (!m_natural.isEmpty())
        return imageSize(width).height();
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
    if (QWidget* shown = panel())
        shown->setGeometry(rect());
}

QSize MarkdownViewImage::sizeHint() const
{
    if (QWidget* shown = panel())
        return shown->sizeHint();
    if (!m_natural.isEmpty()) {
        const QSizeF natural(m_natural);
        return natural
            .scaled(QSizeF(natural.width(), qMin<qreal>(natural.height(), m_maxImageHeight)),
                    Qt::KeepAspectRatio)
            .toSize();
    }
    // The bar still exists here: it is deleted either on loading, when m_natural is known, or on
    // failure, when panel() has answered above.
    return {m_progress->maximumWidth(), heightForWidth(m_progress->maximumWidth())};
}

void MarkdownViewImage::paintEvent(QPaintEvent*)
{
    PictureBudget::shared().seen(this);
    if (m_phase == Phase::failed || m_phase == Phase::held)
        return;
    if (m_natural.isEmpty()) {
        // First drawn: now it is worth loading.
        fetch();
        return;
    }
    const QSize wanted = decodeSize();
    // An image decoded at 747 x 420 also serves a narrower view. One decoded at 500 x 281 is
    // decoded anew when the view grows, and is drawn stretched until the new one arrives.
    const bool sharp =
        !m_image.isNull() && wanted.width() <= m_decodedAt.width() && wanted.height() <= m_decodedAt.height();
    if (!sharp && !m_decoding && !wanted.isEmpty()) {
        // Once the budget has taken the bytes, they are fetched first; received() repaints, and
        // that paint decodes.
        if (m_picture.isNull())
            fetch();
        else
            decode(wanted);
    }
    if (m_image.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), imageSize(width())), m_image);
}

} // namespace zelvane
