/*
 * Paints rounded surfaces, tiles and a progress bar, and builds rows, pills and titled blocks of
 * themed text. Colours are passed around as theme roles and resolved against the widget's palette,
 * in the painting code at each paint. The builder functions return widgets without a parent, so
 * the caller has to place them. Other helpers turn timestamps, names and identifiers into display
 * text, or empty and show whole layouts.
 */
#include "ui/workspace/FullTaskWidgets.h"

#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "ui/kit/ElidedLabel.h"

#include "core/api/FlexibleDate.h"
#include "core/platform/Browser.h"
#include "core/platform/LocaleDates.h"
#include "core/text/LinkAddress.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/PixelSnap.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedLabel.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QBoxLayout>
#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextBoundaryFinder>

namespace zelvane {

namespace FullTaskWidgets {

namespace {

void paintRounded(QWidget* widget, const QColor& fill, qreal radius, bool capsule = false)
{
    QPainter p(widget);
    p.setRenderHint(QPainter::Antialiasing);
    const PixelSnap::Outline edge = PixelSnap::inside(p, QRectF(widget->rect()));
    const QRectF r = edge.path;
    // A capsule ignores the radius and rounds by half the painted height: a fill 18 high gets
    // corners of 9, which makes its ends half circles.
    const qreal corner = capsule ? r.height() / 2 : radius;
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(r, corner, corner);
}

// A rounded fill behind whatever the widget holds.
class Rounded : public QWidget {
public:
    Rounded(Theme::Role fill, qreal radius, bool capsule = false)
        : m_fill(std::move(fill)), m_radius(radius), m_capsule(capsule)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { paintRounded(this, m_fill(palette()), m_radius, m_capsule); }

private:
    Theme::Role m_fill;
    qreal m_radius;
    bool m_capsule;
};

} // namespace

InsetSurface::InsetSurface(Theme::Role tint, QWidget* parent) : QWidget(parent), m_tint(std::move(tint)) {}

void InsetSurface::setTint(Theme::Role tint)
{
    m_tint = std::move(tint);
    update();
}

void InsetSurface::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::fill(palette());
    // The alpha set here replaces the tint's own, so a strong colour becomes a faint wash. An
    // empty role keeps the plain theme fill.
    if (m_tint) {
        fill = m_tint(palette());
        fill.setAlphaF(0.08f);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()), Theme::radiusSm, Theme::radiusSm);
}

QFont title2()
{
    QFont f = Theme::font(Theme::TextStyle::body);
    // A font sized in points reports a pixel size of -1 and gets the fixed 19; a body font of 13
    // pixels also comes to 19.
    f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() + 6 : 19);
    return f;
}

// Only size and weight come from the base font. A base without a pixel size leaves the system font
// at its own size.
QFont monospaced(const QFont& base)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (base.pixelSize() > 0)
        f.setPixelSize(base.pixelSize());
    f.setWeight(base.weight());
    return f;
}

namespace {

// The symbol is sized from the font's height, so it grows with the text beside it, and the label's
// stretch gives it the rest of the row.
QWidget* fullTaskSymbolRow(const QString& symbol, const QFont& font, const Theme::Role& role, QWidget* label)
{
    auto* row = new QWidget;
    layout::Row{layout::noMargins, layout::Spacing{WorkspaceStyle::symbolTextSpacing},
                new Symbol(symbol, QFontMetrics(font).height(), role), layout::Cell{label, 1}}
        .attachTo(row);
    return row;
}

} // namespace

QWidget* symbolText(const QString& symbol, const QString& content, const QFont& font, const Theme::Role& role,
                    bool wrap)
{
    return fullTaskSymbolRow(symbol, font, role,
                             wrap ? Text(content, role).font(font).wrap().make()
                                  : Text(content, role).font(font).elided());
}

QWidget* symbolHeading(const QString& symbol, const QString& content, const QFont& font)
{
    return fullTaskSymbolRow(symbol, font, &Theme::ink,
                             Text(content, &Theme::ink).font(font).wrap().heading().make());
}

// The row must hold a QLabel: the first one found is changed, and setLabelText() does not check
// for null.
void setSymbolText(QWidget* symbolRow, const QString& text)
{
    setLabelText(symbolRow->findChild<QLabel*>(), text);
}

void setLabelText(QLabel* label, const QString& text)
{
    if (auto* elided = qobject_cast<ElidedLabel*>(label))
        elided->setFullText(text);
    else
        label->setText(ShownText::prose(text));
}

