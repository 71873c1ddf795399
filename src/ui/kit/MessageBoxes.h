#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace zelvane {

// What a confirmation asks before an action. The question is named `name`,
// its title `name` + "Title", its message `name` + "Detail", its answers
// "confirmCancel" and "confirmAction".
struct Confirmation {
    QString name;
    QString question;
    // A line under the question; none when empty.
    QString message{};
    QString action;
    // An action that cannot be undone (a deletion, a reset), marked so; else
    // one that only goes ahead (joining a board).
    bool destructive = true;
    // Asked from outside the screen's own flow (a link opened elsewhere): it
    // stands over any question already on show rather than being dropped.
    bool overOthers = false;
};

// Asks `confirmation` in the window's question sheet (QuestionSheet) over
// `parent`: the question and the message as plain text (a board's name shows
// as typed), "Cancel", which has the keyboard and is what Return and Escape
// choose, and the action. `onConfirm` runs only when the action was chosen,
// then `onFinished` however the question closed (OverlayHost::dismiss closes
// it from outside). When `parent` goes the question goes with it, and neither
// runs. While another question stands, nothing is asked: `onFinished` runs
// at once and null is returned.
QWidget* confirm(QWidget* parent, const Confirmation& confirmation, std::function<void()> onConfirm,
                 std::function<void()> onFinished = {});

// Changes the question of a confirmation on show (the board it names was renamed).
void setQuestion(QWidget* confirmation, const QString& question);

// What a notice tells: `text` in bold, `message` under it (none when empty).
// The box is named `name`.
struct Notice {
    QString name;
    QString text;
    QString message{};
    // The title bar's text; the program's name when empty.
    QString windowTitle{};
    // A warning (something failed) has the warning sign and "OK"; any other
    // notice its `picture`, if any, and "Close".
    bool warning = true;
    QPixmap picture{};
    // An answer beside the one that closes the box; none when empty.
    QString action{};
};

// Tells `notice` in a box modal to `parent`'s window. `onFinished`
// runs however the box closes, with whether the notice's action was chosen.
QDialog* notify(QWidget* parent, const Notice& notice,
                std::function<void(bool actionChosen)> onFinished = {});

// The alert of a failed change: titled `title`, the failure's text under it,
// one "OK".
QDialog* alert(QWidget* parent, const QString& name, const QString& title, const QString& failure,
               std::function<void()> onFinished = {});

} // namespace zelvane
