#pragma once

#include "core/task/ChoicesThatLeft.h"

#include <QWidget>

class QLabel;

namespace zelvane {

// The muted line of a task panel that says which of the members and labels
// chosen there left the board (ChoicesThatLeft takes them out of the
// panel's sets); hidden while none has. Its text is the label
// "leftBoardNote".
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

private:
    bool tell(bool changed);

    ChoicesThatLeft m_choices;
    QLabel* m_text = nullptr;
};

} // namespace zelvane
