/*
 * Composes the subject and the two bodies as plain text and packs them into a "mailto:" address.
 * Encoding the fields is left to address(), so callers pass them unencoded.
 */
#include "core/admin/InviteMail.h"

#include "core/platform/Tr.h"

namespace zelvane {

namespace InviteMail {

namespace {

QString invitation(const QString& boardName)
{
    return Tr::tr("You've been invited to join the board \"") + boardName + QStringLiteral("\".");
}

// Everything but the unreserved characters of RFC 3986.
QByteArray encoded(const QString& value)
{
    return QUrl::toPercentEncoding(value);
}

} // namespace

QString subject(const QString& boardName)
{
    return Tr::tr("Join my board: ") + boardName;
}

QString body(const QString& boardName, const QUrl& link)
{
    return invitation(boardName) + QStringLiteral("\n\n") + link.toString(QUrl::FullyEncoded);
}

QString bodyWithJoinLine(const QString& boardName, const QUrl& link)
{
    return invitation(boardName) + Tr::tr("\n\nClick the link below to join:\n") +
           link.toString(QUrl::FullyEncoded);
}

QUrl address(const QString& subject, const QString& body)
{
    // A "%20" inside the link goes out as "%2520" and decodes back to "%20" in the message.
    const QByteArray text = "mailto:?subject=" + encoded(subject) + "&body=" + encoded(body);
    // The bytes are already encoded, so they are parsed as such and not encoded again.
    return QUrl::fromEncoded(text, QUrl::StrictMode);
}

} // namespace InviteMail

} // namespace zelvane
