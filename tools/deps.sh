# Sourced by ./play and ./test: installs the Debian packages the build needs when missing.
# usage: vindrel_need_packages pkg...
vindrel_need_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || true
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# libvorbis-dev: the sound baker (tools/sound_baker) encodes the synthesised sounds as Ogg Vorbis;
# the game decodes them with stb_vorbis from libstb-dev.
VINDREL_BUILD_PACKAGES=(cmake ninja-build g++ pkg-config
    libsdl2-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libsqlite3-dev
    nlohmann-json3-dev libfmt-dev libstb-dev librsvg2-bin fonts-wqy-microhei libvorbis-dev)
# clang and its runtimes build the fuzzer (tools/fuzz.sh); clang-format is the format check;
# emscripten and nodejs run the web syntax check.
VINDREL_TEST_PACKAGES=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format
    emscripten nodejs)

# The web build (./play --web) and its browser test (npm comes with nodejs or as Debian's npm);
# pngquant and zopfli shrink the site's pictures (tools/web_stage.sh).
VINDREL_WEB_PACKAGES=(emscripten nodejs pngquant zopfli)
VINDREL_WEB_TEST_PACKAGES=(chromium)

vindrel_jobs() {
    local n; n=$(nproc 2>/dev/null || echo 2)
    echo "$n"
}
