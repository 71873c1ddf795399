#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace zelvane {

// The one road of an address that someone else wrote (a markdown link, a
// linked request, a check's or a file's page, a repository) to the screen
// and to the browser: whether it may be opened, what is opened, and how it
// reads where it is shown.
//
// A host name that mixes scripts, or whose letters all pass for Latin ones
// ("аррӏе.com" in Cyrillic), reads in its ASCII form ("xn--80ak6aa92e.com"),
// as browsers show it: a tooltip is often the only place that says where a
// link goes. Mail links keep only the fields a mail client fills in for the
// user to see; "attach=/etc/passwd" and the like go.
namespace LinkAddress {

// Absolute http or https addresses with a host, as written (any case of
// the scheme); nothing for everything else.
std::optional<QUrl> web(const QUrl& url);
std::optional<QUrl> web(const std::optional<QString>& text);

// A web address as `web`, or a mailto address with only its to, cc, bcc,
// subject and body fields (in any case, in their order); nothing for
// everything else.
std::optional<QUrl> webOrMail(const QUrl& url);

// The address as the user should read it: the host as `shownHost` tells,
// without user name or password, the rest as Qt displays it. Addresses
// without a host read as Qt displays them.
QString shown(const QUrl& url);

// A text that may be a web address as it reads where it is shown: `shown`
// of the address when `web` takes it, else the text as it stands (it opens
// nothing, and nothing in it can pass for a link).
QString shownText(const QString& text);

// A host name in its Unicode form, or in its ASCII (punycode) form when any
// of its labels mixes scripts in a way no one writes, is made of letters
// that pass for Latin ones, or holds invisible or otherwise suspect
// characters.
QString shownHost(const QString& host);

// Whether a host name reads as something it is not (see `shownHost`).
bool isDeceptiveHost(const QString& host);

} // namespace LinkAddress

} // namespace zelvane
