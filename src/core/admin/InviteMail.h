#pragma once

#include <QString>
#include <QUrl>

namespace zelvane {

// The invite e-mail, composed in the user's own mail application through a
// "mailto:" address without a recipient. Both places that offer it (the
// members page and the share sheet) build it here.
//
// Every character of the subject and body other than letters, digits and
// "-._~" is percent-encoded, so a board name holding "&", "=", "#", "+", "%",
// "?" or a line break stays inside its field: it can add no recipient, header
// or other field to the message.
namespace InviteMail {

// "Join my board: " + the name, untrimmed.
QString subject(const QString& boardName);

// The members page's body: the invitation line, a blank line and the link.
QString body(const QString& boardName, const QUrl& link);
// The share sheet's body: as above with "Click the link below to join:" on
// its own line before the link.
QString bodyWithJoinLine(const QString& boardName, const QUrl& link);

// "mailto:?subject=…&body=…" with both values encoded as described above.
QUrl address(const QString& subject, const QString& body);

} // namespace InviteMail

} // namespace zelvane
