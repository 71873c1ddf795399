// scripts/check-rules.py on a copy of src/ with lines planted in files of
// their own: a line that breaks a written rule is named and fails the run; a
// line that keeps the rule adds nothing. The script runs once for all of them
// (starting it costs more than checking a file).

#include "TestMain.h"
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace tst_CheckRules {

namespace {

struct Planted {
    const char* name;
    const char* folder; // below src/
    const char* suffix;
    const char* line;
    const char* rule; // nullptr: the line keeps the rules
};

const Planted planted[] = {
    // Lines that break a rule.
    {"await outside settle", "ui/admin", ".cpp",
     "QCoro::Task<void> BoardSettingsPage::planted() { co_await m_store->refresh(); }",
     "an await outside settle in BoardSettingsPage::planted"},
    {"trimmed field text", "ui/admin", ".cpp",
     "bool BoardSettingsPage::planted() const { return m_name->text().trimmed().isEmpty(); }",
     "QString::trimmed() on a field's text"},
    {"trimmed field copy", "ui/task", ".cpp",
     "bool NewTaskView::planted() const { return m_title.trimmed().isEmpty(); }",
     "QString::trimmed() on a field's text"},
    {"hasFocus in paintEvent", "ui/board", ".cpp",
     "void ColumnHeader::paintEvent(QPaintEvent*) { if (hasFocus()) drawRing(); }",
     "hasFocus() in a paintEvent"},
    {"hasFocus in inline paintEvent", "ui/board", ".h",
     "struct Planted : QWidget { void paintEvent(QPaintEvent*) override { ring = hasFocus(); } };",
     "hasFocus() in a paintEvent"},
    {"message box in an area", "ui/board", ".cpp", "#include <QMessageBox>", "a QMessageBox outside ui/kit"},
    {"message box in core", "core/board", ".cpp", "void planted() { QMessageBox::warning(nullptr, {}, {}); }",
     "a QMessageBox outside ui/kit"},
    {"frozen theme colour", "ui/admin", ".cpp",
     "QLabel* BoardSettingsPage::planted() { return Text(QString(), Theme::muted(palette())).make(this); }",
     "a frozen theme colour"},
    {"trimmed local copy of field text", "ui/task", ".cpp",
     "bool NewTaskView::planted() const { const QString typed = m_title->text(); return "
     "typed.trimmed().isEmpty(); }",
     "QString::trimmed() on a field's text"},
    {"simplified then trimmed field text", "ui/admin", ".cpp",
     "bool BoardSettingsPage::planted() const { return m_name->text().simplified().trimmed().isEmpty(); }",
     "QString::trimmed() on a field's text"},
    {"hasFocus in a helper of paintEvent", "ui/board", ".cpp",
     "bool ColumnHeader::ringShown() const { return hasFocus(); }\n"
     "void ColumnHeader::paintEvent(QPaintEvent*) { if (ringShown()) drawRing(); }",
     "hasFocus() in a paintEvent"},
    {"new dialog in an area", "ui/board", ".cpp",
     "void ColumnView::planted() { auto* d = new QDialog(this); d->show(); }", "a dialog outside ui/kit"},
    {"input dialog in an area", "ui/sidebar", ".cpp",
     "QString Sidebar::planted() { return QInputDialog::getText(this, {}, {}); }", "a dialog outside ui/kit"},
    {"frozen theme colour in a lambda", "ui/admin", ".cpp",
     "void BoardSettingsPage::planted() { const QColor ink = Theme::ink(palette()); "
     "connect(m_store, &BoardStore::changed, this, [this, ink] { m_title->setColor(ink); }); }",
     "a frozen theme colour"},
    {"literal date pattern", "ui/board", ".cpp", "const QString planted = QStringLiteral(\"d MMM yyyy\");",
     "a literal date pattern"},
    {"literal time pattern", "ui/board", ".cpp", "const QString planted = QStringLiteral(\"HH:mm\");",
     "a literal date pattern"},
    // Lines that keep them.
    {"settled await", "ui/admin", ".cpp",
     "QCoro::Task<void> BoardSettingsPage::planted() { co_await m_requests.settle(m_store->refresh()); }",
     nullptr},
    {"await in a ticket-checked write", "ui/task", ".cpp",
     "QCoro::Task<void> NewTaskView::runCreate(int) { co_await m_store->refresh(); }", nullptr},
    {"await in a static member coroutine", "ui/admin", ".cpp",
     "QCoro::Task<void> BoardMembersPage::memberWrite(int) { co_await m_store->refresh(); }", nullptr},
    {"trimmed with core/text", "ui/admin", ".cpp",
     "bool BoardSettingsPage::planted() const { return trimBlanks(m_name->text()).isEmpty(); }", nullptr},
    {"hasFocus outside paintEvent", "ui/board", ".cpp",
     "void ColumnHeader::focusInEvent(QFocusEvent*) { if (hasFocus()) update(); }", nullptr},
    {"message box in the kit", "ui/kit", ".cpp", "#include <QMessageBox>", nullptr},
    {"theme role and font", "ui/admin", ".cpp",
     "QLabel* BoardSettingsPage::planted() { return Text(QString(), "
     "&Theme::muted).font(Theme::heading(14)).make(this); }",
     nullptr},
    {"hasFocus in a helper nothing paints with", "ui/board", ".cpp",
     "bool ColumnHeader::ringShown() const { return hasFocus(); }\n"
     "void ColumnHeader::focusInEvent(QFocusEvent*) { if (ringShown()) update(); }",
     nullptr},
    {"simplified one-line name", "ui/markdown", ".cpp",
     "void MarkdownView::planted() { setAccessibleName(m_body->toPlainText().simplified()); }", nullptr},
    {"file dialog in an area", "ui/board", ".cpp",
     "void BoardExporter::planted() { auto* d = new QFileDialog(this); d->open(); }", nullptr},
    {"theme colour read as it paints", "ui/admin", ".cpp",
     "void BoardSettingsPage::planted() { connect(m_store, &BoardStore::changed, this, "
     "[this] { m_title->setColor(Theme::ink(palette())); }); }",
     nullptr},
    {"comment", "ui/board", ".cpp", "// co_await x; m_name->text().trimmed(); QMessageBox; \"d MMM yyyy\"",
     nullptr},
    {"date pattern in core", "core/task", ".cpp", "const QString planted = QStringLiteral(\"yyyy-MM-dd\");",
     nullptr},
};

// The planted file of row `i`, below src/.
QString plantedFile(qsizetype i)
{
    // Row 0 gives "ui/admin/Planted0.cpp" and row 4 "ui/board/Planted4.h". The same string is the
    // path written to, the argument to the script and the key in m_findings, so the three must
    // keep agreeing.
    const Planted& p = planted[i];
    return QStringLiteral("%1/Planted%2%3").arg(QLatin1String(p.folder)).arg(i).arg(QLatin1String(p.suffix));
}

} // namespace

// initTestCase() plants the files, runs the script and sorts its output by file; plantedLine()
// then only looks up its own row's share. The rows don't change that result, so they can run alone
// or in any order.
class TestCheckRules : public QObject {
    Q_OBJECT

    QTemporaryDir m_copy;
    // Starts at a value that is neither success nor the 1 that plantedLine() expects, so it can't
    // pass for a result before the script has run.
    int m_exitCode = -1;
    QHash<QString, QStringList> m_findings; // by planted file

private slots:
    void initTestCase()
    {
        // A check that fails in this function ends it early, and Qt Test then skips the rows
        // instead of comparing them with an empty result.
        QVERIFY(m_copy.isValid());
        const QString src = m_copy.filePath(QStringLiteral("src"));
        // The target doesn't exist yet, so cp makes it the copy itself; with a folder already
        // there, the files would land in src/src.
        QCOMPARE(QProcess::execute(QStringLiteral("cp"),
                                   {QStringLiteral("-R"), QStringLiteral(ZELVANE_SOURCE_DIR "/src"), src}),
                 0);
        QStringList arguments{QStringLiteral(ZELVANE_SOURCE_DIR "/scripts/check-rules.py"), src};
        for (qsizetype i = 0; i < qsizetype(std::size(planted)); ++i) {
            // The file is closed at the end of each turn of the loop, which puts its text on disk
            // before the script starts.
            QFile file(src + u'/' + plantedFile(i));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(planted[i].line) + '\n');
            // Passed relative to src/, as the copy's root is already the first argument after the
            // script.
            arguments.append(plantedFile(i));
        }
        QProcess script;
        script.start(QStringLiteral("python3"), arguments);
        // Four minutes, as the default wait of 30 seconds could cut a slow run short. A python3
        // that can't be started fails here too.
        QVERIFY(script.waitForFinished(240'000));
        m_exitCode = script.exitCode();
        const QString output = QString::fromUtf8(script.readAllStandardOutput());
        for (const QString& finding : output.split(u'\n', Qt::SkipEmptyParts)) {
            // "src/ui/admin/Planted0.cpp:1: ..." is cut at the first colon and loses "src/",
            // leaving "ui/admin/Planted0.cpp", the key its row looks up. Output about another file
            // lands under a key that no row reads.
            const QString file = finding.section(u':', 0, 0).mid(QStringLiteral("src/").size());
            m_findings[file].append(finding);
        }
    }

    void plantedLine_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("rule");
        // A null rule becomes an empty string, which plantedLine() takes to mean that no finding
        // is expected.
        for (qsizetype i = 0; i < qsizetype(std::size(planted)); ++i)
            QTest::newRow(planted[i].name)
                << plantedFile(i) << (planted[i].rule ? QString::fromLatin1(planted[i].rule) : QString());
    }
    void plantedLine()
    {
        QFETCH(QString, file);
        QFETCH(QString, rule);
        // value() gives an empty list for a file the script didn't mention.
        const QStringList findings = m_findings.value(file);
        if (rule.isEmpty()) {
            // The exit code isn't compared here: the run is shared with the rows that break rules,
            // so it is expected to be 1 even when this line is fine.
            QCOMPARE(findings, QStringList());
            return;
        }
        // The line named, with its rule, and the run failed.
        QCOMPARE(findings.size(), 1);
        // For row 0 the finding must begin with "src/ui/admin/Planted0.cpp:1: ". The size check
        // above has already returned if the list is empty, so first() has an element to read.
        QVERIFY2(findings.first().startsWith(QStringLiteral("src/%1:1: ").arg(file)),
                 qPrintable(findings.first()));
        QVERIFY2(findings.first().contains(rule), qPrintable(findings.first()));
        QCOMPARE(m_exitCode, 1);
    }
};

} // namespace tst_CheckRules

ZELVANE_GUILESS_TEST_MAIN(tst_CheckRules::TestCheckRules)
#include "tst_CheckRules.moc"
