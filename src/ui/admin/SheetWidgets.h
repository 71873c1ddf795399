#pragma once

#include "ui/kit/LayoutBuilder.h"

#include <QColor>
#include <QPalette>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

namespace zelvane {

class ThemedLabel;

// Small pieces the administration sheets and pages share.

// A sheet's vertical layout: the sheet padding on every side and `spacing`
// between parts.
QVBoxLayout* sheetLayout(QWidget* sheet, int spacing);
// A label in front of a control, as a platform picker shows its title: the
// items (and gap) of the layout::Row they are written in.
layout::Item labelledControl(const QString& label, QWidget* control, QWidget* parent);
// A status line in `role`'s colour (callout), hidden until it holds text.
ThemedLabel* statusLine(QColor (*role)(const QPalette&), QWidget* parent);
// A sheet's last row: a stretch, "Cancel" (closes the sheet) and `action`.
QHBoxLayout* sheetButtons(QWidget* sheet, QWidget* action);
// A settings-like page: `page` gets a scroll area on the background colour
// holding one column at most `maxWidth` wide (padding included), centred;
// returns the column's layout (page padding, page spacing, leading-aligned).
QVBoxLayout* pageColumn(QWidget* page, int maxWidth);
// Shows the text, or hides the label when there is none.
void showLine(QLabel* label, const QString& text);

} // namespace zelvane
