/*
 * Checks how JSON replies about pull requests decode into records, which error text a malformed
 * reply gives, and what the records then derive: the standing reviews, menu titles, address
 * matches and provider outcomes. Fixture bytes pass through json(), which turns single quotes into
 * double ones, and then through decodeQ for a value or failureQ for a description. Review rows
 * take one more step through standing(), which flattens the kept reviews into short texts. No
 * server or shared state is involved, so the tests can run in any order.
 */
#include "../model/DecodeTesting.h"
#include "TestMain.h"
#include "core/pullrequests/BranchesResponse.h"
#include "core/pullrequests/CompareResponse.h"
#include "core/pullrequests/CreatedPull.h"
#include "core/pullrequests/PostedComment.h"
#include "core/pullrequests/PullOption.h"
#include "core/pullrequests/PullRequestDetails.h"

#include <QTest>

using namespace zelvane;

namespace tst_PullRequestRecords {

namespace {

// The fixtures below write JSON with single quotes, which read better in C++
// strings (and keep moc's parser away from raw strings).
QByteArray json(QByteArray text)
{
    // Every single quote is swapped, also one inside a text value, so a fixture cannot contain an
    // apostrophe. Double quotes pass through unchanged, which lets fixtures written either way use
    // the same helpers.
    return text.replace('\'', '"');
}
template <typename T> T decodeQ(const QByteArray& text)
{
    return decodeJson<T>(json(text));
}
// Gives the decoder's error text, or the word "decoded" when the body is accepted. A test that
// expects a failure therefore also notices a body that decodes by mistake.
template <typename T> QString failureQ(const QByteArray& text)
{
    return decodeFailure<T>(json(text));
}

// "login:STATE" per kept review, in result order.
QStringList standing(const QByteArray& reviews)
{
    // The argument becomes the value of the reviews member, so a row can pass null, an empty
    // object or a full one.
    const auto details = decodeQ<PullRequestDetails>("{\"reviews\":" + reviews + "}");
    QStringList out;
    // Login and user are dereferenced without a test because latestReviews() leaves out reviews
    // that lack either. An entry also carries the time after an at sign; a missing state shows as
    // a dash and a missing time as nothing, as in "ada:-@".
    for (const PRReview& r : details.latestReviews())
        out << *r.user->login + QLatin1Char(':') + r.state.value_or(QStringLiteral("-")) + QLatin1Char('@') +
                   r.submitted_at.value_or(QString());
    return out;
}

} // namespace

// Groups the decoding tests by record: details and their reviews first, then pull options,
// branches and comparisons, and posted comments. Most failure tests are tables of a body and the
// exact error text, so rewording a decoder message means changing the rows here.
class TestPullRequestRecords : public QObject {
    Q_OBJECT
private slots:
    void detailsDecode()
    {
        // The body mixes set, null and absent members with ones such as 'extra' that the checks
        // below never read; none of these may stop the decoding.
        const auto d = decodeQ<PullRequestDetails>(
            "{ "
            "'number': 41, 'title': 'Offline banner', 'state': 'open', 'draft': false, 'merged': null, "
            "'html_url': 'https://github.com/o/r/pull/41', 'mergeable': true, 'extra': {'x': [1, 2]}, "
            "'ci': {'combined_status': {'state': 'success', 'statuses': [{'context': 'lint', 'id': 9}]}, "
            "'check_runs': [{'name': 'build'}]}, "
            "'author': {'login': 'sam', 'avatar_url': 'https://a/x.png'}, "
            "'branch': {'head': 'feature', 'base': 'main'}, "
            "'stats': {'commits': 2, 'additions': 10, 'deletions': 0, 'changed_files': 1}, "
            "'files': [{'filename': 'a.cpp', 'additions': 3}, {'status': 'added'}], "
            "'reviews': {'all': [{'state': 'APPROVED', 'user': {'login': 'ada'}}]}}");
        QCOMPARE(d.number, 41);
        QCOMPARE(d.draft, false);
        // Null leaves the member unset, which differs from the false that draft holds above.
        QVERIFY(!d.merged);
        QCOMPARE(d.ci->combined_status->statuses->first().context, QStringLiteral("lint"));
        // The whole record is compared, so the members the fixture leaves out must be unset too.
        QCOMPARE(d.ci->check_runs->first(), (PRCheckRun{.name = QStringLiteral("build")}));
        QCOMPARE(d.stats->changed_files, 1);
        QCOMPARE(d.files->first().id(), QStringLiteral("a.cpp"));
        // A file without a name has a fresh identity on every read.
        QVERIFY(d.files->at(1).id() != d.files->at(1).id());
        // 36 is the length of a UUID written without braces: 32 hex digits and 4 hyphens.
        QCOMPARE(d.files->at(1).id().size(), 36);

        const auto empty = decodeQ<PullRequestDetails>("{}");
        // No member of the details is required, so an empty object equals a default-built record,
        // and latestReviews() must cope with reviews being absent.
        QCOMPARE(empty, PullRequestDetails());
        QVERIFY(empty.latestReviews().isEmpty());
    }

