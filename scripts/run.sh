#!/usr/bin/env bash
# Installs what is missing, builds, installs the VST3 bundle into ~/.vst3 and
# starts the standalone editor.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
export CCACHE_BASEDIR="$PWD"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j2

artefacts=build/Tonvex_artefacts/Release
bundle="$artefacts/VST3/Prophet 12 Mdl Tonvex.vst3"
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/Prophet 12 Mdl Tonvex.vst3"
cp -R "$bundle" "$HOME/.vst3/"
echo "Installed: $HOME/.vst3/Prophet 12 Mdl Tonvex.vst3"

mkdir -p "$HOME/.local/bin"
cp build/tools/p12tool "$HOME/.local/bin/p12tool"
echo "Installed: $HOME/.local/bin/p12tool (lists, converts and checks program files)"

standalone="$artefacts/Standalone/Prophet 12 Mdl Tonvex"
if [ -z "${DISPLAY:-}" ]; then
    echo "No display: the plug-in is built and installed, but the standalone editor cannot open here."
    echo "Start it on a desktop with: \"$PWD/$standalone\""
    exit 0
fi
exec "$standalone"
