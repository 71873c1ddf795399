#include "core/account/AccountEndpoints.h"

#include "core/account/Base64Url.h"
#include "core/account/PasskeyRegistration.h"
#include "core/account/RelyingParty.h"
#include "core/api/APIClient.h"

#include <QJsonObject>

namespace zelvane {

namespace {

const QString profilePath = QStringLiteral("/api/user/profile");
const QString passkeysPath = QStringLiteral("/api/auth/passkeys");
const QString optionsPath = QStringLiteral("/api/auth/passkeys/register/options");
const QString verifyPath = QStringLiteral("/api/auth/passkeys/register/verify");
const QString badChallengeText = QStringLiteral("Bad passkey challenge");

} // namespace

QCoro::Task<ProfileResponse> AccountEndpoints::profile() const
{
    return m_api->get<ProfileResponse>(profilePath);
}

QCoro::Task<ProfileResponse> AccountEndpoints::saveProfile(const QString& name, const QString& email) const
{
    const QJsonObject body{{QStringLiteral("name"), name}, {QStringLiteral("email"), email}};
    return m_api->sendJSON<ProfileResponse>(profilePath, "PUT", body);
}

QCoro::Task<PasskeyList> AccountEndpoints::passkeys() const
{
    return m_api->get<PasskeyList>(passkeysPath);
}

QCoro::Task<AccountEndpoints::PasskeyChallenge> AccountEndpoints::startPasskeyRegistration() const
{
    return openRegistration(*m_api);
}

QCoro::Task<AccountEndpoints::PasskeyChallenge> AccountEndpoints::openRegistration(APIClient& api)
{
    RegistrationOptions options =
        co_await api.sendJSON<RegistrationOptions>(optionsPath, "POST", QJsonObject());
    const std::optional<QByteArray> challenge = Base64Url::decode(options.challenge);
    if (!challenge)
        throw APIError::decoding(badChallengeText);
    // A relying party of another site would make a passkey for that site.
    if (const std::optional<QString> problem = RelyingParty::problem(options.rp.id, api.baseURL()))
        throw APIError::decoding(*problem);
    const QByteArray userId = Base64Url::decode(options.user.id).value_or(options.user.id.toUtf8());
    co_return PasskeyChallenge{std::move(options), *challenge, userId};
}

QCoro::Task<void> AccountEndpoints::verifyPasskey(const QString& challenge, const QByteArray& credentialId,
                                                  const QByteArray& clientData, const QByteArray& attestation,
                                                  const std::optional<QString>& name) const
{
    return sendVerification(
        *m_api, PasskeyRegistration::verifyBody(challenge, credentialId, clientData, attestation, name));
}

QCoro::Task<void> AccountEndpoints::sendVerification(APIClient& api, QJsonObject body)
{
    co_await api.sendJSON(verifyPath, "POST", std::move(body));
}

QCoro::Task<void> AccountEndpoints::removePasskey(const QString& id) const
{
    APIClient::Query query;
    query.insert(QStringLiteral("id"), id);
    return m_api->deleteRequest(passkeysPath, query);
}

QString AccountEndpoints::providerStartPath(const QString& provider)
{
    return QStringLiteral("/api/user/") + provider + QStringLiteral("/start");
}

} // namespace zelvane
