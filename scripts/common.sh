# Shared by the scripts of this folder. PRESET chooses the CMake preset: default, dev, asan or tsan.
# A script that needs more than scripts/packages.txt lists it in `extra_packages` first.

set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

preset=${PRESET:-default}
build_dir=build/$preset

install_packages() {
    local packages package missing=() as_root=()
    mapfile -t packages < <(grep -vE '^(#|$)' scripts/packages.txt)
    packages+=("${extra_packages[@]}")

    if ! command -v apt-get >/dev/null; then
        echo "There is no apt here. Make sure that your system has its own form of these Debian packages:"
        echo "  ${packages[*]}"
        return
    fi

    for package in "${packages[@]}"; do
        dpkg-query -W -f '${db:Status-Status}\n' "$package" 2>/dev/null | grep -qx installed || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0

    echo "Installing: ${missing[*]}"
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the given targets, or everything. Warnings are errors in CI only.
build() {
    install_packages
    [ -f "$build_dir/build.ninja" ] || cmake --preset "$preset" -DQB_WERROR="${CI:-OFF}"
    ninja -C "$build_dir" "$@"
}
