// A large board for trying and measuring the board screen: thousands of
// tasks over a handful of columns, with labels, checklists, people, pull
// requests and markdown descriptions of realistic length.

#include "FakeService.h"

#include <QRandomGenerator>

namespace zelvane {

// Builds the board in the order the ids are needed: people, board, columns, labels, then tasks
// that refer to all of them. columnCount must be at least 1 when there are tasks, since each
// task's column is found by a remainder.
QString FakeService::seedLargeBoard(const QString& ownerUserId, int taskCount, int columnCount)
{
    FakeBoard board;
    board.name = QStringLiteral("Large Board");
    board.description = QStringLiteral("%1 tasks over %2 columns.").arg(taskCount).arg(columnCount);
    board.ownerUserId = ownerUserId;
    // The owner is in the list too, so tasks can be created by, assigned to or reviewed by any of
    // six people.
    QStringList people{ownerUserId};
    for (int i = 0; i < 5; ++i) {
        const QString user = addUser(QStringLiteral("Member %1").arg(i + 1),
                                     QStringLiteral("member%1@zelvane.test").arg(i + 1));
        // The members are put on the board before addBoard stores it; later changes to this local
        // variable would not reach the stored board.
        board.members.append({user, QStringLiteral("member"), {}});
        people.append(user);
    }
    const QString boardId = addBoard(board);

    static const char* columnNames[] = {"Backlog", "Ready",   "In Progress", "Review",
                                        "Testing", "Blocked", "Done",        "Archive"};
    static const char* colors[] = {"slate", "blue", "amber", "purple", "indigo", "red", "green", "zinc"};
    QStringList columns;
    for (int i = 0; i < columnCount; ++i) {
        FakeColumn column;
        column.boardId = boardId;
        // The first eight columns have names of their own, the ninth is "Column 9". The colors
        // start over instead, so the ninth is "slate" again.
        column.name = i < 8 ? QString::fromLatin1(columnNames[i]) : QStringLiteral("Column %1").arg(i + 1);
        column.color = QString::fromLatin1(colors[i % 8]);
        columns.append(addColumn(column));
    }
    static const char* labelNames[] = {"bug",      "feature", "ui",    "api",    "docs",    "performance",
                                       "security", "design",  "infra", "mobile", "desktop", "research"};
    static const char* labelColors[] = {"#e5484d", "#30a46c", "#8e4ec6", "#3e63dd", "#ffb224", "#f76808",
                                        "#cd2b31", "#d6409f", "#6f6e77", "#12a594", "#0091ff", "#ffffff"};
    QStringList labels;
    // The count has to match both arrays above, which are read by the same index, and the bound
    // used when labels are drawn for a task.
    for (int i = 0; i < 12; ++i)
        labels.append(
            addLabel(boardId, QString::fromLatin1(labelNames[i]), QString::fromLatin1(labelColors[i])));

    static const char* verbs[] = {"Fix",      "Add",    "Refactor", "Document",
                                  "Speed up", "Remove", "Review",   "Design"};
    static const char* things[] = {
        "the sign-in flow",     "column drag and drop",        "the export of large boards",
        "notification polling", "the markdown editor toolbar", "label colours in dark mode",
        "the settings search",  "merge verification e-mails",  "attachment uploads",
        "the activity feed",    "keyboard shortcuts",          "the grid layout"};
    static const QStringList statuses =
        QString::fromLatin1("pending in_progress completed blocked approved merged "
                            "changes_requested closed")
            .split(QLatin1Char(' '));
    // The fixed seed repeats the same sequence on each run, so measurements can be compared.
    // Adding, removing or moving a draw in the loop changes everything drawn after it.
    QRandomGenerator random(12);
    for (int i = 0; i < taskCount; ++i) {
        FakeTask task;
        task.boardId = boardId;
        // Deals the tasks out in turn, and the order counts the full rounds. With six columns,
        // task index 13 goes to column index 1 with order 2, so each column is numbered 0, 1, 2
        // without gaps.
        task.columnId = columns[i % columnCount];
        task.order = i / columnCount;
        // The first arg() fills %1 and %2 together, the second puts the running number in %3. That
        // number keeps titles unique, as there are just 96 pairs of words.
        task.title = QStringLiteral("%1 %2 (#%3)")
                         .arg(QString::fromLatin1(verbs[random.bounded(8)]),
                              QString::fromLatin1(things[random.bounded(12)]))
                         .arg(i + 1);
        task.description =
            QStringLiteral(
                "## Context\nUsers report that **%1** behaves oddly when the board holds many tasks. "
                "See the [design notes](https://example.org/notes/%2) and `BoardStore`.\n\n"
                "- [ ] reproduce with the large board\n- [x] write down the steps\n\n"
                "> Keep the change small; the release is close.")
                .arg(QString::fromLatin1(things[random.bounded(12)]))
                .arg(i);
        task.status = statuses[random.bounded(int(statuses.size()))];
        // n is drawn once, in the loop's head, and is the number of tries. A label drawn twice is
        // skipped, so a task with five tries may end up with fewer labels.
        for (int l = 0, n = random.bounded(6); l < n; ++l) {
            const QString label = labels[random.bounded(12)];
            if (!task.labels.contains(label))
                task.labels.append(label);
        }
        for (int a = 0, n = random.bounded(3); a < n; ++a)
            task.assignees.append(people[random.bounded(int(people.size()))]);
        for (int r = 0, n = random.bounded(3); r < n; ++r)
            task.reviewers.append(people[random.bounded(int(people.size()))]);
        // Up to two draws may pick the same person, who is then listed once. One person can still
        // be both assignee and reviewer.
        task.assignees.removeDuplicates();
        task.reviewers.removeDuplicates();
        // About a third of the tasks get a pull request, and adding the index makes each number
        // unique.
        if (random.bounded(3) == 0)
            task.prUrl = QStringLiteral("https://github.com/zelvane-demo/planner/pull/%1").arg(100 + i);
        for (int c = 0, n = random.bounded(7); c < n; ++c) {
            FakeChecklistItem item;
            item.content = QStringLiteral("Step %1").arg(c + 1);
            item.completed = random.bounded(2) == 1;
            task.checklist.append(item);
        }
        task.createdBy = people[random.bounded(int(people.size()))];
        // About a quarter of the tasks get a date. The month is 1 to 9 and the day 10 to 19, so
        // each date exists and needs no padding: draws of 2 and 7 give month 03, day 17.
        if (random.bounded(4) == 0)
            task.endDate = QStringLiteral("2027-0%1-1%2").arg(1 + random.bounded(9)).arg(random.bounded(10));
        addTask(task);
    }
    return boardId;
}

} // namespace zelvane
