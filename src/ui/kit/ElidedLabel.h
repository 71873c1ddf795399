#pragma once

#include "ui/kit/ThemedLabel.h"

namespace zelvane {

// One line of text from data (a name, a branch, a commit line) that ends in
// "…" when it is wider than the label, cut again whenever the label's width
// changes, so a long name never widens its column or pushes controls out of
// the window. It asks for its whole width and gives way down to a few
// characters; a screen reader hears the whole text, and the tooltip shows it.
class ElidedLabel : public ThemedLabel {
    Q_OBJECT

public:
    ElidedLabel(const QString& text, Role role, const QFont& font, QWidget* parent = nullptr);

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
