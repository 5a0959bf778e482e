#!/usr/bin/env bash
# Installs the Debian packages Parvel needs, only when one is missing. Quiet when all are there.
set -euo pipefail

build_packages=(g++ cmake pkg-config qt6-base-dev qt6-5compat-dev libqt6sql6-sqlite libqt6sql6-psql
    libqt6svg6 libzint-dev libsodium-dev libxlsxwriter-dev libgsf-1-dev libxml2-dev libarchive-dev libexpat1-dev libsqlite3-dev fonts-noto-cjk
    libgl-dev qt6-translations-l10n fonts-arphic-uming fonts-arphic-ukai fonts-wqy-zenhei ccache qt6-webengine-dev)
test_packages=(postgresql libbenchmark-dev xvfb xauth cups printer-driver-cups-pdf poppler-utils clang-format xlsx2csv clang python3-xlrd)

wanted=("${build_packages[@]}")
if [ "${1:-}" = "--test" ]; then
    wanted+=("${test_packages[@]}")
fi

missing=()
for package in "${wanted[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
