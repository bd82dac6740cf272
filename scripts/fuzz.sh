#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build/fuzz and runs each for SECONDS, one
# after the other. Prints one line per target and a summary; a finding (a
# crash, a sanitizer report, a broken check, an input that hangs) is kept
# in build/fuzz/findings and makes the exit status 1.
#
#   scripts/fuzz.sh SECONDS [TARGET...]     e.g. scripts/fuzz.sh 15 profile
#
# What a target finds grows its corpus in build/fuzz/corpus/TARGET, so the
# next run starts where this one stopped; the seeds come from the project's
# own builders, written afresh by every build.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [[ $# -lt 1 || ! "$1" =~ ^[0-9]+$ ]]; then
    echo "usage: scripts/fuzz.sh SECONDS [TARGET...]" >&2
    exit 2
fi
seconds="$1"
shift
"$root/scripts/setup.sh"
build="$root/build/fuzz"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DRHYTHMORA_FUZZ=ON >/dev/null
cmake --build "$build" >/dev/null

targets=("$@")
if ((${#targets[@]} == 0)); then
    for program in "$build"/bin/fuzz_*; do
        name="${program##*/fuzz_}"
        [[ "$name" == seeds ]] || targets+=("$name")
    done
fi

# The targets that need files make them below TMPDIR; a finding ends a
# target without its clean-up, so the whole folder goes at the end.
scratch="$(mktemp -d /dev/shm/rhythmora-fuzz.XXXXXX 2>/dev/null || mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

dictionary() {
    case "$1" in
    frame_std | frame_ext | sim_request) echo "$root/fuzz/frames.dict" ;;
    profile) echo "$root/fuzz/profile.dict" ;;
    language_file) echo "$root/fuzz/language.dict" ;;
    sim_state) echo "$root/fuzz/sim_state.dict" ;;
    esac
}

mkdir -p "$build/findings" "$build/logs"
passed=0
failed=0
for name in "${targets[@]}"; do
    program="$build/bin/fuzz_$name"
    if [[ ! -x "$program" ]]; then
        echo "FAIL $name: no such target"
        failed=$((failed + 1))
        continue
    fi
    corpus="$build/corpus/$name"
    log="$build/logs/$name.log"
    mkdir -p "$corpus"
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
        -artifact_prefix="$build/findings/$name-")
    dict="$(dictionary "$name")"
    [[ -n "$dict" ]] && options+=(-dict="$dict")
    if "$program" "${options[@]}" "$corpus" "$build/fuzz-seeds/$name" >"$log" 2>&1; then
        runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
        echo "ok $name (${runs:-0} runs)"
        passed=$((passed + 1))
    else
        finding="$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)"
        echo "FAIL $name: finding saved in ${finding:-$log (no input saved; see the log)}"
        failed=$((failed + 1))
    fi
done
echo "$passed passed, $failed failed"
((failed == 0))
