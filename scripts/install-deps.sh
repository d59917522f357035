#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that are missing, and only those.
#   install-deps.sh --run    what building and running the programs needs (./run)
#   install-deps.sh --package  that and what packing the Debian package needs (build-package.sh)
#   install-deps.sh --test   that and the test toolchain (./test; the default)
# apt's output goes to a log that is shown only when the install fails.
set -euo pipefail

run_packages=(
  cmake g++ make pkg-config
  libcli11-dev libncurses-dev libpng-dev zlib1g-dev libsdl2-dev libasound2-dev
  libcairo2-dev fonts-dejavu-core libhdf5-dev libdeflate-dev libcpp-httplib-dev libssl-dev
  nlohmann-json3-dev
  libdragonbox-dev libmodbus-dev nettle-dev libmuparser-dev
  console-data console-setup-linux
  scdoc
)
# CPack's Debian generator finds the libraries the programs need with file and dpkg-shlibdeps.
package_packages=(dpkg-dev file)
# Recommended packages are not installed, so what a tool needs only by recommendation is named:
# xvfb-run needs xauth.
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev clang-format clang-tidy
  tmux strace man-db bash-completion desktop-file-utils lintian appstream xvfb xauth xdotool xfonts-base
  python3-h5py python3-pandas python3-xarray python3-h5netcdf python3-pymodbus parallel
  cups-daemon cups-client poppler-utils
  chromium prometheus prometheus-alertmanager openssl curl
)

# The browser test takes axe-core from npm (into a cache of its own); a Node.js that brings its own
# npm needs no Debian npm beside it.
command -v npm >/dev/null 2>&1 || test_packages+=(npm)

case "${1:---test}" in
  --run) packages=("${run_packages[@]}") ;;
  --package) packages=("${run_packages[@]}" "${package_packages[@]}") ;;
  --test) packages=("${run_packages[@]}" "${package_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [--run|--package|--test]" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Install them as root, then try again:" >&2
    echo "  apt-get install ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi

echo "Installing missing packages: ${missing[*]}"
log="$(mktemp -t veltrane-apt.XXXXXX.log)"
export DEBIAN_FRONTEND=noninteractive
apt=("${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600)
if ! { "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; } \
  >"$log" 2>&1; then
  cat "$log" >&2
  echo "Installing ${missing[*]} failed (log: $log)" >&2
  exit 1
fi
rm -f "$log"
