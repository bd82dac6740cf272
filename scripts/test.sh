#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test through CTest; fuzzes every
# reader of outside bytes briefly and runs the threaded tests under
# ThreadSanitizer; then builds the Debian package and runs it from a
# staging root.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/sanitize"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRHYTHMORA_SANITIZE=ON
cmake --build "$build"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
"$root/scripts/fuzz.sh" 15
"$root/scripts/tsan.sh"
"$root/scripts/package.sh"
