#include "core/model/JsonDecoder.h"

#include "core/model/JsonDecoderCursor.h"
#include "core/model/JsonDecoderRuns.h"
#include "core/platform/LargePageBlock.h"
#include "core/platform/Tr.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>
#include <algorithm>
#include <cstring>
#include <utility>

namespace zelvane {

namespace {

// QJsonDocument's limit on lists and objects inside each other.
constexpr int maxNesting = 1024;
// The depth the reader is made ready for. It counts the top value as its
// first level and keeps where each object starts at the object's level, so
// the innermost object of QJsonDocument's deepest text stands at its limit;
// the reader's own default is that limit, which leaves it no room, and
// builds without optimisation hold the reader to it with an assertion (an
// object 1,024 deep aborted them).
constexpr size_t readerDepth = size_t(maxNesting) + 1;
// Replies nest a few levels; from this depth on the reader's own limits are
// checked too.
constexpr int deepNesting = 64;

// Whether a value and everything in it is JSON as QJsonDocument reads it.
bool checkValue(sj::value value, int nesting)
{
    const std::string_view token = value.raw_json_token();
    if (token.empty())
        return false;
    if (token.front() == '{') {
        sj::object object;
        if (nesting >= maxNesting || value.get_object().get(object) != simdjson::SUCCESS)
            return false;
        for (auto member : object) {
            if (member.error() != simdjson::SUCCESS)
                return false;
            sj::field field = member.value_unsafe();
            const char* key = field.key().raw();
            if (!checkJsonText(key, jsonTextEnd(key)) || !checkValue(field.value(), nesting + 1))
                return false;
        }
        return true;
    }
    if (token.front() == '[') {
        sj::array array;
        if (nesting >= maxNesting || value.get_array().get(array) != simdjson::SUCCESS)
            return false;
        for (auto element : array) {
            if (element.error() != simdjson::SUCCESS || !checkValue(element.value_unsafe(), nesting + 1))
                return false;
        }
        return true;
    }
    JsonValueSpot spot;
    if (!jsonScalarSpot(trimmedJsonToken(token), spot))
        return false;
    return spot.type != QJsonValue::String || checkJsonText(spot.text, spot.text + spot.size);
}

// Whether the text is one JSON value as QJsonDocument reads it: members and
// elements apart by commas, a colon after each key and nowhere else, every
// list and object closed by its own bracket, each text's escapes and each
// other scalar's spelling as QJsonDocument takes them, and lists and objects
// no deeper than its limit. The on-demand reader checks values only as they
// are read and passes over stray tokens between them (`["a":"b"]` reads as
// two strings), so the whole text is checked here first, in one sweep. The
// deepest nesting met is kept in `depth`.
bool jsonGrammarHolds(const char* p, const char* end, int& depth)
{
    enum class Want { value, valueOrClose, key, keyOrClose, colon, commaOrClose, nothing };
    QVarLengthArray<char, 64> open; // '{' or '['
    Want want = Want::value;
    depth = 0;
    const auto afterValue = [&] { want = open.isEmpty() ? Want::nothing : Want::commaOrClose; };
    while (p < end) {
        const char c = *p;
        if (isJsonSpace(c)) {
            ++p;
            continue;
        }
        switch (c) {
        case '{':
        case '[':
            if ((want != Want::value && want != Want::valueOrClose) || open.size() >= maxNesting)
                return false;
            open.append(c);
            depth = std::max(depth, int(open.size()));
            want = c == '{' ? Want::keyOrClose : Want::valueOrClose;
            ++p;
            break;
        case '}':
        case ']':
            if (open.isEmpty() || open.back() != (c == '}' ? '{' : '['))
                return false;
            if (want != Want::commaOrClose && want != (c == '}' ? Want::keyOrClose : Want::valueOrClose))
                return false;
            open.removeLast();
            afterValue();
            ++p;
            break;
        case ',':
            if (want != Want::commaOrClose)
                return false;
            want = open.back() == '{' ? Want::key : Want::value;
            ++p;
            break;
        case ':':
            if (want != Want::colon)
                return false;
            want = Want::value;
            ++p;
            break;
        case '"': {
            const bool key = want == Want::key || want == Want::keyOrClose;
            if (!key && want != Want::value && want != Want::valueOrClose)
                return false;
            const char* text = p + 1;
            p = jsonTextEnd(text, end);
            if (p >= end || !checkJsonText(text, p))
                return false;
            ++p;
            if (key)
                want = Want::colon;
            else
                afterValue();
            break;
        }
        default: {
            // A number or a literal, spelled as QJsonDocument takes it.
            if (want != Want::value && want != Want::valueOrClose)
                return false;
            const char* token = p;
            while (p < end && !isJsonSpace(*p) && !std::strchr("{}[],:\"", *p))
                ++p;
            JsonValueSpot spot;
            if (!jsonScalarSpot(std::string_view(token, size_t(p - token)), spot))
                return false;
            afterValue();
            break;
        }
        }
    }
    return want == Want::nothing;
}

// QJsonDocument takes a raw control character inside a string; simdjson
// does not. The same text with those characters escaped reads the same,
// but for one thing: QJsonDocument reads a string without escapes as UTF-8,
// dropping a byte-order mark at its start, and one with escapes keeps it.
// Escaping a control character must not make the mark stay, so a string
// without escapes that gets some here loses its first mark here.
QByteArray escapeControlCharacters(const char* p, qsizetype size)
{
    QByteArray out;
    out.reserve(size + 64);
    bool inString = false;
    bool escaped = false;
    bool opened = false; // the character before is a string's opening quote
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (opened) {
            opened = false;
            if (size - i >= 3 && std::memcmp(p + i, "\xEF\xBB\xBF", 3) == 0) {
                const char* stop = static_cast<const char*>(std::memchr(p + i, '"', size_t(size - i)));
                const auto control = [](char k) { return static_cast<unsigned char>(k) < 0x20; };
                if (stop && !std::memchr(p + i, '\\', size_t(stop - (p + i))) &&
                    std::any_of(p + i, stop, control)) {
                    i += 2;
                    continue;
                }
            }
        }
        if (inString && c < 0x20) {
            if (!escaped)
                out.append('\\');
            static const char hex[] = "0123456789abcdef";
            out.append("u00").append(hex[c >> 4]).append(hex[c & 15]);
            escaped = false;
            continue;
        }
        out.append(char(c));
        if (escaped)
            escaped = false;
        else if (inString && c == '\\')
            escaped = true;
        else if (c == '"') {
            inString = !inString;
            opened = inString;
        }
    }
    return out;
}

// The body as QJsonDocument reads it: a UTF-8 byte-order mark at its very
// start is no part of it, and the value stands between JSON's own white space
// (space, tab, line feed, carriage return; a form feed or vertical tab is no
// white space, wherever it stands).
QByteArrayView withoutByteOrderMark(const QByteArray& body)
{
    const QByteArrayView text(body);
    return text.startsWith("\xEF\xBB\xBF") ? text.sliced(3) : text;
}

QByteArrayView trimmedJsonSpace(QByteArrayView text)
{
    while (!text.isEmpty() && isJsonSpace(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isJsonSpace(text.back()))
        text.chop(1);
    return text;
}

// QJsonDocument's words for a body it cannot read, or nothing when it reads
// it. Only called once a body failed, so its cost does not matter.
std::optional<QString> documentSyntaxError(const QByteArray& body)
{
    const QByteArrayView trimmed = trimmedJsonSpace(withoutByteOrderMark(body));
    QJsonParseError error;
    if (trimmed.front() == '{' || trimmed.front() == '[') {
        QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return Tr::tr("the reply is not valid JSON (%1 at offset %2)")
                .arg(error.errorString())
                .arg(error.offset);
        return std::nullopt;
    }
    // QJsonDocument only takes an object or a list at the top; wrap scalars.
    QByteArray wrapped;
    wrapped.reserve(trimmed.size() + 2);
    wrapped.append('[').append(trimmed).append(']');
    const QJsonDocument doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        return Tr::tr("the reply is not valid JSON (%1 at offset %2)")
            .arg(error.errorString())
            .arg(qMax(0, error.offset - 1));
    // "1,2" parses inside the brackets but is not one JSON value.
    if (doc.array().size() != 1)
        return Tr::tr("the reply is not valid JSON (more than one value)");
    return std::nullopt;
}

[[noreturn]] void failSyntax(const QByteArray& body, const char* detail)
{
    if (std::optional<QString> words = documentSyntaxError(body))
        throw DecodingError(*words);
    throw DecodingError(Tr::tr("the reply is not valid JSON (%1)").arg(QLatin1String(detail)));
}

static_assert(JsonReply::readPadding >= qsizetype(simdjson::SIMDJSON_PADDING));

// One parser per thread, its buffers kept for the next reply unless a large
// reply made them large.
struct ThreadParser {
    sj::parser parser;
    bool busy = false;
};
thread_local ThreadParser threadParser;
constexpr size_t keptParserCapacity = 256 * 1024;

// The same for documents read whole. Their nesting is held well below
// QJsonDocument's limit, so that no body deeper than it reads whole; deeper
// bodies are read step by step.
constexpr size_t wholeDepth = 256;
// From this size on a body is read into large pages. A large page is cleared
// whole when first touched, which a smaller body's buffers do not repay.
constexpr size_t largePageBodySize = 1024 * 1024;
struct ThreadDocumentParser {
    ~ThreadDocumentParser() { releaseBlocks(); }

    // Made ready for a body of `capacity` bytes. A parser for a large body
    // reads into blocks of large pages: its tape, texts and indexes are
    // filled from their start, which in memory of malloc's would be small
    // pages up to the first 2 MB boundary, a fault for every 4 KB.
    bool allocate(size_t capacity)
    {
        releaseBlocks();
        if (parser.allocate(capacity, wholeDepth) != simdjson::SUCCESS ||
            parser.doc.allocate(capacity) != simdjson::SUCCESS)
            return false;
        if (capacity < largePageBodySize)
            return true;
        // Room for the parser's own sizes, rounded up as it rounds them.
        constexpr size_t slack = 128;
        LargePageBlock tapeBlock((capacity + slack) * sizeof(uint64_t));
        LargePageBlock textBlock(5 * capacity / 3 + simdjson::SIMDJSON_PADDING + slack);
        LargePageBlock indexBlock((capacity + slack) * sizeof(uint32_t));
        if (!tapeBlock || !textBlock || !indexBlock)
            return true;
        tape = std::move(tapeBlock);
        text = std::move(textBlock);
        indexes = std::move(indexBlock);
        parser.doc.tape.reset(static_cast<uint64_t*>(tape.data()));
        parser.doc.string_buf.reset(static_cast<uint8_t*>(text.data()));
        parser.implementation->structural_indexes.reset(static_cast<uint32_t*>(indexes.data()));
        return true;
    }

    // A parser grown for a large body is let go of once the body is read:
    // kept, it would hold a board's worth of memory while the app waits.
    void letGoIfLarge()
    {
        if (parser.capacity() <= keptParserCapacity)
            return;
        releaseBlocks();
        parser = sjdom::parser();
    }

    sjdom::parser parser;
    bool busy = false;

private:
    // The parser frees its buffers with delete[]: blocks it reads into are
    // taken back from it before it could.
    void releaseBlocks()
    {
        if (!tape)
            return;
        (void)parser.doc.tape.release();
        (void)parser.doc.string_buf.release();
        (void)parser.implementation->structural_indexes.release();
        parser = sjdom::parser();
        tape = LargePageBlock();
        text = LargePageBlock();
        indexes = LargePageBlock();
    }

    LargePageBlock tape;
    LargePageBlock text;
    LargePageBlock indexes;
};
thread_local ThreadDocumentParser threadDocumentParser;

// Replies open on this thread: read whole, and read step by step.
thread_local int wholeRepliesOpen = 0;
thread_local int stepwiseRepliesOpen = 0;

} // namespace

bool jsonReplyReadWhole()
{
    return wholeRepliesOpen > 0 && stepwiseRepliesOpen == 0;
}

// --- JsonReply --------------------------------------------------------------

struct JsonReply::State {
    ~State()
    {
        wholeRepliesOpen -= countedWhole ? 1 : 0;
        stepwiseRepliesOpen -= countedStepwise ? 1 : 0;
        if (wholeParser) {
            threadDocumentParser.busy = false;
            threadDocumentParser.letGoIfLarge();
        }
        document = sj::document();
        if (parser == &threadParser.parser) {
            threadParser.busy = false;
            if (parser->capacity() > keptParserCapacity)
                threadParser.parser = sj::parser();
        }
    }

