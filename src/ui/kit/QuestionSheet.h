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
    // Going ahead cannot be undone (a deletion, a reset): its answer is
    // marked so. Else it only goes ahead (joining a board).
    bool destructive = true;
    // A question asked while another stands waits its turn; one that comes
    // from outside the screen's own flow (a link opened elsewhere) stands
    // over it instead.
    bool overOthers = false;
};

// A question the user answers before something that cannot be undone goes
// ahead ("Discard your changes?" and the like): a sheet on the window's
// overlay host, dimming the window, with the title, the detail, and the two
// answers at the trailing edge. The one that keeps things as they are comes
// first, so the keyboard lands on it (also when the host takes the focus
// back), and Escape answers it too; the one that goes ahead is marked
// destructive unless the question says otherwise.
class QuestionSheet {
public:
    // The overlay host of `widget`'s window, made when a window shown on its
    // own has none yet.
    static OverlayHost* hostFor(QWidget* widget);

    // Asks `question` in `host` and runs `proceed` only after the answer that
    // goes ahead, `kept` after any other way out (the answer that keeps
    // things, Escape, the question closed from outside). One question at a
    // time unless it stands `overOthers`: while one is open in the host, this
    // asks nothing and returns null; else it returns the question, which
    // OverlayHost::dismiss closes. With a `context`, the question goes when
    // the context goes, and neither `proceed` nor `kept` runs after that.
    static QWidget* ask(OverlayHost& host, QWidget* context, const Question& question,
                        std::function<void()> proceed, std::function<void()> kept = {});

    // Changes the title of a question on show (the thing it names was renamed).
    static void setTitle(QWidget* question, const QString& title);

    // Whether a question stands in `host` now.
    static bool isOpen(const OverlayHost& host);
};

} // namespace zelvane
