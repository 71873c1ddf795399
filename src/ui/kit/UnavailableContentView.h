#pragma once

#include <QWidget>
#include <functional>

class QLabel;

namespace zelvane {

class Button;
class Symbol;

// The empty-state view: a large symbol, a title, a description and an optional
// action button, centred in the space it is given.
class UnavailableContentView : public QWidget {
    Q_OBJECT

public:
    UnavailableContentView(const QString& title, const QString& symbol, const QString& description = {},
                           QWidget* parent = nullptr);

    void setDescription(const QString& description);
    QString title() const;
    QString description() const;
    // Adds the one action button.
    Button* setAction(const QString& text, std::function<void()> action);
    // Fills the view, so that it covers what lies below it; none: transparent.
    void setBackground(QColor (*color)(const QPalette&))
    {
        m_background = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_description;
    Button* m_action = nullptr;
    QColor (*m_background)(const QPalette&) = nullptr;
};

} // namespace zelvane