    // The bytes read: the body itself when its buffer has room for the
    // padding simdjson reads past the end (a reply read from the network
    // has, as its buffer grew by doubling), else a padded copy of it (and
    // one with control characters escaped where needed).
    const char* bytes = nullptr;
    std::unique_ptr<char[]> copy;
    std::optional<sj::parser> ownParser;
    sj::parser* parser = nullptr;
    sj::document document;
    sjdom::parser* wholeParser = nullptr;
    JsonValueSpot rootSpot;
    std::optional<JsonField> root;
    bool countedWhole = false;
    bool countedStepwise = false;
};

JsonReply::JsonReply(const QByteArray& body) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    ++stepwiseRepliesOpen;
    s.countedStepwise = true;
    const QByteArrayView text = withoutByteOrderMark(body);
    const QByteArrayView trimmed = trimmedJsonSpace(text);
    if (trimmed.isEmpty())
        throw DecodingError(Tr::tr("the reply is empty"));
    if (trimmed.front() != '{' && trimmed.front() != '[') {
        // One scalar: checked here, read in place.
        const std::string_view token(trimmed.data(), size_t(trimmed.size()));
        JsonValueSpot& spot = s.rootSpot;
        bool ok = jsonScalarSpot(token, spot);
        if (ok && spot.type == QJsonValue::String) {
            const char* end = spot.text + spot.size;
            ok = end == jsonTextEnd(spot.text, end) &&
                 simdjson::validate_utf8(spot.text, size_t(spot.size)) && checkJsonText(spot.text, end);
        }
        if (!ok)
            failSyntax(body, "not one value");
        s.root.emplace(spot, nullptr, QStringView());
        return;
    }

