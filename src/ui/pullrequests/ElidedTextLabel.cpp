/*
 * Keeps the whole text apart from the shown one and cuts it afresh whenever the text, size or font
 * changes. Each cut starts from the whole text, so a label that grows again gets its lost
 * characters back.
 */
#include "ui/pullrequests/ElidedTextLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace zelvane {

ElidedTextLabel::ElidedTextLabel(Role role, const QFont& font, QWidget* parent)
    : ThemedLabel(QString(), role, font, parent)
{
    // Keeps markup in the text literal, which matches how elide() measures it.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedTextLabel::setFullText(const QString& text)
{
    m_fullText = text;
    setAccessibleName(text);
    elide();
}

QSize ElidedTextLabel::sizeHint() const
{
    // The height of one line whether or not there is text yet, so a line
    // filled in later moves nothing below it.
    return {0, QFontMetrics(font()).height() + contentsMargins().top() + contentsMargins().bottom()};
}

QSize ElidedTextLabel::minimumSizeHint() const
{
    return sizeHint();
}

void ElidedTextLabel::resizeEvent(QResizeEvent* event)
{
    ThemedLabel::resizeEvent(event);
    elide();
}

void ElidedTextLabel::changeEvent(QEvent* event)
{
    ThemedLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        // The height hint comes from the font, so the layout has to ask for it again.
        updateGeometry();
        elide();
    }
}

void ElidedTextLabel::elide()
{
    // Margins wider than the label make this negative, hence the floor of 0 below.
    const int room = contentsRect().width();
    const QString shown = QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, qMax(0, room));
    // Skipping an unchanged text avoids a needless layout request on every resize.
    if (shown != QLabel::text())
        setText(shown);
}

} // namespace zelvane
