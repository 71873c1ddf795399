#include "TestMain.h"
#include "core/model/JsonDecoder.h"
#include "core/model/JsonDecoderRuns.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace zelvane;

namespace tst_JsonDecoder {

namespace {

struct Item {
    QString name;
    std::optional<bool> done;
    static Item fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {o.required<QString>(u"name"), o.optional<bool>(u"done")};
    }
};

struct Holder {
    QList<Item> items;
    qint64 count = 0;
    static Holder fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {o.required<QList<Item>>(u"items"), o.required<qint64>(u"count")};
    }
};

// The same, its items decoded in runs on several threads when there are many.
struct LongHolder {
    QList<Item> items;
    qint64 count = 0;
    static LongHolder fromJson(const JsonField& f)
    {
        JsonObjectReader o(f);
        return {decodeLongList<Item>(o.requiredMember(u"items")), o.required<qint64>(u"count")};
    }
};

// What decoding gives: the value as compact JSON, or the error's words.
QString outcome(const QByteArray& body)
{
    try {
        const QJsonValue value = decodeJson<QJsonValue>(body);
        return QStringLiteral("value ") +
               QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    } catch (const DecodingError& e) {
        return QStringLiteral("error ") + e.description();
    }
}

// A holder of `count` items named "item-<i>", each done when i is odd, with
// the items at `badAt` holding a number for a name, and the one at `markAt`
// a name behind a byte-order mark (which sends the reply to be read again
// step by step).
QByteArray itemsBody(int count, const QList<int>& badAt = {}, int markAt = -1)
{
    QByteArray body = "{\"count\":" + QByteArray::number(count) + ",\"items\":[";
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            body += ',';
        QByteArray name = "\"item-" + QByteArray::number(i) + '"';
        if (i == markAt)
            name.insert(1, "\xEF\xBB\xBF");
        if (badAt.contains(i))
            name = "7";
        body += "{\"name\":" + name + (i % 2 ? ",\"done\":true}" : "}");
    }
    return body + "]}";
}

} // namespace

