#include "ui/markdown/MarkdownEditor.h"

#include "core/api/APIClient.h"
#include "core/markdown/MarkdownSnippets.h"
#include "core/markdown/UploadResult.h"
#include "core/platform/Tr.h"
#include "ui/kit/AccessibleRole.h"
#include "ui/kit/Button.h"
#include "ui/kit/ErrorLine.h"
#include "ui/kit/FileImportDialog.h"
#include "ui/kit/Icons.h"
#include "ui/kit/LayoutBuilder.h"
#include "ui/kit/OverlayHost.h"
#include "ui/kit/QuietStack.h"
#include "ui/kit/SheetFit.h"
#include "ui/kit/Symbol.h"
#include "ui/kit/Text.h"
#include "ui/kit/Theme.h"
#include "ui/markdown/MarkdownEditorPreview.h"
#include "ui/markdown/MarkdownMentionMenu.h"
#include "ui/markdown/MarkdownModeTabs.h"
#include "ui/markdown/MarkdownStyle.h"
#include "ui/markdown/MarkdownToolRow.h"
#include "ui/markdown/MarkdownToolStrip.h"
#include "ui/markdown/MarkdownUploads.h"
#include "ui/markdown/MarkdownWriteArea.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>

namespace zelvane {

namespace {

QToolButton* formatToolButton(const QString& symbol, const QString& label, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(label);
    button->setAutoRaise(true);
    button->setIcon(Icons::icon(symbol));
    button->setIconSize(QSize(MarkdownStyle::toolIconSize, MarkdownStyle::toolIconSize));
    button->setToolTip(label);
    button->setAccessibleName(label);
    // The keyboard reaches the tools as one row; a click gives the tool no
    // focus (the toolbar keeps it in the text, see keepFocusInText).
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// The content of the expand sheet: a larger editor on the same text, and
// "Done". The keyboard goes on in its text where it was in the editor that
// opened it, and comes back there.
class MarkdownEditorSheet : public QWidget {
public:
    MarkdownEditorSheet(MarkdownEditor* outer, APIClient& api) : QWidget(nullptr)
    {
        setObjectName(QStringLiteral("markdownEditorSheet"));
        // The overlay gives the focus to content that takes it, which hands
        // it to the text (rather than to the first control, the Bold tool,
        // where the first keys typed would be lost).
        setFocusPolicy(Qt::ClickFocus);
        MarkdownEditor::Options options;
        options.placeholder = outer->m_options.placeholder;
        options.textName = outer->m_options.textName;
        options.members = outer->m_options.members;
        options.minHeight = int(qMin<qreal>(420, SheetFit::height(560) - 140));
        options.inSheet = true;
        m_editor = new MarkdownEditor(options, this, api);
        m_editor->bindTo(outer);
        m_editor->takeCaretFrom(*outer);
        auto* done = new Button(Tr::tr("Done"), this);
        done->setObjectName(QStringLiteral("done"));
        connect(done, &Button::clicked, this, [this] { OverlayHost::dismiss(this); });
        layout::Column{
            layout::Margins{MarkdownStyle::expandSheetPadding},
            layout::Cell{m_editor, 1},
            layout::Cell{done, 0, Qt::AlignRight},
        }
            .attachTo(this);
        setFixedSize(QSizeF(SheetFit::width(MarkdownStyle::expandSheetWidth),
                            SheetFit::height(MarkdownStyle::expandSheetHeight))
                         .toSize());
    }

    MarkdownEditor* editor() const { return m_editor; }

protected:
    void focusInEvent(QFocusEvent* event) override { m_editor->focusText(event->reason()); }

private:
    MarkdownEditor* m_editor = nullptr;
};

QString MarkdownEditor::defaultPlaceholder()
{
    return Tr::tr("Write in Markdown…");
}

MarkdownEditor::MarkdownEditor(Options options, QWidget* parent, APIClient& api)
    : QWidget(parent), m_options(std::move(options)), m_api(api)
{
    setObjectName(QStringLiteral("markdownEditor"));
    m_uploads = new MarkdownUploads(m_api, this);
    connect(m_uploads, &MarkdownUploads::uploaded, this, [this](const QString& markdown) {
        appendText(MarkdownSnippets::appendedBlock(m_text, markdown).mid(m_text.size()));
    });
    connect(m_uploads, &MarkdownUploads::failed, this, &MarkdownEditor::setUploadError);
    connect(m_uploads, &MarkdownUploads::runningChanged, this, [this](bool running) {
        updateStatus();
        emit uploadingChanged(running);
    });
    m_toolbar = new QWidget(this);
    buildToolbar(m_toolbar);

    m_stack = new QuietStack(this);
    m_writeArea = new MarkdownWriteArea(m_stack);
    m_writeArea->setPlaceholderText(m_options.placeholder);
    m_writeArea->setMinimumHeight(m_options.minHeight);
    m_stack->addWidget(m_writeArea);
    m_preview = new MarkdownEditorPreview(m_api, m_stack);
    m_preview->setMinHeight(m_options.minHeight);
    m_stack->addWidget(m_preview);
    updateTextName();
    keepFocusInText();
    connect(m_writeArea, &QPlainTextEdit::textChanged, this, [this] {
        const QString typed = m_writeArea->text();
        if (typed == m_text)
            return;
        m_text = typed;
        emit textChanged(m_text);
    });
    connect(m_writeArea, &MarkdownWriteArea::filesOffered, this, &MarkdownEditor::offerFiles);
    connect(m_writeArea, &MarkdownWriteArea::imagePasted, this,
            [this](const PendingUpload& image) { upload({image}); });

    m_uploadingRow = new QWidget(this);
    m_uploadingRow->setObjectName(QStringLiteral("uploading"));
    const QFont caption = Theme::font(Theme::TextStyle::caption);
    layout::Row{
        layout::noMargins,
        layout::Spacing{MarkdownStyle::uploadingSpacing},
        new Symbol(QStringLiteral("arrow.up.circle"), QFontMetrics(caption).height(), &Theme::muted,
                   m_uploadingRow),
        Text(Tr::tr("Uploading…"), &Theme::muted).font(caption).make(m_uploadingRow),
        layout::Stretch{},
    }
        .attachTo(m_uploadingRow);

    m_errorLabel = new ErrorLine(this, QStringLiteral("uploadError"), Theme::TextStyle::caption);
    layout::Column{
        layout::noMargins, layout::Spacing{MarkdownStyle::editorSpacing},
        m_toolbar,         layout::Cell{m_stack, 1},
        m_uploadingRow,    m_errorLabel,
    }
        .attachTo(this);

    // The shortcuts act while the focus is anywhere in this editor.
    const QList<MarkdownFormatTool>& tools = MarkdownSnippets::formatTools();
    for (int i = 0; i < tools.size(); ++i) {
        if (tools[i].key.isNull())
            continue;
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(tools[i].key.unicode())), this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] {
            applyTool(i);
            leaveToolRow();
        });
    }
    // No focus proxy: Tab would jump from before the editor straight into its
    // text, past the tool row and the tabs above it.
    updateStatus();
}

