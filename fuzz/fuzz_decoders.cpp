// Feeds arbitrary bytes to the decoding of every reply record the client reads,
// and exercises the computed members of whatever decodes. Any outcome but a
// value or a DecodingError (a crash, a sanitizer report, another exception) is
// a finding. The bytes are also read whole by QJsonDocument: the decoder must
// take exactly the bodies it takes, read the same values from them, and fail
// on the others with its words.

#include "core/account/PasskeyRecord.h"
#include "core/markdown/UploadResult.h"
#include "core/model/Board.h"
#include "core/model/BoardMember.h"
#include "core/model/BoardPane.h"
#include "core/model/BootstrapResponse.h"
#include "core/model/GitHubRepo.h"
#include "core/model/GitHubStatus.h"
#include "core/model/JsonDecoder.h"
#include "core/model/ProfileResponse.h"
#include "core/model/SessionResponse.h"
#include "core/model/Task.h"
#include "core/model/TaskComment.h"
#include "core/notifications/BoardNotification.h"
#include "core/pullrequests/BranchesResponse.h"
#include "core/pullrequests/CompareResponse.h"
#include "core/pullrequests/CreatedPull.h"
#include "core/pullrequests/PostedComment.h"
#include "core/pullrequests/PullOption.h"
#include "core/pullrequests/PullRequestDetails.h"
#include "core/workspace/ContributorStats.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace zelvane;

namespace {

void touch(const Task& task)
{
    task.assigneeIds();
    task.reviewerIds();
    task.prNumber();
    const QStringList ids = task.assigneeIds();
    task.canEdit(ids.isEmpty() ? std::optional<QString>() : ids.first(), false);
    if (task.createdBy)
        task.canEdit(task.createdBy->id, false);
    if (task.checklist) {
        for (const ChecklistItem& item : *task.checklist)
            item.payload();
    }
    (void)qHash(task);
}

template <typename T, typename Use> void tryDecode(const QByteArray& body, Use use)
{
    try {
        use(decodeJson<T>(body));
    } catch (const DecodingError& error) {
        (void)error.description();
    }
}

const auto nothing = [](const auto&) {};

void touchNotification(const BoardNotification& event)
{
    event.date();
    event.kind();
    event.isChangesRequested();
    event.headline();
    event.detail();
    (void)qHash(event);
}

// The activity feed's reply: each event of "events" on its own, as the feed
// reads them (an odd event is left out, not the whole feed).
void decodeActivity(const QByteArray& body)
{
    try {
        const JsonReply reply(body);
        if (reply.root().type() != QJsonValue::Object)
            return;
        const JsonObjectReader o(reply.root());
        const JsonField events = o.member(u"events");
        if (events.type() != QJsonValue::Array)
            return;
        events.forEachElement([](const JsonField& element) {
            try {
                touchNotification(BoardNotification::fromJson(element));
            } catch (const DecodingError& error) {
                (void)error.description();
            }
        });
    } catch (const DecodingError& error) {
        (void)error.description();
    }
}

// The body as QJsonDocument reads it, scalars at the top included, or its
// words for why it cannot. QJsonDocument skips a UTF-8 byte-order mark at the
// very start, and takes only space, tab, line feed and carriage return for
// white space (QByteArray's trimming takes a form feed and a vertical tab
// too).
std::pair<QJsonValue, QString> documentReading(const QByteArray& body)
{
    QByteArrayView trimmed(body);
    if (trimmed.startsWith("\xEF\xBB\xBF"))
        trimmed = trimmed.sliced(3);
    const auto jsonSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!trimmed.isEmpty() && jsonSpace(trimmed.front()))
        trimmed = trimmed.sliced(1);
    while (!trimmed.isEmpty() && jsonSpace(trimmed.back()))
        trimmed.chop(1);
    if (trimmed.isEmpty())
        return {QJsonValue(QJsonValue::Undefined), QStringLiteral("the reply is empty")};
    QJsonParseError error;
    if (trimmed.front() == '{' || trimmed.front() == '[') {
        const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return {QJsonValue(QJsonValue::Undefined),
                    QStringLiteral("the reply is not valid JSON (%1 at offset %2)")
                        .arg(error.errorString())
                        .arg(error.offset)};
        return {doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()), QString()};
    }
    QByteArray wrapped;
    wrapped.append('[').append(trimmed).append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        return {QJsonValue(QJsonValue::Undefined),
                QStringLiteral("the reply is not valid JSON (%1 at offset %2)")
                    .arg(error.errorString())
                    .arg(qMax(0, error.offset - 1))};
    if (doc.array().size() != 1)
        return {QJsonValue(QJsonValue::Undefined),
                QStringLiteral("the reply is not valid JSON (more than one value)")};
    return {doc.array().at(0), QString()};
}

[[noreturn]] void differ(const char* what, const QString& ours, const QString& theirs)
{
    std::fprintf(stderr, "decoder and QJsonDocument differ (%s):\n ours:   %s\n theirs: %s\n", what,
                 ours.toUtf8().constData(), theirs.toUtf8().constData());
    std::abort();
}

QString shown(const QJsonValue& value)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
}

// A value as a reader of it sees it: every text and key as toString() and
// keys() give it. QJsonDocument keeps a text without escapes as its UTF-8
// bytes and compares those, though toString() drops a byte-order mark at
// its start: two values that read the same could compare apart.
QJsonValue asRead(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return QJsonValue(value.toString());
    case QJsonValue::Array: {
        QJsonArray array;
        for (const QJsonValue& element : value.toArray())
            array.append(asRead(element));
        return array;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        QJsonObject read;
        for (auto it = object.begin(); it != object.end(); ++it)
            read.insert(it.key(), asRead(it.value()));
        return read;
    }
    default:
        return value;
    }
}

