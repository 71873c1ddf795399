// The one card painter: which rows a card has and what they say, the label
// chip, the sizes at each zoom, and the grid's columns per width and zoom.

#include "TestMain.h"
#include "core/markdown/MarkdownPlainText.h"
#include "core/model/Task.h"
#include "ui/board/GridBoardView.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/kit/Theme.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvane;

namespace tst_TaskCardPainter {

namespace {

// Checks what a task card shows, mostly without drawing it: a test fills a Task through the
// helpers, has TaskCardLayout::build lay it out, and compares the rows, texts and sizes read from
// the layout. The painter's tooltips, spoken descriptions and reviewer summary are asked for with
// the same task and layout. Only the label chip is painted into an image and judged by its pixels,
// and the grid's column count is a plain calculation. Functions ending in _data supply the rows
// for the test of the same name, and initTestCase must run first because the expected dates depend
// on the default locale.
Task task(const QString& title = QStringLiteral("Title"))
{
    Task t;
    t.id = QStringLiteral("t1");
    t.title = title;
    return t;
}

// Name and colour stay optional, so a label without a name can be told apart from one whose name
// is empty.
TaskLabel label(const QString& id, const std::optional<QString>& name = {},
                const std::optional<QString>& color = {})
{
    TaskLabel l;
    l.id = id;
    l.name = name;
    l.color = color;
    return l;
}

} // namespace

class TestTaskCardPainter : public QObject {
    Q_OBJECT

    static TaskCardLayout layout(const Task& t, qreal zoom = 1.0, bool reviewers = false,
                                 const QList<BoardMember>& members = {})
    {
        // The width is 300 at any zoom, so a higher zoom leaves the text less room in the same
        // card. Tests that need another width call build themselves.
        return TaskCardLayout::build(t, 300, TaskCardStyle::forZoom(zoom), reviewers, members);
    }

private slots:
    // Dates are written as the locale writes them; these read as in the
    // United States.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    // Only an id and a title: the title, and empty meta and footer rows.
    void bareTask()
    {
        const TaskCardLayout l = layout(task());
        QCOMPARE(l.titleLines.size(), 1);
        // A part the card lacks is an empty list, a false flag or an unset optional. Code that
        // reads a part has to test it first, as there is no placeholder to fall back on.
        QVERIFY(!l.hasDescription && l.chips.isEmpty() && !l.checklistBar && !l.reviewerCapsule);
        QVERIFY(!l.status && !l.pullRequest && !l.assignees && !l.reviewers && !l.author && !l.date &&
                !l.lock);
    }

