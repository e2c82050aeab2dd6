#!/usr/bin/env bash
# Capture plus PNG file against scrot, on a fresh Xvfb for each screen size.
#   bench/run_capture_bench.sh [build dir] [runs] [earlier quorrel binary] [sizes...]
# Sizes default to 1280x720 1920x1080 3840x2160. Exits 1 when a goal is
# missed at any size.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
runs="${2:-15}"
earlier="${3:-}"
shift $(($# < 3 ? $# : 3))
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(1280x720 1920x1080 3840x2160)
status=0
for size in "${sizes[@]}"; do
  # Each size in a subshell of its own: its server stops when it ends.
  (
    source "$here/start_xvfb.sh"
    start_xvfb "${size}x24"
    "$build/bin/bench_capture_bench" "$build/bin/quorrel" "$runs" /usr/bin/scrot ${earlier:+"$earlier"}
  ) || status=1
  echo
done
exit "$status"
