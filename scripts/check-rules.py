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
  - QString::trimmed() (or simplified() then trimmed or tested) on a
    field's text, or on a local copy of it (core/text says what is blank);
  - hasFocus() inside a paintEvent, or in a function of the same file that
    a paintEvent calls (FocusRing says when a ring shows);
  - a QMessageBox outside ui/kit, or a QDialog made or a QInputDialog used
    there (the kit's questions, alerts and sheets);
  - a frozen theme colour: a text made with Text(..., Theme::x(palette)), or
    a colour read from the theme into a variable that a lambda uses later:
    either keeps the colour of the palette it was read in;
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
            for m in re.finditer(
                r"\bQInputDialog\b|\bnew\s+QDialog\b|\bQDialog\s+\w+\s*[;({]|\bpublic\s+QDialog\b", code
            ):
                report(m.start(), "a dialog outside ui/kit: ask through the kit's sheets")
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
        field_text = r"(?:\b(?:text|toPlainText|currentText)\(\)|\bm_fields\.\w+|\bm_\w+)"
        # simplified() alone makes a one-line name; to ask whether it is blank
        # it is trimmed or tested too.
        trim = r"\s*\.\s*(?:trimmed\(\)|simplified\(\)\s*\.\s*(?:trimmed|isEmpty)\(\))"
        for m in re.finditer(field_text + trim, code):
            report(m.start(), "QString::trimmed() on a field's text: trim with core/text")
        # A local copy of a field's text, trimmed further down its function.
        for start, end, name in spans:
            body = code[start:end]
            for copy in re.finditer(r"\b(\w+)\s*(?:=|\{)\s*[^;{}=]*?" + field_text + r"\s*[;}]", body):
                for m in re.finditer(r"\b" + copy.group(1) + trim, body[copy.end() :]):
                    report(start + copy.end() + m.start(), "QString::trimmed() on a field's text: trim with core/text")


        # The functions a paintEvent reaches within this file, whatever their
        # depth: a ring drawn by a helper is still drawn while painting.
        by_name = {}
        for start, end, name in spans:
            by_name.setdefault(name.split("::")[-1], []).append((start, end))
        painting = [(start, end) for start, end, name in spans if name.endswith("::paintEvent")]
        reached = set(painting)
        while painting:
            start, end = painting.pop()
            for call in re.finditer(r"\b(\w+)\s*\(", code[start:end]):
                for span in by_name.get(call.group(1), []):
                    if span not in reached:
                        reached.add(span)
                        painting.append(span)
        for start, end in sorted(reached):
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
        # A colour read from the theme and kept by a lambda for later: the
        # lambda runs after the palette may have changed.
        for start, end, name in spans:
            body = code[start:end]
            for colour in re.finditer(r"\b(\w+)\s*(?:=|\{|\()\s*Theme::\w+\s*\(", body):
                after = body[colour.end() :]
                for lam in re.finditer(r"\[([^\[\]]*)\]\s*(?:\([^()]*\)\s*)?(?:mutable\s*)?\{", after):
                    inside = after[lam.end() - 1 : matching(after, lam.end() - 1)]
                    if re.search(r"\b" + colour.group(1) + r"\b", lam.group(1) + inside):
                        report(start + colour.end() + lam.start(),
                               "a frozen theme colour: a lambda keeps a colour read before, read it as it paints")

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
