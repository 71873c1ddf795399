// Every date the screens show, written as the user's locale writes it: the
// card's abbreviated date, the preview's and a comment's date and time, the
// date picker and the full task view's numeric date with the year in full.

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
using namespace Qt::Literals::StringLiterals;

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
        QTest::newRow("en_US") << u"en_US"_s << u"Mar 14, 2025"_s << u"Mar 14, 2025 3:04 PM"_s
                               << u"3/14/2025"_s;
        QTest::newRow("en_GB") << u"en_GB"_s << u"14 Mar 2025"_s << u"14 Mar 2025 15:04"_s << u"14/03/2025"_s;
        QTest::newRow("de_DE") << u"de_DE"_s << u"14. März 2025"_s << u"14. März 2025 15:04"_s
                               << u"14.03.2025"_s;
        QTest::newRow("ja_JP") << u"ja_JP"_s << u"2025年3月14日"_s << u"2025年3月14日 15:04"_s
                               << u"2025/03/14"_s;
    }
    void everyDateInTheLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, card);
        QFETCH(QString, dateTime);
        QFETCH(QString, numeric);
        QLocale::setDefault(QLocale(locale));
        const QString created = u"2025-03-14T15:04:00Z"_s;

        Task task;
        task.id = u"t1"_s;
        task.title = u"Title"_s;
        task.createdAt = created;
        QCOMPARE(TaskCardPainter::dateText(task), card);
        QCOMPARE(TaskPreviewView::formatted(created), dateTime);

        TaskComment comment;
        comment.id = u"c1"_s;
        comment.createdAt = created;
        APIClient api;
        CommentRow row(comment, api);
        QCOMPARE(row.findChild<QLabel*>(u"commentTime"_s)->text(), dateTime);

        // The header and the details cards.
        QCOMPARE(FullTaskWidgets::formattedDate(created), std::optional<QString>(numeric));

        OptionalDateField field(u"Start date"_s);
        field.setValue(u"2025-03-14"_s);
        QCOMPARE(field.findChild<QDateEdit*>(u"datePicker"_s)->text(), numeric);
    }

private:
    const QLocale m_locale;
};

QTEST_MAIN(TestDatesOnScreen)
#include "tst_DatesOnScreen.moc"
