#pragma once

#include <QString>

class QWidget;

namespace zelvane {

// The header of every settings-like page: the title (semibold, 24 px, ink) over
// the subtitle (callout, muted) on the leading side, and an optional trailing
// widget (the page's actions) on the trailing side. Texts are plain text.
QWidget* pageHeader(const QString& title, const QString& subtitle, QWidget* trailing = nullptr,
                    QWidget* parent = nullptr);

} // namespace zelvane
