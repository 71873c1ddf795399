#pragma once

#include <QWidget>

namespace zelvane {

// The GitHub or GitLab mark for a provider word ("gitlab" selects GitLab,
// every other word GitHub), filled at whatever size the widget is given:
// GitHub's in the ink colour, GitLab's in its orange.
class ProviderLogo : public QWidget {
    Q_OBJECT

public:
    explicit ProviderLogo(const QString& provider, QWidget* parent = nullptr);

    QSize sizeHint() const override { return {16, 16}; }

    // Paints the mark into the top-left square of `rect`.
    static void paint(QPainter& painter, const QRectF& rect, const QString& provider,
                      const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_provider;
};

} // namespace zelvane
