// Data shown on controls: an "&" in a name stays an "&" (no mnemonic that a
// key could press), and widgets given a role are heard with it.

#include "TestMain.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ControlText.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace zelvane;

namespace tst_ControlText {

// Both tests ask Qt's accessibility interface of a live widget, so they check what a screen reader
// is given, not the string or role passed in.
class TestControlText : public QObject {
    Q_OBJECT

private slots:
    void ampersandsShowAndPressNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one ampersand") << "R&D"
                                       << "R&D";
        // Qt draws "&&" in a control's text as a single "&", so both survive only if each is
        // doubled.
        QTest::newRow("already doubled") << "Tom && Jerry"
                                         << "Tom && Jerry";
        QTest::newRow("at the end") << "Q&"
                                    << "Q&";
        QTest::newRow("none") << "Dana Demo"
                              << "Dana Demo";
    }

    void ampersandsShowAndPressNothing()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);

        QWidget window;
        auto* box = new QCheckBox(controlText(name), &window);
        new QVBoxLayout(&window);
        window.layout()->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // What a screen reader reads is what the control shows.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), shown);

        // Alt plus the letter after an "&" must not tick the box.
        const qsizetype amp = name.indexOf(QLatin1Char('&'));
        // "R&D" gives index 1 and the key D; "Tom && Jerry" gives the second "&" as the key. "Q&"
        // has nothing after the "&" and "Dana Demo" has none, so no key is pressed.
        if (amp >= 0 && amp + 1 < name.size()) {
            const QChar key = name.at(amp + 1).toUpper();
            // Sent to the window, not the box, so that only a mnemonic could carry it to the box.
            QTest::keyClick(&window, key.toLatin1(), Qt::AltModifier);
            QVERIFY(!box->isChecked());
        }
    }

    void rolesAreHeard()
    {
        QWidget window;
        // The label's name comes from its own text, and has to survive the change of role.
        auto* title = new ThemedLabel(QStringLiteral("Details"), &Theme::primary, &window);
        setAccessibleRole(title, QAccessible::Heading);
        auto* panel = new QWidget(&window);
        // A bare widget has no text to be named by, so its name is set explicitly.
        panel->setAccessibleName(QStringLiteral("Task"));
        setAccessibleRole(panel, QAccessible::Dialog);
        // Given no role, to show that a label beside the others keeps Qt's own, StaticText.
        auto* plain = new QLabel(QStringLiteral("Body"), &window);

        QAccessibleInterface* heading = QAccessible::queryAccessibleInterface(title);
        QCOMPARE(heading->role(), QAccessible::Heading);
        QCOMPARE(heading->text(QAccessible::Name), QStringLiteral("Details"));
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(panel);
        QCOMPARE(dialog->role(), QAccessible::Dialog);
        QCOMPARE(dialog->text(QAccessible::Name), QStringLiteral("Task"));
        QCOMPARE(QAccessible::queryAccessibleInterface(plain)->role(), QAccessible::StaticText);
    }
};

} // namespace tst_ControlText

ZELVANE_TEST_MAIN(tst_ControlText::TestControlText)
#include "tst_ControlText.moc"
