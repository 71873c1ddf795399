#pragma once

#include <QStackedWidget>

namespace zelvane {

// A stack of pages, one on show, that screen readers pass through in
// silence. Qt reads a QStackedWidget as a nameless "layered pane", and a
// reader names every such pane it enters on the way to the control that
// takes the keyboard ("layered pane, layered pane, Backlog panel"): the page
// on show is all a user needs to hear.
class QuietStack : public QStackedWidget {
    Q_OBJECT

public:
    explicit QuietStack(QWidget* parent = nullptr);
};

} // namespace zelvane
