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
    comment.taskId = service.addTask(task);
    comment.author = author;
    comment.content = hostile::quoteLadder();
    service.addComment(comment);
}

} // namespace

QString FakeService::seedHostileBoard(const QString& ownerUserId, const QString& localPicturePath)
{
    FakeBoard board;
    board.name = QStringLiteral("Hostile Content");
    board.ownerUserId = ownerUserId;
    const QString boardId = addBoard(board);
    const QString column = addColumn(boardId, QStringLiteral("Inbox"));
    const QString author = state.user(ownerUserId) ? state.user(ownerUserId)->name : QString();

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
    seedHostileCounts(boardId, column, ownerUserId);
    return boardId;
}

} // namespace zelvane
