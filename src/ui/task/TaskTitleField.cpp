/*
 * Keeps a text editor as tall as its wrapped text. Text changes and resizes both end in
 * fitHeight(), which counts the wrapped lines and stores the resulting height in m_height.
 * sizeHint() reports that stored height, so it agrees with the height fixed on the widget.
 */
#include "ui/task/TaskTitleField.h"

#include "ui/kit/SeeThroughField.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextLayout>

namespace zelvane {

TaskTitleField::TaskTitleField(QWidget* parent) : LongTextEdit(parent)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    viewport()->setAutoFillBackground(false);
    seeThrough(this);
    document()->setDocumentMargin(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QPlainTextEdit::textChanged, this, &TaskTitleField::fitHeight);
    fitHeight();
}

QSize TaskTitleField::sizeHint() const
{
    return QSize(200, m_height);
}

void TaskTitleField::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // An ignored key event goes on to the parent widget, which can act on it.
        event->ignore();
        return;
    }
    LongTextEdit::keyPressEvent(event);
}

void TaskTitleField::resizeEvent(QResizeEvent* event)
{
    // Wraps the text to the new width before its lines are counted.
    QPlainTextEdit::resizeEvent(event);
    fitHeight();
}

void TaskTitleField::fitHeight()
{
    int lines = 0;
    // Three lines are enough to know; the blocks out of view are not laid out.
    for (QTextBlock block = document()->begin(); block.isValid() && lines < 3; block = block.next())
        lines += qMax(1, block.layout() ? block.layout()->lineCount() : 1);
    lines = qBound(1, lines, 3);
    // Two lines of 17 pixels without a frame give 2 * 17 + 0 + 4 = 38.
    const int height = lines * fontMetrics().lineSpacing() + 2 * frameWidth() + 4;
    // setFixedHeight() can resize the field and so lead back here; an unchanged height ends that
    // round.
    if (height != m_height) {
        m_height = height;
        setFixedHeight(height);
        updateGeometry();
    }
}

} // namespace zelvane