    void detailsFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // A description is the path to the offending member, a colon, and then the expected and
        // the found kind. Values are not converted: the text '41' is refused for an integer
        // although it holds digits.
        QTest::newRow("number as text")
            << QByteArray("{'number':'41'}") << "number: expected an integer, found a text";
        QTest::newRow("draft as number")
            << QByteArray("{'draft':1}") << "draft: expected a boolean, found a number";
        QTest::newRow("reviews as list")
            << QByteArray("{'reviews':[]}") << "reviews: expected an object, found a list";
        // The first file is well formed, so the index in files[1] shows that positions count from
        // zero and name the element that failed.
        QTest::newRow("file additions as text")
            << QByteArray("{'files':[{'filename':'a'},{'additions':'3'}]}")
            << "files[1].additions: expected an integer, found a text";
        QTest::newRow("reviewer login as number")
            << QByteArray("{'reviews':{'all':[{'user':{'login':5}}]}}")
            << "reviews.all[0].user.login: expected a text, found a number";
        QTest::newRow("ci state as number") << QByteArray("{'ci':{'combined_status':{'state':1}}}")
                                            << "ci.combined_status.state: expected a text, found a number";
        QTest::newRow("check run not an object") << QByteArray("{'ci':{'check_runs':['build']}}")
                                                 << "ci.check_runs[0]: expected an object, found a text";
        QTest::newRow("statuses as object")
            << QByteArray("{'ci':{'combined_status':{'statuses':{}}}}")
            << "ci.combined_status.statuses: expected a list, found an object";
        // A failure at the root has no path, so the description starts directly with the expected
        // kind.
        QTest::newRow("body is a list") << QByteArray("[]") << "expected an object, found a list";
    }
    void detailsFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(failureQ<PullRequestDetails>(body), description);
    }

    void checksValues()
    {
        // Three cases are kept apart for a list: null and absent both leave it unset, while []
        // gives a list that is set and empty.
        const auto ci = decodeQ<PRChecks>("{'combined_status':null,'check_runs':[]}");
        QVERIFY(!ci.combined_status);
        QVERIFY(ci.check_runs && ci.check_runs->isEmpty());
        QVERIFY(!decodeQ<PRChecks>("{}").check_runs);

        const PRCheckRun a{QStringLiteral("b"), QStringLiteral("completed"), QStringLiteral("success"),
                           QStringLiteral("https://x")};
        PRCheckRun b = a;
        QCOMPARE(a, b);
        // Equal records must hash alike, or a QHash or QSet would fail to find them. Below, only
        // inequality is checked after the change, because different records may still share a
        // hash.
        QCOMPARE(qHash(a), qHash(b));
        b.html_url = QStringLiteral("https://y");
        QVERIFY(a != b);
    }

    void latestReviews_data()
    {
        QTest::addColumn<QByteArray>("reviews");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no reviews member") << QByteArray("null") << QStringList();
        QTest::newRow("empty object") << QByteArray("{}") << QStringList();
        QTest::newRow("all null") << QByteArray("{'all':null}") << QStringList();
        // The newer review stands first in the list and the older one last, so a result taken from
        // list order alone would wrongly give APPROVED.
        QTest::newRow("later verdict wins whatever the order")
            << QByteArray(
                   "{'all':[ "
                   "{'state':'CHANGES_REQUESTED','user':{'login':'ada'},'submitted_at':'2026-01-02T00:00:00Z'"
                   "}, "
                   "{'state':'APPROVED','user':{'login':'ada'},'submitted_at':'2026-01-01T00:00:00Z'}]}")
            << QStringList{QStringLiteral("ada:CHANGES_REQUESTED@2026-01-02T00:00:00Z")};
        QTest::newRow("equal times: later in list")
            << QByteArray("{'all':[{'state':'APPROVED','user':{'login':'ada'},'submitted_at':'t'}, "
                          "{'state':'DISMISSED','user':{'login':'ada'},'submitted_at':'t'}]}")
            << QStringList{QStringLiteral("ada:DISMISSED@t")};
        // The comment at 2 and the pending review at 3 are both newer than the approval at 1, yet
        // the approval stays. The states are written in mixed case to show that the filter ignores
        // case.
        QTest::newRow("comments and pending in any case do not count")
            << QByteArray("{'all':[{'state':'APPROVED','user':{'login':'ada'},'submitted_at':'1'}, "
                          "{'state':'commented','user':{'login':'ada'},'submitted_at':'2'}, "
                          "{'state':'Pending','user':{'login':'ada'},'submitted_at':'3'}]}")
            << QStringList{QStringLiteral("ada:APPROVED@1")};
        // Only comments and pending reviews are filtered out; a review whose state is missing
        // still counts as its author's latest.
        QTest::newRow("no state takes part")
            << QByteArray("{'all':[{'user':{'login':'ada'}}]}") << QStringList{QStringLiteral("ada:-@")};
        QTest::newRow("no user or no login is left out")
            << QByteArray("{'all':[{'state':'APPROVED'},{'state':'APPROVED','user':{}}]}") << QStringList();
        // A review without a time ranks below one with a time, even when it comes later in the
        // list. The next row swaps the two and gets the same winner, so the tie rule for equal
        // times does not apply here.
        QTest::newRow("timed first stays against untimed second")
            << QByteArray("{'all':[{'state':'APPROVED','user':{'login':'ada'},'submitted_at':'5'}, "
                          "{'state':'DISMISSED','user':{'login':'ada'}}]}")
            << QStringList{QStringLiteral("ada:APPROVED@5")};
        QTest::newRow("untimed first replaced by timed second")
            << QByteArray("{'all':[{'state':'DISMISSED','user':{'login':'ada'}}, "
                          "{'state':'APPROVED','user':{'login':'ada'},'submitted_at':'5'}]}")
            << QStringList{QStringLiteral("ada:APPROVED@5")};
        // Order follows character codes: B is 66, Z is 90, a is 97 and b is 98. A case-insensitive
        // sort would put alice first, and folding case would merge Bob with bob. The states A to D
        // are no known verdicts and still take part.
        QTest::newRow("sorted by login, upper case first, case tells logins apart")
            << QByteArray(
                   "{'all':[{'state':'A','user':{'login':'bob'}},{'state':'B','user':{'login':'Zed'}}, "
                   "{'state':'C','user':{'login':'Bob'}},{'state':'D','user':{'login':'alice'}}]}")
            << QStringList{QStringLiteral("Bob:C@"), QStringLiteral("Zed:B@"), QStringLiteral("alice:D@"),
                           QStringLiteral("bob:A@")};
        // The first login has é as one character, the second as e plus a combining accent. They
        // count as one person, and the login shown is the one from the winning review, not a
        // normalised form.
        QTest::newRow("canonically equivalent logins are one reviewer")
            << QByteArray(
                   "{\"all\":[{\"state\":\"A\",\"user\":{\"login\":\"Jos\xC3\xA9\"},\"submitted_at\":\"1\"},"
                   "{\"state\":\"B\",\"user\":{\"login\":\"Jose\xCC\x81\"},\"submitted_at\":\"2\"}]}")
            << QStringList{QString::fromUtf8("Jose\xCC\x81:B@2")};
        // U+FF21 must come before U+1F600. Plain QString comparison works on UTF-16 units and
        // would reverse them, since the second character starts with the surrogate D83D, which is
        // below FF21.
        QTest::newRow("code point order past the basic plane")
            << QByteArray("{\"all\":[{\"state\":\"A\",\"user\":{\"login\":\"\xF0\x9F\x98\x80\"}},"
                          "{\"state\":\"B\",\"user\":{\"login\":\"\xEF\xBC\xA1\"}}]}")
            << QStringList{QString::fromUtf8("\xEF\xBC\xA1:B@"), QString::fromUtf8("\xF0\x9F\x98\x80:A@")};
    }
    void latestReviews()
    {
        QFETCH(QByteArray, reviews);
        QFETCH(QStringList, expected);
        QCOMPARE(standing(reviews), expected);
    }

    void pullOptions()
    {
        // The first pull has only the required members, the second sets the optional ones, and the
        // third gives null for two of them.
        const auto reply = decodeQ<PullsResponse>(
            "{'pulls':[ "
            "{'number':1,'title':'t','url':'u'}, "
            "{'number':2,'title':'t','url':'u','draft':true,'user':{},'headBranch':'h','baseBranch':'b', "
            "'isUsed':false,'extra':1}, "
            "{'number':3,'title':'t','url':'u','user':null,'isUsed':null}]}");
        QCOMPARE(reply.pulls.size(), 3);
        const PullOption& bare = reply.pulls[0];
        QVERIFY(!bare.draft && !bare.user && !bare.headBranch && !bare.baseBranch && !bare.isUsed);
        // An empty user object gives a user that is present with nothing set, whereas null in the
        // third pull gives no user.
        QCOMPARE(reply.pulls[1].user, PullOption::User());
        QCOMPARE(reply.pulls[1].isUsed, false);
        QVERIFY(!reply.pulls[2].user && !reply.pulls[2].isUsed);
        QVERIFY(decodeQ<PullsResponse>("{'pulls':[]}").pulls.isEmpty());

        // Marking an option as used keeps its id but makes it unequal, so a list can follow the
        // same option and still notice the change.
        PullOption used = bare;
        used.isUsed = true;
        QCOMPARE(used.id(), bare.id());
        QVERIFY(used != bare);
    }

    void pullFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // The list is required, and a missing list and a null one give different messages. An
        // empty list is accepted, as pullOptions() shows.
        QTest::newRow("no pulls") << QByteArray("{}") << "pulls: required member is missing";
        QTest::newRow("pulls null") << QByteArray("{'pulls':null}") << "pulls: required member is null";
        QTest::newRow("number as text") << QByteArray("{'pulls':[{'number':'1','title':'t','url':'u'}]}")
                                        << "pulls[0].number: expected an integer, found a text";
        QTest::newRow("draft as text")
            << QByteArray("{'pulls':[{'number':1,'title':'t','url':'u','draft':'yes'}]}")
            << "pulls[0].draft: expected a boolean, found a text";
        QTest::newRow("user not an object")
            << QByteArray("{'pulls':[{'number':1,'title':'t','url':'u','user':'sam'}]}")
            << "pulls[0].user: expected an object, found a text";
        // One bad element fails the whole reply; the good first pull is not returned on its own.
        QTest::newRow("one without title")
            << QByteArray("{'pulls':[{'number':1,'title':'t','url':'u'},{'number':2,'url':'u'}]}")
            << "pulls[1].title: required member is missing";
    }
    void pullFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(failureQ<PullsResponse>(body), description);
    }

    void menuTitle_data()
    {
        QTest::addColumn<QString>("title");
        // The variant gives draft three states: unset, true and false. Only true adds the suffix.
        QTest::addColumn<QVariant>("draft");
        QTest::addColumn<QString>("expected");
        const QString eighty(80, QLatin1Char('a'));
        QTest::newRow("80 stays whole") << eighty << QVariant() << QStringLiteral("#7 ") + eighty;
        // The limit of 80 covers the title alone: the "#7 " prefix is not counted, and the
        // ellipsis comes on top of the 80 characters that are kept.
        QTest::newRow("81 is cut") << eighty + QStringLiteral("b") << QVariant()
                                   << QStringLiteral("#7 ") + eighty + QChar(0x2026);
        // User-perceived characters: a letter with a combining mark is one.
        const QString accented = QString(79, QLatin1Char('a')) + QString::fromUtf8("e\xCC\x81");
        // The title has 81 QChars, 79 letters plus e and its accent, but 80 visible characters, so
        // it stays whole. Cutting by QChar would split the accent from its letter.
        QTest::newRow("combining marks count once")
            << accented << QVariant() << QStringLiteral("#7 ") + accented;
        QTest::newRow("draft") << "Fix" << QVariant(true) << QString::fromUtf8("#7 Fix \xC2\xB7 Draft");
        QTest::newRow("not a draft") << "Fix" << QVariant(false) << "#7 Fix";
        // Qt menus read a single ampersand as a mnemonic marker, and menuTitle() does not double
        // it.
        QTest::newRow("ampersand kept") << "A & B" << QVariant() << "#7 A & B";
    }
    void menuTitle()
    {
        QFETCH(QString, title);
        QFETCH(QVariant, draft);
        QFETCH(QString, expected);
        PullOption o{.number = 7, .title = title, .url = QStringLiteral("u")};
        if (draft.isValid())
            o.draft = draft.toBool();
        QCOMPARE(o.menuTitle(), expected);
    }

    void matches()
    {
        const PullOption o{.number = 1,
                           .title = QStringLiteral("t"),
                           .url = QStringLiteral("https://github.com/O/R/pull/1")};
        // Letter case is ignored over the whole address, owner and repository included, but
        // nothing is trimmed: a trailing space or slash makes it another address.
        QVERIFY(o.matches(QStringLiteral("HTTPS://GITHUB.COM/o/r/pull/1")));
        QVERIFY(!o.matches(QStringLiteral("https://github.com/O/R/pull/1 ")));
        QVERIFY(!o.matches(QStringLiteral("https://github.com/O/R/pull/1/")));
    }

    void branchesAndComparisons()
    {
        // An empty fork object counts as a fork whose members are unset; a null fork counts as
        // none.
        const auto branches =
            decodeQ<BranchesResponse>("{'branches':[{'name':'main'}],'fork':{},'defaultBranch':null}");
        QCOMPARE(branches.branches, QList<BranchName>{BranchName{QStringLiteral("main")}});
        QVERIFY(branches.fork && !branches.fork->repo && !branches.fork->branches);
        QVERIFY(!branches.defaultBranch);
        QVERIFY(!decodeQ<BranchesResponse>("{'branches':[],'fork':null}").fork);

        const auto empty = decodeQ<CompareResponse>("{}");
        QVERIFY(!empty.aheadBy && !empty.commits && !empty.files);
        // Zero commits ahead is a real answer and must not be confused with a count the reply left
        // out.
        QCOMPARE(decodeQ<CompareResponse>("{'aheadBy':0}").aheadBy, 0);
        // A body of null decodes into an empty optional when the optional type is asked for,
        // rather than failing as a non-object.
        QVERIFY(!decodeQ<std::optional<CompareResponse>>("null"));

        const CompareResponse::Commit a{QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("a")};
        // The outer parentheses keep the macro from splitting its arguments at the commas between
        // the braces. In the next check the call parentheses of qHash do the same.
        QCOMPARE(a, (CompareResponse::Commit{QStringLiteral("s"), QStringLiteral("m"), QStringLiteral("a")}));
        QCOMPARE(qHash(a), qHash(CompareResponse::Commit{QStringLiteral("s"), QStringLiteral("m"),
                                                         QStringLiteral("a")}));

        // Of the members used here only url is required; the last two rows of
        // branchFailures_data() cover its absence and a wrongly typed draft.
        const auto created = decodeQ<CreatedPull>("{'url':'https://x/1'}");
        QVERIFY(!created.number && !created.draft);
    }

    void branchFailures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("description");
        QTest::newRow("no branches") << QByteArray("{}") << "branches"
                                     << "branches: required member is missing";
        QTest::newRow("branches null") << QByteArray("{'branches':null}") << "branches"
                                       << "branches: required member is null";
        QTest::newRow("branch without name") << QByteArray("{'branches':[{'name':'a'},{}]}") << "branches"
                                             << "branches[1].name: required member is missing";
        // The fork may be absent, but one that is given is checked as strictly as the main list,
        // and the path names the nested branch.
        QTest::newRow("bad fork branch")
            << QByteArray("{'branches':[],'fork':{'branches':[{}]}}") << "branches"
            << "fork.branches[0].name: required member is missing";
        QTest::newRow("commit author object")
            << QByteArray("{'commits':[{'author':{'name':'a'}}]}") << "compare"
            << "commits[0].author: expected a text, found an object";
        QTest::newRow("file additions as text") << QByteArray("{'files':[{'additions':'1'}]}") << "compare"
                                                << "files[0].additions: expected an integer, found a text";
        QTest::newRow("created without url") << QByteArray("{'number':3}") << "created"
                                             << "url: required member is missing";
        QTest::newRow("created draft as text") << QByteArray("{'url':'u','draft':'no'}") << "created"
                                               << "draft: expected a boolean, found a text";
    }
    void branchFailures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, type);
        QFETCH(QString, description);
        // The type cell picks the record to decode into. Any word other than the first two ends up
        // as CreatedPull, so a misspelled cell shows up only as a wrong description.
        const QString got = type == u"branches"  ? failureQ<BranchesResponse>(body)
                            : type == u"compare" ? failureQ<CompareResponse>(body)
                                                 : failureQ<CreatedPull>(body);
        QCOMPARE(got, description);
    }

    void postedComment_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        // All members are optional, so an empty object is accepted, and "decoded" is what failureQ
        // gives for an accepted body.
        QTest::newRow("empty object") << QByteArray("{}") << "decoded";
        QTest::newRow("other members ignored")
            << QByteArray("{'comment':{'id':1},'githubSync':null}") << "decoded";
        // One malformed outcome fails the whole comment, even beside another that decodes.
        QTest::newRow("success as text")
            << QByteArray("{'githubApproval':{'success':'true'},'githubSync':{}}")
            << "githubApproval.success: expected a boolean, found a text";
        QTest::newRow("success as number") << QByteArray("{'githubMergePR':{'success':1}}")
                                           << "githubMergePR.success: expected a boolean, found a number";
        QTest::newRow("error as number") << QByteArray("{'githubClosePR':{'error':404}}")
                                         << "githubClosePR.error: expected a text, found a number";
        QTest::newRow("outcome not an object") << QByteArray("{'githubRequestChanges':true}")
                                               << "githubRequestChanges: expected an object, found a boolean";
        QTest::newRow("list") << QByteArray("[]") << "expected an object, found a list";
    }
    void postedComment()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        QCOMPARE(failureQ<PostedComment>(body), description);
    }

    void providerOutcomes()
    {
        const auto posted =
            decodeQ<PostedComment>("{'githubApproval':{'success':true},'githubClosePR':{},'githubSync':null, "
                                   "'githubMergePR':{'success':false,'error':'Not mergeable'}}");
        // An outcome succeeds only when success is true. An empty object means that the provider
        // outcome is present but did not succeed, and it has no error text to show; a null or
        // absent one leaves the member unset.
        QVERIFY(posted.githubApproval->succeeded() && !posted.githubApproval->error);
        QVERIFY(posted.githubClosePR && !posted.githubClosePR->succeeded() && !posted.githubClosePR->error);
        QVERIFY(!posted.githubSync && !posted.githubRequestChanges);
        QCOMPARE(posted.githubMergePR->error, QStringLiteral("Not mergeable"));
        // An empty body and a blank one must fail with the same text, whatever its wording. The
        // check after it is needed because two accepted bodies would also compare equal.
        QCOMPARE(failureQ<PostedComment>(""), failureQ<PostedComment>(" "));
        QVERIFY(failureQ<PostedComment>("") != QStringLiteral("decoded"));
    }
};

} // namespace tst_PullRequestRecords

ZELVANE_GUILESS_TEST_MAIN(tst_PullRequestRecords::TestPullRequestRecords)
#include "tst_PullRequestRecords.moc"
