#!/usr/bin/env bash
# Checks that includes point down the layers: engine/ < game/ < content/ <
# app/ and tools/. It fails, naming each offending line, when
#   - engine/ includes game/, content/, app/ or tools/;
#   - game/ includes content/, app/ or tools/;
#   - content/ includes app/ or tools/;
#   - a subsystem's private engine/<module>/detail/ header is included from
#     outside that module (the core's detail/ serves every engine module;
#     tests may reach any of them);
#   - a header of a library the engine wraps (physics, navigation, window and
#     GL, the store, fonts, images, web) is included above engine/. The JSON
#     reader may also serve app/ and tools/, which write reports.
# Usage: check-layers.sh [ROOT]   (default: the repo this script lives in)
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

wrapped='bt[A-Z]|Bullet|LinearMath/|Detour|Recast|SDL|GLES|GL/|EGL/|KHR/|sqlite3|ft2build|freetype|png\.h|curl/|zlib'
failures=0
report() { echo "layers: $1"; failures=$((failures + 1)); }

while IFS= read -r -d '' file; do
    top="${file%%/*}"
    while IFS= read -r hit; do
        line="${hit%%:*}"
        text="${hit#*:}"
        where="$file:$line: $text"
        case "$text" in
            *'#include "'*)
                target="${text#*\"}"
                target="${target%%\"*}"
                tlayer="${target%%/*}"
                case "$top/$tlayer" in
                    engine/game|engine/content|engine/app|engine/tools) report "engine reaches up: $where" ;;
                    game/content|game/app|game/tools) report "game reaches up: $where" ;;
                    content/app|content/tools) report "content reaches up: $where" ;;
                esac
                if [[ "$target" =~ ^engine/([a-z_]+)/detail/ ]]; then
                    module="${BASH_REMATCH[1]}"
                    if [ "$top" != tests ]; then
                        if [ "$top" != engine ]; then
                            report "private engine header outside engine/: $where"
                        elif [ "$module" != core ] && [[ "$file" != engine/"$module"/* ]]; then
                            report "another module's private header: $where"
                        fi
                    fi
                fi
                ;;
            *'#include <'*)
                target="${text#*<}"
                target="${target%%>*}"
                if [ "$top" != engine ] && [ "$top" != tests ] && [[ "$target" =~ ^($wrapped) ]]; then
                    report "a wrapped library's header above engine/: $where"
                fi
                if [[ "$target" == nlohmann/* ]] && { [ "$top" = game ] || [ "$top" = content ]; }; then
                    report "the JSON reader's header in $top/: $where"
                fi
                ;;
        esac
    done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file")
done < <(find engine game content app tools tests -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) -print0 2>/dev/null)

if [ "$failures" -gt 0 ]; then
    echo "layers: $failures wrong-way include(s)"
    exit 1
fi
echo "layers: every include points down"
