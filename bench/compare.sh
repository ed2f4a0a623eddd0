#!/bin/sh
# Opens FILE with the library's step_open and with the peer readers of ../shared/bench/anchors.sh (web-ifc and
# IFC++) in the same run, and prints their JSON lines and the ratios the targets are stated in.
#   compare.sh FILE [RUNS]      (step_open is looked for in $STEP_OPEN, then build/release/bench)
set -e
FILE=$1
RUNS=${2:-3}
[ -f "$FILE" ] || { echo "usage: compare.sh FILE.ifc [RUNS]" >&2; exit 2; }
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
STEP_OPEN=${STEP_OPEN:-$ROOT/build/release/bench/step_open}
[ -x "$STEP_OPEN" ] || { echo "compare.sh: build step_open first (KESTREL_BENCH=ON), or set STEP_OPEN" >&2; exit 2; }
ANCHORS=${ANCHORS:-$ROOT/../shared/bench/anchors.sh}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

. "$HERE/compare-common.sh"
run_beside "$STEP_OPEN" "$FILE" --write "$OUT/written.ifc"

bytes=$(head -1 "$OUT/ours" | field bytes)
parse=$(field parse_ms <"$OUT/ours" | median)
rss=$(field rss_mb <"$OUT/ours" | median)
wmbs=$(field write_mb_s <"$OUT/ours" | median)
webifc=$(grep '"web-ifc"' "$OUT/peers" | field open_ms | median)
ifcpp=$(grep '"ifc++"' "$OUT/peers" | field load_ms | median)
awk -v p="$parse" -v w="$webifc" -v c="$ifcpp" -v r="$rss" -v b="$bytes" -v m="$wmbs" 'BEGIN {
  printf "{\"median_parse_ms\":%.1f,\"median_webifc_open_ms\":%.1f,\"parse_over_webifc\":%.3f,", p, w, (w > 0 ? p / w : 0)
  printf "\"median_ifcpp_load_ms\":%.1f,\"parse_over_ifcpp\":%.3f,", c, (c > 0 ? p / c : 0)
  printf "\"rss_over_file\":%.2f,\"write_mb_s\":%.1f}\n", (b > 0 ? r * 1048576 / b : 0), m
}'
