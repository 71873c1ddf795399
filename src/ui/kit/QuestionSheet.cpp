#include "ui/kit/QuestionSheet.h"

#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/KitStyle.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <utility>

namespace zelvane {

namespace {

// Escape belongs to the question while it is up: no shortcut of the screen
// below (its own Escape, say, when the question stands inside it) takes the
// key first. Unhandled here, the key goes on to the overlay, which closes the
// question as the answer that keeps things does.
//
// Its width is the title's, between the style's bounds, and its height what
// the wrapped texts need at the width the host gives it.
class QuestionCard : public QWidget {
public:
    void setPreferredWidth(int width) { m_preferredWidth = width; }
    QLabel* title = nullptr;
    QSize sizeHint() const override
    {
        return {m_preferredWidth, layout()->hasHeightForWidth()
                                      ? layout()->totalHeightForWidth(m_preferredWidth)
                                      : layout()->sizeHint().height()};
    }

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

private:
    int m_preferredWidth = KitStyle::questionMinWidth;
};

QWidget* makeCard(const Question& q, Button*& proceed, Button*& keep)
{
    auto* card = new QuestionCard;
    card->setObjectName(q.name + QStringLiteral("Dialog"));
    // Modal over the screen it asks about: a screen reader hears a dialog.
    setAccessibleRole(card, QAccessible::Dialog);
    card->setAccessibleName(q.title);
    auto* heading = Text(q.title, &Theme::ink)
                        .font(Theme::heading(KitStyle::questionTitleSize))
                        .heading()
                        .wrap()
                        .make(card);
    heading->setObjectName(q.name + QStringLiteral("Title"));
    card->title = heading;
    card->setPreferredWidth(
        std::clamp(heading->fontMetrics().horizontalAdvance(q.title) + 2 * KitStyle::questionPadding + 1,
                   KitStyle::questionMinWidth, KitStyle::questionMaxWidth));
    QLabel* detail = nullptr;
    if (!q.detail.isEmpty()) {
        detail = Text(q.detail, &Theme::muted).wrap().make(card);
        detail->setObjectName(q.name + QStringLiteral("Detail"));
        card->setAccessibleDescription(q.detail);
    }

    // The answer that keeps things is made first: the overlay hands the
    // keyboard to the first control, whenever it has to take it back, so the
    // default is never the answer that cannot be taken back.
    keep = new Button(q.keep.text, ControlEmphasis::primary, card);
    keep->setObjectName(q.keep.name);
    proceed = new Button(q.proceed.text, card);
    proceed->setObjectName(q.proceed.name);
    proceed->setDestructiveRole(q.destructive);
    layout::Column{
        layout::Margins{KitStyle::questionPadding},
        layout::noSpacing,
        heading,
        layout::Space{detail ? KitStyle::questionTitleToDetail : 0},
        detail,
        layout::Space{KitStyle::questionTextToButtons},
        layout::Row{layout::Spacing{KitStyle::questionButtonSpacing}, layout::Stretch{}, proceed, keep},
    }
        .attachTo(card);
    return card;
}

} // namespace

OverlayHost* QuestionSheet::hostFor(QWidget* widget)
{
    QWidget* window = widget->window();
    OverlayHost* host = OverlayHost::of(window);
    return host ? host : new OverlayHost(window);
}

bool QuestionSheet::isOpen(const OverlayHost& host)
{
    const QList<QWidget*> shown = host.contents();
    return std::any_of(shown.cbegin(), shown.cend(),
                       [](const QWidget* w) { return dynamic_cast<const QuestionCard*>(w) != nullptr; });
}

QWidget* QuestionSheet::ask(OverlayHost& host, QWidget* context, const Question& question,
                            std::function<void()> proceed, std::function<void()> kept)
{
    if (!question.overOthers && isOpen(host))
        return nullptr;
    Button* go = nullptr;
    Button* keep = nullptr;
    QWidget* card = makeCard(question, go, keep);
    // Closing the card runs `kept` unless the question was answered going
    // ahead, or its context went and nobody is left to tell.
    struct Outcome {
        bool settled = false;
    };
    const auto outcome = std::make_shared<Outcome>();
    OverlayHost::Options options;
    options.centreOn = question.centreOn;
    options.onClosed = [outcome, kept = std::move(kept)] {
        if (!std::exchange(outcome->settled, true) && kept)
            kept();
    };
    const QPointer<OverlayHost> shownIn(&host);
    const QPointer<QWidget> shown(card);
    const auto answer = [shownIn, shown] {
        if (shownIn && shown)
            shownIn->close(shown);
    };
    // The one who asked decides what going ahead does; once it has gone the
    // question means nothing. The question is gone before going ahead acts,
    // so whatever opens next is not under it.
    QObject* owner = context ? static_cast<QObject*>(context) : card;
    QObject::connect(keep, &Button::clicked, card, answer);
    QObject::connect(go, &Button::clicked, owner, [outcome, answer, proceed = std::move(proceed)] {
        outcome->settled = true;
        answer();
        proceed();
    });
    if (context && context != context->window())
        QObject::connect(context, &QObject::destroyed, card, [outcome, answer] {
            outcome->settled = true;
            answer();
        });
    host.presentSheet(card, options);
    return card;
}

void QuestionSheet::setTitle(QWidget* question, const QString& title)
{
    auto* card = dynamic_cast<QuestionCard*>(question);
    if (!card)
        return;
    card->title->setText(title);
    card->setAccessibleName(title);
}

} // namespace zelvane
