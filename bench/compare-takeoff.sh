#!/bin/sh
# Compares the take-off tables of each model with the element quantities the peer reader web-ifc finds in the file
# (bench/compare_takeoff.py says which columns against which quantities, and how close). Differences with a known
# reason are listed in bench/takeoff-expected-differences.tsv; anything else fails. Run by hand (needs the network
# once: web-ifc is installed as ../shared/bench/anchors.sh installs it, into $ANCHORS_DIR).
#   compare-takeoff.sh [FILE.ifc ...]     (default: AC20-FZK-Haus.ifc and duplex.ifc of the shared models;
#                                          takeoff is looked for in $TAKEOFF, then build/bench/bench, build/release/bench)
set -e
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/.." && pwd)
TAKEOFF=${TAKEOFF:-$ROOT/build/bench/bench/takeoff}
[ -x "$TAKEOFF" ] || TAKEOFF=$ROOT/build/release/bench/takeoff
[ -x "$TAKEOFF" ] || { echo "compare-takeoff.sh: build takeoff first (KESTREL_BENCH=ON), or set TAKEOFF" >&2; exit 2; }
DIR=${ANCHORS_DIR:-$HOME/.cache/ifc-anchors}
mkdir -p "$DIR"
if [ ! -d "$DIR/node_modules/web-ifc" ]; then
  (cd "$DIR" && npm init -y >/dev/null 2>&1 && npm install --silent web-ifc@0.0.81 >/dev/null 2>&1)
fi
cp "$HERE/takeoff_peer.mjs" "$DIR/takeoff_peer.mjs"
[ $# -gt 0 ] || set -- "$ROOT/../shared/data/ifc/AC20-FZK-Haus.ifc" "$ROOT/../shared/data/ifc/duplex.ifc"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
status=0
for FILE in "$@"; do
  FILE=$(cd "$(dirname "$FILE")" && pwd)/$(basename "$FILE")
  echo "== $(basename "$FILE")"
  "$TAKEOFF" "$FILE" --dump >"$OUT/ours"
  (cd "$DIR" && node takeoff_peer.mjs "$FILE" 2>/dev/null) >"$OUT/peer"
  python3 "$HERE/compare_takeoff.py" "$OUT/ours" "$OUT/peer" "$FILE" "$HERE/takeoff-expected-differences.tsv" ||
    status=1
done
exit $status
