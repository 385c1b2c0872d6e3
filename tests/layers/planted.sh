#!/usr/bin/env bash
# The layer check catches each kind of wrong-way include when it is planted in a
# small tree, and passes the same tree once the plant is gone.
set -uo pipefail
check="$1"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/engine/{core/detail,physics/detail,vehicle} "$tree"/game/taxi "$tree"/content/city "$tree"/app
echo '#include "engine/core/detail/EngineAccess.h"' > "$tree/engine/physics/Good.cpp"
echo '#include "engine/physics/detail/WorldImpl.h"' > "$tree/engine/physics/Own.cpp"
echo '#include <nlohmann/json.hpp>' > "$tree/app/Report.cpp"
"$check" "$tree" > /dev/null || { echo "a clean tree failed"; exit 1; }

status=0
plant() {  # plant FILE LINE: the check must fail and name FILE
    local file="$1" line="$2"
    echo "$line" > "$tree/$file"
    if out=$("$check" "$tree"); then
        echo "not caught: $file: $line"; status=1
    elif ! grep -q "$file" <<< "$out"; then
        echo "caught, but $file not named: $out"; status=1
    fi
    rm "$tree/$file"
}
plant engine/core/Up.h '#include "game/taxi/GamePlayScript.h"'
plant engine/core/Up2.cpp '#include "tools/autopilot/Autopilot.h"'
plant game/taxi/Up.cpp '#include "content/city/CityLayout.h"'
plant content/city/Up.cpp '#include "app/GameApp.h"'
plant engine/vehicle/Peek.cpp '#include "engine/physics/detail/WorldImpl.h"'
plant game/taxi/Peek.cpp '#include "engine/core/detail/EngineAccess.h"'
plant game/taxi/Lib.cpp '#include <btBulletDynamicsCommon.h>'
plant content/city/Lib.cpp '#include <SDL.h>'
plant app/Lib.cpp '#include <GLES3/gl3.h>'
plant game/taxi/Json.cpp '#include <nlohmann/json.hpp>'
"$check" "$tree" > /dev/null || { echo "the tree failed after the plants were removed"; exit 1; }
exit $status
