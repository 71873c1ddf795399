/*
 * Shows and edits the picture choices that the shared PictureHosts store holds for one service.
 * The section keeps no copy of the list: the switch and the Remove buttons write to the store, and
 * the store's changed signal brings the new state back, which sets the switch and rebuilds the
 * rows. A choice made elsewhere arrives by the same path.
 */
#include "ui/account/PictureHostsSection.h"

#include "core/media/PictureHosts.h"
#include "core/platform/Tr.h"
#include "ui/account/AccountStyle.h"
#include "ui/kit/Button.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/kit/WrappingCheckBox.h"

#include <QApplication>
#include <QBoxLayout>
#include <QLabel>

namespace zelvane {

PictureHostsSection::PictureHostsSection(QUrl service, QWidget* parent)
    : QWidget(parent), m_service(std::move(service))
{
    setObjectName(QStringLiteral("pictureHostsSection"));
    auto* title = Text(Tr::tr("Pictures"), &Theme::ink)
                      .font(Theme::heading(AccountStyle::pictureHeadingSize))
                      .heading()
                      .make(this);
    auto* note = Text(Tr::tr("Pictures in descriptions and comments load by themselves from this service, "
                             "from where it keeps uploaded files, and from these sites. Any other "
                             "picture waits until you load it, as loading tells its site that you read "
                             "the text."),
                      &Theme::muted)
                     .style(Theme::TextStyle::callout)
                     .wrap()
                     .make(this);
    m_everySite = new WrappingCheckBox(Tr::tr("Load pictures from every site"), this);
    m_everySite->setObjectName(QStringLiteral("picturesFromEverySite"));
    m_everySite->setChecked(PictureHosts::shared().loadsEverySite(m_service));
    // Connected after the initial setChecked, so opening the section does not write the stored
    // value back.
    connect(m_everySite, &QCheckBox::toggled, this,
            [this](bool on) { PictureHosts::shared().setLoadsEverySite(m_service, on); });

    m_layout = layout::Column{layout::noMargins, layout::Spacing{AccountStyle::pictureSpacing}, title, note,
                              m_everySite}
                   .attachTo(this);
    // Needs m_layout, as the rows are appended to it, below the switch.
    rebuildHosts();
    connect(&PictureHosts::shared(), &PictureHosts::changed, this, [this] {
        // setChecked emits toggled only when the state differs, so a switch that already shows the
        // stored value causes no second write.
        m_everySite->setChecked(PictureHosts::shared().loadsEverySite(m_service));
        rebuildHosts();
    });
}

void PictureHostsSection::rebuildHosts()
{
    // The focus on a Remove button that goes moves on to the next one (or
    // the switch), not out of the page.
    QWidget* focus = QApplication::focusWidget();
    // Stays -1 when the focus is not on one of the Remove buttons; indexOf gives -1 for that too.
    // It is read before the hide below, which itself moves the focus.
    int focusedRow = -1;
    if (m_hosts) {
        const QList<Button*> removes = m_hosts->findChildren<Button*>(QStringLiteral("removePictureHost"));
        focusedRow = int(removes.indexOf(qobject_cast<Button*>(focus)));
        m_hosts->hide();
        // This may run inside the clicked signal of a button in the old container, so deletion
        // waits for the event loop.
        m_hosts->deleteLater();
    }
    m_hosts = new QWidget(this);
    m_hosts->setObjectName(QStringLiteral("pictureHosts"));
    QBoxLayout* rows =
        layout::Column{layout::noMargins, layout::Spacing{AccountStyle::pictureRowSpacing}}.attachTo(m_hosts);
    const QStringList hosts = PictureHosts::shared().trustedHosts(m_service);
    if (hosts.isEmpty()) {
        auto* none =
            Text(Tr::tr("No sites chosen yet."), &Theme::muted).style(Theme::TextStyle::callout).make();
        none->setObjectName(QStringLiteral("noPictureHosts"));
        rows->addWidget(none);
    }
    QList<Button*> removes;
    for (const QString& host : hosts) {
        auto* name = Text(host, &Theme::ink).make();
        name->setObjectName(QStringLiteral("pictureHost"));
        auto* remove = new Button(Tr::tr("Remove"));
        remove->setObjectName(QStringLiteral("removePictureHost"));
        remove->setControlSize(ControlSize::small);
        remove->setAccessibleName(Tr::tr("Remove %1").arg(host));
        // The host is captured by value, since the local list is gone by the time of a click.
        connect(remove, &QAbstractButton::clicked, this,
                [this, host] { PictureHosts::shared().distrust(m_service, host); });
        rows->addLayout(layout::Row{layout::noMargins, layout::Cell{name, 1}, remove}.layout());
        removes.append(remove);
    }
    m_layout->addWidget(m_hosts);
    m_hosts->show();
    // With three rows, removing index 1 focuses index 1 of the two left, the former third;
    // removing index 2 gives qMin(2, 1) = 1, the new last row.
    if (focusedRow >= 0)
        (removes.isEmpty() ? static_cast<QWidget*>(m_everySite)
                           : removes.at(qMin(focusedRow, removes.size() - 1)))
            ->setFocus(Qt::TabFocusReason);
}

} // namespace zelvane
