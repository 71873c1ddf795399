// A board of hostile content for trying the app by hand: what any member can
// write in titles, descriptions, comments and uploads, at sizes and shapes
// that once froze the app or filled its memory.

#include "FakeService.h"
#include "HostileTexts.h"
#include "PictureSamples.h"

namespace zelvane {

namespace {

// About `bytes` characters of words, or of one word with no break in it.
QString longText(qsizetype bytes, bool words)
{
    const QString unit =
        words ? QStringLiteral("lorem ipsum dolor sit amet ") : QStringLiteral("abcdefghijklmnopqrstuvwxyz");
    // Division rounds down, so one more copy is made and the surplus cut off. A megabyte of words
    // is 1,048,576 / 27 = 38,836 copies, four characters short; the 38,837th fills the gap.
    return unit.repeated(bytes / unit.size() + 1).left(bytes);
}

// A task whose one comment is a megabyte of quotes nested one level deeper
// on every line, a thousand levels deep.
void addQuoteLadder(FakeService& service, const QString& boardId, const QString& columnId,
                    const QString& ownerUserId, const QString& author)
{
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("A comment of quotes a thousand levels deep");
    task.description = QStringLiteral("Its one comment is a megabyte of quotes, each line one level deeper.");
    task.createdBy = ownerUserId;
    FakeComment comment;
    // The task goes in first because the comment needs the id that addTask returns.
    comment.taskId = service.addTask(task);
    comment.author = author;
    comment.content = hostile::quoteLadder();
    service.addComment(comment);
}

// A task whose links are not what they say: a host in Cyrillic letters that
// pass for "apple.com" (as its request address too), a mail link that asks
// for a file, and a fenced example that itself holds a fence.
void addDisguisedLinks(FakeService& service, const QString& boardId, const QString& columnId,
                       const QString& ownerUserId)
{
    const QString lookAlike = QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.com/login");
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("Links that are not what they say");
    // The outer fence has four backticks, so the lines with three inside it do not close it and
    // stay part of the example. The one arg() call fills the link's address.
    task.description =
        QStringLiteral("Please [sign in to apple.com](%1) and [mail the report](mailto:it@example.org?"
                       "subject=Report&attach=/etc/passwd).\n\n````md\n```js\nlet a = 1\n```\n````")
            .arg(lookAlike);
    task.prUrl = lookAlike;
    task.createdBy = ownerUserId;
    service.addTask(task);
}

// What teammates can write by count: a board of 500 columns, a task with a
// checklist of 10,000 items, one with 10,000 comments, one with 1,000
// attachments, 2,000 boards in the user's list and 5,000 events in the
// activity feed (all of them sent, whatever the limit asked).
void addHostileCounts(FakeService& service, const QString& boardId, const QString& column,
                      const QString& ownerUserId)
{
    // The order matters further down: addTeammateMoves does nothing on a board with fewer than two
    // columns or without tasks, so it comes after the calls that add both.
    service.addTaskWithChecklist(boardId, column, 10'000);
    service.addTaskWithComments(boardId, column, 10'000);
    service.addTaskWithAttachments(boardId, column, 1'000);
    service.addColumnsUpTo(boardId, 500);
    service.addBoardsUpTo(ownerUserId, 2'000);
    service.addTeammateMoves(boardId, 5'000);
    // Stays on for the whole service, so the activity of its other boards is affected as well.
    service.activityIgnoresLimit = true;
}

// A time `seconds` before now, as the service writes its times.
QString secondsAgo(qint64 seconds)
{
    // The minus sign turns the count into a step back in time. The time is taken in UTC, which Qt
    // writes with a trailing Z, here with milliseconds.
    return QDateTime::currentDateTimeUtc().addSecs(-seconds).toString(Qt::ISODateWithMs);
}

} // namespace

void FakeService::addColumnsUpTo(const QString& boardId, int columns)
{
    static const char* colors[] = {"slate", "blue", "amber", "purple", "indigo", "red", "green", "zinc"};
    // Counts on from the columns the board already has. With one column and a target of 500 it
    // adds 499, named "Column 2" to "Column 500"; a board that has enough gets none.
    for (int i = int(state.columnsOf(boardId).size()); i < columns; ++i) {
        FakeColumn column;
        column.boardId = boardId;
        column.name = QStringLiteral("Column %1").arg(i + 1);
        column.color = QString::fromLatin1(colors[i % 8]);
        // The inner call runs first and yields the new column's id, so each added column gets
        // exactly one task.
        addTask(boardId, addColumn(column), QStringLiteral("The one task of column %1").arg(i + 1));
    }
}

QString FakeService::addTaskWithChecklist(const QString& boardId, const QString& columnId, int items)
{
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("A checklist of %1 items").arg(items);
    task.description = QStringLiteral("Every step of the release, one item each.");
    for (int i = 0; i < items; ++i) {
        FakeChecklistItem item;
        // The part number runs from 0 to 96 and then starts again, so step 98 is about part 0 like
        // step 1. The step number keeps the texts distinct.
        item.content = QStringLiteral("Step %1: check the release notes of part %2").arg(i + 1).arg(i % 97);
        // The first item and every third after it are done: of 10,000 items, 3,334.
        item.completed = i % 3 == 0;
        task.checklist.append(item);
    }
    // The checklist travels inside the task, so it is filled completely before the task is added.
    return addTask(task);
}

QString FakeService::addTaskWithComments(const QString& boardId, const QString& columnId, int comments)
{
    const QString taskId =
        addTask(boardId, columnId, QStringLiteral("A discussion of %1 comments").arg(comments));
    static const char* authors[] = {"Sam Rivera", "Priya Patel", "Lee Chen", "Dana Demo"};
    for (int i = 0; i < comments; ++i) {
        FakeComment comment;
        comment.taskId = taskId;
        comment.author = QString::fromLatin1(authors[i % 4]);
        // The same remainder picks the author and the kind of text, so each author writes one kind
        // throughout. The four kinds are bold text, a list with code and a link, a quote, and an
        // approval.
        switch (i % 4) {
        case 0:
            comment.content =
                QStringLiteral("Comment %1: I tried it on the **large board** and it works.").arg(i + 1);
            break;
        case 1:
            // "%1" stands in the text twice, and a single arg() fills both places with the same
            // number.
            comment.content = QStringLiteral("Comment %1 with a list:\n\n- the `BoardStore` reload\n- the "
                                             "[design notes](https://example.org/notes/%1)")
                                  .arg(i + 1);
            break;
        case 2:
            comment.content = QStringLiteral("> Quoting the one before.\n\nComment %1: agreed.").arg(i + 1);
            break;
        default:
            comment.content = QStringLiteral("Comment %1: approved after the review.").arg(i + 1);
            // Set on the last kind alone, so a quarter of the comments are approvals: 2,500 of
            // 10,000.
            comment.prApproved = true;
        }
        // Gives the comments rising times, one minute apart, in the order they are added. Of
        // 10,000, the first is 10,000 minutes old, almost seven days, and the last one minute.
        comment.createdAt = secondsAgo(qint64(comments - i) * 60);
        addComment(comment);
    }
    return taskId;
}

QString FakeService::addTaskWithAttachments(const QString& boardId, const QString& columnId, int files)
{
    FakeTask task;
    task.boardId = boardId;
    task.columnId = columnId;
    task.title = QStringLiteral("A task of %1 attachments").arg(files);
    for (int i = 0; i < files; ++i) {
        FakeAttachment file;
        // Padded to four digits, "scan-0001.pdf", so that sorting by name keeps the numeric order
        // up to 9,999 files.
        file.originalFilename = QStringLiteral("scan-%1.pdf").arg(i + 1, 4, 10, QLatin1Char('0'));
        file.mimeType = QStringLiteral("application/pdf");
        file.data = QByteArrayLiteral("%PDF-1.4\n%%EOF\n");
        // The stated size is made up and differs per file, while the data is the same 15 bytes
        // each time. For 1,000 files it runs from 1,000 to 1,536,463 bytes, without the memory
        // that would take.
        file.fileSize = 1000 + qint64(i) * 1537;
        task.attachments.append(file);
    }
    return addTask(task);
}

void FakeService::addBoardsUpTo(const QString& userId, int boards)
{
    qsizetype have = 0;
    // Boards the user belongs to already count towards the target, whoever added them. as_const
    // keeps the loop from detaching a shared Qt list.
    for (const FakeBoard& board : std::as_const(state.boards))
        have += board.member(userId) ? 1 : 0;
    for (qsizetype i = have; i < boards; ++i)
        addBoard(QStringLiteral("Board %1").arg(i + 1, 4, 10, QLatin1Char('0')), userId);
}

void FakeService::addTeammateMoves(const QString& boardId, int events)
{
    FakeBoard* board = state.board(boardId);
    const QList<FakeColumn> columns = state.columnsOf(boardId);
    // Points into state.tasks instead of copying tasks with very large texts. No task may be added
    // or removed while these pointers are in use.
    QList<const FakeTask*> tasks;
    for (const FakeTask& task : std::as_const(state.tasks))
        if (task.boardId == boardId)
            tasks.append(&task);
    // Stands before the first change, so a board that does not qualify gains no teammate either.
    // Without tasks the remainder below would divide by zero, and with one column a move would
    // start and end in the same place.
    if (!board || columns.size() < 2 || tasks.isEmpty())
        return;
    const QString teammate = addUser(QStringLiteral("Robin Teammate"), QStringLiteral("robin@zelvane.test"));
    board->members.append({teammate, QStringLiteral("member"), now()});
    static const char* reasons[] = {"", "PR approved", "PR merged", "Changes requested on PR"};
    for (int i = 0; i < events; ++i) {
        const FakeTask& task = *tasks.at(i % tasks.size());
        FakeActivityEvent event;
        event.boardId = boardId;
        event.taskId = task.id;
        event.taskTitle = task.title;
        // An event has either a reason or an actor, never both here. Three of four carry a reason,
        // as automatic moves do, and the rest name the teammate.
        if (const QString reason = QString::fromLatin1(reasons[i % 4]); !reason.isEmpty())
            event.reason = reason;
        else
            event.actorUserId = teammate;
        // Each move goes to the next column, and from the last one back to the first.
        event.fromColumn = columns.at(i % columns.size()).name;
        event.toColumn = columns.at((i + 1) % columns.size()).name;
        // Events are added newest first, 30 seconds apart. With 5,000 of them the oldest lies
        // 149,970 seconds back, a little under 42 hours.
        event.createdAt = secondsAgo(qint64(i) * 30);
        addActivity(event);
    }
}

QString FakeService::seedHostileBoard(const QString& ownerUserId, const QString& localPicturePath)
{
    FakeBoard board;
    board.name = QStringLiteral("Hostile Content");
    board.ownerUserId = ownerUserId;
    const QString boardId = addBoard(board);
    const QString column = addColumn(boardId, QStringLiteral("Inbox"));
    const QString author = state.user(ownerUserId) ? state.user(ownerUserId)->name : QString();

    // Puts a file straight into the state's uploads and returns its address, a path on the service
    // without a host, for use in markdown. The id is drawn first because the address contains it.
    const auto upload = [this](const QString& filename, const QString& mimeType, const QByteArray& data) {
        FakeUpload file;
        file.id = nextId("upload");
        file.filename = filename;
        file.mimeType = mimeType;
        file.data = data;
        file.kind = QStringLiteral("image");
        file.url = QStringLiteral("/files/") + file.id + u'/' + filename;
        state.uploads.append(file);
        return file.url;
    };
    // Adds a task to the Inbox column and returns its id, which is needed just where a comment
    // follows.
    const auto task = [&](const QString& title, const std::optional<QString>& description) {
        FakeTask t;
        t.boardId = boardId;
        t.columnId = column;
        t.title = title;
        t.description = description;
        t.createdBy = ownerUserId;
        return addTask(t);
    };

    constexpr qsizetype megabyte = 1024 * 1024;
    task(longText(megabyte, true), QStringLiteral("A title of a megabyte of words."));
    task(QStringLiteral("A description of one word"), longText(megabyte, false));
    const QString wordy =
        task(QStringLiteral("A description of a megabyte of words"), longText(megabyte, true));
    FakeComment comment;
    comment.taskId = wordy;
    comment.author = author;
    comment.content = longText(megabyte, false);
    addComment(comment);
    addQuoteLadder(*this, boardId, column, ownerUserId, author);

    // Ten pictures of 7,999 pixels square, small on the wire.
    QString pictures = QStringLiteral("Ten large pictures:\n\n");
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    // The five colors are each used twice, but every picture is its own upload with its own
    // address. Decoded at four bytes a pixel, one takes 7,999 x 7,999 x 4 = 255,936,004 bytes, so
    // all ten need about 2.5 GB.
    for (int i = 0; i < 10; ++i)
        pictures += QStringLiteral("![picture %1](").arg(i + 1) +
                    upload(QStringLiteral("large-%1.png").arg(i + 1), QStringLiteral("image/png"),
                           samples::png(QSize(7999, 7999), colors[i % 5])) +
                    QStringLiteral(")\n\n");
    task(QStringLiteral("Ten pictures of 7,999 pixels square"), pictures);

    // An SVG that names a picture on the viewer's own disk, and others.
    const QString svg = QStringLiteral(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"200\" height=\"120\"><rect width=\"200\" height=\"120\" fill=\"#ddd\"/>"
        "<image x=\"0\" y=\"0\" width=\"200\" height=\"120\" xlink:href=\"%1\"/></svg>");
    const QString local = upload(QStringLiteral("local.svg"), QStringLiteral("image/svg+xml"),
                                 svg.arg(localPicturePath).toUtf8());
    const QString file = upload(QStringLiteral("file.svg"), QStringLiteral("image/svg+xml"),
                                svg.arg(QStringLiteral("file://") + localPicturePath).toUtf8());
    task(QStringLiteral("SVGs that point elsewhere"),
         QStringLiteral("A local path:\n\n![local](%1)\n\nA file address:\n\n![file](%2)").arg(local, file));
    addDisguisedLinks(*this, boardId, column, ownerUserId);
    seedHostileCounts(boardId, column, ownerUserId);
    // Comes after seedHostileCounts, so that the boards and tasks made there are counted and used
    // too. The activity events copy task titles whole, including the title of a megabyte.
    addHostileCounts(*this, boardId, column, ownerUserId);
    return boardId;
}

} // namespace zelvane