    void rows_data()
    {
        // Each expected value is "kind:value". The kind picks the branch in rows() and the value
        // is the text compared there, so a new kind needs a branch of its own.
        QTest::addColumn<Task>("task");
        QTest::addColumn<QString>("expected");
        Task t = task();
        // The block holds nothing but fenced code, which converts to no text. The card still has a
        // description row, with one empty line in it, hence the empty value.
        t.description = QStringLiteral("```\ncode\n```");
        QTest::newRow("description converting to nothing") << t << "description:";
        t = task();
        t.labelObjects = QList<TaskLabel>{
            label(QStringLiteral("a"), QStringLiteral("A")), label(QStringLiteral("b"), QStringLiteral("B")),
            label(QStringLiteral("c"), QStringLiteral("C")), label(QStringLiteral("d"), QStringLiteral("D"))};
        QTest::newRow("four labels") << t << "chips:4";
        // The fifth and sixth labels go onto the same task. Four chips stay and 6 - 4 = 2 are
        // counted in the text after them; the sixth has no name and counts all the same.
        t.labelObjects->append(label(QStringLiteral("e"), QStringLiteral("E")));
        t.labelObjects->append(label(QStringLiteral("f")));
        QTest::newRow("six labels") << t << "chips:4 +2";
        t = task();
        // The fifth item is left as constructed and the fourth is set to false. Both count as not
        // done, which gives 3 of 5.
        QList<ChecklistItem> items(5);
        items[0].completed = true;
        items[1].completed = true;
        items[2].completed = true;
        items[3].completed = false;
        t.checklist = items;
        QTest::newRow("checklist 3 of 5") << t << "checklist:3/5";
        t = task();
        t.status = QStringLiteral("changes_requested");
        QTest::newRow("status words") << t << "status:changes requested";
        t = task();
        t.prUrl = QStringLiteral("https://gitlab.com/g/p/-/merge_requests/77");
        QTest::newRow("merge request number") << t << "pr:#77";
        // An issue link ends in a number too, but it is no request number, so nothing is shown for
        // it.
        t.prUrl = QStringLiteral("https://github.com/o/r/issues/5");
        QTest::newRow("no request number") << t << "pr:";
        t = task();
        t.assignees = QStringList{QStringLiteral("u1")};
        t.reviewers = QStringList{QStringLiteral("u1"), QStringLiteral("u2")};
        QTest::newRow("people") << t << "people:1/2";
        t = task();
        // Both dates are set, so this row settles which one wins. The next two rows take the due
        // date away and rely on it staying away.
        t.endDate = QStringLiteral("2026-12-24");
        t.createdAt = QStringLiteral("2025-03-03T10:00:00.000Z");
        QTest::newRow("due date wins") << t << "date:Due 2026-12-24";
        t.endDate.reset();
        QTest::newRow("creation date") << t << "date:Mar 3, 2025";
        // Text that is no date leaves the row empty instead of being shown as it stands.
        t.createdAt = QStringLiteral("yesterday");
        QTest::newRow("unparsable date") << t << "date:";
        t = task();
        t.createdBy = TaskAuthor{std::nullopt, std::nullopt, QStringLiteral("ada@example.org")};
        QTest::newRow("author by e-mail") << t << "author:ada@example.org";
    }
    void rows()
    {
        QFETCH(Task, task);
        QFETCH(QString, expected);
        const TaskCardLayout l = layout(task);
        // Split at the first colon only: "chips:4 +2" gives the kind "chips" and the value "4 +2",
        // and a value with a colon of its own would stay whole.
        const QString kind = expected.section(QLatin1Char(':'), 0, 0);
        const QString value = expected.section(QLatin1Char(':'), 1);
        if (kind == QStringLiteral("description")) {
            QVERIFY(l.hasDescription);
            QCOMPARE(l.descriptionLines.first().text, value);
        } else if (kind == QStringLiteral("chips")) {
            QString got = QStringLiteral("%1").arg(l.chips.size());
            // The count of hidden labels is set only when some are hidden, so four labels give "4"
            // and six give "4 +2".
            if (l.moreLabels)
                got += QLatin1Char(' ') + l.moreLabels->text;
            QCOMPARE(got, value);
        } else if (kind == QStringLiteral("checklist")) {
            QCOMPARE(l.checklistText->text, value);
            // The spoken words are fixed here, so another checklist row would need its own counts
            // in this branch.
            QCOMPARE(TaskCardPainter::accessibleDescription(l, task),
                     QStringLiteral("Checklist 3 of 5 done"));
        } else if (kind == QStringLiteral("status")) {
            QCOMPARE(l.status->text, value);
        } else if (kind == QStringLiteral("pr")) {
            // An unset part compares as an empty string, which is how the rows that expect nothing
            // pass.
            QCOMPARE(l.pullRequest ? l.pullRequest->text : QString(), value);
            if (l.pullRequest)
                QCOMPARE(TaskCardPainter::toolTip(l, task, TaskCardPart::pullRequest), *task.prUrl);
        } else if (kind == QStringLiteral("people")) {
            QCOMPARE(l.assignees->text + QLatin1Char('/') + l.reviewers->text, value);
            QCOMPARE(TaskCardPainter::toolTip(l, task, TaskCardPart::reviewers),
                     QStringLiteral("2 code reviewers"));
        } else if (kind == QStringLiteral("date")) {
            QCOMPARE(l.date ? l.date->text : QString(), value);
        } else if (kind == QStringLiteral("author")) {
            QCOMPARE(l.author->text, value);
            // The author opens its row near the card's left edge, whatever else the row lacks.
            QVERIFY(l.author->rect.left() < 20);
        }
    }

