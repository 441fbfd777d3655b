#!/usr/bin/env bash
# Installs, builds and runs every test: the main build, every test again under
# AddressSanitizer and UndefinedBehaviorSanitizer and once more under ThreadSanitizer (the
# window's tests included), and a short run of each fuzzer.
set -euo pipefail
cd "$(dirname "$0")/.."
[ "${SKIP_DEPS:-0}" = 1 ] || scripts/install-deps.sh
JOBS=$(nproc)
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
chmod 700 "$XDG_RUNTIME_DIR"

# The benchmarks are built (so they keep compiling), not run.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVEXIO_WERROR=ON -DTALVEXIO_BENCH=ON
cmake --build build -j "$JOBS"
ctest --test-dir build --output-on-failure -j "$JOBS" --timeout 300

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTALVEXIO_BENCH=OFF -DTALVEXIO_SANITIZE=ON -DTALVEXIO_WERROR=ON
cmake --build build-asan -j "$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-asan --output-on-failure -j "$JOBS" --timeout 300

# The window's worker, its GUI queue, the file work on it and the simulated register's
# thread. Qt is not instrumented: tests/sanitizers/tsan.supp says what that hides, and only that.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEXIO_BENCH=OFF -DTALVEXIO_TSAN=ON -DTALVEXIO_WERROR=ON
cmake --build build-tsan -j "$JOBS"
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/sanitizers/tsan.supp" \
  ctest --test-dir build-tsan --output-on-failure -j "$JOBS" --timeout 300

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTALVEXIO_GUI=OFF -DTALVEXIO_BENCH=OFF -DTALVEXIO_FUZZ=ON -DTALVEXIO_WERROR=ON
cmake --build build-fuzz -j "$JOBS" --target fuzzers
# The fuzzers may change their current folder: give them absolute paths.
for f in "$PWD"/build-fuzz/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  echo "== $name"
  corpus="$PWD/build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  args=()
  [ -f "$PWD/fuzz/$name.dict" ] && args=(-dict="$PWD/fuzz/$name.dict")
  # Flags of its own, on one line (fuzz_cmdline grows its inputs past 1 MiB).
  [ -f "$PWD/fuzz/$name.args" ] && read -r -a own < "$PWD/fuzz/$name.args" && args+=("${own[@]}")
  "$f" "${args[@]}" -max_total_time="${FUZZ_SECONDS:-10}" -timeout=20 -rss_limit_mb=2048 \
    "$corpus" 2>&1 | tail -n 3
  [ "${PIPESTATUS[0]}" -eq 0 ] || { echo "$name failed"; exit 1; }
done
echo "all tests passed"
