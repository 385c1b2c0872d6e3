#!/usr/bin/env bash
# Builds the fuzz targets of the parsers of outside input (clang, libFuzzer,
# ASan/UBSan) and runs each for a bounded time. Exits non-zero on any crash.
#   scripts/fuzz.sh [seconds-per-target]   (default 20)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
targets=(wav_fuzz input_script_fuzz nav_load_fuzz customisation_fuzz png_fuzz promo_descriptor_fuzz)
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)" --target "${targets[@]}"
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
for t in "${targets[@]}"; do
  bin=$(find build/fuzz -type f -name "$t" -perm -u+x | head -n 1)
  mkdir -p "$corpus/$t"
  extra=()
  # The nav and PNG targets seed their corpora with valid files (see NavLoadFuzz.cpp, PngFuzz.cpp).
  [[ $t == nav_load_fuzz || $t == png_fuzz ]] && extra=(--seed-corpus="$corpus/$t")
  # The customisation target starts from the files a real .NET writer produced.
  [[ $t == customisation_fuzz ]] && cp tests/io/nrbf/*.dat "$corpus/$t/"
  # The descriptor target starts from a well-formed descriptor.
  [[ $t == promo_descriptor_fuzz ]] && cp tests/promo/descriptor.json "$corpus/$t/"
  echo "fuzz: $t for ${seconds}s"
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0" "$bin" "${extra[@]}" -max_total_time="$seconds" \
    -max_len=65536 -print_final_stats=0 "$corpus/$t" >"$corpus/$t.log" 2>&1 || { tail -n 40 "$corpus/$t.log"; echo "fuzz: $t FAILED"; exit 1; }
done
echo "fuzz: all targets clean"
