// The column sheets as the board screen opens them: the control bar's "Add
// Column", the menu command, and each column's options menu, with the makers
// the program installs at start-up, against the in-memory service; and, in
// the whole program, a sheet whose board a teammate deletes meanwhile.

#include "../board/BoardScreenFixture.h"
#include "../shell/WholeAppFixture.h"
#include "TestMain.h"
#include "ui/admin/AdminMakers.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/Button.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace zelvane;

namespace tst_AdminBoardScreen {

namespace {

// Chooses an entry of a column's options menu.
template <typename Fixture> void chooseColumnOption(Fixture& f, const QString& columnId, const QString& entry)
{
    ColumnView* column =
        f.template find<BoardColumnsView>(QStringLiteral("boardColumns"))->columnView(columnId);
    QVERIFY(column);
    auto* options = column->findChild<QToolButton*>(QStringLiteral("columnOptionsButton"));
    QVERIFY(options && options->menu());
    for (QAction* action : options->menu()->actions())
        if (action->text() == entry) {
            action->trigger();
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry ") + entry));
}

QList<QJsonObject> bodies(const BoardScreenFixture& f, const QByteArray& method, const QString& path)
{
    QList<QJsonObject> out;
    for (const RecordedRequest& r : f.app.server.requestsTo(path))
        if (r.method == method)
            out.append(QJsonDocument::fromJson(r.body).object());
    return out;
}

QString errorText(const QWidget* sheet)
{
    auto* label = sheet->findChild<QLabel*>(QStringLiteral("errorText"));
    return label && !label->isHidden() ? label->text() : QString();
}

} // namespace

class TestAdminBoardScreen : public QObject {
    Q_OBJECT

private slots:
    void addColumnFromTheControlBarAndTheMenuCommand()
    {
        BoardScreenFixture f;
        installAdminMakers(f.makers);
        BoardView* view = f.open();

        f.find<Button>(QStringLiteral("bar:Add Column"))->click();
        QPointer<QWidget> sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"));
        QVERIFY(sheet && sheet->isVisible());
        sheet->findChild<QLineEdit*>(QStringLiteral("columnName"))->setText(QStringLiteral("Ideas"));
        sheet->findChild<Button*>(QStringLiteral("save"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(bodies(f, "POST", QStringLiteral("/api/brevant/columns")).size(), 1);
        QTRY_COMPARE(view->store().columns().size(), 4);

        // Board menu's "New Column" reaches the same sheet.
        f.app.state->navigator().setBoardCommand(BoardCommand::newColumn);
        QTRY_VERIFY((sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"))) && sheet->isVisible());
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("columnName"))->text(), QString());
    }

    void editAndDeleteFromAColumnsOptions()
    {
        BoardScreenFixture f;
        installAdminMakers(f.makers);
        const QString first = f.addTask(f.todo, QStringLiteral("Write the plan"));
        const QString second = f.addTask(f.todo, QStringLiteral("Review the plan"));
        BoardView* view = f.open();

        chooseColumnOption(f, f.doing, QStringLiteral("Edit Column…"));
        QPointer<QWidget> sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"));
        QVERIFY(sheet && sheet->isVisible());
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("columnName"));
        QCOMPARE(name->text(), QStringLiteral("Doing"));
        name->setText(QStringLiteral("In Progress"));
        sheet->findChild<Button*>(QStringLiteral("save"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        const QList<QJsonObject> edits = bodies(f, "PUT", QStringLiteral("/api/brevant/columns"));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first()[QStringLiteral("id")].toString(), f.doing);
        QCOMPARE(edits.first()[QStringLiteral("name")].toString(), QStringLiteral("In Progress"));

        // Deleting a column that holds tasks moves them first.
        chooseColumnOption(f, f.todo, QStringLiteral("Delete Column…"));
        QVERIFY((sheet = f.find<QWidget>(QStringLiteral("deleteColumnSheet"))) && sheet->isVisible());
        auto* target = sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo"));
        const int done = target->findData(f.done);
        QVERIFY(done > 0);
        target->setCurrentIndex(done);
        emit target->activated(done);
        sheet->findChild<Button*>(QStringLiteral("delete"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QTRY_COMPARE(view->store().columns().size(), 2);
        QCOMPARE(f.app.service.state.task(first)->columnId, std::optional(f.done));
        QCOMPARE(f.app.service.state.task(second)->columnId, std::optional(f.done));
        QVERIFY(!f.app.service.state.column(f.todo));
    }

    // A teammate deletes the board while one of its column sheets is open:
    // the board screen closes, and the sheet stays with what was typed. Its
    // write still goes to that board, and the service's refusal shows in
    // the sheet. Once the sheet is closed, the board's store goes too.
    void columnSheetOutlivesItsDeletedBoard_data()
    {
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("sheetName");
        // The request the press sends first, and the refusal it gets.
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("error");
        QTest::newRow("add column") << "bar:Add Column"
                                    << "columnEditorSheet"
                                    << "POST /api/brevant/columns"
                                    << "Board not found";
        QTest::newRow("edit column") << "Edit Column…"
                                     << "columnEditorSheet"
                                     << "PUT /api/brevant/columns"
                                     << "Column not found";
        // The deletion reads the board before it deletes the column.
        QTest::newRow("delete column") << "Delete Column…"
                                       << "deleteColumnSheet"
                                       << "GET /api/brevant/boards/%1/bootstrap"
                                       << "Board not found";
    }
    void columnSheetOutlivesItsDeletedBoard()
    {
        QFETCH(QString, open);
        QFETCH(QString, sheetName);
        QFETCH(QString, sent);
        QFETCH(QString, error);
        WholeAppFixture w;
        w.showBoard();
        // An empty column, which can be deleted at once.
        const QString later = w.f.service.addColumn(w.board, QStringLiteral("Later"));
        QPointer<BoardStore> store = w.state().activeStore();
        awaitTask(store->refresh());
        QPointer<BoardView> screen = w.window()->findChild<BoardView*>();
        QVERIFY(screen);

        if (open.startsWith(QLatin1String("bar:")))
            w.find<Button>(open)->click();
        else
            chooseColumnOption(w, later, open);
        QPointer<QWidget> sheet = w.find<QWidget>(sheetName);
        QVERIFY(sheet && sheet->isVisible());
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("columnName"));
        if (name)
            name->setText(QStringLiteral("Ideas"));

        // The teammate, an owner too, deletes the board from their own client.
        const QString teammate =
            w.f.service.addUser(QStringLiteral("Grace"), QStringLiteral("grace@example.org"));
        w.f.service.addMember(w.board, teammate, QStringLiteral("owner"));
        std::unique_ptr<APIClient> theirs;
        {
            ScopedBaseURL base(w.f.server.baseUrl().toString().toUtf8());
            theirs = std::make_unique<APIClient>();
        }
        theirs->setSessionToken(w.f.service.issueSession(teammate));
        APIClient::Query query;
        query.insert(QStringLiteral("id"), w.board);
        awaitTask(theirs->deleteRequest(QStringLiteral("/api/brevant/boards"), query));
        awaitTask(w.state().loadBoards());
        QTRY_VERIFY(!screen);

        QVERIFY2(sheet && sheet->isVisible(), "the sheet closed with the board screen");
        if (name)
            QCOMPARE(name->text(), QStringLiteral("Ideas"));
        w.f.server.clearRequests();
        auto* action = sheet->findChild<Button*>(sheetName == QLatin1String("deleteColumnSheet")
                                                     ? QStringLiteral("delete")
                                                     : QStringLiteral("save"));
        QVERIFY(action->isEnabled());
        action->click();
        QTRY_COMPARE(errorText(sheet), error);
        const QStringList paths = w.f.requestPaths();
        // What the held board's store reloads after the refusal may follow.
        QVERIFY2(paths.value(0) == sent.arg(w.board), qPrintable(paths.join(QLatin1Char('\n'))));
        QVERIFY(sheet->isVisible());

        OverlayHost::dismiss(sheet);
        QTRY_VERIFY(!sheet);
        QTRY_VERIFY(!store);
    }
};

} // namespace tst_AdminBoardScreen

ZELVANE_TEST_MAIN(tst_AdminBoardScreen::TestAdminBoardScreen)
#include "tst_AdminBoardScreen.moc"
