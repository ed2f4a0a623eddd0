#!/bin/sh
# Compares the instance explorer's type counts of a model with web-ifc's lines grouped by type (names compared
# without case) and prints one JSON line: the types each reader lists and every difference. Run by hand (web-ifc
# comes from the npm registry into $ANCHORS_DIR, default ~/.cache/ifc-anchors, as ../shared/bench/anchors.sh
# installs it); needs the benchmark build (-DKESTREL_BENCH=ON) for build/bench/bench/explore_counts.
#   bench/explore_counts.sh FILE.ifc [BUILD_DIR]
set -e
export LC_ALL=C
FILE=$1
BUILD=${2:-build/bench}
[ -f "$FILE" ] || { echo "usage: explore_counts.sh FILE.ifc [BUILD_DIR]" >&2; exit 2; }
HERE=$(cd "$(dirname "$0")" && pwd)
# The peer runs in its own folder: the model by its absolute path.
FILE=$(cd "$(dirname "$FILE")" && pwd)/$(basename "$FILE")
DIR=${ANCHORS_DIR:-$HOME/.cache/ifc-anchors}
mkdir -p "$DIR"
if [ ! -d "$DIR/node_modules/web-ifc" ]; then
  (cd "$DIR" && npm init -y >/dev/null 2>&1 && npm install --silent web-ifc@0.0.81 >/dev/null 2>&1)
fi
cp "$HERE/webifc_counts.mjs" "$DIR/webifc_counts.mjs"
ours=$(mktemp)
theirs=$(mktemp)
trap 'rm -f "$ours" "$theirs"' EXIT
"$BUILD/bench/explore_counts" "$FILE" | awk '{ print toupper($1), $2 }' | sort > "$ours"
(cd "$DIR" && node webifc_counts.mjs "$FILE") | sort > "$theirs"
join -a1 -a2 -e0 -o 0,1.2,2.2 "$ours" "$theirs" | awk -v file="$FILE" '
  { types++; if ($2 != $3) { diff = diff sep "\"" $1 "\": [" $2 ", " $3 "]"; sep = ", "; n++ } }
  END { printf "{\"tool\": \"explore_counts\", \"file\": \"%s\", \"types\": %d, \"differences\": %d, \"ours_vs_webifc\": {%s}}\n", file, types, n, diff }'
