// The board administration rules that do not draw: the invite e-mail, the
// settings form, the column rules, how members are shown and the palette.

#include "TestMain.h"
#include "core/admin/BoardSettingsForm.h"
#include "core/admin/ColumnRules.h"
#include "core/admin/InviteMail.h"
#include "core/admin/LabelPalette.h"
#include "core/admin/MemberDisplay.h"

#include <QJsonObject>
#include <QTest>
#include <QUrlQuery>

using namespace zelvane;

namespace tst_AdminRules {

namespace {

// Builds a column whose name equals its id, so results can be compared by id alone. An empty type
// and an empty text are different inputs here, and the rules have to treat both as a plain column.
Column column(const QString& id, const std::optional<QString>& type, bool requiresPr = false)
{
    Column c;
    c.id = id;
    c.name = id;
    c.columnType = type;
    // The flag is set only on request and otherwise keeps the default of Column, as for a record
    // that does not mention it.
    if (requiresPr)
        c.requiresPr = true;
    return c;
}

// The decoded value of one query item of an encoded mailto address.
QString mailField(const QUrl& mail, const QString& name)
{
    // The query has to be split while it is still encoded. Decoding first would turn an %26 inside
    // the board name into a separator and cut the field short.
    return QUrlQuery(mail.query(QUrl::FullyEncoded)).queryItemValue(name, QUrl::FullyDecoded);
}

} // namespace

// Qt Test runs the private slots one by one and feeds those with a "_data" partner from its table.
// Each test builds its own boards, columns and members, so none relies on what another left
// behind.
class TestAdminRules : public QObject {
    Q_OBJECT

private slots:
    void inviteMailEncodesEveryReservedCharacter_data()
    {
        // The expected encoding is written out by hand instead of being computed, so an encoder
        // that agrees with its own decoder but misses a character still fails.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("encodedName"); // as it must appear in the subject
        QTest::newRow("spaces and quotes") << "My \"Best\" Board"
                                           << "My%20%22Best%22%20Board";
        QTest::newRow("ampersand and equals") << "R&D=fun"
                                              << "R%26D%3Dfun";
        QTest::newRow("fragment and query") << "a#b?c"
                                            << "a%23b%3Fc";
        // A literal percent sign must become %25, or the characters after it could be taken for an
        // escape. The plus is encoded because some readers turn a bare one into a space.
        QTest::newRow("plus and percent") << "1+1=100%"
                                          << "1%2B1%3D100%25";
        QTest::newRow("line breaks") << "one\r\ntwo"
                                     << "one%0D%0Atwo";
        // With & and = encoded, the extra cc and bcc stay part of the subject text and do not
        // become header fields of their own.
        QTest::newRow("header smuggling") << "x&cc=eve@example.org&bcc=mallory@example.org"
                                          << "x%26cc%3Deve%40example.org%26bcc%3Dmallory%40example.org";
        // Characters outside ASCII are encoded byte by byte from their UTF-8 form: é is two bytes,
        // C3 A9, and the check mark three, E2 9C 93.
        QTest::newRow("non-ASCII") << "Café ✓"
                                   << "Caf%C3%A9%20%E2%9C%93";
    }
    void inviteMailEncodesEveryReservedCharacter()
    {
        QFETCH(QString, name);
        QFETCH(QString, encodedName);
        // The token already contains an escape. Its percent sign has to be encoded again, %2B
        // becoming %252B, so that the mail program's single decoding gives back the link and not a
        // plus sign.
        const QUrl link(QStringLiteral("http://127.0.0.1:9/brevant/join?token=a%2Bb"));
        // Both body texts go through the same address builder, so each name is tried with either
        // of them.
        for (const bool joinLine : {false, true}) {
            const QString body =
                joinLine ? InviteMail::bodyWithJoinLine(name, link) : InviteMail::body(name, link);
            const QUrl mail = InviteMail::address(InviteMail::subject(name), body);
            QVERIFY(mail.isValid());
            const QString text = mail.toString(QUrl::FullyEncoded);
            // Looks at the encoded text itself, since a decoded comparison would hide a missing
            // escape. The question mark directly after "mailto:" shows that no recipient is set,
            // and "&body=" must follow the name at once.
            QVERIFY2(text.startsWith(QStringLiteral("mailto:?subject=Join%20my%20board%3A%20") + encodedName +
                                     QStringLiteral("&body=")),
                     qPrintable(text));
            // Exactly two fields, no recipient: nothing in the name adds one.
            QCOMPARE(mail.path(), QString());
            QCOMPARE(QUrlQuery(mail.query(QUrl::FullyEncoded)).queryItems().size(), 2);
            // Reading the fields back shows that the encoding loses nothing: one decoding returns
            // the exact subject and body.
            QCOMPARE(mailField(mail, QStringLiteral("subject")), QStringLiteral("Join my board: ") + name);
            QCOMPARE(mailField(mail, QStringLiteral("body")), body);
        }
    }

