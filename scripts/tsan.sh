#!/usr/bin/env bash
# Builds the tests of the code that runs on more than one thread with
# ThreadSanitizer (clang) in build/tsan and runs them: the device workers
# with the connection watcher and the card copy, the communication log and
# the device link, the folder gathering, and the dialogs the workers run in.
# Prints one line per test program; any race report fails the run, its
# report in build/tsan/logs.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/setup.sh"
build="$root/build/tsan"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=thread -O1" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" \
    -DRHYTHMORA_BENCH=OFF >/dev/null
cmake --build "$build" -t test_workflow test_device test_records test_ui_dialogs >/dev/null

export QT_QPA_PLATFORM=offscreen
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/scripts/tsan.supp"
mkdir -p "$build/logs"
failed=0
run() {
    local log="$build/logs/$1.log"
    if "$build/bin/$1" "${@:2}" >"$log" 2>&1; then
        echo "ok $1 $(sed -n 's/^\[  PASSED  \] //p' "$log")"
    else
        echo "FAIL $1: see $log"
        failed=1
    fi
}
run test_workflow
run test_device
run test_records --gtest_filter='RecordFolder*:ParallelFor*'
run test_ui_dialogs --gtest_filter='CopyExecDlgTest*:DeviceDialogsTest*'
((failed == 0))
