#pragma once

#include "ui/kit/FocusRing.h"

#include <QAbstractButton>

namespace zelvane {

// One tile of the preview's "Task signals": the caption in capitals over a
// large value, on a rounded fill. An interactive tile (the reviewers tile
// of an owner) is a button with a chevron at its trailing edge.
class SignalTile : public QAbstractButton {
    Q_OBJECT

public:
    SignalTile(const QString& caption, const QString& value, bool interactive = false,
               QWidget* parent = nullptr);

    void setValue(const QString& value);
    QString value() const { return m_value; }
    void setInteractive(bool interactive);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QFont captionFont() const;
    QFont valueFont() const;

    QString m_caption;
    QString m_value;
    bool m_interactive;
    FocusRing m_focusRing;
};

} // namespace zelvane