MarkdownEditor::~MarkdownEditor() = default;

void MarkdownEditor::buildToolbar(QWidget* bar)
{
    m_tools = new MarkdownToolStrip(bar);
    m_tools->setObjectName(QStringLiteral("formatTools"));
    m_tools->setAccessibleName(Tr::tr("Formatting"));
    setAccessibleRole(m_tools, QAccessible::ToolBar);
    const QList<MarkdownFormatTool>& formatTools = MarkdownSnippets::formatTools();
    for (int i = 0; i < formatTools.size(); ++i) {
        const MarkdownFormatTool& tool = formatTools[i];
        QToolButton* button = formatToolButton(tool.symbol, tool.label, m_tools);
        if (!tool.key.isNull())
            button->setToolTip(
                tool.label + QStringLiteral(" (") +
                QKeySequence(Qt::CTRL | Qt::Key(tool.key.unicode())).toString(QKeySequence::NativeText) +
                QLatin1Char(')'));
        connect(button, &QToolButton::clicked, this, [this, i] {
            applyTool(i);
            leaveToolRow();
        });
        m_tools->addTool(button);
    }
    m_mentionButton = formatToolButton(QStringLiteral("at"), Tr::tr("Mention"), m_tools);
    m_mentionButton->setPopupMode(QToolButton::InstantPopup);
    m_mentionButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; width: 0; }"));
    m_mentionButton->setFixedWidth(MarkdownStyle::mentionToolWidth);
    m_mentionMenu = new MarkdownMentionMenu(m_mentionButton);
    m_mentionButton->setMenu(m_mentionMenu);
    connect(m_mentionMenu, &MarkdownMentionMenu::mentioned, this, [this](const QString& text) {
        appendMarkup({text, text.size()});
        leaveToolRow();
    });
    m_tools->addTool(m_mentionButton);
    QToolButton* attachButton =
        formatToolButton(QStringLiteral("paperclip"), Tr::tr("Attach image, video or file"), m_tools);
    connect(attachButton, &QToolButton::clicked, this, &MarkdownEditor::attach);
    m_tools->addTool(attachButton);
    const QList<QToolButton*> buttons = m_tools->buttons();
    m_toolRow = new MarkdownToolRow(QList<QAbstractButton*>(buttons.cbegin(), buttons.cend()), this);
    connect(m_tools, &MarkdownToolStrip::arrangementChanged, m_toolRow, &MarkdownToolRow::refresh);
    updateMentionMenu();

    m_modes = new MarkdownModeTabs(bar);
    m_modes->setFixedWidth(MarkdownStyle::modePickerWidth);
    connect(m_modes, &MarkdownModeTabs::previewChanged, this, &MarkdownEditor::setPreview);

    QToolButton* expand = nullptr;
    if (!m_options.inSheet) {
        expand = formatToolButton(QStringLiteral("arrow.up.left.and.arrow.down.right"),
                                  Tr::tr("Expand editor"), bar);
        expand->setFocusPolicy(Qt::TabFocus);
        connect(expand, &QToolButton::clicked, this, &MarkdownEditor::showExpandSheet);
    }
    layout::Row{layout::noMargins, layout::Spacing{MarkdownStyle::editorSpacing}, layout::Cell{m_tools, 1},
                m_modes, expand}
        .attachTo(bar);
}

