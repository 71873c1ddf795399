#pragma once

#include <QCheckBox>

namespace zelvane {

// A check box whose label wraps onto more lines where it is given less
// width than the label takes on one line, rather than running past its
// edge: a narrow place (a side panel open beside the filter bar) makes it
// taller, never cuts its text. With room enough it looks and measures as a
// plain QCheckBox; its narrowest is its box and the label's longest word.
class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    // Whether `width` is too narrow for the label on one line.
    bool wrapsAt(int width) const;
    // The room the box and the space after it take before the label.
    int labelIndent() const;
};

} // namespace zelvane
