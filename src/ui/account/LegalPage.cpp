/*
 * Builds a page of cards: the service's documents, the licence notices, the support buttons and a
 * version footer. documents() and licences() supply plain lists, documentCard() turns a list into
 * a card, and DocumentRow makes one entry clickable and reachable by keyboard. For a licence,
 * notice() picks between a file on this machine and a web address while the list is being built,
 * so the row just opens the URL it was given.
 */
#include "ui/account/LegalPage.h"

#include "core/platform/AppVersion.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/session/AppLinks.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/ThemedControls.h"

#include <QDate>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtGlobal>

namespace zelvane {

namespace {

// A licence notice: Debian's copy of the package's copyright file when it is
// installed, else the licence's own page.
QUrl notice(const QString& debianPackage, const QString& fallback)
{
    const QString file = QStringLiteral("/usr/share/doc/") + debianPackage + QStringLiteral("/copyright");
    if (QFileInfo(file).isFile())
        return QUrl::fromLocalFile(file);
    // Reached on systems that lack the package or name it differently, so the row still has a page
    // to open.
    return QUrl(fallback);
}

// One row of a card: symbol, title over detail, and the outside-link arrow.
// The whole row, blank space included, opens its page.
class DocumentRow : public QWidget {
public:
    DocumentRow(const LegalPage::Document& document, QWidget* parent) : QWidget(parent), m_url(document.url)
    {
        setObjectName(QStringLiteral("documentRow"));
        setCursor(Qt::PointingHandCursor);
        // Reached with the Tab key but not focused by a click; keyPressEvent() then does the work
        // of the mouse.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleRole(this, QAccessible::Link);
        setAccessibleName(document.title);
        setAccessibleDescription(Tr::tr("Opens in your browser"));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(AccountStyle::documentRowInset);
        row->setSpacing(AccountStyle::documentRowSpacing);
        auto* symbol = new Symbol(document.symbol, AccountStyle::documentSymbol, &Theme::primary, this);
        symbol->setFixedWidth(AccountStyle::documentSymbol);
        row->addWidget(symbol, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(AccountStyle::documentTextSpacing);
        auto* title = Text(document.title, &Theme::ink).make(this);
        texts->addWidget(title);
        auto* detail =
            Text(document.detail, &Theme::muted).style(Theme::TextStyle::callout).wrap().make(this);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        row->addSpacing(AccountStyle::documentOpensGap);
        row->addWidget(new Symbol(QStringLiteral("arrow.up.right.square"), AccountStyle::documentOpensSymbol,
                                  &Theme::muted, this),
                       0, Qt::AlignTop);
        // Clicks on the symbols and texts go straight to the row, which handles them in its own
        // coordinates. This has to follow the creation of the children, because findChildren()
        // returns just those that exist now; a child added later needs the same attribute.
        for (QWidget* child : findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        // The row still receives the release when the pointer was dragged off it after the press,
        // so the position is checked: letting go outside opens nothing, as with a button.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            Browser::open(m_url);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        // Qt reports the main Return key and the keypad's Enter key as different keys, so both are
        // listed. Other keys go to the base class, which leaves them for the parent widget.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            Browser::open(m_url);
        else
            QWidget::keyPressEvent(event);
    }

private:
    QUrl m_url;
};

// Puts the documents into one card in list order, with the given object name. The layout has no
// margins or spacing of its own, so the dividers touch the rows and the padding comes from the
// inset inside each row.
Card* documentCard(const QList<LegalPage::Document>& documents, const QString& name, QWidget* parent)
{
    auto* card = new Card(parent);
    card->setObjectName(name);
    QBoxLayout* stack = layout::Column{layout::noMargins, layout::noSpacing}.attachTo(card);
    for (qsizetype i = 0; i < documents.size(); ++i) {
        // A divider goes before each row but the first, so two documents get one divider, eight
        // get seven, and an empty list gets none.
        if (i > 0)
            stack->addWidget(new Divider(Qt::Horizontal, card));
        stack->addWidget(new DocumentRow(documents[i], card));
    }
    return card;
}

} // namespace

// Builds the list anew on each call; the constructor hands it to documentCard(), which makes one
// row per entry in this order.
QList<LegalPage::Document> LegalPage::documents()
{
    return {
        {Tr::tr("Terms and Conditions"), Tr::tr("What you agree to when you use Zelvane and its service."),
         QStringLiteral("doc.text"), AppLinks::terms()},
        {Tr::tr("Privacy Policy"),
         Tr::tr("What the app collects, who else sees it, how long it is kept and the choices you have."),
         QStringLiteral("hand.raised"), AppLinks::privacy()},
    };
}

// The names of the libraries are left untranslated, while the notices go through Tr::tr. The
// package names passed to notice() include library version numbers, such as libicu72: on a system
// whose ICU package has another number, that file is not found and the row opens the web page. A
// change of library version therefore means a change of the package name here.
QList<LegalPage::Document> LegalPage::licences()
{
    const QString symbol = QStringLiteral("doc.text");
    // qVersion() reports the Qt library loaded at run time, which can be newer than the one the
    // program was built against.
    return {
        {QStringLiteral("Qt ") + QString::fromLatin1(qVersion()),
         Tr::tr("Copyright (C) The Qt Company Ltd. and other contributors. Used under the GNU Lesser "
                "General Public License, version 3."),
         symbol,
         notice(QStringLiteral("libqt6core6"), QStringLiteral("https://www.gnu.org/licenses/lgpl-3.0.html"))},
        {QStringLiteral("QCoro"), Tr::tr("Copyright (C) Daniel Vrátil and contributors. MIT License."),
         symbol,
         notice(QStringLiteral("libqcoro6core0"), QStringLiteral("https://opensource.org/license/mit"))},
        {QStringLiteral("QtKeychain"),
         Tr::tr("Copyright (C) Frank Osterfeld and contributors. BSD 3-Clause License."), symbol,
         notice(QStringLiteral("libqt6keychain1"),
                QStringLiteral("https://opensource.org/license/bsd-3-clause"))},
        {QStringLiteral("libfido2"), Tr::tr("Copyright (C) Yubico AB. BSD 2-Clause License."), symbol,
         notice(QStringLiteral("libfido2-1"), QStringLiteral("https://opensource.org/license/bsd-2-clause"))},
        {QStringLiteral("OpenSSL"), Tr::tr("Copyright (C) The OpenSSL Project Authors. Apache License 2.0."),
         symbol,
         notice(QStringLiteral("libssl3"), QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0"))},
        {QStringLiteral("ICU"),
         Tr::tr("Copyright (C) Unicode, Inc. and others. Unicode License (ICU 58 and later)."), symbol,
         notice(QStringLiteral("libicu72"),
                QStringLiteral("https://www.unicode.org/copyright.html#License"))},
        {QStringLiteral("libpsl"),
         Tr::tr("Copyright (C) Tim Rühsen. MIT License; the public suffix list, Mozilla Public License 2.0."),
         symbol, notice(QStringLiteral("libpsl5"), QStringLiteral("https://opensource.org/license/mit"))},
        {Tr::tr("Material Design Icons"),
         Tr::tr("Copyright (C) Pictogrammers. The icon font, Apache License 2.0."), symbol,
         notice(QStringLiteral("fonts-materialdesignicons-webfont"),
                QStringLiteral("https://www.apache.org/licenses/LICENSE-2.0"))},
    };
}

LegalPage::LegalPage(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("legalPage"));
    QBoxLayout* outer = layout::Row{layout::noMargins}.attachTo(this);
    auto* column = new QWidget(this);
    column->setMaximumWidth(AccountStyle::legalMaxWidth);
    // As wide as the pane allows up to the cap, centred.
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The stretches share the width 1 : 10 : 1, so a pane 600 wide gives the column about 500 with
    // some 50 on each side. Once the column reaches its maximum width, the rest goes to the two
    // sides equally and it stays centred.
    outer->addStretch(1);
    outer->addWidget(column, 10);
    outer->addStretch(1);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(AccountStyle::pagePadding);
    layout->setSpacing(AccountStyle::pageSpacing);
    layout->addWidget(pageHeader(Tr::tr("Legal & Privacy"),
                                 Tr::tr("The terms this app is used under, and how your data is handled."),
                                 nullptr, column));
    layout->addWidget(documentCard(documents(), QStringLiteral("documentCard"), column));

    auto* licencesTitle = Text(Tr::tr("Open-Source Licences"), &Theme::ink)
                              .font(Theme::heading(AccountStyle::legalHeadingSize))
                              .heading()
                              .make(column);
    layout->addWidget(licencesTitle);
    layout->addWidget(documentCard(licences(), QStringLiteral("licenceCard"), column));

    auto* support = new Card(column);
    support->setObjectName(QStringLiteral("supportCard"));
    // The local variable named layout does not get in the way of the namespace: a name in front of
    // :: is looked up among namespaces and types, not variables.
    QBoxLayout* supportLayout =
        layout::Column{layout::noMargins, layout::Spacing{AccountStyle::supportSpacing}}.attachTo(support);
    auto* supportTitle = Text(Tr::tr("Questions or a problem?"), &Theme::ink)
                             .font(Theme::heading(AccountStyle::legalHeadingSize))
                             .heading()
                             .make(support);
    supportLayout->addWidget(supportTitle);
    auto* supportNote = Text(Tr::tr("The support form opens with Zelvane already selected, so "
                                    "your message reaches the right place."),
                             &Theme::muted)
                            .style(Theme::TextStyle::callout)
                            .wrap()
                            .make(support);
    supportLayout->addWidget(supportNote);
    auto* buttons = new QHBoxLayout;
    auto* contact = new Button(Tr::tr("Contact Support…"), ControlEmphasis::primary, support);
    contact->setObjectName(QStringLiteral("contactSupport"));
    // The page is passed as the context object, so the connection ends with it; the address is
    // asked for at the moment of the click.
    connect(contact, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::support()); });
    auto* docs = new Button(Tr::tr("Documentation"), support);
    docs->setObjectName(QStringLiteral("documentation"));
    connect(docs, &QAbstractButton::clicked, this, [] { Browser::open(AppLinks::docs()); });
    buttons->addWidget(contact);
    buttons->addWidget(docs);
    buttons->addStretch(1);
    supportLayout->addLayout(buttons);
    layout->addWidget(support);

    // The year is read from the system clock when the page is built, and the label is not updated
    // after that.
    const QString footer = AppVersion::footerText(AppVersion::shortVersion(), AppVersion::buildNumber()) +
                           QStringLiteral(" · © ") + QString::number(QDate::currentDate().year()) +
                           QStringLiteral(" Zelvane");
    auto* footerLabel = Text(footer, &Theme::muted).style(Theme::TextStyle::caption).make(column);
    footerLabel->setObjectName(QStringLiteral("versionFooter"));
    layout->addWidget(footerLabel);
    // Takes up the spare height below the footer, so that the cards stay together at the top of a
    // tall pane.
    layout->addStretch(1);
}

} // namespace zelvane