    // What a screen reader hears of a card: the description's wrapped lines
    // read as the words they came from, counts in words.
    void spokenDescription_data()
    {
        // The lines are given by hand, not wrapped by a layout, so the breaks fall where each row
        // needs them whatever fonts are installed.
        QTest::addColumn<QString>("description");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("assignees");
        QTest::addColumn<QString>("reviewers");
        QTest::addColumn<QString>("expected");
        // Joining the lines with a space would give "one- page". Only the task's own description
        // tells that no space stood at the break.
        QTest::newRow("wrapped after a hyphen")
            << QStringLiteral("Export the board as a one-page PDF")
            << QStringList{QStringLiteral("Export the board as a one-"), QStringLiteral("page PDF")}
            << QStringLiteral("") << QStringLiteral("")
            << QStringLiteral("Export the board as a one-page PDF");
        // The space at the break is in neither line, so it has to be put back.
        QTest::newRow("wrapped at a space")
            << QStringLiteral("Export the board")
            << QStringList{QStringLiteral("Export the"), QStringLiteral("board")} << QStringLiteral("")
            << QStringLiteral("") << QStringLiteral("Export the board");
        // The break falls inside a word, so the two lines must join with nothing between them.
        QTest::newRow("long word broken anywhere")
            << QStringLiteral("see https://example.org/a/very/long/path")
            << QStringList{QStringLiteral("see https://example.org/a/"), QStringLiteral("very/long/path")}
            << QStringLiteral("") << QStringLiteral("")
            << QStringLiteral("see https://example.org/a/very/long/path");
        // The ellipsis is not in the description, yet it must neither hinder the match of the last
        // line nor be lost from what is spoken.
        QTest::newRow("last line elided")
            << QStringLiteral("One two three four five six")
            << QStringList{QStringLiteral("One two"), QStringLiteral("three four…")} << QStringLiteral("")
            << QStringLiteral("") << QStringLiteral("One two three four…");
        // Without a description only the counts are spoken, joined by a semicolon. One is singular
        // here, and the next row has the plurals.
        QTest::newRow("one of each") << "" << QStringList{} << "1"
                                     << "1"
                                     << "1 assignee; 1 code reviewer";
        QTest::newRow("several") << "" << QStringList{} << "2"
                                 << "12"
                                 << "2 assignees; 12 code reviewers";
    }
    void spokenDescription()
    {
        QFETCH(QString, description);
        QFETCH(QStringList, lines);
        QFETCH(QString, assignees);
        QFETCH(QString, reviewers);
        QFETCH(QString, expected);
        Task t = task();
        t.description = description;
        // Filled by hand with just the parts under test; the rectangles stay empty because only
        // the texts matter here.
        TaskCardLayout l;
        for (const QString& line : lines)
            l.descriptionLines.append({line, QRectF()});
        // An empty count stands for a card without that part, so the optional stays unset rather
        // than holding an empty text.
        if (!assignees.isEmpty())
            l.assignees = TaskCardLayout::Text{assignees, QRectF()};
        if (!reviewers.isEmpty())
            l.reviewers = TaskCardLayout::Text{reviewers, QRectF()};
        QCOMPARE(TaskCardPainter::accessibleDescription(l, t), expected);
    }

