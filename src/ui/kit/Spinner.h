#pragma once

#include <QWidget>

class QVariantAnimation;

namespace zelvane {

// An indeterminate progress indicator: a turning arc in the accent colour. It
// turns only while shown.
class Spinner : public QWidget {
    Q_OBJECT

public:
    enum class Size { small, regular };
    explicit Spinner(Size size = Size::regular, QWidget* parent = nullptr);

    bool isSpinning() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Size m_size;
    qreal m_angle = 0;
    QVariantAnimation* m_animation;
};

} // namespace zelvane
