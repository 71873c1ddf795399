// Passkeys: the list, the registration options and a real verification of
// what the client sends (client data, authenticator data, "packed"
// self-attestation signature), and removal.

#include "FakeService.h"
#include "FakeServiceBody.h"

#include <QCborMap>
#include <QCborValue>
#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

namespace zelvane {

namespace {

// Hands out passkey registration options, checks the credential a client returns, and lists and
// removes the keys that passed. The options store a random challenge under the user's id in
// passkeys.openChallenges. Verification spends that challenge, then works inwards through client
// data, attestation object and authenticator data, and appends to passkeys.list only once the
// signature holds. The handlers compare stored user ids with call.user, so a user neither sees nor
// removes another user's keys.
QString base64Url(const QByteArray& bytes)
{
    // Without padding, 32 bytes become 43 characters. fromBase64Url refuses '=', so both
    // directions keep to the same form.
    return QString::fromLatin1(
        bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Strict: anything but the URL-safe alphabet fails.
std::optional<QByteArray> fromBase64Url(const QString& text)
{
    // Without the abort flag Qt skips characters outside the alphabet and still returns a result.
    const auto result = QByteArray::fromBase64Encoding(
        text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals |
                             QByteArray::AbortOnBase64DecodingErrors);
    // The decoder accepts correct padding even in abort mode, so '=' needs its own test. Empty
    // text decodes to an empty array, not to nullopt.
    if (!result || text.contains(QLatin1Char('=')))
        return std::nullopt;
    return result.decoded;
}

// Rebuilds a P-256 public key from its uncompressed point and checks an ECDSA signature over the
// SHA-256 of the message. The signature must be DER encoded, which is what OpenSSL expects for EC
// keys. A point that OpenSSL rejects, such as one off the curve, gives false just like a wrong
// signature.
bool verifySignature(const QByteArray& point, const QByteArray& message, const QByteArray& signature)
{
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM_BLD_push_utf8_string(build, OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0);
    OSSL_PARAM_BLD_push_octet_string(build, OSSL_PKEY_PARAM_PUB_KEY, point.constData(), size_t(point.size()));
    // The builder may hold only a pointer to the point's bytes until this call, so the point has
    // to stay alive up to here.
    OSSL_PARAM* params = OSSL_PARAM_BLD_to_param(build);
    EVP_PKEY_CTX* keyContext = EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr);
    // Stays null if the import fails, and EVP_PKEY_free accepts null, so the cleanup below needs
    // no branches.
    EVP_PKEY* key = nullptr;
    // Compared with 1 because OpenSSL also reports errors as negative values, which would count as
    // true.
    bool ok = EVP_PKEY_fromdata_init(keyContext) == 1 &&
              EVP_PKEY_fromdata(keyContext, &key, EVP_PKEY_PUBLIC_KEY, params) == 1;
    if (ok) {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        ok = EVP_DigestVerifyInit(context, nullptr, EVP_sha256(), nullptr, key) == 1 &&
             EVP_DigestVerify(context, reinterpret_cast<const unsigned char*>(signature.constData()),
                              size_t(signature.size()),
                              reinterpret_cast<const unsigned char*>(message.constData()),
                              size_t(message.size())) == 1;
        EVP_MD_CTX_free(context);
    }
    EVP_PKEY_free(key);
    EVP_PKEY_CTX_free(keyContext);
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    return ok;
}

QJsonObject passkeyJson(const FakePasskey& p)
{
    QJsonObject o{{QStringLiteral("id"), p.id},
                  {QStringLiteral("deviceType"), QStringLiteral("singleDevice")},
                  {QStringLiteral("backedUp"), false},
                  {QStringLiteral("createdAt"), p.createdAt}};
    // The key is left out, not sent empty, when no name was given.
    if (!p.friendlyName.isEmpty())
        o.insert(QStringLiteral("friendlyName"), p.friendlyName);
    return o;
}

} // namespace

ScriptedReply FakeService::listPasskeys(Call& call)
{
    QJsonArray list;
    for (const FakePasskey& p : passkeys.list) {
        if (p.userId == call.user->id)
            list.append(passkeyJson(p));
    }
    return jsonReply(QJsonObject{{QStringLiteral("passkeys"), list}});
}

ScriptedReply FakeService::passkeyOptions(Call& call)
{
    QByteArray random(32, '\0');
    // The count is in 32-bit words: eight of them fill the 32 bytes.
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(random.data()), 8);
    const QString challenge = base64Url(random);
    // Each call adds its own entry, so a user can have several open challenges; verifyPasskey
    // removes the one it is given.
    passkeys.openChallenges.insert(challenge, call.user->id);
    // The user's credentials by their credential ids, as WebAuthn servers
    // send them, so that a key cannot register the account twice.
    QJsonArray excluded;
    for (const FakePasskey& p : std::as_const(passkeys.list)) {
        if (p.userId == call.user->id)
            excluded.append(QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                        {QStringLiteral("id"), base64Url(p.credentialId)},
                                        {QStringLiteral("transports"), QJsonArray{QStringLiteral("usb")}}});
    }
    // Algorithm -7 is ES256 in COSE, ECDSA on P-256 with SHA-256, and the only one verifyPasskey
    // accepts. WebAuthn treats the user id as bytes, hence the base64url form of its UTF-8 text.
    return jsonReply(QJsonObject{
        {QStringLiteral("excludeCredentials"), excluded},
        {QStringLiteral("authenticatorSelection"),
         QJsonObject{{QStringLiteral("residentKey"), QStringLiteral("required")},
                     {QStringLiteral("requireResidentKey"), true},
                     {QStringLiteral("userVerification"), passkeys.userVerification}}},
        {QStringLiteral("challenge"), challenge},
        {QStringLiteral("rp"), QJsonObject{{QStringLiteral("id"), passkeys.rpId},
                                           {QStringLiteral("name"), QStringLiteral("Zelvane")}}},
        {QStringLiteral("user"), QJsonObject{{QStringLiteral("id"), base64Url(call.user->id.toUtf8())},
                                             {QStringLiteral("name"), call.user->email},
                                             {QStringLiteral("displayName"), call.user->name}}},
        {QStringLiteral("pubKeyCredParams"),
         QJsonArray{QJsonObject{{QStringLiteral("type"), QStringLiteral("public-key")},
                                {QStringLiteral("alg"), -7}}}},
        {QStringLiteral("timeout"), 60000},
        {QStringLiteral("attestation"), QStringLiteral("none")},
    });
}

