/*
 * Shows a status word through Chip, whose colour callback reads m_word whenever it is called.
 */
#include "ui/workspace/StatusChip.h"

#include "ui/workspace/FullTaskWidgets.h"

namespace zelvane {

StatusChip::StatusChip(const QString& word, QWidget* parent)
    : Chip(
          FullTaskWidgets::capitalizedWords(word),
          [this](const QPalette& palette) { return Theme::status(m_word, palette); }, parent),
      m_word(word)
{
}

void StatusChip::setStatus(const QString& word)
{
    if (word == m_word)
        return;
    m_word = word;
    const QString shown = FullTaskWidgets::capitalizedWords(word);
    if (shown != text()) {
        setText(shown);
        updateGeometry();
    }
    // Repaints even when the shown text is the same, as the colour may differ.
    update();
}

} // namespace zelvane
