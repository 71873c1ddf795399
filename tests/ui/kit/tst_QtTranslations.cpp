// Qt's own texts in the user's language, the program's own in English. Run
// under a German session (LANGUAGE=de, LANG=de_DE.UTF-8).

#include "TestMain.h"
#include "core/platform/QtTranslations.h"
#include "core/platform/Tr.h"

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace zelvane;

namespace tst_QtTranslations {

// Installs Qt's translations once in initTestCase, then compares texts that Qt's widgets build
// themselves with one from the program's own Tr::tr. QtTest runs initTestCase first and skips the
// other slots if it fails, so they can rely on the installed translations.
class TestQtTranslations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // With an empty language list, value(0) gives an empty string, so the check fails cleanly;
        // the prefix match accepts "de-DE" as well as "de".
        QVERIFY2(QLocale().uiLanguages().value(0).startsWith(QStringLiteral("de")),
                 "run under a German session");
        QVERIFY2(QtTranslations::install(), "Qt's translations are missing (scripts/deps.sh installs them)");
    }

    void qtTextsAreGerman()
    {
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));

        QLineEdit field(QStringLiteral("text"));
        // The caller owns this menu; declared after its parent field, it is destroyed first, so it
        // is not deleted twice.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                items << action->text().section(QLatin1Char('\t'), 0, 0); // without the keys
        QVERIFY2(items.contains(QStringLiteral("Alles auswählen")),
                 qPrintable(items.join(QStringLiteral(", "))));
    }

    // The same word that Qt's button shows as "Abbrechen" must come back unchanged here.
    void ownTextsStayEnglish() { QCOMPARE(Tr::tr("Cancel"), QStringLiteral("Cancel")); }
};

} // namespace tst_QtTranslations

ZELVANE_TEST_MAIN(tst_QtTranslations::TestQtTranslations)
#include "tst_QtTranslations.moc"
