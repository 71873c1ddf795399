/*
 * Lists the account's passkeys, removes them, and registers new ones on a security key. load() and
 * fetch() fill the list. Adding runs from add() through begin(), which gets the challenge, to
 * createAndVerify(), runKey() and registerCredential(). If the key wants a PIN, askForPin() and
 * continueWithPin() lead back into createAndVerify() with the same m_pending. m_working stays true
 * from add() until the attempt has ended, across PIN prompts, and list errors have a line apart
 * from the outcome of an attempt.
 */
#include "ui/account/PasskeysSection.h"

#include "core/account/AccountEndpoints.h"
#include "core/account/FidoAuthenticator.h"
#include "core/account/PasskeyRegistration.h"
#include "core/platform/Browser.h"
#include "core/platform/LocaleDates.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "core/text/TrimBlanks.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/ListAnnouncement.h"
#include "ui/kit/MessageBoxes.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QBoxLayout>
#include <QCryptographicHash>
#include <QDialog>
#include <QLocale>
#include <QPushButton>

namespace zelvane {

namespace {

const QString addedText = Tr::tr("Passkey added. It works on the website too.");

// The wording for failures without a text of their own; the code goes in brackets, so 51 reads
// "(51).".
QString keyFailureText(int code)
{
    return Tr::tr("The security key couldn't create the passkey (") + QString::number(code) +
           QStringLiteral(").");
}

// What the PIN prompt says: after a wrong PIN, how many tries are left, and
// a warning before the last ones (a key whose PIN is blocked must be reset,
// which erases every passkey on it).
QString pinPromptText(bool wrong, int retriesLeft)
{
    const QString left = QString::number(retriesLeft);
    // The warnings at one to three tries appear even before a wrong PIN: with wrong false and 2
    // left, the text starts at "Only 2 tries are left".
    if (retriesLeft == 1)
        return (wrong ? Tr::tr("That PIN is not right. ") : QString()) +
               Tr::tr("One try is left: another wrong PIN blocks the key, and a blocked key must be "
                      "reset, which erases its passkeys. Enter the security key's PIN.");
    if (retriesLeft >= 2 && retriesLeft <= 3)
        return (wrong ? Tr::tr("That PIN is not right. ") : QString()) + Tr::tr("Only ") + left +
               Tr::tr(" tries are left before the key blocks its PIN, and a blocked key must be reset, "
                      "which erases its passkeys. Enter the security key's PIN.");
    if (!wrong)
        return Tr::tr("Enter the security key's PIN.");
    // With wrong true and 8 left, the count is shown in brackets. A count that is zero or negative
    // falls through to the last text, which gives no number.
    if (retriesLeft > 3)
        return Tr::tr("That PIN is not right (") + left +
               Tr::tr(" tries left). Enter the security key's PIN again.");
    return Tr::tr("That PIN is not right. Enter the security key's PIN again.");
}

// Used both for the visible prompt and for the announcement in createAndVerify(), so that the two
// say the same.
QString touchText()
{
    return Tr::tr("Touch your security key to finish.");
}

QString noKeyText()
{
    return Tr::tr("No security key found. Plug one in and press Add Passkey "
                  "again, or add a passkey in the website's security settings.");
}

// What happened and what to do, for a key that ended the registration.
QString keyErrorText(const AuthenticatorError& error)
{
    using Kind = AuthenticatorError::Kind;
    switch (error.kind) {
    case Kind::noAccess:
        return Tr::tr("A security key is plugged in, but the system doesn't let Zelvane open it. The "
                      "system's device rules for security keys grant that: make sure they are installed "
                      "(they come with udev), then unplug the key, plug it back in and press Add Passkey "
                      "again.");
    case Kind::pinBlocked:
        return Tr::tr("The security key's PIN is blocked after too many wrong tries. Reset the key with "
                      "its maker's tool (this erases the passkeys on it) and set a new PIN, or add a "
                      "passkey in the website's security settings.");
    case Kind::pinAuthBlocked:
        return Tr::tr("The security key stopped taking PINs after three wrong ones in a row. Unplug it, "
                      "plug it back in and press Add Passkey again.");
    case Kind::verificationUnavailable:
        return Tr::tr("The service asks the key to check it's you, but this security key has no PIN. "
                      "Set one with the key maker's tool, then press Add Passkey again.");
    case Kind::timedOut:
        return Tr::tr("The security key wasn't touched in time. Press Add Passkey again and touch the "
                      "key when it blinks.");
    case Kind::alreadyRegistered:
        return Tr::tr("This security key already holds a passkey for your account, so nothing was "
                      "added. You can sign in with the one it has.");
    case Kind::notDiscoverable:
        return Tr::tr("This security key can't keep a passkey of its own, which signing in on the "
                      "website without a user name needs, so nothing was added. Try a newer key.");
    case Kind::storageFull:
        return Tr::tr("This security key has no room for another passkey, so nothing was added. Remove "
                      "one you no longer use with the key maker's tool, then try again.");
    // runKey() deals with a missing key, a PIN request and a cancel before it asks for a text.
    // registerCredential() calls this too, for its log line after the section has closed, and
    // there such a kind can end up here with its code.
    default:
        return keyFailureText(error.code);
    }
}

// One factory shared by all sections, created on first use. It is returned by reference so that
// setAuthenticatorFactory() can replace it.
PasskeysSection::AuthenticatorFactory& factory()
{
    static PasskeysSection::AuthenticatorFactory make = [] { return std::make_shared<FidoAuthenticator>(); };
    return make;
}

} // namespace

// Returns the factory that was in force, so that a caller can put it back later; an empty function
// restores the default. Sections that already exist keep the authenticator they were built with.
PasskeysSection::AuthenticatorFactory PasskeysSection::setAuthenticatorFactory(AuthenticatorFactory make)
{
    AuthenticatorFactory previous = factory();
    factory() = make ? std::move(make) : [] { return std::make_shared<FidoAuthenticator>(); };
    return previous;
}

// The double call fetches the current factory and then runs it, once per section. The
// authenticator is held by shared pointer because a registration can go on after the section is
// gone.
PasskeysSection::PasskeysSection(AppState& app, QWidget* parent)
    : QWidget(parent), m_app(app), m_authenticator(factory()())
{
    setObjectName(QStringLiteral("passkeysSection"));
    auto* rows = new QWidget(this);
    // The rows have a widget and layout to themselves, so rebuildRows() can empty that layout
    // without touching the controls below it.
    m_rows = layout::Column{layout::noMargins, layout::Spacing{AccountStyle::passkeySpacing}}.attachTo(rows);
    QWidget* input = buildInput();
    m_touch = buildTouch();
    m_pinRow = buildPinRow();
    m_noKey = buildNoKey();
    m_message = Text(QString(), &Theme::success).style(Theme::TextStyle::callout).wrap().make(this);
    m_message->setObjectName(QStringLiteral("passkeyMessage"));
    m_message->hide();
    m_listError = new ErrorLine(this, QStringLiteral("listError"));
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::passkeySpacing},
        rows,
        input,
        m_touch,
        m_pinRow,
        m_noKey,
        m_message,
        m_listError,
    }
        .attachTo(this);

    // Fills the list area at once from the still empty list; load() replaces it when the service
    // has answered.
    rebuildRows();
    load();
}

