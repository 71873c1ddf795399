/*
 * Checks how a user's arrangement of boards in sidebar folders is ordered, changed, stored and
 * shown. The tests go from the plain value (order, folders, assignments) to its JSON and settings
 * form, then to SidebarArrangement, which holds the arrangement of the user given to setUserID and
 * stores the changes made while one is set. The settings tests share m_settings, a view of the
 * application's own settings that init() empties before a test function or data row runs, so
 * checks on the stored keys start from nothing. run() has to name the application before the tests
 * start, because default-built QSettings objects find their store by those names.
 */
#include "TestMain.h"
#include "core/platform/Settings.h"
#include "core/sidebar/BoardSidebarOrganization.h"
#include "core/sidebar/SidebarArrangement.h"

#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace zelvane;

namespace tst_BoardSidebarOrganization {

using Assignments = QHash<QString, QString>;
using OptText = std::optional<QString>;

namespace {

// The repository is left out unless a test needs it: the sections test gives one board a
// repository to show that a search does not look there.
Board board(const QString& id, const QString& name, OptText repo = std::nullopt)
{
    Board b;
    b.id = id;
    b.name = name;
    b.githubRepo = repo;
    return b;
}

// Reduces boards to their ids in the same order, so a failed comparison prints a readable list.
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
    // F2 starts collapsed so that tests can see the flag survive moves and renames. Called without
    // arguments it gives the untouched folder list, which move() compares against.
    return BoardSidebarOrganization{order,
                                    {{QStringLiteral("F1"), QStringLiteral("Clients"), false},
                                     {QStringLiteral("F2"), QStringLiteral("Internal"), true}},
                                    assignments};
}

} // namespace

class TestBoardSidebarOrganization : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // A second view of the store the code under test writes to. QSettings objects of one process
    // with the same names share their values, so what the model saves can be read here without a
    // sync() first.
    std::unique_ptr<QSettings> m_settings;

