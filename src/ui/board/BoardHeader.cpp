/*
 * Builds the title row of the board screen and refits it to the width at hand. The constructor
 * creates the controls, connects them to the header's own signals or to the app, and ends by
 * taking over the leading inset. New state, a resize or a changed inset then leads to fit(), which
 * adds up size hints and picks titled or symbol-only buttons and the search field's width. It
 * works from the button list filled during construction and from widths cached by buttonWidth(),
 * which changeEvent() drops when font or style changes.
 */
#include "ui/board/BoardHeader.h"

#include "core/platform/Tr.h"
#include "core/session/AppState.h"
#include "ui/board/BoardStyle.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"
#include "ui/kit/ThemedLabel.h"

#include <QDynamicPropertyChangeEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

namespace zelvane {

BoardHeader::BoardHeader(AppState& app, const QString& boardId, QWidget* bell, QWidget* parent)
    : QWidget(parent), m_app(app), m_boardId(boardId)
{
    setObjectName(QStringLiteral("boardHeader"));
    m_title = Text(QString(), [](const QPalette& p) { return p.color(QPalette::WindowText); })
                  .font(Theme::display(18))
                  .heading()
                  .elided(this);
    m_title->setObjectName(QStringLiteral("boardTitle"));
    m_subtitle = Text(QString(), &Theme::muted).style(Theme::TextStyle::caption).make(this);
    m_subtitle->setObjectName(QStringLiteral("boardSubtitle"));

    if (bell)
        bell->setParent(this);
    m_saving = new Spinner(Spinner::Size::small, this);
    m_saving->setObjectName(QStringLiteral("boardSaving"));
    m_saving->setToolTip(Tr::tr("Saving changes…"));
    // Each button is recorded with its title because fit() blanks the text and later needs the
    // title to restore it. The accessible name is set apart from the text, so it stays when only
    // the symbol shows.
    auto toolButton = [this](const QString& title, const QString& symbol, const QString& name) {
        auto* b = new Button(title, this);
        b->setSymbol(symbol);
        b->setControlSize(ControlSize::small);
        b->setObjectName(name);
        b->setAccessibleName(title);
        m_toolbarTitles.append({b, title});
        return b;
    };
    Button* refreshButton =
        toolButton(Tr::tr("Refresh"), QStringLiteral("arrow.clockwise"), QStringLiteral("boardRefresh"));
    refreshButton->setToolTip(Tr::tr("Refresh (Ctrl+R)"));
    connect(refreshButton, &Button::clicked, this, &BoardHeader::refreshRequested);
    m_share = toolButton(Tr::tr("Share Board"), QStringLiteral("link"), QStringLiteral("boardShare"));
    m_share->setToolTip(Tr::tr("Copy or send this board's invite link"));
    connect(m_share, &Button::clicked, this,
            [this] { m_app.navigator().setShareBoard(ShareBoardRequest{m_boardId}); });
    Button* website =
        toolButton(Tr::tr("Open on Website"), QStringLiteral("safari"), QStringLiteral("boardWebsite"));
    website->setToolTip(
        plainToolTip(Tr::tr("Open this board on %1 (Ctrl+Shift+O)").arg(m_app.websiteHost())));
    connect(website, &Button::clicked, this, [this] { m_app.openBoardOnWebsite(m_boardId); });
    m_search = new TextField(Tr::tr("Search tasks"), this);
    m_search->setObjectName(QStringLiteral("boardSearch"));
    // The placeholder goes once the user types: the name stays.
    m_search->setAccessibleName(Tr::tr("Search tasks"));
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(BoardStyle::searchWidth);
    connect(m_search, &TextField::textChanged, this, &BoardHeader::searchChanged);
    m_toolbar = layout::Row{layout::Spacing{BoardStyle::headerToolSpacing},
                            bell,
                            m_saving,
                            refreshButton,
                            m_share,
                            website,
                            m_search}
                    .layout();
    layout::Row{
        layout::Margins{BoardStyle::headerInset},
        layout::Spacing{BoardStyle::headerSpacing},
        layout::Cell{layout::Column{layout::noSpacing, m_title, m_subtitle}, 1},
        m_toolbar,
    }
        .attachTo(this);
    // Comes last: it changes the margins of the layout attached just above, and the fit() it may
    // call walks m_toolbar.
    followLeadingInset();
}

void BoardHeader::setState(const QString& title, const QString& subtitle, bool saving, bool canShare)
{
    m_title->setFullText(title);
    m_subtitle->setText(subtitle);
    m_saving->setVisible(saving);
    m_share->setVisible(canShare);
    // Visibility has to be set before this, since fit() leaves hidden items out of its sum.
    fit();
}

void BoardHeader::setSearch(const QString& text)
{
    // Equal text is left alone, so handing back what searchChanged just reported does not disturb
    // the cursor or selection.
    if (m_search->text() != text)
        m_search->setText(text);
}

void BoardHeader::focusSearch()
{
    // Without an overlay host the check is skipped and the field takes the focus.
    if (const OverlayHost* host = OverlayHost::of(this); host && host->coversWidget(m_search))
        return;
    m_search->setFocus(Qt::ShortcutFocusReason);
    m_search->selectAll();
}

void BoardHeader::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

void BoardHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Cached widths hold for one font and style; with the cache empty, the next fit() measures
    // again.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        m_buttonWidths.clear();
    // The inset is a property of the parent, so a new parent has to be read and watched.
    if (event->type() == QEvent::ParentChange)
        followLeadingInset();
}

