#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the companion tools need, when missing.
# With --fuzz: also what scripts/fuzz.sh needs.
set -euo pipefail
packages=(cmake g++ make pkg-config libgtest-dev libhts-dev bcftools bedtools libcairo2-dev
          librsvg2-bin snakemake clang clang-format)
# The fuzz targets also need clang's fuzzer runtime; CI does not fuzz, so only on request.
[ "${1:-}" = "--fuzz" ] && packages+=(libclang-rt-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}" >&2
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
