// Contrast of what the theme paints, in a light desktop palette (a pale
// accent, as many desktops have), the program's own dark palette and a
// deep-grey desktop palette: text at 4.5:1, the focus ring, field frames and
// other boundaries at 3:1 against what they sit on. Measured both on the
// theme's roles and on the pixels the kit's controls paint; disabled
// controls are exempt.

#include "PixelContrast.h"
#include "TestMain.h"
#include "ui/kit/AppStyle.h"
#include "ui/kit/Button.h"
#include "ui/kit/Chip.h"
#include "ui/kit/DesktopPalette.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/Surface.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QHash>
#include <QLineEdit>
#include <QTest>
#include <functional>

using namespace zelvane;

namespace tst_Contrast {
using namespace zelvane::PixelContrast;

namespace {

// Starts from the palette Qt derives from a button and a window colour, then sets by hand the
// roles listed in the loop. The disabled group keeps what Qt derived, as nothing here measures it.
// The colours come without an alpha byte, which QColor::fromRgb ignores: each one is opaque.
QPalette desktop(QRgb window, QRgb base, QRgb text, QRgb button, QRgb highlight, QRgb highlighted)
{
    QPalette p(QColor::fromRgb(button), QColor::fromRgb(window));
    // Both groups get the same colours, so a picture does not depend on whether the window was
    // active when it was painted; paintedText waits only until it is exposed.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, QColor::fromRgb(window));
        p.setColor(group, QPalette::Base, QColor::fromRgb(base));
        p.setColor(group, QPalette::AlternateBase, QColor::fromRgb(window));
        p.setColor(group, QPalette::WindowText, QColor::fromRgb(text));
        p.setColor(group, QPalette::Text, QColor::fromRgb(text));
        p.setColor(group, QPalette::ButtonText, QColor::fromRgb(text));
        p.setColor(group, QPalette::Button, QColor::fromRgb(button));
        p.setColor(group, QPalette::Highlight, QColor::fromRgb(highlight));
        p.setColor(group, QPalette::HighlightedText, QColor::fromRgb(highlighted));
    }
    return p;
}

// Turns the palette name of a data row into a palette. A name not listed here gets the dark
// palette, so a new palette needs a branch of its own or its rows measure the dark one again.
QPalette palette(const QString& name)
{
    if (name == QStringLiteral("light")) // a pale sky-blue accent with white text on it
        return desktop(0xEFF0F1, 0xFCFCFC, 0x232629, 0xEFF0F1, 0x3DAEE9, 0xFCFCFC);
    if (name == QStringLiteral("deep grey"))
        return desktop(0x31363B, 0x232629, 0xFCFCFC, 0x31363B, 0x3DAEE9, 0xFCFCFC);
    return DesktopPalette::dark();
}

// The colour most pixels of `area` have: what the text or line sits on.
QRgb commonest(const QImage& image, const QRect& area)
{
    QHash<QRgb, int> counts;
    // QRect's bottom() and right() are the last row and column inside it, hence <=: a rectangle
    // from 23 that is 24 high ends at 46. The alpha is forced to opaque so that one colour is
    // never counted under two keys.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    // Starting at -1 lets the first colour counted win at once. An empty area leaves 0, and
    // between equal counts the one the hash yields first stays.
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

using Role = std::function<QColor(const QPalette&)>;

} // namespace

// Measures in two ways. rolePairs works out colours from a palette alone, with no widget;
// paintedText and paintedBoundaries set the application's palette, build one control, put it on a
// Stage and read pixels from its picture. Each _data method makes the rows for the test of the
// same name.
class TestContrast : public QObject {
    Q_OBJECT

    QPalette m_before;

    // A window in the palette holding `control` at (20, 20), shown and
    // active, so that focus and painting are as on screen.
    struct Stage {
        // Becomes the control's parent and so deletes it: the test's bare pointer to the control
        // is good only while the Stage lives.
        QWidget window;
        explicit Stage(QWidget* control)
        {
            window.setAutoFillBackground(true);
            // Has to come before window.show(): a child given to a window that is already visible
            // stays hidden until it is shown itself.
            control->setParent(&window);
            control->move(20, 20);
            // At least 120 wide, at its own height: a hint of 90 by 30 becomes 120 by 30, one of
            // 150 by 30 stays. The window below adds 40 each way, which leaves 20 pixels of bare
            // window on every side to sample.
            control->resize(control->sizeHint().expandedTo(QSize(120, 0)));
            window.resize(control->width() + 40, control->height() + 40);
            // Only asks for the window; a test has to wait until it is exposed or active before it
            // takes a picture.
            window.show();
        }
        // Renders the window and its child into an image rather than reading the screen, so
        // windows lying over it do not show. RGB32 has no transparency, so each pixel read is
        // opaque.
        QImage shot() { return window.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    };

private slots:
    void initTestCase()
    {
        // Kept before the style is installed, so that cleanup() returns to the palette the test
        // program started with.
        m_before = QApplication::palette();
        AppStyle::install();
    }
    // Runs after each data row, also one that failed halfway, so no row hands its palette to the
    // next.
    void cleanup() { QApplication::setPalette(m_before); }

