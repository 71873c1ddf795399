// How an address someone else wrote is opened and how it reads: web
// addresses only where a page is meant, mail links without the fields that
// carry files, and host names that pass for others in their ASCII form.

#include "TestMain.h"
#include "core/text/LinkAddress.h"

#include <QTest>

using namespace zelvane;

namespace tst_LinkAddress {

// Checks how addresses written by someone else are accepted for opening and how they are turned
// into readable text. The tests are table-driven: a slot ending in _data fills rows, and Qt Test
// runs the slot of the same name once per row, fetching the columns by name. Opening and showing
// are tested apart, because a look-alike host may still be opened while its shown form gives it
// away. The slots share no state, so rows can be added or reordered freely.
class TestLinkAddress : public QObject {
    Q_OBJECT

private slots:
    void webAddresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << QStringLiteral("https://ci.example.com/run/1?x=1#l") << true;
        // Blanks at the ends and the case of the scheme do not matter, but the "space inside" row
        // shows that a blank within the address is refused.
        QTest::newRow("http upper-case scheme, blanks around")
            << QStringLiteral(" HTTP://gitlab.example/g/p/-/merge_requests/2 ") << true;
        // Opening does not judge the host's letters; the same host appears in shown_data, where
        // its ASCII form is what warns the reader.
        QTest::newRow("look-alike host still opens")
            << QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.com/") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("blank") << QStringLiteral("   ") << false;
        QTest::newRow("relative") << QStringLiteral("/run/1") << false;
        QTest::newRow("no host") << QStringLiteral("https:///run") << false;
        // Without the two slashes this parses as a scheme and a path with no host, so a web scheme
        // alone is not enough.
        QTest::newRow("scheme and path only") << QStringLiteral("https:run") << false;
        QTest::newRow("file") << QStringLiteral("file:///etc/passwd") << false;
        QTest::newRow("javascript") << QStringLiteral("javascript:alert(1)") << false;
        QTest::newRow("custom scheme") << QStringLiteral("zelvane://join?token=x") << false;
        QTest::newRow("mail is no page") << QStringLiteral("mailto:a@b.org") << false;
        QTest::newRow("space inside") << QStringLiteral("https://ci.example.com/a b") << false;
    }
    void webAddresses()
    {
        QFETCH(QString, text);
        QFETCH(bool, opens);
        // Compares whether there is a value and nothing more; the address inside the optional is
        // not examined here.
        QCOMPARE(LinkAddress::web(text).has_value(), opens);
    }

