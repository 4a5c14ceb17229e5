# Installs the Debian packages that building, running and testing need, when
# any of them is missing. Sourced by ./run and ./test.
kelvane_install_deps() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

KELVANE_BUILD_PACKAGES=(g++ make cmake pkg-config libwxgtk3.2-dev libpng-dev libcairo2-dev libfparser-dev fonts-dejavu-core)
KELVANE_TEST_PACKAGES=(libgtest-dev googletest libbenchmark-dev xvfb xauth libcminpack-dev libfftw3-dev clang libclang-rt-dev)
