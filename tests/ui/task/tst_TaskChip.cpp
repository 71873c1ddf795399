// A chip of the task panels shows where the keyboard is whether or not it
// is chosen, on every fill a chosen chip can have.

#include "TestMain.h"
#include "ui/kit/Theme.h"
#include "ui/task/FlexibleChipRow.h"

#include <QTest>

using namespace zelvane;

namespace tst_TaskChip {

namespace {

// Relative luminance as WCAG defines it, from 0 for black to 1 for white. The channels are made
// linear before they are weighted, and the weights add up to 1.
double luminance(QColor c)
{
    const auto channel = [](double v) {
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, and white against black gives 1.05 / 0.05 = 21.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

} // namespace

class TestTaskChip : public QObject {
    Q_OBJECT

private slots:
    // The ring against what the chip shows without focus: at least 3:1 at
    // some point across the chip's edge, as a focus indicator needs.
    void focusRingShowsOnEveryFill_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QColor>("labelColor");
        // An invalid colour means that the chip has none of its own; the test turns it into
        // std::nullopt.
        const QColor none;
        const QColor accent = Theme::accent(QPalette());
        QTest::newRow("assignee") << int(TaskChip::Kind::assignee) << false << none;
        QTest::newRow("chosen assignee") << int(TaskChip::Kind::assignee) << true << none;
        QTest::newRow("chosen reviewer") << int(TaskChip::Kind::reviewer) << true << none;
        QTest::newRow("chosen label in the accent colour") << int(TaskChip::Kind::label) << true << accent;
        QTest::newRow("chosen white label") << int(TaskChip::Kind::label) << true << QColor(Qt::white);
        QTest::newRow("chosen dark label") << int(TaskChip::Kind::label) << true << QColor(0x1f, 0x29, 0x37);
    }
    void focusRingShowsOnEveryFill()
    {
        QFETCH(int, kind);
        QFETCH(bool, checked);
        QFETCH(QColor, labelColor);
        QWidget window;
        // Takes the focus for the first picture, so that the window is active in both and only the
        // row's focus differs.
        auto* other = new QWidget(&window);
        other->setFocusPolicy(Qt::StrongFocus);
        other->setGeometry(0, 0, 10, 10);
        auto* row = new FlexibleChipRow(TaskChip::Kind(kind), &window);
        row->setChips({{QStringLiteral("ada"), QStringLiteral("Ada Lovelace"), QString(),
                        labelColor.isValid() ? std::optional(labelColor) : std::nullopt}});
        if (checked)
            row->setChosen({QStringLiteral("ada")});
        row->setGeometry(20, 20, 200, row->heightForWidth(200));
        window.resize(240, 80);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // chipRect() counts from the row's corner and grab() from the window's, hence the shift by
        // the row's position.
        const QRect chip = row->chipRect(QStringLiteral("ada")).translated(row->pos());
        other->setFocus(Qt::OtherFocusReason);
        const QImage plain = window.grab(chip).toImage();
        row->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(row->hasFocus());
        const QImage focused = window.grab(chip).toImage();
        QCOMPARE(focused.size(), plain.size());

        // Across the left end's middle and the top edge's middle.
        double best = 1;
        const int midY = plain.height() / 2;
        const int midX = plain.width() / 2;
        // Compares the five outermost pixels at the left and at the top with the same pixels of
        // the other picture, and keeps the strongest change. The ring's exact offset and width are
        // therefore left free. The search starts at 1, the contrast of two equal colours, so a
        // ring that is not drawn fails.
        for (int i = 0; i < 5; ++i) {
            best = qMax(best, contrast(plain.pixelColor(i, midY), focused.pixelColor(i, midY)));
            best = qMax(best, contrast(plain.pixelColor(midX, i), focused.pixelColor(midX, i)));
        }
        QVERIFY2(best >= 3.0, qPrintable(QStringLiteral("best contrast %1").arg(best)));
    }
};

} // namespace tst_TaskChip

ZELVANE_TEST_MAIN(tst_TaskChip::TestTaskChip)
#include "tst_TaskChip.moc"
