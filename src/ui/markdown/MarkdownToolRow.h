#pragma once

// Keyboard use of a row of tool buttons, as toolbars have it: the row is one
// Tab stop (the tool last used, the first at the start), the arrow keys move
// between its tools, Home and End go to either end, and Space or Return
// presses the tool. Hidden and disabled tools are passed over. The tools take
// no focus from a click: the text they act on keeps it (the editor sees to
// that, and sends the focus back to the text after a tool pressed here).

#include <QList>
#include <QObject>

class QAbstractButton;

namespace zelvane {

class MarkdownToolRow : public QObject {
    Q_OBJECT
public:
    MarkdownToolRow(QList<QAbstractButton*> tools, QObject* parent);

    // After a tool is shown or hidden: the Tab stop moves off a hidden one.
    void refresh();
    // Whether `widget` is one of the row's tools.
    bool holds(const QWidget* widget) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool usable(int index) const;
    void moveTo(int index);

    QList<QAbstractButton*> m_tools;
    int m_current = 0;
};

} // namespace zelvane
