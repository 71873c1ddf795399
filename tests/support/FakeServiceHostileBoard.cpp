// A board of hostile content for trying the app by hand: what any member can
// write in titles, descriptions, comments and uploads, at sizes and shapes
// that once froze the app or filled its memory.

#include "FakeService.h"
#include "PictureSamples.h"

using namespace Qt::StringLiterals;

namespace zelvane {

namespace {

// About `bytes` characters of words, or of one word with no break in it.
QString longText(qsizetype bytes, bool words)
{
    const QString unit = words ? u"lorem ipsum dolor sit amet "_s : u"abcdefghijklmnopqrstuvwxyz"_s;
    return unit.repeated(bytes / unit.size() + 1).left(bytes);
}

} // namespace

QString FakeService::seedHostileBoard(const QString& ownerUserId, const QString& localPicturePath)
{
    FakeBoard board;
    board.name = u"Hostile Content"_s;
    board.ownerUserId = ownerUserId;
    const QString boardId = addBoard(board);
    const QString column = addColumn(boardId, u"Inbox"_s);
    const QString author = state.user(ownerUserId) ? state.user(ownerUserId)->name : QString();

    const auto upload = [this](const QString& filename, const QString& mimeType, const QByteArray& data) {
        FakeUpload file;
        file.id = nextId("upload");
        file.filename = filename;
        file.mimeType = mimeType;
        file.data = data;
        file.kind = u"image"_s;
        file.url = u"/files/"_s + file.id + u'/' + filename;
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
    task(longText(megabyte, true), u"A title of a megabyte of words."_s);
    task(u"A description of one word"_s, longText(megabyte, false));
    const QString wordy = task(u"A description of a megabyte of words"_s, longText(megabyte, true));
    FakeComment comment;
    comment.taskId = wordy;
    comment.author = author;
    comment.content = longText(megabyte, false);
    addComment(comment);

    // Ten pictures of 7,999 pixels square, small on the wire.
    QString pictures = u"Ten large pictures:\n\n"_s;
    const QColor colors[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta};
    for (int i = 0; i < 10; ++i)
        pictures += u"![picture %1]("_s.arg(i + 1) +
                    upload(u"large-%1.png"_s.arg(i + 1), u"image/png"_s,
                           samples::png(QSize(7999, 7999), colors[i % 5])) +
                    u")\n\n"_s;
    task(u"Ten pictures of 7,999 pixels square"_s, pictures);

    // An SVG that names a picture on the viewer's own disk, and others.
    const QString svg =
        u"<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
        "width=\"200\" height=\"120\"><rect width=\"200\" height=\"120\" fill=\"#ddd\"/>"
        "<image x=\"0\" y=\"0\" width=\"200\" height=\"120\" xlink:href=\"%1\"/></svg>"_s;
    const QString local = upload(u"local.svg"_s, u"image/svg+xml"_s, svg.arg(localPicturePath).toUtf8());
    const QString file =
        upload(u"file.svg"_s, u"image/svg+xml"_s, svg.arg(u"file://"_s + localPicturePath).toUtf8());
    task(u"SVGs that point elsewhere"_s,
         u"A local path:\n\n![local](%1)\n\nA file address:\n\n![file](%2)"_s.arg(local, file));
    return boardId;
}

} // namespace zelvane