    if (threadParser.busy) {
        s.ownParser.emplace();
        s.parser = &*s.ownParser;
    } else {
        threadParser.busy = true;
        s.parser = &threadParser.parser;
    }
    qsizetype checkedSize = 0;
    // simdjson reads the padding but its content does not change the result.
    const auto iterate = [&s, &checkedSize](const char* data, qsizetype size, size_t capacity) {
        checkedSize = size;
        s.bytes = data;
        if (s.parser->max_depth() < readerDepth) {
            const size_t room = std::max(s.parser->capacity(), size_t(size));
            if (const simdjson::error_code error = s.parser->allocate(room, readerDepth))
                return error;
        }
        return s.parser->iterate(simdjson::padded_string_view(data, size_t(size), capacity)).get(s.document);
    };
    const auto iterateCopy = [&s, &iterate](const char* data, qsizetype size) {
        const size_t capacity = size_t(size) + simdjson::SIMDJSON_PADDING;
        s.copy.reset(new char[capacity]);
        std::memcpy(s.copy.get(), data, size_t(size));
        std::memset(s.copy.get() + size, 0, simdjson::SIMDJSON_PADDING);
        return iterate(s.copy.get(), size, capacity);
    };
    const qsizetype room = body.capacity() - body.size();
    const qsizetype skipped = text.data() - body.constData();
    simdjson::error_code error = room >= qsizetype(simdjson::SIMDJSON_PADDING)
                                     ? iterate(text.data(), text.size(), size_t(body.capacity() - skipped))
                                     : iterateCopy(text.data(), text.size());
    if (error == simdjson::UNESCAPED_CHARS) {
        const QByteArray escaped = escapeControlCharacters(text.data(), text.size());
        error = iterateCopy(escaped.constData(), escaped.size());
    }
    if (error != simdjson::SUCCESS)
        failSyntax(body, simdjson::error_message(error));
    // Checked whole, up to its last byte: nothing may follow the top value.
    int depth = 0;
    if (!jsonGrammarHolds(s.bytes, s.bytes + checkedSize, depth))
        failSyntax(body, "malformed");
    // The sweep above holds for the reader's walk as long as the nesting
    // stays within the depth the reader tracks; a deeper text is walked once
    // through the reader as well, so that no record meets a reader error.
    if (depth >= deepNesting) {
        sj::value top;
        if (s.document.get_value().get(top) != simdjson::SUCCESS || !checkValue(top, 0) ||
            s.document.current_location().error() != simdjson::OUT_OF_BOUNDS)
            failSyntax(body, "malformed");
        s.document.rewind();
    }
    s.rootSpot = jsonSpotOf(s.document.get_value().value_unsafe());
    s.root.emplace(s.rootSpot, nullptr, QStringView());
}

