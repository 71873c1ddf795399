// The sheets of board administration against the in-memory service: the new
// board, the column editor and deletion, the label manager and chip, and the
// share sheet.

#include "AdminFixture.h"
#include "Confirmations.h"
#include "LogCapture.h"
#include "TestMain.h"
#include "core/admin/LabelPalette.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/ColorSwatch.h"
#include "ui/admin/ColumnEditorSheet.h"
#include "ui/admin/DeleteColumnSheet.h"
#include "ui/admin/LabelChip.h"
#include "ui/admin/LabelManagerSheet.h"
#include "ui/admin/NewBoardSheet.h"
#include "ui/admin/ShareBoardSheet.h"
#include "ui/board/BoardZoomEnvironment.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QUrlQuery>
#include <QtMath>

using namespace zelvane;

namespace tst_AdminSheets {

namespace {

// Searches all descendants by object name and gives null when nothing matches; the tests use the
// result straight away, so a renamed button ends the run instead of failing one check. Passing a
// part of a sheet, such as one label row, narrows the search to that part.
Button* button(const QWidget* sheet, const QString& name)
{
    return sheet->findChild<Button*>(name);
}

// Folds "no label", "label hidden" and "label blank" into one empty string, so a test can compare
// against QString() to say that no error shows. isHidden() looks at the label's own hide flag, so
// the answer doesn't depend on whether the window is on screen.
QString errorText(const QWidget* sheet)
{
    auto* label = sheet->findChild<QLabel*>(QStringLiteral("errorText"));
    return label && !label->isHidden() ? label->text() : QString();
}

// Whether a colour swatch is the chosen one, as assistive technology sees it.
bool isChosen(QWidget* swatch)
{
    // Asks the accessible interface rather than the swatch class, so the tests check the state
    // that is announced. A widget without an interface counts as not chosen.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(swatch);
    return accessible && accessible->state().checked;
}

// Chooses an entry of a picker as the user would.
void choose(QComboBox* box, const QString& value)
{
    // Matches the entry's stored data, not its title, so "pr_merged" finds its entry whatever text
    // the picker currently shows for it.
    const int index = box->findData(value);
    // A failed check here returns from this helper alone: the failure is recorded, but the calling
    // test runs on with the picker unchanged.
    QVERIFY2(index >= 0, qPrintable(value));
    box->setCurrentIndex(index);
    // QComboBox emits activated() for user actions and not for setCurrentIndex(), so it is emitted
    // by hand; slots connected to either signal then run as they would after a real choice.
    emit box->activated(index);
}

// Answers the open confirmation with its destructive action.
void confirm(QWidget* window)
{
    answerConfirmation(window, QStringLiteral("confirmation"), confirmAnswer());
}

} // namespace

// Qt Test runs each private slot as one test, once per row when a slot of the same name ending in
// _data exists. Tests that need the service follow one order: prepare the fake's data, sign in so
// the app loads it, build the sheet, present it, drive its widgets, then wait with QTRY_ macros
// for the replies. Each builds its own AdminFixture, so boards, requests and routes don't carry
// over from one test to the next.
class TestAdminSheets : public QObject {
    Q_OBJECT

private slots:
    // --- New board.

    void newBoardSendsTheForm_data()
    {
        // An empty string means the picker is left alone, so that row checks the defaults the form
        // sends by itself.
        QTest::addColumn<QString>("viewMode");
        QTest::addColumn<QString>("visibility");
        QTest::newRow("pickers untouched") << QString() << QString();
        QTest::newRow("grid, semi-private") << "grid"
                                            << "semi_public";
    }
    // Runs the form from blank name to closed sheet, using the Return key in the name field to
    // submit. The expected body is built from the row: an untouched picker must still send its
    // default, "traditional" or "private".
    void newBoardSendsTheForm()
    {
        QFETCH(QString, viewMode);
        QFETCH(QString, visibility);
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* sheet = new NewBoardSheet(*f.app);
        f.present(sheet);
        auto* create = button(sheet, QStringLiteral("create"));
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("boardName"));
        // Spaces and a tab count as no name. Return is tried as well because it doesn't go through
        // the button, so a disabled button alone wouldn't show that the form holds back.
        name->setText(QStringLiteral(" \t "));
        QVERIFY(!create->isEnabled());
        QTest::keyClick(name, Qt::Key_Return);
        QVERIFY(f.sent("POST", QStringLiteral("/api/brevant/boards")).isEmpty());
        name->setText(QStringLiteral("  Launch  "));
        // The two text fields are treated differently: "  Launch  " must arrive as "Launch", while
        // "  for the launch " keeps its outer spaces.
        QVERIFY(create->isEnabled());
        sheet->findChild<QLineEdit*>(QStringLiteral("boardDescription"))
            ->setText(QStringLiteral("  for the launch "));
        if (!viewMode.isEmpty())
            choose(sheet->findChild<QComboBox*>(QStringLiteral("viewMode")), viewMode);
        if (!visibility.isEmpty())
            choose(sheet->findChild<QComboBox*>(QStringLiteral("visibility")), visibility);
        QTest::keyClick(name, Qt::Key_Return);

        // The sheet closes once the creation has succeeded, so an empty host is the sign that the
        // request is complete and its body can be read.
        QTRY_COMPARE(f.host->count(), 0);
        // Comparing the whole list checks two things at once: exactly one POST was sent, and its
        // body has these four keys and no others.
        QCOMPARE(
            f.bodies("POST", QStringLiteral("/api/brevant/boards")),
            QList<QJsonObject>{QJsonObject(
                {{QStringLiteral("name"), QStringLiteral("Launch")},
                 {QStringLiteral("description"), QStringLiteral("  for the launch ")},
                 {QStringLiteral("viewMode"), viewMode.isEmpty() ? QStringLiteral("traditional") : viewMode},
                 {QStringLiteral("visibility"),
                  visibility.isEmpty() ? QStringLiteral("private") : visibility}})});
        // The new board must be at the front of the list and become the selected one.
        QCOMPARE(f.app->boards().first().name, QStringLiteral("Launch"));
        QCOMPARE(f.app->selectedBoardID(), std::optional(f.app->boards().first().id));
    }

