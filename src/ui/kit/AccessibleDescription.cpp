/*
 * Drops a control's description when, once both are normalised, it equals the name the interface
 * itself reports.
 */
#include "ui/kit/AccessibleDescription.h"

namespace zelvane {

QString comparedWords(QString text)
{
    text = text.toCaseFolded();
    // Chops one character per pass, so a mixed tail such as " ...: " goes entirely; text of
    // punctuation alone ends up empty.
    while (!text.isEmpty() &&
           (text.back().isSpace() || text.back().isPunct() || text.back() == QChar(0x2026)))
        text.chop(1);
    return text;
}

QString descriptionBesideName(const QAccessibleInterface* face, const QString& description)
{
    if (description.isEmpty())
        return description;
    return comparedWords(description) == comparedWords(face->text(QAccessible::Name)) ? QString()
                                                                                      : description;
}

} // namespace zelvane
