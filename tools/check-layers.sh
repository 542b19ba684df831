#!/usr/bin/env bash
# Checks the layers of the program and prints the libraries' link graph:
# - each folder includes only itself and the folders below it, in the order
#   of `order` below: the platform's core, the .ui format beside it, the
#   platform's other folders, then sizer/, document/, shell/ and main.cpp;
#   no program source includes tests/, bench/ or fuzz/;
# - the core and the format (the files that platform/core/CMakeLists.txt
#   and format/CMakeLists.txt list) include nothing of Qt beyond QtCore;
# - no emission runs inside an error trap (a try block, its handlers, or
#   the statement of `step` or `stepCondition`), however the code is laid
#   out over lines;
# - with a configured build (the folder given, build/ by default), each
#   library links only libraries below it, and each layer above the
#   platform only the one right below it, and the format.
# CMake itself accepts a cycle between static libraries; this script is
# what refuses one.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build}"
graph=""
if [ -f "$build/CMakeCache.txt" ]; then
  graph="$build/graph/targets.dot"
  cmake --graphviz="$graph" "$build" >/dev/null
fi

check=$(cat <<'PY'
import os, re, sys

# From the bottom up: each folder, its library, and whether it is a layer
# above the platform (which links only the one right below it).
order = [
    ("platform/core", "oxbeam_core"),
    ("format", "oxbeam_format"),
    ("platform/input", "oxbeam_input"),
    ("platform/display", "oxbeam_display"),
    ("platform/painting", "oxbeam_painting"),
    ("platform/controls", "oxbeam_controls"),
    ("platform/windows", "oxbeam_windows"),
    ("platform/accessible", "oxbeam_accessible"),
    (None, "oxbeam_platform"),
    ("sizer", "oxbeam_sizer"),
    ("document", "oxbeam_document"),
    ("shell", "oxbeam_shell"),
    ("main.cpp", None),
]
layers = ["oxbeam_platform", "oxbeam_sizer", "oxbeam_document", "oxbeam_shell"]
# Below every layer and linked by them past the order of the layers: the
# format, which knows no widget.
beside = ["oxbeam_format"]
rank = {folder: i for i, (folder, _) in enumerate(order) if folder}
aside = ("tests/", "bench/", "fuzz/")
files = [f for f in sys.stdin.read().split("\0") if f]
failed = False


def fault(message):
    global failed
    failed = True
    print(message, file=sys.stderr)


def folder_of(path):
    for folder in sorted(rank, key=len, reverse=True):
        if path == folder or path.startswith(folder + "/"):
            return folder
    return None


def code_only(text):
    """The text with comments, string and character literals blanked, line
    breaks kept, so that offsets still give line numbers."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            end = text.find(")" + m.group(1) + '"', i) if m else -1
            j = n if end < 0 else end + len(m.group(1)) + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isdigit():  # a digit separator
                out.append(c)
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + " " * (min(j, n) - i - 1) + (c if j < n else ""))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def closing(code, at, opening, close):
    """The offset just past the bracket that closes the one at `at`."""
    depth = 0
    for j in range(at, len(code)):
        if code[j] == opening:
            depth += 1
        elif code[j] == close:
            depth -= 1
            if depth == 0:
                return j + 1
    return len(code)


def traps(code):
    """The spans of the error traps in `code`."""
    spans = []
    for m in re.finditer(r"\btry\s*\{", code):
        end = closing(code, m.end() - 1, "{", "}")
        spans.append((m.start(), end))
        while True:
            handler = re.compile(r"\s*catch\s*\(").match(code, end)
            if not handler:
                break
            body = code.find("{", closing(code, handler.end() - 1, "(", ")"))
            end = closing(code, body, "{", "}")
            spans.append((handler.start(), end))
    for m in re.finditer(r"\b(?:step|stepCondition)\s*\(", code):
        spans.append((m.start(), closing(code, m.end() - 1, "(", ")")))
    return spans


for f in files:
    if f.startswith(aside):
        continue
    here = folder_of(f)
    if f.startswith("platform/") and not here:
        fault(f"{f}: every platform file belongs to one of its folders")
    text = open(f, encoding="utf-8").read()
    for lineno, line in enumerate(text.splitlines(), 1):
        m = re.match(r'\s*#\s*include\s*"([^"]+)"', line)
        if not m:
            continue
        name = m.group(1)
        target = name if os.path.exists(name) else os.path.normpath(os.path.join(os.path.dirname(f), name))
        if target.startswith(aside):
            fault(f"{f}:{lineno}: includes {name}, which is no part of the program")
            continue
        there = folder_of(target)
        if here and there and rank[there] > rank[here]:
            fault(f"{f}:{lineno}: {here} includes {there}, which lies above it")
    code = code_only(text)
    spans = traps(code)
    for m in re.finditer(r"\b(?:emit|Q_EMIT)\b", code):
        if any(start <= m.start() < end for start, end in spans):
            fault(f"{f}:{code.count(chr(10), 0, m.start()) + 1}: an emission runs inside an error trap")

# The core and the format are built with QtCore alone, from the files their
# CMake lists name.
for folder, library, what in (("platform/core", "oxbeam_core", "the core"), ("format", "oxbeam_format", "the format")):
    listing = open(os.path.join(folder, "CMakeLists.txt"), encoding="utf-8").read()
    m = re.search(r"add_library\(\s*" + library + r"\s+STATIC\s+([^)]*)\)", listing)
    sources = [os.path.join(folder, name) for name in m.group(1).split()] if m else []
    if not sources:
        fault(f"{folder}/CMakeLists.txt names no files of {library}")
    for f in files:
        if f.startswith(folder + "/") and f.endswith((".cpp", ".h")) and f not in sources:
            fault(f"{f}: lies in the folder of {what} but is no part of {library}")
    for f in sources:
        for lineno, line in enumerate(open(f, encoding="utf-8"), 1):
            if re.match(r"\s*#\s*include\s*<(Qt(Gui|Widgets)/|Q(Widget|Gui|Application|Painter|Image|Pixmap|Color|Cursor|Screen|Window))", line):
                fault(f"{f}:{lineno}: {what} includes more than QtCore")

if sys.argv[1]:
    text = open(sys.argv[1]).read()
    names = {m[0]: m[1] for m in re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text)}
    links = sorted({(names[a], names[b]) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text)})
    targets = [t for _, t in order if t]
    level = {t: i for i, t in enumerate(targets)}
    for a, b in links:
        if a not in level or b not in level:
            continue
        print(f"{a} -> {b}")
        if level[b] >= level[a]:
            fault(f"  {a} links {b}, which does not lie below it")
        elif a in layers[1:] and b not in beside and (b not in layers or layers.index(a) - layers.index(b) != 1):
            fault(f"  {a} links {b}, which is not the layer right below it")
    for t in targets:
        if t not in names.values():
            fault(f"there is no library {t} in the build")

sys.exit(1 if failed else 0)
PY
)
git ls-files -z -- '*.cpp' '*.h' | python3 -c "$check" "$graph"
