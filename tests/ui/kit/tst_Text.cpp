// Texts made by the kit's one factory: markup shows as typed, headings are
// heard as headings, theme colours follow the palette while a tint stays, and
// an elided line keeps its whole text for screen readers.

#include "TestMain.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_Text {

// Each test gives its labels a window on the stack as parent, so a label lives no longer than the
// test's window and its pointer must not be kept past it.
class TestText : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test and data row, also one that failed halfway, so an application-wide
    // palette set by one test can't leak into the next.
    void cleanup() { QApplication::setPalette(QPalette()); }

    void markupShowsAsTyped_data()
    {
        // The bool picks which kind of colour Text is built with, a fixed QColor or a Theme
        // function, so both ways are held to the same plain-text rule.
        QTest::addColumn<bool>("tinted");
        QTest::newRow("theme colour") << false;
        QTest::newRow("tint") << true;
    }

    void markupShowsAsTyped()
    {
        QFETCH(bool, tinted);
        // QLabel's default format would detect these tags and render them, so the name shows
        // whether the factory sets the format itself.
        const QString name = QStringLiteral("<b>Dana</b> & <a href=\"https://example.com\">co</a>");
        QWidget window;
        ThemedLabel* label =
            tinted ? Text(name, QColor(Qt::red)).make(&window) : Text(name, &Theme::ink).make(&window);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), name);
        QCOMPARE(QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name), name);
    }

    void headingsAreHeard()
    {
        QWidget window;
        auto* title =
            Text(QStringLiteral("Settings"), &Theme::ink).font(Theme::heading(18)).heading().make(&window);
        auto* body = Text(QStringLiteral("Body"), &Theme::muted).wrap().make(&window);
        // Qt keeps these interfaces in its own cache, so the test must not delete them.
        QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(title);
        QCOMPARE(heading->role(), QAccessible::Heading);
        QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Settings"));
        // StaticText is what a plain QLabel reports, so the heading role has to come from
        // heading() and not from the label type.
        QCOMPARE(QAccessible::queryAccessibleInterface(body)->role(), QAccessible::StaticText);
        QVERIFY(body->wordWrap());
        QVERIFY(!title->wordWrap());
    }

    void fontsAndOptions()
    {
        QWidget window;
        QFont parentFont = window.font();
        parentFont.setPixelSize(31);
        window.setFont(parentFont);

        // Without a style or font the label follows its parent's font, also later.
        auto* plain = Text(QStringLiteral("a"), &Theme::ink).make(&window);
        QCOMPARE(plain->font().pixelSize(), 31);
        // The second size tells inheriting from copying: a label that took the font once in make()
        // would pass at 31 and still be 31 here.
        parentFont.setPixelSize(33);
        window.setFont(parentFont);
        QCOMPARE(plain->font().pixelSize(), 33);
        QCOMPARE(plain->textInteractionFlags() & Qt::TextSelectableByMouse, Qt::NoTextInteraction);

        auto* caption = Text(QStringLiteral("b"), &Theme::muted)
                            .style(Theme::TextStyle::caption)
                            .semibold()
                            .make(&window);
        // Size and weight are compared one by one, because semibold() changes the weight of the
        // caption style and whole fonts need not be equal.
        QFont expected = Theme::font(Theme::TextStyle::caption);
        QCOMPARE(caption->font().pointSizeF(), expected.pointSizeF());
        QCOMPARE(caption->font().weight(), QFont::DemiBold);

        auto* address = Text(QStringLiteral("c"), &Theme::muted).selectable().make(&window);
        QVERIFY(address->textInteractionFlags() & Qt::TextSelectableByMouse);
    }

    void themeColoursFollowThePaletteAndTintsStay()
    {
        QPalette light;
        light.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
        light.setColor(QPalette::Window, QColor(0xf0, 0xf0, 0xf0));
        // Set before the window exists, so the labels are made under known colours and not under
        // those of the desktop.
        QApplication::setPalette(light);

        QWidget window;
        auto* themed = Text(QStringLiteral("ink"), &Theme::ink).make(&window);
        const QColor tint(0x12, 0x80, 0x40);
        auto* tinted = Text(QStringLiteral("tint"), tint).make(&window);
        QCOMPARE(themed->palette().color(QPalette::WindowText), QColor(0x10, 0x10, 0x10));
        QCOMPARE(tinted->palette().color(QPalette::WindowText), tint);

        QPalette dark = light;
        dark.setColor(QPalette::WindowText, QColor(0xee, 0xee, 0xee));
        dark.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
        QApplication::setPalette(dark);
        // The new palette may reach the label through events, so this retries while the event loop
        // runs. Waiting here also gives meaning to the tint checks below: by then the change has
        // arrived.
        QTRY_COMPARE(themed->palette().color(QPalette::WindowText), QColor(0xee, 0xee, 0xee));
        QCOMPARE(tinted->palette().color(QPalette::WindowText), tint);
        // A tint is pinned in every state, also when the text is disabled.
        QCOMPARE(tinted->palette().color(QPalette::Disabled, QPalette::WindowText), tint);
        // The rest of the palette still follows the window.
        QCOMPARE(tinted->palette().color(QPalette::Window), QColor(0x20, 0x20, 0x20));
    }

    void elidedLineKeepsTheWholeText()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        const QString branch = QStringLiteral("feature/a-very-long-branch-name-that-does-not-fit");
        ElidedLabel* line = Text(branch, &Theme::muted).style(Theme::TextStyle::caption).elided(&window);
        layout->addWidget(line);
        // At 80 pixels the branch name can't fit. The layout passes that width on to the label
        // once the window is shown.
        window.resize(80, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Eliding follows the layout and may come after the window is exposed, hence the retry.
        // 0x2026 is the ellipsis character, so text() holds the shortened line while fullText()
        // keeps the branch.
        QTRY_VERIFY(line->text().endsWith(QChar(0x2026)));
        QCOMPARE(line->fullText(), branch);
        QCOMPARE(QAccessible::queryAccessibleInterface(line)->text(QAccessible::Name), branch);
    }
};

} // namespace tst_Text

// The name is qualified because this line stands outside the namespace. The moc include has to
// follow the class, as Q_OBJECT is used in a .cpp file.
ZELVANE_TEST_MAIN(tst_Text::TestText)
#include "tst_Text.moc"
