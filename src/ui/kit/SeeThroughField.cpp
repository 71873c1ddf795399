#include "ui/kit/SeeThroughField.h"

#include <QPalette>
#include <QWidget>

namespace zelvane {

void seeThrough(QWidget* field)
{
    // A palette with only the base colour set: every other colour still
    // comes from the parent, now and after a change of the window's palette.
    QPalette own;
    own.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(own);
}

} // namespace zelvane
