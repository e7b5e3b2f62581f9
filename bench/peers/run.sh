#!/usr/bin/env bash
# Our glyph meshing against two JavaScript stroke libraries on the same four-stroke glyph:
# runs BM_RebuildGlyphLayers, then the peers right after it, and prints vertices per second
# and the ratio. The peers are installed from npm into a scratch folder, never into the repo.
#   bench/peers/run.sh [scratch folder]   (TRACELING_BENCH_BIN: a built traceling_bench)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="${1:-${TMPDIR:-/tmp}/traceling-peers}"
bin="${TRACELING_BENCH_BIN:-$root/build/bench/bench/traceling_bench}"

if [[ ! -x "$bin" ]]; then
  (cd "$root" && cmake --preset bench >/dev/null && cmake --build --preset bench -j4 --target traceling_bench)
fi
mkdir -p "$scratch"
if [[ ! -d "$scratch/node_modules/extrude-polyline" || ! -d "$scratch/node_modules/perfect-freehand" ||
      ! -d "$scratch/node_modules/earcut" ]]; then
  (cd "$scratch" && [[ -f package.json ]] || echo '{"private": true}' >"$scratch/package.json"
   cd "$scratch" && npm install --no-audit --no-fund --silent extrude-polyline perfect-freehand earcut >/dev/null)
fi

ours_json="$("$bin" --benchmark_filter='^BM_RebuildGlyphLayers$' --benchmark_format=json \
  --benchmark_min_time=1 2>/dev/null)"
peers_json="$(cd "$scratch" && node "$root/bench/peers/peers.js" \
  "$root/tests/data/render/demo_font.svg" four_4 0.1 0.5 1)"

OURS="$ours_json" PEERS="$peers_json" python3 - <<'PY'
import json, os
ours = json.loads(os.environ["OURS"])["benchmarks"][0]
peers = json.loads(os.environ["PEERS"])
rate = ours["vertices/s"]
print(f"{'mesher':<26}{'vertices':>9}{'us/rebuild':>12}{'M vertices/s':>14}{'ours/peer':>11}")
us = ours["real_time"] / (1000.0 if ours["time_unit"] == "ns" else 1.0)
print(f"{'traceling':<26}{int(ours['vertices']):>9}{us:>12.2f}{rate / 1e6:>14.1f}{'':>11}")
for p in peers["results"]:
    print(f"{p['name']:<26}{p['vertices']:>9}{p['usPerRebuild']:>12.2f}"
          f"{p['verticesPerSecond'] / 1e6:>14.1f}{rate / p['verticesPerSecond']:>10.2f}x")
print(f"points per stroke given to the peers: {peers['points']}")
PY