// The name the new passkey goes by, and the button that asks the key for it.
QWidget* PasskeysSection::buildInput()
{
    auto* box = new QWidget(this);
    m_name = new TextField(Tr::tr("Name, such as My Security Key"), box);
    m_name->setObjectName(QStringLiteral("passkeyName"));
    m_name->setAccessibleName(Tr::tr("Passkey name"));
    m_name->setMaximumWidth(AccountStyle::passkeyNameWidth);
    m_add = new Button(Tr::tr("Add Passkey"), ControlEmphasis::primary, box);
    m_add->setObjectName(QStringLiteral("addPasskey"));
    connect(m_add, &QAbstractButton::clicked, this, &PasskeysSection::add);
    // The Return key follows the button's state, so it starts nothing while an attempt is under
    // way.
    connect(m_name, &QLineEdit::returnPressed, this, [this] {
        if (m_add->isEnabled())
            add();
    });
    layout::Row{
        layout::noMargins, layout::Spacing{AccountStyle::passkeyLineSpacing}, layout::Cell{m_name, 1}, m_add,
        layout::Stretch{},
    }
        .attachTo(box);
    return box;
}

// Waiting for the key.
QWidget* PasskeysSection::buildTouch()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("touchKey"));
    auto* spinner = new Spinner(Spinner::Size::small, box);
    auto* prompt = Text(touchText(), &Theme::muted).style(Theme::TextStyle::callout).make(box);
    auto* cancel = new Button(Tr::tr("Cancel"), box);
    cancel->setObjectName(QStringLiteral("cancelKey"));
    cancel->setControlSize(ControlSize::small);
    connect(cancel, &QAbstractButton::clicked, this, &PasskeysSection::cancelKey);
    layout::Row{
        layout::noMargins, layout::Spacing{AccountStyle::passkeyLineSpacing}, spinner, prompt, cancel,
        layout::Stretch{},
    }
        .attachTo(box);
    // A hidden widget takes up no room in the layout; createAndVerify() shows this row and
    // setWorking(false) hides it again.
    box->hide();
    return box;
}

