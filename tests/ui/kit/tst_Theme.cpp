/*
 * Checks the values behind the kit's look without painting a widget: colours are computed from
 * palettes passed in as arguments, sizes from plain numbers, and icons are read from disk. The
 * table tests name an expected colour by its role, look that role up in a map built from the same
 * palette, and compare the two as text, so they pin which role is chosen and not its exact shade.
 * The brand mark's geometry is first pinned by numbers and then serves as the measure for the app
 * icon. No state is passed from one test to another, so they can run alone or in any order.
 */
#include "TestMain.h"
#include "ui/kit/BrandMark.h"
#include "ui/kit/LockedPanel.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/Surface.h"
#include "ui/kit/Theme.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace zelvane;

namespace tst_Theme {

// Colour maps, the hex parser, the control surface and the size rules: the
// pure parts of the look, checked under a light and a dark palette.
class TestTheme : public QObject {
    Q_OBJECT

private:
    // Sets the roles the tests compare by value. Any other role keeps what a default-constructed
    // palette has, so an expected literal should rest on the roles set here.
    static QPalette lightPalette()
    {
        QPalette p;
        p.setColor(QPalette::Window, QColor(0xF4, 0xF4, 0xF5));
        p.setColor(QPalette::WindowText, Qt::black);
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::ButtonText, QColor(0x20, 0x20, 0x20));
        p.setColor(QPalette::Highlight, QColor(0x2D, 0x6C, 0xDF));
        p.setColor(QPalette::HighlightedText, Qt::white);
        return p;
    }
    static QPalette darkPalette()
    {
        // Highlight and HighlightedText stay those of the light palette, so where an accent
        // differs between the two, it is due to the window and text colours and not to another
        // selection colour.
        QPalette p = lightPalette();
        p.setColor(QPalette::Window, QColor(0x1E, 0x1E, 0x20));
        p.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
        p.setColor(QPalette::Base, QColor(0x28, 0x28, 0x2B));
        p.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
        return p;
    }
    // Text with the alpha in front, such as "#ff111111". Comparing this form looks at 8 bits per
    // channel, so tiny rounding differences from setting an opacity as a fraction don't fail a
    // test, and a failure prints a readable colour.
    static QString rgba(const QColor& c) { return c.name(QColor::HexArgb); }

private slots:
    // A null value and an empty string are separate rows because the parser takes an optional.
    // Both must give no colour, as must every text that isn't six digits after trimming and one
    // optional hash, apart from the sign rows below.
    void hexParser_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("expected"); // #rrggbb, or empty for no colour
        QTest::newRow("plain") << "ff8800" << false << "#ff8800";
        QTest::newRow("hash, upper") << "#FF8800" << false << "#ff8800";
        QTest::newRow("spaces and line break") << "  #ff8800\n" << false << "#ff8800";
        // The sign takes one of the six places, so five digits are left: "+12345" is read as
        // 0x12345 and padded to #012345.
        QTest::newRow("plus sign reads five digits") << "+12345" << false << "#012345";
        QTest::newRow("minus zero") << "-00000" << false << "#000000";
        // Six characters long like the row above, but the number is below zero and so no colour,
        // while minus zero is still zero.
        QTest::newRow("minus non-zero") << "-00001" << false << "";
        QTest::newRow("short form") << "#fff" << false << "";
        QTest::newRow("with opacity") << "#ff8800cc" << false << "";
        QTest::newRow("two hashes") << "##ff8800" << false << "";
        QTest::newRow("not hex") << "gg0000" << false << "";
        // Also six characters, so a length check alone would let it through, and a number parser
        // for base 16 may accept the prefix. It must be refused all the same.
        QTest::newRow("0x prefix") << "0x1234" << false << "";
        QTest::newRow("empty") << "" << false << "";
        QTest::newRow("only spaces") << "   " << false << "";
        QTest::newRow("no value") << "" << true << "";
    }
    void hexParser()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNull);
        QFETCH(QString, expected);
        const auto c = colorFromHex(isNull ? std::nullopt : std::optional<QString>(text));
        // An empty expected text stands for no colour, so this line covers the refused rows
        // completely and the block below runs just for parsed ones.
        QCOMPARE(c.has_value(), !expected.isEmpty());
        if (c) {
            QCOMPARE(c->name(), expected);
            // The parser takes no opacity, so a parsed colour has to come out fully opaque.
            QCOMPARE(c->alphaF(), 1.0f);
        }
    }

    void hexNumberIgnoresTopByte()
    {
        // 0xAB in the top byte is where a QRgb would hold its alpha. The opacity has to come from
        // the second argument instead, so both numbers give the same half-transparent colour.
        QCOMPARE(rgba(rgbColor(0xAB123456, 0.5)), rgba(rgbColor(0x00123456, 0.5)));
        QCOMPARE(rgbColor(0x123456).name(), QStringLiteral("#123456"));
        // Compared in whole percent, since the stored alpha is an integer and 0.5 may not come
        // back exactly.
        QCOMPARE(qRound(rgbColor(0x123456, 0.5).alphaF() * 100), 50);
    }

    void statusColors_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("word");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("role");
        // The sixteen words are repeated for both palettes. The "dark " or "light " in front keeps
        // the row names distinct, so a failing row tells which palette it ran under.
        for (bool dark : {false, true}) {
            const char* tag = dark ? "dark " : "light ";
            auto row = [&](const char* name, const QString& w, bool none, const char* role) {
                QTest::newRow(QByteArray(QByteArray(tag) + name).constData())
                    << dark << w << none << QString::fromLatin1(role);
            };
            row("no value", QString(), true, "muted");
            row("empty", QStringLiteral(""), false, "muted");
            row("COMPLETED", QStringLiteral("COMPLETED"), false, "success");
            // Status words are matched without regard to case but not trimmed: "COMPLETED" is a
            // success, " completed" is unknown and falls back to muted. Column names below behave
            // differently and are trimmed.
            row("leading space not trimmed", QStringLiteral(" completed"), false, "muted");
            row("approved", QStringLiteral("approved"), false, "success");
            row("open", QStringLiteral("open"), false, "success");
            row("added", QStringLiteral("added"), false, "success");
            row("merged", QStringLiteral("merged"), false, "merged");
            row("in_progress", QStringLiteral("in_progress"), false, "accent");
            row("blocked", QStringLiteral("blocked"), false, "destructive");
            row("Closed", QStringLiteral("Closed"), false, "destructive");
            row("removed", QStringLiteral("removed"), false, "destructive");
            row("changes_requested", QStringLiteral("changes_requested"), false, "warning");
            row("draft", QStringLiteral("draft"), false, "warning");
            row("Pending", QStringLiteral("Pending"), false, "gray");
            // A word outside the map gets the same colour as no word at all, so a new status from
            // elsewhere shows as muted and not as an error.
            row("unknown", QStringLiteral("todo"), false, "muted");
        }
    }
    void statusColors()
    {
        QFETCH(bool, dark);
        QFETCH(QString, word);
        QFETCH(bool, none);
        QFETCH(QString, role);
        const QPalette p = dark ? darkPalette() : lightPalette();
        // Built from the palette of the row, as a role may have another shade in the dark. A role
        // word used in the table has to be a key here, because a missing key yields an invalid
        // colour without any warning.
        const QHash<QString, QColor> roles = {
            {QStringLiteral("muted"), Theme::muted(p)},
            {QStringLiteral("success"), Theme::success(p)},
            {QStringLiteral("merged"), Theme::merged(p)},
            {QStringLiteral("accent"), Theme::accent(p)},
            {QStringLiteral("destructive"), Theme::destructive(p)},
            {QStringLiteral("warning"), Theme::warning(p)},
            {QStringLiteral("gray"), Theme::systemGray(p)},
        };
        QCOMPARE(rgba(Theme::status(none ? std::nullopt : std::optional<QString>(word), p)),
                 rgba(roles.value(role)));
    }

    // Unlike status words, names are trimmed as well as matched without regard to case, and hex
    // text is accepted too. The expected values are fixed colours that must not change with the
    // palette.
    void columnColors_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("none");
        QTest::addColumn<QString>("expected"); // empty: Theme::muted
        QTest::newRow("slate") << "slate" << false << "#64748b";
        QTest::newRow("spaces and case") << " Blue " << false << "#3b82f6";
        QTest::newRow("green") << "green" << false << "#22c55e";
        QTest::newRow("amber") << "amber" << false << "#f59e0b";
        QTest::newRow("red") << "red" << false << "#ef4444";
        QTest::newRow("purple") << "PURPLE" << false << "#a855f7";
        QTest::newRow("indigo") << "indigo" << false << "#6366f1";
        QTest::newRow("pink") << "pink" << false << "#ec4899";
        QTest::newRow("zinc") << "zinc\n" << false << "#71717a";
        QTest::newRow("hex text") << "#ff0000" << false << "#ff0000";
        QTest::newRow("hex text with spaces") << " #0EA5E9 " << false << "#0ea5e9";
        // Neither in the list nor hex, so it takes the same way out as a missing value: the muted
        // colour of the palette at hand.
        QTest::newRow("unlisted name") << "teal" << false << "";
        QTest::newRow("no value") << "" << true << "";
    }
    void columnColors()
    {
        QFETCH(QString, name);
        QFETCH(bool, none);
        QFETCH(QString, expected);
        // Both palettes run inside one row, because a named colour has one expected value for the
        // two. Just the muted fallback is worked out anew for each.
        for (const QPalette& p : {lightPalette(), darkPalette()}) {
            const QColor c = Theme::column(none ? std::nullopt : std::optional<QString>(name), p);
            if (expected.isEmpty())
                QCOMPARE(rgba(c), rgba(Theme::muted(p)));
            else
                QCOMPARE(rgba(c), QStringLiteral("#ff") + expected.mid(1));
        }
    }

    void paletteFollowsLightAndDark()
    {
        // Primary, background and card are compared with the literals set in the palettes above,
        // so changing a literal there means changing it here.
        const QPalette light = lightPalette(), dark = darkPalette();
        QVERIFY(!Theme::isDark(light));
        QVERIFY(Theme::isDark(dark));
        QCOMPARE(Theme::primary(light), QColor(0x2D, 0x6C, 0xDF));
        QCOMPARE(Theme::background(dark), QColor(0x1E, 0x1E, 0x20));
        QCOMPARE(Theme::card(light), QColor(Qt::white));
        QCOMPARE(Theme::onPrimary(light), QColor(Qt::white));
        // Both palettes have the same Highlight, so a difference here shows that the accent reacts
        // to light and dark by itself.
        QVERIFY(Theme::accent(light) != Theme::accent(dark));
        // The first number is for light, the second for dark, and the result is opaque, as the
        // leading ff shows.
        QCOMPARE(rgba(lightDark(0x111111, 0xEEEEEE, light)), QStringLiteral("#ff111111"));
        QCOMPARE(rgba(lightDark(0x111111, 0xEEEEEE, dark)), QStringLiteral("#ffeeeeee"));
    }

    // A deep selection colour of a dark theme is lightened until borders,
    // symbols and selected controls drawn in it stand out from the window
    // and the cards; a light theme's, or a bright one, is used as it is.
    void primaryStaysReadableOnDarkThemes()
    {
        // Contrast ratio of two colours: each channel is turned from sRGB to linear light, the
        // three are weighted into a luminance, and the lighter one is divided by the darker one.
        // The order of the arguments doesn't matter. Equal colours give 1, black on white gives
        // 1.05 / 0.05 = 21.
        const auto ratio = [](const QColor& a, const QColor& b) {
            const auto lum = [](const QColor& c) {
                const auto ch = [](double v) {
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
            };
            const double x = lum(a), y = lum(b);
            return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
        };
        QPalette deep = darkPalette();
        deep.setColor(QPalette::Window, QColor(0x22, 0x20, 0x20));
        deep.setColor(QPalette::Base, QColor(0x3D, 0x3D, 0x3D));
        // Against this window the highlight reaches a ratio of about 2.4, and about 1.6 against
        // the lighter card, so used as it is it would miss 3.0 on both. The card is the stricter
        // of the two.
        const QColor highlight(0x12, 0x60, 0x8A);
        deep.setColor(QPalette::Highlight, highlight);
        const QColor primary = Theme::primary(deep);
        QVERIFY2(ratio(primary, deep.color(QPalette::Window)) >= 3.0, qPrintable(primary.name()));
        QVERIFY2(ratio(primary, deep.color(QPalette::Base)) >= 3.0, qPrintable(primary.name()));
        // Lightening may change how light the colour is but not which colour it is. Two degrees
        // are left for rounding to whole channel values.
        QVERIFY(qAbs(primary.hslHue() - highlight.hslHue()) <= 2);
        QVERIFY(primary.lightness() > highlight.lightness());
        // Asked again, the same answer (it is kept between paints).
        QCOMPARE(Theme::primary(deep), primary);

        QPalette bright = darkPalette();
        // Already about 4 to 1 against the card colour of the dark palette, so it has to come back
        // untouched, to the last digit.
        bright.setColor(QPalette::Highlight, QColor(0x0A, 0x84, 0xFF));
        QCOMPARE(Theme::primary(bright), QColor(0x0A, 0x84, 0xFF));
        QPalette lightDeep = lightPalette();
        // The same deep highlight as above, now on a light window: there it must not be lightened.
        lightDeep.setColor(QPalette::Highlight, highlight);
        QCOMPARE(Theme::primary(lightDeep), highlight);
    }

    void brandMarkGeometry()
    {
        // All lengths scale with the size. For 44 the corner radius is 0.28 × 44 = 12.32, the
        // first bar is 0.16 × 44 = 7.04 wide and 0.52 × 44 = 22.88 high, and the gaps are 0.07 ×
        // 44 = 3.08.
        const auto g = BrandMark::geometry(44);
        QCOMPARE(g.cornerRadius, 12.32);
        const QSizeF sizes[3] = {{7.04, 22.88}, {7.04, 14.96}, {6.16, 18.48}};
        for (int i = 0; i < 3; ++i) {
            QVERIFY(qFuzzyCompare(g.bars[size_t(i)].width(), sizes[i].width()));
            QVERIFY(qFuzzyCompare(g.bars[size_t(i)].height(), sizes[i].height()));
        }
        // QRectF::right() is left plus width, without the one-pixel offset of QRect, so the
        // difference is the true gap.
        QVERIFY(qFuzzyCompare(g.bars[1].left() - g.bars[0].right(), 3.08));
        QVERIFY(qFuzzyCompare(g.bars[2].left() - g.bars[1].right(), 3.08));
        // Bottom-aligned, the row centred then moved down by 0.04 × size.
        for (const QRectF& bar : g.bars)
            QVERIFY(qFuzzyCompare(bar.bottom(), (44 + 22.88) / 2 + 1.76));
        // Equal space on both sides. Bars and gaps add up to 7.04 + 7.04 + 6.16 + 2 × 3.08 = 26.4,
        // which leaves (44 - 26.4) / 2 = 8.8 at either edge.
        QVERIFY(qFuzzyCompare(g.bars[0].left(), 44 - g.bars[2].right()));
    }

    // The app icon is the same mark, in the light appearance's accent, inside
    // the margin desktop icons keep around a square (it would look larger
    // than its neighbours in a launcher's grid otherwise): its square's
    // corners and its three bars are where the widget puts them.
    void appIconIsTheBrandMark()
    {
        // The environment variable lets a run point at another icon file; without it the path set
        // at build time is used.
        QFile icon(qEnvironmentVariable("ZELVANE_APP_ICON", QStringLiteral(ZELVANE_APP_ICON_DEFAULT)));
        QVERIFY2(icon.open(QIODevice::ReadOnly), qPrintable(icon.fileName()));
        QList<QRectF> rects;
        QList<qreal> radii;
        QString fill;
        QXmlStreamReader svg(&icon);
        // Reads the elements as one flat list. readNextStartElement() returns false at each
        // closing tag, also that of a rect, so atEnd() has to keep the loop going. A parse error
        // ends it too, which is why hasError() is checked after it.
        while (svg.readNextStartElement() || !svg.atEnd()) {
            // The loop body also runs for closing tags, so the token type is tested first;
            // otherwise a rect could be counted twice.
            if (svg.isStartElement() && svg.name() == QLatin1String("rect")) {
                const auto a = svg.attributes();
                rects.append(QRectF(a.value(QStringLiteral("x")).toDouble(),
                                    a.value(QStringLiteral("y")).toDouble(),
                                    a.value(QStringLiteral("width")).toDouble(),
                                    a.value(QStringLiteral("height")).toDouble()));
                radii.append(a.value(QStringLiteral("rx")).toDouble());
                // Keeps the first fill found, meant to be that of the square, and leaves the white
                // of the bars out.
                if (fill.isEmpty())
                    fill = a.value(QStringLiteral("fill")).toString();
            }
            if (svg.isEndElement() && svg.name() == QLatin1String("svg"))
                break;
        }
        QVERIFY(!svg.hasError());
        // One square and three bars. This has to come before the indexing below, since QCOMPARE
        // leaves the test on a wrong count and rects[i + 1] would otherwise run past the end.
        QCOMPARE(rects.size(), 4);
        // The icon keeps the brand blue itself; as text the accent is darker.
        QCOMPARE(QColor::fromString(fill), rgbColor(0x007AFF));
        // 104 of 128 pixels, centred: the square of GNOME's and KDE's icon grids.
        const qreal margin = 12, edge = 104;
        // 12 + 104 + 12 = 128, so the margin is the same on all sides. The square must be the
        // first rect in the file, followed by the bars from left to right.
        QCOMPARE(rects[0], QRectF(margin, margin, edge, edge));
        const auto g = BrandMark::geometry(edge);
        QVERIFY(qAbs(radii[0] - g.cornerRadius) < 0.01);
        for (int i = 0; i < 3; ++i) {
            // The geometry counts from the corner of its own square, so each bar is moved by the
            // margin to get its place in the icon. The tolerance of 0.01 allows for decimals
            // rounded in the file.
            const QRectF bar = g.bars[size_t(i)].translated(margin, margin);
            const QRectF drawn = rects[i + 1];
            QVERIFY2(qAbs(drawn.x() - bar.x()) < 0.01 && qAbs(drawn.y() - bar.y()) < 0.01 &&
                         qAbs(drawn.width() - bar.width()) < 0.01 &&
                         qAbs(drawn.height() - bar.height()) < 0.01,
                     qPrintable(QStringLiteral("bar %1").arg(i)));
            QVERIFY(qAbs(radii[i + 1] - g.barCornerRadius) < 0.01);
        }
    }

    // The small icons are drawn for their size: a transparent margin, and
    // away from the square's rounded corners every pixel is wholly the
    // accent or wholly white, so no bar's edge falls on half a pixel (a
    // scaled-down mark would blur there).
    void smallIconsAreHinted_data()
    {
        // Margin and corner radius are whole pixels chosen per size and not one fixed share of it,
        // so a new size needs its own row with values matching its drawing.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("margin");
        QTest::addColumn<int>("cornerRadius");
        QTest::newRow("16") << 16 << 1 << 4;
        QTest::newRow("22") << 22 << 2 << 5;
        QTest::newRow("24") << 24 << 2 << 6;
        QTest::newRow("32") << 32 << 3 << 7;
        QTest::newRow("48") << 48 << 4 << 11;
    }
    void smallIconsAreHinted()
    {
        QFETCH(int, size);
        QFETCH(int, margin);
        QFETCH(int, cornerRadius);
        const QString path = QStringLiteral(ZELVANE_ICON_DIR "/%1x%1/zelvane.png").arg(size);
        // A file that can't be loaded gives a null image, which stays null through the conversion
        // and is caught on the next line. ARGB32 isn't premultiplied, so pixels can be compared
        // directly with QRgb values.
        const QImage icon = QImage(path).convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(!icon.isNull(), qPrintable(path));
        QCOMPARE(icon.size(), QSize(size, size));
        const QRgb accent = rgbColor(0x007AFF).rgba();
        const QRgb white = QColor(Qt::white).rgba();
        int whitePixels = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb pixel = icon.pixel(x, y);
                // For size 16 with margin 1, the square covers 1 to 14 in both directions, and
                // rows and columns 0 and 15 must be fully transparent.
                const bool outside = x < margin || y < margin || x >= size - margin || y >= size - margin;
                if (outside) {
                    QVERIFY2(qAlpha(pixel) == 0, qPrintable(QStringLiteral("margin at %1,%2").arg(x).arg(y)));
                    continue;
                }
                // Distances to the four edges of the square, 0 for its outermost pixels. At size
                // 16, x = 14 gives fromRight = 16 - 1 - 1 - 14 = 0.
                const int fromLeft = x - margin, fromTop = y - margin;
                const int fromRight = size - margin - 1 - x, fromBottom = size - margin - 1 - y;
                // A pixel counts as corner when it is near a side and near the top or bottom at
                // once. With radius 4 that leaves out a 4 × 4 block at each corner, where
                // smoothing mixes the colours, while the straight edges between are still checked.
                const bool inCorner =
                    qMin(fromLeft, fromRight) < cornerRadius && qMin(fromTop, fromBottom) < cornerRadius;
                if (inCorner)
                    continue;
                QVERIFY2(pixel == accent || pixel == white,
                         qPrintable(QStringLiteral("%1 at %2,%3")
                                        .arg(QColor::fromRgba(pixel).name(QColor::HexArgb))
                                        .arg(x)
                                        .arg(y)));
                // Adds 1 for a white pixel and 0 for an accent one.
                whitePixels += pixel == white;
            }
        }
        // Three bars, together about a fifth of the square.
        const int square = (size - 2 * margin) * (size - 2 * margin);
        // Without this a plain blue square would pass the checks above. At size 16 the square has
        // 14 × 14 = 196 pixels, so from 25 to 64 of them must be white.
        QVERIFY2(whitePixels > square / 8 && whitePixels < square / 3,
                 qPrintable(QString::number(whitePixels)));
    }

    // Each row is a state and the look it must give. Colours are written as role names, so one row
    // holds for both palettes, and a fill also needs its opacity after the @.
    void surfaceLooks_data()
    {
        QTest::addColumn<int>("emphasis");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("pressed");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hovered");
        QTest::addColumn<QString>("text");    // role name
        QTest::addColumn<QString>("fill");    // role name @ opacity
        QTest::addColumn<QString>("outline"); // role name
        QTest::addColumn<double>("opacity");
        // Stored as int to match the column type; the test casts them back to ControlEmphasis.
        const int sec = int(ControlEmphasis::secondary), pri = int(ControlEmphasis::primary),
                  des = int(ControlEmphasis::destructive);
        QTest::newRow("secondary rest") << sec << false << false << true << false << "controlAccent"
                                        << "fill@0.5"
                                        << "border" << 1.0;
        QTest::newRow("secondary hover") << sec << false << false << true << true << "controlAccent"
                                         << "controlAccent@0.12"
                                         << "border" << 1.0;
        QTest::newRow("secondary pressed") << sec << false << true << true << true << "controlAccent"
                                           << "controlAccent@0.2"
                                           << "border" << 1.0;
        // Text on a tint of its own colour is made readable there.
        QTest::newRow("secondary selected") << sec << true << false << true << false << "primaryOnTint"
                                            << "primary@0.12"
                                            << "primary" << 1.0;
        QTest::newRow("selected pressed") << sec << true << true << true << false << "primaryOnTint"
                                          << "primary@0.2"
                                          << "primary" << 1.0;
        // Disabling a selected control mutes its text and fades the whole to 0.65, but fill and
        // outline keep the primary colour, so it can still be seen which one is selected.
        QTest::newRow("selected disabled") << sec << true << false << false << false << "muted"
                                           << "primary@0.12"
                                           << "primary" << 0.65;
        // Hover is set here but must not show: a disabled control keeps its resting fill.
        QTest::newRow("secondary disabled hovered") << sec << false << false << false << true << "muted"
                                                    << "fill@0.5"
                                                    << "border" << 0.65;
        QTest::newRow("primary rest") << pri << false << false << true << false << "onPrimary"
                                      << "primaryFill@1"
                                      << "border" << 1.0;
        // A primary button doesn't react to hover, just to being pressed, where its fill drops to
        // 0.8.
        QTest::newRow("primary hover unchanged") << pri << false << false << true << true << "onPrimary"
                                                 << "primaryFill@1"
                                                 << "border" << 1.0;
        QTest::newRow("primary pressed") << pri << false << true << true << true << "onPrimary"
                                         << "primaryFill@0.8"
                                         << "border" << 1.0;
        // The fill changes from the primaryFill role to a light tint of primary, so muted text is
        // used in place of onPrimary.
        QTest::newRow("primary disabled") << pri << false << false << false << false << "muted"
                                          << "primary@0.18"
                                          << "border" << 0.65;
        // At rest just the text tells this from a secondary control; the red tint comes with
        // hover. The text is the same colour in all three rows, so it doesn't flicker as the tint
        // changes.
        QTest::newRow("destructive rest") << des << false << false << true << false << "destructiveOnTint"
                                          << "fill@0.5"
                                          << "border" << 1.0;
        QTest::newRow("destructive hover") << des << false << false << true << true << "destructiveOnTint"
                                           << "destructive@0.12"
                                           << "border" << 1.0;
        QTest::newRow("destructive pressed") << des << false << true << true << true << "destructiveOnTint"
                                             << "destructive@0.2"
                                             << "border" << 1.0;
    }
    void surfaceLooks()
    {
        QFETCH(int, emphasis);
        QFETCH(bool, selected);
        QFETCH(bool, pressed);
        QFETCH(bool, enabled);
        QFETCH(bool, hovered);
        QFETCH(QString, text);
        QFETCH(QString, fill);
        QFETCH(QString, outline);
        QFETCH(double, opacity);
        for (const QPalette& p : {lightPalette(), darkPalette()}) {
            // The two OnTint colours are worked out for a tint of 0.2, the strongest in the table,
            // and used for the weaker 0.12 as well, so pressing a control changes its fill but not
            // its text.
            const QHash<QString, QColor> roles = {
                {QStringLiteral("controlAccent"), Theme::controlAccent(p)},
                {QStringLiteral("primary"), Theme::primary(p)},
                {QStringLiteral("muted"), Theme::muted(p)},
                {QStringLiteral("onPrimary"), Theme::onPrimary(p)},
                {QStringLiteral("destructive"), Theme::destructive(p)},
                {QStringLiteral("border"), Theme::border(p)},
                {QStringLiteral("fill"), Theme::fill(p)},
                {QStringLiteral("primaryFill"), Theme::primaryFill(p)},
                {QStringLiteral("primaryOnTint"), Theme::readableOnTint(Theme::primary(p), 0.2, p)},
                {QStringLiteral("destructiveOnTint"), Theme::readableOnTint(Theme::destructive(p), 0.2, p)},
            };
            auto at = [&](const QString& roleAtAlpha) {
                const auto parts = roleAtAlpha.split(u'@');
                QColor c = roles.value(parts[0]);
                c.setAlphaF(float(c.alphaF() * parts[1].toDouble()));
                return c;
            };
            const SurfaceLook look = Surface::look(
                SurfaceState{ControlEmphasis(emphasis), selected, pressed, enabled, hovered}, p);
            QCOMPARE(rgba(look.text), rgba(roles.value(text)));
            QCOMPARE(rgba(look.fill), rgba(at(fill)));
            QCOMPARE(rgba(look.outline), rgba(roles.value(outline)));
            QCOMPARE(look.opacity, opacity);
        }
    }

    void surfaceMetrics()
    {
        const auto mini = Surface::metrics(ControlSize::mini);
        // The lists are in parentheses because the commas inside their braces would otherwise
        // split the macro's arguments.
        QCOMPARE((QList<int>{mini.fontPixelSize, mini.horizontalPadding, mini.verticalPadding}),
                 (QList<int>{12, 7, 5}));
        const auto small = Surface::metrics(ControlSize::small);
        QCOMPARE((QList<int>{small.fontPixelSize, small.horizontalPadding, small.verticalPadding}),
                 (QList<int>{12, 10, 5}));
        // From regular upwards all sizes share one set of numbers, so a larger control isn't given
        // larger text or padding here.
        for (auto s : {ControlSize::regular, ControlSize::large, ControlSize::extraLarge}) {
            const auto m = Surface::metrics(s);
            QCOMPARE((QList<int>{m.fontPixelSize, m.horizontalPadding, m.verticalPadding}),
                     (QList<int>{13, 10, 7}));
        }
    }

    void sheetAndPanelSizes()
    {
        // A sheet keeps 40 free in each direction: 1100 - 40 = 1060 caps a width of 1080 but not
        // one of 900, and 672 - 40 = 632 caps a height of 720.
        const QSizeF content(1100, 672);
        QCOMPARE(SheetFit::width(900, content), 900.0);
        QCOMPARE(SheetFit::width(1080, content), 1060.0);
        QCOMPARE(SheetFit::height(720, content), 632.0);
        // No main window: nothing is capped.
        QVERIFY(qIsInf(SheetFit::available().width()));
        QCOMPARE(SheetFit::width(900), 900.0);

        // A panel keeps 48 free across and 40 down, then takes the smaller of that and the wanted
        // size: 1100 × 700 leaves 1052 × 660, so 960 × 660 fits, while 800 × 500 leaves just 752 ×
        // 460.
        QCOMPARE(LockedPanel::panelSize(QSizeF(1100, 700), 960, 660), QSizeF(960, 660));
        QCOMPARE(LockedPanel::panelSize(QSizeF(800, 500), 960, 660), QSizeF(752, 460));
        // Smaller than the free space itself: 30 - 48 and 20 - 40 are negative and must end at 0,
        // not as a negative size.
        QCOMPARE(LockedPanel::panelSize(QSizeF(30, 20), 960, 660), QSizeF(0, 0));
        const qreal inf = std::numeric_limits<qreal>::infinity();
        // An infinite wanted size means no limit of its own, so the panel fills what is left, 1052
        // × 660.
        QCOMPARE(LockedPanel::panelSize(QSizeF(1100, 700), inf, inf), QSizeF(1052, 660));
    }
};

} // namespace tst_Theme

// Stands outside the namespace and so needs the qualified class name; the generated moc code has
// to come after the class it describes.
ZELVANE_TEST_MAIN(tst_Theme::TestTheme)
#include "tst_Theme.moc"