bool BoardHeader::eventFilter(QObject* watched, QEvent* event)
{
    // Comparing with the current parent ignores events from a former one that still carries the
    // filter. The event is only observed and goes on to the base class.
    if (watched == parentWidget() && event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "leadingInset")
        followLeadingInset();
    return QWidget::eventFilter(watched, event);
}

void BoardHeader::followLeadingInset()
{
    QWidget* screen = parentWidget();
    if (!screen)
        return;
    // This runs again for the same screen at each inset change; removing first keeps a single
    // registration.
    screen->removeEventFilter(this);
    screen->installEventFilter(this);
    // An unset property reads as 0, so headerLeading is the least inset.
    const int inset = qMax(BoardStyle::headerLeading, screen->property("leadingInset").toInt());
    QMargins margins = layout()->contentsMargins();
    if (margins.left() == inset)
        return;
    margins.setLeft(inset);
    layout()->setContentsMargins(margins);
    fit();
}

int BoardHeader::buttonWidth(const Button* button, const QString& title)
{
    // Measured through a twin, so the button on screen stays as it is; once
    // only, since the header fits itself again at every change of its subtitle,
    // and each twin made and dropped would reach screen readers as events
    // of a control that is gone.
    const std::pair<const Button*, QString> key{button, title};
    // A button has up to two entries, one under its title and one under the empty string for the
    // symbol alone.
    if (const auto known = m_buttonWidths.constFind(key); known != m_buttonWidths.cend())
        return *known;
    Button twin(title);
    twin.setSymbol(button->symbol());
    twin.setControlSize(button->controlSize());
    const int width = twin.sizeHint().width();
    m_buttonWidths.insert(key, width);
    return width;
}

void BoardHeader::fit()
{
    const auto* row = static_cast<QHBoxLayout*>(layout());
    const QMargins margins = row->contentsMargins();
    // A name as long as a teammate likes gives way down to a few
    // characters, and asks no more room of the buttons than a long name.
    const int title = qMin(m_title->sizeHint().width(), BoardStyle::headerTitleWidth);
    // The part that cannot shrink: margins, the one gap between the title column and the toolbar,
    // and the wider of capped title and full subtitle.
    int base =
        margins.left() + margins.right() + row->spacing() + qMax(title, m_subtitle->sizeHint().width());
    int shown = 0;
    for (int i = 0; i < m_toolbar->count(); ++i) {
        QWidget* item = m_toolbar->itemAt(i)->widget();
        if (!item || item->isHidden())
            continue;
        ++shown;
        // Titled buttons and the search field are left out of the base because their widths are
        // decided below; they still count for the gaps.
        const bool titled = std::any_of(m_toolbarTitles.cbegin(), m_toolbarTitles.cend(),
                                        [item](const auto& entry) { return entry.first == item; });
        if (item != m_search && !titled)
            base += item->sizeHint().width();
    }
    // Five shown items have four gaps; qMax keeps the count from going negative when none is
    // shown.
    base += m_toolbar->spacing() * qMax(0, shown - 1);
    const auto buttonsWidth = [this](bool iconOnly) {
        int width = 0;
        for (const auto& [button, title] : std::as_const(m_toolbarTitles))
            if (!button->isHidden())
                width += buttonWidth(button, iconOnly ? QString() : title);
        return width;
    };
    // The least the header needs: symbols only and the narrowest search.
    setMinimumWidth(base + buttonsWidth(true) + BoardStyle::searchMinimumWidth);
    // Read after setMinimumWidth, which at once widens a header narrower than the new minimum.
    const int available = width();
    // Titles go before the search field gives up any width. Suppose base 300, buttons 320 titled
    // or 90 as symbols, and search 100 to 200: titles need 820. At 800 only symbols show and the
    // search keeps 200, clamped from 410; at 540 it gets 150.
    const bool iconOnly = base + buttonsWidth(false) + BoardStyle::searchWidth > available;
    for (const auto& [button, title] : std::as_const(m_toolbarTitles))
        button->setText(iconOnly ? QString() : title);
    const int search = available - base - buttonsWidth(iconOnly);
    m_search->setFixedWidth(std::clamp(search, BoardStyle::searchMinimumWidth, BoardStyle::searchWidth));
}

} // namespace zelvane
