#pragma once

#include "core/account/Authenticator.h"
#include "core/account/PasskeyRecord.h"
#include "core/api/SessionClient.h"
#include "core/async/Requests.h"
#include "ui/kit/HeldInput.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QBoxLayout;

namespace zelvane {

class AppState;
class ErrorLine;
class ThemedLabel;
class Button;
class TextField;

// The user's passkeys on the security page: the list (loaded each time the
// section appears), adding one with a security key (options from the
// service, a credential from the key, verification by the service) and
// removing one after a confirmation. The key's PIN is asked for when the key
// wants it, used for one request and wiped. Closing the section stops a key
// that waits for a touch; a registration the key has finished outlives the
// section: the service still verifies the passkey if the page has gone.
class PasskeysSection : public QWidget, public HeldInput {
    Q_OBJECT

public:
    using AuthenticatorFactory = std::function<std::shared_ptr<Authenticator>()>;

    // True while the user has typed something not yet sent.
    bool holdsInput() const override;

    explicit PasskeysSection(AppState& app, QWidget* parent = nullptr);
    ~PasskeysSection() override;

    // Where sections get their authenticator (a libfido2 security key by
    // default); tests put a software one in its place. Returns the previous.
    static AuthenticatorFactory setAuthenticatorFactory(AuthenticatorFactory factory);

    void load();
    void add();
    void remove(const PasskeyRecord& record);

private:
    struct Pending {
        QString challenge;
        QByteArray clientData;
        CredentialRequest request;
    };

    void showMessage(const QString& text, bool failed);
    void showListError(const QString& text);
    void setWorking(bool working);
    QWidget* buildInput();
    QWidget* buildTouch();
    QWidget* buildPinRow();
    QWidget* buildNoKey();
    void rebuildRows();
    void confirmRemove(const PasskeyRecord& record);
    void askForPin(bool wrong, int retriesLeft);
    void continueWithPin();
    void cancelKey();
    void showNoKey(bool shown);
    // Runs the key and the verification for the pending registration.
    void createAndVerify(std::optional<QByteArray> pin);
    QCoro::Task<void> fetch();
    QCoro::Task<void> begin();
    QCoro::Task<void> runKey(Pending pending, std::optional<QByteArray> pin);
    QCoro::Task<void> sendRemoval(QString id);
    static QCoro::Task<void> registerCredential(std::shared_ptr<Authenticator> authenticator,
                                                SessionClient api, Pending pending,
                                                std::optional<QByteArray> pin, Requests::Ticket section,
                                                std::function<QString()> typedName);

    AppState& m_app;
    Requests m_requests{this};
    std::shared_ptr<Authenticator> m_authenticator;
    QList<PasskeyRecord> m_passkeys;
    std::optional<Pending> m_pending;
    bool m_working = false;

    QBoxLayout* m_rows;
    TextField* m_name;
    Button* m_add;
    QWidget* m_touch;
    QWidget* m_pinRow;
    ThemedLabel* m_pinPrompt;
    TextField* m_pin;
    QWidget* m_noKey;
    ThemedLabel* m_message;
    ErrorLine* m_listError;
    QPointer<QWidget> m_confirm;
};

} // namespace zelvane
