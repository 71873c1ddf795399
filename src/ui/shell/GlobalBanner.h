#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

namespace zelvane {

// The one-line message across the top of the main window: an info symbol, the
// text and a close button. It has no timer; it stays until it is closed or
// given another text.
class GlobalBanner : public QWidget {
    Q_OBJECT

public:
    explicit GlobalBanner(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const;

signals:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void updateIcons();

    QLabel* m_icon;
    QLabel* m_text;
    QToolButton* m_close;
};

} // namespace zelvane