ScriptedReply FakeService::verifyPasskey(Call& call)
{
    const auto refuse = [](const char* why) { return errorReply(400, QString::fromLatin1(why)); };
    const QString challenge = call.body.value(QStringLiteral("challenge")).toString();
    // An unknown challenge looks up as an empty string, which matches no real user id. A challenge
    // opened by someone else is refused here too and stays open for its owner.
    if (passkeys.openChallenges.value(challenge) != call.user->id)
        return refuse("Unknown or used challenge");
    // Spent before the other checks, so an attempt that fails further down needs fresh options.
    passkeys.openChallenges.remove(challenge);
    // The body's "response" is the whole credential, and the credential's own "response" holds the
    // authenticator's output.
    const QJsonObject credential = call.body.value(QStringLiteral("response")).toObject();
    const QJsonObject response = credential.value(QStringLiteral("response")).toObject();
    if (credential.value(QStringLiteral("type")).toString() != QLatin1String("public-key") ||
        credential.value(QStringLiteral("id")) != credential.value(QStringLiteral("rawId")) ||
        !response.value(QStringLiteral("transports")).isArray() ||
        !credential.value(QStringLiteral("clientExtensionResults")).isObject())
        return refuse("Malformed credential");
    const auto id = fromBase64Url(credential.value(QStringLiteral("id")).toString());
    const auto clientData = fromBase64Url(response.value(QStringLiteral("clientDataJSON")).toString());
    const auto attestation = fromBase64Url(response.value(QStringLiteral("attestationObject")).toString());
    if (!id || !clientData || !attestation)
        return refuse("Malformed base64url");

    // Input that is not JSON gives an empty object, which fails the type test below.
    const QJsonObject client = QJsonDocument::fromJson(*clientData).object();
    if (client.value(QStringLiteral("type")).toString() != QLatin1String("webauthn.create") ||
        client.value(QStringLiteral("challenge")).toString() != challenge)
        return refuse("Client data does not match the challenge");
    if (client.value(QStringLiteral("origin")).toString() != QStringLiteral("https://") + passkeys.rpId)
        return refuse("Unexpected origin");

    const QCborMap object = QCborValue::fromCbor(*attestation).toMap();
    const QByteArray authData = object.value(QStringLiteral("authData")).toByteArray();
    const QCborMap statement = object.value(QStringLiteral("attStmt")).toMap();
    // Self-attestation carries no certificate chain, so x5c must be absent and the signature is
    // checked with the new credential's own key.
    if (object.value(QStringLiteral("fmt")).toString() != QLatin1String("packed") ||
        statement.value(QStringLiteral("alg")).toInteger() != -7 || statement.contains(QStringLiteral("x5c")))
        return refuse("Unsupported attestation");
    // The fixed part takes 55 bytes: 32 of relying party hash, 1 of flags, 4 of counter, 16 of
    // AAGUID and 2 of credential id length. The size test comes first because bytes 32, 53 and 54
    // are read by index below.
    if (authData.size() < 55 ||
        authData.left(32) != QCryptographicHash::hash(passkeys.rpId.toUtf8(), QCryptographicHash::Sha256))
        return refuse("Relying party hash mismatch");
    // Bit 0x01 means the user was present; bit 0x40 says that credential data follows the counter,
    // without which the offsets below mean nothing.
    const quint8 flags = quint8(authData[32]);
    if (!(flags & 0x01) || !(flags & 0x40))
        return refuse("Missing user presence or credential data");
    // Big-endian: bytes 0x00 and 0x40 give 64, so the public key starts at 55 + 64 = 119.
    const int idLength = (quint8(authData[53]) << 8) | quint8(authData[54]);
    if (authData.size() < 55 + idLength || authData.mid(55, idLength) != *id)
        return refuse("Credential id mismatch");
    // Decoding stops after the first CBOR item, so extension data behind the key is ignored. In
    // the COSE key, label 3 is the algorithm, -2 is x and -3 is y.
    const QCborMap cose = QCborValue::fromCbor(authData.mid(55 + idLength)).toMap();
    const QByteArray x = cose.value(-2).toByteArray();
    const QByteArray y = cose.value(-3).toByteArray();
    if (cose.value(3).toInteger() != -7 || x.size() != 32 || y.size() != 32)
        return refuse("Unsupported public key");
    // The 0x04 prefix marks an uncompressed point, 65 bytes in all with the two 32-byte
    // coordinates.
    const QByteArray point = QByteArray(1, '\x04') + x + y;
    // The hash runs over the client data bytes as received; JSON written out again could differ
    // and break the signature.
    const QByteArray signed_ = authData + QCryptographicHash::hash(*clientData, QCryptographicHash::Sha256);
    if (!verifySignature(point, signed_, statement.value(QStringLiteral("sig")).toByteArray()))
        return refuse("Signature verification failed");

    FakePasskey passkey;
    // Ids are drawn only after all checks, so a refused attempt uses none up.
    passkey.id = nextId("passkey");
    passkey.userId = call.user->id;
    passkey.friendlyName = call.body.value(QStringLiteral("friendlyName")).toString();
    passkey.credentialId = *id;
    passkey.publicKey = point;
    passkey.createdAt = now();
    passkeys.list.append(passkey);
    return jsonReply(QJsonObject{{QStringLiteral("verified"), true}});
}

ScriptedReply FakeService::deletePasskey(Call& call)
{
    const QString id = call.query(QStringLiteral("id"));
    for (qsizetype i = 0; i < passkeys.list.size(); ++i) {
        // Another user's key gives the same 404 as an unknown id.
        if (passkeys.list[i].id == id && passkeys.list[i].userId == call.user->id) {
            // Removal shifts the later indexes, which is harmless only because the loop ends here.
            passkeys.list.removeAt(i);
            return jsonReply(QJsonObject{{QStringLiteral("success"), true}});
        }
    }
    return errorReply(404, QStringLiteral("Passkey not found"));
}

} // namespace zelvane
