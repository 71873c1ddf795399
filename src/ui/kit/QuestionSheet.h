#pragma once

#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

namespace zelvane {

class OverlayHost;

// What a question says and where it stands. The object names let the
// program and its tests tell one question from another.
struct Question {
    // One answer: its text, and the object name of its button.
    struct Answer {
        QString text;
        QString name;
    };

    // The card is named `name` + "Dialog", its title `name` + "Title" and
    // its detail `name` + "Detail".
    QString name;
    QString title;
    // A line under the title; none when empty.
    QString detail{};
    // The answer that leaves everything as it is, and the one that goes ahead.
    Answer keep;
    Answer proceed;
    // The screen the question is about: the card stands over it while it is
    // on show, else in the middle of the window.
    QPointer<QWidget> centreOn{};
};

// A question the user answers before something that cannot be undone goes
// ahead ("Discard your changes?" and the like): a sheet on the window's
// overlay host, dimming the window, with the title, the detail, and the two
// answers at the trailing edge. The one that keeps things as they are comes
// first, so the keyboard lands on it (also when the host takes the focus
// back), and Escape answers it too; the one that goes ahead is marked
// destructive.
class QuestionSheet {
public:
    // The overlay host of `widget`'s window, made when a window shown on its
    // own has none yet.
    static OverlayHost* hostFor(QWidget* widget);

    // Asks `question` in `host` and runs `proceed` only after the answer that
    // goes ahead. One question at a time: while one is open in the host, this
    // asks nothing and returns false. With a `context`, the question goes,
    // unanswered, when the context goes, and `proceed` never runs after that.
    static bool ask(OverlayHost& host, QWidget* context, const Question& question,
                    std::function<void()> proceed);

    // Whether a question stands in `host` now.
    static bool isOpen(const OverlayHost& host);
};

} // namespace zelvane
