#pragma once

#include "core/account/Authenticator.h"
#include "core/account/PasskeyRecord.h"
#include "core/api/SessionClient.h"
#include "core/model/ProfileResponse.h"

#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <optional>

namespace zelvane {

// The service's account endpoints, paths and bodies in one place: the
// profile, the passkeys, and where a git provider connection starts. A small
// value holding the client as the session it was made in sees it; the calls
// it starts do not need it to outlive them. Every call throws APIError.
class AccountEndpoints {
public:
    // A passkey registration as the service opened it, checked before any
    // security key is touched.
    struct PasskeyChallenge {
        RegistrationOptions options;
        QByteArray challenge; // decoded from options.challenge
        QByteArray userId;    // decoded from options.user.id, or its text when not base64url
        // The ids of the account's credentials the key must not hold already,
        // decoded from options.excludeCredentials (never the passkey list:
        // its ids are the service's own).
        QList<QByteArray> excludeCredentials;
        // The options' user-verification preference; "preferred" when absent.
        UserVerification userVerification = UserVerification::preferred;
    };

    explicit AccountEndpoints(SessionClient api) : m_api(api) {}

    QCoro::Task<ProfileResponse> profile() const;
    // The reply holds the name and address as the service stored them.
    QCoro::Task<ProfileResponse> saveProfile(const QString& name, const QString& email) const;

    QCoro::Task<PasskeyList> passkeys() const;
    // Fails with a decoding error when the challenge or an excluded
    // credential's id is no base64url, or when the relying party may not make
    // passkeys for this service.
    QCoro::Task<PasskeyChallenge> startPasskeyRegistration() const;
    QCoro::Task<void> verifyPasskey(const QString& challenge, const QByteArray& credentialId,
                                    const QByteArray& clientData, const QByteArray& attestation,
                                    const std::optional<QString>& name) const;
    QCoro::Task<void> removePasskey(const QString& id) const;

    // The service path (on the website's origin) that starts connecting
    // `provider` ("github", "gitlab") in the browser.
    static QString providerStartPath(const QString& provider);

private:
    static QCoro::Task<PasskeyChallenge> openRegistration(SessionClient api);
    static QCoro::Task<void> sendVerification(SessionClient api, QJsonObject body);

    SessionClient m_api;
};

} // namespace zelvane
