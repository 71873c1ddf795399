#include "ui/kit/LongText.h"

#include "core/markdown/MarkdownLongText.h"

#include <QPlainTextEdit>
#include <QTextOption>

namespace zelvane::LongText {

namespace {

// The run a narrow label can hold on one line.
constexpr qsizetype longestLabelRun = 20;

bool hasLongRun(const QString& text)
{
    qsizetype run = 0;
    for (const QChar c : text) {
        run = MarkdownLongText::endsRun(c) ? 0 : run + 1;
        if (run > MarkdownLongText::longestRun)
            return true;
    }
    return false;
}

} // namespace

QString forWrappingLabel(const QString& text)
{
    return MarkdownLongText::withBreaks(MarkdownLongText::shortened(text, longestLabelText), longestLabelRun);
}

void keepWrappingCheap(QPlainTextEdit* editor)
{
    const auto fit = [editor] {
        const QTextOption::WrapMode mode = hasLongRun(editor->toPlainText())
                                               ? QTextOption::WrapAnywhere
                                               : QTextOption::WrapAtWordBoundaryOrAnywhere;
        if (editor->wordWrapMode() != mode)
            editor->setWordWrapMode(mode);
    };
    QObject::connect(editor, &QPlainTextEdit::textChanged, editor, fit);
    fit();
}

} // namespace zelvane::LongText