// The key's PIN.
QWidget* PasskeysSection::buildPinRow()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("pinRow"));
    m_pinPrompt = Text(QString(), &Theme::ink).style(Theme::TextStyle::callout).make(box);
    m_pinPrompt->setObjectName(QStringLiteral("pinPrompt"));
    auto* input = new QWidget(box);
    m_pin = new TextField(QStringLiteral("PIN"), input);
    m_pin->setObjectName(QStringLiteral("pinField"));
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaximumWidth(AccountStyle::passkeyPinWidth);
    auto* pinContinue = new Button(Tr::tr("Continue"), ControlEmphasis::primary, input);
    pinContinue->setObjectName(QStringLiteral("pinContinue"));
    // The button and the Return key share one handler, which itself ignores an empty field.
    connect(pinContinue, &QAbstractButton::clicked, this, &PasskeysSection::continueWithPin);
    connect(m_pin, &QLineEdit::returnPressed, this, &PasskeysSection::continueWithPin);
    auto* pinCancel = new Button(Tr::tr("Cancel"), input);
    pinCancel->setObjectName(QStringLiteral("pinCancel"));
    connect(pinCancel, &QAbstractButton::clicked, this, &PasskeysSection::cancelKey);
    layout::Row{
        layout::noMargins, layout::Spacing{AccountStyle::passkeyLineSpacing}, m_pin, pinContinue, pinCancel,
        layout::Stretch{},
    }
        .attachTo(input);
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::passkeyPromptSpacing},
        m_pinPrompt,
        input,
    }
        .attachTo(box);
    box->hide();
    return box;
}

// No key plugged in: the website's own way to add one.
QWidget* PasskeysSection::buildNoKey()
{
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("noKey"));
    auto* note = Text(noKeyText(), &Theme::muted).style(Theme::TextStyle::callout).wrap().make(box);
    auto* website = new Button(Tr::tr("Open Security Settings"), box);
    website->setObjectName(QStringLiteral("openWebsite"));
    // The address is asked for at the click and not when the section is built.
    connect(website, &QAbstractButton::clicked, this,
            [this] { Browser::open(m_app.websiteURL(QStringLiteral("/settings"))); });
    layout::Column{
        layout::noMargins,
        layout::Spacing{AccountStyle::passkeyPromptSpacing},
        note,
        layout::Cell{website, 0, Qt::AlignLeft},
    }
        .attachTo(box);
    box->hide();
    return box;
}

// registerCredential() holds its own reference to the authenticator, so the object survives this
// destructor and can report the cancel to the coroutine that waits on it.
PasskeysSection::~PasskeysSection()
{
    // Closing the page stops a key that waits for a touch, as Cancel does: a
    // touch after that must not register a passkey without the name typed
    // for it.
    if (m_working)
        m_authenticator->cancel();
}

// An empty text hides the line, which is how add() clears the last outcome. The announcement comes
// after setVisible() because it depends on isVisible(), which is also false while a parent is
// hidden: a section out of sight says nothing.
void PasskeysSection::showMessage(const QString& text, bool failed)
{
    m_message->setText(text);
    m_message->setRole(failed ? &Theme::destructive : &Theme::success);
    m_message->setVisible(!text.isEmpty());
    // The outcome of the key's ceremony, heard where the keyboard still is.
    if (!text.isEmpty() && m_message->isVisible())
        announce(m_message, text);
}

void PasskeysSection::showListError(const QString& text)
{
    m_listError->setError(text);
}

// Ending an attempt hides both the touch row and the PIN row, whichever was showing. Starting one
// shows neither, as the later steps do that, and m_pending is left for the callers to reset.
void PasskeysSection::setWorking(bool working)
{
    m_working = working;
    m_add->setEnabled(!working);
    if (!working) {
        m_touch->hide();
        m_pinRow->hide();
    }
}

