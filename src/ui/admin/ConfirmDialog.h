#pragma once

#include <QString>
#include <functional>

class QMessageBox;
class QWidget;

namespace zelvane {

// A window-modal confirmation of a destructive action: the question as its
// title, a message, the destructive action and "Cancel" (the default, and
// what Escape chooses). `onConfirm` runs only when the action is chosen;
// `onFinished` runs however the box closes. Texts are plain text.
QMessageBox* confirmDestructive(QWidget* parent, const QString& question, const QString& message,
                                const QString& action, std::function<void()> onConfirm,
                                std::function<void()> onFinished = {});

} // namespace zelvane
