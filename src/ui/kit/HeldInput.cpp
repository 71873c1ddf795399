/*
 * Searches widget trees for screens that hold unsaved input and serves two jobs with the result.
 * One puts a question before a closing action: the holders decide whether to ask at all and which
 * screen the question is centred on, and QuestionSheet then gets the action to run. The other
 * carries typed text into drafts and later back into fields of the same object names. Both jobs
 * work on the live widgets and keep no state between calls.
 */
#include "ui/kit/HeldInput.h"

#include "core/platform/Tr.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/QuestionSheet.h"

#include "core/text/TrimBlanks.h"
#include <algorithm>

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace zelvane {

namespace {

// HeldInput is not a QWidget, so this casts sideways from one base of a screen to the other. A
// widget without that base, or null, gives null and counts as holding nothing.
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
    // The search goes through all levels and lists a parent ahead of its children. draftsIn needs
    // that order to recognise nested screens.
    const QList<QWidget*> inside = widget->findChildren<QWidget*>();
    std::copy_if(inside.cbegin(), inside.cend(), std::back_inserter(holders),
                 [](const QWidget* child) { return heldInputOf(child); });
    return holders;
}

// The screen the question is about, so that it stands over it: one the user
// can see (no overlay over it) before one under another overlay.
QWidget* screenAskedAbout(const QList<QWidget*>& widgets, const OverlayHost* host)
{
    // The fallback for when every holder is hidden or covered: the first one found. The result is
    // null only when nothing holds input.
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

} // namespace

bool HeldInput::anyHeld(const QList<QWidget*>& widgets)
{
    return std::any_of(widgets.cbegin(), widgets.cend(),
                       [](QWidget* widget) { return widget && !holdersIn(widget).isEmpty(); });
}

void HeldInput::confirmDiscard(QWidget* parent, const QList<QWidget*>& widgets, std::function<void()> proceed)
{
    // Here the action runs inside this call, so the caller's screen may already be closed when
    // confirmDiscard returns.
    if (!anyHeld(widgets)) {
        proceed();
        return;
    }
    // Without a parent, a holder has to tell which window to ask in. The host is not known yet, so
    // this pick passes null and ignores overlays; the pick for centreOn below repeats the search
    // with the host.
    QWidget* asking = parent ? parent : screenAskedAbout(widgets, nullptr);
    if (!asking)
        return;
    OverlayHost* host = QuestionSheet::hostFor(asking);
    const Question question{.name = QStringLiteral("discard"),
                            .title = Tr::tr("Discard your changes?"),
                            .keep = {Tr::tr("Keep Editing"), QStringLiteral("keepEditing")},
                            .proceed = {Tr::tr("Discard Changes"), QStringLiteral("discardChanges")},
                            .centreOn = screenAskedAbout(widgets, host)};
    QuestionSheet::ask(*host, parent, question, std::move(proceed));
}

void HeldInput::leave(QWidget* screen, std::function<void()> close)
{
    // The screen is also the parent, so the pending question ends with it.
    confirmDiscard(screen, {screen}, std::move(close));
}

namespace {

// The text a field holds, where it is one the user types into and shows
// what is typed; none otherwise.
std::optional<QString> typedText(const QWidget* field)
{
    // No value means the field does not count as one for typing, while a blank field gives an
    // empty string. restoreTexts relies on the difference, because blank fields are the ones it
    // has to fill.
    if (const auto* line = qobject_cast<const QLineEdit*>(field)) {
        // A date picker's or a combo box's own line shows a choice, not
        // typing.
        const QObject* parent = line->parent();
        // Any echo mode but Normal masks or hides the text, which keeps passwords and PINs out of
        // drafts.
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

// Using setPlainText on a rich editor keeps markup characters in a draft from being read as HTML.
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
        // The outer screen's findChildren call already collects the fields of a screen nested in
        // it, so a second draft would repeat them.
        if (std::any_of(taken.cbegin(), taken.cend(),
                        [holder](QWidget* t) { return t->isAncestorOf(holder); }))
            continue;
        // Entered before the check below, so a screen that opts out also leaves out the screens
        // nested in it.
        taken.append(holder);
        const auto* held = dynamic_cast<const HeldInput*>(holder);
        if (!held->keptAcrossSessions())
            continue;
        HeldDraft draft;
        draft.title = holder->accessibleName().isEmpty() ? holder->windowTitle() : holder->accessibleName();
        for (QWidget* field : holder->findChildren<QWidget*>()) {
            const std::optional<QString> text = typedText(field);
            // Trimming serves only the blank test; the draft keeps the text with its outer blanks.
            if (text && !trimBlanks(*text, LineBreaks::trim).isEmpty())
                draft.texts.append({field->objectName(), fieldLabel(field), *text});
        }
        // Called with title and texts already filled in. A place alone makes no draft: without
        // texts it is dropped.
        held->placeDraft(draft);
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
        // Counts the texts already handled under this name. With two texts named alike, the first
        // gets skip 0 and goes to the first matching field, the second gets skip 1, passes over
        // one field and goes to the next. A text with no field left for it is dropped.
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
