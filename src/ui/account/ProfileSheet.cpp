/*
 * Lets the user edit a name and an e-mail address held by the service. The constructor builds the
 * form, wires it and starts the load; the reply fills the fields and sets the stored values that
 * later edits are compared with. A save runs from save() through send() to the static
 * saveProfile(), which updates the app state, and then send() moves the stored values on. m_saving
 * spans that whole path and keeps a second save from starting.
 */
#include "ui/account/ProfileSheet.h"

#include "core/account/AccountEndpoints.h"
#include "core/account/ProfileForm.h"
#include "core/model/ProfileResponse.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// The widgets get their parent explicitly because the layout passed in may not belong to a widget
// yet, as with the constructor's nested one.
TextField* labelledField(const QString& label, QVBoxLayout* layout, QWidget* parent)
{
    auto* caption = Text(label, &Theme::muted).style(Theme::TextStyle::caption).make(parent);
    layout->addWidget(caption);
    auto* field = new TextField(label, parent);
    caption->setBuddy(field);
    layout->addWidget(field);
    return field;
}

} // namespace

ProfileSheet::ProfileSheet(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("profilePage"));
    QBoxLayout* outer = layout::Row{layout::noMargins}.attachTo(this);
    auto* column = new QWidget(this);
    column->setMaximumWidth(AccountStyle::profileMaxWidth);
    // As wide as the pane allows up to the cap, on the leading side.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretches share the width 10 to 1: of 1100 pixels the column gets about 1000, or its cap
    // if that is less, and the spacer takes the rest.
    outer->addWidget(column, 10);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(AccountStyle::pagePadding);
    layout->setSpacing(AccountStyle::profileSpacing);
    layout->addWidget(
        pageHeader(Tr::tr("Profile"), Tr::tr("How your name and email appear in Zelvane."), nullptr, column));

    auto* fields = new QVBoxLayout;
    fields->setSpacing(AccountStyle::fieldLabelSpacing);
    m_name = labelledField(Tr::tr("Name"), fields, column);
    m_name->setObjectName(QStringLiteral("nameField"));
    fields->addSpacing(AccountStyle::fieldGap);
    m_email = labelledField(Tr::tr("Email"), fields, column);
    m_email->setObjectName(QStringLiteral("emailField"));
    layout->addLayout(fields);

    m_error = new ErrorLine(column);
    layout->addWidget(m_error);
    m_saved = Text(QString(), &Theme::success).style(Theme::TextStyle::callout).make(column);
    m_saved->setObjectName(QStringLiteral("savedText"));
    m_saved->hide();
    layout->addWidget(m_saved);

    auto* row = new QHBoxLayout;
    row->addStretch(1);
    m_save = new Button(Tr::tr("Save"), ControlEmphasis::primary, column);
    m_save->setObjectName(QStringLiteral("saveButton"));
    row->addWidget(m_save);
    layout->addLayout(row);
    layout->addStretch(1);

    // textEdited fires for typing but not for setText, so fill() does not mark a field as edited.
    // textChanged fires for both, so Save also follows loaded values.
    connect(m_name, &QLineEdit::textEdited, this, [this] { m_nameEdited = true; });
    connect(m_email, &QLineEdit::textEdited, this, [this] { m_emailEdited = true; });
    connect(m_name, &QLineEdit::textChanged, this, &ProfileSheet::updateState);
    connect(m_email, &QLineEdit::textChanged, this, &ProfileSheet::updateState);
    connect(m_save, &QAbstractButton::clicked, this, &ProfileSheet::save);
    // Return saves, as the page's default action, while Save is enabled.
    for (TextField* field : {m_name, m_email})
        connect(field, &QLineEdit::returnPressed, this, [this] {
            if (m_save->isEnabled())
                save();
        });
    updateState();
    load();
}

bool ProfileSheet::isValid() const
{
    return ProfileForm::isValid(m_name->text(), m_email->text());
}

// Compares by value, so typing something and undoing it holds nothing. Before the first reply both
// stored values are empty, like the untouched fields.
bool ProfileSheet::holdsInput() const
{
    // A save under way lands in the app state without the page.
    return !m_saving && (m_name->text() != m_storedName || m_email->text() != m_storedEmail);
}

// Text changes call this by themselves; code that changes m_saving has to call it afterwards.
void ProfileSheet::updateState()
{
    m_save->setEnabled(isValid() && !m_saving);
}

void ProfileSheet::showError(const QString& text)
{
    m_error->setError(text);
}

void ProfileSheet::showSaved()
{
    m_saved->setText(Tr::tr("Profile saved."));
    m_saved->show();
}

void ProfileSheet::load()
{
    m_requests.start(fill(), [this](const std::exception_ptr& error) { showError(Log::describe(error)); });
}

QCoro::Task<void> ProfileSheet::fill()
{
    const ProfileResponse profile = co_await m_requests.settle(AccountEndpoints(m_app.api()).profile());
    // The stored values follow the reply even when a field keeps its typed text. If the user typed
    // "ab" and the reply says "abc", the field stays "ab" and counts as held input. A missing
    // value counts as empty.
    m_storedName = profile.name.value_or(QString());
    m_storedEmail = profile.email.value_or(QString());
    // What the user typed since the page appeared wins over the reply.
    if (!m_nameEdited)
        m_name->setText(profile.name.value_or(QString()));
    if (!m_emailEdited)
        m_email->setText(profile.email.value_or(QString()));
}

void ProfileSheet::save()
{
    // Checked here as well as through the button's enabled state, since save() is public and can
    // be called without the button.
    if (!isValid() || m_saving)
        return;
    m_saving = true;
    showError(QString());
    updateState();
    // On failure send() ends at its co_await, so this callback has to clear m_saving. The stored
    // values are then unchanged, and unsaved edits count as held input again.
    m_requests.start(send(m_name->text(), m_email->text()), [this](const std::exception_ptr& error) {
        showError(Log::describe(error));
        m_saving = false;
        updateState();
    });
}

// Takes the strings by value, because the coroutine uses them after it has been suspended.
QCoro::Task<void> ProfileSheet::send(QString name, QString email)
{
    co_await m_requests.settle(saveProfile(m_app, name, email));
    // The sent texts are stored, not what the fields hold now, so anything typed while the save
    // ran still counts as held input.
    m_storedName = name;
    m_storedEmail = email;
    showSaved();
    m_saving = false;
    updateState();
}

// The save and the app state's new name and address, whether or not the page
// is still open: the app state outlives it.
QCoro::Task<void> ProfileSheet::saveProfile(AppState& app, QString name, QString email)
{
    // The app state takes the name and address from the reply, not the ones sent, so it shows what
    // the service answered.
    const ProfileResponse reply = co_await AccountEndpoints(app.api()).saveProfile(name, email);
    app.setUserName(reply.name);
    app.setUserEmail(reply.email);
}

} // namespace zelvane
