#pragma once

// A window with an overlay host over the pull-request fixture's board, with
// an app state on the same client, and the browser replaced by a list of the
// addresses it was asked to open.

#include "PullRequestFixture.h"
#include "core/platform/Browser.h"
#include "core/session/AppState.h"
#include "core/session/TokenStore.h"
#include "ui/kit/OverlayHost.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMainWindow>
#include <QTest>

namespace zelvane {

struct PullRequestScreens : PullRequestFixture {
    MemoryTokenStore tokens;
    AppState app{*client, tokens};
    QMainWindow window;
    OverlayHost* host = nullptr;
    QList<QUrl> opened;

    PullRequestScreens()
    {
        window.setCentralWidget(new QWidget);
        window.resize(1000, 760);
        host = new OverlayHost(window.centralWidget());
        window.show();
        Browser::setOpener([this](const QUrl& url) { opened.append(url); });
    }
    ~PullRequestScreens() { Browser::setOpener({}); }

    Board board() const
    {
        Board b;
        b.id = boardId;
        b.githubRepo = fake.state.board(boardId)->githubRepo;
        return b;
    }
    Task task() const
    {
        Task t;
        t.id = taskId;
        t.title = fake.state.task(taskId)->title;
        return t;
    }

    template <typename T = QWidget> static T* child(const QWidget* in, const char* name)
    {
        T* found = in->findChild<T*>(QString::fromLatin1(name));
        if (!found)
            qFatal("no child named %s", name);
        return found;
    }
    static void click(const QWidget* in, const char* name) { child<QAbstractButton>(in, name)->click(); }
    static QString text(const QWidget* in, const char* name) { return child<QLabel>(in, name)->text(); }
    static bool shown(const QWidget* in, const char* name)
    {
        return child<QWidget>(in, name)->isVisibleTo(in->window());
    }
};

} // namespace zelvane
