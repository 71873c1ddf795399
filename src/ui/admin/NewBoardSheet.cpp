/*
 * Builds a fixed-size form for a new board and runs one create request at a time. The fields hold
 * the user's input, while m_isCreating and m_error hold the state of the request, and
 * updateState() carries those two to the button and the error line. A click on Create and the
 * Return key both lead to createBoard(), which starts send(). Success and failure meet again in
 * finish(), which closes the sheet or shows the error and allows another try.
 */
#include "ui/admin/NewBoardSheet.h"

#include "core/logging/Log.h"
#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/admin/AdminStyle.h"
#include "ui/admin/BusyButton.h"
#include "ui/admin/SheetWidgets.h"
#include "ui/kit/AccessibleComboBox.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/TextField.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include "core/text/TrimBlanks.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace zelvane {

namespace {

// The label is what the picker shows; the value is what createBoard() passes on for the chosen
// entry.
struct ModeChoice {
    const char* value;
    const char* label;
};
constexpr ModeChoice viewModes[] = {{"traditional", "Board"}, {"grid", "Grid"}};
constexpr ModeChoice visibilities[] = {
    {"private", "Private"}, {"semi_public", "Semi-Private"}, {"public", "Public"}};

// Taking the array by reference lets the compiler deduce N, so a new table entry needs no change
// here. The value travels as item data: picking "Grid" makes currentData() return "grid". Qt
// selects the first item added to an empty box, so the first entry of each table is the default.
template <std::size_t N>
QComboBox* choiceBox(const ModeChoice (&choices)[N], const QString& objectName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(objectName);
    for (const ModeChoice& choice : choices)
        box->addItem(QString::fromLatin1(choice.label), QString::fromLatin1(choice.value));
    return box;
}

} // namespace

NewBoardSheet::NewBoardSheet(AppState& app, QWidget* parent) : QWidget(parent), m_app(app)
{
    setObjectName(QStringLiteral("newBoardSheet"));
    setFixedSize(AdminStyle::newBoardWidth, AdminStyle::newBoardHeight);
    QVBoxLayout* layout = sheetLayout(this, AdminStyle::sheetSpacing);

    auto* title = Text(Tr::tr("New Board"), &Theme::ink)
                      .font(Theme::heading(AdminStyle::newBoardTitleSize))
                      .heading()
                      .make(this);
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(title->text());
    layout->addWidget(title);
    m_name = new TextField(Tr::tr("Board name"), this);
    m_name->setObjectName(QStringLiteral("boardName"));
    m_name->setAccessibleName(m_name->placeholderText());
    layout->addWidget(m_name);
    m_description = new TextField(Tr::tr("Description (optional)"), this);
    m_description->setObjectName(QStringLiteral("boardDescription"));
    // Named apart from the placeholder, which also says "(optional)".
    m_description->setAccessibleName(Tr::tr("Description"));
    layout->addWidget(m_description);

    m_viewMode = choiceBox(viewModes, QStringLiteral("viewMode"), this);
    auto* viewLabel = Text(Tr::tr("View"), &Theme::ink).make(this);
    viewLabel->setBuddy(m_viewMode);
    nameComboBox(m_viewMode, viewLabel->text());
    m_visibility = choiceBox(visibilities, QStringLiteral("visibility"), this);
    auto* visibilityLabel = Text(Tr::tr("Visibility"), &Theme::ink).make(this);
    visibilityLabel->setBuddy(m_visibility);
    nameComboBox(m_visibility, visibilityLabel->text());
    // The two pickers with their labels in one column, so they line up.
    layout->addLayout(layout::Form{viewLabel, m_viewMode, visibilityLabel, m_visibility}.layout());

    m_errorLabel = new ErrorLine(this);
    layout->addWidget(m_errorLabel);
    layout->addStretch(1);

    m_create = new BusyButton(Tr::tr("Create"), ControlEmphasis::primary, this);
    m_create->setObjectName(QStringLiteral("create"));
    layout->addLayout(sheetButtons(this, m_create));

    connect(m_create, &QAbstractButton::clicked, this, &NewBoardSheet::createBoard);
    connect(m_name, &QLineEdit::textChanged, this, &NewBoardSheet::updateState);
    for (TextField* field : {m_name, m_description})
        connect(field, &QLineEdit::returnPressed, this, &NewBoardSheet::createBoard);
    // Comes last because it uses the button and the error line made above; with the name still
    // empty it leaves Create disabled.
    updateState();
}

QSize NewBoardSheet::sizeHint() const
{
    return {AdminStyle::newBoardWidth, AdminStyle::newBoardHeight};
}

QString NewBoardSheet::trimmedName() const
{
    return trimBlanks(m_name->text(), LineBreaks::trim);
}

void NewBoardSheet::updateState()
{
    m_create->setBusy(m_isCreating);
    // A name of blanks alone trims to nothing, so it keeps Create disabled just as an empty one
    // does.
    m_create->setEnabled(!m_isCreating && !trimmedName().isEmpty());
    m_errorLabel->setError(m_error);
}

// One press may arrive both through a field's returnPressed and here; the second call then stops
// at the m_isCreating check in createBoard() while the first request runs.
void NewBoardSheet::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        createBoard();
        return;
    }
    QWidget::keyPressEvent(event);
}

void NewBoardSheet::createBoard()
{
    const QString name = trimmedName();
    if (name.isEmpty() || m_isCreating)
        return;
    // Set before the request starts, so a second press finds it. The old error goes now and does
    // not stand beside the new attempt.
    m_isCreating = true;
    m_error.reset();
    updateState();
    // The description goes as typed, surrounding spaces and all.
    m_requests.start(send(name, m_description->text(), m_viewMode->currentData().toString(),
                          m_visibility->currentData().toString()),
                     [this](const std::exception_ptr& failure) { finish(Log::describe(failure)); });
}

// The strings are taken by value because they must live in the coroutine's frame: references to
// createBoard()'s locals would dangle after the first suspension. A failed await throws past the
// finish() call below, and the handler given to start() reports the failure instead.
QCoro::Task<void> NewBoardSheet::send(QString name, QString description, QString viewMode, QString visibility)
{
    // A sheet closed meanwhile is gone; the board is still created.
    co_await m_requests.settle(m_app.createBoard(name, description, viewMode, visibility));
    finish(std::nullopt);
}

// An empty `failure` means success. The fields are left alone, so after an error the user can
// correct the input and press Create again.
void NewBoardSheet::finish(std::optional<QString> failure)
{
    m_isCreating = false;
    m_error = std::move(failure);
    updateState();
    if (!m_error)
        OverlayHost::dismiss(this);
}

// Only the two text fields count: a changed picker alone, or blanks alone, is not held input.
bool NewBoardSheet::holdsInput() const
{
    return !trimBlanks(m_name->text(), LineBreaks::trim).isEmpty() ||
           !trimBlanks(m_description->text(), LineBreaks::trim).isEmpty();
}

} // namespace zelvane
