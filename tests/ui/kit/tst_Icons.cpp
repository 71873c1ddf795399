#include "TestMain.h"
#include "ui/kit/Icons.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace zelvane;

namespace tst_Icons {

// The icon helper against the installed icon font: symbol names resolve to
// glyphs, and the glyphs are drawn in the colour and at the size asked for.
class TestIcons : public QObject {
    Q_OBJECT

private:
    static int pixelsOf(const QImage& image, QRgb color)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = image.pixel(x, y);
                if (qAlpha(px) > 200 && qRed(px) == qRed(color) && qGreen(px) == qGreen(color) &&
                    qBlue(px) == qBlue(color))
                    ++n;
            }
        return n;
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(Icons::available(), "fonts-materialdesignicons-webfont must be installed");
    }

    void everyUsedSymbolHasAGlyph_data()
    {
        QTest::addColumn<QString>("symbol");
        // Every symbol the helper maps must exist in the installed font.
        QStringList symbols = Icons::mappedSymbols();
        symbols.sort();
        for (const QString& s : symbols)
            QTest::newRow(qPrintable(s)) << s;
    }
    void everyUsedSymbolHasAGlyph()
    {
        QFETCH(QString, symbol);
        QVERIFY2(!Icons::glyphName(symbol).isEmpty(), "symbol not mapped");
        QVERIFY2(Icons::codepoint(symbol).has_value(),
                 qPrintable(Icons::glyphName(symbol) + QStringLiteral(" not in the font")));
    }

    void namesResolve()
    {
        QCOMPARE(Icons::glyphName(QStringLiteral("xmark")), QStringLiteral("close"));
        // The glyph the font's own style sheet gives the name.
        QCOMPARE(Icons::codepoint(QStringLiteral("xmark")), std::optional<char32_t>(0xF156));
        QCOMPARE(Icons::codepoint(QStringLiteral("plus")), std::optional<char32_t>(0xF415));
        // A glyph name of the font itself is accepted as it stands.
        QVERIFY(Icons::codepoint(QStringLiteral("github-circle")).has_value());
        QVERIFY(!Icons::codepoint(QStringLiteral("no.such.symbol")).has_value());
        QVERIFY(Icons::icon(QStringLiteral("no.such.symbol")).isNull());
    }

    void drawsInColorAndSize()
    {
        const QPixmap pm = Icons::pixmap(QStringLiteral("plus"), 32, QColor(255, 0, 0), 2.0);
        QCOMPARE(pm.size(), QSize(64, 64));
        QCOMPARE(pm.devicePixelRatio(), 2.0);
        const QImage img = pm.toImage();
        QVERIFY(pixelsOf(img, qRgb(255, 0, 0)) > 100);
        QCOMPARE(pixelsOf(img, qRgb(0, 0, 255)), 0);

        // Unknown symbols draw nothing rather than a wrong glyph.
        const QImage none = Icons::pixmap(QStringLiteral("no.such.symbol"), 32, Qt::red).toImage();
        QCOMPARE(pixelsOf(none, qRgb(255, 0, 0)), 0);
    }

    void paletteIconFollowsPaletteAtPaintTime()
    {
        const QIcon icon = Icons::icon(QStringLiteral("plus"));
        QPalette p = QGuiApplication::palette();
        p.setColor(QPalette::WindowText, QColor(0, 0, 255));
        QGuiApplication::setPalette(p);
        QVERIFY(pixelsOf(icon.pixmap(32).toImage(), qRgb(0, 0, 255)) > 30);
        p.setColor(QPalette::WindowText, QColor(0, 255, 0));
        QGuiApplication::setPalette(p);
        QVERIFY(pixelsOf(icon.pixmap(32).toImage(), qRgb(0, 255, 0)) > 30);
    }
};

} // namespace tst_Icons

ZELVANE_TEST_MAIN(tst_Icons::TestIcons)
#include "tst_Icons.moc"
