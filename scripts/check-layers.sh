#!/usr/bin/env bash
# Fails when the core library (src/core) reaches the widget layer: a core file
# that includes anything from src/ui or src/app (also through a relative path
# such as "../../ui/kit/Theme.h") or a Qt Widgets header, or a core library
# whose link line (in the build given as the second argument) names a widget
# library, also one that comes in through another target.
# Inside the widget layer, fails when an include points upward: ui/kit
# includes only itself; ui/screens (the makers' interface every area uses)
# only the kit; the feature areas never ui/shell; ui/shell only the kit,
# ui/screens and the sidebar it lays out, never a feature area (their screens
# reach it through the makers, which src/app installs); nothing under src/ui
# includes src/app.
# usage: check-layers.sh SRC_DIR [BUILD_DIR]
set -euo pipefail
src=$(realpath "${1:-"$(dirname "$0")/../src"}")
build=${2:-}
qt=$(qmake6 -query QT_INSTALL_HEADERS 2>/dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
status=0

widget_headers=()
for dir in "$qt"/QtWidgets "$qt"/QtMultimediaWidgets "$qt"/QtSvgWidgets; do
    [ -d "$dir" ] || continue
    for header in "$dir"/*; do widget_headers+=("$(basename "$header")"); done
done
pattern='#[[:space:]]*include[[:space:]]*[<"](ui/|app/|QtWidgets|QtMultimediaWidgets|QtSvgWidgets'
for header in "${widget_headers[@]}"; do pattern+="|${header//./\\.}[>\"]"; done
pattern+=')'

bad=$(grep -rnE "$pattern" "$src/core" || true)

# Relative includes: resolved against the including file's folder and against
# src/ (the include root), neither may land in src/ui or src/app.
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    rest=${hit#*:}
    line=${rest%%:*}
    target=$(sed -E 's/.*#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"${rest#*:}")
    for base in "$(dirname "$file")" "$src" "$src/core"; do
        resolved=$(realpath -m "$base/$target")
        case "$resolved" in
        "$src"/ui/* | "$src"/app/*)
            bad+=$'\n'"$file:$line: $target (resolves to ${resolved#"$src"/})"
            break
            ;;
        esac
    done
done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"][^">]*\.\./' "$src/core" || true)

if [ -n "$bad" ]; then
    echo "Core files must not include widgets or anything from src/ui or src/app:"
    echo "$bad" | sed '/^$/d'
    status=1
else
    echo "src/core includes no widgets"
fi

# Every include under src/ui of a project folder as "file:line:target", the
# target a path under src/ (a relative include resolved against the including
# file's folder).
ui_includes() {
    local hit file rest line target resolved
    local include='#[[:space:]]*include[[:space:]]*[<"]([^">]+)[">]'
    while IFS= read -r hit; do
        file=${hit%%:*}
        rest=${hit#*:}
        line=${rest%%:*}
        [[ ${rest#*:} =~ $include ]] || continue
        target=${BASH_REMATCH[1]}
        case "$target" in
        ./* | ../* | */../*)
            resolved=$(realpath -m "$(dirname "$file")/$target")
            target=${resolved#"$src"/}
            ;;
        esac
        echo "${file#"$src"/}:$line:$target"
    done < <(grep -rnE '#[[:space:]]*include[[:space:]]*[<"](ui/|app/|[^">]*\.\./|\./)' "$src/ui" || true)
}


upward=
while IFS= read -r hit; do
    [ -n "$hit" ] || continue
    file=${hit%%:*}
    target=${hit##*:}
    folder=${file#ui/}
    folder=${folder%%/*}
    case "$target" in
    app/*)
        upward+=$'\n'"$hit (src/app sits above every widget folder)"
        continue
        ;;
    ui/*) ;;
    *) continue ;;
    esac
    to=${target#ui/}
    to=${to%%/*}
    # The folders of src/ui a file of each folder may include.
    case "$folder" in
    kit) allowed="kit" ;;
    screens) allowed="kit screens" ;;
    shell) allowed="kit screens shell sidebar" ;;
    *) allowed="*" ;; # a feature area: anything of src/ui but ui/shell
    esac
    if [ "$allowed" = "*" ]; then
        [ "$to" = shell ] && upward+=$'\n'"$hit (a feature area must not include ui/shell)"
        continue
    fi
    case " $allowed " in
    *" $to "*) ;;
    *) upward+=$'\n'"$hit (ui/$folder may include only: $allowed)" ;;
    esac
done < <(ui_includes)

if [ -n "$upward" ]; then
    echo "Widget folders must include only the folders below them:"
    echo "$upward" | sed '/^$/d'
    status=1
else
    echo "src/ui includes point downward only"
fi

# The link line of the core library, as the build generated it.
if [ -n "$build" ]; then
    link=$(ninja -C "$build" -t commands zelvane_core 2>/dev/null | tail -n 1 || true)
    if [ -z "$link" ]; then
        echo "No link line for zelvane_core in $build"
        status=1
    elif grep -qE 'Widgets|libzelvane_ui' <<<"$link"; then
        echo "The core library links the widget layer:"
        tr ' ' '\n' <<<"$link" | grep -E 'Widgets|libzelvane_ui'
        status=1
    else
        echo "zelvane_core links no widgets"
    fi
fi
exit $status
