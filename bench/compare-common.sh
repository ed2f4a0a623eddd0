# What the peer comparisons share: sourced by compare.sh and compare-mesh.sh after they set FILE, RUNS, ANCHORS and
# OUT. run_beside CMD... runs the library's command and the peer readers RUNS times each on FILE, their JSON lines
# into $OUT/ours and $OUT/peers, and prints them.
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
field() { sed -n "s/.*\"$1\":\([0-9.]*\).*/\1/p"; }

run_beside() {
  : >"$OUT/ours"
  : >"$OUT/peers"
  i=0
  while [ "$i" -lt "$RUNS" ]; do
    "$@" >>"$OUT/ours"
    sh "$ANCHORS" "$FILE" >>"$OUT/peers"
    i=$((i + 1))
  done
  cat "$OUT/ours" "$OUT/peers"
}
