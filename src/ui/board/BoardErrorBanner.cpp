/*
 * Shows the board's error message on a rounded card with a Retry and a Close button. Both buttons
 * act on the store and leave the banner as it is; its text and visibility change only through
 * setError.
 */
#include "ui/board/BoardErrorBanner.h"

#include "core/board/BoardStore.h"
#include "core/platform/Tr.h"
#include "ui/board/BoardStyle.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QLabel>
#include <QPainter>

namespace zelvane {

BoardErrorBanner::BoardErrorBanner(BoardStore& store, QWidget* parent) : QWidget(parent), m_store(store)
{
    setObjectName(QStringLiteral("boardErrorBanner"));
    auto* symbol = new Symbol(QStringLiteral("exclamationmark.triangle.fill"), BoardStyle::bannerSymbol,
                              &Theme::warning, this);
    m_text = Text(QString()).style(Theme::TextStyle::callout).wrap().make(this);
    m_text->setObjectName(QStringLiteral("boardErrorText"));
    // Caps the wrapped text at a fixed number of lines plus some room: 3 lines of 16 with 4 to
    // spare would give 52. A longer message cannot make the banner taller.
    m_text->setMaximumHeight(QFontMetrics(m_text->font()).lineSpacing() * BoardStyle::bannerTextLines +
                             BoardStyle::bannerTextRoom);
    auto* retry = new Button(Tr::tr("Retry"), this);
    retry->setObjectName(QStringLiteral("boardErrorRetry"));
    connect(retry, &Button::clicked, this, [this] { m_requests.start(m_store->refresh(false, false)); });
    auto* close = new CloseButton(Tr::tr("Close"), this);
    close->setObjectName(QStringLiteral("boardErrorClose"));
    // Clears the error in the store, not just here, so the banner and the store do not disagree.
    connect(close, &QToolButton::clicked, this, [this] { m_store->setError(std::nullopt); });
    layout::Row{
        layout::Margins{BoardStyle::bannerPadding},
        layout::Spacing{BoardStyle::bannerSpacing},
        symbol,
        layout::Cell{m_text, 1},
        retry,
        close,
    }
        .attachTo(this);
}

void BoardErrorBanner::setError(const std::optional<QString>& error)
{
    // Without an error the banner hides and keeps its old text, which the next error replaces.
    setVisible(error.has_value());
    if (error)
        m_text->setText(*error);
}

void BoardErrorBanner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::border(palette()), 1));
    painter.setBrush(Theme::card(palette()));
    // The half-pixel inset centres the 1-wide pen inside the edge pixels; on the bare rectangle
    // half the border would be cut off.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), Theme::radiusSm, Theme::radiusSm);
}

} // namespace zelvane
