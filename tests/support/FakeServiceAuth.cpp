// Sign-in, session and the few website pages the app opens in the browser.

#include "FakeService.h"
#include "FakeServiceBody.h"
#include "FakeServiceJson.h"

#include <QUrl>

namespace zelvane {

namespace {

// Plays both sides of sign-in: handoff sends the browser back to the app with a one-use code, and
// exchange trades that code for the app's session token. The browser gets a separate session
// through a cookie, while session and signout work on the token that came with the call. The
// remaining handlers answer with small HTML pages. htmlPage escapes the title but not the body, so
// callers must escape any value they put into the body.
ScriptedReply htmlPage(const QString& title, const QString& bodyHtml, int status = 200)
{
    // Both arguments go in with one arg() call, so a "%26" inside the body is not taken for a
    // place marker.
    const QString page =
        QStringLiteral("<!doctype html><html><head><meta charset=\"utf-8\"><title>%1</title></head>"
                       "<body style=\"font-family:sans-serif;margin:3em\"><h1>%1</h1>%2</body></html>")
            .arg(title.toHtmlEscaped(), bodyHtml);
    return ScriptedReply::text(page.toUtf8(), "text/html; charset=utf-8", status);
}

using FakeJson::nonEmptyOrNull;

} // namespace

// Signs in without asking for a password. The state value is handed back unchanged next to the
// code, so the app can match the answer to its own request.
ScriptedReply FakeService::handoff(Call& call)
{
    const QString redirect = call.query(QStringLiteral("redirect"));
    const QString stateValue = call.query(QStringLiteral("state"));
    QUrl target(redirect, QUrl::StrictMode);
    // Only the app's own scheme: the hand-off must never send a code elsewhere.
    if (!target.isValid() || target.scheme() != QLatin1String("zelvane") || stateValue.isEmpty())
        return htmlPage(QStringLiteral("Sign-in link not valid"),
                        QStringLiteral("<p>The sign-in link is missing its redirect or state.</p>"), 400);
    // An empty handoffUserId means the first user. An id that is set but unknown is not replaced,
    // so it ends in the 503 page, as does an empty user list.
    const QString userId =
        handoffUserId.isEmpty() && !state.users.isEmpty() ? state.users.first().id : handoffUserId;
    const FakeUser* user = state.user(userId);
    if (!user)
        return htmlPage(QStringLiteral("No account"),
                        QStringLiteral("<p>This service has no account to sign in.</p>"), 503);

    // A redirect that already has a query is continued with "&", otherwise one is started with
    // "?". Encoding keeps a state such as "a&b" in one piece, as "a%26b".
    const QByteArray location = target.toEncoded() + (target.hasQuery() ? '&' : '?') +
                                "code=" + QUrl::toPercentEncoding(issueHandoffCode(user->id)) +
                                "&state=" + QUrl::toPercentEncoding(stateValue);

    // The browser keeps a session of its own for the website's pages.
    const QString browserToken = issueSession(user->id);
    // The page repeats the target as a link for a browser that does not follow the redirect. The
    // location is escaped because it stands inside an attribute and contains "&".
    ScriptedReply reply =
        htmlPage(QStringLiteral("Signed in"),
                 QStringLiteral("<p>Signed in as %1. <a href=\"%2\">Return to Zelvane</a>.</p>")
                     .arg(user->email.toHtmlEscaped(), QString::fromLatin1(location).toHtmlEscaped()),
                 302);
    reply.headers.append(std::pair<QByteArray, QByteArray>("Location", location));
    reply.headers.append(
        std::pair<QByteArray, QByteArray>("Set-Cookie", "next-auth.session-token=" + browserToken.toLatin1() +
                                                            "; Path=/; HttpOnly; SameSite=Lax"));
    // The answer carries a one-use code and a session cookie, so it must not be kept and replayed
    // from a cache.
    reply.headers.append(std::pair<QByteArray, QByteArray>("Cache-Control", "no-store"));
    return reply;
}

ScriptedReply FakeService::exchange(Call& call)
{
    const QString code = FakeBody::text(call.body, QStringLiteral("code"));
    // take() removes the code as it reads it and gives an empty id for an unknown one, so a second
    // exchange with the same code gets 400.
    const QString userId = m_handoffCodes.take(code); // one use only
    const FakeUser* user = state.user(userId);
    if (userId.isEmpty() || !user)
        return errorReply(400, QStringLiteral("Invalid or expired code"));
    return jsonReply(QJsonObject{
        {QStringLiteral("sessionToken"), issueSession(user->id)},
        {QStringLiteral("email"), user->email},
        {QStringLiteral("name"), nonEmptyOrNull(user->name)},
    });
}

// Reads call.user without a check, so the caller must already have been signed in before this
// runs.
ScriptedReply FakeService::session(Call& call)
{
    // Stays empty in the answer if no stored session has the call's token.
    QString expires;
    for (const FakeSession& s : state.sessions)
        if (s.token == call.token)
            expires = s.expires;
    return jsonReply(QJsonObject{
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("name"), nonEmptyOrNull(call.user->name)},
                                             {QStringLiteral("email"), call.user->email}}},
        {QStringLiteral("userId"), call.user->id},
        {QStringLiteral("expires"), expires},
    });
}