void MarkdownEditor::setText(const QString& text)
{
    if (text == m_text)
        return;
    m_text = text;
    if (m_writeArea->text() != text) {
        // One undoable step, as if the user had replaced everything.
        m_writeArea->replaceText(text);
    }
    if (m_stack->currentWidget() == m_preview)
        m_preview->setMarkdown(m_text);
    emit textChanged(m_text);
}

void MarkdownEditor::loadText(const QString& text)
{
    setText(text);
    m_writeArea->document()->clearUndoRedoStacks();
    // The expand sheet's editor took the text through its binding.
    for (const QPointer<MarkdownEditor>& mirror : std::as_const(m_mirrors))
        if (mirror)
            mirror->m_writeArea->document()->clearUndoRedoStacks();
}

void MarkdownEditor::appendText(const QString& addition)
{
    if (addition.isEmpty())
        return;
    if (m_writeArea->text() == m_text) {
        // Added at the end through the document, so the user's cursor,
        // selection and undo history stay as they are.
        // (The write area's change signal then updates the text.)
        QTextCursor cursor(m_writeArea->document());
        cursor.movePosition(QTextCursor::End);
        LongTextEdit::insertStep(cursor, addition);
        if (m_stack->currentWidget() == m_preview)
            m_preview->setMarkdown(m_text);
        return;
    }
    setText(m_text + addition);
}

void MarkdownEditor::appendMarkup(const AppendedMarkup& markup)
{
    const AppendedMarkup placed = MarkdownSnippets::afterText(m_text, markup);
    appendText(placed.added);
    // What is typed next fills the new markup in: the caret goes into it,
    // and nothing stays selected that the next key would replace. (The
    // end of an addition holds no cut of a long paragraph, so positions
    // counted back from the end are the text's.)
    QTextCursor cursor(m_writeArea->document());
    cursor.movePosition(QTextCursor::End);
    cursor.setPosition(cursor.position() - int(placed.added.size() - placed.caret));
    m_writeArea->setTextCursor(cursor);
    m_writeArea->ensureCursorVisible();
}

