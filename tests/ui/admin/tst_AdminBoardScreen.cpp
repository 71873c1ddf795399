// The column sheets as the board screen opens them: the control bar's "Add
// Column", the menu command, and each column's options menu, with the makers
// the program installs at start-up, against the in-memory service.

#include "../board/BoardScreenFixture.h"
#include "ui/admin/AdminMakers.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"
#include "ui/kit/ZVButton.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

using namespace zelvane;

namespace {

// Chooses an entry of a column's options menu.
void chooseColumnOption(BoardScreenFixture& f, const QString& columnId, const QString& entry)
{
    ColumnView* column = f.find<BoardColumnsView>(QStringLiteral("boardColumns"))->columnView(columnId);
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

} // namespace

class TestAdminBoardScreen : public QObject {
    Q_OBJECT

private slots:
    void addColumnFromTheControlBarAndTheMenuCommand()
    {
        BoardScreenFixture f;
        installAdminMakers(ScreenMakers::installed());
        BoardView* view = f.open();

        f.find<ZVButton>(QStringLiteral("bar:Add Column"))->click();
        QPointer<QWidget> sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"));
        QVERIFY(sheet && sheet->isVisible());
        sheet->findChild<QLineEdit*>(QStringLiteral("columnName"))->setText(QStringLiteral("Ideas"));
        sheet->findChild<ZVButton*>(QStringLiteral("save"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QCOMPARE(bodies(f, "POST", QStringLiteral("/api/brevant/columns")).size(), 1);
        QTRY_COMPARE(view->store().columns().size(), 4);

        // Board menu's "New Column" reaches the same sheet.
        f.app.state->setBoardCommand(BoardCommand::newColumn);
        QTRY_VERIFY((sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"))) && sheet->isVisible());
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("columnName"))->text(), QString());
    }

    void editAndDeleteFromAColumnsOptions()
    {
        BoardScreenFixture f;
        installAdminMakers(ScreenMakers::installed());
        const QString first = f.addTask(f.todo, QStringLiteral("Write the plan"));
        const QString second = f.addTask(f.todo, QStringLiteral("Review the plan"));
        BoardView* view = f.open();

        chooseColumnOption(f, f.doing, QStringLiteral("Edit Column…"));
        QPointer<QWidget> sheet = f.find<QWidget>(QStringLiteral("columnEditorSheet"));
        QVERIFY(sheet && sheet->isVisible());
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("columnName"));
        QCOMPARE(name->text(), QStringLiteral("Doing"));
        name->setText(QStringLiteral("In Progress"));
        sheet->findChild<ZVButton*>(QStringLiteral("save"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        const QList<QJsonObject> edits = bodies(f, "PUT", QStringLiteral("/api/brevant/columns"));
        QCOMPARE(edits.size(), 1);
        QCOMPARE(edits.first()["id"].toString(), f.doing);
        QCOMPARE(edits.first()["name"].toString(), QStringLiteral("In Progress"));

        // Deleting a column that holds tasks moves them first.
        chooseColumnOption(f, f.todo, QStringLiteral("Delete Column…"));
        QVERIFY((sheet = f.find<QWidget>(QStringLiteral("deleteColumnSheet"))) && sheet->isVisible());
        auto* target = sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo"));
        const int done = target->findData(f.done);
        QVERIFY(done > 0);
        target->setCurrentIndex(done);
        emit target->activated(done);
        sheet->findChild<ZVButton*>(QStringLiteral("delete"))->click();
        QTRY_VERIFY(!sheet || !sheet->isVisible());
        QTRY_COMPARE(view->store().columns().size(), 2);
        QCOMPARE(f.app.service.state.task(first)->columnId, std::optional(f.done));
        QCOMPARE(f.app.service.state.task(second)->columnId, std::optional(f.done));
        QVERIFY(!f.app.service.state.column(f.todo));
    }
};

QTEST_MAIN(TestAdminBoardScreen)
#include "tst_AdminBoardScreen.moc"
