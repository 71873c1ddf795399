#pragma once

// A board with columns (one of them managed), members, labels and one task
// on the in-memory service, its loaded store, and a signed-in app state on
// the same client.

#include "BoardFixture.h"
#include "FreeWaits.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>

namespace zelvane {

struct TaskPanelFixture : BoardFixture {
    MemoryTokenStore tokens;
    std::unique_ptr<AppState> app;
    QString todo, doing, merged, bob, carol, bug, feature, taskId;

    TaskPanelFixture()
    {
        todo = fake.addColumn(boardId, QStringLiteral("To Do"));
        doing = fake.addColumn(boardId, QStringLiteral("Doing"));
        merged = fake.addColumn(boardId, QStringLiteral("Merged"), QStringLiteral("pr_merged"));
        bob = fake.addUser(QStringLiteral("Bob"), QStringLiteral("bob@example.org"));
        carol = fake.addUser(QStringLiteral("Carol"), QStringLiteral("carol@example.org"));
        fake.addMember(boardId, bob);
        fake.addMember(boardId, carol);
        bug = fake.addLabel(boardId, QStringLiteral("Bug"), QStringLiteral("#e11d48"));
        feature = fake.addLabel(boardId, QStringLiteral("Feature"), QStringLiteral("nonsense"));
        FakeTask task;
        task.boardId = boardId;
        task.columnId = todo;
        task.title = QStringLiteral("Write the release notes");
        task.description = QStringLiteral("Collect the changes.");
        task.assignees = {bob};
        task.labels = {bug};
        task.startDate = QStringLiteral("2026-12-01");
        task.createdBy = userId;
        taskId = fake.addTask(task);
        app = std::make_unique<AppState>(*client, tokens);
        app->setUserId(userId);
        load();
    }

    ~TaskPanelFixture() { app.reset(); }

    Task task(const QString& id = {}) const
    {
        const QString wanted = id.isEmpty() ? taskId : id;
        for (const Task& t : store->tasks())
            if (t.id == wanted)
                return t;
        qFatal("no such task");
    }

    QList<QJsonObject> patches() const { return bodies("PATCH", QStringLiteral("/api/brevant/tasks")); }

    // The window-modal message box open over `widget`'s window, if any.
    static QMessageBox* messageBox(QWidget* widget)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible())
                return box;
        return widget->window()->findChild<QMessageBox*>();
    }

    // The "Discard your changes?" question on show in `widget`'s window, if any.
    static QWidget* discardQuestion(QWidget* widget)
    {
        for (QWidget* box : widget->window()->findChildren<QWidget*>(QStringLiteral("discardDialog")))
            if (box->isVisible())
                return box;
        return nullptr;
    }

    // Waits for `condition`, letting replies arrive.
    template <typename F> static bool waitFor(F condition, int ms = 3000)
    {
        return ::zelvane::waitFor(condition, ms);
    }
};

template <typename T> T* child(QWidget* root, const QString& name)
{
    T* found = root->findChild<T*>(name);
    if (!found)
        qFatal("no child %s", qPrintable(name));
    return found;
}

} // namespace zelvane