    // A mail link reaches the mail client with the fields the user sees
    // before sending, and nothing that attaches a file or sets a header.
    void mailFields_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened");
        QTest::newRow("plain") << QStringLiteral("mailto:a@b.org") << QStringLiteral("mailto:a@b.org");
        QTest::newRow("visible fields stay in order")
            << QStringLiteral(
                   "mailto:a@b.org?subject=Hi%20there&cc=c@d.org&body=Line%0Atwo&bcc=e@f.org&to=g@h.org")
            << QStringLiteral(
                   "mailto:a@b.org?subject=Hi%20there&cc=c@d.org&body=Line%0Atwo&bcc=e@f.org&to=g@h.org");
        // The field is taken from the middle, so its separator must go with it: three fields
        // become two joined by a single "&".
        QTest::newRow("attachment goes")
            << QStringLiteral("mailto:a@b.org?subject=Report&attach=/etc/passwd&body=See")
            << QStringLiteral("mailto:a@b.org?subject=Report&body=See");
        // Field names match in any case, and when no field is left the "?" goes too.
        QTest::newRow("every file field goes")
            << QStringLiteral("mailto:a@b.org?Attach=%2Fetc%2Fpasswd&attachment=~/.ssh/id_rsa")
            << QStringLiteral("mailto:a@b.org");
        // %61 is "a", so names have to be decoded before they are compared. A kept field retains
        // its own spelling, here SUBJECT.
        QTest::newRow("encoded field name goes")
            << QStringLiteral("mailto:a@b.org?%61ttach=/etc/passwd&SUBJECT=x")
            << QStringLiteral("mailto:a@b.org?SUBJECT=x");
        QTest::newRow("headers go") << QStringLiteral("mailto:a@b.org?In-Reply-To=%3Cx%3E&X-Mailer=y&body=z")
                                    << QStringLiteral("mailto:a@b.org?body=z");
    }
    void mailFields()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        const std::optional<QUrl> target = LinkAddress::webOrMail(QUrl(link));
        // QVERIFY leaves the function on failure, so an empty optional is not dereferenced below.
        QVERIFY(target);
        // Fully encoded, so that %20 and %0A are compared as they would be handed on, not in
        // decoded form.
        QCOMPARE(target->toString(QUrl::FullyEncoded), opened);
    }

    // Where an address leads, as it reads in a tooltip or beside a button.
    void shown_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ascii") << QStringLiteral("https://example.com/a?b=1#c")
                               << QStringLiteral("https://example.com/a?b=1#c");
        // The %20 turns into a blank: the result is meant for reading and is not an address to
        // open.
        QTest::newRow("port and path kept") << QStringLiteral("http://127.0.0.1:4000/uploads/a%20b.pdf")
                                            << QStringLiteral("http://127.0.0.1:4000/uploads/a b.pdf");
        // Every letter Cyrillic, and every one passes for Latin.
        QTest::newRow("whole-script look-alike")
            << QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.com/login")
            << QStringLiteral("https://xn--80ak6aa92e.com/login");
        // An ASCII form is not decoded back into the letters it stands for, which would bring the
        // look-alike back.
        QTest::newRow("written in its ASCII form") << QStringLiteral("https://xn--80ak6aa92e.com/login")
                                                   << QStringLiteral("https://xn--80ak6aa92e.com/login");
        // One Cyrillic "а" among Latin letters.
        QTest::newRow("mixed scripts")
            << QStringLiteral("https://p\u0430ypal.com/") << QStringLiteral("https://xn--pypal-4ve.com/");
        QTest::newRow("Greek omicron among Latin") << QStringLiteral("https://g\u03bf\u03bfgle.com/")
                                                   << QStringLiteral("https://xn--ggle-0nda.com/");
        // The host is judged label by label: the first label changes while example.org stays
        // readable.
        QTest::newRow("look-alike in a subdomain")
            << QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.example.org/")
            << QStringLiteral("https://xn--80ak6aa92e.example.org/");
        // The dotless i is itself a Latin letter, so a test for mixed scripts would not catch this
        // one.
        QTest::newRow("dotless i passes for i")
            << QStringLiteral("https://g\u0131thub.com/") << QStringLiteral("https://xn--gthub-n4a.com/");
        // The joiner must not simply be dropped, or the host would read as plain example.com, a
        // different name.
        QTest::newRow("invisible joiner") << QStringLiteral("https://exa\u200dmple.com/")
                                          << QStringLiteral("https://xn--example-j06c.com/");
        // Real names in other scripts read as they are written.
        QTest::newRow("German umlaut") << QStringLiteral("https://b\u00fccher.example/")
                                       << QStringLiteral("https://b\u00fccher.example/");
        // Wholly Cyrillic like the look-alike above, yet left alone: one foreign script throughout
        // is not a reason for the ASCII form.
        QTest::newRow("Russian word")
            << QStringLiteral("https://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444/")
            << QStringLiteral("https://\u043f\u0440\u0438\u043c\u0435\u0440.\u0440\u0444/");
        // Two scripts in one label that ordinarily go together, so the rule on mixing has to let
        // them pass.
        QTest::newRow("Japanese, Han with Hiragana")
            << QStringLiteral("https://\u4f8b\u3048.jp/") << QStringLiteral("https://\u4f8b\u3048.jp/");
        // A user name before the host is how "apple.com@evil.example" poses
        // as apple.com; only the host says where the link goes.
        QTest::newRow("user name left out") << QStringLiteral("https://apple.com:pw@evil.example/x")
                                            << QStringLiteral("https://evil.example/x");
        QTest::newRow("IPv6 literal")
            << QStringLiteral("http://[::1]:8080/") << QStringLiteral("http://[::1]:8080/");
        // In a mail link the part before the "@" names the recipient and stays, unlike a web
        // address's user name; the domain is still converted.
        QTest::newRow("mail domain look-alike")
            << QStringLiteral("mailto:ceo@\u0430\u0440\u0440\u04cf\u0435.com?subject=Hi")
            << QStringLiteral("mailto:ceo@xn--80ak6aa92e.com?subject=Hi");
        QTest::newRow("mail plain") << QStringLiteral("mailto:a@b.org") << QStringLiteral("mailto:a@b.org");
    }
    void shown()
    {
        QFETCH(QString, link);
        QFETCH(QString, shown);
        QCOMPARE(LinkAddress::shown(QUrl(link)), shown);
    }

    // Text that is no web address stays as it stands where it is shown.
    void shownText()
    {
        QCOMPARE(LinkAddress::shownText(QStringLiteral("https://\u0430\u0440\u0440\u04cf\u0435.com/pull/1")),
                 QStringLiteral("https://xn--80ak6aa92e.com/pull/1"));
        // The same letters as above, but without a scheme there is no host to convert, so the text
        // comes back unchanged.
        QCOMPARE(LinkAddress::shownText(QStringLiteral("not a link: \u0430\u0440\u0440\u04cf\u0435")),
                 QStringLiteral("not a link: \u0430\u0440\u0440\u04cf\u0435"));
        QCOMPARE(LinkAddress::shownHost(QStringLiteral("127.0.0.1")), QStringLiteral("127.0.0.1"));
        // Host names ignore case, and the shown form settles on lower case.
        QCOMPARE(LinkAddress::shownHost(QStringLiteral("APP.example.com")),
                 QStringLiteral("app.example.com"));
    }
};

} // namespace tst_LinkAddress

ZELVANE_GUILESS_TEST_MAIN(tst_LinkAddress::TestLinkAddress)
#include "tst_LinkAddress.moc"
