#include "ui/kit/HeldInput.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWidget>

namespace zelvane {

namespace {

const QString discardQuestionName = QStringLiteral("discardDialog");

// The measures of the question's card.
struct DiscardQuestionStyle {
    static constexpr int padding = 22;
    static constexpr int titleSize = 17;
    static constexpr int titleToButtons = 22;
    static constexpr int buttonSpacing = 10;
    static constexpr int minWidth = 340;
};

bool heldInputOf(const QWidget* widget)
{
    const auto* held = dynamic_cast<const HeldInput*>(widget);
    return held && held->holdsInput();
}

// The screens in or under `widget` that hold input, outermost first.
QList<QWidget*> holdersIn(QWidget* widget)
{
    QList<QWidget*> holders;
    if (heldInputOf(widget))
        holders.append(widget);
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    std::copy_if(inside.cbegin(), inside.cend(), std::back_inserter(holders),
                 [](const QWidget* child) { return heldInputOf(child); });
    return holders;
}

// The screen the question is about, so that it stands over it: one the user
// can see (no overlay over it) before one under another overlay.
QWidget* screenAskedAbout(const QList<QWidget*>& widgets, const OverlayHost* host)
{
    QWidget* first = nullptr;
    for (QWidget* widget : widgets) {
        if (!widget)
            continue;
        for (QWidget* holder : holdersIn(widget)) {
            if (holder->isVisible() && (!host || !host->coversWidget(holder)))
                return holder;
            if (!first)
                first = holder;
        }
    }
    return first;
}

// The question on show in `host`, if any.
QWidget* openDiscardQuestion(const OverlayHost* host)
{
    const QList<QWidget*> shown = host->contents();
    const auto it = std::find_if(shown.cbegin(), shown.cend(),
                                 [](const QWidget* w) { return w->objectName() == discardQuestionName; });
    return it == shown.cend() ? nullptr : *it;
}

// Escape belongs to the question while it is up: no shortcut of the screen
// below (its own Escape, say, when the question stands inside it) takes the
// key first. Unhandled here, the key goes on to the overlay, which closes the
// question as "Keep Editing" does.
class DiscardQuestion : public QWidget {
protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                event->accept();
                return true;
            }
        }
        return QWidget::event(event);
    }
};

// The question's card: its title, then "Discard Changes" and "Keep Editing"
// at the trailing edge, the one to keep as the keyboard's default.
QWidget* makeDiscardQuestion(Button*& discard, Button*& keep)
{
    using Style = DiscardQuestionStyle;
    const QString title = Tr::tr("Discard your changes?");
    auto* question = new DiscardQuestion;
    question->setObjectName(discardQuestionName);
    // Modal over the screen it asks about: a screen reader hears a dialog.
    setAccessibleRole(question, QAccessible::Dialog);
    question->setAccessibleName(title);
    question->setMinimumWidth(Style::minWidth);
    auto* layout = new QVBoxLayout(question);
    layout->setContentsMargins(Style::padding, Style::padding, Style::padding, Style::padding);
    layout->setSpacing(Style::titleToButtons);

    auto* heading = Text(title, &Theme::ink).font(Theme::heading(Style::titleSize)).heading().make(question);
    heading->setObjectName(QStringLiteral("discardTitle"));
    layout->addWidget(heading);

    // "Keep Editing" is made first: the overlay hands the keyboard to the
    // first control, whenever it has to take it back, so the default is
    // never the button that throws the input away.
    keep = new Button(Tr::tr("Keep Editing"), ControlEmphasis::primary, question);
    keep->setObjectName(QStringLiteral("keepEditing"));
    discard = new Button(Tr::tr("Discard Changes"), question);
    discard->setObjectName(QStringLiteral("discardChanges"));
    discard->setDestructiveRole(true);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(Style::buttonSpacing);
    buttons->addStretch(1);
    buttons->addWidget(discard);
    buttons->addWidget(keep);
    layout->addLayout(buttons);
    return question;
}

} // namespace

bool HeldInput::anyHeld(const QList<QWidget*>& widgets)
{
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](QWidget* widget) { return widget && !holdersIn(widget).isEmpty(); });
}

