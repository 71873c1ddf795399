#!/usr/bin/env python3
"""Fails on code that breaks a rule of docs/architecture.md a compiler does not see.

    scripts/check-rules.py [SRC [FILE...]]

SRC is the source folder (src/ by default); FILEs, paths below it, limit the
check to those files.

Each finding is printed as "file:line: rule"; the exit status is 1 when there
is one. The rules, all on src/ui unless said otherwise:
  - an await outside `settle` (Requests), but in a static member coroutine
    (work that must finish after its screen closed) and in the writes named
    in UNSETTLED_WRITES;
  - QString::trimmed() on a field's text (core/text says what is blank);
  - hasFocus() inside a paintEvent (FocusRing says when a ring shows);
  - a QMessageBox outside ui/kit (the kit's questions and alerts);
  - a text made with a frozen theme colour, Text(..., Theme::x(palette)):
    it keeps the colour of the palette it was made in;
  - a literal date pattern (LocaleDates writes dates as the locale does).
"""

import re
import sys
from pathlib import Path

# Writes whose outcome goes to their screen while it is there and elsewhere
# once it is gone: they take a ticket, await the write unsettled (it runs to
# its end whatever happens to the screen) and ask the ticket afterwards.
UNSETTLED_WRITES = {
    # The new task is created even if the panel closes meanwhile; the panel
    # or the board's error line hears how it went.
    "NewTaskView::runCreate",
    # The edit panel's save: the same, for the task's changes.
    "TaskDetailView::runSave",
    # Files read for an attachment list are uploaded through the app's queue
    # when the list has closed meanwhile.
    "TaskAttachmentsView::readThenUpload",
}