ScriptedReply FakeService::signout(Call& call)
{
    endSession(call.token);
    ScriptedReply reply = jsonReply(QJsonObject{{QStringLiteral("success"), true}});
    // Max-Age=0 makes the browser drop the cookie. The name and path must match those set in
    // handoff, or the old cookie would stay.
    reply.headers.append(
        std::pair<QByteArray, QByteArray>("Set-Cookie", "next-auth.session-token=; Path=/; Max-Age=0"));
    return reply;
}

// Marks the account as connected at once, without contacting the provider. The call may come
// without a user, which gives the 401 page.
ScriptedReply FakeService::providerStart(Call& call)
{
    const QString provider = call.args.value(0);
    if (provider != QLatin1String("github") && provider != QLatin1String("gitlab"))
        return htmlPage(QStringLiteral("Unknown provider"), QString(), 404);
    FakeUser* user = call.user ? state.user(call.user->id) : nullptr;
    if (!user)
        return htmlPage(QStringLiteral("Sign in first"),
                        QStringLiteral("<p>Sign in to Zelvane in this browser, then connect again.</p>"),
                        401);
    FakeProvider& account = provider == QLatin1String("github") ? user->github : user->gitlab;
    account.connected = true;
    // A username that is already set is kept. Otherwise the part of the e-mail before the "@" is
    // used, so one starting with "sam@" gives "sam".
    if (account.username.isEmpty())
        account.username = user->email.section(QLatin1Char('@'), 0, 0);
    account.connectedAt = now();
    const QString title =
        provider == QLatin1String("github") ? QStringLiteral("GitHub") : QStringLiteral("GitLab");
    return htmlPage(title + QStringLiteral(" connected"),
                    QStringLiteral("<p>Connected as %1. You can return to the app.</p>")
                        .arg(account.username.toHtmlEscaped()));
}

// Shows the requested path and, for an invite link, the board's name. Opening the page adds nobody
// to the board; joinBoard does that.
ScriptedReply FakeService::websitePage(Call& call)
{
    const QString path = call.request.path;
    QString body = QStringLiteral("<p>The local Zelvane test service stands in for the website here.</p>"
                                  "<p>Page: <code>%1</code></p>")
                       .arg(path.toHtmlEscaped());
    if (path == QLatin1String("/brevant/join")) {
        const QString token = call.query(QStringLiteral("token"));
        // A missing token arrives as an empty string and must not match a board. With an unknown
        // token the page is still sent, just without the board's name.
        for (const FakeBoard& b : state.boards)
            if (b.shareToken == token && !token.isEmpty())
                body += QStringLiteral("<p>This invite link joins the board <b>%1</b>.</p>")
                            .arg(b.name.toHtmlEscaped());
    }
    return htmlPage(QStringLiteral("Zelvane"), body);
}

} // namespace zelvane
