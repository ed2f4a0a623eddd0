#!/bin/sh
# Meshes FILE with the library's mesh_model and with web-ifc and IFC++ (../shared/bench/anchors.sh) in the same
# run, RUNS times each, and prints their JSON lines, the medians and the ratios the targets are stated in.
#   compare-mesh.sh FILE [RUNS]      (mesh_model is looked for in $MESH_MODEL, then build/release/bench)
set -e
FILE=$1
RUNS=${2:-3}
[ -f "$FILE" ] || { echo "usage: compare-mesh.sh FILE.ifc [RUNS]" >&2; exit 2; }
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
MESH_MODEL=${MESH_MODEL:-$ROOT/build/release/bench/mesh_model}
[ -x "$MESH_MODEL" ] || { echo "compare-mesh.sh: build mesh_model first (KESTREL_BENCH=ON), or set MESH_MODEL" >&2; exit 2; }
ANCHORS=${ANCHORS:-$ROOT/../shared/bench/anchors.sh}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

. "$HERE/compare-common.sh"
run_beside "$MESH_MODEL" "$FILE"

bytes=$(head -1 "$OUT/ours" | field bytes)
open=$(field open_ms <"$OUT/ours" | median)
mesh=$(field mesh_ms <"$OUT/ours" | median)
rss=$(field rss_mb <"$OUT/ours" | median)
meshed=$(head -1 "$OUT/ours" | field products_meshed)
threads=$(field threads <"$OUT/ours" | median)
grep '"web-ifc"' "$OUT/peers" >"$OUT/webifc" || true
wopen=$(field open_ms <"$OUT/webifc" | median)
wmesh=$(field mesh_ms <"$OUT/webifc" | median)
wmeshes=$(head -1 "$OUT/webifc" | field meshes)
awk -v o="$open" -v m="$mesh" -v wo="$wopen" -v wm="$wmesh" -v r="$rss" -v b="$bytes" -v p="$meshed" \
    -v wp="$wmeshes" -v t="$threads" 'BEGIN {
  printf "{\"median_open_ms\":%.1f,\"median_mesh_ms\":%.1f,\"median_webifc_open_ms\":%.1f,", o, m, wo
  printf "\"median_webifc_mesh_ms\":%.1f,\"total_over_webifc\":%.3f,", wm, (wo + wm > 0 ? (o + m) / (wo + wm) : 0)
  printf "\"rss_over_file\":%.2f,\"threads\":%d,", (b > 0 ? r * 1048576 / b : 0), t
  printf "\"products_meshed\":%d,\"webifc_meshes\":%d,\"meshed_over_webifc\":%.3f}\n", p, wp, (wp > 0 ? p / wp : 0)
}'
