#pragma once

#include "ui/kit/FocusRing.h"

#include <QAbstractButton>
#include <QColor>
#include <optional>

namespace zelvane {

// A toggling capsule of the new-task panel: a member chosen as assignee or
// reviewer, or a label. Checked means chosen. Its text is plain text: an "&"
// in a name shows as it stands and gives the chip no keyboard shortcut.
class TaskChip : public QAbstractButton {
    Q_OBJECT

public:
    enum class Kind { assignee, reviewer, label };

    // `labelColor` only for labels: none fills a chosen label with the
    // primary colour.
    TaskChip(const QString& text, Kind kind, std::optional<QColor> labelColor = std::nullopt,
             QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QString m_label;
    Kind m_kind;
    std::optional<QColor> m_labelColor;
    FocusRing m_focusRing;
};

} // namespace zelvane
