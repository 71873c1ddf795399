#pragma once

// A signed-in app state on the in-memory service with two boards of the user
// ("Roadmap", selected, and "Website"), and helpers to put events on the
// service's activity feed.

#include "AppStateFixture.h"

#include <QSettings>
#include <QTimeZone>

namespace zelvane {

class NotificationFixture : public AppStateFixture {
public:
    QString board;
    QString otherBoard;
    QString todo;
    QString done;

    NotificationFixture()
    {
        useTemporarySettings();
        QSettings().clear();
        storeSession();
        board = service.addBoard(QStringLiteral("Roadmap"), userId);
        otherBoard = service.addBoard(QStringLiteral("Website"), userId);
        todo = service.addColumn(board, QStringLiteral("To Do"));
        done = service.addColumn(board, QStringLiteral("Done"));
        awaitTask(state->restoreSession());
        state->setSelectedBoardID(board);
        server.clearRequests();
    }

    static QString iso(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs); }

    // An event of a member moving a task of `boardId`, `secondsAgo` seconds
    // before now; with a task id unless `withTask` is false.
    QString addEvent(const QString& boardId, const QString& title, qint64 secondsAgo = 60,
                     bool withTask = true, std::optional<QString> reason = std::nullopt)
    {
        FakeActivityEvent e;
        e.boardId = boardId;
        e.taskTitle = title;
        e.actorUserId = userId;
        e.fromColumn = QStringLiteral("To Do");
        e.toColumn = QStringLiteral("Done");
        e.reason = std::move(reason);
        if (withTask && boardId == board)
            e.taskId = service.addTask(boardId, todo, title);
        else if (withTask)
            e.taskId = service.addTask(boardId, service.addColumn(boardId, QStringLiteral("Inbox")), title);
        e.createdAt = iso(QDateTime::currentDateTimeUtc().addSecs(-secondsAgo));
        return service.addActivity(e);
    }

    int feedRequests() const
    {
        return int(server.requestsTo(QStringLiteral("/api/brevant/activity")).size());
    }

    static void setLastSeen(const QDateTime& t)
    {
        QSettings().setValue(Settings::notificationsLastSeenKey, double(t.toMSecsSinceEpoch()) / 1000.0);
    }
};

} // namespace zelvane
