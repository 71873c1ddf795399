#pragma once

// The control in which users write markdown: a Write/Preview switch, a row of
// format tools (Ctrl+B, Ctrl+I, Ctrl+K while the focus is in this editor), a
// mention menu of the board's members, an attach tool, and an expand tool
// that opens the same editor in a larger sheet. A tool that adds markup at
// the end leaves the caret inside it, with nothing selected, and each change
// a tool makes is one undo step of its own.
//
// The text belongs to the embedding view, as a property bound both ways:
// every change made in the editor (typing, a tool, a mention, an uploaded
// file's link) is reported at once by textChanged; setText from outside shows
// in the write area without disturbing the selection or the undo history
// while the two agree. The editor never sends the text anywhere itself.
//
// Files reach it by the attach tool, by a drop on the write area and by
// paste; each is uploaded to the service, one at a time and in order, and
// its link appended to the end of the text. `uploading` reads true until the
// last running batch ends, so that a panel can hold its Save or Send back.
//
//     auto* editor = new MarkdownEditor({}, this, app.api());
//     editor->loadText(task.description.value_or(QString()));
//     connect(editor, &MarkdownEditor::textChanged, this, &Panel::descriptionEdited);
//     connect(editor, &MarkdownEditor::uploadingChanged, save, &QWidget::setDisabled);

#include "core/async/Requests.h"
#include "core/board/PendingUpload.h"
#include "core/files/UploadEndpoints.h"
#include "core/markdown/MarkdownSnippets.h"
#include "core/model/BoardMember.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;

namespace zelvane {

class APIClient;
class ErrorLine;
class MarkdownEditorPreview;
class MarkdownMentionMenu;
class MarkdownModeTabs;
class MarkdownToolRow;
class MarkdownToolStrip;
class MarkdownUploads;
class MarkdownWriteArea;

class MarkdownEditor : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(bool uploading READ isUploading NOTIFY uploadingChanged)

public:
    struct Options {
        QString placeholder = defaultPlaceholder();
        // The least height of the write area and of the preview.
        int minHeight = 120;
        // Offered by the mention menu; none hides the menu.
        QList<BoardMember> members{};
        // The editor inside its own expand sheet: it has no expand tool.
        bool inSheet = false;
        // What the text is for, as a screen reader names it ("Comment");
        // empty: the owner's placeholder, or "Description".
        QString textName{};
    };

    static QString defaultPlaceholder();

    // Uploads go through `api`.
    MarkdownEditor(Options options, QWidget* parent, APIClient& api);
    ~MarkdownEditor() override;

    QString text() const { return m_text; }
    // A change from outside; textChanged follows only when the text differs.
    // It is one undoable step, like a tool's or an upload's change.
    void setText(const QString& text);
    // A panel's first fill: the text as it stands when the panel opens. Undo
    // never goes back past it, so Ctrl+Z cannot empty what was loaded and
    // make the panel look changed.
    void loadText(const QString& text);

    bool isUploading() const;

    // Puts the keyboard in the text (the preview while it shows).
    void focusText(Qt::FocusReason reason = Qt::OtherFocusReason);

    void setMembers(const QList<BoardMember>& members);
    void setPlaceholder(const QString& placeholder);
    void setTextName(const QString& name);
    void setMinHeight(int minHeight);

    // Uploads the files one after another and appends a link for each; an
    // empty list changes nothing. Returns at once.
    void upload(QList<PendingUpload> files);

signals:
    void textChanged(const QString& text);
    void uploadingChanged(bool uploading);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class MarkdownEditorSheet;

    void buildToolbar(QWidget* bar);
    void applyTool(int index);
    void keepFocusInText();
    void leaveToolRow();
    void appendText(const QString& addition);
    void appendMarkup(const AppendedMarkup& markup);
    void setPreview(bool preview);
    void showExpandSheet();
    // The caret and selection of `other`, an editor of the same text.
    void takeCaretFrom(const MarkdownEditor& other);
    void attach();
    void offerFiles(QList<QUrl> files);
    QCoro::Task<void> chooseFiles();
    QCoro::Task<void> readFiles(QList<QUrl> files);
    void startBatch(QList<PendingUpload> files, const QStringList& readErrors);
    void setUploadError(const QString& error);
    void updateStatus();
    void updateMentionMenu();
    void updateTextName();
    void bindTo(MarkdownEditor* outer);

    Options m_options;
    APIClient& m_api;
    QString m_text;
    // The batches of files being uploaded (in the expand sheet, the outer
    // editor's run them).
    MarkdownUploads* m_uploads = nullptr;
    QString m_uploadError;
    // The editor of the expand sheet shares the outer editor's text and
    // uploads; a batch started in the sheet runs in the outer editor, so its
    // links land even after the sheet is closed.
    QPointer<MarkdownEditor> m_outer;
    QList<QPointer<MarkdownEditor>> m_mirrors;

    QWidget* m_toolbar = nullptr;
    QStackedWidget* m_stack = nullptr;
    MarkdownWriteArea* m_writeArea = nullptr;
    MarkdownEditorPreview* m_preview = nullptr;
    MarkdownModeTabs* m_modes = nullptr;
    MarkdownToolStrip* m_tools = nullptr;
    MarkdownToolRow* m_toolRow = nullptr;
    QToolButton* m_mentionButton = nullptr;
    MarkdownMentionMenu* m_mentionMenu = nullptr;
    QWidget* m_uploadingRow = nullptr;
    Requests m_requests{this, lcMarkdown()};
    ErrorLine* m_errorLabel = nullptr;
};

} // namespace zelvane