void PasskeysSection::showNoKey(bool shown)
{
    m_noKey->setVisible(shown);
    if (shown)
        announce(m_noKey, noKeyText());
}

void PasskeysSection::rebuildRows()
{
    // takeAt() hands over the layout item, which is deleted here, but deleting the item does not
    // delete its widget. The widget is hidden right away because deleteLater() waits for the event
    // loop, and the old row would otherwise show beside the new ones until then.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    if (m_passkeys.isEmpty()) {
        auto* empty =
            Text(Tr::tr("No passkeys yet."), &Theme::muted).style(Theme::TextStyle::callout).make(this);
        empty->setObjectName(QStringLiteral("noPasskeys"));
        m_rows->addWidget(empty);
        return;
    }
    for (const PasskeyRecord& record : m_passkeys) {
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("passkeyRow"));
        auto* key = new Symbol(QStringLiteral("key.fill"), AccountStyle::passkeySymbol, &Theme::primary, box);
        // A name that is missing or empty falls back to a general word, so that the row has a
        // title.
        const QString name =
            record.friendlyName && !record.friendlyName->isEmpty() ? *record.friendlyName : Tr::tr("Passkey");
        auto* title = Text(name, &Theme::ink).make(box);
        title->setObjectName(QStringLiteral("passkeyName"));
        // Stays null when the record has no creation time or the time gives no valid date; no date
        // label is made then.
        QWidget* date = nullptr;
        if (const std::optional<QDateTime> added =
                record.createdAt ? record.createdAt->date() : std::nullopt) {
            date = Text(Tr::tr("Added ") + LocaleDates::abbreviatedDate(*added), &Theme::muted)
                       .style(Theme::TextStyle::caption)
                       .make(box);
            date->setObjectName(QStringLiteral("passkeyDate"));
        }
        auto* remove = new Button(Tr::tr("Remove"), box);
        remove->setObjectName(QStringLiteral("removePasskey"));
        remove->setDestructiveRole(true);
        remove->setControlSize(ControlSize::small);
        // The record is captured by value: the loop variable refers into m_passkeys, which fetch()
        // replaces while buttons made from the old list may still exist.
        connect(remove, &QAbstractButton::clicked, this, [this, record] { confirmRemove(record); });
        layout::Row{
            layout::noMargins,
            layout::Spacing{AccountStyle::passkeySpacing},
            layout::Cell{key, 0, Qt::AlignVCenter},
            layout::Cell{layout::Column{layout::Spacing{AccountStyle::passkeyTextSpacing}, title, date}, 1},
            remove,
        }
            .attachTo(box);
        m_rows->addWidget(box);
    }
}

// Runs when the section is built, after a passkey has been added and after one has been removed.
void PasskeysSection::load()
{
    // Apart from the status line, so that a passkey just added is never
    // reported as failed by the reload after it.
    m_requests.start(fetch(),
                     [this](const std::exception_ptr& error) { showListError(Log::describe(error)); });
}

// The list and the rows change after the answer has arrived, so a failed reload leaves the
// previous rows in place. A successful one also clears an error left by an earlier load.
QCoro::Task<void> PasskeysSection::fetch()
{
    PasskeyList list = co_await m_requests.settle(AccountEndpoints(m_app.api()).passkeys());
    m_passkeys = std::move(list.passkeys);
    showListError(QString());
    rebuildRows();
}

void PasskeysSection::add()
{
    if (m_working)
        return;
    showMessage(QString(), false);
    showNoKey(false);
    // Checked before the service is contacted, so that no challenge is requested when there is no
    // key to answer it. m_working is still false here and needs no reset.
    if (!m_authenticator->isAvailable()) {
        showNoKey(true);
        return;
    }
    setWorking(true);
    // Handles failures of begin() alone, that is, up to the challenge; the work with the key is a
    // request of its own with its own handler in createAndVerify().
    m_requests.start(begin(), [this](const std::exception_ptr& error) {
        setWorking(false);
        showMessage(Log::describe(error), true);
    });
}

