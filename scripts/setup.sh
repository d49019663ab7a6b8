#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing Brivlo need, only when absent.
# Usage: scripts/setup.sh [run|test]
set -euo pipefail

packages=(cmake make g++ pkg-config qt6-base-dev libxcb1-dev libfontconfig-dev fonts-dejavu-core
    fonts-liberation2 qt6-translations-l10n qt6-websockets-dev)
packages+=(libqrencode-dev)  # the QR code of a server game's join window
if [[ "${1:-run}" == test ]]; then
    packages+=(libgtest-dev libbenchmark-dev xvfb xauth xdotool imagemagick procps openbox wmctrl
        x11-utils x11-xkb-utils libxcb-damage0-dev dpkg-dev file desktop-file-utils appstream lintian man-db
        fonts-noto-color-emoji clang-format clang libclang-rt-14-dev)
    # The phone server's fault tests: namespaces, loss and partitions, delay, the phone simulator.
    packages+=(iproute2 iputils-ping nftables vde2 python3-websockets)
    # The phone page in a real browser.
    packages+=(chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$p")
    fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi
