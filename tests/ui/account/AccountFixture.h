#pragma once

// A signed-in main window's content on the in-process test service, with the
// account screens installed, as the program builds it.

#include "AppStateFixture.h"
#include "StandInMakers.h"
#include "core/board/BoardStore.h"
#include "ui/account/AccountMakers.h"
#include "ui/kit/OverlayHost.h"
#include "ui/screens/ScreenMakers.h"
#include "ui/screens/SettingsSelection.h"
#include "ui/shell/ContentView.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

namespace zelvane {

struct AccountFixture : AppStateFixture {
    // The account screens; tests add the makers they need.
    ScreenMakers makers = standInMakers();
    std::unique_ptr<QWidget> window;
    ContentView* view = nullptr;
    OverlayHost* host = nullptr;
    std::unique_ptr<BoardStore> store;

    AccountFixture()
    {
        useTemporarySettings();
        installAccountMakers(makers);
    }
    ~AccountFixture()
    {
        window.reset();
        store.reset();
    }

    // Signs in (boards and providers loaded) and shows the window offscreen.
    void showSignedIn(QSize size = {1100, 700})
    {
        signIn();
        state->navigator().setShowTour(false);
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* central = new QWidget(window.get());
        layout->addWidget(central);
        auto* centralLayout = new QVBoxLayout(central);
        centralLayout->setContentsMargins(0, 0, 0, 0);
        view = new ContentView(*state, makers, central);
        centralLayout->addWidget(view);
        host = new OverlayHost(central);
        window->resize(size);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // A board of the user, selected, with its store active.
    QString openBoard(const QString& name = QStringLiteral("Roadmap"))
    {
        const QString id = service.addBoard(name, userId);
        awaitTask(state->loadBoards());
        state->setSelectedBoardID(id);
        store = std::make_unique<BoardStore>(id, *api);
        state->setActiveStore(store.get());
        return id;
    }

    QWidget* panel() const { return host->topContent(); }
    // The panel the content view shows, and its settings pane.
    ContentView::Panel shownPanel() const { return view->property("shownPanel").value<ContentView::Panel>(); }
    std::optional<BoardPane> settingsPane() const
    {
        return view->findChild<SettingsSelection*>(QStringLiteral("settingsSelection"))->pane();
    }

    template <typename T = QWidget> T* find(const QString& name) const
    {
        QWidget* root = host->topContent();
        return root ? root->findChild<T*>(name) : nullptr;
    }

    static void click(QWidget* widget)
    {
        QVERIFY(widget);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }
};

} // namespace zelvane
