#!/usr/bin/env bash
# Builds the window program, starts the simulated register on a pseudo-terminal and opens the
# Russian build (--ua: the Ukrainian one) with a fresh settings file whose [Ports] section maps
# COM1 to the register. Press "Подключить" ("Підключити") to connect.
set -euo pipefail
cd "$(dirname "$0")/.."
lang=ru
for arg in "$@"; do
  case "$arg" in
    --ua) lang=ua ;;
    --ru) lang=ru ;;
    *) echo "usage: $0 [--ua]" >&2; exit 2 ;;
  esac
done
[ "${SKIP_DEPS:-0}" = 1 ] || scripts/install-deps.sh
build=${BUILD_DIR:-build}
if [ "${SKIP_BUILD:-0}" != 1 ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" --target ecr-sim "Q735Data_$lang"
fi

# Whatever ends first (the window, the register, an error, a signal), both go and the folder
# with them.
sim=
prog=
demo=$(mktemp -d)
cleanup() {
  trap - EXIT INT TERM HUP
  [ -z "$prog" ] || kill "$prog" 2>/dev/null || true
  [ -z "$sim" ] || kill "$sim" 2>/dev/null || true
  # A signal between starting a process and noting its id leaves it only in the job table.
  # shellcheck disable=SC2046
  kill $(jobs -p) 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

"$build/sim/ecr-sim" --link "$demo/ttyECR" >"$demo/sim.out" &
sim=$!
for _ in $(seq 50); do [ -e "$demo/ttyECR" ] && break; sleep 0.1; done
[ -e "$demo/ttyECR" ] || { echo "ecr-sim did not start" >&2; exit 1; }

# The program keeps its settings file beside itself, so it runs from the fresh folder, with the
# empty goods table templates it copies on its first connect.
cp "$build/app/Q735Data_$lang" "$demo/"
cp -r goods/EmptyDB "$demo/"
cat >"$demo/Q735Data_$lang.ini" <<INI
[Ecr]
Model=KOVA-R 735QX  7351-1
[Options]
ibaudrate=16
Port=1
iparity=0
ibytesize=3
istopbits=0
Hw=F
Sw=F
Dtr=T
Rts=T
DataPath=$demo/
Msg=on
[Ports]
COM1=$demo/ttyECR
INI
echo "register: $(head -n1 "$demo/sim.out") (COM1), settings: $demo/Q735Data_$lang.ini"
# In the background, so a signal reaches the script at once and not after the window closed.
"$demo/Q735Data_$lang" &
prog=$!
status=0
wait -n "$prog" "$sim" || status=$?
exit "$status"
