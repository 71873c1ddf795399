/*
 * Builds a read-only view of one draft entirely in the constructor, from top to bottom: heading,
 * title, reason, a labelled box per text and the close button. The contents are copied into the
 * widgets, so the draft need not outlive the call. Only the preferred width is fixed; the height
 * follows from the layout.
 */
#include "ui/shell/HeldDraftSheet.h"

#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace zelvane {

namespace {

struct HeldDraftStyle {
    static constexpr int padding = 20;
    static constexpr int spacing = 10;
    static constexpr int titleSize = 17;
    static constexpr int width = 480;
    // The tallest a text box gets, in lines; longer texts scroll inside it.
    static constexpr int textLines = 6;
};

} // namespace

HeldDraftSheet::HeldDraftSheet(const HeldDraft& draft, const std::optional<QString>& reason, QWidget* parent)
    : QWidget(parent)
{
    using Style = HeldDraftStyle;
    setObjectName(QStringLiteral("heldDraftSheet"));
    const QString heading = Tr::tr("Unsaved text");
    setAccessibleRole(this, QAccessible::Dialog);
    setAccessibleName(heading);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Style::padding, Style::padding, Style::padding, Style::padding);
    layout->setSpacing(Style::spacing);

    layout->addWidget(Text(heading, &Theme::ink).font(Theme::heading(Style::titleSize)).heading().make(this));
    // A draft without a title gets no label at all, which avoids an empty row with its spacing.
    if (!draft.title.isEmpty()) {
        auto* from = Text(draft.title, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(this);
        from->setObjectName(QStringLiteral("draftTitle"));
        layout->addWidget(from);
    }
    auto* why = new ErrorLine(this, QStringLiteral("draftReason"));
    why->setError(reason);
    layout->addWidget(why);

    for (const HeldDraft::Text& text : draft.texts) {
        layout->addWidget(
            Text(text.label, &Theme::muted).style(Theme::TextStyle::caption).semibold().make(this));
        // Read-only, so the text can be selected and copied but is held by
        // nobody: closing the sheet asks nothing.
        auto* shown = new QPlainTextEdit(text.text, this);
        shown->setObjectName(QStringLiteral("draftText"));
        shown->setReadOnly(true);
        // Must follow setReadOnly(), which sets the interaction flags itself and would replace
        // these. Naming the keyboard flag lets the text be selected without a mouse.
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        shown->setAccessibleName(text.label);
        // Line breaks plus one, held between 1 and 6: an empty text gives 1, "a\nb\nc" gives 3 and
        // a text of ten lines gives 6. Lines that wrap are not counted; they are reached by
        // scrolling.
        const int lines = qMin(Style::textLines, qMax(1, int(text.text.count(QLatin1Char('\n'))) + 1));
        // The extra 20 pixels leave room for the frame and the document margin. At a line spacing
        // of 16, three lines make 48 + 20 = 68.
        shown->setFixedHeight(shown->fontMetrics().lineSpacing() * lines + 2 * Style::spacing);
        layout->addWidget(shown);
    }

    auto* close = new Button(Tr::tr("Close"), ControlEmphasis::primary, this);
    close->setObjectName(QStringLiteral("closeButton"));
    connect(close, &QAbstractButton::clicked, this, [this] { OverlayHost::dismiss(this); });
    auto* buttons = new QHBoxLayout;
    // The stretch takes up the free width and pushes the button to the end of the row.
    buttons->addStretch(1);
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

// Replaces only the width, as the layout's own would vary with the labels and texts; the height is
// still the layout's.
QSize HeldDraftSheet::sizeHint() const
{
    return {HeldDraftStyle::width, QWidget::sizeHint().height()};
}

} // namespace zelvane