# Lines that broke a rule when the check came in, each kind with the reason
# it was still there: file (below src/) and the line's text. A line that
# changes is checked again; an entry whose line went can go too.
KNOWN = {
    # Dates in a fixed English order, whatever the user's locale: they are to
    # be written with LocaleDates, whose abbreviated style reads "Mar 3, 2025"
    # in English (United States), with the tests that expect these texts.
    ("ui/board/TaskCardPainter.cpp",
     'return QLocale().toString(created->toLocalTime().date(), QStringLiteral("MMM d, yyyy"));'): "card date",
    ("ui/task/TaskPreviewView.cpp",
     'return locale.toString(local.date(), QStringLiteral("MMM d, yyyy")) + QStringLiteral(" at ") +'): "preview",
    ("ui/task/OptionalDateField.cpp", 'm_picker->setDisplayFormat(QStringLiteral("d MMM yyyy"));'): "date field",
    ("ui/workspace/FullTaskWidgets.cpp",
     'return QLocale().toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") +'): "activity",
    # Field checks that trim with QString::trimmed(): being moved to core/text.
    ('ui/account/JoinBoardSheet.cpp',
     'return !m_working && !m_link->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/account/PasskeysSection.cpp',
     'return !m_working && !m_name->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/admin/BoardMembersPage.cpp',
     'm_add->setEnabled(!m_inviting && !m_email->text().trimmed().isEmpty());'): 'trimmed',
    ('ui/admin/BoardMembersPage.cpp',
     'const QString email = m_email->text().trimmed();'): 'trimmed',
    ('ui/admin/BoardMembersPage.cpp',
     'return !m_email->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/admin/LabelManagerSheet.cpp',
     'return !m_name->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/admin/NewBoardSheet.cpp',
     'return m_name->text().trimmed();'): 'trimmed',
    ('ui/admin/NewBoardSheet.cpp',
     'return !m_name->text().trimmed().isEmpty() || !m_description->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/pullrequests/LinkPullRequestSheet.cpp',
     'return !m_saving && !m_entry->text().trimmed().isEmpty();'): 'trimmed',
    ('ui/sidebar/SidebarFolderEditor.cpp',
     'm_save->setEnabled(!m_field->text().trimmed().isEmpty());'): 'trimmed',
    ('ui/task/ChecklistEditorView.cpp',
     'return !m_newItem->text().trimmed().isEmpty() || m_uncommittedRow >= 0;'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     '!m_title.trimmed().isEmpty() && !m_columnId.isEmpty() &&'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     'return !m_title.trimmed().isEmpty() || !m_description.trimmed().isEmpty() ||'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     '!m_prUrl.trimmed().isEmpty() || m_isLocked || m_startDate || m_endDate || !m_checklist.isEmpty() ||'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     'const QString title = m_title.trimmed();'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     'task.description = m_description.trimmed();'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     'task.prUrl = m_prUrl.trimmed();'): 'trimmed',
    ('ui/task/NewTaskView.cpp',
     'm_reviewerBlock->setVisible(!m_prUrl.trimmed().isEmpty() || !m_reviewers.isEmpty());'): 'trimmed',
    ('ui/task/TaskDetailView.cpp',
     'return isDirty() && !m_saving && !m_description->isUploading() && !m_fields.title.trimmed().isEmpty() &&'): 'trimmed',
    ('ui/task/TaskDetailView.cpp',
     'm_reviewersCard->setVisible(!m_fields.prUrl.trimmed().isEmpty() || !m_fields.reviewers.isEmpty());'): 'trimmed',
    # Questions and alerts built outside the kit: being moved into ui/kit.
    ('ui/account/PasskeysSection.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/account/PasskeysSection.cpp',
     'auto* box = new QMessageBox(QMessageBox::Warning, question, question, QMessageBox::NoButton, this);'): 'messagebox',
    ('ui/account/PasskeysSection.cpp',
     'QPushButton* confirm = box->addButton(Tr::tr("Remove Passkey"), QMessageBox::DestructiveRole);'): 'messagebox',
    ('ui/account/PasskeysSection.cpp',
     'box->addButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/account/PasskeysSection.cpp',
     'box->setDefaultButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/account/PasskeysSection.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/account/PasskeysSection.h',
     'QPointer<QMessageBox> m_confirm;'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'auto* box = new QMessageBox('): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'QMessageBox::Warning,'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'QMessageBox::NoButton, this);'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'QPushButton* confirm = box->addButton(Tr::tr("Disconnect"), QMessageBox::DestructiveRole);'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'box->addButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/account/ProviderConnectionCard.cpp',
     'box->setDefaultButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/account/ProviderConnectionCard.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/account/ProviderConnectionCard.h',
     'QPointer<QMessageBox> m_confirm;'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'QMessageBox* confirmDestructive(QWidget* parent, const QString& question, const QString& message,'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'auto* box = new QMessageBox(parent ? parent->window() : nullptr);'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'box->setIcon(QMessageBox::Warning);'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'QPushButton* confirm = box->addButton(action, QMessageBox::DestructiveRole);'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'box->addButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'box->setDefaultButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'QObject::connect(box, &QMessageBox::finished, box,'): 'messagebox',
    ('ui/admin/ConfirmDialog.cpp',
     'QMessageBox* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm)'): 'messagebox',
    ('ui/admin/ConfirmDialog.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/admin/ConfirmDialog.h',
     'QMessageBox* confirmDestructive(QWidget* parent, const QString& question, const QString& message,'): 'messagebox',
    ('ui/admin/ConfirmDialog.h',
     'QMessageBox* confirmInviteReset(QWidget* parent, const QString& boardName, std::function<void()> onConfirm);'): 'messagebox',
    ('ui/admin/ShareBoardSheet.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/admin/ShareBoardSheet.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/admin/ShareBoardSheet.h',
     'QPointer<QMessageBox> m_confirmation;'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     'auto* box = new QMessageBox(QMessageBox::NoIcon, Tr::tr("About Zelvane"), QStringLiteral("Zelvane"),'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     'QMessageBox::NoButton, window);'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     'legal = box->addButton(Tr::tr("Legal and Privacy"), QMessageBox::ActionRole);'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     'box->setDefaultButton(box->addButton(QMessageBox::Close));'): 'messagebox',
    ('ui/shell/AppMenus.cpp',
     'connect(box, &QMessageBox::finished, this, [this, box, legal] {'): 'messagebox',
    ('ui/shell/AppMenus.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/shell/AppMenus.h',
     'QPointer<QMessageBox> m_about;'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     'auto* box = new QMessageBox(QMessageBox::Question, QApplication::applicationDisplayName(),'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     'Tr::tr("Join board?"), QMessageBox::NoButton, this);'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     'QPushButton* join = box->addButton(Tr::tr("Join Board"), QMessageBox::AcceptRole);'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     'QPushButton* cancel = box->addButton(Tr::tr("Cancel"), QMessageBox::RejectRole);'): 'messagebox',
    ('ui/shell/MainWindow.cpp',
     'connect(box, &QMessageBox::finished, this, [this, box, join, &app] {'): 'messagebox',
    ('ui/shell/MainWindow.h',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/shell/MainWindow.h',
     'QPointer<QMessageBox> m_joinQuestion;'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'auto* box = new QMessageBox(m_list.window());'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'box->setIcon(QMessageBox::Warning);'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'QPushButton* remove = box->addButton(Tr::tr("Delete Folder"), QMessageBox::DestructiveRole);'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'box->addButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'box->setDefaultButton(QMessageBox::Cancel);'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.cpp',
     'connect(box, &QMessageBox::finished, this, [this, box, remove, folderID = folder.id] {'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.h',
     'class QMessageBox;'): 'messagebox',
    ('ui/sidebar/OrganizedBoardListActions.h',
     'QPointer<QMessageBox> m_deleteConfirmation;'): 'messagebox',
    ('ui/task/CardReviewerPicker.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/task/CardReviewerPicker.cpp',
     'auto* box = new QMessageBox(QMessageBox::Warning, Tr::tr("Could not save reviewers"),'): 'messagebox',
    ('ui/task/CardReviewerPicker.cpp',
     'Tr::tr("Could not save reviewers"), QMessageBox::Ok,'): 'messagebox',
    ('ui/task/TaskPreviewView.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/task/TaskPreviewView.cpp',
     'auto* box = new QMessageBox(QMessageBox::Warning, Tr::tr("Could not save reviewers"),'): 'messagebox',
    ('ui/task/TaskPreviewView.cpp',
     'm_reviewerError.value_or(QString()), QMessageBox::Ok, window());'): 'messagebox',
    ('ui/task/TaskPreviewView.cpp',
     'connect(box, &QMessageBox::finished, this, [this] { m_reviewerError.reset(); });'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     '#include <QMessageBox>'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'auto* box = new QMessageBox(QMessageBox::Warning, Tr::tr("Delete this task permanently?"), QString(),'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'QMessageBox::NoButton, this);'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'QPushButton* remove = box->addButton(Tr::tr("Delete Task"), QMessageBox::DestructiveRole);'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'box->addButton(Tr::tr("Cancel"), QMessageBox::RejectRole);'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'connect(box, &QMessageBox::buttonClicked, this, [controller, remove](QAbstractButton* button) {'): 'messagebox',
    ('ui/workspace/FullTaskView.cpp',
     'connect(box, &QMessageBox::finished, this, [controller] {'): 'messagebox',
    # Rings drawn on any focus: being moved to FocusRing.
    ('ui/board/ColumnCardList.cpp',
     'if (const int current = currentCard(); current >= 0 && m_currentRingShown && hasFocus())'): 'hasfocus',
    ('ui/board/GridBoardView.cpp',
     'if (const int current = cardIndex(m_current); current >= 0 && m_currentRingShown && hasFocus())'): 'hasfocus',
    ('ui/pullrequests/PullRequestPickerFace.cpp',
     'if (hasFocus()) {'): 'hasfocus',
    # Texts given a theme colour of the palette they were made in: being
    # given their roles, read as they paint.
    ('ui/workspace/ChangedFilesCard.cpp',
     'Text(QStringLiteral("+") + QString::number(*file.additions), Theme::success(pal))'): 'frozen',
    ('ui/workspace/ChangedFilesCard.cpp',
     'Text(QStringLiteral("-") + QString::number(*file.deletions), Theme::destructive(pal))'): 'frozen',
    ('ui/workspace/CommentRow.cpp',
     'header->addWidget(Text(*when, Theme::muted(pal)).font(caption()).make());'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'QLabel* label = Text(message, Theme::muted(palette)).font(callout()).wrap().make();'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'm_commentingAs = Text(QString(), Theme::muted(pal)).font(caption()).wrap().make();'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'm_result = Text(QString(), Theme::warning(pal)).font(callout()).wrap().make();'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'm_error = Text(QString(), Theme::destructive(pal)).font(caption()).wrap().make();'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'm_review->addWidget(Text(Tr::tr("Connect the provider in Git Connect to review and manage this PR."),'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'Text(Tr::tr("Choose what to send"), Theme::muted(pal)).font(caption(QFont::DemiBold)).make());'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'row->addWidget(Text(Tr::tr("Loading comments…"), Theme::muted(pal)).font(callout()).make());'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     '{Text(Tr::tr("No comments yet"), Theme::ink(pal)).font(callout(QFont::Medium)).wrap().make(),'): 'frozen',
    ('ui/workspace/DiscussionCard.cpp',
     'Text(Tr::tr("Be the first to add a comment."), Theme::muted(pal))'): 'frozen',
    ('ui/workspace/FullTaskToolbar.cpp',
     'm_message = Text(QString(), Theme::muted(palette())).font(FullTaskWidgets::caption()).make();'): 'frozen',
    ('ui/workspace/FullTaskView.cpp',
     'm_error = Text(QString(), Theme::destructive(palette())).font(callout()).wrap().make();'): 'frozen',
    ('ui/workspace/FullTaskWidgets.cpp',
     'Text(title.toUpper(), Theme::muted(palette)).font(caption2(QFont::DemiBold)).wrap().make());'): 'frozen',
    ('ui/workspace/FullTaskWidgets.cpp',
     'QLabel* v = Text(value, Theme::ink(palette)).font(callout()).wrap().selectable().make();'): 'frozen',
    ('ui/workspace/FullTaskWidgets.cpp',
     'QLabel* titleLabel = Text(title.toUpper(), Theme::muted(palette)).font(caption2(QFont::Medium)).make();'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'row->addWidget(Text(Tr::tr("Loading pull request…"), Theme::muted(palette())).font(callout()).make());'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'QLabel* none = Text(Tr::tr("No GitHub PR linked"), Theme::ink(pal)).font(callout(QFont::Medium)).make();'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'content()->addWidget(Text(Tr::tr("Unable to load PR information"), Theme::ink(pal))'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'QLabel* reason = Text(controller().workspace().prError().value_or('): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'title->addWidget(Text(QStringLiteral("#") + QString::number(*pr.number), Theme::muted(pal))'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'QLabel* name = Text(pr.title.value_or(Tr::tr("Pull request")), Theme::ink(pal))'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'row->addWidget(Text(QStringLiteral("→"), Theme::muted(pal)).font(caption()).make());'): 'frozen',
    ('ui/workspace/PullRequestCard.cpp',
     'Text(Tr::tr("Opened by ") + *pr.author->login, Theme::muted(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskDetailsCard.cpp',
     'm_checklistError = Text(QString(), Theme::destructive(pal)).font(caption()).wrap().make();'): 'frozen',
    ('ui/workspace/TaskDetailsCard.cpp',
     'QLabel* progress = Text(Tr::tr("%1 of %2 done").arg(done).arg(items.size()), Theme::muted(pal))'): 'frozen',
    ('ui/workspace/TaskHeaderCard.cpp',
     'content()->addWidget(Text(board, Theme::muted(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'Text(m_controller.boardName().isEmpty() ? Tr::tr("Brevant board") : m_controller.boardName(),'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'people->addWidget(Text(Tr::tr("No assignees yet."), Theme::muted(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'Text(LongText::forWrappingLabel(m.name.value_or(m.email.value_or(Tr::tr("Member")))),'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'QLabel* more = Text(QStringLiteral("+") + QString::number(assignees.size() - longestPeopleList),'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'Text(Tr::tr("No interactions yet."), Theme::muted(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'people->addWidget(Text(person.name, Theme::ink(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'signals_->addWidget(Text(QString::number(*rating->value) + QStringLiteral(" / ") +'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'Text(*stats->contributor->name, Theme::ink(pal)).font(callout(QFont::Medium)).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'signals_->addWidget(Text(rating && rating->confidence == QStringLiteral("github")'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'signals_->addWidget(Text(*rating->explanation, Theme::muted(pal)).font(caption()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'labels->addWidget(Text(Tr::tr("No labels yet."), Theme::muted(pal)).font(callout()).wrap().make());'): 'frozen',
    ('ui/workspace/TaskSummarySidebar.cpp',
     'progress->addWidget(Text(Tr::tr("Checklist %1/%2").arg(done).arg(items.size()), Theme::ink(pal))'): 'frozen',
}


# Comments, raw strings, strings and character literals, in one pass.
TOKEN = re.compile(
    r"//[^\n]*|/\*.*?\*/"
    r'|(?<![\w])(?:u8|u|U|L)?R"(?P<delimiter>[^(\s]{0,16})\(.*?\)(?P=delimiter)"'
    r'|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"'
    r"|(?<![\w])(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'",
    re.S,
)


def blank_comments(text, keep_strings):
    """The text with comments (and, unless kept, the insides of string and
    character literals) replaced by spaces, so that lines and columns stay."""

    def blank(m):
        token = m.group(0)
        if token.startswith("/"):
            return re.sub(r"[^\n]", " ", token)
        if keep_strings:
            return token
        quote = token.index(token[-1])
        return token[: quote + 1] + re.sub(r"[^\n]", " ", token[quote + 1 : -1]) + token[-1]

    return TOKEN.sub(blank, text)


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def matching(text, open_at):
    """The offset just past the bracket that closes the one at open_at."""
    pairs = {"(": ")", "{": "}"}
    opener, closer = text[open_at], pairs[text[open_at]]
    depth = 0
    for k in range(open_at, len(text)):
        if text[k] == opener:
            depth += 1
        elif text[k] == closer:
            depth -= 1
            if depth == 0:
                return k + 1
    return len(text)


# A member function defined at the start of a line: "Type Class::name(".
DEFINITION = re.compile(r"^[A-Za-z_][\w:<>,\s\*&]*?\b(\w+)::(~?\w+)\s*\(", re.M)
STATIC_COROUTINE = re.compile(r"\bstatic\s+QCoro::Task<.*?>\s+(\w+)\s*\(")
CLASS = re.compile(r"^(?:class|struct)\s+(\w+)\b[^;]*$", re.M)


def static_coroutines(header_text):
    """Class::name of the static member coroutines a header declares."""
    names = set()
    classes = [(m.start(), m.group(1)) for m in CLASS.finditer(header_text)]
    for m in STATIC_COROUTINE.finditer(header_text):
        owner = [name for start, name in classes if start < m.start()]
        if owner:
            names.add(owner[-1] + "::" + m.group(1))
    return names


def function_spans(code):
    """(start, end, Class::name) of each member function defined in code."""
    spans = []
    for m in DEFINITION.finditer(code):
        paren = m.end() - 1
        after = matching(code, paren)
        brace = code.find("{", after)
        semicolon = code.find(";", after)
        if brace < 0 or (0 <= semicolon < brace and code[after:semicolon].strip() != ""):
            continue
        spans.append((m.start(), matching(code, brace), m.group(1) + "::" + m.group(2)))
    return spans


def check(src, only=()):
    src = Path(src)
    findings = []
    ui = src / "ui"
    files = [src / name for name in only] or sorted(p for p in src.rglob("*") if p.suffix in (".cpp", ".h"))
    # A class's header sits beside its source.
    statics = set()
    for folder in {path.parent for path in files if ui in path.parents}:
        for header in folder.glob("*.h"):
            statics |= static_coroutines(blank_comments(header.read_text(encoding="utf-8"), False))

    for path in files:
        relative = path.relative_to(src).as_posix()
        text = path.read_text(encoding="utf-8")
        code = blank_comments(text, keep_strings=False)
        literals = blank_comments(text, keep_strings=True)
        lines = text.split("\n")

        def report(offset, rule):
            number = line_of(code, offset)
            finding = f"{src.name}/{relative}:{number}: {rule}"
            if (relative, lines[number - 1].strip()) not in KNOWN and finding not in findings:
                findings.append(finding)

        if not relative.startswith("ui/kit/"):
            for m in re.finditer(r"\bQMessageBox\b", code):
                report(m.start(), "a QMessageBox outside ui/kit: ask and alert through the kit")
        if not relative.startswith("ui/"):
            continue

        spans = function_spans(code)

        def function_at(offset):
            inside = [name for start, end, name in spans if start <= offset < end]
            return inside[-1] if inside else None

        for m in re.finditer(r"\bco_await\b", code):
            if re.match(r"co_await\s+(?:[\w.>-]*(?:\.|->|::))?settle(?:With)?\s*\(", code[m.start() :]):
                continue
            function = function_at(m.start())
            if function in statics or function in UNSETTLED_WRITES:
                continue
            report(m.start(), f"an await outside settle in {function or 'a free function'}")

        # A field's text: what a field holds (text(), toPlainText(),
        # currentText()), or a screen's copy of it (a member, or one of the
        # edit panel's m_fields).
        for m in re.finditer(r"(?:\b(?:text|toPlainText|currentText)\(\)|\bm_fields\.\w+|\bm_\w+)\s*\.\s*trimmed\(\)", code):
            report(m.start(), "QString::trimmed() on a field's text: trim with core/text")

        for start, end, name in spans:
            if name.endswith("::paintEvent"):
                for m in re.finditer(r"\bhasFocus\s*\(", code[start:end]):
                    report(start + m.start(), "hasFocus() in a paintEvent: ask FocusRing whether a ring shows")
        for m in re.finditer(r"\bvoid\s+paintEvent\s*\([^)]*\)[^;{]*\{", code):
            body_end = matching(code, m.end() - 1)
            for f in re.finditer(r"\bhasFocus\s*\(", code[m.end() : body_end]):
                report(m.end() + f.start(), "hasFocus() in a paintEvent: ask FocusRing whether a ring shows")

        for m in re.finditer(r"\bText\s*\(", code):
            arguments = code[m.end() - 1 : matching(code, m.end() - 1)]
            if re.search(r"\bTheme::\w+\s*\(", arguments):
                report(m.start(), "a frozen theme colour: give Text the role (&Theme::x), read as it paints")

        for m in re.finditer(r'"(?:[^"\\\n]|\\.)*"', literals):
            if re.search(r"yyyy|\byy\b|MMM|\b[Hh]{1,2}:mm\b|\bdd[./-]MM\b|\bMM[./-]dd\b", m.group(0)):
                report(m.start(), "a literal date pattern: write dates with LocaleDates")
    return findings


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    findings = check(src, sys.argv[2:])
    for finding in findings:
        print(finding)
    if findings:
        print(f"check-rules: {len(findings)} finding(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
