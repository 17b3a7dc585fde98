#!/usr/bin/env bash
# Sets up a Debian 12 machine (as root), fetches JUCE 8 and the VST3 SDK, builds everything,
# installs the plug-in into ~/.vst3 and renders a short demo. Quick when run again.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
deps="$root/.deps"
build="${VANTREL_BUILD_DIR:-$root/build}"
jobs=$(nproc)

juce_version=8.0.6+ds-2
vst3sdk_version=3.7.10.14+~4.13.3-4

packages=(
    g++ cmake ninja-build pkg-config dpkg-dev xz-utils ca-certificates gpgv
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libfreetype-dev libfontconfig1-dev libpng-dev libjpeg-dev zlib1g-dev libasound2-dev
    libgtest-dev xvfb xauth x11-utils ccache
    clang libclang-rt-14-dev
)

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

install_packages() {
    local missing=()
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "setup: installing ${missing[*]}"
    as_root apt-get update -q
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# The mirror this machine already uses, so no host name lives in the repository.
debian_mirror() {
    local uri=""
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        uri=$(awk '/^URIs:/ { print $2; exit }' /etc/apt/sources.list.d/debian.sources)
    fi
    if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
        uri=$(awk '$1 == "deb" && $0 !~ /security/ { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
    fi
    [ -n "$uri" ] || { echo "setup: no Debian mirror found in the apt sources" >&2; exit 1; }
    echo "$uri"
}

# A private apt configuration that sees the next release's source packages and nothing else.
apt_next() {
    local conf="$deps/apt"
    if [ ! -f "$conf/sources.list" ]; then
        mkdir -p "$conf/lists/partial" "$conf/cache/archives/partial"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $(debian_mirror) trixie main" > "$conf/sources.list"
        apt_next_run update -q >/dev/null
    fi
    apt_next_run "$@"
}
apt_next_run() {
    local conf="$deps/apt"
    apt-get -o Dir::Etc::SourceList="$conf/sources.list" -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$conf/lists" -o Dir::Cache="$conf/cache" \
        -o APT::Sandbox::User=root "$@"
}

fetch_juce() {
    [ -f "$deps/juce/.complete" ] && return 0
    echo "setup: fetching JUCE $juce_version"
    rm -rf "$deps/juce" "$deps/src-juce"
    mkdir -p "$deps/src-juce"
    (cd "$deps/src-juce" && apt_next source -q "juce=$juce_version" >/dev/null)
    mv "$deps/src-juce"/juce-*/ "$deps/juce"
    rm -rf "$deps/src-juce"
    touch "$deps/juce/.complete"
}

fetch_vst3sdk() {
    [ -f "$deps/vst3sdk/.complete" ] && return 0
    echo "setup: fetching the VST3 SDK $vst3sdk_version"
    rm -rf "$deps/vst3sdk" "$deps/src-vst3sdk"
    mkdir -p "$deps/src-vst3sdk" "$deps/vst3sdk"
    (cd "$deps/src-vst3sdk" && apt_next source -q --tar-only "vst3sdk=$vst3sdk_version" >/dev/null)
    local main
    main=$(ls "$deps/src-vst3sdk"/vst3sdk_*.orig.tar.gz)
    tar xzf "$main" -C "$deps/vst3sdk" --strip-components=1
    local component dir
    for component in base cmake pluginterfaces public-sdk vstgui4; do
        dir=$component; [ "$component" = public-sdk ] && dir=public.sdk
        mkdir -p "$deps/vst3sdk/$dir"
        tar xzf "$deps/src-vst3sdk"/vst3sdk_*.orig-"$component".tar.gz -C "$deps/vst3sdk/$dir" --strip-components=1
    done
    # Only the validator is wanted; the other hosting samples need GTK.
    rm -rf "$deps/vst3sdk/public.sdk/samples/vst-hosting"/{editorhost,audiohost,inspectorapp}
    rm -rf "$deps/src-vst3sdk"
    touch "$deps/vst3sdk/.complete"
}

build_validator() {
    [ -x "$deps/validator/bin/Release/validator" ] && return 0
    echo "setup: building Steinberg's validator"
    cmake -S "$deps/vst3sdk" -B "$deps/validator" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DSMTG_ENABLE_VST3_PLUGIN_EXAMPLES=OFF -DSMTG_ENABLE_VSTGUI_SUPPORT=OFF \
        -DSMTG_RUN_VST_VALIDATOR=OFF >/dev/null
    cmake --build "$deps/validator" --target validator -j "$jobs" >/dev/null
}

configure_ccache() {
    export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/vantrel-ccache}"
    export CCACHE_BASEDIR="$root"
    export CCACHE_NOHASHDIR=1
    export CCACHE_MAXSIZE=5G
}

build_project() {
    configure_ccache
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DVANTREL_JUCE_DIR="$deps/juce" -DVANTREL_VALIDATOR="$deps/validator/bin/Release/validator" \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache ${VANTREL_CMAKE_ARGS:-}
    cmake --build "$build" -j "$jobs"
}

install_plugin() {
    local bundle="$build/src/VantrelReverb_artefacts/Release/VST3/Vantrel Reverb.vst3"
    mkdir -p "$HOME/.vst3"
    rm -rf "$HOME/.vst3/Vantrel Reverb.vst3"
    cp -r "$bundle" "$HOME/.vst3/"
    echo "setup: installed $HOME/.vst3/Vantrel Reverb.vst3"
}

# A short signal of our own through the plug-in, so a new user hears it work at once.
render_demo() {
    local host="$build/tools/vsthost/vantrel-host" demo="$build/demo"
    mkdir -p "$demo"
    "$host" testsignal "$demo/dry.wav"
    "$host" render "$demo/dry.wav" "$demo/wet.wav" --set algorithm=Plate --set space=70 --set wetLevel=45
}

install_packages
fetch_juce
fetch_vst3sdk
build_validator
build_project
install_plugin
render_demo