void HeldInput::confirmDiscard(QWidget* parent, const QList<QWidget*>& widgets, std::function<void()> proceed)
{
    if (!anyHeld(widgets)) {
        proceed();
        return;
    }
    QWidget* asking = parent ? parent : screenAskedAbout(widgets, nullptr);
    if (!asking)
        return;
    QWidget* window = asking->window();
    OverlayHost* host = OverlayHost::of(window);
    // A screen shown in a window of its own (no overlays there yet) gets
    // the window's host now.
    if (!host)
        host = new OverlayHost(window);
    if (openDiscardQuestion(host))
        return;

    Button* discard = nullptr;
    Button* keep = nullptr;
    QWidget* question = makeDiscardQuestion(discard, keep);
    OverlayHost::Options options;
    options.centreOn = screenAskedAbout(widgets, host);
    const QPointer<OverlayHost> shownIn(host);
    const QPointer<QWidget> shown(question);
    const auto answer = [shownIn, shown] {
        if (shownIn && shown)
            shownIn->close(shown);
    };
    // The one who asked decides what discarding does; once it has gone the
    // question means nothing. The question is gone before discarding acts,
    // so whatever opens next is not under it.
    QObject* context = parent ? static_cast<QObject*>(parent) : question;
    QObject::connect(keep, &Button::clicked, question, answer);
    QObject::connect(discard, &Button::clicked, context, [answer, proceed = std::move(proceed)] {
        answer();
        proceed();
    });
    if (parent && parent != window)
        QObject::connect(parent, &QObject::destroyed, question, answer);
    host->presentSheet(question, options);
}

void HeldInput::leave(QWidget* screen, std::function<void()> close)
{
    confirmDiscard(screen, {screen}, std::move(close));
}

namespace {

// The text a field holds, where it is one the user types into and shows
// what is typed; none otherwise.
std::optional<QString> typedText(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        // A date picker's or a combo box's own line shows a choice, not
        // typing.
        const QObject* parent = line->parent();
        if (line->isReadOnly() || line->echoMode() != QLineEdit::Normal ||
            qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
            return std::nullopt;
        return line->text();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field))
        return plain->isReadOnly() ? std::nullopt : std::optional(plain->toPlainText());
    if (const auto* rich = qobject_cast<const QTextEdit*>(field))
        return rich->isReadOnly() ? std::nullopt : std::optional(rich->toPlainText());
    return std::nullopt;
}

QString fieldLabel(const QWidget* field)
{
    if (!field->accessibleName().isEmpty())
        return field->accessibleName();
    if (const auto* line = qobject_cast<const QLineEdit*>(field); line && !line->placeholderText().isEmpty())
        return line->placeholderText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(field);
        plain && !plain->placeholderText().isEmpty())
        return plain->placeholderText();
    return field->objectName();
}

void setTypedText(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field))
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        rich->setPlainText(text);
}

} // namespace

QList<HeldDraft> HeldInput::draftsIn(QWidget* root)
{
    QList<HeldDraft> drafts;
    if (!root)
        return drafts;
    QList<QWidget*> taken;
    for (QWidget* holder : holdersIn(root)) {
        if (std::any_of(taken.cbegin(), taken.cend(),
                        [holder](QWidget* t) { return t->isAncestorOf(holder); }))
            continue;
        taken.append(holder);
        HeldDraft draft;
        draft.title = holder->accessibleName().isEmpty() ? holder->windowTitle() : holder->accessibleName();
        for (QWidget* field : holder->findChildren<QWidget*>()) {
            const std::optional<QString> text = typedText(field);
            if (text && !text->trimmed().isEmpty())
                draft.texts.append({field->objectName(), fieldLabel(field), *text});
        }
        dynamic_cast<const HeldInput*>(holder)->placeDraft(draft);
        if (!draft.texts.isEmpty())
            drafts.append(draft);
    }
    return drafts;
}

HeldDraft HeldInput::placeOf(const QWidget* screen)
{
    HeldDraft draft;
    if (const auto* held = dynamic_cast<const HeldInput*>(screen))
        held->placeDraft(draft);
    return draft;
}

void HeldInput::restoreTexts(QWidget* screen, const HeldDraft& draft)
{
    if (!screen)
        return;
    // Fields of one name are matched in screen order.
    QHash<QString, int> used;
    const QList<QWidget*> fields = screen->findChildren<QWidget*>();
    for (const HeldDraft::Text& text : draft.texts) {
        int skip = used[text.field]++;
        for (QWidget* field : fields) {
            if (field->objectName() != text.field || !typedText(field))
                continue;
            if (skip-- == 0) {
                setTypedText(field, text.text);
                break;
            }
        }
    }
}

} // namespace zelvane
