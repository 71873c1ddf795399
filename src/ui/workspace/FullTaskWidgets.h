#pragma once

// The small building blocks every card of the full task view is made of:
// texts in the view's fonts and colours, chips, labelled fields, inset
// blocks, number tiles, and the rules for dates, initials and outside links.
// Every text from the service or other users is shown as plain text.

#include "ui/kit/Theme.h"

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <optional>

class QBoxLayout;
class QLayout;

namespace zelvane {

namespace FullTaskWidgets {

// The inset surface of the view: a rounded rectangle in the theme's fill
// colour (or a tint at 8 %), looked up when painting so it follows the palette.
class InsetSurface : public QWidget {
public:
    explicit InsetSurface(Theme::Role tint = nullptr, QWidget* parent = nullptr);

    void setTint(Theme::Role tint);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Theme::Role m_tint;
};

// The view's title above the text styles (title2), and a monospaced font of
// another's size and weight.
QFont title2();
QFont monospaced(const QFont& base);

// A label with a symbol before it, both in `role`, on one line that elides
// rather than widening the card, or wrapped when `wrap` is set.
QWidget* symbolText(const QString& symbol, const QString& text, const QFont& font, const Theme::Role& role,
                    bool wrap = false);
// A heading with a symbol before it, in the ink colour; wraps when narrow.
QWidget* symbolHeading(const QString& symbol, const QString& text, const QFont& font);
// Sets the text of a `symbolText` or `symbolHeading`.
void setSymbolText(QWidget* symbolRow, const QString& text);
// Sets a label's text, the whole text of one that elides; a text that stays
// tells a screen reader nothing.
void setLabelText(QLabel* label, const QString& text);
// A capsule with the tint at 15 % behind its text.
QWidget* pill(const QString& text, const Theme::Role& tint);
// A titled block on the inset fill; add its content to the returned layout.
QWidget* insetBlock(const QString& title, QBoxLayout** content);
// A number above its title, on the inset fill, heard as "title: number".
class StatTile : public QWidget {
public:
    StatTile(const QString& title, const Theme::Role& tint, qreal verticalPadding);

    void setValue(const QString& value);
    // The narrow and wide views pad the tiles apart.
    void setVerticalPadding(qreal padding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_title;
    QLabel* m_value;
};

// A progress bar of done / total with the view's look, heard as the
// checklist's progress.
class ProgressBar : public QWidget {
public:
    ProgressBar(qint64 done, qint64 total);

    void setProgress(qint64 done, qint64 total);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_fraction = -1;
};

// "in_progress" → "In Progress".
QString capitalizedWords(const QString& word);
// The date of an RFC 3339 timestamp in the user's short date format; none for
// any other text.
std::optional<QString> formattedDate(const std::optional<QString>& timestamp);
// The date and time of it; none for any other text.
std::optional<QString> formattedDateTime(const std::optional<QString>& timestamp);
// The first two characters of a name, upper-cased, whole characters only.
QString initials(const QString& name);
// Opens a web address (absolute http or https with a host) in the browser;
// anything else opens nothing.
void open(const QUrl& url);

// Deletes everything a layout holds.
void clear(QLayout* layout);
// Shows at once what was just added to a layout (unless hidden on purpose),
// rather than in a later turn of the event loop.
void reveal(QLayout* layout);

} // namespace FullTaskWidgets

} // namespace zelvane
