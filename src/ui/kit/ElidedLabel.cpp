#include "ui/kit/ElidedLabel.h"

#include "ui/kit/PlainToolTip.h"

#include <QEvent>
#include <QFontMetrics>

namespace zelvane {

ElidedLabel::ElidedLabel(const QString& text, Role role, const QFont& font, QWidget* parent)
    : ThemedLabel(QString(), role, font, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFullText(text);
}

void ElidedLabel::setFullText(const QString& text)
{
    // A name set again would reach a screen reader as a change.
    if (text == m_fullText && !text.isEmpty())
        return;
    m_fullText = text;
    setAccessibleName(text);
    setToolTip(plainToolTip(text));
    updateGeometry();
    elide();
}

QSize ElidedLabel::sizeHint() const
{
    // The height of one line whether or not there is text yet, so a line
    // filled in later moves nothing below it.
    const QMargins m = contentsMargins();
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_fullText) + m.left() + m.right() + 1, fm.height() + m.top() + m.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A few characters and the ellipsis, never more than the whole text.
    const QSize whole = sizeHint();
    const QMargins m = contentsMargins();
    const int few = QFontMetrics(font()).horizontalAdvance(QStringLiteral("Mmm…")) + m.left() + m.right();
    return {qMin(whole.width(), few), whole.height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event)
{
    ThemedLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::changeEvent(QEvent* event)
{
    ThemedLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        updateGeometry();
        elide();
    }
}

void ElidedLabel::elide()
{
    const int room = contentsRect().width();
    const QString shown = QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, qMax(0, room));
    if (shown != QLabel::text())
        setText(shown);
}

} // namespace zelvane
