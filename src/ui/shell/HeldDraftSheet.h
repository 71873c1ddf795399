#pragma once

#include "core/session/HeldDrafts.h"

#include <QWidget>
#include <optional>

namespace zelvane {

// Shows what a screen held when it could not open again (its board or task
// has gone, or it is a screen that does not reopen by itself): its title, the
// reason where there is one, and each text, selectable to be copied. "Close"
// or Escape closes it.
class HeldDraftSheet : public QWidget {
    Q_OBJECT

public:
    HeldDraftSheet(const HeldDraft& draft, const std::optional<QString>& reason, QWidget* parent = nullptr);

    QSize sizeHint() const override;
};

} // namespace zelvane