    // A refused creation has to keep the sheet open with its message and the typed name, so that
    // the user can try again from the same form.
    void newBoardFailureStaysUntilTheNextTry()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        // Scripts a refusal for this one method and path; the rest of the fake service answers as
        // usual.
        f.server.route("POST", QStringLiteral("/api/brevant/boards"), [](const RecordedRequest&) {
            return FakeService::errorReply(400, QStringLiteral("Board names must be unique"));
        });
        auto* sheet = new NewBoardSheet(*f.app);
        f.present(sheet);
        sheet->findChild<QLineEdit*>(QStringLiteral("boardName"))->setText(QStringLiteral("Roadmap"));
        auto* create = sheet->findChild<BusyButton*>(QStringLiteral("create"));
        create->click();
        QTRY_COMPARE(errorText(sheet), QStringLiteral("Board names must be unique"));
        // The cast gives both sides the type QWidget*, since QCOMPARE wants its two arguments to
        // have the same type.
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(sheet));
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("boardName"))->text(),
                 QStringLiteral("Roadmap"));

        // The second try is held at a gate, which leaves time to look at the sheet between the
        // click and the reply. Once opened, the reply is a success, as the closing sheet shows.
        auto gate = f.hold("POST", QStringLiteral("/api/brevant/boards"));
        create->click();
        // No waiting here: the old message has to be gone as soon as the new try starts, not when
        // its reply arrives.
        QCOMPARE(errorText(sheet), QString());
        QVERIFY(create->isBusy() && !create->isEnabled());
        gate->open();
        QTRY_COMPARE(f.host->count(), 0);
    }

    // Closed while creating, then opened again: the late reply creates the
    // board and leaves the new sheet alone.
    void newBoardLateReplyClosesOnlyItsOwnSheet()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto gate = f.hold("POST", QStringLiteral("/api/brevant/boards"));
        // The QPointer turns null when the sheet is destroyed, so the test can wait for real
        // destruction rather than for the start of the dismissal.
        QPointer<NewBoardSheet> first = new NewBoardSheet(*f.app);
        f.present(first);
        first->findChild<QLineEdit*>(QStringLiteral("boardName"))->setText(QStringLiteral("Launch"));
        first->createBoard();
        // The request must have reached the service before the sheet is dismissed; otherwise the
        // test wouldn't be about a reply that arrives late.
        QTRY_COMPARE(f.sent("POST", QStringLiteral("/api/brevant/boards")).size(), 1);
        OverlayHost::dismiss(first);
        // The second sheet is built after the first is gone, so the late reply finds a different
        // sheet on top of the host.
        QTRY_VERIFY(!first);
        auto* second = new NewBoardSheet(*f.app);
        f.present(second);
        gate->open();
        // Closing the sheet doesn't cancel the creation: the board still enters the list.
        QTRY_COMPARE(f.app->boards().first().name, QStringLiteral("Launch"));
        // Lets queued events run after the list has changed, so a wrongly requested closing of the
        // second sheet would take effect before the check below.
        drainEvents();
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(second));
    }

    // --- Column editor.

    void columnTypesLockWithoutAPullRequestColumn()
    {
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        f.signIn(f.ownerId);
        // std::nullopt opens the editor for a new column, and passing a Column opens it for that
        // one; the save button reads "Add Column" or "Update" accordingly.
        auto* sheet = new ColumnEditorSheet(*f.store, std::nullopt);
        f.present(sheet);
        auto* types = sheet->findChild<QComboBox*>(QStringLiteral("columnType"));
        // QComboBox has no call to ask whether an entry is enabled, so the test goes to its item
        // model. The cast relies on the picker using a QStandardItemModel.
        auto* model = qobject_cast<QStandardItemModel*>(types->model());
        // Reads the picker anew on each call, so the same lambda serves before and after the
        // reload.
        auto lockedTitles = [&] {
            QStringList out;
            for (int i = 0; i < types->count(); ++i)
                if (!model->item(i)->isEnabled())
                    out.append(types->itemText(i));
            return out;
        };
        // Four types depend on a pull-request column, and the board has just "To Do". Each of them
        // is disabled, with the reason added to its title.
        QCOMPARE(lockedTitles(), QStringList({QStringLiteral("PR Approved Column (Requires PR Column)"),
                                              QStringLiteral("Address Issues Column (Requires PR Column)"),
                                              QStringLiteral("PR Closed Column (Requires PR Column)"),
                                              QStringLiteral("PR Merged Column (Requires PR Column)")}));
        // The pull-request type itself must stay open, or a board could never get the column that
        // unlocks the others.
        QCOMPARE(types->itemText(1), QStringLiteral("Pull Request Column"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("columnTypeHelp"))->text(),
                 QStringLiteral("A plain list. Tasks only move when someone drags them."));
        // A pull-request column arrives with a reload: the lock follows.
        f.fake.addColumn(f.boardId, QStringLiteral("Review"), QStringLiteral("pull_request"));
        // Waits for the reload to finish. The sheet stays open and isn't told directly, so the
        // change has to reach it from the store.
        awaitTask(f.store->refresh());
        QCOMPARE(lockedTitles(), QStringList());
        // The help line follows the choice, here from the text for a plain list to the one for
        // merged pull requests.
        choose(types, QStringLiteral("pr_merged"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("columnTypeHelp"))->text(),
                 QStringLiteral("Receives tasks automatically when their pull request is merged."));
        Q_UNUSED(todo);
    }

    // Covers both uses of the editor and the difference in their bodies: adding a normal column
    // leaves columnType out, while turning an automatic column into a normal one must send it as
    // null so that the service clears the stored type.
    void columnEditorSendsItsFields()
    {
        AdminFixture f;
        const QString review =
            f.fake.addColumn(f.boardId, QStringLiteral("Review"), QStringLiteral("pull_request"));
        // Filled in field by field because this column needs a colour of its own choosing, which
        // the call with board, name and type doesn't take.
        FakeColumn approved;
        approved.boardId = f.boardId;
        approved.name = QStringLiteral("Approved");
        approved.columnType = QStringLiteral("pr_approved");
        approved.color = QStringLiteral("teal-ish"); // not one of the nine: kept as it is
        const QString approvedId = f.fake.addColumn(approved);
        f.signIn(f.ownerId);

        // Adding a normal column: trimmed of spaces and tabs, no type key.
        auto* add = new ColumnEditorSheet(*f.store, std::nullopt);
        f.present(add);
        QCOMPARE(button(add, QStringLiteral("save"))->text(), QStringLiteral("Add Column"));
        // A new column starts with slate chosen, so a colour is sent even if the user never
        // touches the swatches.
        QVERIFY(isChosen(add->findChild<ColorSwatch*>(QStringLiteral("swatch-slate"))));
        add->findChild<QLineEdit*>(QStringLiteral("columnName"))->setText(QStringLiteral(" \tIdeas\t "));
        add->findChild<ColorSwatch*>(QStringLiteral("swatch-amber"))->click();
        button(add, QStringLiteral("save"))->click();
        QTRY_COMPARE(f.host->count(), 0);
        QCOMPARE(f.bodies("POST", QStringLiteral("/api/brevant/columns")),
                 QList<QJsonObject>{QJsonObject({{QStringLiteral("boardId"), f.boardId},
                                                 {QStringLiteral("name"), QStringLiteral("Ideas")},
                                                 {QStringLiteral("color"), QStringLiteral("amber")}})});

        // Editing the approved column back into a normal one sends null.
        Column column;
        // The editor is given the store's Column, not the fake's record, so the column is looked
        // up by the id that the fake handed out.
        for (const Column& c : f.store->columns())
            if (c.id == approvedId)
                column = c;
        auto* edit = new ColumnEditorSheet(*f.store, column);
        f.present(edit);
        QCOMPARE(button(edit, QStringLiteral("save"))->text(), QStringLiteral("Update"));
        // "teal-ish" matches no swatch, so none may look chosen. Marking one would suggest a
        // colour that the save below doesn't send.
        for (ColorSwatch* swatch : edit->findChildren<ColorSwatch*>())
            QVERIFY(!isChosen(swatch));
        choose(edit->findChild<QComboBox*>(QStringLiteral("columnType")), QStringLiteral(""));
        button(edit, QStringLiteral("save"))->click();
        QTRY_COMPARE(f.host->count(), 0);
        // The name and the unknown colour go back untouched although just the type was changed:
        // the update carries the full set of fields, not the difference.
        QCOMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/columns")),
                 QList<QJsonObject>{QJsonObject({{QStringLiteral("id"), approvedId},
                                                 {QStringLiteral("name"), QStringLiteral("Approved")},
                                                 {QStringLiteral("color"), QStringLiteral("teal-ish")},
                                                 {QStringLiteral("columnType"), QJsonValue::Null}})});
        Q_UNUSED(review);
    }

    // The colours are one Tab stop, on the chosen colour; the arrows move
    // the choice as in a radio group.
    void columnColoursFromTheKeyboard()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto* add = new ColumnEditorSheet(*f.store, std::nullopt);
        f.present(add);
        auto* name = add->findChild<QLineEdit*>(QStringLiteral("columnName"));
        // Tab moves on from the focused widget, so the name field must have the focus before the
        // walk starts.
        name->setFocus();
        QTest::keyClicks(name, QStringLiteral("Ideas"));
        QTest::keyClick(name, Qt::Key_Tab);
        auto* slate = add->findChild<ColorSwatch*>(QStringLiteral("swatch-slate"));
        QCOMPARE(QApplication::focusWidget(), slate);
        QTest::keyClick(slate, Qt::Key_Left); // nothing before the first
        QCOMPARE(QApplication::focusWidget(), slate);
        // One arrow press moves the focus and the choice together; no Space or Enter is needed to
        // pick blue.
        QTest::keyClick(slate, Qt::Key_Right);
        auto* blue = add->findChild<ColorSwatch*>(QStringLiteral("swatch-blue"));
        QCOMPARE(QApplication::focusWidget(), blue);
        QVERIFY(isChosen(blue) && !isChosen(slate));
        // A single Tab from blue lands on the type picker. If each swatch were its own stop, the
        // focus would go to the next colour instead.
        QTest::keyClick(blue, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), add->findChild<QComboBox*>(QStringLiteral("columnType")));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), blue); // back on the chosen colour
        button(add, QStringLiteral("save"))->click();
        QTRY_COMPARE(f.host->count(), 0);
        // The colour reached by arrow key is the one sent, so the keyboard choice is the form's
        // real value and not just a focus mark.
        QCOMPARE(f.bodies("POST", QStringLiteral("/api/brevant/columns")),
                 QList<QJsonObject>{QJsonObject({{QStringLiteral("boardId"), f.boardId},
                                                 {QStringLiteral("name"), QStringLiteral("Ideas")},
                                                 {QStringLiteral("color"), QStringLiteral("blue")}})});
    }

    // Each row of colours is one choice of many: screen readers hear radio
    // buttons, the chosen one checked, in a group named "Colour", and an
    // arrow moves the choice with the keyboard.
    void colourSwatchesAreHeardAsOneRadioGroup_data()
    {
        // "sheet" picks the editor under test; "chosen" and "next" are object names of swatches,
        // with "next" one step to the right of "chosen".
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("next");
        QTest::newRow("column colour") << "column"
                                       << "swatch-slate"
                                       << "swatch-blue";
        QTest::newRow("label colour") << "label"
                                      << "swatch-#ef4444"
                                      << "swatch-#f97316";
    }
    // Runs the same checks on the column editor and the label manager, so both rows of colours
    // must behave alike for screen readers and for the arrow keys.
    void colourSwatchesAreHeardAsOneRadioGroup()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, chosen);
        QFETCH(QString, next);
        AdminFixture f;
        f.signIn(f.ownerId);
        QWidget* shown = nullptr;
        // The two are shown differently: the column editor is presented as a sheet, the label
        // manager as a page.
        if (sheet == QLatin1String("column")) {
            shown = new ColumnEditorSheet(*f.store, std::nullopt);
            f.present(shown);
        } else {
            shown = new LabelManagerSheet(*f.store);
            f.showPage(shown);
        }
        const QList<ColorSwatch*> swatches = shown->findChildren<ColorSwatch*>();
        QVERIFY(swatches.size() > 2);
        // The group is found as the accessible parent of the first swatch. Its child count equals
        // the number of swatches, so a swatch placed outside the group, or some other widget
        // inside it, would make the numbers differ.
        QAccessibleInterface* group = QAccessible::queryAccessibleInterface(swatches.first())->parent();
        QCOMPARE(group->role(), QAccessible::Grouping);
        QCOMPARE(group->text(QAccessible::Name), QStringLiteral("Colour"));
        QCOMPARE(group->childCount(), swatches.size());
        QStringList checked;
        // Collects the names of the checked swatches instead of stopping at the first, so two
        // checked at once would fail the comparison as surely as none.
        for (ColorSwatch* swatch : swatches) {
            QAccessibleInterface* heard = QAccessible::queryAccessibleInterface(swatch);
            QCOMPARE(heard->role(), QAccessible::RadioButton);
            QVERIFY(heard->state().checkable);
            if (heard->state().checked)
                checked << swatch->objectName();
        }
        QCOMPARE(checked, QStringList{chosen});

        auto* from = shown->findChild<ColorSwatch*>(chosen);
        // The arrow key goes to the focused swatch, which has to be the chosen one, as it would be
        // after tabbing into the row.
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Right);
        auto* to = shown->findChild<ColorSwatch*>(next);
        QCOMPARE(QApplication::focusWidget(), to);
        QVERIFY(isChosen(to) && !isChosen(from));
    }

    // The lock is a courtesy: a pull-request column deleted elsewhere before
    // the reload leaves the choice open, and the service's refusal shows.
    void serviceRefusesAManagedColumnWithoutAPullRequestColumn()
    {
        AdminFixture f;
        const QString review =
            f.fake.addColumn(f.boardId, QStringLiteral("Review"), QStringLiteral("pull_request"));
        f.signIn(f.ownerId);
        auto* sheet = new ColumnEditorSheet(*f.store, std::nullopt);
        f.present(sheet);
        // Changes the fake's data without a refresh, so the store and the open sheet still believe
        // in the pull-request column.
        f.fake.state.columns.removeIf([&](const FakeColumn& c) { return c.id == review; });
        sheet->findChild<QLineEdit*>(QStringLiteral("columnName"))->setText(QStringLiteral("Merged"));
        choose(sheet->findChild<QComboBox*>(QStringLiteral("columnType")), QStringLiteral("pr_merged"));
        sheet->save();
        QTRY_COMPARE(errorText(sheet),
                     QStringLiteral("Add a Pull Request column before adding automatic columns"));
        // The refusal leaves the sheet open with its button enabled, so the user can pick another
        // type and save again.
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(sheet));
        QVERIFY(button(sheet, QStringLiteral("save"))->isEnabled());
    }

    // --- Column deletion.

    void deleteColumnTexts_data()
    {
        // The task count decides the wording, the button's title and whether a destination is
        // asked for; one and two tasks are separate rows because of "1 task" and "2 tasks".
        QTest::addColumn<int>("tasks");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<QString>("action");
        QTest::newRow("empty")
            << 0
            << "The column is empty. Any arrows and automation pointing at it are removed for "
               "everyone."
            << "Delete Column";
        QTest::newRow("one task")
            << 1
            << "This column holds 1 task. A column can only be deleted once it's empty, so "
               "choose where they go. Nothing is deleted except the column."
            << "Move Tasks and Delete";
        QTest::newRow("two tasks")
            << 2
            << "This column holds 2 tasks. A column can only be deleted once it's empty, "
               "so choose where they go. Nothing is deleted except the column."
            << "Move Tasks and Delete";
    }
    // Checks the texts for each row and then carries the deletion through: tasks are moved one
    // request at a time to the chosen column, and the emptied column is deleted with a single
    // request.
    void deleteColumnTexts()
    {
        QFETCH(int, tasks);
        QFETCH(QString, notice);
        QFETCH(QString, action);
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        // Neither the pull-request column nor the automatic one may be offered as a destination,
        // which leaves "Done" as the single real choice.
        f.fake.addColumn(f.boardId, QStringLiteral("Review"), QStringLiteral("pull_request"));
        f.fake.addColumn(f.boardId, QStringLiteral("Merged"), QStringLiteral("pr_merged"));
        QStringList taskIds;
        for (int i = 0; i < tasks; ++i)
            taskIds.append(f.fake.addTask(f.boardId, todo, QString::number(i)));
        f.signIn(f.ownerId);
        // "To Do" was added first, so it is the first column in the store.
        Column column = f.store->columns().first();
        auto* sheet = new DeleteColumnSheet(*f.store, column);
        f.present(sheet);
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("notice"))->text(), notice);
        auto* remove = button(sheet, QStringLiteral("delete"));
        QCOMPARE(remove->text(), action);
        auto* picker = sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo"));
        // isVisibleTo() asks whether the picker would show along with the sheet, which separates
        // "hidden by the sheet" from "window not on screen".
        QCOMPARE(picker->isVisibleTo(sheet), tasks > 0);
        // An empty column can be deleted at once; with tasks in it the button waits for a
        // destination.
        QCOMPARE(remove->isEnabled(), tasks == 0);
        if (tasks > 0) {
            QStringList choices;
            for (int i = 0; i < picker->count(); ++i)
                choices.append(picker->itemText(i));
            // Entry 0 is a prompt and not a column, so the picker starts without a destination.
            QCOMPARE(choices, QStringList({QStringLiteral("Choose a column"), QStringLiteral("Done")}));
            choose(picker, done);
            QVERIFY(remove->isEnabled());
        }
        remove->click();
        QTRY_COMPARE(f.host->count(), 0);
        // One PATCH per task: none, one or two for the three rows.
        QCOMPARE(f.bodies("PATCH", QStringLiteral("/api/brevant/tasks")).size(), tasks);
        for (const QJsonObject& body : f.bodies("PATCH", QStringLiteral("/api/brevant/tasks")))
            QCOMPARE(body[QStringLiteral("columnId")].toString(), done);
        QCOMPARE(f.sent("DELETE", QStringLiteral("/api/brevant/columns")).size(), 1);
        QVERIFY(!f.fake.state.column(todo));
        // Checks the service's own records as well as the requests, so the tasks are known to have
        // survived the deletion of their old column.
        for (const QString& id : taskIds)
            QCOMPARE(f.fake.state.task(id)->columnId, std::optional(done));
    }

    // A destination that a reload removes from the choices is dropped; tasks
    // that arrive in an empty column turn the sheet into the move form.
    void deleteColumnFollowsReloads()
    {
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        const QString later = f.fake.addColumn(f.boardId, QStringLiteral("Later"));
        f.signIn(f.ownerId);
        auto* sheet = new DeleteColumnSheet(*f.store, f.store->columns().first());
        f.present(sheet);
        auto* remove = button(sheet, QStringLiteral("delete"));
        QCOMPARE(remove->text(), QStringLiteral("Delete Column"));

        f.fake.addTask(f.boardId, todo, QStringLiteral("Arrived"));
        // The sheet was opened on an empty column and must change its form while open, because the
        // column now holds a task.
        awaitTask(f.store->refresh());
        QCOMPARE(remove->text(), QStringLiteral("Move Tasks and Delete"));
        QVERIFY(!remove->isEnabled());
        auto* picker = sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo"));
        choose(picker, done);
        QVERIFY(remove->isEnabled());

        // "Done" is deleted elsewhere; "Later" becomes a pull-request column.
        f.fake.state.columns.removeIf([&](const FakeColumn& c) { return c.id == done; });
        // Both destinations go in one reload, for different reasons: "Done" no longer exists, and
        // "Later" is of a type that can't receive moved tasks.
        f.fake.state.column(later)->columnType = QStringLiteral("pull_request");
        awaitTask(f.store->refresh());
        // Index 0 is the prompt, so the earlier choice of "Done" has been dropped rather than
        // passed on to another column.
        QCOMPARE(picker->currentIndex(), 0);
        QCOMPARE(picker->count(), 1);
        QVERIFY(!remove->isEnabled());
        // Calls the sheet's own confirm() rather than clicking, since the button is disabled; the
        // method has to refuse by itself when no destination is chosen.
        sheet->confirm();
        // Sends a further request through the same API object before the record is read, so the
        // two checks for absent requests don't run right after the call.
        sendMarker(*f.api);
        QVERIFY(f.sent("PATCH", QStringLiteral("/api/brevant/tasks")).isEmpty());
        QVERIFY(f.sent("DELETE", QStringLiteral("/api/brevant/columns")).isEmpty());
    }

    // The tasks are moved first and the deletion is refused afterwards, so the board has changed
    // even though the action failed. The sheet must show the error, reload, and offer the deletion
    // again for a column that is now empty.
    void deleteColumnFailureReloadsAndStays()
    {
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("One"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("Two"));
        f.signIn(f.ownerId);
        f.server.route("DELETE", QStringLiteral("/api/brevant/columns"), [](const RecordedRequest&) {
            return FakeService::errorReply(500, QStringLiteral("Column is locked"));
        });
        auto* sheet = new DeleteColumnSheet(*f.store, f.store->columns().first());
        f.present(sheet);
        choose(sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo")), done);
        button(sheet, QStringLiteral("delete"))->click();
        QTRY_COMPARE(errorText(sheet), QStringLiteral("Column is locked"));
        // Both tasks moved before the refusal: the sheet shows the empty column.
        QTRY_COMPARE(button(sheet, QStringLiteral("delete"))->text(), QStringLiteral("Delete Column"));
        // No destination is needed any more, so the button is enabled without a new choice. The
        // reload may finish after the message appears, hence the wait.
        QTRY_VERIFY(button(sheet, QStringLiteral("delete"))->isEnabled());
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(sheet));
    }

    // A task a teammate put in the column since the last reload keeps it: no
    // deletion, and the sheet turns into the move form showing the task.
    void deleteColumnKeepsTasksArrivedMeanwhile()
    {
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        f.signIn(f.ownerId);
        QPointer<DeleteColumnSheet> sheet = new DeleteColumnSheet(*f.store, f.store->columns().first());
        f.present(sheet);
        // Cast to BusyButton for isBusy(). It is a QPointer because the button would be destroyed
        // with the sheet if the sheet closed.
        QPointer<BusyButton> remove = static_cast<BusyButton*>(button(sheet, QStringLiteral("delete")));
        QCOMPARE(remove->text(), QStringLiteral("Delete Column"));
        // Added to the fake without a refresh, so the sheet still offers to delete an empty
        // column.
        const QString teammates = f.fake.addTask(f.boardId, todo, QStringLiteral("Teammate's"));

        remove->click();
        // Ends on either outcome, the button idle again or the sheet destroyed. The next line then
        // tells them apart, with a readable message for the second.
        QTRY_VERIFY(!remove || !remove->isBusy());
        QVERIFY2(remove && f.host->topContent() == sheet, "the sheet closed");
        // The new task was noticed before a deletion was sent, so nothing has to be undone.
        QVERIFY(f.sent("DELETE", QStringLiteral("/api/brevant/columns")).isEmpty());
        QVERIFY(f.fake.state.task(teammates));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("notice"))->text(),
                 QStringLiteral("This column holds 1 task. A column can only be deleted once it's empty, so "
                                "choose where they go. Nothing is deleted except the column."));
        QCOMPARE(remove->text(), QStringLiteral("Move Tasks and Delete"));
        QVERIFY(!remove->isEnabled());
        // Finding a new task isn't reported as an error; the changed form is the answer.
        QCOMPARE(errorText(sheet), QString());

        // The same sheet can be carried on: with a destination chosen, the second press moves the
        // task and deletes the column.
        choose(sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo")), done);
        remove->click();
        QTRY_COMPARE(f.host->count(), 0);
        QVERIFY(!f.fake.state.column(todo));
        QCOMPARE(f.fake.state.task(teammates)->columnId, std::optional(done));
    }

    // On a service that lets only owners write columns, a member's deletion
    // moves the tasks and is then refused: the refusal shows, the tasks stay
    // moved, the sheet stays open and nothing is reported as done. Pressing
    // again moves what the store then lists and deletes the column.
    void deleteColumnRefusedToMembers()
    {
        AdminFixture f;
        // Makes the fake refuse column changes by members. Moving tasks is still allowed, and that
        // is what leaves the action half done.
        f.fake.ownerOnlyColumns = true;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        const QStringList moved{f.fake.addTask(f.boardId, todo, QStringLiteral("One")),
                                f.fake.addTask(f.boardId, todo, QStringLiteral("Two"))};
        f.signIn(f.memberId);
        QPointer<DeleteColumnSheet> sheet = new DeleteColumnSheet(*f.store, f.store->columns().first());
        f.present(sheet);
        auto* remove = static_cast<BusyButton*>(button(sheet, QStringLiteral("delete")));
        choose(sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo")), done);

        remove->click();
        // Waits for a message or for the sheet to go, so that a sheet which closed by mistake is
        // caught by the next line and not touched afterwards.
        QTRY_VERIFY(!sheet || !errorText(sheet).isEmpty());
        QVERIFY2(sheet, "the sheet closed as if the column were deleted");
        QCOMPARE(errorText(sheet), QStringLiteral("Only the board owner can do that"));
        QTRY_VERIFY(!remove->isBusy());
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(sheet));
        QVERIFY(f.fake.state.column(todo));
        for (const QString& id : moved)
            QCOMPARE(f.fake.state.task(id)->columnId, std::optional(done));
        // The store agrees with the service after the failure: both tasks are listed under "Done",
        // which is why the button now offers a plain deletion.
        QCOMPARE(f.store->tasks(done).size(), 2);
        QCOMPARE(remove->text(), QStringLiteral("Delete Column"));

        // The empty column is refused again; nothing else is sent.
        f.server.clearRequests();
        remove->click();
        QTRY_COMPARE(f.sent("DELETE", QStringLiteral("/api/brevant/columns")).size(), 1);
        QTRY_VERIFY(!remove->isBusy());
        // With no tasks left there is nothing to move, so the second press sends just the DELETE.
        QVERIFY(f.sent("PATCH", QStringLiteral("/api/brevant/tasks")).isEmpty());
        QCOMPARE(errorText(sheet), QStringLiteral("Only the board owner can do that"));
        QCOMPARE(f.host->topContent(), static_cast<QWidget*>(sheet));
        QVERIFY(f.fake.state.column(todo));

        // Made an owner, with a task arrived meanwhile: it moves, then the
        // column goes.
        f.fake.state.board(f.boardId)->members[1].role = QStringLiteral("owner"); // Bo
        const QString late = f.fake.addTask(f.boardId, todo, QStringLiteral("Late"));
        // Brings the late task into the store, and with it the sheet back to the move form, so a
        // destination has to be chosen again.
        awaitTask(f.store->refresh());
        QCOMPARE(remove->text(), QStringLiteral("Move Tasks and Delete"));
        choose(sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo")), done);
        remove->click();
        QTRY_COMPARE(f.host->count(), 0);
        QVERIFY(!f.fake.state.column(todo));
        QCOMPARE(f.fake.state.task(late)->columnId, std::optional(done));
    }

    // Closed while the service refuses the deletion: nobody is left to show
    // the failure, so it is logged, and the board still reloads to what the
    // service holds (the tasks moved before the refusal).
    void deleteColumnClosedMeanwhileLogsTheFailure()
    {
        AdminFixture f;
        const QString todo = f.fake.addColumn(f.boardId, QStringLiteral("To Do"));
        const QString done = f.fake.addColumn(f.boardId, QStringLiteral("Done"));
        f.fake.addTask(f.boardId, todo, QStringLiteral("One"));
        f.signIn(f.ownerId);
        // Shared with the route's lambda, which keeps its own reference, so the gate lives as long
        // as either side needs it.
        auto gate = std::make_shared<ReplyGate>();
        // The route is written out here because the reply has to be both a refusal and held back.
        f.server.route("DELETE", QStringLiteral("/api/brevant/columns"), [gate](const RecordedRequest&) {
            ScriptedReply reply = FakeService::errorReply(500, QStringLiteral("Column is locked"));
            reply.gate = gate;
            return reply;
        });
        QPointer<DeleteColumnSheet> sheet = new DeleteColumnSheet(*f.store, f.store->columns().first());
        f.present(sheet);
        choose(sheet->findChild<QComboBox*>(QStringLiteral("moveTasksTo")), done);
        button(sheet, QStringLiteral("delete"))->click();
        // The deletion is sent after the tasks are moved, so once it is recorded the move is done
        // and just the refusal is outstanding.
        QTRY_COMPARE(f.sent("DELETE", QStringLiteral("/api/brevant/columns")).size(), 1);
        OverlayHost::dismiss(sheet);
        QTRY_VERIFY(!sheet);

        // Starts capturing after the sheet is gone and before the reply is released, so the one
        // warning expected below comes from the refused deletion.
        LogCapture log;
        gate->open();
        QTRY_COMPARE(log.warnings().size(), 1);
        QVERIFY2(log.warnings().first().contains(QLatin1String("Column is locked")),
                 qPrintable(log.warnings().first()));
        // The reload doesn't depend on the sheet: the task shows under "Done" in the store
        // although nobody is looking at the form.
        QTRY_COMPARE(f.store->tasks(done).size(), 1);
        QCOMPARE(f.store->tasks(todo).size(), 0);
    }

    // --- Labels.

    // The chip as drawn: its fill, and whether its name shows in black or
    // white ink (or not at all).
    void labelChipLook_data()
    {
        // An absent name or colour is a different case from an empty one, hence the optionals:
        // without a name the chip still shows ink, while with an empty name it shows none.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("color");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<QString>("fill"); // empty: the accent
        QTest::addColumn<QString>("ink");  // "black", "white" or "none"
        const std::optional<QString> none;
        QTest::newRow("no name") << none << std::optional<QString>(QStringLiteral("#22c55e")) << 1.0
                                 << "#22c55e"
                                 << "white";
        QTest::newRow("empty name") << std::optional<QString>(QStringLiteral("")) << none << 1.0 << ""
                                    << "none";
        QTest::newRow("white, mixed case")
            << std::optional<QString>(QStringLiteral("Docs"))
            << std::optional<QString>(QStringLiteral("#FfFfFf")) << 2.0 << "#ffffff"
            << "black";
        // The six digits are accepted without the hash, so the fill is white, and no pixel between
        // the paddings may differ from it.
        QTest::newRow("white without hash")
            << std::optional<QString>(QStringLiteral("Docs"))
            << std::optional<QString>(QStringLiteral("ffffff")) << 2.0 << "#ffffff"
            << "none";
        // Three-digit colours and colour words aren't read as colours here: "#fff" and "red" both
        // end up with the accent as the fill.
        QTest::newRow("short form") << std::optional<QString>(QStringLiteral("Bug"))
                                    << std::optional<QString>(QStringLiteral("#fff")) << 1.0 << ""
                                    << "white";
        QTest::newRow("colour word") << std::optional<QString>(QStringLiteral("Bug"))
                                     << std::optional<QString>(QStringLiteral("red")) << 1.0 << ""
                                     << "white";
        QTest::newRow("half zoom") << std::optional<QString>(QStringLiteral("Bug"))
                                   << std::optional<QString>(QStringLiteral("#3b82f6")) << 0.5 << "#3b82f6"
                                   << "white";
    }
    // Draws the chip into an image and judges the pixels, first the fill at one point and then the
    // ink in the area of the name. The distances are multiplied by the zoom, and they are used as
    // image pixels, so the test counts on a device pixel ratio of one.
    void labelChipLook()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, color);
        QFETCH(qreal, zoom);
        QFETCH(QString, fill);
        QFETCH(QString, ink);
        QWidget area;
        // The zoom is set on the parent, not on the chip, which picks it up from the area it sits
        // in.
        BoardZoomEnvironment::set(&area, zoom);
        auto* chip = new LabelChip(TaskLabel{QStringLiteral("l"), name, color}, &area);
        // No layout manages the chip, so it is given its preferred size by hand.
        chip->resize(chip->sizeHint());
        const QImage image = chip->grab().toImage();
        const int w = image.width(), h = image.height();

        // The fill, sampled in the trailing padding at mid-height.
        const QColor expected = fill.isEmpty() ? Theme::primary(chip->palette()) : QColor(fill);
        QCOMPARE(image.pixelColor(w - qCeil(3.5 * zoom), h / 2), expected);

        // Ink: what differs from the fill between the paddings.
        int darkest = 255, lightest = 0, inked = 0;
        // The margins left out grow with the zoom: at 2.0 they are 4 rows and 14 columns on each
        // side, at 0.5 they are 1 row and 4 columns.
        for (int y = qCeil(2 * zoom); y < h - qCeil(2 * zoom); ++y)
            for (int x = qCeil(7 * zoom); x < w - qCeil(7 * zoom); ++x) {
                const QColor c = image.pixelColor(x, y);
                // Adds up the differences of the three channels. A pixel that is off by 20 in each
                // comes to 60 and still counts as fill, so faint blending at the edges isn't taken
                // for ink.
                if (qAbs(c.red() - expected.red()) + qAbs(c.green() - expected.green()) +
                        qAbs(c.blue() - expected.blue()) >
                    60) {
                    ++inked;
                    darkest = qMin(darkest, c.lightness());
                    lightest = qMax(lightest, c.lightness());
                }
            }
        if (ink == QLatin1String("none")) {
            QCOMPARE(inked, 0);
        } else {
            QVERIFY(inked > 0);
            // Black ink needs one really dark pixel. White ink needs a very light one and nothing
            // dark: for the fill #3b82f6 the lightness is about 152, and blending towards white
            // only raises it, so the darkest pixel stays well above 60.
            if (ink == QLatin1String("black"))
                QVERIFY2(darkest < 60, qPrintable(QString::number(darkest)));
            else
                QVERIFY2(lightest > 230 && darkest > 60,
                         qPrintable(QStringLiteral("%1 %2").arg(darkest).arg(lightest)));
        }
    }

    // Chips follow the zoom of the board area they sit in, and a name longer
    // than the room given is cut rather than drawn past the capsule.
    void labelChipFollowsTheBoardZoom()
    {
        QWidget area;
        auto* chip = new LabelChip(
            TaskLabel{QStringLiteral("l"), QStringLiteral("Needs design review"), QStringLiteral("#ef4444")},
            &area);
        const QSize normal = chip->sizeHint();
        BoardZoomEnvironment::set(&area, 2.0);
        const QSize doubled = chip->sizeHint();
        // Text widths don't scale exactly with the font size, so a tenth either way is allowed: a
        // chip 100 wide may become 180 to 220.
        QVERIFY2(doubled.width() >= 1.8 * normal.width() && doubled.width() <= 2.2 * normal.width(),
                 qPrintable(QStringLiteral("%1 %2").arg(normal.width()).arg(doubled.width())));
        QVERIFY(doubled.height() >= 1.8 * normal.height() && doubled.height() <= 2.2 * normal.height());

        BoardZoomEnvironment::set(&area, 1.0);
        // The minimum has to be well below the preferred width, or a layout couldn't squeeze the
        // chip and the name would never be cut.
        QVERIFY(chip->minimumSizeHint().width() < normal.width() / 2);
        chip->resize(normal.width() / 2, normal.height());
        const QImage image = chip->grab().toImage();
        // The trailing padding holds no ink: the name was elided before it.
        const QColor red(QStringLiteral("#ef4444"));
        // Looks at the three columns that are 6, 5 and 4 pixels from the right edge, at
        // mid-height, where an uncut name would run through.
        for (int x = image.width() - 6; x < image.width() - 3; ++x)
            QCOMPARE(image.pixelColor(x, image.height() / 2), red);
    }

    // On a card the chips keep to the card's width: a long name is cut.
    void cardChipsStayInsideTheCard()
    {
        Task task;
        task.id = QStringLiteral("t");
        task.title = QStringLiteral("Plan");
        // The long name comes first, so it would push itself and the chip after it past the edge
        // if it weren't cut.
        task.labelObjects = QList<TaskLabel>{
            {QStringLiteral("a"), QStringLiteral("Needs a design review from the whole team first"),
             QStringLiteral("#ef4444")},
            {QStringLiteral("b"), QStringLiteral("Backend"), QStringLiteral("#3b82f6")}};
        for (const qreal zoom : {1.0, 2.0}) {
            const TaskCardStyle style = TaskCardStyle::forZoom(zoom);
            // Card width and style grow together: 240 at zoom 1.0 and 480 at 2.0, so the same
            // share of the card is left for the chips.
            const qreal width = 240 * zoom;
            const TaskCardLayout layout = TaskCardLayout::build(task, width, style, false);
            // Without this check a layout that dropped its chips would pass, as the loop below
            // would have nothing to look at.
            QVERIFY(!layout.chips.isEmpty());
            for (const TaskCardLayout::Chip& chip : layout.chips) {
                QVERIFY(chip.rect.left() >= style.padding);
                // The slack of 0.01 absorbs rounding in the floating-point widths.
                QVERIFY2(
                    chip.rect.right() <= width - style.padding + 0.01,
                    qPrintable(QStringLiteral("%1 > %2").arg(chip.rect.right()).arg(width - style.padding)));
            }
        }
    }

    // Follows one sheet through creating, a refused edit and a deletion, because the steps share a
    // single editor: the name field, the swatches and the commit button serve both for new labels
    // and for existing ones.
    void labelManagerCreatesEditsAndDeletes()
    {
        AdminFixture f;
        const QString bug = f.fake.addLabel(f.boardId, QStringLiteral("Bug"), QStringLiteral("#ef4444"));
        f.signIn(f.ownerId);
        // A label without a colour, as an older service sent it.
        f.fake.state.label(bug)->color = QString();
        awaitTask(f.store->refresh());
        auto* sheet = new LabelManagerSheet(*f.store);
        f.showPage(sheet);
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("labelName"));
        auto* commit = button(sheet, QStringLiteral("commit"));
        QCOMPARE(commit->text(), QStringLiteral("Create"));
        // There is no edit to cancel yet, so the cancel button is hidden while the editor is set
        // to create.
        QVERIFY(!button(sheet, QStringLiteral("cancelEdit"))->isVisibleTo(sheet));
        name->setText(QStringLiteral("  \t "));
        QVERIFY(!commit->isEnabled());

        // Create: trimmed, in the chosen colour, one request for a double click.
        name->setText(QStringLiteral("  Ops\t"));
        sheet->findChild<ColorSwatch*>(QStringLiteral("swatch-#3b82f6"))->click();
        commit->click();
        commit->click();
        // Calling save() directly goes past the button, so a second request has to be held back by
        // save() itself and not just by a disabled button.
        sheet->save();
        // The emptied name field marks a successful save; the list of labels follows with a
        // reload, which is waited for separately.
        QTRY_COMPARE(name->text(), QString());
        QCOMPARE(f.bodies("POST", QStringLiteral("/api/brevant/labels")),
                 QList<QJsonObject>{QJsonObject({{QStringLiteral("boardId"), f.boardId},
                                                 {QStringLiteral("name"), QStringLiteral("Ops")},
                                                 {QStringLiteral("color"), QStringLiteral("#3b82f6")}})});
        QTRY_COMPARE(f.store->labels().size(), 2);
        // After a save the colour goes back to the first swatch, so the next label doesn't start
        // with the last one's blue.
        QVERIFY(isChosen(sheet->findChild<ColorSwatch*>(QStringLiteral("swatch-#ef4444"))));

        // Edit the label without a colour: the first swatch; a refusal keeps
        // the editor as it is.
        QWidget* row = sheet->findChild<QWidget*>(QStringLiteral("labelRow-") + bug);
        // The lookup is repeated inside the wait, so each attempt takes the row that exists at
        // that moment instead of holding on to an earlier pointer.
        QTRY_VERIFY((row = sheet->findChild<QWidget*>(QStringLiteral("labelRow-") + bug)));
        // Searches within the row, because the other label's row has an "edit" button of the same
        // name.
        button(row, QStringLiteral("edit"))->click();
        QCOMPARE(name->text(), QStringLiteral("Bug"));
        QCOMPARE(commit->text(), QStringLiteral("Save"));
        QVERIFY(isChosen(sheet->findChild<ColorSwatch*>(QStringLiteral("swatch-#ef4444"))));
        f.server.route("PUT", QStringLiteral("/api/brevant/labels"), [](const RecordedRequest&) {
            return FakeService::errorReply(409, QStringLiteral("Name taken"));
        });
        name->setText(QStringLiteral("Bugs"));
        // The refused save keeps the typed name and stays in edit mode, so a second press would
        // update the same label instead of creating one.
        commit->click();
        QTRY_COMPARE(errorText(sheet), QStringLiteral("Name taken"));
        QCOMPARE(name->text(), QStringLiteral("Bugs"));
        QCOMPARE(commit->text(), QStringLiteral("Save"));

        // Delete asks nothing and leaves the editor and the error alone.
        button(row, QStringLiteral("delete"))->click();
        QTRY_VERIFY(!f.fake.state.label(bug));
        QCOMPARE(errorText(sheet), QStringLiteral("Name taken"));
        QCOMPARE(commit->text(), QStringLiteral("Save"));
    }

    // A stored colour is matched to its swatch without regard to case, and
    // goes back to the service as it was stored unless a swatch is pressed.
    void labelManagerStoredColourCase_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("swatch"); // the chosen swatch, empty for none
        QTest::newRow("upper case") << "#3B82F6"
                                    << "#3b82f6";
        QTest::newRow("mixed case") << "#Ef4444"
                                    << "#ef4444";
        QTest::newRow("white in capitals") << "#FFFFFF"
                                           << "#ffffff";
        QTest::newRow("lower case") << "#22c55e"
                                    << "#22c55e";
        QTest::newRow("outside the palette") << "#ABCDEF"
                                             << "";
    }
    // Opens a label in the editor twice, first to change just its name and then to press a swatch.
    // "#3B82F6" must light up the swatch "#3b82f6" but go back in capitals, so the match is for
    // display and doesn't rewrite the stored value.
    void labelManagerStoredColourCase()
    {
        QFETCH(QString, stored);
        QFETCH(QString, swatch);
        AdminFixture f;
        const QString ops = f.fake.addLabel(f.boardId, QStringLiteral("Ops"), stored);
        f.signIn(f.ownerId);
        auto* sheet = new LabelManagerSheet(*f.store);
        f.showPage(sheet);
        QWidget* row = nullptr;
        QTRY_VERIFY((row = sheet->findChild<QWidget*>(QStringLiteral("labelRow-") + ops)));
        button(row, QStringLiteral("edit"))->click();
        QStringList chosen;
        // Gathers all chosen swatches, so the row with a colour outside the palette can check that
        // there are none.
        for (ColorSwatch* each : sheet->findChildren<ColorSwatch*>())
            if (isChosen(each))
                chosen << each->objectName();
        QCOMPARE(chosen, swatch.isEmpty() ? QStringList{} : QStringList{QStringLiteral("swatch-") + swatch});

        // Renamed only: the colour goes back as stored.
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("labelName"));
        name->setText(QStringLiteral("Operations"));
        button(sheet, QStringLiteral("commit"))->click();
        QTRY_COMPARE(name->text(), QString());
        // Checked before first() is used below, which needs a list that isn't empty.
        QCOMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/labels")).size(), 1);
        QCOMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/labels"))
                     .first()
                     .value(QStringLiteral("color"))
                     .toString(),
                 stored);

        // A pressed swatch sends its own entry.
        QTRY_VERIFY((row = sheet->findChild<QWidget*>(QStringLiteral("labelRow-") + ops)));
        // The editor was cleared by the save, so the label has to be opened again from its row,
        // looked up anew after the reload.
        button(row, QStringLiteral("edit"))->click();
        sheet->findChild<ColorSwatch*>(QStringLiteral("swatch-#6366f1"))->click();
        button(sheet, QStringLiteral("commit"))->click();
        // Waits for the second PUT by count, because the first one is still in the record; last()
        // then picks the newer body.
        QTRY_COMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/labels")).size(), 2);
        QCOMPARE(f.bodies("PUT", QStringLiteral("/api/brevant/labels"))
                     .last()
                     .value(QStringLiteral("color"))
                     .toString(),
                 QStringLiteral("#6366f1"));
    }

    // A save that succeeds after the user moved on leaves the new entry.
    void labelManagerLateSuccessKeepsNewerEdits()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        auto gate = f.hold("POST", QStringLiteral("/api/brevant/labels"));
        auto* sheet = new LabelManagerSheet(*f.store);
        f.showPage(sheet);
        auto* name = sheet->findChild<QLineEdit*>(QStringLiteral("labelName"));
        name->setText(QStringLiteral("Ops"));
        sheet->save();
        QTRY_COMPARE(f.sent("POST", QStringLiteral("/api/brevant/labels")).size(), 1);
        // The button is off while the save is running, even though the name field holds a valid
        // name.
        QVERIFY(!button(sheet, QStringLiteral("commit"))->isEnabled());
        // Typed between the request and its reply; this is the text the late success must not
        // clear.
        name->setText(QStringLiteral("Next one"));
        gate->open();
        QTRY_COMPARE(f.store->labels().size(), 1);
        QTRY_VERIFY(button(sheet, QStringLiteral("commit"))->isEnabled());
        // A save normally empties the field, as the creation test above checks; here the text no
        // longer belongs to the label that was saved, so it stays.
        QCOMPARE(name->text(), QStringLiteral("Next one"));
    }

    // --- Share sheet.

    void shareSheetForOwnersAndMembers_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::newRow("owner") << true;
        QTest::newRow("member") << false;
    }
    // Checks what both roles can do, which is to see, copy and mail the link, and then lets the
    // owner alone go on to reset it.
    void shareSheetForOwnersAndMembers()
    {
        QFETCH(bool, owner);
        AdminFixture f;
        f.signIn(owner ? f.ownerId : f.memberId);
        auto* sheet = new ShareBoardSheet(*f.app, f.boardId);
        f.present(sheet);
        const QUrl link = *f.app->shareURL(f.board());
        // Fully encoded in all three places, field, clipboard and mail, so the link survives being
        // pasted elsewhere.
        QCOMPARE(sheet->findChild<QLineEdit*>(QStringLiteral("inviteLink"))->text(),
                 link.toString(QUrl::FullyEncoded));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("note"))->text(),
                 QStringLiteral("Anyone with this link can join Roadmap as a member."));
        QCOMPARE(button(sheet, QStringLiteral("resetLink"))->isVisibleTo(sheet), owner);

        button(sheet, QStringLiteral("copy"))->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), link.toString(QUrl::FullyEncoded));
        QCOMPARE(button(sheet, QStringLiteral("copy"))->text(), QStringLiteral("Copied"));

        button(sheet, QStringLiteral("email"))->click();
        QCOMPARE(f.opened.size(), 1);
        // The query is taken in encoded form and decoded per item. Decoding it first would turn
        // separators inside the invitation's link into separators of the mail address's own query.
        QCOMPARE(
            QUrlQuery(f.opened.first().query(QUrl::FullyEncoded))
                .queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
            QStringLiteral("You've been invited to join the board \"Roadmap\".\n\nClick the link below to "
                           "join:\n") +
                link.toString(QUrl::FullyEncoded));
        // Members have no reset button, so their part of the test ends here.
        if (!owner)
            return;

        // Reset, confirmed: the new link shows and the old one is gone.
        button(sheet, QStringLiteral("resetLink"))->click();
        confirm(f.window.get());
        QTRY_COMPARE(sheet->findChild<QLabel*>(QStringLiteral("message"))->text(),
                     QStringLiteral("Invite link reset. Copy the new link to share it."));
        // Read from the fake after the reset, since the new token is made there and can't be known
        // beforehand.
        const QString token = *f.fake.state.board(f.boardId)->shareToken;
        QVERIFY(token != QStringLiteral("tok"));
        QVERIFY(sheet->findChild<QLineEdit*>(QStringLiteral("inviteLink"))
                    ->text()
                    .endsWith(QStringLiteral("token=") + token));
    }

    // The sheet stays open while the board gains a link and then leaves the list, and must switch
    // between the link field and the "noInviteLink" part each time.
    void shareSheetWithoutALink()
    {
        AdminFixture f;
        // Cleared before signing in, so the first load of the list already brings the board
        // without a link.
        f.fake.state.board(f.otherBoardId)->shareToken = QString();
        f.signIn(f.ownerId);
        auto* sheet = new ShareBoardSheet(*f.app, f.otherBoardId);
        f.present(sheet);
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("noInviteLink"))->isVisibleTo(sheet));
        QVERIFY(!sheet->findChild<QLineEdit*>(QStringLiteral("inviteLink"))->isVisibleTo(sheet));
        // The board's link arrives with a reload of the list.
        f.fake.state.board(f.otherBoardId)->shareToken = QStringLiteral("fresh");
        awaitTask(f.app->loadBoards());
        QVERIFY(sheet->findChild<QLineEdit*>(QStringLiteral("inviteLink"))->isVisibleTo(sheet));
        // The board leaves the list.
        QList<Board> boards = f.app->boards();
        // The board is taken out of the app's own list and not out of the service, so no request
        // is involved in this change.
        boards.removeIf([&](const Board& b) { return b.id == f.otherBoardId; });
        f.app->setBoards(boards);
        QVERIFY(sheet->findChild<QWidget*>(QStringLiteral("noInviteLink"))->isVisibleTo(sheet));
    }

    // The app and the service disagree about who owns the board, so the reset button is offered
    // but the request is refused. The message shows, the old link stays valid in the app, and the
    // button can be pressed again.
    void shareSheetShowsARefusedReset()
    {
        AdminFixture f;
        f.signIn(f.ownerId);
        // The list still says owner, but the service no longer does.
        f.fake.state.board(f.boardId)->ownerUserId = f.memberId;
        // The ownership is held in two places, the board's owner id and the member's role, and
        // both are changed so that the fake's data agree with each other.
        f.fake.state.board(f.boardId)->members.first().role = QStringLiteral("member");
        auto* sheet = new ShareBoardSheet(*f.app, f.boardId);
        f.present(sheet);
        // Called directly, this starts the reset without the question that a press of the button
        // brings up, so no confirmation is answered here.
        sheet->resetLink();
        QTRY_COMPARE(errorText(sheet), QStringLiteral("Only the board owner can do that"));
        QCOMPARE(f.app->shareURL(f.board())->query(), QStringLiteral("token=tok"));
        QVERIFY(button(sheet, QStringLiteral("resetLink"))->isEnabled());
    }
};

} // namespace tst_AdminSheets

// The include that follows must stay below the class: Q_OBJECT is used in a source file, so the
// code moc generates for it needs the full class declaration first.
ZELVANE_TEST_MAIN(tst_AdminSheets::TestAdminSheets)
#include "tst_AdminSheets.moc"
