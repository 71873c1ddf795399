#!/usr/bin/python3
# Walks what a screen reader can reach of one running application over
# AT-SPI and prints each control that would be heard wrongly, one line each:
#
#     /usr/bin/python3 scripts/atspi-walk.py <process id>
#
# Every focusable control on show must have a name and a role a reader
# presents as a control (not "filler" or "panel"); a combo box must read a
# value (its text or a selected entry); a description must not restate the
# name (a tooltip or placeholder heard as a second name); and at most one object that
# is not a list's item may be focused. The last line says how many controls
# were walked ("walked N"). Lines of faults begin with "fault:".

import sys
import time
import unicodedata

import pyatspi

PID = int(sys.argv[1])
# Roles a reader presents as something to act on or read.
CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
    pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_LIST_ITEM,
    pyatspi.ROLE_TABLE, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE, pyatspi.ROLE_TREE_ITEM,
    pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_PAGE_TAB_LIST, pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU,
    pyatspi.ROLE_MENU_BAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_LINK,
    pyatspi.ROLE_DIALOG, pyatspi.ROLE_TOOL_BAR, pyatspi.ROLE_DOCUMENT_FRAME,
    pyatspi.ROLE_DOCUMENT_TEXT, pyatspi.ROLE_SCROLL_BAR,
}
# Text a reader reads as it is: a label whose text can be selected by the
# pointer takes the click focus, and so is focusable, but is no control.
TEXT_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_HEADING, pyatspi.ROLE_STATIC, pyatspi.ROLE_PARAGRAPH}
# A list's item is focused beside its list: the one focus is the item.
ITEM_ROLES = {pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM,
              pyatspi.ROLE_PAGE_TAB, pyatspi.ROLE_MENU_ITEM}
# Painted lists can hold thousands of items: their first ones stand for all.
ITEMS_WALKED = 40
MAX_OBJECTS = 3000


def plain(text):
    text = unicodedata.normalize("NFKC", text or "").casefold().strip()
    return text.rstrip(" .:…").strip()


# Roles whose description a reader leaves unsaid when the name holds it, as
# it names them first everywhere (Orca: on focus and on "where am I"); of
# these Qt itself answers the description with the tooltip or placeholder.
NAME_FIRST_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY,
                    pyatspi.ROLE_PASSWORD_TEXT}


def restates(description, name, role):
    # Heard as a second name, give or take an ellipsis: Orca reads a combo
    # box's description after its value, and on "where am I" every one a
    # role's format does not name first.
    if not description:
        return False
    if role in NAME_FIRST_ROLES and description.casefold() in name.casefold():
        return False
    return plain(description) == plain(name)


def composite(obj, role):
    # One Tab stop over painted controls (a row of chips): the group takes
    # the keyboard and hands the focus on to its control, which is heard.
    if role not in (pyatspi.ROLE_PANEL, pyatspi.ROLE_GROUPING) or not (obj.name or "").strip():
        return False
    for i in range(min(obj.childCount, ITEMS_WALKED)):
        child = obj.getChildAtIndex(i)
        if child is not None and child.getRole() in CONTROL_ROLES:
            return True
    return False


def combo_value(obj):
    try:
        text = obj.queryText()
        value = text.getText(0, text.characterCount)
        if value.strip():
            return value
    except NotImplementedError:
        pass
    for holder in [obj] + [obj.getChildAtIndex(0)] if obj.childCount else [obj]:
        try:
            selection = holder.querySelection()
            if selection.nSelectedChildren:
                return selection.getSelectedChild(0).name
        except NotImplementedError:
            pass
    # Qt's own convention: the picker named by its entry, labelled by a label.
    for relation in obj.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return obj.name
    return ""


def main():
    # An application registers with the bus a moment after it starts.
    app = None
    deadline = time.monotonic() + 20
    while app is None and time.monotonic() < deadline:
        for candidate in pyatspi.Registry.getDesktop(0):
            try:
                if candidate is not None and candidate.get_process_id() == PID:
                    app = candidate
                    break
            except Exception:
                continue
        if app is None:
            time.sleep(0.2)
    if app is None:
        print(f"fault: no application with process id {PID} on the accessibility bus")
        return
    walked = 0
    seen = 0
    focused = []
    stack = [(child, "") for child in app]
    while stack and seen < MAX_OBJECTS:
        obj, path = stack.pop()
        if obj is None:
            continue
        seen += 1
        try:
            states = obj.getState()
            if not states.contains(pyatspi.STATE_SHOWING):
                continue
            role = obj.getRole()
            name = obj.name or ""
            where = f"{path} > {obj.getRoleName()} '{name}'"
            if states.contains(pyatspi.STATE_FOCUSED) and role not in ITEM_ROLES:
                focused.append(where)
            if states.contains(pyatspi.STATE_FOCUSABLE) and role != pyatspi.ROLE_FRAME:
                walked += 1
                if not name.strip():
                    print(f"fault: no name: {where}")
                if role not in CONTROL_ROLES and role not in TEXT_ROLES and not composite(obj, role):
                    print(f"fault: role '{obj.getRoleName()}' is no control: {where}")
                if role == pyatspi.ROLE_COMBO_BOX and not combo_value(obj).strip():
                    print(f"fault: no value heard: {where}")
                if restates(obj.description, name, role):
                    print(f"fault: description '{obj.description}' restates the name: {where}")
            count = obj.childCount
            if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE):
                count = min(count, ITEMS_WALKED)
            short = f"{obj.getRoleName()} '{name[:30]}'"
            for i in range(count - 1, -1, -1):
                stack.append((obj.getChildAtIndex(i), short))
        except Exception:  # the object went while it was read
            continue
    if len(focused) > 1:
        print("fault: more than one object focused: " + " | ".join(focused))
    print(f"walked {walked}")


main()
