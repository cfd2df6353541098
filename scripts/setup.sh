#!/usr/bin/env bash
# Installs the Debian packages Brannock needs to build, test and run. Packages that are already
# installed are skipped; sudo is used when not running as root.
#   scripts/setup.sh            the game, its tests and benchmarks
#   scripts/setup.sh --fuzz     also clang and libFuzzer, for the harnesses in fuzz/ (scripts/fuzz.sh)
#   scripts/setup.sh --plots    also gnuplot, for the soak and balance reports' pictures
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libgl-dev libegl-dev libepoxy-dev libgl1-mesa-dri
  libbullet-dev librecast-dev libimgui-dev libstb-dev
  nlohmann-json3-dev libsqlite3-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcurl4-openssl-dev
  fonts-dejavu-core fonts-nanum
)

if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [ "${1:-}" = "--plots" ]; then
  packages+=(gnuplot-nox)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
