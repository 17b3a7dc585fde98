#!/usr/bin/env bash
# Runs every test: the full suite (host-side plug-in tests, the validator, editor tests under
# Xvfb), then the engine suite again under AddressSanitizer+UBSan and ThreadSanitizer.
# Run scripts/setup.sh first.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="${VANTREL_BUILD_DIR:-$root/build}"
jobs=$(nproc)

export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantrel-ccache}" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

sanitizer_build() {
    local kind=$1 dir="$root/build-$1"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTREL_ENGINE_ONLY=ON \
        -DVANTREL_SANITIZE="$kind" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$dir" -j "$jobs"
}

[ -f "$build/build.ninja" ] || { echo "test: no build in $build; run scripts/setup.sh first" >&2; exit 1; }
cmake --build "$build" -j "$jobs"

sanitizer_build address
sanitizer_build thread

status=0
echo "== engine under AddressSanitizer and UndefinedBehaviorSanitizer"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$root/build-address" -j "$jobs" --output-on-failure || status=1
echo "== engine under ThreadSanitizer"
TSAN_OPTIONS=halt_on_error=1 ctest --test-dir "$root/build-thread" -j "$jobs" --output-on-failure || status=1

echo "== full suite"
xvfb-run -a -s "-screen 0 1920x1080x24" ctest --test-dir "$build" -j "$jobs" --output-on-failure || status=1
exit $status