    void inviteMailBodies()
    {
        // The bodies are plain text with bare line feeds. In the first the link follows an empty
        // line, in the second it sits directly under the sentence that introduces it.
        const QUrl link(QStringLiteral("http://h/brevant/join?token=t"));
        QCOMPARE(InviteMail::body(QStringLiteral("Roadmap"), link),
                 QStringLiteral(
                     "You've been invited to join the board \"Roadmap\".\n\nhttp://h/brevant/join?token=t"));
        QCOMPARE(
            InviteMail::bodyWithJoinLine(QStringLiteral("Roadmap"), link),
            QStringLiteral("You've been invited to join the board \"Roadmap\".\n\nClick the link below to "
                           "join:\nhttp://h/brevant/join?token=t"));
    }

    // A clean form follows the record; edits stay; untouched fields follow.
    void settingsFormNeverRevertsOthersChanges()
    {
        // load() fills the form from a record, while follow() takes in a newer record of the same
        // board and merges it field by field with what the user has typed.
        Board board;
        board.id = QStringLiteral("b");
        board.name = QStringLiteral("Roadmap");
        BoardSettingsForm form;
        form.load(board);
        QVERIFY(!form.isDirty());
        // The board sets no visibility, and the form shows the most restrictive value for it.
        QCOMPARE(form.edited.visibility, QStringLiteral("private"));

        // Someone else renames the board: the clean form follows.
        board.name = QStringLiteral("Roadmap 2");
        form.follow(board);
        QCOMPARE(form.edited.name, QStringLiteral("Roadmap 2"));
        QVERIFY(!form.isDirty());

        // The user edits the description; then someone else turns on merge
        // verification and renames again.
        form.edited.description = QStringLiteral("Mine");
        // One local edit meets two changes from elsewhere, all in different fields. Treating the
        // form as a whole would lose one side: either the description is overwritten, or the new
        // name and the merge flag are ignored.
        board.requireMergeVerification = true;
        board.name = QStringLiteral("Roadmap 3");
        form.follow(board);
        QVERIFY(form.isDirty());
        QCOMPARE(form.edited.description, QStringLiteral("Mine"));
        QCOMPARE(form.edited.name, QStringLiteral("Roadmap 3"));
        QCOMPARE(form.edited.requireMergeVerification, true);
        // fields() holds untouched values as well as edited ones, so they must be current. Sending
        // the older "Roadmap 2" along with the new description would undo the other person's
        // rename.
        const QJsonObject fields = form.fields();
        QCOMPARE(fields[QStringLiteral("name")].toString(), QStringLiteral("Roadmap 3"));
        QCOMPARE(fields[QStringLiteral("description")].toString(), QStringLiteral("Mine"));
        QCOMPARE(fields[QStringLiteral("requireMergeVerification")].toBool(), true);

        // The user's own edit of a field someone else changes too stays.
        form.edited.visibility = QStringLiteral("public");
        // Both sides now change the same field to different values. The user's choice wins and the
        // form stays dirty, so saving it would replace semi_public.
        board.visibility = QStringLiteral("semi_public");
        form.follow(board);
        QCOMPARE(form.edited.visibility, QStringLiteral("public"));

        // The saved record comes back: everything matches, the form is clean.
        board.description = QStringLiteral("Mine");
        board.visibility = QStringLiteral("public");
        // No load() is needed after a save. Once the record holds the same values as the form,
        // following it is enough to make the form clean, so being dirty depends on a comparison
        // and not on a flag set by typing.
        form.follow(board);
        QVERIFY(!form.isDirty());
    }

