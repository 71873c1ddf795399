#pragma once

#include "ui/kit/FocusRing.h"
#include "ui/pullrequests/FieldSurface.h"

#include <QMenu>
#include <QPointer>
#include <QString>
#include <functional>

namespace zelvane {

// The face of the request picker's dropdown: the selection title on one
// line, shortened in the middle (muted while nothing is chosen), and a
// chevron at the trailing edge, on the field look. Its whole rectangle opens
// the menu, which is filled afresh each time.
class PullRequestPickerFace : public FieldSurface {
    Q_OBJECT

public:
    explicit PullRequestPickerFace(QWidget* parent = nullptr);

    void setTitle(const QString& title, bool placeholder);
    QString title() const { return m_title; }
    void setFillMenu(std::function<void(QMenu*)> fill) { m_fill = std::move(fill); }
    // Opens the menu below the face (also Space and Down).
    void openMenu();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString m_title;
    bool m_placeholder = true;
    std::function<void(QMenu*)> m_fill;
    QPointer<QMenu> m_menu;
    FocusRing m_focusRing;
};

} // namespace zelvane
