#pragma once

namespace zelvane {

// Qt's own texts (file dialogs, a text field's context menu, standard
// buttons) in the user's language: Qt's translation of its base module for
// the first of the user's UI languages it has, from where Qt keeps its
// translations (Debian's qt6-translations-l10n). The program's own texts
// stay as written.
namespace QtTranslations {

// Installs the translation into the application. Without one for the user's
// languages Qt's texts stay English. Returns whether one was installed.
bool install();

} // namespace QtTranslations

} // namespace zelvane