QCoro::Task<void> PasskeysSection::begin()
{
    // Refused there before the key is touched when the service names
    // another site.
    const AccountEndpoints::PasskeyChallenge opened =
        co_await m_requests.settle(AccountEndpoints(m_app.api()).startPasskeyRegistration());
    // The key signs over the hash of these bytes and the service is sent the bytes themselves, so
    // they are built once and kept. Building them again with any difference would make the
    // verification fail.
    const QByteArray clientData = PasskeyRegistration::clientDataJSON(opened.challenge, opened.options.rp.id);
    // A discoverable credential, so that the website's sign-in without a
    // user name finds it; never one the key already holds for the account.
    CredentialRequest request;
    request.rpId = opened.options.rp.id;
    request.clientDataHash = QCryptographicHash::hash(clientData, QCryptographicHash::Sha256);
    request.userName = opened.options.user.name;
    request.userId = opened.userId;
    request.discoverable = true;
    request.excludeCredentials = opened.excludeCredentials;
    request.userVerification = opened.userVerification;
    // Kept in the member so that a second try with a PIN uses the same challenge and request,
    // without asking the service again.
    m_pending = Pending{opened.options.challenge, clientData, std::move(request)};
    // The first try goes without a PIN; a key that needs one answers with pinRequired, and
    // runKey() then asks for it.
    createAndVerify(std::nullopt);
}

// Starts one try with the key, with or without a PIN. It does nothing once m_pending has been
// reset, and it passes on a copy, so that the original is still there if the key asks for a PIN.
void PasskeysSection::createAndVerify(std::optional<QByteArray> pin)
{
    if (!m_pending)
        return;
    m_pinRow->hide();
    m_touch->show();
    announce(m_touch, touchText());
    // The handler sees what runKey() does not catch, such as a failed verification by the service.
    // It drops the challenge, so the next attempt begins again at add(), while the name stays in
    // its field.
    m_requests.start(runKey(*m_pending, std::move(pin)), [this](const std::exception_ptr& error) {
        m_pending.reset();
        setWorking(false);
        showMessage(Log::describe(error), true);
    });
}

QCoro::Task<void> PasskeysSection::runKey(Pending pending, std::optional<QByteArray> pin)
{
    std::optional<AuthenticatorError> keyError;
    try {
        // The last argument reads the name field through this section, so registerCredential()
        // must check the ticket before calling it.
        co_await m_requests.settle(registerCredential(m_authenticator, m_app.api(), std::move(pending),
                                                      std::move(pin), m_requests.ticket(),
                                                      [this] { return m_name->text(); }));
    } catch (const AuthenticatorError& error) {
        keyError = error;
    }
    // Success: the name is cleared so that it no longer counts as held input, and the reload
    // brings in the new row.
    if (!keyError) {
        m_pending.reset();
        setWorking(false);
        m_name->clear();
        showMessage(addedText, false);
        load();
        co_return;
    }
    // The two PIN cases return early and keep m_pending and m_working, because the attempt goes on
    // when the PIN is entered. The others break out to the resets below, and a cancel does so
    // without a message.
    switch (keyError->kind) {
    case AuthenticatorError::Kind::pinRequired:
    case AuthenticatorError::Kind::pinInvalid:
        askForPin(keyError->kind == AuthenticatorError::Kind::pinInvalid, keyError->retriesLeft);
        co_return;
    case AuthenticatorError::Kind::cancelled:
        break;
    case AuthenticatorError::Kind::noDevice:
        showNoKey(true);
        break;
    default:
        showMessage(keyErrorText(*keyError), true);
        break;
    }
    m_pending.reset();
    setWorking(false);
}

