#!/usr/bin/env bash
# Builds, starts the simulated register on a pseudo-terminal and talks to it.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-0}" = 1 ] || scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target ecr-sim ecrcmd
demo=$(mktemp -d)
build/sim/ecr-sim --link "$demo/ttyECR" >"$demo/sim.out" &
sim=$!
trap 'kill $sim 2>/dev/null; wait $sim 2>/dev/null; rm -rf "$demo"' EXIT
for _ in $(seq 50); do [ -e "$demo/ttyECR" ] && break; sleep 0.1; done
printf 'open_port;1;115200;\nget_soft_version;\nget_status;\nclose_port;\n' |
  build/tools/ecrcmd --device "$demo/ttyECR"
