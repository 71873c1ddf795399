#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

namespace zelvane {

// A passkey the test service registered after verifying it.
struct FakePasskey {
    QString id;
    QString userId;
    QString friendlyName; // empty: none given
    QByteArray credentialId;
    QByteArray publicKey; // uncompressed P-256 point
    QString createdAt;
};

// The test service's passkey state.
struct FakePasskeys {
    QString rpId = QStringLiteral("localhost");
    QString userVerification = QStringLiteral("preferred"); // the options' preference
    QList<FakePasskey> list;
    QHash<QString, QString> openChallenges; // challenge text -> user id
};

} // namespace zelvane
