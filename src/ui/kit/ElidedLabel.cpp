#include "ui/kit/ElidedLabel.h"

#include "core/text/ShownText.h"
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
    // A name of any length or shape: what can be shown on one line, its
    // direction kept inside it.
    QString shown = ShownText::line(text);
    // A name set again would reach a screen reader as a change.
    if (shown == m_fullText && !shown.isEmpty())
        return;
    m_fullText = std::move(shown);
    setAccessibleName(ShownText::isolated(m_fullText));
    setToolTip(plainToolTip(m_fullText));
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
    // Cut before it is isolated, so the isolate is never cut open.
    const QString shown =
        ShownText::isolated(QFontMetrics(font()).elidedText(m_fullText, Qt::ElideRight, qMax(0, room)));
    if (shown != QLabel::text())
        setText(shown);
}

} // namespace zelvane
