// The signed-in user's profile and git-provider accounts.

#include "FakeService.h"
#include "FakeServiceBody.h"
#include "FakeServiceJson.h"

namespace zelvane {

namespace {

using FakeJson::nonEmptyOrNull;

// A connected account's username goes before the one kept on the user: with "ann" connected and
// "old" on the user, the profile shows "ann", and "old" again after providerDisconnect(). Empty
// names go out as null.
QJsonObject profileJson(const FakeUser& u)
{
    return {{QStringLiteral("id"), u.id},
            {QStringLiteral("email"), u.email},
            {QStringLiteral("name"), nonEmptyOrNull(u.name)},
            {QStringLiteral("githubUsername"),
             nonEmptyOrNull(u.github.connected ? u.github.username : u.githubUsername)}};
}

} // namespace

ScriptedReply FakeService::profile(Call& call)
{
    return jsonReply(profileJson(*call.user));
}

ScriptedReply FakeService::updateProfile(Call& call)
{
    FakeUser& user = *state.user(call.user->id);
    // Changes are gathered in a copy and stored at the end. A body with a good name and an e-mail
    // address without "@" is refused and leaves the name unchanged too.
    FakeUser updated = user;
    // A null name is accepted and stored as empty, which profileJson() sends back as null.
    if (const auto v = FakeBody::nullableText(call.body, QStringLiteral("name")))
        updated.name = v->value_or(QString()).trimmed();
    if (call.body.contains(QStringLiteral("email"))) {
        // Trimmed before the checks, so the duplicate search sees the address in the form it will
        // be stored in.
        updated.email = FakeBody::nonBlankText(call.body, QStringLiteral("email")).trimmed();
        if (!updated.email.contains(QLatin1Char('@')))
            return errorReply(400, QStringLiteral("Enter a valid e-mail address"));
        // Finding the user's own record is no conflict; otherwise sending an unchanged address
        // would be refused.
        if (const FakeUser* other = state.userByEmail(updated.email); other && other->id != user.id)
            return errorReply(409, QStringLiteral("That e-mail address is already in use"));
    }
    user = updated;
    return jsonReply(profileJson(user));
}

ScriptedReply FakeService::providerStatus(Call& call)
{
    const QString provider = call.args.value(0);
    if (provider != QLatin1String("github") && provider != QLatin1String("gitlab"))
        return errorReply(404, QStringLiteral("Unknown provider"));
    const FakeProvider& account = provider == QLatin1String("github") ? call.user->github : call.user->gitlab;
    // A disconnected account still holds its username, so both fields are tied to `connected` and
    // not just to being empty.
    return jsonReply(QJsonObject{
        {QStringLiteral("connected"), account.connected},
        {QStringLiteral("username"),
         account.connected ? nonEmptyOrNull(account.username) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("connectedAt"),
         account.connected ? nonEmptyOrNull(account.connectedAt) : QJsonValue(QJsonValue::Null)},
    });
}

ScriptedReply FakeService::providerRepos(Call& call)
{
    const QString provider = call.args.value(0);
    // Chooses the account, the error text and the key names below, so the two reply forms can't
    // get mixed.
    const bool github = provider == QLatin1String("github");
    if (!github && provider != QLatin1String("gitlab"))
        return errorReply(404, QStringLiteral("Unknown provider"));
    const FakeProvider& account = github ? call.user->github : call.user->gitlab;
    // An account that isn't connected is an error, unlike a connected one without repositories,
    // which gets an empty list.
    if (!account.connected)
        return errorReply(400, github ? QStringLiteral("GitHub is not connected")
                                      : QStringLiteral("GitLab is not connected"));
    // GitHub's list comes under "repos" with camelCase names, GitLab's under
    // "repositories" with the provider's own snake_case: the client reads both.
    QJsonArray repos;
    for (const FakeRepo& r : account.repos) {
        // The part after the last slash: "group/sub/app" gives "app", and a name without a slash
        // is returned whole.
        const QString shortName = r.fullName.section(QLatin1Char('/'), -1);
        repos.append(
            QJsonObject{{github ? QStringLiteral("fullName") : QStringLiteral("full_name"), r.fullName},
                        {QStringLiteral("name"), shortName},
                        {QStringLiteral("private"), r.isPrivate}});
    }
    return jsonReply(QJsonObject{{github ? QStringLiteral("repos") : QStringLiteral("repositories"), repos}});
}

ScriptedReply FakeService::providerDisconnect(Call& call)
{
    const QString provider = call.args.value(0);
    if (provider != QLatin1String("github") && provider != QLatin1String("gitlab"))
        return errorReply(404, QStringLiteral("Unknown provider"));
    FakeUser& user = *state.user(call.user->id);
    FakeProvider& account = provider == QLatin1String("github") ? user.github : user.gitlab;
    // Username and repositories stay in the record. providerStatus() and providerRepos() test
    // `connected` before using them, so setting the flag back is enough to show them again.
    account.connected = false;
    account.connectedAt.clear();
    return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
}

} // namespace zelvane
