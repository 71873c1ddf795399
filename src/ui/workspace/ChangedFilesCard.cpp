/*
 * Shows the files of a pull request as a titled column of rows that are reused from one update to
 * the next. A change of the request schedules a rebuild, and refresh() then matches the listed
 * files to the existing rows by file name, fills each row through setFile(), drops the rows left
 * over and puts the rest in order. A row keeps only the file's name and last status; its button
 * looks the address up in the controller's workspace at the click.
 */
#include "ui/workspace/ChangedFilesCard.h"

#include "core/platform/Tr.h"
#include "core/text/LinkAddress.h"
#include "core/workspace/FullTaskController.h"
#include "ui/kit/Button.h"
#include "ui/kit/ElidedLabel.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/workspace/FullTaskWidgets.h"
#include "ui/workspace/WorkspaceStyle.h"

#include <QBoxLayout>
#include <QLabel>

namespace zelvane {

using namespace FullTaskWidgets;

namespace {

QString count(qint64 n, QChar sign)
{
    return sign + QString::number(n);
}

} // namespace

// One changed file: its state, its name, the lines added and deleted and
// "View", set in place as the request changes.
class ChangedFileRow : public InsetSurface {
public:
    explicit ChangedFileRow(FullTaskController& controller) : m_controller(controller)
    {
        m_status = Text(QString(), &Theme::muted)
                       .font(Theme::font(Theme::TextStyle::caption, QFont::DemiBold))
                       .make();
        m_name =
            Text(QString(), &Theme::ink).font(monospaced(Theme::font(Theme::TextStyle::callout))).elided();
        // The name's own width is ignored, so a long path is elided rather than pushing the counts
        // and the button out of the row; the minimum width below keeps part of it readable.
        m_name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        m_name->setMinimumWidth(WorkspaceStyle::changedFileNameMinWidth);
        m_added = Text(QString(), &Theme::success).style(Theme::TextStyle::caption).make();
        m_deleted = Text(QString(), &Theme::destructive).style(Theme::TextStyle::caption).make();
        m_view = new Button(Tr::tr("View"));
        m_view->setObjectName(QStringLiteral("viewFile"));
        m_view->setControlSize(ControlSize::small);
        // The file's page as it is clicked: a new push changes it while the
        // row, and so this button, stays.
        connect(m_view, &Button::clicked, this, [this] {
            // The loop walks its own copy of the list, and an unset request or file list gives it
            // nothing to walk.
            const std::optional<PullRequestDetails>& now = m_controller.workspace().pr();
            for (const PRFile& shown : now && now->files ? *now->files : QList<PRFile>())
                if (shown.filename == m_filename)
                    if (const std::optional<QUrl> url = LinkAddress::web(shown.blob_url))
                        FullTaskWidgets::open(*url);
        });
        layout::Row{layout::Margins{WorkspaceStyle::changedFilePadding},
                    m_status,
                    layout::Cell{m_name, 1},
                    m_added,
                    m_deleted,
                    m_view}
            .attachTo(this);
    }

    const std::optional<QString>& filename() const { return m_filename; }

    void setFile(const PRFile& file)
    {
        m_filename = file.filename;
        // A file without a status reads as "modified" in the muted colour.
        const QString status = file.status.value_or(QStringLiteral("modified"));
        if (status != m_shownStatus) {
            m_shownStatus = status;
            m_status->setText(capitalizedWords(status));
            m_status->setRole(file.status == QStringLiteral("added")     ? &Theme::success
                              : file.status == QStringLiteral("removed") ? &Theme::destructive
                                                                         : &Theme::muted);
        }
        const QString name = file.filename.value_or(QString());
        m_name->setFullText(name);
        // An absent count is taken as 0, and a count below 1 hides its label: 12 additions and 0
        // deletions show "+12" alone.
        const qint64 added = file.additions.value_or(0);
        if (added >= 1)
            m_added->setText(count(added, u'+'));
        m_added->setVisible(added >= 1);
        const qint64 deleted = file.deletions.value_or(0);
        if (deleted >= 1)
            m_deleted->setText(count(deleted, u'-'));
        m_deleted->setVisible(deleted >= 1);
        // The buttons all show the same word, so the accessible name adds the file to tell them
        // apart. It is set only when it differs, which spares a screen reader needless changes.
        const QString viewName = Tr::tr("View ") + name;
        if (m_view->accessibleName() != viewName)
            m_view->setAccessibleName(viewName);
        // The same test as in the click handler, so the button shows only for an address that can
        // be opened.
        m_view->setVisible(LinkAddress::web(file.blob_url).has_value());
    }

private:
    // Held by reference and used at each click: the controller must outlive the row.
    FullTaskController& m_controller;
    // What refresh() matches rows by.
    std::optional<QString> m_filename;
    QString m_shownStatus;
    ThemedLabel* m_status;
    ElidedLabel* m_name;
    QLabel* m_added;
    QLabel* m_deleted;
    Button* m_view;
};

ChangedFilesCard::ChangedFilesCard(FullTaskController& controller, QWidget* parent)
    : FullTaskCard(controller, WorkspaceStyle::changedFilesSpacing, parent)
{
    setObjectName(QStringLiteral("changedFilesCard"));
    m_title = Text(QString(), &Theme::ink).style(Theme::TextStyle::title3).wrap().heading().make();
    content()->addWidget(m_title);
    connect(&controller.workspace(), &TaskWorkspaceStore::prChanged, this, &FullTaskCard::scheduleRebuild);
    // Shown once the request lists files.
    setVisible(false);
}

void ChangedFilesCard::refresh()
{
    const std::optional<PullRequestDetails>& pr = controller().workspace().pr();
    // An unset request and one without a file list both become an empty list, which hides the card
    // and retires its rows.
    const QList<PRFile> files = pr && pr->files ? *pr->files : QList<PRFile>();
    setVisible(!files.isEmpty());
    m_title->setText(Tr::tr("Changed Files (%1)").arg(files.size()));
    // Each file keeps its row, found by its name, in the order the request
    // lists them now.
    QList<ChangedFileRow*> rows;
    // A match leaves this list, so two entries of the same name cannot share a row. With rows A,
    // B, C and files C, A, D, the rows C and A are reused, D is new and B stays here to be
    // removed.
    QList<ChangedFileRow*> unused = m_rows;
    for (const PRFile& file : files) {
        ChangedFileRow* row = nullptr;
        for (ChangedFileRow* candidate : std::as_const(unused))
            if (candidate->filename() == file.filename) {
                row = candidate;
                unused.removeOne(candidate);
                break;
            }
        if (!row)
            row = new ChangedFileRow(controller());
        row->setFile(file);
        rows.append(row);
    }
    for (ChangedFileRow* row : std::as_const(unused)) {
        content()->removeWidget(row);
        // deleteLater() frees the row only once control is back in the event loop, so it is hidden
        // at once.
        row->hide();
        row->deleteLater();
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        // After the title.
        const int place = int(i) + 1;
        // A new row is not in the layout yet, so indexOf() gives -1 and it is inserted. With the
        // title, A, C in place and C, A, D wanted, C moves to 1, A is then already at 2 and stays
        // untouched, and D goes in at 3.
        if (content()->indexOf(rows.at(i)) != place) {
            content()->removeWidget(rows.at(i));
            content()->insertWidget(place, rows.at(i));
            rows.at(i)->show();
        }
    }
    m_rows = rows;
}

} // namespace zelvane