void MarkdownEditor::applyTool(int index)
{
    const MarkdownFormatTool& tool = MarkdownSnippets::formatTools().at(index);
    // A tool pressed from the keyboard acts on the text as a click does: the
    // text keeps its selection while the tool row has the focus.
    const QWidget* focus = QApplication::focusWidget();
    const bool onText = focus == m_writeArea || (focus && m_toolRow && m_toolRow->holds(focus));
    if (tool.action == MarkdownFormatTool::Action::wrap && m_stack->currentWidget() == m_writeArea &&
        onText && m_writeArea->textCursor().hasSelection()) {
        QTextCursor cursor = m_writeArea->textCursor();
        const QString selected = m_writeArea->selectedText();
        LongTextEdit::insertStep(cursor, MarkdownSnippets::wrapped(tool.literal, selected));
        m_writeArea->setTextCursor(cursor);
        return;
    }
    appendMarkup(MarkdownSnippets::appended(tool, m_text));
}

void MarkdownEditor::keepFocusInText()
{
    // A press on a widget that takes no focus gives it to the nearest
    // ancestor that takes it by click: without this the overlay layer or the
    // view holding the editor, so a click on a tool took the focus from the
    // text and what was typed next went nowhere (and `wrap` found no
    // selection). The toolbar takes click focus for the page on show: while
    // that page has the focus the toolbar stands for it (the press changes
    // nothing, so the cursor and the selection stay); otherwise it hands the
    // focus on to it. It stands for the page only while the page has the
    // focus, since a widget standing for another is also a Tab stop.
    m_toolbar->setFocusPolicy(Qt::ClickFocus);
    hearAsFocusHolder(m_toolbar);
    m_toolbar->installEventFilter(this);
    m_writeArea->installEventFilter(this);
    m_preview->installEventFilter(this);
}

