#pragma once

#include <QString>

namespace zelvane {

// The profile page's rule for what may be saved.
namespace ProfileForm {

// A name that is not blank once spaces and tabs are cut from its ends (line
// breaks count as text), and an address of the form a@b.c: one "@", no white
// space, something before the "@", and after it a full stop that is neither
// its first nor its last character.
bool isValid(const QString& name, const QString& email);

} // namespace ProfileForm

} // namespace zelvane
