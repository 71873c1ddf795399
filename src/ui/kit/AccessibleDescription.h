#pragma once

#include <QAccessible>
#include <QString>

class QAccessibleInterface;

namespace zelvane {

// A text as it is compared with a control's name: case folded, without the
// blanks, punctuation and ellipsis at its end ("Task title…" is "task
// title").
QString comparedWords(QString text);

// The description of `face` as readers get it: none where it only says the
// name again (a tooltip "View Column" on a picker named "View Column"). Orca
// reads a combo box's description after its value, and every description
// on "where am I", so such a picker was heard "View Column combo box. All
// Columns. View Column." The accessible interfaces of the kit answer their
// description through here.
QString descriptionBesideName(const QAccessibleInterface* face, const QString& description);

} // namespace zelvane
