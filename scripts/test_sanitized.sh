#!/usr/bin/env bash
# Builds torineo with clang under AddressSanitizer + UndefinedBehaviorSanitizer
# into ./build-asan (the asan preset) and runs every test there, the windows
# and the whole program included. Leaks are checked everywhere but in the
# whole-program tests, which kill the program on purpose.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset asan >/dev/null
cmake --build --preset asan --parallel "$(nproc)"
cd build-asan
# Named outright: found on its own the symbolizer is refused and traces stay bare.
symbolizer=$(command -v llvm-symbolizer-16 || command -v llvm-symbolizer || true)
[[ -n $symbolizer ]] && export ASAN_SYMBOLIZER_PATH=$symbolizer
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure --parallel "$(nproc)" "$@"
