#!/usr/bin/env bash
# Checks that each layer includes only the layers below it, that no emission
# runs inside an error trap, and prints the libraries' link graph from CMake,
# one line of layers: core <- platform <- sizer <- document <- shell.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
above() {
  case "$1" in
    platform) echo 'sizer/|document/|shell/' ;;
    sizer) echo 'document/|shell/' ;;
    document) echo 'shell/' ;;
  esac
}
for layer in platform sizer document; do
  if git grep -nE "#include \"($(above "$layer"))" -- "$layer/"; then
    echo "$layer/ includes a layer above it" >&2
    status=1
  fi
done
# The core is built with QtCore alone; the rest of the platform with widgets.
if git grep -nE '#include <Q(Widget|Gui|Application|Painter)' -- platform/core/; then
  echo "the core includes more than QtCore" >&2
  status=1
fi
# Handlers catch their own errors (platform::guarded); nothing wraps an emit.
if git grep -nE '(try|dispatch)[^;]*emit|emit[^;]*catch' -- '*.cpp' '*.h'; then
  echo "an emission runs inside an error trap" >&2
  status=1
fi

build="${1:-build}"
if [ -f "$build/CMakeCache.txt" ]; then
  cmake --graphviz="$build/graph/targets.dot" "$build" >/dev/null
  python3 - "$build/graph/targets.dot" <<'PY'
import re, sys
text = open(sys.argv[1]).read()
names = {m[0]: m[1] for m in re.findall(r'"(node\d+)" \[ label = "([^"]+)"', text)}
links = sorted({(names[a], names[b]) for a, b in re.findall(r'"(node\d+)" -> "(node\d+)"', text)})
layers = ["oxbeam_core", "oxbeam_platform", "oxbeam_sizer", "oxbeam_document", "oxbeam_shell"]
for a, b in links:
    if a in layers and b in layers:
        print(f"{a} -> {b}")
        if layers.index(b) != layers.index(a) - 1:
            print(f"  {a} links {b}, which is not the layer right below it", file=sys.stderr)
            sys.exit(1)
PY
fi
exit "$status"
