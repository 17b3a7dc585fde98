#!/usr/bin/env bash
# Runs every test (run scripts/setup.sh first):
#   1. the suites again under AddressSanitizer+UBSan, and the threaded ones under ThreadSanitizer;
#   2. every fuzz target (fuzz/) for about a minute each, built with clang and libFuzzer;
#   3. the full suite of the release build under ctest: the built .vst3 in our own VST3 host,
#      and Steinberg's validator. Its summary line closes the run.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build="${VANTREL_BUILD_DIR:-$root/build}"
jobs=$(nproc)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantrel-ccache}" CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1

[ -f "$build/build.ninja" ] || { echo "test: no build in $build; run scripts/setup.sh first" >&2; exit 1; }
cmake --build "$build" -j "$jobs"

# Builds the given test executables with a sanitizer and runs their cases under ctest. Only
# those are built, so ctest skips the others' placeholders; the validator and the allocator-hook
# suite cannot run inside a sanitized process.
sanitized() {
    local kind=$1; shift
    local dir="$root/build-$kind"
    echo "== $kind sanitizer: $*"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_SANITIZE="$kind" \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O1 -g1 -DNDEBUG" \
        -DVANTREL_JUCE_DIR="$root/.deps/juce" -DVANTREL_VALIDATOR="$root/.deps/validator/bin/Release/validator" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$dir" -j "$jobs" --target "$@"
    # The corpus replays are plain tests of their own: skipped unless their targets were built.
    local skip="_NOT_BUILT"
    [[ " $* " == *" fuzz_targets "* ]] || skip="$skip|^fuzz_.*_replay\$"
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        ctest --test-dir "$dir" -j "$jobs" --output-on-failure -LE "validator|realtime" -E "$skip"
}

# Builds every fuzz target with clang, libFuzzer, ASan and UBSan, runs them side by side for
# VANTREL_FUZZ_SECONDS each and prints what each reached. Any crash, hang, leak or sanitizer report
# fails the run; the input is left in build-fuzz/fuzz/runs/<target>/artifacts.
fuzzed() {
    local dir="$root/build-fuzz"
    echo "== fuzzing every reader of outside text"
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVANTREL_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DVANTREL_FUZZ_SECONDS="${VANTREL_FUZZ_SECONDS:-60}" \
        "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O1 -gline-tables-only -DNDEBUG" \
        -DVANTREL_JUCE_DIR="$root/.deps/juce" -DVANTREL_VALIDATOR="$root/.deps/validator/bin/Release/validator" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
    cmake --build "$dir" -j "$jobs" --target fuzz_targets
    local result=0
    ctest --test-dir "$dir" -j "$jobs" -L '^fuzz$' --output-on-failure || result=1
    cat "$dir"/fuzz/runs/*.summary
    return $result
}

status=0
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    sanitized address engine_tests plugin_unit_tests plugin_processor_tests presets_tests preset_browser_tests instances_tests plugin_host_tests editor_tests eqgraph_tests instance_panel_tests editor_host_tests plugin_trust_tests theme_tests fuzz_targets || status=1
TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1 \
    sanitized thread engine_tests instances_concurrency_tests || status=1

fuzzed || status=1

echo "== full suite"
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$build" -j "$jobs" --output-on-failure || status=1
exit $status
