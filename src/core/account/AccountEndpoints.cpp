/*
 * Turns account actions into requests through the session's client and checks what the service
 * sends back to open a passkey registration. That registration takes two calls: the first fetches
 * the options and decodes them into the bytes a security key needs, the second posts what the key
 * produced. Calls that await something themselves run in static coroutines that take the client by
 * value, while the others pass on the client's own task. Replies that fail the checks here end in
 * a decoding error, before any key is involved.
 */
#include "core/account/AccountEndpoints.h"

#include "core/account/Base64Url.h"
#include "core/account/PasskeyRegistration.h"
#include "core/account/RelyingParty.h"
#include "core/api/APIClient.h"
#include "core/platform/Tr.h"

#include <QJsonObject>

namespace zelvane {

namespace {

const QString profilePath = QStringLiteral("/api/user/profile");
const QString passkeysPath = QStringLiteral("/api/auth/passkeys");
const QString optionsPath = QStringLiteral("/api/auth/passkeys/register/options");
const QString verifyPath = QStringLiteral("/api/auth/passkeys/register/verify");
const QString badChallengeText = QStringLiteral("Bad passkey challenge");
const QString badExcludedText = QStringLiteral("Bad excluded passkey id");

} // namespace

QCoro::Task<ProfileResponse> AccountEndpoints::profile() const
{
    return m_api.get<ProfileResponse>(profilePath);
}

QCoro::Task<ProfileResponse> AccountEndpoints::saveProfile(const QString& name, const QString& email) const
{
    const QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("email"), email}};
    return m_api.sendJSON<ProfileResponse>(profilePath, "PUT", body);
}

QCoro::Task<PasskeyList> AccountEndpoints::passkeys() const
{
    return m_api.get<PasskeyList>(passkeysPath);
}

QCoro::Task<AccountEndpoints::PasskeyChallenge> AccountEndpoints::startPasskeyRegistration() const
{
    // Passes a copy of the client to a static coroutine: a member coroutine would hold only
    // `this`, which may be gone when the reply arrives.
    return openRegistration(m_api);
}

QCoro::Task<AccountEndpoints::PasskeyChallenge> AccountEndpoints::openRegistration(SessionClient api)
{
    RegistrationOptions options =
        co_await api.sendJSON<RegistrationOptions>(optionsPath, "POST", QJsonObject());
    const std::optional<QByteArray> challenge = Base64Url::decode(options.challenge);
    if (!challenge)
        throw APIError::decoding(badChallengeText);
    // A relying party of another site would make a passkey for that site.
    if (const std::optional<QString> problem = RelyingParty::problem(options.rp.id, api.client().baseURL()))
        throw APIError::decoding(*problem);
    // An id that is no base64url is used as its UTF-8 bytes: "dXNlcg" gives the bytes of "user",
    // while "user.1" stays as it is because of the dot.
    const QByteArray userId = Base64Url::decode(options.user.id).value_or(options.user.id.toUtf8());
    QList<QByteArray> excluded;
    for (const RegistrationOptions::Descriptor& credential : std::as_const(options.excludeCredentials)) {
        if (credential.type != QLatin1String("public-key"))
            continue; // a kind of credential no security key holds
        // Empty text decodes successfully to no bytes, so emptiness is tested apart from failure.
        const std::optional<QByteArray> id = Base64Url::decode(credential.id);
        // Left out, the key could register the same account twice.
        if (!id || id->isEmpty())
            throw APIError::decoding(badExcludedText);
        excluded.append(*id);
    }
    const std::optional<QString> preference =
        options.authenticatorSelection ? options.authenticatorSelection->userVerification : std::nullopt;
    // An absent preference equals neither text, so it ends as preferred, and so does any value not
    // known here.
    const UserVerification verification = preference == QLatin1String("required") ? UserVerification::required
                                          : preference == QLatin1String("discouraged")
                                              ? UserVerification::discouraged
                                              : UserVerification::preferred;
    // The options are moved only now, after everything derived from them has been copied out.
    co_return PasskeyChallenge{std::move(options), *challenge, userId, std::move(excluded), verification};
}

QCoro::Task<void> AccountEndpoints::verifyPasskey(const QString& challenge, const QByteArray& credentialId,
                                                  const QByteArray& clientData, const QByteArray& attestation,
                                                  const std::optional<QString>& name) const
{
    // The body is built before the coroutine starts, so the caller's references are not needed
    // while the request is under way.
    return sendVerification(
        m_api, PasskeyRegistration::verifyBody(challenge, credentialId, clientData, attestation, name));
}

QCoro::Task<void> AccountEndpoints::sendVerification(SessionClient api, QJsonObject body)
{
    co_await api.sendJSON(verifyPath, "POST", std::move(body));
}

QCoro::Task<void> AccountEndpoints::removePasskey(const QString& id) const
{
    APIClient::Query query;
    query.insert(QStringLiteral("id"), id);
    return m_api.deleteRequest(passkeysPath, query);
}

QString AccountEndpoints::providerStartPath(const QString& provider)
{
    // `provider` is inserted as it stands and must already be a single path segment: "github"
    // gives "/api/user/github/start".
    return QStringLiteral("/api/user/") + provider + QStringLiteral("/start");
}

} // namespace zelvane
