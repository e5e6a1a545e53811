# Sourced by the build scripts (Debian 12, as root).

# Installs the given Debian packages that are not installed yet.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        apt-get update -qq
        DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
    fi
}

# What every build needs.
build_packages=(build-essential lld cmake ninja-build qt6-base-dev qt6-tools-dev libqt6opengl6-dev
                libsqlite3-dev xvfb xauth fonts-dejavu-core)

# CMake arguments that compile through ccache when the machine has it.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
