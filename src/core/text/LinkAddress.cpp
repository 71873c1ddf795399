#include "core/text/LinkAddress.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <unicode/uspoof.h>

namespace zelvane {

namespace {

bool isAsciiOnly(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// ICU's spoof checker, set up once as browsers set theirs up for host
// names: one script per label, or Latin with Han, Hiragana and Katakana,
// with Bopomofo or with Hangul (the "highly restrictive" level); no
// invisible characters, no digits of two systems, no Latin letter hidden
// under a combining mark. A checker that is set up is safe to share between
// threads. Nothing when ICU cannot make one.
const USpoofChecker* spoofChecker()
{
    static USpoofChecker* const checker = [] {
        UErrorCode status = U_ZERO_ERROR;
        USpoofChecker* made = uspoof_open(&status);
        uspoof_setChecks(
            made, USPOOF_RESTRICTION_LEVEL | USPOOF_INVISIBLE | USPOOF_MIXED_NUMBERS | USPOOF_HIDDEN_OVERLAY,
            &status);
        uspoof_setRestrictionLevel(made, USPOOF_HIGHLY_RESTRICTIVE);
        if (U_FAILURE(status)) {
            uspoof_close(made);
            return static_cast<USpoofChecker*>(nullptr);
        }
        return made;
    }();
    return checker;
}

// Whether one label of a host, in its Unicode form, reads as something else.
bool isDeceptiveLabel(QStringView label)
{
    if (isAsciiOnly(label))
        return false;
    const USpoofChecker* checker = spoofChecker();
    if (!checker)
        return true;
    const auto* chars = reinterpret_cast<const UChar*>(label.utf16());
    const auto length = int32_t(label.size());
    UErrorCode status = U_ZERO_ERROR;
    if (uspoof_check2(checker, chars, length, nullptr, &status) != 0 || U_FAILURE(status))
        return true;
    // One script throughout, but every letter passes for an ASCII one: the
    // label's skeleton (what it looks like) is plain ASCII.
    std::array<UChar, 256> skeleton{};
    const int32_t skeletonLength =
        uspoof_getSkeleton(checker, 0, chars, length, skeleton.data(), int32_t(skeleton.size()), &status);
    if (U_FAILURE(status))
        return status != U_BUFFER_OVERFLOW_ERROR; // a label that long is no lookalike of a short one
    return std::all_of(skeleton.begin(), skeleton.begin() + skeletonLength, [](UChar c) { return c < 0x80; });
}

// The fields of a mail link that a mail client shows the user before
// sending; everything else ("attach", "attachment", headers) goes.
bool isKeptMailField(QStringView pair)
{
    const QString key =
        QUrl::fromPercentEncoding(pair.left(pair.indexOf(u'=')).toLatin1()).trimmed().toLower();
    return key == u"to" || key == u"cc" || key == u"bcc" || key == u"subject" || key == u"body";
}

QString shownMailAddresses(const QUrl& url)
{
    QStringList addresses = url.path(QUrl::PrettyDecoded).split(u',');
    for (QString& address : addresses) {
        const qsizetype at = address.lastIndexOf(u'@');
        if (at >= 0)
            address = address.left(at + 1) + LinkAddress::shownHost(address.mid(at + 1));
    }
    QString text = url.scheme() + u':' + addresses.join(u',');
    if (url.hasQuery())
        text += u'?' + url.query(QUrl::PrettyDecoded);
    if (url.hasFragment())
        text += u'#' + url.fragment(QUrl::PrettyDecoded);
    return text;
}

} // namespace

std::optional<QUrl> LinkAddress::web(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return std::nullopt;
    return url;
}

std::optional<QUrl> LinkAddress::web(const std::optional<QString>& text)
{
    if (!text || text->trimmed().isEmpty())
        return std::nullopt;
    return web(QUrl(text->trimmed(), QUrl::StrictMode));
}

std::optional<QUrl> LinkAddress::webOrMail(const QUrl& url)
{
    if (auto address = web(url))
        return address;
    if (!url.isValid() || url.scheme().toLower() != u"mailto")
        return std::nullopt;
    QUrl mail = url;
    if (url.hasQuery()) {
        QStringList kept;
        const QString query = url.query(QUrl::FullyEncoded);
        for (const QStringView pair : QStringView(query).split(u'&'))
            if (isKeptMailField(pair))
                kept.append(pair.toString());
        mail.setQuery(kept.isEmpty() ? QString() : kept.join(u'&'), QUrl::StrictMode);
    }
    return mail;
}

QString LinkAddress::shown(const QUrl& url)
{
    if (url.scheme().toLower() == u"mailto")
        return shownMailAddresses(url);
    if (url.host().isEmpty())
        return url.toDisplayString();
    QString host = shownHost(url.host(QUrl::FullyDecoded));
    if (host.contains(u':'))
        host = u'[' + host + u']';
    QString text = url.scheme() + QStringLiteral("://") + host;
    if (url.port() >= 0)
        text += u':' + QString::number(url.port());
    return text + url.toDisplayString(QUrl::RemoveScheme | QUrl::RemoveAuthority);
}

QString LinkAddress::shownText(const QString& text)
{
    const std::optional<QUrl> address = web(text);
    return address ? shown(*address) : text;
}

QString LinkAddress::shownHost(const QString& host)
{
    const QByteArray ace = QUrl::toAce(host, QUrl::IgnoreIDNWhitelist);
    if (ace.isEmpty())
        return isAsciiOnly(host) ? host : QString::fromLatin1(QUrl::toPercentEncoding(host));
    return isDeceptiveHost(host) ? QString::fromLatin1(ace) : QUrl::fromAce(ace, QUrl::IgnoreIDNWhitelist);
}

bool LinkAddress::isDeceptiveHost(const QString& host)
{
    // The host as a browser would read it: normalised, and with its ASCII
    // labels ("xn--…") decoded.
    const QByteArray ace = QUrl::toAce(host, QUrl::IgnoreIDNWhitelist);
    if (ace.isEmpty())
        return !isAsciiOnly(host);
    const QString unicode = QUrl::fromAce(ace, QUrl::IgnoreIDNWhitelist);
    const QStringList labels = unicode.split(u'.');
    return std::any_of(labels.begin(), labels.end(),
                       [](const QString& label) { return isDeceptiveLabel(label); });
}

} // namespace zelvane