    // Every pair of theme roles that the screens put one on the other.
    void rolePairs_data()
    {
        QTest::addColumn<QString>("palette");
        // The roles travel as functions, not colours, because the row only names its palette;
        // rolePairs calls them once it has built it.
        QTest::addColumn<Role>("front");
        QTest::addColumn<Role>("back");
        QTest::addColumn<double>("least");
        const Role window = &Theme::background, card = &Theme::card;
        const QList<std::pair<const char*, Role>> texts = {
            {"ink", &Theme::ink},
            {"muted", &Theme::muted},
            {"accent", &Theme::accent},
            {"success", &Theme::success},
            {"destructive", &Theme::destructive},
            {"warning", &Theme::warning},
            {"merged", &Theme::merged},
            {"pending", [](const QPalette& p) { return Theme::status(QStringLiteral("pending"), p); }},
            {"link", [](const QPalette& p) { return Theme::readable(Theme::primary(p), p); }},
        };
        const QList<std::pair<const char*, Role>> lines = {
            {"primary", &Theme::primary},
            {"focus ring", &Theme::focusRing},
            {"control outline", &Theme::controlOutline},
        };
        // Per palette, 9 text roles and 3 line roles on 2 grounds each, plus the 2 single pairs
        // below: 26 rows, 78 in all.
        for (const char* name : {"light", "dark", "deep grey"}) {
            for (const auto& [what, role] : texts) {
                QTest::addRow("%s: %s on the window", name, what)
                    << QString::fromLatin1(name) << role << window << 4.5;
                QTest::addRow("%s: %s on a card", name, what)
                    << QString::fromLatin1(name) << role << card << 4.5;
            }
            for (const auto& [what, role] : lines) {
                QTest::addRow("%s: %s on the window", name, what)
                    << QString::fromLatin1(name) << role << window << 3.0;
                QTest::addRow("%s: %s on a card", name, what)
                    << QString::fromLatin1(name) << role << card << 3.0;
            }
            // Wrapped in Role by hand because the type streamed has to be the column's type; a
            // bare function address would be another one.
            QTest::addRow("%s: text on the primary fill", name)
                << QString::fromLatin1(name) << Role(&Theme::onPrimary) << Role(&Theme::primaryFill) << 4.5;
            QTest::addRow("%s: focus ring on a selected control", name)
                << QString::fromLatin1(name) << Role(&Theme::focusRing) << Role([](const QPalette& p) {
                       // The selected fill is see-through, so it is laid over the card first and
                       // the ring is measured against the opaque result.
                       return QColor::fromRgb(
                           over(Theme::withAlpha(Theme::primary(p), 0.2), Theme::card(p).rgb()));
                   })
                << 3.0;
        }
    }
    void rolePairs()
    {
        QFETCH(QString, palette);
        QFETCH(Role, front);
        QFETCH(Role, back);
        QFETCH(double, least);
        // Qualified because QFETCH has just declared a local string named palette, which hides the
        // function.
        const QPalette p = tst_Contrast::palette(palette);
        // Flattened from the bottom up, since a role may be see-through: the ground over the
        // window colour, then the front over that ground. The ratio compared is not rounded, so a
        // failure at 4.496 reads 4.50:1.
        const QRgb under = over(back(p), Theme::background(p).rgb());
        const QRgb top = over(front(p), under);
        QVERIFY2(contrast(top, under) >= least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                               .arg(QColor(top).name(), QColor(under).name())
                                                               .arg(contrast(top, under), 0, 'f', 2)));
    }

