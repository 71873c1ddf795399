/*
 * Defines the fixed list of label colours.
 */
#include "core/admin/LabelPalette.h"

namespace zelvane {

// Order matters: index 0 doubles as the default colour and indexes 10 to 19 form the second row,
// so an inserted colour shifts those after it.
const QStringList LABEL_PALETTE{
    QStringLiteral("#ef4444"), QStringLiteral("#f97316"), QStringLiteral("#f59e0b"),
    QStringLiteral("#eab308"), QStringLiteral("#84cc16"), QStringLiteral("#22c55e"),
    QStringLiteral("#10b981"), QStringLiteral("#14b8a6"), QStringLiteral("#06b6d4"),
    QStringLiteral("#0ea5e9"), QStringLiteral("#3b82f6"), QStringLiteral("#6366f1"),
    QStringLiteral("#8b5cf6"), QStringLiteral("#a855f7"), QStringLiteral("#d946ef"),
    QStringLiteral("#ec4899"), QStringLiteral("#f43f5e"), QStringLiteral("#6b7280"),
    QStringLiteral("#64748b"), QStringLiteral("#ffffff"),
};

} // namespace zelvane