JsonReply::JsonReply(const QByteArray& body, Whole) : m_state(std::make_unique<State>())
{
    State& s = *m_state;
    const QByteArrayView text = trimmedJsonSpace(withoutByteOrderMark(body));
    // A scalar at the top, or a thread already reading one: step by step.
    if (text.isEmpty() || (text.front() != '{' && text.front() != '[') || threadDocumentParser.busy)
        return;
    sjdom::parser& parser = threadDocumentParser.parser;
    if (parser.max_depth() != wholeDepth || parser.capacity() < size_t(text.size())) {
        if (!threadDocumentParser.allocate(std::max(parser.capacity(), size_t(text.size()))))
            return;
    }
    threadDocumentParser.busy = true;
    s.wholeParser = &parser;
    const qsizetype room = body.capacity() - (text.data() - body.constData()) - text.size();
    sjdom::element root;
    try {
        if (parser.parse(text.data(), size_t(text.size()), room < qsizetype(simdjson::SIMDJSON_PADDING))
                .get(root) != simdjson::SUCCESS)
            return;
        s.rootSpot = jsonSpotOf(root);
    } catch (const JsonReadAgain&) {
        return;
    }
    s.root.emplace(s.rootSpot, nullptr, QStringView());
    ++wholeRepliesOpen;
    s.countedWhole = true;
}

bool JsonReply::isRead() const
{
    return m_state->root.has_value();
}

JsonReply::~JsonReply() = default;

const JsonField& JsonReply::root() const
{
    return *m_state->root;
}

} // namespace zelvane