bool MarkdownEditor::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::FocusIn && type != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    if (watched == m_toolbar) {
        if (type == QEvent::FocusIn)
            m_stack->currentWidget()->setFocus(static_cast<QFocusEvent*>(event)->reason());
    } else if (type == QEvent::FocusIn) {
        m_toolbar->setFocusProxy(static_cast<QWidget*>(watched));
    } else if (m_toolbar->focusProxy() == watched) {
        m_toolbar->setFocusProxy(nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

void MarkdownEditor::focusText(Qt::FocusReason reason)
{
    m_stack->currentWidget()->setFocus(reason);
}

void MarkdownEditor::leaveToolRow()
{
    // After a tool pressed from the keyboard the user goes on typing: the
    // focus goes back to the text (the row stays one Tab stop, at that tool).
    if (m_stack->currentWidget() == m_writeArea && m_toolRow && m_toolRow->holds(QApplication::focusWidget()))
        m_writeArea->setFocus(Qt::OtherFocusReason);
}

void MarkdownEditor::setPreview(bool preview)
{
    if (preview)
        m_preview->setMarkdown(m_text);
    m_stack->setCurrentWidget(preview ? static_cast<QWidget*>(m_preview) : m_writeArea);
    m_modes->setPreview(preview);
    // The stack takes the height of what it shows.
    m_preview->setSizePolicy(QSizePolicy::Preferred, preview ? QSizePolicy::Fixed : QSizePolicy::Ignored);
    m_writeArea->setSizePolicy(QSizePolicy::Expanding,
                               preview ? QSizePolicy::Ignored : QSizePolicy::Expanding);
}

void MarkdownEditor::showExpandSheet()
{
    OverlayHost* host = OverlayHost::of(this);
    if (!host)
        return;
    auto* sheet = new MarkdownEditorSheet(this, m_api);
    OverlayOptions options;
    options.onClosed = [outer = QPointer<MarkdownEditor>(this),
                        inner = QPointer<MarkdownEditor>(sheet->editor())] {
        if (outer && inner)
            outer->takeCaretFrom(*inner);
    };
    host->presentSheet(sheet, std::move(options));
}

void MarkdownEditor::takeCaretFrom(const MarkdownEditor& other)
{
    // The two documents hold one text, but their cuts of a long paragraph
    // may differ: the caret goes by its place in the text.
    const QTextCursor from = other.m_writeArea->textCursor();
    QTextCursor cursor(m_writeArea->document());
    cursor.setPosition(m_writeArea->documentPosition(other.m_writeArea->textPosition(from.anchor())));
    cursor.setPosition(m_writeArea->documentPosition(other.m_writeArea->textPosition(from.position())),
                       QTextCursor::KeepAnchor);
    m_writeArea->setTextCursor(cursor);
    m_writeArea->ensureCursorVisible();
}

void MarkdownEditor::bindTo(MarkdownEditor* outer)
{
    m_outer = outer;
    outer->m_mirrors.append(this);
    m_uploadError = outer->m_uploadError;
    setText(outer->text());
    connect(outer, &MarkdownEditor::textChanged, this, &MarkdownEditor::setText);
    connect(this, &MarkdownEditor::textChanged, outer, &MarkdownEditor::setText);
    connect(outer, &MarkdownEditor::uploadingChanged, this, [this](bool uploading) {
        updateStatus();
        emit uploadingChanged(uploading);
    });
    updateStatus();
}

void MarkdownEditor::attach()
{
    m_requests.start(chooseFiles());
}

QCoro::Task<void> MarkdownEditor::chooseFiles()
{
    FileImport::Result chosen = co_await m_requests.settle(FileImportDialog::choose(this));
    leaveToolRow();
    startBatch(std::move(chosen.files), chosen.errors);
}

void MarkdownEditor::offerFiles(QList<QUrl> files)
{
    m_requests.start(readFiles(std::move(files)));
}

QCoro::Task<void> MarkdownEditor::readFiles(QList<QUrl> files)
{
    FileImport::Result read = co_await m_requests.settle(FileImport::loadAll(std::move(files)));
    startBatch(std::move(read.files), read.errors);
}

bool MarkdownEditor::isUploading() const
{
    return m_outer ? m_outer->isUploading() : m_uploads->isRunning();
}

void MarkdownEditor::upload(QList<PendingUpload> files)
{
    startBatch(std::move(files), {});
}

void MarkdownEditor::startBatch(QList<PendingUpload> files, const QStringList& readErrors)
{
    if (files.isEmpty()) {
        // Nothing to send; only files that could not be read are told.
        if (!readErrors.isEmpty())
            setUploadError(readErrors.join(QLatin1Char('\n')));
        return;
    }
    if (m_outer) {
        // The sheet's editor: the outer editor owns the text and the batch.
        m_outer->startBatch(std::move(files), readErrors);
        return;
    }
    setUploadError(readErrors.join(QLatin1Char('\n')));
    m_uploads->start(std::move(files));
}

void MarkdownEditor::setUploadError(const QString& error)
{
    if (m_outer) {
        m_uploadError = error;
        updateStatus();
        return;
    }
    m_uploadError = error;
    for (const QPointer<MarkdownEditor>& mirror : std::as_const(m_mirrors)) {
        if (mirror) {
            mirror->m_uploadError = error;
            mirror->updateStatus();
        }
    }
    updateStatus();
}

void MarkdownEditor::updateStatus()
{
    m_uploadingRow->setVisible(isUploading());
    m_errorLabel->setError(m_uploadError);
}

void MarkdownEditor::setMembers(const QList<BoardMember>& members)
{
    m_options.members = members;
    updateMentionMenu();
}

void MarkdownEditor::updateMentionMenu()
{
    m_mentionMenu->setMembers(m_options.members);
    m_tools->setToolWanted(m_mentionButton, !m_options.members.isEmpty());
    if (m_toolRow)
        m_toolRow->refresh();
}

void MarkdownEditor::setPlaceholder(const QString& placeholder)
{
    m_options.placeholder = placeholder;
    m_writeArea->setPlaceholderText(placeholder);
    updateTextName();
}

void MarkdownEditor::setTextName(const QString& name)
{
    m_options.textName = name;
    updateTextName();
}

void MarkdownEditor::updateTextName()
{
    // A screen reader names the text by what it is for. A placeholder of the
    // owner's own says that ("Leave a comment"); the general one does not.
    QString name = m_options.textName;
    if (name.isEmpty() && m_options.placeholder != defaultPlaceholder()) {
        name = m_options.placeholder.trimmed();
        if (name.endsWith(QChar(0x2026)))
            name.chop(1);
    }
    if (name.isEmpty())
        name = Tr::tr("Description");
    m_writeArea->setAccessibleName(name);
    m_preview->setAccessibleName(Tr::tr("Preview of %1").arg(name));
}

void MarkdownEditor::setMinHeight(int minHeight)
{
    m_options.minHeight = minHeight;
    m_writeArea->setMinimumHeight(minHeight);
    m_preview->setMinHeight(minHeight);
}

} // namespace zelvane
