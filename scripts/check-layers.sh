#!/usr/bin/env bash
# Fails when a file of the core library (src/core) includes anything from the
# widget layer (src/ui), the executable (src/app) or a Qt Widgets header.
set -euo pipefail
src=${1:-"$(dirname "$0")/../src"}
qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)

widget_headers=()
for dir in "$qt"/QtWidgets "$qt"/QtMultimediaWidgets "$qt"/QtSvgWidgets; do
    [ -d "$dir" ] || continue
    for header in "$dir"/*; do widget_headers+=("$(basename "$header")"); done
done
pattern='#[[:space:]]*include[[:space:]]*[<"](ui/|app/|QtWidgets|QtMultimediaWidgets|QtSvgWidgets'
for header in "${widget_headers[@]}"; do pattern+="|${header//./\\.}[>\"]"; done
pattern+=')'

bad=$(grep -rnE "$pattern" "$src/core" || true)
if [ -n "$bad" ]; then
    echo "Core files must not include widgets or anything from src/ui or src/app:"
    echo "$bad"
    exit 1
fi
echo "src/core includes no widgets"
