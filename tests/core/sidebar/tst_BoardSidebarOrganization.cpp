#include "core/platform/Settings.h"
#include "core/sidebar/BoardSidebarOrganization.h"
#include "core/sidebar/SidebarArrangement.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

using Assignments = QHash<QString, QString>;
using OptText = std::optional<QString>;

namespace {

Board board(const QString& id, const QString& name, OptText repo = std::nullopt)
{
    Board b;
    b.id = id;
    b.name = name;
    b.githubRepo = repo;
    return b;
}

QStringList ids(const QList<Board>& boards)
{
    QStringList out;
    for (const Board& b : boards)
        out.append(b.id);
    return out;
}

// Two folders, F1 "Clients" and F2 "Internal" (collapsed).
BoardSidebarOrganization twoFolders(QStringList order = {}, Assignments assignments = {})
{
    return BoardSidebarOrganization{
        order, {{u"F1"_s, u"Clients"_s, false}, {u"F2"_s, u"Internal"_s, true}}, assignments};
}

} // namespace

class TestBoardSidebarOrganization : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;

private slots:
    void initTestCase() { Settings::useFolder(m_dir.path()); }
    void init()
    {
        // The application's own settings, as the list uses them.
        m_settings = std::make_unique<QSettings>();
        m_settings->clear();
    }

    void orderedIDs_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing stored") << QStringList{} << QStringList{u"b1"_s, u"b2"_s, u"b3"_s}
                                        << QStringList{u"b1"_s, u"b2"_s, u"b3"_s};
        QTest::newRow("stored first, rest in list order")
            << QStringList{u"b3"_s, u"b1"_s} << QStringList{u"b1"_s, u"b2"_s, u"b3"_s}
            << QStringList{u"b3"_s, u"b1"_s, u"b2"_s};
        QTest::newRow("stale ids skipped") << QStringList{u"gone"_s, u"b2"_s} << QStringList{u"b1"_s, u"b2"_s}
                                           << QStringList{u"b2"_s, u"b1"_s};
        QTest::newRow("duplicates once")
            << QStringList{u"b2"_s, u"b2"_s} << QStringList{u"b1"_s, u"b2"_s, u"b1"_s}
            << QStringList{u"b2"_s, u"b1"_s};
        QTest::newRow("no boards") << QStringList{u"b1"_s} << QStringList{} << QStringList{};
    }
    void orderedIDs()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, available);
        QFETCH(QStringList, expected);
        QCOMPARE((BoardSidebarOrganization{order, {}, {}}.orderedIDs(available)), expected);
    }

    void move_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<Assignments>("assignments");
        QTest::addColumn<QString>("id");
        QTest::addColumn<OptText>("folder");
        QTest::addColumn<OptText>("before");
        QTest::addColumn<QStringList>("expectedOrder");
        QTest::addColumn<Assignments>("expectedAssignments");
        const QStringList none;
        QTest::newRow("b2 before b1 in Ungrouped")
            << none << Assignments{} << u"b2"_s << OptText{} << OptText{u"b1"_s}
            << QStringList{u"b2"_s, u"b1"_s, u"b3"_s} << Assignments{};
        QTest::newRow("into a folder, no before: last")
            << none << Assignments{{u"b1"_s, u"F1"_s}} << u"b3"_s << OptText{u"F1"_s} << OptText{}
            << QStringList{u"b1"_s, u"b2"_s, u"b3"_s} << Assignments{{u"b1"_s, u"F1"_s}, {u"b3"_s, u"F1"_s}};
        QTest::newRow("before a board of another section")
            << none << Assignments{{u"b1"_s, u"F1"_s}} << u"b3"_s << OptText{} << OptText{u"b1"_s}
            << QStringList{u"b3"_s, u"b1"_s, u"b2"_s} << Assignments{{u"b1"_s, u"F1"_s}};
        QTest::newRow("to Ungrouped drops the entry")
            << none << Assignments{{u"b2"_s, u"F2"_s}} << u"b2"_s << OptText{} << OptText{}
            << QStringList{u"b1"_s, u"b3"_s, u"b2"_s} << Assignments{};
        QTest::newRow("unknown board: nothing")
            << QStringList{u"b3"_s} << Assignments{{u"x"_s, u"F1"_s}} << u"x"_s << OptText{} << OptText{}
            << QStringList{u"b3"_s} << Assignments{{u"x"_s, u"F1"_s}};
        QTest::newRow("unknown folder: nothing")
            << QStringList{u"b3"_s} << Assignments{} << u"b1"_s << OptText{u"F9"_s} << OptText{}
            << QStringList{u"b3"_s} << Assignments{};
        QTest::newRow("before itself or unknown: end")
            << none << Assignments{} << u"b1"_s << OptText{} << OptText{u"b1"_s}
            << QStringList{u"b2"_s, u"b3"_s, u"b1"_s} << Assignments{};
        QTest::newRow("before the board below: same order")
            << none << Assignments{} << u"b1"_s << OptText{} << OptText{u"b2"_s}
            << QStringList{u"b1"_s, u"b2"_s, u"b3"_s} << Assignments{};
        QTest::newRow("stale ids leave the order")
            << QStringList{u"gone"_s, u"b3"_s} << Assignments{} << u"b1"_s << OptText{} << OptText{u"zz"_s}
            << QStringList{u"b3"_s, u"b2"_s, u"b1"_s} << Assignments{};
    }
    void move()
    {
        QFETCH(QStringList, order);
        QFETCH(Assignments, assignments);
        QFETCH(QString, id);
        QFETCH(OptText, folder);
        QFETCH(OptText, before);
        QFETCH(QStringList, expectedOrder);
        QFETCH(Assignments, expectedAssignments);
        BoardSidebarOrganization org = twoFolders(order, assignments);
        org.move(id, folder, before, {u"b1"_s, u"b2"_s, u"b3"_s});
        QCOMPARE(org.order, expectedOrder);
        QCOMPARE(org.assignments, expectedAssignments);
        QCOMPARE(org.folders, twoFolders().folders);
    }

    void folderOperations()
    {
        BoardSidebarOrganization org = twoFolders(
            {u"b1"_s, u"b2"_s, u"b3"_s}, {{u"b1"_s, u"F1"_s}, {u"b3"_s, u"F1"_s}, {u"b2"_s, u"F2"_s}});

        // Deleting keeps the boards' places and makes them ungrouped.
        org.deleteFolder(u"F1"_s);
        QCOMPARE(org.folders.size(), 1);
        QCOMPARE(org.assignments, (Assignments{{u"b2"_s, u"F2"_s}}));
        QCOMPARE(org.order, (QStringList{u"b1"_s, u"b2"_s, u"b3"_s}));
        const BoardSidebarOrganization before = org;
        org.deleteFolder(u"nope"_s);
        QCOMPARE(org, before);

        // Creating trims, and a blank name makes nothing.
        QCOMPARE(org.createFolder(u" \n\t "_s), std::nullopt);
        const OptText created = org.createFolder(u"  Clients \n"_s);
        QVERIFY(created);
        QVERIFY(QRegularExpression(u"^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"_s)
                    .match(*created)
                    .hasMatch());
        QCOMPARE(org.folders.last(), (SidebarFolder{*created, u"Clients"_s, false}));
        QCOMPARE(org.order, before.order);
        QCOMPARE(org.assignments, before.assignments);

        // Renaming keeps id, place and collapsed; a vanished folder is made anew.
        org.renameFolder(u"F2"_s, u"  Inner "_s);
        QCOMPARE(org.folders.first(), (SidebarFolder{u"F2"_s, u"Inner"_s, true}));
        org.renameFolder(u"F2"_s, u"   "_s);
        QCOMPARE(org.folders.first().name, QString(u"Inner"_s));
        org.renameFolder(u"gone"_s, u"Again"_s);
        QCOMPARE(org.folders.size(), 3);
        QCOMPARE(org.folders.last().name, QString(u"Again"_s));
        QVERIFY(org.folders.last().id != u"gone"_s);

        org.toggleCollapsed(u"F2"_s);
        QCOMPARE(org.folders.first().collapsed, false);
        const BoardSidebarOrganization afterToggle = org;
        org.toggleCollapsed(u"nope"_s);
        QCOMPARE(org, afterToggle);
    }

    void storedForm()
    {
        const BoardSidebarOrganization org{
            {u"b1"_s, u"b2"_s}, {{u"F1"_s, u"Clients"_s, false}}, {{u"b2"_s, u"F1"_s}}};
        const QByteArray json = org.toJson();
        QCOMPARE(json,
                 QByteArray(R"({"assignments":{"b2":"F1"},"folders":[{"collapsed":false,"id":"F1","name":)"
                            R"("Clients"}],"order":["b1","b2"]})"));
        QCOMPARE(BoardSidebarOrganization::fromJson(json), std::optional(org));
    }

    void readingStoredData_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Assignments>("assignments");
        QTest::newRow("extra members ignored")
            << QByteArray(R"({"order":[],"folders":[{"id":"F","name":"n","collapsed":true,"x":1}],)"
                          R"("assignments":{"b":"F"},"v":2})")
            << true << Assignments{{u"b"_s, u"F"_s}};
        QTest::newRow("assignment to a missing folder dropped")
            << QByteArray(R"({"order":["b"],"folders":[],"assignments":{"b":"F"}})") << true << Assignments{};
        QTest::newRow("malformed") << QByteArray(R"({"order":[)") << false << Assignments{};
        QTest::newRow("not an object") << QByteArray("[]") << false << Assignments{};
        QTest::newRow("no assignments")
            << QByteArray(R"({"order":[],"folders":[]})") << false << Assignments{};
        QTest::newRow("folder without collapsed")
            << QByteArray(R"({"order":[],"folders":[{"id":"F","name":"n"}],"assignments":{}})") << false
            << Assignments{};
        QTest::newRow("collapsed as a number")
            << QByteArray(R"({"order":[],"folders":[{"id":"F","name":"n","collapsed":0}],"assignments":{}})")
            << false << Assignments{};
        QTest::newRow("order holds a number")
            << QByteArray(R"({"order":[1],"folders":[],"assignments":{}})") << false << Assignments{};
        QTest::newRow("assignment to a number")
            << QByteArray(R"({"order":[],"folders":[],"assignments":{"b":1}})") << false << Assignments{};
        QTest::newRow("folders null")
            << QByteArray(R"({"order":[],"folders":null,"assignments":{}})") << false << Assignments{};
    }
    void readingStoredData()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(Assignments, assignments);
        const auto decoded = BoardSidebarOrganization::fromJson(json);
        QCOMPARE(decoded.has_value(), readable);
        if (decoded)
            QCOMPARE(decoded->assignments, assignments);

        // Through the settings: unreadable data is the empty arrangement and
        // stays stored as it was; it is logged and a copy is kept aside.
        m_settings->setValue(BoardSidebarOrganization::settingsKey(u"u1"_s), json);
        if (!readable)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(uR"(^Stored sidebar folders are unreadable )"_s
                                                    uR"(\(.+\); copied them to )"_s
                                                    uR"(board-sidebar-unreadable:u1$)"_s));
        const BoardSidebarOrganization loaded = BoardSidebarOrganization::load(u"u1"_s, *m_settings);
        QCOMPARE(loaded, decoded.value_or(BoardSidebarOrganization{}));
        QCOMPARE(m_settings->value(BoardSidebarOrganization::settingsKey(u"u1"_s)).toByteArray(), json);
        const QVariant copy = m_settings->value(BoardSidebarOrganization::unreadableKey(u"u1"_s));
        QCOMPARE(copy.isValid(), !readable);
        if (!readable)
            QCOMPARE(copy.toByteArray(), json);
    }

    // Unreadable folders vanish from the sidebar and the next change
    // overwrites them: their text is kept once under a key of its own that
    // the program never reads back.
    void unreadableStoredFoldersKeptAside()
    {
        const QString key = BoardSidebarOrganization::settingsKey(u"cy"_s);
        const QString aside = BoardSidebarOrganization::unreadableKey(u"cy"_s);
        QCOMPARE(aside, QStringLiteral("board-sidebar-unreadable:cy"));
        const QByteArray broken =
            R"({"order":["b1"],"folders":[{"id":"F1","name":"Clients"}],"assignments":{}})";
        m_settings->setValue(key, broken);

        SidebarArrangement model;
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(uR"(unreadable \(folders\[0\]\.collapsed: .+\); copied them to )"_s +
                               QRegularExpression::escape(aside) + u"$"_s));
        model.setUserID(QString(u"cy"_s));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->value(aside).toByteArray(), broken);

        // Shown again: logged again, but the copy is not written twice.
        model.setUserID(std::nullopt);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"a copy is already under "_s +
                                                              QRegularExpression::escape(aside) + u"$"_s));
        model.setUserID(QString(u"cy"_s));

        // The next change overwrites the stored value; the copy stays, and is
        // never read back as the user's folders.
        model.createFolder(u"Fresh"_s);
        QCOMPARE(BoardSidebarOrganization::load(u"cy"_s, *m_settings).folders.size(), 1);
        QCOMPARE(m_settings->value(aside).toByteArray(), broken);
        model.setUserID(std::nullopt);
        model.setUserID(QString(u"cy"_s));
        QCOMPARE(model.organization().folders.size(), 1);
        QCOMPARE(model.organization().folders[0].name, QStringLiteral("Fresh"));
    }

    void settingsKeys_data()
    {
        QTest::addColumn<QString>("userID");
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << "user-1"
                               << "board-sidebar:user-1";
        QTest::newRow("slash") << "a/b"
                               << "board-sidebar:a%2Fb";
        QTest::newRow("backslash") << "a\\b"
                                   << "board-sidebar:a%5Cb";
        QTest::newRow("percent") << "a%2Fb"
                                 << "board-sidebar:a%252Fb";
    }
    void settingsKeys()
    {
        QFETCH(QString, userID);
        QFETCH(QString, key);
        QCOMPARE(BoardSidebarOrganization::settingsKey(userID), key);
    }

    void idsCannotReachOtherKeys()
    {
        const QStringList users{u"a"_s, u"a/b"_s, u"a\\b"_s, u"a%2Fb"_s, u"/"_s, u""_s};
        for (qsizetype i = 0; i < users.size(); ++i)
            BoardSidebarOrganization{{QString::number(i)}, {}, {}}.save(users[i], *m_settings);
        m_settings->sync();
        QCOMPARE(m_settings->childGroups(), QStringList{});
        QCOMPARE(m_settings->allKeys().size(), users.size());
        for (qsizetype i = 0; i < users.size(); ++i)
            QCOMPARE(BoardSidebarOrganization::load(users[i], *m_settings).order,
                     QStringList{QString::number(i)});

        // A value that is not bytes reads as nothing stored.
        m_settings->setValue(BoardSidebarOrganization::settingsKey(u"text"_s), QString(uR"({"order":[]})"_s));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(uR"(^Stored sidebar folders are unreadable \(not )"_s
                                                uR"(stored as bytes\))"_s));
        QCOMPARE(BoardSidebarOrganization::load(u"text"_s, *m_settings), BoardSidebarOrganization{});
    }

    void perUserPersistence()
    {
        const QList<Board> boards{board(u"b1"_s, u"One"_s), board(u"b2"_s, u"Two"_s),
                                  board(u"b3"_s, u"Three"_s)};
        SidebarArrangement model;
        QSignalSpy changed(&model, &SidebarArrangement::organizationChanged);

        // Signed out: changes work but nothing is written.
        model.createFolder(u"Loose"_s);
        QCOMPARE(model.organization().folders.size(), 1);
        QCOMPARE(m_settings->allKeys(), QStringList{});

        // Signing in loads Ann's (empty) arrangement; her changes are stored.
        model.setUserID(QString(u"ann"_s));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(model.loadedUserID(), OptText(u"ann"_s));
        const OptText clients = model.createFolder(u"Clients"_s);
        model.move(u"b3"_s, clients, std::nullopt, boards);
        const BoardSidebarOrganization anns = model.organization();
        QCOMPARE(BoardSidebarOrganization::load(u"ann"_s, *m_settings), anns);

        // Bob sees his own layout; Ann's stays stored.
        model.setUserID(QString(u"bob"_s));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        model.move(u"b2"_s, std::nullopt, QString(u"b1"_s), boards);
        QCOMPARE(BoardSidebarOrganization::load(u"bob"_s, *m_settings).order,
                 (QStringList{u"b2"_s, u"b1"_s, u"b3"_s}));
        QCOMPARE(BoardSidebarOrganization::load(u"ann"_s, *m_settings), anns);

        // Signing out writes nothing; Ann gets hers back.
        const QStringList keys = m_settings->allKeys();
        model.setUserID(std::nullopt);
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        model.createFolder(u"While out"_s);
        QCOMPARE(m_settings->allKeys(), keys);
        QCOMPARE(BoardSidebarOrganization::load(u"bob"_s, *m_settings).folders.size(), 0);
        model.setUserID(QString(u"ann"_s));
        QCOMPARE(model.organization(), anns);
        QVERIFY(changed.count() > 0);

        // Corrupted data reads as empty, and is left alone until a change.
        m_settings->setValue(BoardSidebarOrganization::settingsKey(u"cy"_s), QByteArray("{not json"));
        model.setUserID(std::nullopt);
        model.setUserID(QString(u"cy"_s));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->value(BoardSidebarOrganization::settingsKey(u"cy"_s)).toByteArray(),
                 QByteArray("{not json"));
    }

    void loadWritesBackCleanedValue()
    {
        const QByteArray stale = R"({"order":["b1"],"folders":[],"assignments":{"b1":"gone"}})";
        m_settings->setValue(BoardSidebarOrganization::settingsKey(u"ann"_s), stale);
        SidebarArrangement model;
        model.setUserID(QString(u"ann"_s));
        QCOMPARE(model.organization().assignments, Assignments{});
        QCOMPARE(BoardSidebarOrganization::fromJson(
                     m_settings->value(BoardSidebarOrganization::settingsKey(u"ann"_s)).toByteArray()),
                 std::optional(model.organization()));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("search");
        // One entry per section: its boards in order, "|" when its content is hidden.
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no search") << u""_s << QStringList{u"b5 b1"_s, u"b2"_s, u"|b3"_s, u""_s, u"|"_s};
        QTest::newRow("search opens collapsed folders")
            << u"a"_s << QStringList{u"b5"_s, u"b2"_s, u"b3"_s, u""_s, u""_s};
        QTest::newRow("case-insensitive, names only")
            << u"AL"_s << QStringList{u""_s, u""_s, u"b3"_s, u""_s, u""_s};
        QTest::newRow("repository text is not searched")
            << u"acme"_s << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s};
        QTest::newRow("untrimmed") << u" Alpha"_s << QStringList{u""_s, u""_s, u""_s, u""_s, u""_s};
        QTest::newRow("accents count") << u"e"_s << QStringList{u"b1"_s, u"b2"_s, u"b3"_s, u""_s, u""_s};
    }
    void sections()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // b4 belongs to no listed board; "Empty" has no boards; "Closed" is collapsed and empty.
        const QList<Board> boards{
            board(u"b1"_s, u"One"_s), board(u"b2"_s, u"Beta"_s, QString(u"acme/beta"_s)),
            board(u"b3"_s, u"Alphabet"_s), board(u"b5"_s, u"Café"_s), board(u"b1"_s, u"Duplicate"_s)};
        BoardSidebarOrganization org{{u"b5"_s, u"b4"_s},
                                     {{u"F1"_s, u"Work"_s, false},
                                      {u"F2"_s, u"Archive"_s, true},
                                      {u"F3"_s, u"Empty"_s, false},
                                      {u"F4"_s, u"Closed"_s, true}},
                                     {{u"b2"_s, u"F1"_s}, {u"b3"_s, u"F2"_s}, {u"b4"_s, u"F1"_s}}};
        const BoardSidebarOrganization before = org;
        const QList<SidebarSection> sections = SidebarArrangement::sections(org, boards, search);
        QCOMPARE(org, before);
        QStringList actual;
        for (const SidebarSection& s : sections)
            actual.append((s.showsContent ? QString() : QString(u"|"_s)) + ids(s.boards).join(u' '));
        QCOMPARE(actual, expected);
        QCOMPARE(sections.first().folder, std::nullopt);
        QCOMPARE(sections.at(1).folderID(), OptText(u"F1"_s));
        QCOMPARE(sections.at(4).folder->name, QString(u"Closed"_s));
    }

    void listMoveAndDuplicates()
    {
        // A duplicated id shows once, as its first record.
        const QList<Board> boards{board(u"b1"_s, u"One"_s), board(u"b2"_s, u"Two"_s),
                                  board(u"b1"_s, u"Again"_s)};
        const QList<Board> ordered = SidebarArrangement::orderedBoards({}, boards, u""_s);
        QCOMPARE(ids(ordered), (QStringList{u"b1"_s, u"b2"_s}));
        QCOMPARE(ordered.first().name, QString(u"One"_s));

        // A board dropped before itself changes nothing, not even the stored order.
        SidebarArrangement model;
        model.setUserID(QString(u"u"_s));
        model.move(u"b1"_s, std::nullopt, QString(u"b1"_s), boards);
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->allKeys(), QStringList{});
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setOrganizationName(u"Zelvane"_s);
    app.setApplicationName(u"Zelvane"_s);
    TestBoardSidebarOrganization test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_BoardSidebarOrganization.moc"
