#!/usr/bin/env python3
"""Fails when code under src/ drops a QCoro::Task without awaiting it.

A task that nobody awaits or hands to runDetached may never run to its end,
and an exception it throws disappears without a trace. QCoro's Task cannot be
marked [[nodiscard]] from outside (an alias cannot carry the attribute), so
this check compiles every file of src/ once more, syntax only, against a copy
of the installed qcorotask.h whose Task is marked [[nodiscard]], and turns
the resulting warning into an error. Only the detach helper itself, whose job
is to let a task go, is left out.

usage: check-discarded-tasks.py BUILD_DIR SRC_DIR
"""
import concurrent.futures
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

# The one place allowed to let a task go.
EXEMPT = ("core/async/Detached.cpp",)


def find_qcoro_root(commands):
    for entry in commands:
        for match in re.finditer(r"-isystem\s+(\S*/qcoro6)/(?:QCoro|qcoro)\b", entry["command"]):
            return match.group(1)
    for candidate in ("/usr/include/qcoro6", "/usr/local/include/qcoro6"):
        if os.path.isdir(candidate):
            return candidate
    sys.exit("check-discarded-tasks: no QCoro headers found")


def make_nodiscard_copy(qcoro_root, target):
    if os.path.isdir(target):
        shutil.rmtree(target)
    shutil.copytree(qcoro_root, target, symlinks=False)
    header = os.path.join(target, "qcoro", "qcorotask.h")
    with open(header, encoding="utf-8") as f:
        text = f.read()
    marked, count = re.subn(r"^class Task \{", "class [[nodiscard]] Task {", text, flags=re.M)
    if count != 1:
        sys.exit("check-discarded-tasks: could not find the definition of QCoro::Task in " + header)
    with open(header, "w", encoding="utf-8") as f:
        f.write(marked)


def syntax_command(entry, qcoro_root, copy_root):
    args = shlex.split(entry["command"])
    out = [args[0]]
    skip = False
    for i, arg in enumerate(args[1:], start=1):
        if skip:
            skip = False
            continue
        # The output, and the precompiled header (made with the unmarked Task).
        if arg == "-o" or (arg == "-include" and i + 1 < len(args) and "cmake_pch" in args[i + 1]):
            skip = True
            continue
        if arg in ("-c", "-Winvalid-pch") or arg.startswith("-fsanitize") or arg.startswith("-Werror"):
            continue
        out.append(arg.replace(qcoro_root, copy_root))
    # A compiler launcher (ccache) is not wanted for a syntax-only pass.
    if os.path.basename(out[0]) == "ccache":
        out = out[1:]
    return out + ["-fsyntax-only", "-Wunused-result",
                  "-Werror=unused-result"]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    build_dir, src_dir = (os.path.abspath(p) for p in sys.argv[1:])
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        commands = json.load(f)
    qcoro_root = find_qcoro_root(commands)
    copy_root = os.path.join(build_dir, "nodiscard-qcoro", "qcoro6")
    make_nodiscard_copy(qcoro_root, copy_root)

    entries = []
    sources = 0
    for entry in commands:
        path = os.path.abspath(os.path.join(entry["directory"], entry["file"]))
        if re.search(r"/Unity/unity_[0-9]+_cxx\.cxx$", path):
            # A unity batch of a library: checked as a whole, it names the
            # file and line of each dropped task all the same.
            with open(path, encoding="utf-8") as f:
                included = re.findall(r'^#include "([^"]+)"', f.read(), flags=re.M)
            inside = [os.path.relpath(i, src_dir) for i in included if i.startswith(src_dir + os.sep)]
            if not inside:
                continue
            exempt = [i for i in inside if i in EXEMPT]
            if exempt:
                sys.exit("check-discarded-tasks: " + ", ".join(exempt) + " must be left out of unity batches")
            entries.append((os.path.relpath(path, build_dir), entry))
            sources += len(inside)
            continue
        if not path.startswith(src_dir + os.sep) or not path.endswith(".cpp"):
            continue
        relative = os.path.relpath(path, src_dir)
        if relative in EXEMPT or "_autogen" in relative:
            continue
        entries.append((relative, entry))
        sources += 1
    if not entries:
        sys.exit("check-discarded-tasks: no source files of " + src_dir + " in the compile commands")

    def check(item):
        relative, entry = item
        result = subprocess.run(syntax_command(entry, qcoro_root, copy_root), cwd=entry["directory"],
                                capture_output=True, text=True)
        return relative, result.returncode, result.stderr

    failures = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for relative, code, stderr in pool.map(check, sorted(entries, key=lambda e: e[0])):
            if code != 0:
                failures += 1
                lines = [l for l in stderr.splitlines() if "error" in l]
                print("\n".join(lines) if lines else stderr.strip())
    if failures:
        print(f"check-discarded-tasks: {failures} file(s) drop a QCoro::Task; await it or pass it to runDetached")
        return 1
    print(f"check-discarded-tasks: {sources} files, no dropped task")
    return 0


if __name__ == "__main__":
    sys.exit(main())
