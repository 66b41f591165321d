#!/usr/bin/env bash
# Installs what building and testing the plug-in needs on Debian 12, when missing.
set -euo pipefail

packages=(build-essential cmake pkg-config ccache juce-modules-source
          libgtest-dev libgmock-dev libbenchmark-dev
          libasound2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxext-dev
          libxinerama-dev libxrandr-dev libxcursor-dev libxcomposite-dev libgl-dev
          fonts-liberation fontconfig xvfb xauth ardour
          jackd2 libjack-jackd2-dev gdb clang libclang-rt-dev python3)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The editor lays text out in fixed pixel boxes designed for Arial: make "Arial"
# resolve to Liberation Sans, which has the same metrics.
fontconf="$HOME/.config/fontconfig/fonts.conf"
if ! fc-match Arial 2>/dev/null | grep -qi liberation; then
    mkdir -p "$(dirname "$fontconf")"
    cat > "$fontconf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig>
  <alias binding="same">
    <family>Arial</family>
    <accept><family>Liberation Sans</family></accept>
  </alias>
</fontconfig>
XML
    fc-cache -f >/dev/null 2>&1 || true
fi
