/*
 * Shows a task's attachments as rows with a name, a size and a remove button, and turns chosen or
 * dropped files into uploads. Both routes meet in uploadWhenRead(), which waits for the files to
 * be read and then hands them to the shared upload queue. The view never edits its own list: after
 * a removal it asks the board to refresh, and rows change when setTask() brings a new task. Work
 * that may outlast the widget runs in coroutines that keep copies and guarded pointers, and
 * touches the widget only while its ticket is current.
 */
#include "ui/task/TaskAttachmentsView.h"

#include "core/api/APIClient.h"
#include "core/board/BoardStore.h"
#include "core/files/AttachmentUploadQueue.h"
#include "core/files/UploadEndpoints.h"
#include "core/model/TaskAttachment.h"
#include "core/platform/Browser.h"
#include "core/platform/Tr.h"
#include "core/text/ShownText.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FileImportDialog.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/LazyRowList.h"
#include "ui/kit/LinkButton.h"
#include "ui/kit/PlainToolTip.h"
#include "ui/kit/Spinner.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/task/TaskPanelWidgets.h"
#include "ui/task/TaskStyle.h"

#include <QCoroTask>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

namespace zelvane {

// The board id is copied out of the store here, so later uploads can name the board without asking
// the store for it.
TaskAttachmentsView::TaskAttachmentsView(Task task, BoardStore& store, bool canEdit,
                                         AttachmentUploadQueue& uploads, QWidget* parent)
    : QWidget(parent), m_task(std::move(task)), m_store(store), m_boardId(store.boardId()),
      m_uploads(uploads), m_canEdit(canEdit)
{
    setObjectName(QStringLiteral("taskAttachments"));
    setAcceptDrops(true);
    // A task can hold a thousand files: only the rows near the view are
    // built.
    m_rows = new LazyRowList(this);
    m_rows->setObjectName(QStringLiteral("attachmentRows"));
    m_rows->setSpacing(TaskStyle::listSpacing);
    m_rows->setEstimatedHeight(TaskStyle::attachmentRowEstimate);
    // Hidden until rebuild() knows whether there are rows, so an empty list leaves no gap in the
    // column.
    m_rows->hide();

    m_addRow = new QWidget(this);
    auto* button = new Button(Tr::tr("Add Files…"), m_addRow);
    button->setObjectName(QStringLiteral("addFilesButton"));
    auto* dropHint = Text(Tr::tr("or drop files here"), &Theme::muted)
                         .style(Theme::TextStyle::caption)
                         .wrap()
                         .make(m_addRow);
    m_spinner = new Spinner(Spinner::Size::small, m_addRow);
    m_spinner->setObjectName(QStringLiteral("uploadSpinner"));
    m_spinner->hide();
    layout::Row{layout::noMargins, button, dropHint, m_spinner, layout::Stretch{}}.attachTo(m_addRow);
    // The dialog's result is a reading still under way; it takes the same path as a drop, so
    // errors and a closed list are treated alike.
    connect(button, &QAbstractButton::clicked, this,
            [this] { uploadWhenRead(FileImportDialog::choose(window())); });

    m_empty =
        Text(Tr::tr("No attachments"), &Theme::muted).style(Theme::TextStyle::callout).wrap().make(this);
    m_empty->setObjectName(QStringLiteral("noAttachments"));
    m_error = new ErrorLine(this, QStringLiteral("attachmentError"), Theme::TextStyle::caption);
    layout::Column{
        layout::noMargins, layout::Spacing{TaskStyle::listSpacing}, m_rows, m_addRow, m_empty, m_error}
        .attachTo(this);
    // The queue is shared and reports for whichever task changed, so other tasks' ids are passed
    // over.
    connect(&m_uploads, &AttachmentUploadQueue::pendingChanged, this, [this](const QString& taskId) {
        if (taskId == m_task.id)
            updateBusy();
    });
    // Both calls are needed: rebuild() leaves the spinner alone, and uploads begun by an earlier
    // view of this task may still be pending in the queue.
    rebuild();
    updateBusy();
}

// The pending count is looked up by task id, so the spinner has to be worked out again along with
// the rows.
void TaskAttachmentsView::setTask(const Task& task)
{
    m_task = task;
    rebuild();
    updateBusy();
}

void TaskAttachmentsView::setCanEdit(bool canEdit)
{
    // The right to edit is part of each row's key, so rebuild() replaces the rows and the remove
    // buttons come or go with them.
    m_canEdit = canEdit;
    rebuild();
}

void TaskAttachmentsView::rebuild()
{
    // A row stays while its file and what the user may do with it are
    // unchanged.
    const QList<TaskAttachment> attachments = m_task.attachments.value_or(QList<TaskAttachment>{});
    // A key holds all that makeRow() shows or acts on, so a change in any part gives a new row.
    // For id a1, an editor, 2048 bytes, url /f/x and name x.png it is "a1/e/2048//f/x/x.png"; a
    // reader has r in place of e, and an unknown size counts as -1.
    QStringList keys;
    keys.reserve(attachments.size());
    for (const TaskAttachment& attachment : attachments)
        keys.append(attachment.id + QLatin1Char('/') + (m_canEdit ? u'e' : u'r') + QLatin1Char('/') +
                    QString::number(attachment.fileSize.value_or(-1)) + QLatin1Char('/') +
                    attachment.fileUrl + QLatin1Char('/') + attachment.originalFilename);
    // The list is captured by value because rows are built later, as they come near the view; the
    // index must then still match the list the keys were made from.
    m_rows->setRows(keys, [this, attachments](qsizetype i) { return makeRow(attachments.at(i)); });
    m_rows->setVisible(!attachments.isEmpty());
    m_addRow->setVisible(m_canEdit);
    // The empty text is for readers alone. With no files an editor sees just the add row, a reader
    // sees "No attachments"; with files neither sees this text.
    m_empty->setVisible(!m_canEdit && attachments.isEmpty());
}

QWidget* TaskAttachmentsView::makeRow(const TaskAttachment& attachment)
{
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("attachment:") + attachment.id);
    auto* clip = new Symbol(QStringLiteral("paperclip"), TaskStyle::rowSymbol, &Theme::muted, row);
    auto* name = new LinkButton(attachment.originalFilename, row);
    name->setObjectName(QStringLiteral("attachmentName"));
    name->setOpensWebPage(true);
    // Copied for the click handler, which runs long after the reference to the attachment may have
    // ended.
    const std::optional<QString> fileUrl = attachment.fileUrl;
    connect(name, &QAbstractButton::clicked, this, [this, fileUrl] {
        // The address is resolved at the click and not when the row is built; if none comes back,
        // the click does nothing.
        if (const auto url = m_uploads.api().mediaURL(fileUrl))
            Browser::open(*url);
    });
    // Stays null when the size is unknown, and the row is then laid out with null in its place;
    // the remove button below works the same way.
    QLabel* size = nullptr;
    if (attachment.fileSize) {
        // SI units count in thousands, so 1500000 bytes read as 1.5 MB in an English locale.
        size = Text(QLocale().formattedDataSize(*attachment.fileSize, 1, QLocale::DataSizeSIFormat),
                    &Theme::muted)
                   .style(Theme::TextStyle::caption)
                   .wrap()
                   .make(row);
        size->setObjectName(QStringLiteral("attachmentSize"));
        size->setWordWrap(false);
    }
    QToolButton* trash = nullptr;
    if (m_canEdit) {
        trash = new QToolButton(row);
        trash->setObjectName(QStringLiteral("removeAttachment"));
        trash->setAutoRaise(true);
        trash->setIcon(Icons::icon(QStringLiteral("trash")));
        trash->setIconSize(QSize(TaskStyle::rowSymbol, TaskStyle::rowSymbol));
        const QString name = ShownText::label(attachment.originalFilename);
        trash->setAccessibleName(Tr::tr("Remove ") + name);
        trash->setToolTip(plainToolTip(Tr::tr("Remove ") + name));
        // Keeps a whole copy of the attachment, as the one passed in need not live as long as the
        // button.
        connect(trash, &QToolButton::clicked, this, [this, attachment] { remove(attachment); });
    }
    layout::Row{layout::noMargins, clip, name, layout::Stretch{}, size, trash}.attachTo(row);
    return row;
}

