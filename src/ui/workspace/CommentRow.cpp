#include "ui/workspace/CommentRow.h"

#include "core/api/APIClient.h"
#include "core/platform/Tr.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownView.h"
#include "ui/markdown/MarkdownViewImage.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

// The author's initials on a tinted circle.
class CommentAvatar : public QWidget {
public:
    explicit CommentAvatar(const QString& letters) : m_letters(letters)
    {
        setFixedSize(WorkspaceStyle::avatarSide, WorkspaceStyle::avatarSide);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The colours are read from the palette at each paint, so a repaint follows a changed
        // palette. The circle is the letters' own colour at 15% opacity.
        QColor fill = Theme::primary(palette());
        fill.setAlphaF(0.15f);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()));
        QFont f = Theme::font(Theme::TextStyle::caption, QFont::Bold);
        p.setFont(f);
        p.setPen(Theme::primary(palette()));
        p.drawText(rect(), Qt::AlignCenter, m_letters);
    }

private:
    QString m_letters;
};

} // namespace

CommentRow::CommentRow(const TaskComment& comment, const APIClient& api, QWidget* parent)
    : InsetSurface(nullptr, parent)
{
    setObjectName(QStringLiteral("commentRow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(WorkspaceStyle::commentPadding);
    layout->setSpacing(WorkspaceStyle::commentBlockSpacing);

    // The fallback also feeds the avatar, so its initials and the name shown beside it come from
    // the same text.
    const QString author = comment.author.value_or(Tr::tr("User"));
    auto* header = new QHBoxLayout;
    header->addWidget(new CommentAvatar(initials(author)));
    // A long name gives way to the badges and the date rather than widening
    // the card column.
    auto* name =
        Text(author, &Theme::ink).font(Theme::font(Theme::TextStyle::callout, QFont::DemiBold)).elided();
    name->setObjectName(QStringLiteral("commentAuthor"));
    header->addWidget(name);
    // The flags are independent: a comment with both prApproved and prMerged set gets two pills,
    // in the order of this list.
    const QList<std::tuple<bool, QString, Theme::Role>> badges{
        {comment.prApproved, Tr::tr("Approved PR"), &Theme::success},
        {comment.prChangesRequested, Tr::tr("Requested Changes"), &Theme::accent},
        {comment.prClosed, Tr::tr("Closed PR"), &Theme::destructive},
        {comment.prMerged, Tr::tr("Merged PR"), &Theme::merged},
    };
    for (const auto& [on, label, tint] : badges)
        if (on)
            header->addWidget(pill(label, tint));
    // Takes up the spare width, so the date sits at the right edge.
    header->addStretch(1);
    // Without a date that can be formatted, the header simply ends after the badges.
    if (const std::optional<QString> when = formattedDateTime(comment.createdAt)) {
        auto* time = Text(*when, &Theme::muted).style(Theme::TextStyle::caption).make();
        time->setObjectName(QStringLiteral("commentTime"));
        header->addWidget(time);
    }
    layout->addLayout(header);

    auto* body = new MarkdownView(comment.content.value_or(QString()), nullptr, api);
    body->setFont(Theme::font(Theme::TextStyle::callout));
    layout->addWidget(body);

    // The address is resolved first, and no picture is made when none comes back.
    if (const std::optional<QUrl> image = api.mediaURL(comment.imageUrl)) {
        auto* picture = new MarkdownViewImage(*image, Tr::tr("Comment image"), nullptr, api.baseURL());
        picture->setObjectName(QStringLiteral("commentImage"));
        picture->setMaxImageHeight(WorkspaceStyle::commentImageHeight);
        layout->addWidget(picture);
    }
}

} // namespace zelvane
