// The lazy column of rows: what exists at any time is bounded by the view,
// not by the count; rows keep their widgets across updates by key; the view
// keeps its row while rows above it are measured; the keyboard walks the
// rows as a plain column.

#include "QuietWaits.h"
#include "TestMain.h"
#include "ui/kit/LazyRowList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using namespace zelvane;

namespace tst_LazyRowList {

namespace {

// A row of a fixed height holding one field named after its index.
QWidget* fieldRow(qsizetype index, int height)
{
    auto* row = new QWidget;
    row->setFixedHeight(height);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* field = new QLineEdit(QString::number(index), row);
    field->setObjectName(QStringLiteral("field%1").arg(index));
    layout->addWidget(field);
    return row;
}

QStringList keys(qsizetype count, const QString& prefix = QStringLiteral("k"))
{
    QStringList out;
    for (qsizetype i = 0; i < count; ++i)
        out.append(prefix + QString::number(i));
    return out;
}

// A window 400 × 300 whose scroll area holds a button, the list and a
// button.
struct Screen {
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QScrollArea* area = new QScrollArea(window.get());
    QPushButton* before = nullptr;
    QPushButton* after = nullptr;
    LazyRowList* list = nullptr;

    Screen()
    {
        auto* outer = new QVBoxLayout(window.get());
        outer->setContentsMargins(0, 0, 0, 0);
        outer->addWidget(area);
        area->setWidgetResizable(true);
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        before = new QPushButton(QStringLiteral("Before"), content);
        list = new LazyRowList(content);
        after = new QPushButton(QStringLiteral("After"), content);
        column->addWidget(before);
        column->addWidget(list);
        column->addWidget(after);
        area->setWidget(content);
        window->resize(400, 300);
    }
    void show()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_VERIFY(!list->property("building").toBool());
    }
    QScrollBar* bar() const { return area->verticalScrollBar(); }
    // The index of the row at the top of the view.
    qsizetype topRow() const
    {
        QPoint top = list->mapFrom(area->viewport(), QPoint(10, 0));
        top.setY(std::max(0, top.y()));
        for (QWidget* row : list->builtRows())
            if (row->geometry().contains(top))
                return list->indexOf(row);
        return -1;
    }
};

} // namespace

class TestLazyRowList : public QObject {
    Q_OBJECT

private slots:
    void buildsWhatTheViewShows();
    void smallListIsBuiltWhole();
    void keysKeepTheirRows();
    void viewKeepsItsRowWhileRowsAboveChangeHeight();
    void tabWalksTheRows();
    void narrowedRowsAreMeasuredAgain();
};