    void settingsFields()
    {
        Board board;
        board.name = QStringLiteral("Roadmap");
        board.githubRepo = QStringLiteral("acme/app");
        BoardSettingsForm form;
        form.load(board);
        form.edited.name = QStringLiteral("  Spaced  ");
        form.edited.description = QStringLiteral("  as typed  ");
        form.edited.githubRepo = QStringLiteral("  ");
        form.edited.autoCreateTasksFromPRs = true;
        // The whole object is compared, so a missing or additional key fails too. The name is
        // trimmed but the description is kept as typed. A blank repository becomes null with its
        // key still present, which differs from leaving the old "acme/app" unmentioned.
        QCOMPARE(form.fields(), QJsonObject({{QStringLiteral("name"), QStringLiteral("Spaced")},
                                             {QStringLiteral("description"), QStringLiteral("  as typed  ")},
                                             {QStringLiteral("visibility"), QStringLiteral("private")},
                                             {QStringLiteral("githubRepo"), QJsonValue::Null},
                                             {QStringLiteral("requireMergeVerification"), false},
                                             {QStringLiteral("autoCreateTasksFromPRs"), true}}));
        // A name that differs only by spaces is a change, a blank one cannot be saved.
        form.load(board);
        // The preceding load() has discarded the earlier edits. The dirty check works on the text
        // as typed, so the form counts as changed although fields() would send a trimmed name.
        form.edited.name = QStringLiteral(" Roadmap ");
        QVERIFY(form.isDirty() && form.canSave());
        // Blank after trimming, so there is a change but nothing valid to save. The two answers
        // must stay separate.
        form.edited.name = QStringLiteral("   ");
        QVERIFY(form.isDirty() && !form.canSave());
    }