void TaskAttachmentsView::upload(const QList<PendingUpload>& files)
{
    // An upload starts with a clean error line. Callers with an error of their own must therefore
    // set it after this call, as readThenUpload() does.
    setError(std::nullopt);
    // Failures arrive one file at a time, and setError() replaces the text, so the line shows the
    // latest one, such as "x.png: " and the reason.
    m_uploads.add(m_boardId, m_store.get(), m_task.id, files, this,
                  [this](const PendingUpload& file, const std::optional<QString>& failure) {
                      if (failure)
                          setError(file.name + QStringLiteral(": ") + *failure);
                  });
}

void TaskAttachmentsView::remove(const TaskAttachment& attachment)
{
    // The coroutine is static and gets all it needs as arguments, so it does not depend on this
    // widget; the callback alone touches the error line.
    m_requests.start(
        removeThenReload(m_store.get(), UploadEndpoints(m_uploads.api()), m_task.id, attachment.id),
        [this](const std::exception_ptr& failure) { setError(Log::describe(failure)); });
}

// Parameters are taken by value because a suspended coroutine keeps only its own copies;
// references to the caller's data could end before it resumes.
QCoro::Task<void> TaskAttachmentsView::removeThenReload(QPointer<BoardStore> store, UploadEndpoints files,
                                                        QString taskId, QString attachmentId)
{
    // If this throws, the refresh below is skipped and the exception goes on to the failure
    // callback given in remove().
    co_await files.removeAttachment(taskId, attachmentId);
    // Tested after the wait, since the store may have been destroyed while the removal was under
    // way.
    if (store)
        co_await store->refresh(false, false);
}