class TestJsonDecoder : public QObject {
    Q_OBJECT
private slots:
    void failures_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("description");
        QTest::newRow("number in a boolean")
            << QByteArray(R"({"count":1,"items":[{"name":"a"},{"name":"b","done":1}]})")
            << "items[1].done: expected a boolean, found a number";
        QTest::newRow("fraction in an integer")
            << QByteArray(R"({"count":2.5,"items":[]})") << "count: expected an integer, found a number";
        QTest::newRow("missing required")
            << QByteArray(R"({"count":1,"items":[{}]})") << "items[0].name: required member is missing";
        QTest::newRow("null required")
            << QByteArray(R"({"count":1,"items":null})") << "items: required member is null";
        QTest::newRow("number as text") << QByteArray(R"({"count":1,"items":[{"name":7}]})")
                                        << "items[0].name: expected a text, found a number";
        QTest::newRow("list at the top") << QByteArray("[]") << "expected an object, found a list";
        QTest::newRow("bare null") << QByteArray(" null ") << "expected an object, found null";
        QTest::newRow("empty") << QByteArray("") << "the reply is empty";
        QTest::newRow("two values") << QByteArray("1,2")
                                    << "the reply is not valid JSON (more than one value)";
        // Stray punctuation between values, which a reader of values alone
        // passes over: each is refused as the Qt parser refuses it.
        QTest::newRow("colon in a list")
            << QByteArray(R"({"count":1,"items":["a":"b"]})")
            << "the reply is not valid JSON (missing value separator at offset 24)";
        QTest::newRow("two colons") << QByteArray(R"({"count":1,"items":[{"name":"a":"b"}]})")
                                    << "the reply is not valid JSON (unterminated object at offset 32)";
        QTest::newRow("strings side by side")
            << QByteArray(R"({"count":1,"items":[{"name":"a""b"}]})")
            << "the reply is not valid JSON (unterminated object at offset 32)";
    }
    void failures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, description);
        try {
            decodeJson<Holder>(body);
            QFAIL("decoded");
        } catch (const DecodingError& e) {
            QCOMPARE(e.description(), description);
        }
    }

    void successes()
    {
        const auto h =
            decodeJson<Holder>(R"({"count":3.0,"extra":{"x":1},"items":[{"name":"a","done":null}]})");
        QCOMPARE(h.count, 3);
        QCOMPARE(h.items.size(), 1);
        QVERIFY(!h.items[0].done.has_value());
        QVERIFY(!decodeJson<std::optional<Holder>>("null").has_value());
        QCOMPARE(decodeJson<QString>(R"( "x" )"), QStringLiteral("x"));
        QCOMPARE(decodeJson<qint64>("9007199254740993"), Q_INT64_C(9007199254740993));
    }

    // A member's text equal to the one in the record before is shared with
    // it; texts that differ, also only in their last character, keep their
    // own value.
    void repeatedTextsKeepTheirValues()
    {
        const auto h = decodeJson<Holder>(
            R"({"count":5,"items":[{"name":"same"},{"name":"same"},{"name":"samf"},{"name":"same"},)"
            R"({"name":"n\u00e4me"},{"name":"n\u00e4me"}]})");
        QStringList names;
        for (const Item& item : h.items)
            names.append(item.name);
        QCOMPARE(names, (QStringList{QStringLiteral("same"), QStringLiteral("same"), QStringLiteral("samf"),
                                     QStringLiteral("same"), QStringLiteral(u"n\u00e4me"),
                                     QStringLiteral(u"n\u00e4me")}));
        QCOMPARE(h.items[1].name.constData(), h.items[0].name.constData());
        QCOMPARE(h.items[5].name.constData(), h.items[4].name.constData());
        QVERIFY(h.items[2].name.constData() != h.items[1].name.constData());
    }

    // Many texts in use at once, alike but for one character anywhere, are
    // all remembered: each one met again is shared with its first.
    void manyRepeatedTextsAllShared()
    {
        QStringList texts;
        for (int i = 0; i < 40; ++i) {
            texts.append(QStringLiteral("label-%1").arg(i));
            texts.append(QStringLiteral("shot-%1-of-the-day.png").arg(i % 10));
        }
        QJsonArray items;
        for (int round = 0; round < 2; ++round) {
            for (const QString& text : texts)
                items.append(QJsonObject{{QStringLiteral("name"), text}});
        }
        const auto h = decodeJson<Holder>(
            QJsonDocument(QJsonObject{{QStringLiteral("count"), 0}, {QStringLiteral("items"), items}})
                .toJson(QJsonDocument::Compact));
        const qsizetype n = texts.size();
        for (qsizetype i = 0; i < n; ++i) {
            QCOMPARE(h.items[n + i].name, texts[i]);
            QCOMPARE(h.items[n + i].name.constData(), h.items[texts.indexOf(texts[i])].name.constData());
        }
    }

    // Lists of texts equal to one decoded before are shared with it; lists
    // that differ in order, length or one text (also one too long to be
    // shared) keep their own values.
    void repeatedListsKeepTheirValues()
    {
        const QString longText(50, QLatin1Char('x'));
        const QList<QStringList> lists{{QStringLiteral("a"), QStringLiteral("b")},
                                       {QStringLiteral("a"), QStringLiteral("b")},
                                       {QStringLiteral("b"), QStringLiteral("a")},
                                       {QStringLiteral("a")},
                                       {QStringLiteral("a"), QStringLiteral("a")},
                                       {QStringLiteral("a"), longText},
                                       {QStringLiteral("a"), longText},
                                       {},
                                       {QStringLiteral("a"), QStringLiteral("b")}};
        QJsonArray json;
        for (const QStringList& list : lists)
            json.append(QJsonArray::fromStringList(list));
        const auto decoded =
            decodeJson<QList<QStringList>>(QJsonDocument(json).toJson(QJsonDocument::Compact));
        QCOMPARE(decoded, lists);
        QCOMPARE(decoded[1].constData(), decoded[0].constData());
        QCOMPARE(decoded[8].constData(), decoded[0].constData());
    }

    // A long list is decoded in runs on several threads: its records come
    // out whole and in the list's order, however many runs it takes, also
    // when one of them sends the reply to be read again.
    void longListsInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("markAt");
        QTest::newRow("short, one sweep") << 300 << -1;
        QTest::newRow("long, in runs") << 5000 << -1;
        QTest::newRow("long, read again from a late run") << 5000 << 4321;
        QTest::newRow("long, read again from the first run") << 5000 << 3;
        // Past what the reader keeps between replies: read in memory of its own.
        QTest::newRow("large, in runs") << 50000 << -1;
        QTest::newRow("large, read again from a late run") << 50000 << 49000;
    }
    void longListsInOrder()
    {
        QFETCH(int, count);
        QFETCH(int, markAt);
        const LongHolder h = decodeJson<LongHolder>(itemsBody(count, {}, markAt));
        QCOMPARE(h.count, count);
        QCOMPARE(h.items.size(), count);
        for (int i = 0; i < count; ++i) {
            QCOMPARE(h.items[i].name, QStringLiteral("item-%1").arg(i));
            QCOMPARE(h.items[i].done, i % 2 ? std::optional<bool>(true) : std::nullopt);
        }
    }

    // Of several bad elements in a long list, the first is the one named,
    // whichever run meets its own first.
    void longListFailsAtItsFirstBadElement_data()
    {
        QTest::addColumn<QList<int>>("badAt");
        QTest::newRow("near the end") << QList<int>{4998};
        QTest::newRow("two runs apart") << QList<int>{1200, 4100};
        QTest::newRow("first and last") << QList<int>{0, 4999};
        QTest::newRow("one run") << QList<int>{2601, 2602};
    }
    void longListFailsAtItsFirstBadElement()
    {
        QFETCH(QList<int>, badAt);
        try {
            decodeJson<LongHolder>(itemsBody(5000, badAt));
            QFAIL("decoded");
        } catch (const DecodingError& e) {
            QCOMPARE(e.description(),
                     QStringLiteral("items[%1].name: expected a text, found a number").arg(badAt.first()));
        }
    }

    void integerEdges_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<bool>("whole");
        QTest::newRow("largest") << QByteArray("9223372036854775807") << true;
        QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true;
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false;
        QTest::newRow("-2^63 - 2048") << QByteArray("-9223372036854777856") << false;
        QTest::newRow("1e300") << QByteArray("1e300") << false;
        QTest::newRow("negative zero") << QByteArray("-0.0") << true;
        QTest::newRow("tiny fraction") << QByteArray("5e-324") << false;
        QTest::newRow("exponent form") << QByteArray("1e3") << true;
    }
    void integerEdges()
    {
        QFETCH(QByteArray, number);
        QFETCH(bool, whole);
        bool decoded = true;
        try {
            decodeJson<Holder>(R"({"items":[],"count":)" + number + "}");
        } catch (const DecodingError& e) {
            decoded = false;
            QCOMPARE(e.description(), QStringLiteral("count: expected an integer, found a number"));
        }
        QCOMPARE(decoded, whole);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<int>("2147483648"));
        QCOMPARE(decodeJson<int>("-2147483648"), std::numeric_limits<int>::min());
    }

    // Deep nesting is read as QJsonDocument reads it, on both sides of the
    // depth from which the reader's own walk is checked as well.
    void nestingAsQJsonDocument_data()
    {
        QTest::addColumn<int>("depth");
        // Which levels are objects: none, every other one, all.
        QTest::addColumn<int>("objectEvery");
        for (int depth : {1, 63, 64, 65, 1023, 1024, 1025}) {
            QTest::addRow("lists %d", depth) << depth << 0;
            QTest::addRow("objects and lists %d", depth) << depth << 2;
            QTest::addRow("objects %d", depth) << depth << 1;
        }
    }
    void nestingAsQJsonDocument()
    {
        QFETCH(int, depth);
        QFETCH(int, objectEvery);
        const auto object = [objectEvery](int level) { return objectEvery > 0 && level % objectEvery == 0; };
        QByteArray body;
        for (int i = 0; i < depth; ++i)
            body += object(i) ? "{\"k\":" : "[";
        body += "true";
        for (int i = depth - 1; i >= 0; --i)
            body += object(i) ? "}" : "]";
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(body, &error);
        const bool theirs = error.error == QJsonParseError::NoError;
        try {
            const QJsonValue ours = decodeJson<QJsonValue>(body);
            QVERIFY(theirs);
            QCOMPARE(ours, document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object()));
        } catch (const DecodingError& e) {
            QVERIFY2(!theirs, qPrintable(e.description()));
        }
    }

    // What stands around the value: a UTF-8 byte-order mark at the very
    // start is skipped, as QJsonDocument skips it, and only space, tab, line
    // feed and carriage return are white space, around a list or object and
    // around a bare value alike.
    void aroundTheValue_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("outcome");
        const QByteArray mark("\xEF\xBB\xBF");
        QTest::newRow("mark, object")
            << QByteArray(mark + R"({"a":1})") << QStringLiteral(R"(value [{"a":1}])");
        QTest::newRow("mark, list") << QByteArray(mark + "[1,2]") << QStringLiteral("value [[1,2]]");
        QTest::newRow("mark, line feed, object")
            << QByteArray(mark + " \n{}") << QStringLiteral("value [{}]");
        QTest::newRow("mark, text") << QByteArray(mark + R"("x")") << QStringLiteral(R"(value ["x"])");
        QTest::newRow("mark alone") << mark << QStringLiteral("error the reply is empty");
        QTest::newRow("space, mark, object")
            << QByteArray(" " + mark + "{}")
            << QStringLiteral("error the reply is not valid JSON (illegal number at offset 0)");
        QTest::newRow("mark twice") << QByteArray(mark + mark + "{}")
                                    << QStringLiteral(
                                           "error the reply is not valid JSON (illegal number at offset 0)");
        QTest::newRow("JSON white space, number")
            << QByteArray(" \t\r\n7 \t\r\n") << QStringLiteral("value [7]");
        QTest::newRow("form feed, object")
            << QByteArray("\f{}")
            << QStringLiteral("error the reply is not valid JSON (illegal number at offset 0)");
        QTest::newRow("list, vertical tab")
            << QByteArray("[]\v")
            << QStringLiteral("error the reply is not valid JSON (garbage at the end of "
                              "the document at offset 2)");
        QTest::newRow("form feed, number")
            << QByteArray("\f1")
            << QStringLiteral("error the reply is not valid JSON (illegal number at offset 0)");
        QTest::newRow("text, vertical tab")
            << QByteArray("\"x\"\v")
            << QStringLiteral("error the reply is not valid JSON (missing value separator "
                              "at offset 4)");
        QTest::newRow("form feed alone")
            << QByteArray("\f")
            << QStringLiteral("error the reply is not valid JSON (illegal number at offset 0)");
    }
    void aroundTheValue()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, outcome);
        QCOMPARE(tst_JsonDecoder::outcome(body), outcome);
    }

    // A byte-order mark inside a text: QJsonDocument reads a text without
    // escapes without the one at its start, and keeps every one in a text
    // with escapes; a key that starts with one is the key without it.
    void byteOrderMarksInTexts_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        const QByteArray mark("\xEF\xBB\xBF");
        QTest::newRow("at the start") << QByteArray("\"" + mark + "ab\"") << QStringLiteral("ab");
        QTest::newRow("twice at the start")
            << QByteArray("\"" + mark + mark + "ab\"") << QStringLiteral(u"\uFEFFab");
        QTest::newRow("after an escape")
            << QByteArray("\"a\\n" + mark + "b\"") << QStringLiteral(u"a\n\uFEFFb");
        QTest::newRow("at the start, an escape later")
            << QByteArray("\"" + mark + "a\\nb\"") << QStringLiteral(u"\uFEFFa\nb");
        // A raw control character is no escape: the text still reads as UTF-8.
        QTest::newRow("at the start, a raw control character later")
            << QByteArray("\"" + mark + "a" + QByteArray(1, '\0') + "b\"") << QStringLiteral(u"a\0b");
        QTest::newRow("twice at the start, a raw control character later")
            << QByteArray("\"" + mark + mark + "a\x01\"") << QStringLiteral(u"\uFEFFa\x01");
        QTest::newRow("at the start, a raw control character and an escape later")
            << QByteArray("\"" + mark + "a\x01\\n\"") << QStringLiteral(u"\uFEFFa\x01\n");
    }
    void byteOrderMarksInTexts()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QCOMPARE(decodeJson<QString>(body), text);
        QCOMPARE(QJsonDocument::fromJson("[" + body + "]").array().at(0).toString(), text);
        QCOMPARE(decodeJson<Holder>("{\"" + QByteArray("\xEF\xBB\xBF") + "count\":2,\"items\":[]}").count, 2);
        // The same text as a key.
        const QByteArray object = "{" + body + ":1}";
        QCOMPARE(decodeJson<QJsonValue>(object).toObject().keys(), QStringList{text});
        QCOMPARE(QJsonDocument::fromJson(object).object().keys(), QStringList{text});
    }

    // A body read from the network has room past its end and is read in
    // place; whatever lies in that room (here, text that would close a cut
    // body) must not change what the body decodes to.
    void readInPlaceIgnoresWhatFollows_data()
    {
        QTest::addColumn<QByteArray>("body");
        for (const char* body : {"{\"a\":\"b\"}", "{\"a\":[1,{\"b\":\"c\"}],\"d\":null}", "{\"a\":\"b",
                                 "{\"a\":1", "[1,2", "[12", "[true", "[\"x\\", "{\"a\"", "\"abc", "[]"})
            QTest::addRow("%s", body) << QByteArray(body);
    }
    void readInPlaceIgnoresWhatFollows()
    {
        QFETCH(QByteArray, body);
        const QByteArray exact(body.constData(), body.size());
        QByteArray roomy;
        roomy.reserve(body.size() + 256);
        roomy.append(body);
        QVERIFY(roomy.capacity() - roomy.size() >= 128);
        // The terminating NUL stays; the room after it gets closing text.
        const QByteArray closing("\"]}\"}]1 true,\\\"");
        char* after = roomy.data() + roomy.size() + 1;
        for (qsizetype i = 0; i < roomy.capacity() - roomy.size() - 1; ++i)
            after[i] = closing[i % closing.size()];
        QCOMPARE(outcome(roomy), outcome(exact));
    }

    // Inside a list or an object a plain body is read as one document, and
    // a value that reading cannot tell apart as QJsonDocument does sends the
    // whole reply to be read again step by step: either way each value reads
    // as QJsonDocument reads it.
    void valuesReadAsQJsonDocumentReadsThem_data()
    {
        QTest::addColumn<QByteArray>("value");
        const QByteArray mark("\xEF\xBB\xBF");
        const char* values[] = {
            "0",
            "-0",
            "0.0",
            "-0.0",
            "1e3",
            "2.5",
            "1e-400",
            "5e-324",
            "2.2250738585072014e-308",
            "9223372036854775807",
            "-9223372036854775808",
            "9223372036854775808",
            "18446744073709551615",
            "18446744073709551616",
            "123456789012345678901234567890",
            "1e308",
            "1.",
            "-.5",
            R"("plain")",
            R"("a\\b")",
            R"("\u0000")",
            R"("\u00e4\u20ac")",
            R"("\ud83d\ude00")",
            R"("\ud800")",
            R"("\udc00x")",
            R"("\q")",
            R"("\uFEFFa")",
            "\"tab\there\"",
            "true",
            "null",
            R"({"a":1,"a":2})",
            R"({"\u0061":1,"a":2})",
            R"({"a":1,"\u0061":2})",
            R"({"a\\b":1})",
            R"({"\u00e4":1,"\u00e4":2,"b":[]})",
        };
        for (const char* value : values)
            QTest::addRow("%s", value) << QByteArray(value);
        QTest::newRow("mark in a text") << QByteArray("\"" + mark + "ab\"");
        QTest::newRow("mark in a key") << QByteArray("{\"" + mark + "k\":1}");
    }
    void valuesReadAsQJsonDocumentReadsThem()
    {
        QFETCH(QByteArray, value);
        const QByteArray inList = "[" + value + "]";
        const QByteArray inObject = "{\"k\":[1," + value + "],\"n\":" + value + "}";
        for (const QByteArray& body : {inList, inObject}) {
            QJsonParseError error;
            const QJsonDocument document = QJsonDocument::fromJson(body, &error);
            QString theirs;
            if (error.error == QJsonParseError::NoError) {
                const QJsonValue read =
                    document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
                theirs = QStringLiteral("value ") +
                         QString::fromUtf8(QJsonDocument(QJsonArray{read}).toJson(QJsonDocument::Compact));
            } else {
                theirs = QStringLiteral("error the reply is not valid JSON (%1 at offset %2)")
                             .arg(error.errorString())
                             .arg(error.offset);
            }
            QCOMPARE(outcome(body), theirs);
        }
    }

    // A record half decoded from the document read whole when a value sends
    // the reply to be read again comes out whole and right.
    void readAgainPartWayThrough()
    {
        const QByteArray body =
            "{\"count\":2,\"items\":[{\"name\":\"a\",\"done\":true},{\"name\":\"\xEF\xBB\xBF"
            "b\"},{\"name\":\"\\uFEFFc\"}]}";
        const Holder h = decodeJson<Holder>(body);
        QCOMPARE(h.items.size(), 3);
        QCOMPARE(h.items[0].done, std::optional<bool>(true));
        QCOMPARE(h.items[1].name, QStringLiteral("b"));
        QCOMPARE(h.items[2].name, QStringLiteral(u"\uFEFFc"));
        // The thread's readers are free again: a reply decoded next reads whole.
        QCOMPARE(decodeJson<Holder>(R"({"count":1,"items":[{"name":"d"}]})").items[0].name,
                 QStringLiteral("d"));
    }

    // Large replies one after another, one of them cut short and one small
    // between: each reads as it would alone.
    void largeRepliesOneAfterAnother()
    {
        const QByteArray large = itemsBody(50000);
        QCOMPARE(decodeJson<Holder>(large).items.size(), 50000);
        QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<Holder>(large.chopped(1)));
        QCOMPARE(decodeJson<Holder>(itemsBody(3)).items.size(), 3);
        const Holder again = decodeJson<Holder>(itemsBody(51000, {}, 50999));
        QCOMPARE(again.items.size(), 51000);
        QCOMPARE(again.items.last().name, QStringLiteral("item-50999"));
        QCOMPARE(decodeJson<Holder>(large).items[49999].name, QStringLiteral("item-49999"));
    }

    void malformedNeverCrashes()
    {
        for (const QByteArray& body : {QByteArray("{"), QByteArray("[1,"), QByteArray("nul"),
                                       QByteArray("1 2"), QByteArray(200000, '['), QByteArray("\"\\u12")}) {
            QVERIFY_THROWS_EXCEPTION(DecodingError, decodeJson<std::optional<Holder>>(body));
        }
    }
};

} // namespace tst_JsonDecoder

ZELVANE_GUILESS_TEST_MAIN(tst_JsonDecoder::TestJsonDecoder)
#include "tst_JsonDecoder.moc"
