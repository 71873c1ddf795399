/*
 * Builds the byte strings and the JSON body that finish a passkey registration. The client data
 * and the attestation object are made separately, and the request body then wraps both in
 * base64url, so it must be given the same client data bytes that were hashed for the key.
 */
#include "core/account/PasskeyRegistration.h"

#include "core/account/Base64Url.h"

#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>

namespace zelvane::PasskeyRegistration {

QByteArray clientDataJSON(const QByteArray& challenge, const QString& rpId)
{
    // Written by hand so the member order is fixed: the service hashes these
    // very bytes.
    const QJsonObject origin{{QStringLiteral("o"), QString(QStringLiteral("https://") + rpId)}};
    const QByteArray originJson = QJsonDocument(origin).toJson(QJsonDocument::Compact);
    const QByteArray originText = originJson.mid(5, originJson.size() - 6); // the quoted value
    return QByteArray("{\"type\":\"webauthn.create\",\"challenge\":\"") +
           Base64Url::encode(challenge).toLatin1() + QByteArray("\",\"origin\":") + originText +
           QByteArray(",\"crossOrigin\":false}");
}

QByteArray attestationObject(const CreatedCredential& credential)
{
    QCborMap map;
    map.insert(QStringLiteral("fmt"), credential.format);
    // Parsed first so that the statement nests as a CBOR value; the authenticator data on the next
    // line goes in as a byte string.
    map.insert(QStringLiteral("attStmt"), QCborValue::fromCbor(credential.attStmt));
    map.insert(QStringLiteral("authData"), QCborValue(credential.authData));
    return map.toCborValue().toCbor();
}

std::optional<QString> friendlyName(const QString& typed)
{
    const auto blank = [](QChar c) {
        // Separator_Space covers Unicode spaces such as the no-break space, but not line breaks,
        // which stay in the name.
        return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space;
    };
    qsizetype start = 0;
    qsizetype end = typed.size();
    while (start < end && blank(typed[start]))
        ++start;
    // The end > start bound stops an all-blank name from being read past its front.
    while (end > start && blank(typed[end - 1]))
        --end;
    if (start == end)
        return std::nullopt;
    return typed.mid(start, end - start);
}

QJsonObject verifyBody(const QString& challenge, const QByteArray& credentialId, const QByteArray& clientData,
                       const QByteArray& attestation, const std::optional<QString>& name)
{
    const QString id = Base64Url::encode(credentialId);
    QJsonObject body{
        {QStringLiteral("challenge"), challenge},
        {QStringLiteral("response"),
         QJsonObject{
             {QStringLiteral("id"), id},
             {QStringLiteral("rawId"), id},
             {QStringLiteral("type"), QStringLiteral("public-key")},
             {QStringLiteral("clientExtensionResults"), QJsonObject()},
             {QStringLiteral("response"),
              QJsonObject{
                  {QStringLiteral("clientDataJSON"), Base64Url::encode(clientData)},
                  {QStringLiteral("attestationObject"), Base64Url::encode(attestation)},
                  {QStringLiteral("transports"), QJsonArray{QStringLiteral("usb")}},
              }},
         }},
    };
    // Without a name the member is left out, not sent empty.
    if (name)
        body.insert(QStringLiteral("friendlyName"), *name);
    return body;
}

} // namespace zelvane::PasskeyRegistration