void TaskAttachmentsView::updateBusy()
{
    m_spinner->setVisible(m_uploads.pending(m_task.id) > 0);
}

void TaskAttachmentsView::setError(std::optional<QString> text)
{
    m_errorText = std::move(text);
    m_error->setError(m_errorText);
}

void TaskAttachmentsView::setTargeted(bool targeted)
{
    // Returns early when nothing changes, which spares a new layout and repaint.
    if (m_targeted == targeted)
        return;
    m_targeted = targeted;
    // The margins pull the content in while files hover, so that the tint from paintEvent() shows
    // around it as a frame.
    const int pad = targeted ? TaskStyle::dropTargetInset : 0;
    layout()->setContentsMargins(pad, pad, pad, pad);
    update();
}

void TaskAttachmentsView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return;
    setTargeted(true);
    event->acceptProposedAction();
}

void TaskAttachmentsView::dragLeaveEvent(QDragLeaveEvent* event)
{
    setTargeted(false);
    QWidget::dragLeaveEvent(event);
}

void TaskAttachmentsView::dropEvent(QDropEvent* event)
{
    // Qt sends no leave event after a drop, so the highlight has to be cleared here, before any of
    // the early returns.
    setTargeted(false);
    if (!m_canEdit) {
        event->ignore();
        return;
    }
    const QList<QUrl> files = FileImport::localFiles(event->mimeData()->urls());
    if (files.isEmpty()) {
        event->ignore();
        return;
    }
    // Read off the GUI thread; files that cannot be read are named then.
    const bool anyReadable = std::any_of(files.cbegin(), files.cend(), [](const QUrl& url) {
        return FileImport::isReadableFile(url.toLocalFile());
    });
    // Started even when no file is readable, because the reading is what produces the error text.
    // With one readable file out of three the drop is accepted and two are named; with none it is
    // ignored but all three are still named.
    uploadWhenRead(FileImport::loadAll(files));
    if (anyReadable)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskAttachmentsView::uploadWhenRead(QCoro::Task<FileImport::Result> reading)
{
    m_requests.start(readThenUpload(std::move(reading)));
}

// The reading is not settled: files the user chose go to the app's upload
// queue even when the list has gone by the time they are read, and the
// ticket says whether the list may still be touched.
QCoro::Task<void> TaskAttachmentsView::readThenUpload(QCoro::Task<FileImport::Result> reading)
{
    // Taken before the wait: afterwards it is the one thing that can be asked whether the members
    // may still be used.
    const Requests::Ticket list = m_requests.ticket();
    // The queue belongs to the app state, which a test may end first; the
    // queue takes the store only while it is there.
    const QPointer<AttachmentUploadQueue> uploads = &m_uploads;
    const QPointer<BoardStore> store = m_store.get();
    // Copies for the branch where the view has gone; from there on nothing may be read through
    // this.
    const QString boardId = m_boardId;
    const QString taskId = m_task.id;
    const FileImport::Result read = co_await std::move(reading);
    if (list.current()) {
        upload(read.files);
        // Must follow upload(), which clears the error line. Files that were read go up while the
        // others are named, one to a line.
        if (!read.errors.isEmpty())
            setError(read.errors.join(QLatin1Char('\n')));
        co_return;
    }
    // With no error line left to show them, the unread files are named in the log.
    if (!read.errors.isEmpty())
        qCInfo(lcBoard).noquote() << "Files not read for an attachment list that has closed:"
                                  << read.errors.join(QStringLiteral("; "));
    if (uploads)
        uploads->add(boardId, store, taskId, read.files);
}

void TaskAttachmentsView::paintEvent(QPaintEvent*)
{
    // Nothing is drawn unless files are being dragged over the view.
    if (!m_targeted)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor tint = Theme::primary(palette());
    tint.setAlphaF(0.1);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), Theme::radiusSm, Theme::radiusSm);
    p.fillPath(shape, tint);
}

} // namespace zelvane