// Only the rows near the view exist, whatever the count; scrolled to the
// end, the last rows show; scrolled through, what exists stays bounded.
void TestLazyRowList::buildsWhatTheViewShows()
{
    Screen s;
    s.list->setRows(keys(10'000), [](qsizetype i) { return fieldRow(i, 30); });
    s.show();
    const qsizetype first = s.list->builtRows().size();
    QVERIFY2(first < 80, qPrintable(QString::number(first)));
    QVERIFY(s.list->row(0) && s.list->row(9'999));
    QVERIFY(!s.list->row(5'000));
    // Every row is counted in the height, built or not.
    QVERIFY(s.list->height() >= 10'000 * 30);

    for (int step = 0; step < 30; ++step) {
        s.bar()->setValue(s.bar()->maximum() * step / 29);
        QTRY_VERIFY(!s.list->property("building").toBool());
        drainEvents();
        const qsizetype top = s.topRow();
        QVERIFY2(top >= 0 && s.list->row(top) && s.list->row(top)->isVisible(),
                 qPrintable(QString::number(top)));
        QVERIFY2(s.list->builtRows().size() <= 200, qPrintable(QString::number(s.list->builtRows().size())));
    }
    QVERIFY(s.list->row(9'999)->isVisible());
    QCOMPARE(s.list->row(9'999)->mapTo(s.list, QPoint()).y(), s.list->height() - 30);
}

// A list no longer than the eager count is built whole at once, shown or
// not, as a plain column is.
void TestLazyRowList::smallListIsBuiltWhole()
{
    LazyRowList list;
    list.setSpacing(4);
    list.setRows(keys(LazyRowList::defaultEagerCount), [](qsizetype i) { return fieldRow(i, 20); });
    QCOMPARE(list.builtRows().size(), LazyRowList::defaultEagerCount);
    QCOMPARE(list.heightForWidth(200), int(LazyRowList::defaultEagerCount) * 24 - 4);
    QVERIFY(!list.property("building").toBool());
}

// A row whose key stays keeps its widget, at its new place; rows of keys
// gone go; new keys get new rows. A field being typed in survives an
// update that keeps its row.
void TestLazyRowList::keysKeepTheirRows()
{
    Screen s;
    s.list->setRows({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                    [](qsizetype i) { return fieldRow(i, 30); });
    s.show();
    QPointer<QWidget> a = s.list->row(0);
    QPointer<QWidget> b = s.list->row(1);
    QPointer<QWidget> c = s.list->row(2);
    auto* field = c->findChild<QLineEdit*>();
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("typed"));

    s.list->setRows({QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("d")},
                    [](qsizetype i) { return fieldRow(i, 30); });
    QCOMPARE(s.list->row(0), c.data());
    QCOMPARE(s.list->row(1), b.data());
    QVERIFY(s.list->row(2) && s.list->row(2) != a.data());
    QTRY_VERIFY(!a);
    QCOMPARE(field->text(), QStringLiteral("2typed"));
    QVERIFY(field->hasFocus());
    drainEvents();
    QCOMPARE(c->y(), 0);
    QVERIFY(b->y() > c->y() && s.list->row(2)->y() > b->y());
}

// Rows above the view that change height (those never built are taken at
// the mean height of the rows measured, which changes as rows are built
// elsewhere) push nothing the user sees: the row at the top of the view
// stays where it is, and scrolling moves the view by what was scrolled.
void TestLazyRowList::viewKeepsItsRowWhileRowsAboveChangeHeight()
{
    Screen s;
    s.list->setRows(keys(5'000), [](qsizetype i) { return fieldRow(i, i < 1'000 ? 20 : 80); });
    s.show();
    s.bar()->setValue(s.bar()->maximum() / 2);
    QTRY_VERIFY(!s.list->property("building").toBool());
    drainEvents();
    const qsizetype top = s.topRow();
    QVERIFY2(top > 1'000, qPrintable(QString::number(top)));
    const QPointer<QWidget> row = s.list->row(top);
    const int y = row->mapTo(s.area->viewport(), QPoint()).y();

    for (qsizetype i = 4'000; i < 4'200; ++i)
        s.list->buildRow(i);
    QTRY_VERIFY(!s.list->property("building").toBool());
    drainEvents();
    QVERIFY(row);
    QCOMPARE(row->mapTo(s.area->viewport(), QPoint()).y(), y);
    QCOMPARE(s.topRow(), top);

    s.bar()->setValue(s.bar()->value() - 400);
    QTRY_VERIFY(!s.list->property("building").toBool());
    drainEvents();
    QCOMPARE(row->mapTo(s.area->viewport(), QPoint()).y(), y + 400);
}

// Tab enters the list at its first row and steps row by row; Shift+Tab
// from after the list enters at its last row and steps back; the rows
// stepped onto come into view.
void TestLazyRowList::tabWalksTheRows()
{
    Screen s;
    s.list->setRows(keys(2'000), [](qsizetype i) { return fieldRow(i, 30); });
    s.show();
    s.before->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 60; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("field%1").arg(i));
    }
    QTRY_VERIFY(QApplication::focusWidget()->visibleRegion().isEmpty() == false);

    s.after->setFocus(Qt::TabFocusReason);
    for (int i = 1'999; i > 1'960; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("field%1").arg(i));
    }
    // Out of the list at its start, as from a plain column.
    s.list->row(0)->findChild<QLineEdit*>()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), s.before);
}

// Narrowed, the rows are measured again at the new width.
void TestLazyRowList::narrowedRowsAreMeasuredAgain()
{
    Screen s;
    s.list->setRows(keys(500), [](qsizetype i) {
        auto* row = new QLabel(QStringLiteral("word ").repeated(int(i % 7 + 4)));
        row->setWordWrap(true);
        return row;
    });
    s.show();
    const int wide = s.list->height();
    s.window->resize(120, 300);
    QTRY_VERIFY(!s.list->property("building").toBool());
    drainEvents();
    QVERIFY(s.list->height() > wide);
    for (QWidget* row : s.list->builtRows())
        QCOMPARE(row->width(), s.list->width());
}

} // namespace tst_LazyRowList

ZELVANE_TEST_MAIN(tst_LazyRowList::TestLazyRowList)
#include "tst_LazyRowList.moc"
