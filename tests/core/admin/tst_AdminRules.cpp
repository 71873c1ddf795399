// The board administration rules that do not draw: the invite e-mail, the
// settings form, the column rules, how members are shown and the palette.

#include "core/admin/BoardSettingsForm.h"
#include "core/admin/ColumnRules.h"
#include "core/admin/InviteMail.h"
#include "core/admin/LabelPalette.h"
#include "core/admin/MemberDisplay.h"

#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace zelvane;

namespace {

Column column(const QString& id, const std::optional<QString>& type, bool requiresPr = false)
{
    Column c;
    c.id = id;
    c.name = id;
    c.columnType = type;
    if (requiresPr)
        c.requiresPr = true;
    return c;
}

// The decoded value of one query item of an encoded mailto address.
QString mailField(const QUrl& mail, const QString& name)
{
    return QUrlQuery(mail.query(QUrl::FullyEncoded)).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

class TestAdminRules : public QObject {
    Q_OBJECT

private slots:
    void inviteMailEncodesEveryReservedCharacter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encodedName"); // as it must appear in the subject
        QTest::newRow("spaces and quotes") << "My \"Best\" Board"
                                           << "My%20%22Best%22%20Board";
        QTest::newRow("ampersand and equals") << "R&D=fun"
                                              << "R%26D%3Dfun";
        QTest::newRow("fragment and query") << "a#b?c"
                                            << "a%23b%3Fc";
        QTest::newRow("plus and percent") << "1+1=100%"
                                          << "1%2B1%3D100%25";
        QTest::newRow("line breaks") << "one\r\ntwo"
                                     << "one%0D%0Atwo";
        QTest::newRow("header smuggling") << "x&cc=eve@example.org&bcc=mallory@example.org"
                                          << "x%26cc%3Deve%40example.org%26bcc%3Dmallory%40example.org";
        QTest::newRow("non-ASCII") << "Café ✓"
                                   << "Caf%C3%A9%20%E2%9C%93";
    }
    void inviteMailEncodesEveryReservedCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, encodedName);
        const QUrl link(QStringLiteral("http://127.0.0.1:9/brevant/join?token=a%2Bb"));
        for (const bool joinLine : {false, true}) {
            const QString body =
                joinLine ? InviteMail::bodyWithJoinLine(name, link) : InviteMail::body(name, link);
            const QUrl mail = InviteMail::address(InviteMail::subject(name), body);
            QVERIFY(mail.isValid());
            const QString text = mail.toString(QUrl::FullyEncoded);
            QVERIFY2(text.startsWith(QStringLiteral("mailto:?subject=Join%20my%20board%3A%20") + encodedName +
                                     QStringLiteral("&body=")),
                     qPrintable(text));
            // Exactly two fields, no recipient: nothing in the name adds one.
            QCOMPARE(mail.path(), QString());
            QCOMPARE(QUrlQuery(mail.query(QUrl::FullyEncoded)).queryItems().size(), 2);
            QCOMPARE(mailField(mail, u"subject"_s), QStringLiteral("Join my board: ") + name);
            QCOMPARE(mailField(mail, u"body"_s), body);
        }
    }

    void inviteMailBodies()
    {
        const QUrl link(QStringLiteral("http://h/brevant/join?token=t"));
        QCOMPARE(InviteMail::body(u"Roadmap"_s, link),
                 QStringLiteral(
                     "You've been invited to join the board \"Roadmap\".\n\nhttp://h/brevant/join?token=t"));
        QCOMPARE(
            InviteMail::bodyWithJoinLine(u"Roadmap"_s, link),
            QStringLiteral("You've been invited to join the board \"Roadmap\".\n\nClick the link below to "
                           "join:\nhttp://h/brevant/join?token=t"));
    }

    // A clean form follows the record; edits stay; untouched fields follow.
    void settingsFormNeverRevertsOthersChanges()
    {
        Board board;
        board.id = u"b"_s;
        board.name = u"Roadmap"_s;
        BoardSettingsForm form;
        form.load(board);
        QVERIFY(!form.isDirty());
        QCOMPARE(form.edited.visibility, QStringLiteral("private"));

        // Someone else renames the board: the clean form follows.
        board.name = u"Roadmap 2"_s;
        form.follow(board);
        QCOMPARE(form.edited.name, QStringLiteral("Roadmap 2"));
        QVERIFY(!form.isDirty());

        // The user edits the description; then someone else turns on merge
        // verification and renames again.
        form.edited.description = u"Mine"_s;
        board.requireMergeVerification = true;
        board.name = u"Roadmap 3"_s;
        form.follow(board);
        QVERIFY(form.isDirty());
        QCOMPARE(form.edited.description, QStringLiteral("Mine"));
        QCOMPARE(form.edited.name, QStringLiteral("Roadmap 3"));
        QCOMPARE(form.edited.requireMergeVerification, true);
        const QJsonObject fields = form.fields();
        QCOMPARE(fields[u"name"_s].toString(), QStringLiteral("Roadmap 3"));
        QCOMPARE(fields[u"description"_s].toString(), QStringLiteral("Mine"));
        QCOMPARE(fields[u"requireMergeVerification"_s].toBool(), true);

        // The user's own edit of a field someone else changes too stays.
        form.edited.visibility = u"public"_s;
        board.visibility = u"semi_public"_s;
        form.follow(board);
        QCOMPARE(form.edited.visibility, QStringLiteral("public"));

        // The saved record comes back: everything matches, the form is clean.
        board.description = u"Mine"_s;
        board.visibility = u"public"_s;
        form.follow(board);
        QVERIFY(!form.isDirty());
    }

    void settingsFields()
    {
        Board board;
        board.name = u"Roadmap"_s;
        board.githubRepo = u"acme/app"_s;
        BoardSettingsForm form;
        form.load(board);
        form.edited.name = u"  Spaced  "_s;
        form.edited.description = u"  as typed  "_s;
        form.edited.githubRepo = u"  "_s;
        form.edited.autoCreateTasksFromPRs = true;
        QCOMPARE(form.fields(), QJsonObject({{u"name"_s, u"Spaced"_s},
                                             {u"description"_s, u"  as typed  "_s},
                                             {u"visibility"_s, u"private"_s},
                                             {u"githubRepo"_s, QJsonValue::Null},
                                             {u"requireMergeVerification"_s, false},
                                             {u"autoCreateTasksFromPRs"_s, true}}));
        // A name that differs only by spaces is a change, a blank one cannot be saved.
        form.load(board);
        form.edited.name = u" Roadmap "_s;
        QVERIFY(form.isDirty() && form.canSave());
        form.edited.name = u"   "_s;
        QVERIFY(form.isDirty() && !form.canSave());
    }

    void visibilityTexts_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("help");
        QTest::newRow("private") << "private"
                                 << "Private"
                                 << "Members only. Shared links stop working.";
        QTest::newRow("semi") << "semi_public"
                              << "Semi-Private"
                              << "Members only, but single tasks can be shared with a 7-day link.";
        QTest::newRow("public") << "public"
                                << "Public"
                                << "Anyone with the link can view. Only members can change anything.";
        QTest::newRow("unknown") << "team only"
                                 << "Team Only"
                                 << "Members only. Shared links stop working.";
    }
    void visibilityTexts()
    {
        QFETCH(QString, value);
        QFETCH(QString, title);
        QFETCH(QString, help);
        QCOMPARE(BoardSettingsForm::visibilityTitle(value), title);
        QCOMPARE(BoardSettingsForm::visibilityHelp(value), help);
    }

    void repoChoicesAndOptions()
    {
        GitHubRepo a, b, c;
        a.fullName = u"acme/App"_s;
        b.full_name = u"acme/web"_s;
        c.name = u"Group/Tool"_s;
        const QList<GitHubRepo> github{a, b};
        const QList<GitHubRepo> gitlab{c, a};
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, QString()),
                 QStringList({u"acme/App"_s, u"acme/web"_s, u"gitlab:Group/Tool"_s, u"gitlab:acme/App"_s}));
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, u"APP"_s),
                 QStringList({u"acme/App"_s, u"gitlab:acme/App"_s}));
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, u"gitlab"_s),
                 QStringList({u"gitlab:Group/Tool"_s, u"gitlab:acme/App"_s}));
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, u" app"_s), QStringList());
        // The current value comes first and only once, even when not a choice.
        QCOMPARE(BoardSettingsForm::repoOptions(u"acme/web"_s, {u"acme/App"_s, u"acme/web"_s}),
                 QStringList({u"acme/web"_s, u"acme/App"_s}));
        QCOMPARE(BoardSettingsForm::repoOptions(u"gone/repo"_s, {u"acme/App"_s}),
                 QStringList({u"gone/repo"_s, u"acme/App"_s}));
        QCOMPARE(BoardSettingsForm::repoOptions(QString(), {u"acme/App"_s}), QStringList({u"acme/App"_s}));
    }

    void columnTypeLocks_data()
    {
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<std::optional<QString>>("edited"); // the edited column's id
        QTest::addColumn<QStringList>("locked");
        const QStringList allManaged{u"pr_approved"_s, u"address_issues"_s, u"pr_closed"_s, u"pr_merged"_s};
        const std::optional<QString> adding;
        QTest::newRow("no pull-request column")
            << QList<Column>{column(u"a"_s, std::nullopt)} << adding << allManaged;
        QTest::newRow("a pull-request column")
            << QList<Column>{column(u"a"_s, std::nullopt), column(u"p"_s, u"pull_request"_s)} << adding
            << QStringList();
        QTest::newRow("editing the only pull-request column")
            << QList<Column>{column(u"p"_s, u"pull_request"_s)} << std::optional<QString>(u"p"_s)
            << allManaged;
        QTest::newRow("requires a pull request only")
            << QList<Column>{column(u"r"_s, u"pr_closed"_s, true)} << adding << allManaged;
        QTest::newRow("editing a merged column")
            << QList<Column>{column(u"m"_s, u"pr_merged"_s)} << std::optional<QString>(u"m"_s)
            << QStringList{u"pr_approved"_s, u"address_issues"_s, u"pr_closed"_s};
    }
    void columnTypeLocks()
    {
        QFETCH(QList<Column>, columns);
        QFETCH(std::optional<QString>, edited);
        QFETCH(QStringList, locked);
        const bool hasPR = ColumnRules::hasPRColumn(columns, edited);
        std::optional<QString> current;
        for (const Column& c : columns)
            if (edited == c.id)
                current = c.columnType;
        QStringList actual;
        for (const QString& type : {u""_s, u"pull_request"_s, u"pr_approved"_s, u"address_issues"_s,
                                    u"pr_closed"_s, u"pr_merged"_s})
            if (ColumnRules::isLocked(type, hasPR, current))
                actual.append(type);
        QCOMPARE(actual, locked);
        QCOMPARE(ColumnRules::optionTitle(u"PR Merged Column"_s, true),
                 QStringLiteral("PR Merged Column (Requires PR Column)"));
    }

    void deletionTargets()
    {
        const QList<Column> columns{column(u"todo"_s, std::nullopt),
                                    column(u"self"_s, u""_s),
                                    column(u"prs"_s, u"pull_request"_s),
                                    column(u"gate"_s, std::nullopt, true),
                                    column(u"merged"_s, u"pr_merged"_s),
                                    column(u"issues"_s, u"address_issues"_s),
                                    column(u"done"_s, u""_s)};
        QStringList ids;
        for (const Column& c : ColumnRules::deletionTargets(columns, u"self"_s))
            ids.append(c.id);
        QCOMPARE(ids, QStringList({u"todo"_s, u"done"_s}));
        QCOMPARE(ColumnRules::help(u"nonsense"_s), QString());
        QCOMPARE(ColumnRules::help(u""_s),
                 QStringLiteral("A plain list. Tasks only move when someone drags them."));
    }

    void memberDisplay_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("letter");
        const std::optional<QString> none;
        QTest::newRow("name") << std::optional<QString>(u" ada "_s) << std::optional<QString>(u"a@x.org"_s)
                              << "ada"
                              << " ";
        QTest::newRow("blank name") << std::optional<QString>(u"  "_s)
                                    << std::optional<QString>(u"bo@x.org"_s) << "bo@x.org"
                                    << " ";
        QTest::newRow("empty name") << std::optional<QString>(u""_s) << std::optional<QString>(u"bo@x.org"_s)
                                    << "bo@x.org"
                                    << "B";
        QTest::newRow("nothing") << none << none << "Member"
                                 << "?";
        QTest::newRow("accent as two code points")
            << std::optional<QString>(QStringLiteral("e\u0301mile")) << none << QStringLiteral("e\u0301mile")
            << QStringLiteral("E\u0301");
        QTest::newRow("emoji with modifier")
            << std::optional<QString>(QStringLiteral("\U0001F44B\U0001F3FD Wave")) << none
            << QStringLiteral("\U0001F44B\U0001F3FD Wave") << QStringLiteral("\U0001F44B\U0001F3FD");
    }
    void memberDisplay()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, email);
        BoardMember m;
        m.id = u"u"_s;
        m.name = name;
        m.email = email;
        QFETCH(QString, display);
        QFETCH(QString, letter);
        QCOMPARE(MemberDisplay::displayName(m), display);
        QCOMPARE(MemberDisplay::avatarLetter(m), letter);
    }

    void memberRolesAndDates()
    {
        QCOMPARE(MemberDisplay::roleTitle(QStringLiteral("owner")), QStringLiteral("Owner"));
        QCOMPARE(MemberDisplay::roleTitle(QStringLiteral("admin")), QStringLiteral("Member"));
        QCOMPARE(MemberDisplay::roleTitle(std::nullopt), QStringLiteral("Member"));
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QTimeZone utc = QTimeZone::utc();
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("2026-12-14T10:00:00.250Z"), english, utc),
                 std::optional<QString>(u"Dec 14, 2026"_s));
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("2026-12-14T23:30:00Z"), english, utc),
                 std::optional<QString>(u"Dec 14, 2026"_s));
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("yesterday"), english, utc), std::nullopt);
        QCOMPARE(MemberDisplay::joinedText(std::nullopt, english, utc), std::nullopt);
    }

    void palette()
    {
        QCOMPARE(LABEL_PALETTE.size(), 20);
        QCOMPARE(LABEL_PALETTE.first(), QStringLiteral("#ef4444"));
        QCOMPARE(LABEL_PALETTE.last(), QStringLiteral("#ffffff"));
    }
};

QTEST_GUILESS_MAIN(TestAdminRules)
#include "tst_AdminRules.moc"
