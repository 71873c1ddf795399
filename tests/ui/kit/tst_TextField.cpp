// The kit's text field: its clear button comes and goes with the text at
// once, and clearing reads as the user's own edit.

#include "TestMain.h"
#include "ui/kit/TextField.h"

#include <QAbstractAnimation>
#include <QAction>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace zelvane;

namespace tst_TextField {

class TestTextField : public QObject {
    Q_OBJECT

    static QToolButton* clearButton(TextField& field)
    {
        for (QToolButton* button : field.findChildren<QToolButton*>())
            if (button->defaultAction() &&
                button->defaultAction()->objectName() == QStringLiteral("clearTextAction"))
                return button;
        return nullptr;
    }

    static bool animating(const QWidget& widget)
    {
        for (const QAbstractAnimation* animation : widget.findChildren<QAbstractAnimation*>())
            if (animation->state() == QAbstractAnimation::Running)
                return true;
        return false;
    }

private slots:
    // Each keystroke is one repaint: the button shows with the first letter
    // and goes with the last, with no fade that repaints for frames after.
    void clearButtonFollowsTheTextAtOnce()
    {
        TextField field(QStringLiteral("Search"));
        field.setClearButtonEnabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QToolButton* button = clearButton(field);
        QVERIFY(button);
        QVERIFY(!button->isVisible());
        QTest::keyClick(&field, Qt::Key_A);
        QVERIFY(button->isVisible());
        QVERIFY(!animating(field));
        QTest::keyClick(&field, Qt::Key_Backspace);
        QVERIFY(!button->isVisible());
        QVERIFY(!animating(field));
        field.setText(QStringLiteral("set by the program"));
        QVERIFY(button->isVisible());
    }

    void clearingIsAnEdit()
    {
        TextField field;
        field.setClearButtonEnabled(true);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        QTest::keyClicks(&field, QStringLiteral("plan"));
        QSignalSpy edited(&field, &QLineEdit::textEdited);
        QToolButton* button = clearButton(field);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(field.text(), QString());
        QCOMPARE(edited.size(), 1);
        QCOMPARE(edited.first().first().toString(), QString());
        QVERIFY(!button->isVisible());
        // Switched off, the button is gone.
        field.setText(QStringLiteral("x"));
        field.setClearButtonEnabled(false);
        QVERIFY(!clearButton(field));
    }
};

} // namespace tst_TextField

ZELVANE_TEST_MAIN(tst_TextField::TestTextField)
#include "tst_TextField.moc"
