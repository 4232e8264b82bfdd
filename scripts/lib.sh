# Shared by the set-up scripts: installs what the build needs, once.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
JOBS="$(nproc 2>/dev/null || echo 4)"

PACKAGES=(cmake ninja-build g++ libspdlog-dev libfmt-dev googletest libgtest-dev libgmock-dev
          libbenchmark-dev swig python3 python3-dev pybind11-dev)
# The fuzzers: clang with libFuzzer and the sanitizer runtimes, llvm for the symbolizer.
PACKAGES+=(clang libclang-rt-14-dev llvm-14)

ensure_packages() {
    local missing=()
    for package in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -eq 0 ] || sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
    fi
}

# configure <build dir> [cmake options...]
configure() {
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -G Ninja -DPython3_EXECUTABLE=/usr/bin/python3 "$@"
}

# configure_and_build <build dir> [cmake options...] [-- targets...]
# Builds everything configured, or only the targets after "--".
configure_and_build() {
    local dir="$1"
    shift
    local options=() targets=()
    while (($#)); do
        if [ "$1" = "--" ]; then
            shift
            targets=(--target "$@")
            break
        fi
        options+=("$1")
        shift
    done
    configure "$dir" "${options[@]}"
    cmake --build "$dir" -j "$JOBS" "${targets[@]}"
}
