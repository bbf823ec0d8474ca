#!/usr/bin/env bash
# Builds the fuzz targets (the asan preset, clang) and runs each for a while:
#   scripts/fuzz.sh [seconds per target, default 60] [target ...]
# Each target starts from its regression inputs (fuzz/regressions/<target>/,
# every crash found so far) and seeds from the test fixtures; what it learns
# is kept in build-asan/fuzz-corpus/<target>/ for the next run. A crash stops
# the script and leaves the input as crash-* in build-asan/fuzz-findings/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
cd "$root"
cmake --preset asan >/dev/null
mapfile -t all < <(cd fuzz && ls fuzz_*.cpp | sed 's/\.cpp$//')
if (($#)); then targets=("$@"); else targets=("${all[@]}"); fi
cmake --build --preset asan --parallel "$(nproc)" --target "${targets[@]}"

fixtures=tests/fixtures
# Seeds per target: folders or files under tests/fixtures. The line target
# has none: its fixtures are tables of thousands of cases, and as inputs of
# 280 KB they slow it to a few runs a second; from nothing it reaches twice
# their coverage in the same time.
declare -A seeds=(
  [fuzz_text_decode]="encodings settings define"
  [fuzz_settings_files]="settings define"
  [fuzz_run_files]="listing/batch"
  [fuzz_listing_report]="inventory"
  [fuzz_auction_pages]="auction_pages"
  [fuzz_marketplace_page]="auction_pages"
  [fuzz_image]="images"
)

# Named outright: found on its own the symbolizer is refused and traces stay bare.
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[[ -n $symbolizer ]] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export QT_QPA_PLATFORM=offscreen
findings=$root/build-asan/fuzz-findings
mkdir -p "$findings"
for target in "${targets[@]}"; do
  corpus=$root/build-asan/fuzz-corpus/$target
  seed_dir=$root/build-asan/fuzz-seeds/$target
  rm -rf "$seed_dir"
  mkdir -p "$corpus" "$seed_dir"
  for seed in ${seeds[$target]:-}; do
    find "$fixtures/$seed" -type f -size -1024k -exec cp -t "$seed_dir" {} +
  done
  regressions=$root/fuzz/regressions/$target
  if [[ -d $regressions ]]; then
    # Every input that once crashed must pass as it is now.
    if ! "build-asan/fuzz/$target" "$regressions"/* >/dev/null 2>&1; then
      echo "$target: a regression input fails again:" >&2
      "build-asan/fuzz/$target" "$regressions"/* || true
      exit 1
    fi
  fi
  echo "== $target: ${seconds}s"
  # The targets work in a folder of their own, so the place for a failing
  # input is given whole; and a fuzzer that stops with an error fails the
  # script even when it could keep no input.
  status=0
  (cd "$findings" && "$root/build-asan/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" "$seed_dir" >"$findings/$target.log" 2>&1) || status=$?
  grep -E '^(stat::number_of_executed_units|==|SUMMARY|property broken|#[0-9]+ +DONE)' "$findings/$target.log" || true
  if ((status != 0)) || compgen -G "$findings/crash-*" >/dev/null || compgen -G "$findings/leak-*" >/dev/null ||
     compgen -G "$findings/timeout-*" >/dev/null || compgen -G "$findings/oom-*" >/dev/null; then
    echo "$target: found a failing input (exit $status), kept in $findings; the whole output in $findings/$target.log" >&2
    exit 1
  fi
done