// Whether every object in the value holds its keys as QJsonObject keeps
// them: in order, each once. Qt 6.4's parser can leave a key that mixes
// characters beyond Latin-1 with raw control characters out of order, and
// then keeps a key twice; lookups in such an object are undefined, so there
// is no reading of Qt's to compare with.
bool keysInOrder(const QJsonValue& value)
{
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::all_of(array.begin(), array.end(), [](const QJsonValue& v) { return keysInOrder(v); });
    }
    if (!value.isObject())
        return true;
    const QJsonObject object = value.toObject();
    QJsonObject rebuilt;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!keysInOrder(it.value()))
            return false;
        rebuilt.insert(it.key(), it.value());
    }
    return rebuilt.keys() == object.keys();
}

// The decoder's reading of the body against QJsonDocument's.
void compareWithDocument(const QByteArray& body)
{
    const auto [expected, expectedError] = documentReading(body);
    QJsonValue value(QJsonValue::Undefined);
    QString error;
    try {
        const JsonReply reply(body);
        value = reply.root().value();
    } catch (const DecodingError& e) {
        error = e.description();
    }
    // The one known difference: the decoder refuses any body that is not
    // UTF-8, while Qt's parser lets a byte that is not UTF-8 through behind
    // a backslash.
    const bool utf8 = QString::fromUtf8(body).toUtf8() == body;
    if (!utf8 && expectedError.isEmpty() && error.contains(QLatin1String("not valid UTF-8")))
        return;
    if (expectedError.isEmpty() && !keysInOrder(expected))
        return;
    if (error != expectedError)
        differ("error", error, expectedError);
    if (error.isEmpty() && asRead(value) != asRead(expected))
        differ("value", shown(value), shown(expected));
}

// A body with room past its end (as read from the network) is read in place:
// what lies in that room must not change the outcome.
void readInPlaceAsCopied(const QByteArray& body)
{
    QByteArray roomy;
    roomy.reserve(body.size() + 128);
    roomy.append(body);
    char* after = roomy.data() + roomy.size() + 1;
    for (qsizetype i = 0; i < roomy.capacity() - roomy.size() - 1; ++i)
        after[i] = "\"]}1\\"[i % 5];
    const auto outcome = [](const QByteArray& bytes) -> std::pair<QJsonValue, QString> {
        try {
            return {decodeJson<QJsonValue>(bytes), QString()};
        } catch (const DecodingError& error) {
            return {QJsonValue(QJsonValue::Undefined), error.description()};
        }
    };
    if (outcome(roomy) != outcome(body))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    compareWithDocument(body);
    readInPlaceAsCopied(body);
    std::optional<QString> text;
    try {
        const JsonReply reply(body);
        if (reply.root().type() == QJsonValue::String)
            text = reply.root().toString();
    } catch (const DecodingError& error) {
        (void)error.description();
        return 0;
    }

    tryDecode<BoardsResponse>(body, nothing);
    tryDecode<Board>(body, [](const Board& b) { (void)qHash(b); });
    tryDecode<BootstrapResponse>(body, [](const BootstrapResponse& r) {
        for (const Column& c : r.columns) {
            c.isManaged();
            c.isPullRequest();
        }
        for (const Task& t : r.tasks)
            touch(t);
    });
    tryDecode<Task>(body, touch);
    tryDecode<std::optional<MembersResponse>>(body, nothing);
    tryDecode<CommentsResponse>(body, nothing);
    tryDecode<std::optional<CanCommentResponse>>(body, nothing);
    tryDecode<AttachmentResponse>(body, nothing);
    tryDecode<SessionResponse>(body, nothing);
    tryDecode<std::optional<GitHubStatus>>(body, nothing);
    tryDecode<ReposResponse>(body, nothing);
    tryDecode<std::optional<ReposResponse>>(body, [](const std::optional<ReposResponse>& r) {
        if (r) {
            for (const GitHubRepo& repo : r->all()) {
                repo.id();
                repo.displayName();
            }
        }
    });
    tryDecode<ProfileResponse>(body, nothing);

    tryDecode<std::optional<PullRequestDetails>>(body, [](const std::optional<PullRequestDetails>& details) {
        if (details) {
            details->latestReviews();
            (void)qHash(*details);
        }
    });
    tryDecode<PullsResponse>(body, [](const PullsResponse& reply) {
        for (const PullOption& option : reply.pulls) {
            option.menuTitle();
            option.matches(option.url.toUpper());
        }
    });
    tryDecode<BranchesResponse>(body, nothing);
    tryDecode<std::optional<CompareResponse>>(body, nothing);
    tryDecode<CreatedPull>(body, nothing);
    tryDecode<PostedComment>(body, nothing);
    tryDecode<std::optional<ContributorStats>>(body, nothing);
    tryDecode<BoardNotification>(body, touchNotification);
    decodeActivity(body);
    tryDecode<PasskeyList>(body, [](const PasskeyList& list) {
        for (const PasskeyRecord& passkey : list.passkeys) {
            if (passkey.createdAt)
                passkey.createdAt->date();
            if (passkey.lastUsedAt)
                passkey.lastUsedAt->date();
        }
    });
    tryDecode<RegistrationOptions>(body, nothing);
    tryDecode<UploadResult>(body, nothing);
    if (text)
        BoardPane::fromRawValue(*text);
    return 0;
}
