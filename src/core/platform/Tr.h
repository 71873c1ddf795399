#pragma once

#include <QCoreApplication>

namespace zelvane {

// The one translation context of the program. Widgets, core classes without
// a QObject and free functions alike write `Tr::tr("…")`, so that every text a
// user sees is found by lupdate and translated in one place.
struct Tr {
    Q_DECLARE_TR_FUNCTIONS(Zelvane)
};

} // namespace zelvane