    void visibilityTexts_data()
    {
        // Title and help text are looked up from the stored value. The title of semi_public does
        // not follow from its name, so it cannot be derived by changing the case.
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
        // A value the client does not know still gets a readable title, made by capitalising its
        // words. The help text falls back to that of a private board, so the form does not promise
        // more access than it can vouch for.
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
        // Each repository carries its name in a different field, fullName, full_name or plain
        // name, and all three have to produce a choice.
        GitHubRepo a, b, c;
        a.fullName = QStringLiteral("acme/App");
        b.full_name = QStringLiteral("acme/web");
        c.name = QStringLiteral("Group/Tool");
        const QList<GitHubRepo> github{a, b};
        const QList<GitHubRepo> gitlab{c, a};
        // The first list comes before the second and each keeps its order. Repository a is in
        // both, and the "gitlab:" prefix keeps its two entries apart.
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, QString()),
                 QStringList({QStringLiteral("acme/App"), QStringLiteral("acme/web"),
                              QStringLiteral("gitlab:Group/Tool"), QStringLiteral("gitlab:acme/App")}));
        // The search ignores case and matches anywhere in the choice, not only at its start.
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, QStringLiteral("APP")),
                 QStringList({QStringLiteral("acme/App"), QStringLiteral("gitlab:acme/App")}));
        // The prefix is part of the text searched, so typing it narrows the list to that service.
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, QStringLiteral("gitlab")),
                 QStringList({QStringLiteral("gitlab:Group/Tool"), QStringLiteral("gitlab:acme/App")}));
        // The search text is not trimmed. With its leading space it is found in none of the
        // choices.
        QCOMPARE(BoardSettingsForm::repoChoices(github, gitlab, QStringLiteral(" app")), QStringList());
        // The current value comes first and only once, even when not a choice.
        QCOMPARE(BoardSettingsForm::repoOptions(QStringLiteral("acme/web"),
                                                {QStringLiteral("acme/App"), QStringLiteral("acme/web")}),
                 QStringList({QStringLiteral("acme/web"), QStringLiteral("acme/App")}));
        // A repository that is no longer offered stays selectable, so opening the form does not
        // silently drop the board's current setting.
        QCOMPARE(BoardSettingsForm::repoOptions(QStringLiteral("gone/repo"), {QStringLiteral("acme/App")}),
                 QStringList({QStringLiteral("gone/repo"), QStringLiteral("acme/App")}));
        // Without a current value no blank entry is added at the front.
        QCOMPARE(BoardSettingsForm::repoOptions(QString(), {QStringLiteral("acme/App")}),
                 QStringList({QStringLiteral("acme/App")}));
    }

    void columnTypeLocks_data()
    {
        QTest::addColumn<QList<Column>>("columns");
        QTest::addColumn<std::optional<QString>>("edited"); // the edited column's id
        QTest::addColumn<QStringList>("locked");
        // Written in the order in which columnTypeLocks() tries the types, because the lists are
        // compared element by element.
        const QStringList allManaged{QStringLiteral("pr_approved"), QStringLiteral("address_issues"),
                                     QStringLiteral("pr_closed"), QStringLiteral("pr_merged")};
        // An empty id means that a new column is being added, so no existing column is left out of
        // the search.
        const std::optional<QString> adding;
        QTest::newRow("no pull-request column")
            << QList<Column>{column(QStringLiteral("a"), std::nullopt)} << adding << allManaged;
        QTest::newRow("a pull-request column")
            << QList<Column>{column(QStringLiteral("a"), std::nullopt),
                             column(QStringLiteral("p"), QStringLiteral("pull_request"))}
            << adding << QStringList();
        // The column being edited does not count as the pull-request column. If it changed its
        // type, the board would have none left for the managed types to depend on.
        QTest::newRow("editing the only pull-request column")
            << QList<Column>{column(QStringLiteral("p"), QStringLiteral("pull_request"))}
            << std::optional<QString>(QStringLiteral("p")) << allManaged;
        // Neither the requires flag nor a managed type such as pr_closed stands in for a real
        // pull_request column, so everything managed stays locked.
        QTest::newRow("requires a pull request only")
            << QList<Column>{column(QStringLiteral("r"), QStringLiteral("pr_closed"), true)} << adding
            << allManaged;
        // A column keeps access to the type it already has. Only the other three are locked, so
        // pr_merged is missing from the expected list.
        QTest::newRow("editing a merged column")
            << QList<Column>{column(QStringLiteral("m"), QStringLiteral("pr_merged"))}
            << std::optional<QString>(QStringLiteral("m"))
            << QStringList{QStringLiteral("pr_approved"), QStringLiteral("address_issues"),
                           QStringLiteral("pr_closed")};
    }
    void columnTypeLocks()
    {
        QFETCH(QList<Column>, columns);
        QFETCH(std::optional<QString>, edited);
        QFETCH(QStringList, locked);
        const bool hasPR = ColumnRules::hasPRColumn(columns, edited);
        std::optional<QString> current;
        // An empty optional compares unequal to every id, so when adding a column the current type
        // stays empty and no exemption applies.
        for (const Column& c : columns)
            if (edited == c.id)
                current = c.columnType;
        QStringList actual;
        // The plain and pull_request types are tried as well, although no row expects them to be
        // locked. They are the way out for a board without a pull-request column.
        for (const QString& type :
             {QStringLiteral(""), QStringLiteral("pull_request"), QStringLiteral("pr_approved"),
              QStringLiteral("address_issues"), QStringLiteral("pr_closed"), QStringLiteral("pr_merged")})
            if (ColumnRules::isLocked(type, hasPR, current))
                actual.append(type);
        QCOMPARE(actual, locked);
        // The second argument marks the option as locked, which appends the reason to its title.
        QCOMPARE(ColumnRules::optionTitle(QStringLiteral("PR Merged Column"), true),
                 QStringLiteral("PR Merged Column (Requires PR Column)"));
    }

    void deletionTargets()
    {
        // Tasks of a deleted column may only move to a plain one. The column "self" is plain and
        // drops out by its id alone, while "gate" has no type and drops out because it requires a
        // pull request. The other three are excluded by their types.
        const QList<Column> columns{column(QStringLiteral("todo"), std::nullopt),
                                    column(QStringLiteral("self"), QStringLiteral("")),
                                    column(QStringLiteral("prs"), QStringLiteral("pull_request")),
                                    column(QStringLiteral("gate"), std::nullopt, true),
                                    column(QStringLiteral("merged"), QStringLiteral("pr_merged")),
                                    column(QStringLiteral("issues"), QStringLiteral("address_issues")),
                                    column(QStringLiteral("done"), QStringLiteral(""))};
        QStringList ids;
        for (const Column& c : ColumnRules::deletionTargets(columns, QStringLiteral("self")))
            ids.append(c.id);
        QCOMPARE(ids, QStringList({QStringLiteral("todo"), QStringLiteral("done")}));
        // An unknown type gives no help text, while the empty type is a known one, the plain list,
        // and has its own.
        QCOMPARE(ColumnRules::help(QStringLiteral("nonsense")), QString());
        QCOMPARE(ColumnRules::help(QStringLiteral("")),
                 QStringLiteral("A plain list. Tasks only move when someone drags them."));
    }

    void memberDisplay_data()
    {
        // The display name and the letter are expected separately because they choose their source
        // differently. A blank name makes the display fall back to the e-mail, whereas the letter
        // moves on only when the name is truly empty.
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("email");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("letter");
        const std::optional<QString> none;
        // The display name is trimmed, but the letter is the first character of the name as
        // stored, here a space.
        QTest::newRow("name") << std::optional<QString>(QStringLiteral(" ada "))
                              << std::optional<QString>(QStringLiteral("a@x.org")) << "ada"
                              << " ";
        QTest::newRow("blank name") << std::optional<QString>(QStringLiteral("  "))
                                    << std::optional<QString>(QStringLiteral("bo@x.org")) << "bo@x.org"
                                    << " ";
        QTest::newRow("empty name") << std::optional<QString>(QStringLiteral(""))
                                    << std::optional<QString>(QStringLiteral("bo@x.org")) << "bo@x.org"
                                    << "B";
        // With neither name nor e-mail both results still have a fixed text, so a caller need not
        // handle an empty one.
        QTest::newRow("nothing") << none << none << "Member"
                                 << "?";
        // The letter is a whole visible character, not a single code unit. The e and its combining
        // accent stay together and are put into upper case as one.
        QTest::newRow("accent as two code points")
            << std::optional<QString>(QStringLiteral("e\u0301mile")) << none << QStringLiteral("e\u0301mile")
            << QStringLiteral("E\u0301");
        // The hand and its skin tone are two code points, or four UTF-16 units. Taking just the
        // first unit would leave half a surrogate pair.
        QTest::newRow("emoji with modifier")
            << std::optional<QString>(QStringLiteral("\U0001F44B\U0001F3FD Wave")) << none
            << QStringLiteral("\U0001F44B\U0001F3FD Wave") << QStringLiteral("\U0001F44B\U0001F3FD");
    }
    void memberDisplay()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, email);
        BoardMember m;
        m.id = QStringLiteral("u");
        m.name = name;
        m.email = email;
        QFETCH(QString, display);
        QFETCH(QString, letter);
        QCOMPARE(MemberDisplay::displayName(m), display);
        QCOMPARE(MemberDisplay::avatarLetter(m), letter);
    }

    void memberRolesAndDates()
    {
        // The owner is named as such, while an admin and a member without a role are both shown as
        // a plain member.
        QCOMPARE(MemberDisplay::roleTitle(QStringLiteral("owner")), QStringLiteral("Owner"));
        QCOMPARE(MemberDisplay::roleTitle(QStringLiteral("admin")), QStringLiteral("Member"));
        QCOMPARE(MemberDisplay::roleTitle(std::nullopt), QStringLiteral("Member"));
        // Locale and time zone are passed in, so the expected texts do not depend on the settings
        // of the machine.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        const QTimeZone utc = QTimeZone::utc();
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("2026-12-14T10:00:00.250Z"), english, utc),
                 std::optional<QString>(QStringLiteral("Dec 14, 2026")));
        // Half an hour before midnight in UTC. A zone one hour ahead would already show Dec 15, so
        // this row notices if the given zone is ignored.
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("2026-12-14T23:30:00Z"), english, utc),
                 std::optional<QString>(QStringLiteral("Dec 14, 2026")));
        // Unreadable and missing dates both give an empty optional, which lets the caller leave
        // the text out.
        QCOMPARE(MemberDisplay::joinedText(QStringLiteral("yesterday"), english, utc), std::nullopt);
        QCOMPARE(MemberDisplay::joinedText(std::nullopt, english, utc), std::nullopt);
    }

    void palette()
    {
        // The size is compared first, and a mismatch ends the test there, so first() and last()
        // are not called on an empty list. Together the three checks notice an added or lost
        // colour and a change at either end.
        QCOMPARE(LABEL_PALETTE.size(), 20);
        QCOMPARE(LABEL_PALETTE.first(), QStringLiteral("#ef4444"));
        QCOMPARE(LABEL_PALETTE.last(), QStringLiteral("#ffffff"));
    }
};

} // namespace tst_AdminRules

ZELVANE_GUILESS_TEST_MAIN(tst_AdminRules::TestAdminRules)
#include "tst_AdminRules.moc"
