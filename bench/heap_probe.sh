#!/bin/bash
# The heap probe of load_bench (ZOR_LOAD_PROBE=bench/heap_probe.sh): at "before" it attaches
# heaptrack to the server, at "after" it stops the recording, so the heap's live blocks that
# the run left behind are the recording's leaks (heaptrack_print -l on the file). It notes the
# server's resident memory at both points and after a malloc_trim at "after" (the free heap the
# server still held). ZOR_PROBE_DIR (default /tmp/heap-probe) receives heap.*, and notes.txt.
set -u
point=$1 pid=$2
dir=${ZOR_PROBE_DIR:-/tmp/heap-probe}
mkdir -p "$dir"
rss() { awk '/VmRSS/ {print $2 " kB"}' "/proc/$pid/status"; }
case $point in
before)
    echo "before: $(rss)" >>"$dir/notes.txt"
    setsid heaptrack -o "$dir/heap" -p "$pid" >"$dir/heaptrack.log" 2>&1 &
    echo $! >"$dir/heaptrack.pid"
    for _ in $(seq 600); do
        grep -q "injection finished" "$dir/heaptrack.log" && exit 0
        sleep 0.1
    done
    exit 1
    ;;
after)
    echo "after: $(rss)" >>"$dir/notes.txt"
    gdb --batch-silent -n -iex "set auto-solib-add off" -p "$pid" -ex "sharedlibrary libheaptrack_inject" \
        -ex "call (void) heaptrack_stop()" -ex detach
    # heaptrack ends once its reader has the whole recording; it detaches with gdb of its own.
    tracker=$(cat "$dir/heaptrack.pid")
    for _ in $(seq 3000); do
        kill -0 "$tracker" 2>/dev/null || break
        sleep 0.1
    done
    gdb --batch-silent -n -p "$pid" -ex "call (int) malloc_trim(0)" -ex detach
    echo "after a trim: $(rss)" >>"$dir/notes.txt"
    exit 0
    ;;
esac
exit 2
