// Tooltips made from data show the text as typed: markup in a name is never
// read as rich text.

#include "TestMain.h"
#include "ui/kit/PlainToolTip.h"

#include <QAccessible>
#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

using namespace zelvane;

namespace tst_PlainToolTip {

namespace {

// The text a tooltip shows, read as Qt reads it: as rich text when it looks
// like markup.
QString shown(const QString& tip)
{
    if (!Qt::mightBeRichText(tip))
        return tip;
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

} // namespace

class TestPlainToolTip : public QObject {
    Q_OBJECT

private slots:
    void showsTheTextAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("bold tag") << "<b>Ada</b> Lovelace";
        QTest::newRow("image that would load") << "<img src=\"https://tracker.example/pixel.png\">notes.txt";
        QTest::newRow("link") << "<a href=\"https://evil.example\">Open me</a>";
        QTest::newRow("ampersand and entity") << "Tom & Jerry &amp; &lt;co&gt;";
        QTest::newRow("line breaks stay") << "Fix the parser\nIt dropped the last line";
        QTest::newRow("plain name") << "report-2024.pdf";
    }
    void showsTheTextAsTyped()
    {
        QFETCH(QString, text);
        const QString tip = plainToolTip(text);
        QCOMPARE(shown(tip), text);

        // Shown by Qt's own tooltip as given.
        QWidget widget;
        widget.resize(200, 100);
        widget.setToolTip(tip);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), widget.mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(&widget, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(shown(QToolTip::text()), text);
        QToolTip::hideText();
    }

    void emptyTextGivesNoTooltip() { QVERIFY(plainToolTip(QString()).isEmpty()); }

    // A screen reader takes the tooltip as the description: it hears the
    // text the tooltip shows, not the markup that makes it show so; a
    // description of the widget's own stays.
    void describedAsPlainText_data() { showsTheTextAsTyped_data(); }
    void describedAsPlainText()
    {
        QFETCH(QString, text);
        QWidget widget;
        widget.setToolTip(plainToolTip(text));
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Description), text);

        // A later tooltip replaces it; one that is plain already is heard
        // as it stands.
        widget.setToolTip(plainToolTip(QStringLiteral("second ") + text));
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("second ") + text);
        widget.setToolTip(QStringLiteral("plain"));
        QCOMPARE(face->text(QAccessible::Description), QStringLiteral("plain"));

        QWidget described;
        described.setAccessibleDescription(QStringLiteral("Opens the file"));
        described.setToolTip(plainToolTip(text));
        QCOMPARE(QAccessible::queryAccessibleInterface(&described)->text(QAccessible::Description),
                 QStringLiteral("Opens the file"));
    }
};

} // namespace tst_PlainToolTip

ZELVANE_TEST_MAIN(tst_PlainToolTip::TestPlainToolTip)
#include "tst_PlainToolTip.moc"
