#!/usr/bin/env bash
# scripts/run-demo.sh puts the goods table templates beside the program, and leaves nothing
# behind, whatever ends first: the script (a signal), the simulated register, or the window.
# Arguments: the source folder and the build folder.
set -u
src=$1
build=$2
failed=0
for first in script sim prog; do
  t=$(mktemp -d)
  (cd "$src" && TMPDIR=$t SKIP_DEPS=1 SKIP_BUILD=1 BUILD_DIR=$build QT_QPA_PLATFORM=offscreen \
    exec scripts/run-demo.sh >"$t.log" 2>&1) &
  script=$!
  demo=
  for _ in $(seq 100); do
    demo=$(ls -d "$t"/tmp.* 2>/dev/null | head -n1)
    [ -n "$demo" ] && [ -e "$demo/Q735Data_ru.ini" ] && break
    sleep 0.1
  done
  sim=
  prog=
  for _ in $(seq 50); do
    sim=$(pgrep -P "$script" -f ecr-sim)
    prog=$(pgrep -P "$script" -f Q735Data_ru)
    [ -n "$sim" ] && [ -n "$prog" ] && break
    sleep 0.1
  done
  if [ -z "$demo" ] || [ -z "$sim" ] || [ -z "$prog" ]; then
    echo "$first: the demo did not start"; cat "$t.log"; failed=1
    kill "$script" 2>/dev/null; wait "$script" 2>/dev/null
    rm -rf "$t" "$t.log"; continue
  fi
  # The program's folder is complete: its first goods connect finds the empty templates.
  for f in goods.cds goodstmp.cds; do
    cmp -s "$src/goods/EmptyDB/$f" "$demo/EmptyDB/$f" || { echo "$first: no EmptyDB/$f beside the program"; failed=1; }
  done
  case $first in
    script) kill -TERM "$script" ;;
    sim) kill "$sim" ;;
    prog) kill "$prog" ;;
  esac
  for _ in $(seq 50); do kill -0 "$script" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$script" 2>/dev/null; then echo "$first: the script still runs"; failed=1; kill "$script"; fi
  wait "$script" 2>/dev/null
  sleep 0.2
  kill -0 "$sim" 2>/dev/null && { echo "$first: the register still runs"; kill "$sim"; failed=1; }
  kill -0 "$prog" 2>/dev/null && { echo "$first: the window still runs"; kill "$prog"; failed=1; }
  [ -e "$demo" ] && { echo "$first: the folder is left"; failed=1; }
  rm -rf "$t" "$t.log"
done
exit $failed