    // The kit's controls as they paint, in every state but disabled: the
    // text against the fill it is drawn on.
    void paintedText_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("control");
        // The control's name is also its recipe: its first word picks the widget, and "selected",
        // "pressed" and "hovered" anywhere in it set the state. 14 controls in 3 palettes make 42
        // rows.
        for (const char* name : {"light", "dark", "deep grey"})
            for (const char* control : {"primary", "primary pressed", "secondary", "secondary selected",
                                        "secondary selected pressed", "destructive hovered",
                                        "chip in_progress", "chip completed", "chip changes_requested",
                                        "chip merged", "chip blocked", "chip pending", "link", "muted text"})
                QTest::addRow("%s, %s", name, control)
                    << QString::fromLatin1(name) << QString::fromLatin1(control);
    }
    void paintedText()
    {
        QFETCH(QString, palette);
        QFETCH(QString, control);
        // Set before the control is built, so that it starts out in this row's colours.
        QApplication::setPalette(tst_Contrast::palette(palette));
        QWidget* widget = nullptr;
        Button* button = nullptr;
        if (control.startsWith(QStringLiteral("chip "))) {
            // Drops the five characters of "chip ": "chip in_progress" leaves "in_progress". The
            // lambda copies the word, which ends with this block while the chip is painted later.
            const QString word = control.mid(5);
            widget = new Chip(QStringLiteral("In review"),
                              [word](const QPalette& p) { return Theme::status(word, p); });
        } else if (control == QStringLiteral("link")) {
            widget = new LinkButton(QStringLiteral("Open on website"));
        } else if (control == QStringLiteral("muted text")) {
            widget = Text(QStringLiteral("Updated 5 minutes ago"), &Theme::muted).make(nullptr);
        } else {
            const ControlEmphasis emphasis =
                control.startsWith(QStringLiteral("primary"))       ? ControlEmphasis::primary
                : control.startsWith(QStringLiteral("destructive")) ? ControlEmphasis::destructive
                                                                    : ControlEmphasis::secondary;
            // Only this branch sets button; for chips, links and text it stays null, and the state
            // steps below are skipped.
            widget = button = new Button(QStringLiteral("Save changes"), emphasis);
            button->setSelected(control.contains(QStringLiteral("selected")));
        }
        Stage stage(widget);
        QVERIFY(QTest::qWaitForWindowExposed(&stage.window));
        if (button && control.contains(QStringLiteral("pressed")))
            button->setDown(true);
        if (button && control.contains(QStringLiteral("hovered"))) {
            // Sent by hand, so the hover does not depend on where the real pointer is.
            QEvent enter(QEvent::HoverEnter);
            QApplication::sendEvent(button, &enter);
            // Once the hover has eased in.
            QTRY_COMPARE(button->currentLook().fill,
                         Surface::look(button->surfaceState(), button->palette()).fill);
        }
        // What the setup posted (polish, layout) is done before the picture.
        QCoreApplication::processEvents();
        const QImage shot = stage.shot();
        // Three pixels in from each side, to keep the control's edge out of the count. The
        // geometry is in the window's coordinates, as the picture is.
        const QRect area = widget->geometry().adjusted(3, 3, -3, -3);
        // Holds as long as the fill covers more pixels than any other single colour. Smoothed
        // letters blend into the fill at their edges, so the text's colour is searched for, not
        // read at a fixed point.
        const QRgb fill = commonest(shot, area);
        const QRgb text = strongest(shot, area, fill);
        QVERIFY2(contrast(text, fill) >= 4.5, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                                             .arg(QColor(text).name(), QColor(fill).name())
                                                             .arg(contrast(text, fill), 0, 'f', 2)));
    }

    // The boundaries that show a control: the focus ring against the
    // window around the control and the fill inside it, a text field's
    // frame against the window and the field colour.
    void paintedBoundaries_data()
    {
        QTest::addColumn<QString>("palette");
        QTest::addColumn<QString>("control");
        for (const char* name : {"light", "dark", "deep grey"})
            for (const char* control :
                 {"focus ring", "focus ring, selected", "text field", "text field, focused"})
                QTest::addRow("%s, %s", name, control)
                    << QString::fromLatin1(name) << QString::fromLatin1(control);
    }
    void paintedBoundaries()
    {
        QFETCH(QString, palette);
        QFETCH(QString, control);
        QApplication::setPalette(tst_Contrast::palette(palette));
        QWidget* widget = nullptr;
        // Tests the start of the name, as "text field, focused" also contains "focus" but needs
        // the line edit.
        if (control.startsWith(QStringLiteral("focus ring"))) {
            auto* button = new Button(QStringLiteral("Save changes"));
            button->setSelected(control.contains(QStringLiteral("selected")));
            widget = button;
        } else {
            widget = new QLineEdit;
        }
        Stage stage(widget);
        // Active, not just exposed: a widget has the keyboard focus only in the active window.
        QVERIFY(QTest::qWaitForWindowActive(&stage.window));
        if (control.contains(QStringLiteral("focus"))) {
            // Focus the keyboard moved there (the window gave it the
            // control already, with no ring).
            widget->clearFocus();
            // Setting focus on a widget that already has it does nothing, so without the clearing
            // above the Tab reason would never reach the control.
            widget->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(widget->hasFocus());
        }
        // What the setup posted (polish, layout) is done before the picture.
        QCoreApplication::processEvents();
        const QImage shot = stage.shot();
        const QRect g = widget->geometry();
        // Halfway down, clear of the corners. With the control at x 20, the samples are x 16
        // outside, x 25 inside, and x 20 and 21 for the edge.
        const int y = g.center().y();
        const QRgb outside = shot.pixel(g.left() - 4, y);
        const QRgb inside = shot.pixel(g.left() + 5, y);
        const QRgb edge = strongest(shot, QRect(g.left(), y, 2, 1), inside);
        const QString seen = QStringLiteral("%1 between %2 outside and %3 inside")
                                 .arg(QColor(edge).name(), QColor(outside).name(), QColor(inside).name());
        // Both sides have to pass: a line that stands out from the fill alone could still melt
        // into the window, and the reverse.
        QVERIFY2(contrast(edge, outside) >= 3.0, qPrintable(seen));
        QVERIFY2(contrast(edge, inside) >= 3.0, qPrintable(seen));
    }
};

} // namespace tst_Contrast

// The class is declared in a .cpp, so its moc output has to be included here as well; without it
// the program does not link.
ZELVANE_TEST_MAIN(tst_Contrast::TestContrast)
#include "tst_Contrast.moc"
