#pragma once

#include "core/task/ChoicesThatLeft.h"

#include <QWidget>

class QLabel;

namespace zelvane {

// The muted line of a task screen that says which of the members and labels
// chosen there left the board (ChoicesThatLeft takes them out of the
// panel's sets), and what the last save merged with a teammate's change
// (TaskListMerge); hidden while there is nothing to say. Screen readers
// hear each new text. Its text is the label "leftBoardNote".
class LeftBoardNote : public QWidget {
    Q_OBJECT

public:
    explicit LeftBoardNote(QWidget* parent = nullptr);

    // As ChoicesThatLeft's: the sets lose the ids the board no longer has,
    // and the line says what went. Returns whether a set changed.
    bool membersLoaded(const QList<BoardMember>& members, const QList<QSet<QString>*>& chosen,
                       const QList<QSet<QString>*>& alsoFrom = {});
    bool labelsLoaded(const QList<TaskLabel>& labels, const QList<QSet<QString>*>& chosen,
                      const QList<QSet<QString>*>& alsoFrom = {});

    // What the last save of whole lists has to tell; empty: nothing.
    void setMergeLine(const QString& line);

private:
    bool tell(bool changed);
    void showLines();

    ChoicesThatLeft m_choices;
    QString m_mergeLine;
    QLabel* m_text = nullptr;
};

} // namespace zelvane
