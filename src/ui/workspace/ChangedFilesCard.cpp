#include "ui/workspace/ChangedFilesCard.h"

#include "core/platform/Tr.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace zelvane {

using namespace FullTaskWidgets;

ChangedFilesCard::ChangedFilesCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::changedFilesSpacing, parent)
{
    setObjectName(QStringLiteral("changedFilesCard"));
    connect(&controller.workspace(), &TaskWorkspaceStore::prChanged, this, &FullTaskCard::scheduleRebuild);
    setVisible(false);
}

void ChangedFilesCard::build()
{
    const std::optional<PullRequestDetails>& pr = controller().workspace().pr();
    const QList<PRFile> files = pr && pr->files ? *pr->files : QList<PRFile>();
    setVisible(!files.isEmpty());
    if (files.isEmpty())
        return;
    content()->addWidget(Text(Tr::tr("Changed Files (%1)").arg(files.size()), &Theme::ink)
                             .style(Theme::TextStyle::title3)
                             .wrap()
                             .heading()
                             .make());
    for (const PRFile& file : files) {
        auto* row = new InsetSurface;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(WorkspaceStyle::changedFilePadding);
        const QString status = file.status.value_or(QStringLiteral("modified"));
        const Theme::Role tint = file.status == QStringLiteral("added")     ? &Theme::success
                                 : file.status == QStringLiteral("removed") ? &Theme::destructive
                                                                            : &Theme::muted;
        layout->addWidget(Text(capitalizedWords(status), tint)
                              .font(Theme::font(Theme::TextStyle::caption, QFont::DemiBold))
                              .make());
        auto* name = Text(file.filename.value_or(QString()), &Theme::ink)
                         .font(monospaced(Theme::font(Theme::TextStyle::callout)))
                         .elided();
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        name->setMinimumWidth(WorkspaceStyle::changedFileNameMinWidth);
        layout->addWidget(name, 1);
        if (file.additions.value_or(0) >= 1)
            layout->addWidget(Text(QStringLiteral("+") + QString::number(*file.additions), &Theme::success)
                                  .style(Theme::TextStyle::caption)
                                  .make());
        if (file.deletions.value_or(0) >= 1)
            layout->addWidget(
                Text(QStringLiteral("-") + QString::number(*file.deletions), &Theme::destructive)
                    .style(Theme::TextStyle::caption)
                    .make());
        if (openableURL(file.blob_url)) {
            auto* view = new Button(Tr::tr("View"));
            view->setObjectName(QStringLiteral("viewFile"));
            view->setAccessibleName(Tr::tr("View ") + file.filename.value_or(QString()));
            view->setControlSize(ControlSize::small);
            // The file's page as it is clicked: a new push changes it while
            // the row, and so this button, stays as it looks.
            connect(view, &Button::clicked, this, [this, filename = file.filename] {
                const std::optional<PullRequestDetails>& now = controller().workspace().pr();
                for (const PRFile& shown : now && now->files ? *now->files : QList<PRFile>())
                    if (shown.filename == filename)
                        if (const std::optional<QUrl> url = openableURL(shown.blob_url))
                            FullTaskWidgets::open(*url);
            });
            layout->addWidget(view);
        }
        content()->addWidget(row);
    }
}

} // namespace zelvane