// The key's part and the service's verification, to their end whether or not
// the section is still open: a credential the key has made is always
// verified. The PIN is wiped once the key is done with it.
QCoro::Task<void> PasskeysSection::registerCredential(std::shared_ptr<Authenticator> authenticator,
                                                      SessionClient api, Pending pending,
                                                      std::optional<QByteArray> pin, Requests::Ticket section,
                                                      std::function<QString()> typedName)
{
    // From here on the coroutine works with its arguments and not with the section's members,
    // since the section may be deleted while the key waits. They are taken by value, so the
    // coroutine owns them, and the shared pointer keeps the authenticator alive.
    std::optional<CreatedCredential> credential;
    std::optional<AuthenticatorError> keyError;
    try {
        credential.emplace(co_await authenticator->makeCredential(pending.request, pin));
    } catch (const AuthenticatorError& error) {
        keyError = error;
    }
    // Reached after success and failure alike, because the catch above just notes the error and
    // the throw comes later.
    if (pin)
        pin->fill('\0');
    if (keyError) {
        // A closing section stops the key itself; any other failure that
        // nobody is left to see is logged here, in the key's own words, and
        // the request ends quietly (the runner drops it without a second line).
        if (!section.current()) {
            if (keyError->kind != AuthenticatorError::Kind::cancelled)
                qCWarning(lcUi).noquote()
                    << "The security key failed after the page closed:" << keyErrorText(*keyError);
            co_return;
        }
        // Goes to runKey(), which turns it into a PIN prompt, a message or a quiet end.
        throw *keyError;
    }
    // The name as it stands now: an edit made while the key waited counts.
    const QString typed = section.current() ? typedName() : QString();
    // The credential is certain to be set here, since a key error has already returned or thrown.
    // The client data is the copy whose hash the key was given.
    co_await AccountEndpoints(api).verifyPasskey(
        pending.challenge, credential->credentialId, pending.clientData,
        PasskeyRegistration::attestationObject(*credential), PasskeyRegistration::friendlyName(typed));
}

void PasskeysSection::askForPin(bool wrong, int retriesLeft)
{
    m_touch->hide();
    m_pinPrompt->setText(pinPromptText(wrong, retriesLeft));
    // The field takes the keyboard: what it asks for (a wrong PIN, the tries
    // left) is read with it.
    m_pin->setAccessibleDescription(m_pinPrompt->text());
    // A negative count stands apart from the low ones: without a wrong PIN, -1 or 8 gives the
    // normal colour and 3 gives the warning colour. After a wrong PIN the warning colour is used
    // whatever the count.
    const bool warning = wrong || (retriesLeft >= 0 && retriesLeft <= 3);
    m_pinPrompt->setRole(warning ? &Theme::destructive : &Theme::ink);
    m_pinRow->show();
    // Follows show(), so that the field is on screen when it takes the keyboard.
    m_pin->setFocus();
}

// Sends the typed PIN as UTF-8 bytes into another try at the same registration. The field is
// emptied first, so that after a wrong PIN the prompt comes back with nothing in it.
void PasskeysSection::continueWithPin()
{
    if (!m_pending || m_pin->text().isEmpty())
        return;
    QByteArray pin = m_pin->text().toUtf8();
    m_pin->clear();
    createAndVerify(pin);
    pin.fill('\0');
}

// Serves the Cancel buttons of both rows. While the key waits for a touch, the request is still
// running, so it is told to stop and runKey() does the resetting when the cancel arrives. At the
// PIN prompt nothing is running, so the state is reset right here.
void PasskeysSection::cancelKey()
{
    if (m_touch->isVisible()) {
        m_authenticator->cancel(); // the waiting request ends as cancelled
        return;
    }
    m_pin->clear();
    m_pending.reset();
    setWorking(false);
}

void PasskeysSection::confirmRemove(const PasskeyRecord& record)
{
    // One question at a time: further presses of a Remove button do nothing while a confirmation
    // is open.
    if (m_confirm)
        return;
    m_confirm =
        confirm(this,
                Confirmation{
                    .name = QStringLiteral("removeConfirmation"),
                    .question = Tr::tr("Remove this passkey? You won't be able to sign in with it any more."),
                    .action = Tr::tr("Remove Passkey")},
                [self = QPointer(this), record] {
                    // The section can be gone by the time the question is answered, and the
                    // guarded pointer is null then. The record is a copy for a like reason: the
                    // button that supplied it may have been replaced by a reload.
                    if (self)
                        self->remove(record);
                });
}

// A failure shows on the status line, not on the line for list errors, and the row stays.
void PasskeysSection::remove(const PasskeyRecord& record)
{
    m_requests.start(sendRemoval(record.id),
                     [this](const std::exception_ptr& error) { showMessage(Log::describe(error), true); });
}

// The row is not taken out locally: it goes when the reload brings a list without it, so what is
// shown follows the service.
QCoro::Task<void> PasskeysSection::sendRemoval(QString id)
{
    co_await m_requests.settle(AccountEndpoints(m_app.api()).removePasskey(id));
    load();
}

// A typed name counts as unsaved input, blanks alone do not, so "  " gives false. The PIN field is
// not considered.
bool PasskeysSection::holdsInput() const
{
    // A registration under way has taken the name already.
    return !m_working && !trimBlanks(m_name->text()).isEmpty();
}

} // namespace zelvane
