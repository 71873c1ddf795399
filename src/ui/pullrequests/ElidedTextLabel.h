#pragma once

#include "ui/kit/ThemedLabel.h"

namespace zelvane {

// One line of text that ends in "…" when it is wider than the label, cut
// again whenever the label's width changes. The label asks for no width of
// its own, so a long line never widens its column; a reader hears the whole
// text.
class ElidedTextLabel : public ThemedLabel {
    Q_OBJECT

public:
    ElidedTextLabel(Role role, const QFont& font, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    const QString& fullText() const { return m_fullText; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_fullText;
};

} // namespace zelvane
