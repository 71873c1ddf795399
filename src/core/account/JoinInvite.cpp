#include "core/account/JoinInvite.h"

#include "core/platform/Tr.h"
#include "core/text/TrimBlanks.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace zelvane::JoinInvite {

namespace {

const QRegularExpression& inviteSchemePattern()
{
    // A scheme as RFC 3986 writes it, followed by something.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]*:."));
    return scheme;
}

// The link itself, without what prose or mail wrapped around it: leading
// "<", "(", "[" or quotes, and trailing punctuation and closing brackets.
// Tokens are URL-safe, so none of these can end one.
QString inviteUnwrapped(QString link)
{
    static const QString opening = QStringLiteral("<([\"'");
    static const QString closing = QStringLiteral(">)]}\"'.,;:!?");
    while (!link.isEmpty() && opening.contains(link.front()))
        link.remove(0, 1);
    while (!link.isEmpty() && closing.contains(link.back()))
        link.chop(1);
    return trimBlanks(link, LineBreaks::trim);
}

} // namespace

Reading read(const QString& text)
{
    Reading reading;
    reading.trimmed = trimBlanks(text, LineBreaks::trim);
    const QString link = inviteUnwrapped(reading.trimmed);
    reading.isLink = inviteSchemePattern().match(link).hasMatch();
    // Only an address has a query; a bare token is taken as it stands.
    if (!reading.isLink && !link.contains(QLatin1Char('?')))
        return reading;
    const QUrl url(link, QUrl::TolerantMode);
    if (!url.isValid())
        return reading;
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("token")) {
            if (!value.isNull())
                reading.tokenItem = trimBlanks(value, LineBreaks::trim);
            break;
        }
    }
    return reading;
}

bool isBlank(const QString& text)
{
    // Only spaces and tabs: a text of line breaks is sent, as an empty token.
    return trimBlanks(text).isEmpty();
}

QString token(const QString& text)
{
    const Reading reading = read(text);
    return reading.tokenItem.value_or(reading.trimmed);
}

std::optional<QString> problem(const QString& text)
{
    const Reading reading = read(text);
    if (!reading.isLink || (reading.tokenItem && !reading.tokenItem->isEmpty()))
        return std::nullopt;
    return Tr::tr("This link has no invite token.");
}

} // namespace zelvane::JoinInvite