    // Titles and descriptions of any length fill their lines and end in an
    // ellipsis only when some text is left over.
    void longTexts_data()
    {
        // One flag serves both texts, so a row's title and description must either both overflow
        // or both fit.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("elided");
        QTest::newRow("short") << "Short title"
                               << "One line." << false;
        QTest::newRow("words, pages long") << QString(QStringLiteral("word ")).repeated(4000)
                                           << QString(QStringLiteral("text ")).repeated(4000) << true;
        QTest::newRow("one endless word") << QString(QStringLiteral("x")).repeated(50000)
                                          << QString(QStringLiteral("m")).repeated(50000) << true;
        QTest::newRow("narrow letters") << QString(QStringLiteral("i")).repeated(50000)
                                        << QString(QStringLiteral("l")).repeated(50000) << true;
        // The wide letters come first, so the number of characters per line guessed from them is
        // too small for the narrow ones after them. The check that lines are well filled would
        // catch such a guess.
        QTest::newRow("narrow letters after wide ones")
            << QString(QStringLiteral("W")).repeated(30) + QString(QStringLiteral("i")).repeated(50000)
            << QString(QStringLiteral("M")).repeated(40) + QString(QStringLiteral(".")).repeated(50000)
            << true;
        // Thousands of characters that take no width: the text still fits on one line. Its length
        // alone must not decide that it is cut.
        QTest::newRow("zero-width marks after a word")
            << QString(QStringLiteral("Title ")) + QString(QChar(0x200B)).repeated(5000) +
                   QString(QStringLiteral(" end"))
            << QString(QStringLiteral("Text ")) + QString(QChar(0x200B)).repeated(5000) << false;
    }
    void longTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QFETCH(bool, elided);
        Task t = task();
        t.title = title;
        t.description = description;
        const TaskCardLayout l = layout(t);
        const QChar ellipsis(0x2026);
        // A text that overflows takes all the lines it may have, three for the title and two for
        // the description, and only the last may end in the ellipsis.
        QCOMPARE(l.titleLines.size(), elided ? 3 : 1);
        QCOMPARE(l.descriptionLines.size(), elided ? 2 : 1);
        QCOMPARE(l.titleLines.last().text.endsWith(ellipsis), elided);
        QCOMPARE(l.descriptionLines.last().text.endsWith(ellipsis), elided);
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        // Each text is measured in the font it is laid out with, as the title's and the
        // description's differ.
        for (const auto& [lines, font] :
             {std::pair{l.titleLines, style.title}, std::pair{l.descriptionLines, style.small}}) {
            const QFontMetricsF metrics(font);
            for (const TaskCardLayout::Text& line : lines) {
                const qreal used = metrics.horizontalAdvance(line.text);
                // Half a pixel is allowed for rounding. Beyond that a line would run out of its
                // rectangle.
                QVERIFY2(used <= line.rect.width() + 0.5, qPrintable(line.text.left(40)));
                // Cut texts have more to show, so each line, the last included, must use over 80
                // percent of its width. A text that fits may be as short as it likes.
                if (elided)
                    QVERIFY2(used > 0.8 * line.rect.width(), qPrintable(line.text.left(40)));
            }
        }
    }

