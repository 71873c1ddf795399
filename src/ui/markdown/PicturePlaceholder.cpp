/*
 * Builds a card that stands where a picture would be, naming the host it comes from and offering
 * two buttons: one to load this picture, one to load from that host always. The constructor
 * requests no picture itself; it only connects the clicks to loadOnce and alwaysLoad.
 */
#include "ui/markdown/PicturePlaceholder.h"

#include "core/platform/Tr.h"
#include "ui/kit/Button.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownStyle.h"

#include <QLabel>

namespace zelvane {

PicturePlaceholder::PicturePlaceholder(const QString& host, const QString& alt, QWidget* parent)
    : Card(parent, MarkdownStyle::corner, MarkdownStyle::picturePlaceholderPadding)
{
    setObjectName(QStringLiteral("picturePlaceholder"));
    // The host goes in after translation, so the looked-up phrase stays the same for every host.
    const QString from = Tr::tr("Picture from %1").arg(host);
    // The alt text reaches only screen readers, as the visible line names just the host; an empty
    // alt is announced as "Image".
    setAccessibleName(alt.isEmpty() ? Tr::tr("Image") : alt);
    setAccessibleDescription(from);

    auto* symbol = new Symbol(QStringLiteral("photo"), fontMetrics().height(), &Theme::muted, this);
    auto* text = Text(from, &Theme::muted).wrap().make(this);
    text->setObjectName(QStringLiteral("pictureHost"));
    auto* load = new Button(Tr::tr("Load Picture"), this);
    load->setObjectName(QStringLiteral("loadPicture"));
    load->setControlSize(ControlSize::small);
    auto* always = new Button(Tr::tr("Always Load from %1").arg(host), this);
    always->setObjectName(QStringLiteral("alwaysLoadPictures"));
    always->setControlSize(ControlSize::small);
    connect(load, &QAbstractButton::clicked, this, &PicturePlaceholder::loadOnce);
    connect(always, &QAbstractButton::clicked, this, &PicturePlaceholder::alwaysLoad);

    // Top alignment keeps the symbol beside the first line when a long host wraps; the closing
    // stretch takes the spare width after the buttons.
    layout::Column{
        layout::noMargins,
        layout::Spacing{MarkdownStyle::picturePlaceholderSpacing},
        layout::Row{layout::noMargins, layout::Spacing{MarkdownStyle::imageFailureSpacing},
                    layout::Cell{symbol, 0, Qt::AlignTop}, layout::Cell{text, 1}},
        layout::Row{layout::noMargins, layout::Spacing{MarkdownStyle::picturePlaceholderSpacing}, load,
                    always, layout::Stretch{}},
    }
        .attachTo(this);
}

} // namespace zelvane