QString capitalizedWords(const QString& word)
{
    // Works on a copy, since replace() changes the string in place. "IN_review" becomes "In
    // Review"; empty parts are kept, so "a__b" still has two spaces between its words.
    QStringList words = QString(word).replace(QLatin1Char('_'), QLatin1Char(' ')).split(QLatin1Char(' '));
    for (QString& w : words)
        if (!w.isEmpty())
            w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

QWidget* pill(const QString& content, const Theme::Role& tint)
{
    // The tint is captured by value because this role runs at each paint, when the caller's
    // reference may be long gone.
    auto* box = new Rounded(
        [tint](const QPalette& palette) {
            QColor fill = tint(palette);
            fill.setAlphaF(0.15f);
            return fill;
        },
        0, true);
    layout::Row{layout::Margins{WorkspaceStyle::pillPadding},
                Text(content, tint).font(Theme::font(Theme::TextStyle::caption2, QFont::DemiBold)).make()}
        .attachTo(box);
    // Maximum stops a layout from stretching the pill wider than its text and padding need.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

// The pointer must not be null: it receives the box's own layout, with the title already in it, so
// what the caller adds lands below. The layout lives as long as the box.
QWidget* insetBlock(const QString& title, QBoxLayout** content)
{
    auto* box = new Rounded(&Theme::fill, Theme::radiusSm);
    *content =
        layout::Column{
            layout::Margins{WorkspaceStyle::insetBlockPadding},
            layout::Spacing{WorkspaceStyle::insetBlockSpacing},
            Text(title.toUpper(), &Theme::muted)
                .font(Theme::font(Theme::TextStyle::caption2, QFont::DemiBold))
                .wrap()
                .heading()
                .make(),
        }
            .attachTo(box);
    return box;
}

StatTile::StatTile(const QString& title, const Theme::Role& tint, qreal verticalPadding) : m_title(title)
{
    QFont number = Theme::font(Theme::TextStyle::title3);
    number.setStyleHint(QFont::Monospace);
    m_value = Text(QString(), tint).font(number).make();
    m_value->setAlignment(Qt::AlignHCenter);
    QLabel* titleLabel = Text(title.toUpper(), &Theme::muted)
                             .font(Theme::font(Theme::TextStyle::caption2, QFont::Medium))
                             .make();
    titleLabel->setAlignment(Qt::AlignHCenter);
    layout::Column{layout::Spacing{WorkspaceStyle::statTileLineSpacing}, m_value, titleLabel}.attachTo(this);
    // Needs the layout attached just above, as the padding is set through layout().
    setVerticalPadding(verticalPadding);
    readAsLabelAndValue(this, title, QString());
}

void StatTile::setValue(const QString& value)
{
    // An unchanged value leaves the accessible text alone as well as the label.
    if (value == m_value->text())
        return;
    m_value->setText(value);
    readAsLabelAndValue(this, m_title, value);
}

void StatTile::setVerticalPadding(qreal padding)
{
    const int v = qRound(padding);
    layout()->setContentsMargins(WorkspaceStyle::statTilePaddingX, v, WorkspaceStyle::statTilePaddingX, v);
}

void StatTile::paintEvent(QPaintEvent*)
{
    paintRounded(this, Theme::fill(palette()), Theme::radiusSm);
}

ProgressBar::ProgressBar(qint64 done, qint64 total)
{
    setFixedHeight(WorkspaceStyle::progressBarHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleRole(this, QAccessible::ProgressBar);
    setProgress(done, total);
}

void ProgressBar::setProgress(qint64 done, qint64 total)
{
    // An empty checklist counts as no progress, which also avoids dividing by zero.
    const double fraction = total > 0 ? double(done) / double(total) : 0.0;
    const QString name = Tr::tr("Checklist progress: %1 of %2 done").arg(done).arg(total);
    if (name != accessibleName())
        setAccessibleName(name);
    // Checked apart from the name: going from 1 of 2 to 2 of 4 changes the spoken text, but the
    // fraction stays 0.5 and nothing is repainted.
    if (fraction != m_fraction) {
        m_fraction = fraction;
        update();
    }
}

void ProgressBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::border(palette()));
    const QRectF r(rect());
    p.drawRoundedRect(r, 3, 3);
    if (m_fraction > 0) {
        p.setBrush(Theme::primary(palette()));
        // The cap matters when done exceeds total: 5 of 4 gives 1.25, and the bar stops at full
        // width.
        p.drawRoundedRect(QRectF(r.left(), r.top(), r.width() * std::min(1.0, m_fraction), r.height()), 3, 3);
    }
}

// A timestamp that flexibleDate() cannot turn into a date comes back as nullopt, here and in
// formattedDateTime(), so the caller chooses what to show instead.
std::optional<QString> formattedDate(const std::optional<QString>& timestamp)
{
    const std::optional<QDateTime> at = flexibleDate(timestamp);
    if (!at)
        return std::nullopt;
    return LocaleDates::numericDate(*at);
}

std::optional<QString> formattedDateTime(const std::optional<QString>& timestamp)
{
    const std::optional<QDateTime> at = flexibleDate(timestamp);
    if (!at)
        return std::nullopt;
    return LocaleDates::abbreviatedDateTime(*at);
}

// Takes the first two characters of the name, not the first letter of two words: "river" gives
// "RI".
QString initials(const QString& name)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype end = 0;
    for (int i = 0; i < 2; ++i) {
        // Steps by grapheme, so a letter with a combining accent is not cut apart. At the end of
        // the text this is -1, which leaves a shorter name whole and an empty one empty.
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return name.left(end).toUpper();
}

void open(const QUrl& url)
{
    // Opens the address that web() returns rather than the one passed in; without one, nothing
    // happens.
    if (const std::optional<QUrl> address = LinkAddress::web(url))
        Browser::open(*address);
}

void clear(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* w = item->widget()) {
            // deleteLater() waits for the event loop, and until then the old widget would stay
            // visible among its replacements.
            w->hide();
            w->deleteLater();
        } else if (QLayout* inner = item->layout())
            clear(inner);
        // takeAt() handed the item over. For a nested layout the item is that layout itself, so it
        // goes only after clear() has emptied it; a widget's item does not delete the widget.
        delete item;
    }
}

void reveal(QLayout* layout)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QWidget* w = item->widget()) {
            // A widget that was never shown also counts as hidden, but without the explicit mark.
            // Only one hidden by a call, such as hide() or setVisible(false), is left as it is.
            if (!(w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide)))
                w->show();
        } else if (QLayout* inner = item->layout()) {
            reveal(inner);
        }
    }
}

} // namespace FullTaskWidgets

} // namespace zelvane