    // A description of pages is converted to plain text from its start
    // only; the card's lines read as they would from the whole of it, also
    // where fenced code or a run without line ends reaches past the part
    // converted first.
    void longDescriptionsShowTheirStart_data()
    {
        QTest::addColumn<QString>("description");
        // Most rows are sized by this limit, so they still reach past it if it changes.
        const qsizetype whole = TaskCardLayout::convertedWhole;
        QTest::newRow("words")
            << QString(QStringLiteral("**Plan** the [launch](https://e.org) now. ")).repeated(30'000);
        QTest::newRow("lines") << QString(QStringLiteral("- [ ] step of the plan\n")).repeated(20'000);
        QTest::newRow("one word") << QString(QStringLiteral("x")).repeated(3 * whole);
        // A code line has 11 characters, so whole / 5 of them make about 2.2 times the limit. The
        // first words to show stand beyond all of it.
        QTest::newRow("code past the first cut, then text")
            << QStringLiteral("```\n") + QString(QStringLiteral("int x = 1;\n")).repeated(whole / 5) +
                   QStringLiteral("```\nAfter the code, words. ") +
                   QString(QStringLiteral("more ")).repeated(whole);
        QTest::newRow("fence open across the cut")
            << QString(QStringLiteral("text ")).repeated(whole / 5 - 1) + QStringLiteral("```\n") +
                   QString(QStringLiteral("code\n")).repeated(10) + QStringLiteral("```\n") +
                   QString(QStringLiteral("tail ")).repeated(whole);
        // Nothing closes the code, so reading on never finds its end, however much is converted.
        QTest::newRow("code that never closes")
            << QStringLiteral("Intro. ```\n") + QString(QStringLiteral("int x = 1;\n")).repeated(whole);
        // A comment line has 9 characters, so these make about 2.25 times the limit before the
        // first word. A start of that length gives nothing to fill the lines with.
        QTest::newRow("little to show at first")
            << QString(QStringLiteral("<!-- -->\n")).repeated(whole / 4) +
                   QString(QStringLiteral("Finally words. ")).repeated(whole / 10);
    }
    void longDescriptionsShowTheirStart()
    {
        QFETCH(QString, description);
        // A description within the limit would not exercise the shortened conversion, and the
        // comparison below would prove nothing.
        QVERIFY(description.size() > TaskCardLayout::convertedWhole);
        Task t = task();
        t.description = description;
        // Handed to build by address, so it has to live until the last layout made from it.
        const QString whole = MarkdownPlainText::convert(description);
        const TaskCardStyle style = TaskCardStyle::forZoom(1.0);
        // A wider card shows more of the text and so needs more of the description converted: a
        // line at 1200 holds about four times what it does at 300.
        for (const qreal width : {160.0, 300.0, 1200.0}) {
            const TaskCardLayout expected = TaskCardLayout::build(t, width, style, false, {}, false, &whole);
            const TaskCardLayout shown = TaskCardLayout::build(t, width, style, false, {}, false);
            QCOMPARE(shown.descriptionLines.size(), expected.descriptionLines.size());
            for (qsizetype i = 0; i < shown.descriptionLines.size(); ++i)
                QCOMPARE(shown.descriptionLines.at(i).text, expected.descriptionLines.at(i).text);
        }
        // The spoken description works from the task's text as well as the lines, so it is
        // compared separately.
        QCOMPARE(TaskCardPainter::accessibleDescription(TaskCardLayout::build(t, 300, style, false), t),
                 TaskCardPainter::accessibleDescription(
                     TaskCardLayout::build(t, 300, style, false, {}, false, &whole), t));
    }

    // The reviewer capsule names the one member among the reviewers and
    // counts otherwise; one reviewer's tooltip is singular.
    void reviewerSummary()
    {
        Task t = task();
        BoardMember named;
        named.id = QStringLiteral("u1");
        named.name = QStringLiteral("Grace");
        BoardMember mailOnly;
        mailOnly.id = QStringLiteral("u2");
        mailOnly.email = QStringLiteral("g@example.org");
        // Without reviewers the summary is an invitation to assign one, even though the board has
        // members.
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {named}), QStringLiteral("Assign reviewer"));
        t.reviewers = QStringList{QStringLiteral("u1")};
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {named}), QStringLiteral("Grace"));
        // The capsule appears because reviewers are asked for here; the bare task, laid out
        // without them, has none.
        const TaskCardLayout l = layout(t, 2.0, true, {named});
        QVERIFY(l.reviewerCapsule);
        QCOMPARE(l.reviewerCapsule->height(), 22.0); // not zoomed
        QCOMPARE(TaskCardPainter::partAt(l, l.reviewerCapsule->center()), TaskCardPart::reviewerCapsule);
        QCOMPARE(TaskCardPainter::toolTip(l, t, TaskCardPart::reviewers), QStringLiteral("1 code reviewer"));
        // This member has no name, so the e-mail address stands in for it.
        t.reviewers = QStringList{QStringLiteral("u2")};
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {mailOnly}), QStringLiteral("g@example.org"));
        // A reviewer who is no member of the board is only counted.
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {}), QStringLiteral("1 reviewers"));
        // Of several reviewers, one member among them is named; two or more
        // are counted.
        t.reviewers = QStringList{QStringLiteral("u1"), QStringLiteral("u2"), QStringLiteral("u3")};
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {named}), QStringLiteral("Grace"));
        // Two of the three are members, so neither is named. The count is of all reviewers, 3, not
        // of the 2 found among the members.
        QCOMPARE(TaskCardPainter::reviewerSummary(t, {named, mailOnly}), QStringLiteral("3 reviewers"));
    }

    // Everything but radii and borders scales with the zoom.
    void zoomScalesSizes()
    {
        const TaskCardStyle two = TaskCardStyle::forZoom(2.0);
        QCOMPARE(two.title.pixelSize(), 26);
        QCOMPARE(two.small.pixelSize(), 20);
        QCOMPARE(two.padding, 20.0);
        QCOMPARE(two.rowSpacing, 12.0);
        const TaskCardLayout one = layout(task(), 1.0);
        const TaskCardLayout twice = layout(task(), 2.0);
        // Not quite twice, since borders keep their width and font heights need not double
        // exactly.
        QVERIFY(twice.size.height() > 1.8 * one.size.height());
        // The title starts at the card's padding, 20 at this zoom.
        QCOMPARE(twice.titleLines.first().rect.left(), 20.0);
    }

    // White labels get black text, others white; no colour falls back to
    // the accent; no name reads "Label".
    void labelChip()
    {
        QImage image(200, 40, QImage::Format_ARGB32);
        for (const auto& [color, text] : {std::pair{QStringLiteral("#FFFFFF"), QColor(Qt::black)},
                                          std::pair{QStringLiteral("#112233"), QColor(Qt::white)}}) {
            // Clears the chip of the round before, so its text cannot be found again in this one.
            image.fill(Qt::transparent);
            QPainter painter(&image);
            // Broad letters at twice the size have strokes thick enough to hold pixels of the pure
            // text colour, not just the blends along their edges.
            const TaskLabel l = label(QStringLiteral("x"), QStringLiteral("WWWW"), color);
            const QSizeF size = labelChipSize(l, 2.0);
            paintLabelChip(painter, QRectF(QPointF(0, 0), size), l, 2.0, QPalette());
            painter.end();
            bool found = false;
            // The margins keep the search inside the chip. QColor made from a pixel value drops
            // its alpha, so a transparent pixel outside the rounded ends would read as black and
            // pass for the black text.
            for (int x = 14; x < size.width() - 14 && !found; ++x)
                for (int y = 4; y < size.height() - 4 && !found; ++y)
                    found = QColor(image.pixel(x, y)) == text;
            QVERIFY2(found, qPrintable(color));
        }
        // Holds both when an empty name leaves the chip narrower and when it is shown like a
        // missing one; the pixel taken off allows for equal widths.
        QVERIFY(labelChipSize(label(QStringLiteral("x")), 1.0).width() >
                labelChipSize(label(QStringLiteral("x"), QStringLiteral("")), 1.0).width() - 1);
    }

    void gridColumns_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("zoom");
        QTest::addColumn<int>("columns");
        // The same 800 at three zooms: columns widen with the zoom, so fewer fit, 6 at 0.5, 3 at
        // 1.0 and 1 at 2.0.
        QTest::newRow("800 at 1.0") << 800.0 << 1.0 << 3;
        QTest::newRow("800 at 2.0") << 800.0 << 2.0 << 1;
        QTest::newRow("800 at 0.5") << 800.0 << 0.5 << 6;
        // The edge case: a width that two columns fill exactly counts as room for both.
        QTest::newRow("exactly two") << 528.0 << 1.0 << 2;
        // The count never falls to zero, so a view too narrow for one column still has one.
        QTest::newRow("narrower than one") << 100.0 << 1.0 << 1;
    }
    void gridColumns()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, zoom);
        QFETCH(int, columns);
        QCOMPARE(GridBoardView::columnsFor(width, zoom), columns);
    }
};

} // namespace tst_TaskCardPainter

// Outside the namespace, hence the qualified name. The class is declared in this source file, so
// its moc output has to be included after it.
ZELVANE_TEST_MAIN(tst_TaskCardPainter::TestTaskCardPainter)
#include "tst_TaskCardPainter.moc"