private slots:
    // Runs once, before the first init(), so the folder is chosen before the tests build a
    // QSettings.
    void initTestCase() { Settings::useFolder(m_dir.path()); }
    void init()
    {
        // The application's own settings, as the list uses them.
        m_settings = std::make_unique<QSettings>();
        // Needed between rows as well as between functions: the rows of readingStoredData all use
        // the user "u1", and a copy kept aside by an unreadable row would make the next readable
        // row fail its check that no copy exists.
        m_settings->clear();
    }

    // The rule behind the rows: stored ids that are still available come first, in stored order,
    // then the remaining available ids in the order of the list. An id comes out once, whichever
    // side repeats it.
    void orderedIDs_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("nothing stored")
            << QStringList{} << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")};
        QTest::newRow("stored first, rest in list order")
            << QStringList{QStringLiteral("b3"), QStringLiteral("b1")}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}
            << QStringList{QStringLiteral("b3"), QStringLiteral("b1"), QStringLiteral("b2")};
        QTest::newRow("stale ids skipped") << QStringList{QStringLiteral("gone"), QStringLiteral("b2")}
                                           << QStringList{QStringLiteral("b1"), QStringLiteral("b2")}
                                           << QStringList{QStringLiteral("b2"), QStringLiteral("b1")};
        // Both inputs repeat an id. The stored b2 is taken once, then b1 follows once from the
        // list, which gives b2, b1.
        QTest::newRow("duplicates once")
            << QStringList{QStringLiteral("b2"), QStringLiteral("b2")}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b1")}
            << QStringList{QStringLiteral("b2"), QStringLiteral("b1")};
        // A stored id never brings back a board that is not in the list.
        QTest::newRow("no boards") << QStringList{QStringLiteral("b1")} << QStringList{} << QStringList{};
    }
    void orderedIDs()
    {
        QFETCH(QStringList, order);
        QFETCH(QStringList, available);
        QFETCH(QStringList, expected);
        // The extra parentheses keep the commas inside the braces from being read as separate
        // macro arguments.
        QCOMPARE((BoardSidebarOrganization{order, {}, {}}.orderedIDs(available)), expected);
    }

    // The expected orders follow one path: complete the stored order with the available boards,
    // take the moved board out, then put it in front of "before", or at the end when there is no
    // such board. The folder is a separate matter and touches only the assignments. With nothing
    // stored, moving b2 before b1 goes from b1, b2, b3 to b1, b3 and then to b2, b1, b3.
    void move_data()
    {
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<Assignments>("assignments");
        QTest::addColumn<QString>("id");
        QTest::addColumn<OptText>("folder");
        QTest::addColumn<OptText>("before");
        QTest::addColumn<QStringList>("expectedOrder");
        QTest::addColumn<Assignments>("expectedAssignments");
        // With an empty stored order, a successful move still leaves a complete one: the expected
        // orders of these rows name all three boards, not just the moved one.
        const QStringList none;
        QTest::newRow("b2 before b1 in Ungrouped")
            << none << Assignments{} << QStringLiteral("b2") << OptText{} << OptText{QStringLiteral("b1")}
            << QStringList{QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("b3")} << Assignments{};
        // "Last" means last in the whole order, which also makes the board last in its folder. b3
        // was at the end already, so only its assignment is new, and b1 keeps its own.
        QTest::newRow("into a folder, no before: last")
            << none << Assignments{{QStringLiteral("b1"), QStringLiteral("F1")}} << QStringLiteral("b3")
            << OptText{QStringLiteral("F1")} << OptText{}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}
            << Assignments{{QStringLiteral("b1"), QStringLiteral("F1")},
                           {QStringLiteral("b3"), QStringLiteral("F1")}};
        // The folder argument alone decides the section. b3 takes the place before b1 in the order
        // but stays ungrouped, although b1 is in F1.
        QTest::newRow("before a board of another section")
            << none << Assignments{{QStringLiteral("b1"), QStringLiteral("F1")}} << QStringLiteral("b3")
            << OptText{} << OptText{QStringLiteral("b1")}
            << QStringList{QStringLiteral("b3"), QStringLiteral("b1"), QStringLiteral("b2")}
            << Assignments{{QStringLiteral("b1"), QStringLiteral("F1")}};
        // Being ungrouped is the absence of an entry, not an entry with an empty folder, so the
        // expected map is empty.
        QTest::newRow("to Ungrouped drops the entry")
            << none << Assignments{{QStringLiteral("b2"), QStringLiteral("F2")}} << QStringLiteral("b2")
            << OptText{} << OptText{}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b3"), QStringLiteral("b2")} << Assignments{};
        // A refused move does not even complete the order: it stays at b3 alone instead of growing
        // to three ids, and the assignment of x is kept although x is not listed.
        QTest::newRow("unknown board: nothing")
            << QStringList{QStringLiteral("b3")} << Assignments{{QStringLiteral("x"), QStringLiteral("F1")}}
            << QStringLiteral("x") << OptText{} << OptText{} << QStringList{QStringLiteral("b3")}
            << Assignments{{QStringLiteral("x"), QStringLiteral("F1")}};
        QTest::newRow("unknown folder: nothing")
            << QStringList{QStringLiteral("b3")} << Assignments{} << QStringLiteral("b1")
            << OptText{QStringLiteral("F9")} << OptText{} << QStringList{QStringLiteral("b3")}
            << Assignments{};
        // b1 is taken out before its target is looked up, so "before b1" finds nothing and b1 goes
        // to the end.
        QTest::newRow("before itself or unknown: end")
            << none << Assignments{} << QStringLiteral("b1") << OptText{} << OptText{QStringLiteral("b1")}
            << QStringList{QStringLiteral("b2"), QStringLiteral("b3"), QStringLiteral("b1")} << Assignments{};
        // Taking b1 out leaves b2, b3, and putting it back in front of b2 restores the order it
        // came from.
        QTest::newRow("before the board below: same order")
            << none << Assignments{} << QStringLiteral("b1") << OptText{} << OptText{QStringLiteral("b2")}
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")} << Assignments{};
        // The stored order is first completed to b3, b1, b2, which loses "gone". Taking b1 out
        // leaves b3, b2, and since "zz" is unknown b1 goes last.
        QTest::newRow("stale ids leave the order")
            << QStringList{QStringLiteral("gone"), QStringLiteral("b3")} << Assignments{}
            << QStringLiteral("b1") << OptText{} << OptText{QStringLiteral("zz")}
            << QStringList{QStringLiteral("b3"), QStringLiteral("b2"), QStringLiteral("b1")} << Assignments{};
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
        org.move(id, folder, before, {QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")});
        QCOMPARE(org.order, expectedOrder);
        QCOMPARE(org.assignments, expectedAssignments);
        // A move leaves the folder list as it was, F2's collapsed flag included.
        QCOMPARE(org.folders, twoFolders().folders);
    }

    // One arrangement goes through all the operations, so each step starts from what the previous
    // one left and the counts and positions below depend on the order of the steps.
    void folderOperations()
    {
        BoardSidebarOrganization org =
            twoFolders({QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")},
                       {{QStringLiteral("b1"), QStringLiteral("F1")},
                        {QStringLiteral("b3"), QStringLiteral("F1")},
                        {QStringLiteral("b2"), QStringLiteral("F2")}});

        // Deleting keeps the boards' places and makes them ungrouped.
        org.deleteFolder(QStringLiteral("F1"));
        QCOMPARE(org.folders.size(), 1);
        QCOMPARE(org.assignments, (Assignments{{QStringLiteral("b2"), QStringLiteral("F2")}}));
        QCOMPARE(org.order, (QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3")}));
        // Taken after the deletion. It serves twice: to show that deleting an unknown folder does
        // nothing, and further down that creating a folder leaves order and assignments alone.
        const BoardSidebarOrganization before = org;
        org.deleteFolder(QStringLiteral("nope"));
        QCOMPARE(org, before);

        // Creating trims, and a blank name makes nothing.
        QCOMPARE(org.createFolder(QStringLiteral(" \n\t ")), std::nullopt);
        const OptText created = org.createFolder(QStringLiteral("  Clients \n"));
        QVERIFY(created);
        // The id is a UUID in capitals and without braces. QUuid's default text has braces and
        // small letters, so it would not match this pattern.
        QVERIFY(QRegularExpression(
                    QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                    .match(*created)
                    .hasMatch());
        // A new folder goes to the end of the list and starts open.
        QCOMPARE(org.folders.last(), (SidebarFolder{*created, QStringLiteral("Clients"), false}));
        QCOMPARE(org.order, before.order);
        QCOMPARE(org.assignments, before.assignments);

        // Renaming keeps id, place and collapsed; a vanished folder is made anew.
        org.renameFolder(QStringLiteral("F2"), QStringLiteral("  Inner "));
        QCOMPARE(org.folders.first(), (SidebarFolder{QStringLiteral("F2"), QStringLiteral("Inner"), true}));
        // A name that is blank once trimmed is refused and the old one stays, so a folder cannot
        // lose its name by a rename.
        org.renameFolder(QStringLiteral("F2"), QStringLiteral("   "));
        QCOMPARE(org.folders.first().name, QString(QStringLiteral("Inner")));
        // The folder made for the lost one goes last and gets an id of its own, not the one asked
        // for. The list is then F2, the created "Clients" and "Again".
        org.renameFolder(QStringLiteral("gone"), QStringLiteral("Again"));
        QCOMPARE(org.folders.size(), 3);
        QCOMPARE(org.folders.last().name, QString(QStringLiteral("Again")));
        QVERIFY(org.folders.last().id != QStringLiteral("gone"));

        org.toggleCollapsed(QStringLiteral("F2"));
        // F2 has been collapsed since twoFolders() and the rename kept it so, hence one toggle
        // opens it. The unknown id below must change nothing.
        QCOMPARE(org.folders.first().collapsed, false);
        const BoardSidebarOrganization afterToggle = org;
        org.toggleCollapsed(QStringLiteral("nope"));
        QCOMPARE(org, afterToggle);
    }

    // Pins the stored text byte for byte: compact, members in alphabetical order, and "collapsed"
    // written even when false. Reading refuses a value that lacks a required member, so renaming
    // one would make arrangements already stored unreadable.
    void storedForm()
    {
        const BoardSidebarOrganization org{{QStringLiteral("b1"), QStringLiteral("b2")},
                                           {{QStringLiteral("F1"), QStringLiteral("Clients"), false}},
                                           {{QStringLiteral("b2"), QStringLiteral("F1")}}};
        const QByteArray json = org.toJson();
        QCOMPARE(json,
                 QByteArray(R"({"assignments":{"b2":"F1"},"folders":[{"collapsed":false,"id":"F1","name":)"
                            R"("Clients"}],"order":["b1","b2"]})"));
        QCOMPARE(BoardSidebarOrganization::fromJson(json), std::optional(org));
    }

    // Reading is all or nothing: a missing member or a wrong type anywhere refuses the whole value
    // instead of keeping the good parts. Two things are tolerated: unknown members, which are
    // ignored, and an assignment to a folder that is not listed, which is dropped.
    void readingStoredData_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<Assignments>("assignments");
        QTest::newRow("extra members ignored")
            << QByteArray(R"({"order":[],"folders":[{"id":"F","name":"n","collapsed":true,"x":1}],)"
                          R"("assignments":{"b":"F"},"v":2})")
            << true << Assignments{{QStringLiteral("b"), QStringLiteral("F")}};
        QTest::newRow("assignment to a missing folder dropped")
            << QByteArray(R"({"order":["b"],"folders":[],"assignments":{"b":"F"}})") << true << Assignments{};
        QTest::newRow("malformed") << QByteArray(R"({"order":[)") << false << Assignments{};
        QTest::newRow("not an object") << QByteArray("[]") << false << Assignments{};
        QTest::newRow("no assignments")
            << QByteArray(R"({"order":[],"folders":[]})") << false << Assignments{};
        QTest::newRow("folder without collapsed")
            << QByteArray(R"({"order":[],"folders":[{"id":"F","name":"n"}],"assignments":{}})") << false
            << Assignments{};
        // There is no conversion between types: 0 does not count as false.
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
        m_settings->setValue(BoardSidebarOrganization::settingsKey(QStringLiteral("u1")), json);
        // The expected message has to be announced before the call that logs it, and QTest fails
        // the test if it never comes. Readable rows therefore must not announce it.
        if (!readable)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression(QStringLiteral(R"(^Stored sidebar folders are unreadable )"
                                                                R"(\(.+\); copied them to )"
                                                                R"(board-sidebar-unreadable:u1$)")));
        // load() has to agree with fromJson() and give the empty arrangement where that gives
        // nothing. It does not write to the user's own key, even in the row where an assignment
        // was dropped.
        const BoardSidebarOrganization loaded =
            BoardSidebarOrganization::load(QStringLiteral("u1"), *m_settings);
        QCOMPARE(loaded, decoded.value_or(BoardSidebarOrganization{}));
        QCOMPARE(m_settings->value(BoardSidebarOrganization::settingsKey(QStringLiteral("u1"))).toByteArray(),
                 json);
        const QVariant copy =
            m_settings->value(BoardSidebarOrganization::unreadableKey(QStringLiteral("u1")));
        QCOMPARE(copy.isValid(), !readable);
        if (!readable)
            QCOMPARE(copy.toByteArray(), json);
    }

    // Unreadable folders vanish from the sidebar and the next change
    // overwrites them: their text is kept once under a key of its own that
    // the program never reads back.
    void unreadableStoredFoldersKeptAside()
    {
        const QString key = BoardSidebarOrganization::settingsKey(QStringLiteral("cy"));
        const QString aside = BoardSidebarOrganization::unreadableKey(QStringLiteral("cy"));
        QCOMPARE(aside, QStringLiteral("board-sidebar-unreadable:cy"));
        // This is valid JSON, but its folder lacks "collapsed". That is why the expected message
        // names the exact place, folders[0].collapsed, and not a syntax error.
        const QByteArray broken =
            R"({"order":["b1"],"folders":[{"id":"F1","name":"Clients"}],"assignments":{}})";
        m_settings->setValue(key, broken);

        SidebarArrangement model;
        QTest::ignoreMessage(
            QtWarningMsg,
            QRegularExpression(
                QStringLiteral(R"(unreadable \(folders\[0\]\.collapsed: .+\); copied them to )") +
                QRegularExpression::escape(aside) + QStringLiteral("$")));
        model.setUserID(QString(QStringLiteral("cy")));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->value(aside).toByteArray(), broken);

        // Shown again: logged again, but the copy is not written twice.
        model.setUserID(std::nullopt);
        // The wording differs from the first time because the copy is found already in place. The
        // user was set to none in between, so that setting "cy" again loads the stored value anew.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("a copy is already under ") +
                                                QRegularExpression::escape(aside) + QStringLiteral("$")));
        model.setUserID(QString(QStringLiteral("cy")));

        // The next change overwrites the stored value; the copy stays, and is
        // never read back as the user's folders.
        model.createFolder(QStringLiteral("Fresh"));
        // The one folder is "Fresh". "Clients" from the unreadable text does not come back, here
        // or after the user is set again below.
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("cy"), *m_settings).folders.size(), 1);
        QCOMPARE(m_settings->value(aside).toByteArray(), broken);
        model.setUserID(std::nullopt);
        model.setUserID(QString(QStringLiteral("cy")));
        QCOMPARE(model.organization().folders.size(), 1);
        QCOMPARE(model.organization().folders[0].name, QStringLiteral("Fresh"));
    }

    // A slash would make QSettings split the key into a group and a name, and a backslash is no
    // better as part of a key, so both are escaped. The percent sign is escaped too, to keep ids
    // apart: "a/b" becomes a%2Fb, while an id that is literally "a%2Fb" becomes a%252Fb.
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

    // Each user stores its own index as the order and must read the same index back. If two ids
    // shared a key, the later save would win and the earlier user would read the wrong number.
    void idsCannotReachOtherKeys()
    {
        const QStringList users{QStringLiteral("a"),     QStringLiteral("a/b"), QStringLiteral("a\\b"),
                                QStringLiteral("a%2Fb"), QStringLiteral("/"),   QStringLiteral("")};
        for (qsizetype i = 0; i < users.size(); ++i)
            BoardSidebarOrganization{{QString::number(i)}, {}, {}}.save(users[i], *m_settings);
        m_settings->sync();
        // An unescaped "a/b" would show up here as a group called "board-sidebar:a".
        QCOMPARE(m_settings->childGroups(), QStringList{});
        QCOMPARE(m_settings->allKeys().size(), users.size());
        for (qsizetype i = 0; i < users.size(); ++i)
            QCOMPARE(BoardSidebarOrganization::load(users[i], *m_settings).order,
                     QStringList{QString::number(i)});

        // A value that is not bytes reads as nothing stored.
        m_settings->setValue(BoardSidebarOrganization::settingsKey(QStringLiteral("text")),
                             QString(QStringLiteral(R"({"order":[]})")));
        // The reason in the message matters here: this text has no folders or assignments, so
        // parsing it would fail as well. "Not stored as bytes" shows that the type was refused
        // first.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral(R"(^Stored sidebar folders are unreadable \(not )"
                                                            R"(stored as bytes\))")));
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("text"), *m_settings),
                 BoardSidebarOrganization{});
    }

    // A single model passes through several users in turn, so the steps depend on their order.
    // Each change of user must replace the arrangement in memory without carrying anything over to
    // the next user.
    void perUserPersistence()
    {
        const QList<Board> boards{board(QStringLiteral("b1"), QStringLiteral("One")),
                                  board(QStringLiteral("b2"), QStringLiteral("Two")),
                                  board(QStringLiteral("b3"), QStringLiteral("Three"))};
        SidebarArrangement model;
        QSignalSpy changed(&model, &SidebarArrangement::organizationChanged);

        // Signed out: changes work but nothing is written.
        model.createFolder(QStringLiteral("Loose"));
        QCOMPARE(model.organization().folders.size(), 1);
        QCOMPARE(m_settings->allKeys(), QStringList{});

        // Signing in loads Ann's (empty) arrangement; her changes are stored.
        model.setUserID(QString(QStringLiteral("ann")));
        // "Loose", made while signed out, is gone: signing in replaces the arrangement in memory
        // and does not merge it into the user's own.
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(model.loadedUserID(), OptText(QStringLiteral("ann")));
        const OptText clients = model.createFolder(QStringLiteral("Clients"));
        model.move(QStringLiteral("b3"), clients, std::nullopt, boards);
        // Kept to compare with what is stored for Ann now, after Bob's changes, and when she
        // returns.
        const BoardSidebarOrganization anns = model.organization();
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("ann"), *m_settings), anns);

        // Bob sees his own layout; Ann's stays stored.
        model.setUserID(QString(QStringLiteral("bob")));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        model.move(QStringLiteral("b2"), std::nullopt, QString(QStringLiteral("b1")), boards);
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("bob"), *m_settings).order,
                 (QStringList{QStringLiteral("b2"), QStringLiteral("b1"), QStringLiteral("b3")}));
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("ann"), *m_settings), anns);

        // Signing out writes nothing; Ann gets hers back.
        const QStringList keys = m_settings->allKeys();
        model.setUserID(std::nullopt);
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        model.createFolder(QStringLiteral("While out"));
        // The keys show only that no new entry appeared. The check on Bob's folders that follows
        // shows that "While out" did not end up in the arrangement of the user who had just left.
        QCOMPARE(m_settings->allKeys(), keys);
        QCOMPARE(BoardSidebarOrganization::load(QStringLiteral("bob"), *m_settings).folders.size(), 0);
        model.setUserID(QString(QStringLiteral("ann")));
        QCOMPARE(model.organization(), anns);
        QVERIFY(changed.count() > 0);

        // Corrupted data reads as empty, and is left alone until a change.
        m_settings->setValue(BoardSidebarOrganization::settingsKey(QStringLiteral("cy")),
                             QByteArray("{not json"));
        model.setUserID(std::nullopt);
        model.setUserID(QString(QStringLiteral("cy")));
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->value(BoardSidebarOrganization::settingsKey(QStringLiteral("cy"))).toByteArray(),
                 QByteArray("{not json"));
    }

    void loadWritesBackCleanedValue()
    {
        // b1 is assigned to a folder that is not in the list, so it has to come back ungrouped.
        const QByteArray stale = R"({"order":["b1"],"folders":[],"assignments":{"b1":"gone"}})";
        m_settings->setValue(BoardSidebarOrganization::settingsKey(QStringLiteral("ann")), stale);
        SidebarArrangement model;
        model.setUserID(QString(QStringLiteral("ann")));
        QCOMPARE(model.organization().assignments, Assignments{});
        QCOMPARE(BoardSidebarOrganization::fromJson(
                     m_settings->value(BoardSidebarOrganization::settingsKey(QStringLiteral("ann")))
                         .toByteArray()),
                 std::optional(model.organization()));
    }

    void sections_data()
    {
        QTest::addColumn<QString>("search");
        // One entry per section: its boards in order, "|" when its content is hidden.
        QTest::addColumn<QStringList>("expected");
        // The stored order starts with b5, and the listed boards it does not name follow, giving
        // b5, b1, b2, b3. Split by folder, that is b5 and b1 in Ungrouped, b2 in F1 and b3 in F2.
        // A collapsed section still carries its boards, hence "|b3", and empty folders keep their
        // entry.
        QTest::newRow("no search") << QStringLiteral("")
                                   << QStringList{QStringLiteral("b5 b1"), QStringLiteral("b2"),
                                                  QStringLiteral("|b3"), QStringLiteral(""),
                                                  QStringLiteral("|")};
        // b1 is missing although its second record, "Duplicate", contains an "a": repeated ids are
        // reduced to the first record, "One", before names are matched. F2 and F4 lose their "|"
        // because a search shows the content of collapsed folders.
        QTest::newRow("search opens collapsed folders")
            << QStringLiteral("a")
            << QStringList{QStringLiteral("b5"), QStringLiteral("b2"), QStringLiteral("b3"),
                           QStringLiteral(""), QStringLiteral("")};
        QTest::newRow("case-insensitive, names only")
            << QStringLiteral("AL")
            << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("b3"), QStringLiteral(""),
                           QStringLiteral("")};
        // "acme" occurs only in b2's repository, so nothing matches, yet all five sections are
        // still returned.
        QTest::newRow("repository text is not searched")
            << QStringLiteral("acme")
            << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                           QStringLiteral("")};
        // The leading space is part of the search text, so "Alphabet" does not match.
        QTest::newRow("untrimmed") << QStringLiteral(" Alpha")
                                   << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                                  QStringLiteral(""), QStringLiteral("")};
        // "Café" is left out because é is not taken for e.
        QTest::newRow("accents count")
            << QStringLiteral("e")
            << QStringList{QStringLiteral("b1"), QStringLiteral("b2"), QStringLiteral("b3"),
                           QStringLiteral(""), QStringLiteral("")};
    }
    void sections()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        // b4 belongs to no listed board; "Empty" has no boards; "Closed" is collapsed and empty.
        const QList<Board> boards{
            board(QStringLiteral("b1"), QStringLiteral("One")),
            board(QStringLiteral("b2"), QStringLiteral("Beta"), QString(QStringLiteral("acme/beta"))),
            board(QStringLiteral("b3"), QStringLiteral("Alphabet")),
            board(QStringLiteral("b5"), QStringLiteral("Café")),
            board(QStringLiteral("b1"), QStringLiteral("Duplicate"))};
        BoardSidebarOrganization org{{QStringLiteral("b5"), QStringLiteral("b4")},
                                     {{QStringLiteral("F1"), QStringLiteral("Work"), false},
                                      {QStringLiteral("F2"), QStringLiteral("Archive"), true},
                                      {QStringLiteral("F3"), QStringLiteral("Empty"), false},
                                      {QStringLiteral("F4"), QStringLiteral("Closed"), true}},
                                     {{QStringLiteral("b2"), QStringLiteral("F1")},
                                      {QStringLiteral("b3"), QStringLiteral("F2")},
                                      {QStringLiteral("b4"), QStringLiteral("F1")}}};
        // Working out the sections must not tidy the arrangement: b4's place and assignment stay,
        // although no such board is listed.
        const BoardSidebarOrganization before = org;
        const QList<SidebarSection> sections = SidebarArrangement::sections(org, boards, search);
        QCOMPARE(org, before);
        QStringList actual;
        // Turns each section into one string, so a single comparison covers the order of the
        // sections, their boards and whether their content shows.
        for (const SidebarSection& s : sections)
            actual.append((s.showsContent ? QString() : QString(QStringLiteral("|"))) +
                          ids(s.boards).join(u' '));
        QCOMPARE(actual, expected);
        // The ungrouped boards come first, in a section without a folder, so the folders start at
        // index 1 in their own order.
        QCOMPARE(sections.first().folder, std::nullopt);
        QCOMPARE(sections.at(1).folderID(), OptText(QStringLiteral("F1")));
        QCOMPARE(sections.at(4).folder->name, QString(QStringLiteral("Closed")));
    }

    void listMoveAndDuplicates()
    {
        // A duplicated id shows once, as its first record.
        const QList<Board> boards{board(QStringLiteral("b1"), QStringLiteral("One")),
                                  board(QStringLiteral("b2"), QStringLiteral("Two")),
                                  board(QStringLiteral("b1"), QStringLiteral("Again"))};
        const QList<Board> ordered = SidebarArrangement::orderedBoards({}, boards, QStringLiteral(""));
        QCOMPARE(ids(ordered), (QStringList{QStringLiteral("b1"), QStringLiteral("b2")}));
        QCOMPARE(ordered.first().name, QString(QStringLiteral("One")));

        // A board dropped before itself changes nothing, not even the stored order.
        SidebarArrangement model;
        // A user has to be set, since changes made without one are not stored and the check for no
        // keys would then prove nothing.
        model.setUserID(QString(QStringLiteral("u")));
        // The model stops this drop itself. Passed on to the arrangement's own move(), it would
        // count as having no target and send b1 to the end, storing b2, b1.
        model.move(QStringLiteral("b1"), std::nullopt, QString(QStringLiteral("b1")), boards);
        QCOMPARE(model.organization(), BoardSidebarOrganization{});
        QCOMPARE(m_settings->allKeys(), QStringList{});
    }
};

// The names must be set before qExec(), because init() builds its QSettings from them. The result
// is 0 when no test failed, which makes it usable as the exit code.
int run(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setOrganizationName(QStringLiteral("Zelvane"));
    app.setApplicationName(QStringLiteral("Zelvane"));
    TestBoardSidebarOrganization test;
    return QTest::qExec(&test, argc, argv);
}
} // namespace tst_BoardSidebarOrganization

ZELVANE_PROGRAM_MAIN(tst_BoardSidebarOrganization::run)
#include "tst_BoardSidebarOrganization.moc"
