#pragma once

#include <QWidget>
#include <functional>

namespace zelvane {

class Button;

// Stands in for a screen that cannot be shown (an edit panel whose board has
// closed): its title, a line saying why, and one button (Close, Done or
// Cancel) that runs `onClose`. Escape runs it too.
class ContentPlaceholder : public QWidget {
    Q_OBJECT

public:
    ContentPlaceholder(const QString& title, const QString& message, const QString& buttonText,
                       std::function<void()> onClose, QWidget* parent = nullptr);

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
