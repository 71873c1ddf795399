// Every date the screens show, written as the user's locale writes it: the
// card's abbreviated date, the preview's and a comment's date and time, the
// date picker and the full task view's numeric date with the year in full.

#include "TestMain.h"
#include "core/api/APIClient.h"
#include "core/model/Task.h"
#include "core/model/TaskComment.h"
#include "ui/board/TaskCardPainter.h"
#include "ui/task/OptionalDateField.h"
#include "ui/task/TaskPreviewView.h"
#include "ui/workspace/CommentRow.h"
#include "ui/workspace/FullTaskWidgets.h"

#include <QDateEdit>
#include <QLabel>
#include <QTest>
#include <ctime>

using namespace zelvane;

namespace tst_DatesOnScreen {

class TestDatesOnScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // One zone for every row, so that the hour is the one written below.
        qputenv("TZ", "UTC");
        tzset();
    }
    void cleanup() { QLocale::setDefault(m_locale); }

    void everyDateInTheLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("dateTime");
        QTest::addColumn<QString>("numeric");
        QTest::newRow("en_US") << QStringLiteral("en_US") << QStringLiteral("Mar 14, 2025")
                               << QStringLiteral("Mar 14, 2025 3:04 PM") << QStringLiteral("3/14/2025");
        QTest::newRow("en_GB") << QStringLiteral("en_GB") << QStringLiteral("14 Mar 2025")
                               << QStringLiteral("14 Mar 2025 15:04") << QStringLiteral("14/03/2025");
        QTest::newRow("de_DE") << QStringLiteral("de_DE") << QStringLiteral("14. März 2025")
                               << QStringLiteral("14. März 2025 15:04") << QStringLiteral("14.03.2025");
        QTest::newRow("ja_JP") << QStringLiteral("ja_JP") << QStringLiteral("2025年3月14日")
                               << QStringLiteral("2025年3月14日 15:04") << QStringLiteral("2025/03/14");
    }
    void everyDateInTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, card);
        QFETCH(QString, dateTime);
        QFETCH(QString, numeric);
        QLocale::setDefault(QLocale(locale));
        const QString created = QStringLiteral("2025-03-14T15:04:00Z");

        Task task;
        task.id = QStringLiteral("t1");
        task.title = QStringLiteral("Title");
        task.createdAt = created;
        QCOMPARE(TaskCardPainter::dateText(task), card);
        QCOMPARE(TaskPreviewView::formatted(created), dateTime);

        TaskComment comment;
        comment.id = QStringLiteral("c1");
        comment.createdAt = created;
        APIClient api;
        CommentRow row(comment, api);
        QCOMPARE(row.findChild<QLabel*>(QStringLiteral("commentTime"))->text(), dateTime);

        // The header and the details cards.
        QCOMPARE(FullTaskWidgets::formattedDate(created), std::optional<QString>(numeric));

        OptionalDateField field(QStringLiteral("Start date"));
        field.setValue(QStringLiteral("2025-03-14"));
        QCOMPARE(field.findChild<QDateEdit*>(QStringLiteral("datePicker"))->text(), numeric);
    }

private:
    const QLocale m_locale;
};

} // namespace tst_DatesOnScreen

ZELVANE_TEST_MAIN(tst_DatesOnScreen::TestDatesOnScreen)
#include "tst_DatesOnScreen.moc"
