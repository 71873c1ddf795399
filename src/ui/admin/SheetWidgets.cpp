/*
 * Builds the parts that sheets and pages have in common: padded layouts, labels tied to controls,
 * the closing button row and the scrolling page column. The functions keep no state of their own;
 * the widgets they make belong to the parent passed in. A status line starts hidden, and
 * showLine() then switches its text and visibility together.
 */
#include "ui/admin/SheetWidgets.h"

#include "core/platform/Tr.h"
#include "ui/admin/AdminStyle.h"
#include "ui/kit/Button.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace zelvane {

QVBoxLayout* sheetLayout(QWidget* sheet, int spacing)
{
    auto* layout = new QVBoxLayout(sheet);
    const int p = AdminStyle::sheetPadding;
    layout->setContentsMargins(p, p, p, p);
    layout->setSpacing(spacing);
    return layout;
}

// The result is a list of items, not a finished layout, so gap, label and control join the
// caller's row directly. The stretch of 1 gives the control the spare width.
layout::Item labelledControl(const QString& label, QWidget* control, QWidget* parent)
{
    auto* text = Text(label, &Theme::ink).make(parent);
    text->setBuddy(control);
    return std::vector<layout::Item>{layout::Spacing{AdminStyle::labelledRowSpacing}, text,
                                     layout::Cell{control, 1}};
}

ThemedLabel* statusLine(QColor (*role)(const QPalette&), QWidget* parent)
{
    auto* line = Text(QString(), role).style(Theme::TextStyle::callout).wrap().selectable().make(parent);
    // A box layout leaves out hidden widgets, so an empty line takes up no room in the sheet.
    line->hide();
    return line;
}

namespace {

// Paints the page background, following the palette.
class PageBackground : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Theme::background(palette())); }
};

} // namespace

// `action` must already exist and share a window with `sheet`, or the Tab order below cannot be
// set. The row has no parent yet, so the caller has to add it to a layout.
QHBoxLayout* sheetButtons(QWidget* sheet, QWidget* action)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    auto* cancel = new Button(Tr::tr("Cancel"), sheet);
    cancel->setObjectName(QStringLiteral("cancel"));
    QObject::connect(cancel, &QAbstractButton::clicked, sheet, [sheet] { OverlayHost::leave(sheet); });
    row->addWidget(cancel);
    row->addWidget(action);
    // Tab follows the row's order (the action was made before Cancel).
    QWidget::setTabOrder(cancel, action);
    return row;
}

QVBoxLayout* pageColumn(QWidget* page, int maxWidth)
{
    QBoxLayout* outer = layout::Column{layout::noMargins}.attachTo(page);
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("pageScroll"));
    // The page's controls take the keyboard; the scroller is no Tab stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the background grow with the viewport; without it the column would not follow the
    // window's width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* background = new PageBackground(scroll);
    QBoxLayout* centre = layout::Row{layout::noMargins}.attachTo(background);
    auto* column = new QWidget(background);
    column->setObjectName(QStringLiteral("pageColumn"));
    column->setMaximumWidth(maxWidth);
    // The column takes all the width up to its maximum; beyond that the two
    // stretches share what is left, which centres it.
    centre->addStretch(1);
    // The huge stretch makes the column win nearly all the width until its maximum stops it. With
    // a maximum of 800 in a viewport of 1000, the two outer stretches get 100 each.
    centre->addWidget(column, 1000000);
    centre->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    const int p = AdminStyle::pagePadding;
    layout->setContentsMargins(p, p, p, p);
    layout->setSpacing(AdminStyle::pageSpacing);
    // Keeps the content at the top when the page is taller than it needs.
    layout->setAlignment(Qt::AlignTop);
    scroll->setWidget(background);
    outer->addWidget(scroll);
    return layout;
}

void showLine(QLabel* label, const QString& text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
}

} // namespace zelvane
