#pragma once

#include "core/platform/Tr.h"

#include <QWidget>
#include <functional>

namespace zelvane {

class Button;

// Stands in for a screen that a later part of the program provides: its
// title, a line saying what will be here, and one button (Close, Done or
// Cancel) that runs `onClose`. Escape runs it too.
class ContentPlaceholder : public QWidget {
    Q_OBJECT

public:
    ContentPlaceholder(const QString& title, const QString& message, const QString& buttonText,
                       std::function<void()> onClose, QWidget* parent = nullptr);

    // A stand-in sheet for a screen this build does not have yet: its one
    // button dismisses it from the overlay host.
    static ContentPlaceholder* unavailableSheet(const QString& title,
                                                const QString& buttonText = Tr::tr("Close"));
    // A stand-in panel for a screen this build does not have yet: "Close"
    // runs `onClose`.
    static ContentPlaceholder* unavailablePanel(const QString& title, std::function<void()> onClose);

    QString title() const { return m_title; }
    Button* button() const { return m_button; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_title;
    std::function<void()> m_onClose;
    Button* m_button;
};

} // namespace zelvane
