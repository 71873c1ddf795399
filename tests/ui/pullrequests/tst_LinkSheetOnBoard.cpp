// The board screen's way to the link sheet: a card dropped into a column that
// asks for a pull request opens the real sheet, and linking saves the address.

#include "../board/BoardScreenFixture.h"
#include "TestMain.h"
#include "ui/board/BoardColumnsView.h"
#include "ui/board/ColumnView.h"
#include "ui/pullrequests/PullRequestMakers.h"

#include <QAbstractButton>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

using namespace zelvane;

namespace tst_LinkSheetOnBoard {

class TestLinkSheetOnBoard : public QObject {
    Q_OBJECT
private slots:
    // Sends the drag and drop events straight to the column, then follows the sheet until the
    // address is saved. The makers, the column's demand for a request and the task are all in
    // place before open(), so the board is loaded with them.
    void aDropThatNeedsARequestOpensTheSheet()
    {
        BoardScreenFixture f;
        installPullRequestMakers(f.makers);
        f.app.service.state.column(f.doing)->requiresPr = true;
        const QString task = f.addTask(f.todo, QStringLiteral("Passkey sign-in"));
        BoardView* view = f.open();

        // Qt's drag events only borrow the data, so it is owned here and has to outlive both of
        // them.
        std::unique_ptr<QMimeData> data(view->store().beginDrag(BoardDragPayload::Kind::task, task));
        ColumnView* column = f.find<BoardColumnsView>(QString())->columnView(f.doing);
        QVERIFY(column);
        // The drop goes where the drag entered.
        QDragEnterEvent enter(QPoint(20, 80), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(column, &enter);
        QDropEvent drop(QPointF(20, 80), Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers at once, so whether the drop was accepted can be read straight after
        // it, even though the sheet appears later and is polled for.
        QApplication::sendEvent(column, &drop);
        QVERIFY(drop.isAccepted());

        QTRY_VERIFY(f.find<QWidget>(QStringLiteral("linkPullRequestSheet")));
        QWidget* sheet = f.find<QWidget>(QStringLiteral("linkPullRequestSheet"));
        QCOMPARE(sheet->findChild<QLabel*>(QStringLiteral("taskTitle"))->text(),
                 QStringLiteral("Passkey sign-in"));
        // A full address needs no repository on the board, so it is saved exactly as typed.
        QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("entry")),
                         QStringLiteral("https://gitlab.com/acme/app/-/merge_requests/7"));
        sheet->findChild<QAbstractButton*>(QStringLiteral("link"))->click();
        QTRY_COMPARE(f.app.service.state.task(task)->prUrl.value_or(QString()),
                     QStringLiteral("https://gitlab.com/acme/app/-/merge_requests/7"));
        QTRY_VERIFY(!f.find<QWidget>(QStringLiteral("linkPullRequestSheet")));
    }
};

} // namespace tst_LinkSheetOnBoard

ZELVANE_TEST_MAIN(tst_LinkSheetOnBoard::TestLinkSheetOnBoard)
#include "tst_LinkSheetOnBoard.moc"
