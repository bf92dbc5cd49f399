#!/usr/bin/env bash
# Runs every libFuzzer target of a ZOR_FUZZ build for a set time each and prints one line
# per target: executions, coverage (edges and features) and the finding, if any.
#   fuzz/zor_fuzzall.sh <build-dir> <seconds> [target...]
# Corpora grow under <build-dir>/fuzz/corpus/<target>; crash inputs land in
# <build-dir>/fuzz/crashes/<target>/. Copy one into fuzz/regressions/<target>/ once fixed.
# FUZZ_FLAGS adds libFuzzer flags to every target: -detect_leaks=0 skips the leak check after
# each input that kept memory, which on the targets that keep a server between inputs scans
# that whole server each time.
set -u
build=$1
seconds=$2
shift 2
# The bound of a target's fixture start (FUZZ_START_LIMIT seconds, 600 by default).
start_limit=${FUZZ_START_LIMIT:-600}
root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute: the targets on a core work in their copy of the sample while an input runs, and a
# crash input is written from inside it.
out=$(cd "$build" && pwd)/fuzz
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
# The script pool hands out blocks one tag byte past their start, so the pointers inside
# Lua's objects sit at odd addresses: the leak checker must look at unaligned words too.
export LSAN_OPTIONS=${LSAN_OPTIONS:-use_unaligned=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# The seed writer runs the fuzz server's cores too, under the same options.
rm -rf "$out/seeds"
"$out/zor_fuzzseeds" "$out/seeds" "$root/sample" || exit 1
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for b in "$out"/fuzz_*; do targets+=("$(basename "$b" | sed 's/^fuzz_//')"); done
fi
failed=0
printf '%-14s %12s %8s %8s  %s\n' target executions edges features result
for t in "${targets[@]}"; do
    mkdir -p "$out/corpus/$t" "$out/crashes/$t" "$out/logs"
    log=$out/logs/$t.log
    dirs=("$out/corpus/$t" "$out/seeds/$t")
    [ -d "$root/fuzz/regressions/$t" ] && dirs+=("$root/fuzz/regressions/$t")
    # The fixture of a target (a fuzz server, a stocked world) starts in its initialisation, before
    # libFuzzer prints its seed line: the inputs' time runs from that line, the fixture's start
    # (slow on a busy machine) is bounded by start_limit apart, and an input's own -timeout
    # never includes it. At the end an interrupt stops the target with its final stats and
    # libFuzzer's exit status of an interrupted run (72).
    # shellcheck disable=SC2086 # FUZZ_FLAGS is a list of flags
    "$out/fuzz_$t" ${FUZZ_FLAGS:-} -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/crashes/$t/" "${dirs[@]}" >"$log" 2>&1 &
    pid=$!
    started=0
    for ((waited = 0; waited < start_limit; ++waited)); do
        grep -q '^INFO: Seed:' "$log" && { started=1; break; }
        kill -0 "$pid" 2>/dev/null || break
        sleep 1
    done
    for ((ran = 0; started && ran < seconds; ++ran)); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 1
    done
    interrupted=0
    kill -INT "$pid" 2>/dev/null && interrupted=1
    wait "$pid"
    rc=$?
    [ $interrupted -eq 1 ] && [ $rc -eq 72 ] && rc=0
    [ $started -eq 1 ] || { echo "the fixture did not start within $start_limit s" >>"$log"; rc=1; }
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
    edges=$(echo "$cov" | awk '{print $2}')
    features=$(echo "$cov" | awk '{print $4}')
    result=clean
    if [ $rc -ne 0 ]; then
        result="FINDING (see $log)"
        failed=1
    fi
    printf '%-14s %12s %8s %8s  %s\n' "$t" "${execs:-?}" "${edges:-?}" "${features:-?}" "$result"
done
exit $failed
