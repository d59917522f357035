#!/usr/bin/env bash
# Builds the Debian package, installs it with apt-get as a user would, runs the installed programs
# from a scratch directory, and removes the package again, whatever happened. Skipped, with the
# reason, where packages cannot be installed, or where veltrane is installed already (a package
# someone installed on purpose is not touched).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"

skip() {
  echo "Package test skipped: $*"
  exit 0
}

command -v apt-get >/dev/null 2>&1 || skip "no apt-get on this machine"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || skip "installing a package needs root or sudo without a password"
  sudo=(sudo -n)
fi

# One package test at a time on a machine; a run that was killed before it could remove the
# package leaves its mark, and the next run removes the package first.
exec 9>/tmp/veltrane-package-test.lock
flock 9
mark=/var/tmp/veltrane-package-test.installed
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
if dpkg-query -W -f='${Status}' veltrane 2>/dev/null | grep -q "install ok installed"; then
  [ -e "$mark" ] || skip "veltrane is installed on this machine already"
  "${apt[@]}" purge -y -qq veltrane >/dev/null
fi

deb="$("$root/scripts/build-package.sh" | tail -n 1)" || { echo "The package was not built"; exit 1; }
scratch="$(mktemp -d)"
log="$scratch/apt.log"
remove() {
  "${apt[@]}" purge -y -qq veltrane >>"$log" 2>&1 && "${sudo[@]}" rm -f "$mark"
  rm -rf "$scratch"
}
trap remove EXIT
"${sudo[@]}" touch "$mark"
if ! "${apt[@]}" install -y -qq "$deb" >"$log" 2>&1; then
  cat "$log"
  echo "apt-get install $deb failed"
  exit 1
fi

failed=0
check() {
  local what=$1
  shift
  if ! "$@" >"$scratch/out" 2>&1; then
    echo "FAILED: $what"
    sed 's/^/  /' "$scratch/out"
    failed=1
  fi
}

cd "$scratch" || exit 1
examples=/usr/share/veltrane/examples
check "the programs are on PATH in /usr/bin" \
  test "$(command -v veltrane)" = /usr/bin/veltrane -a "$(command -v veltrane-data)" = /usr/bin/veltrane-data
if /usr/bin/veltrane-data --help | grep -q -- --version; then
  check "veltrane-data --version" /usr/bin/veltrane-data --version
else
  echo "note: veltrane-data has no --version yet; checked --help instead"
  check "veltrane-data --help" /usr/bin/veltrane-data --help
fi
check "veltrane --help names its options" sh -c '/usr/bin/veltrane --help | grep -q -- --printer'
check "veltrane-data replays the installed sample rig, with the PC fonts" sh -c \
  "/usr/bin/veltrane-data replay $examples/920601.dat --constants $examples/VTCONS.CON \
  --png run.png --screen-text >screen.txt"
check "the replay drew the run display" grep -q JoulesIn screen.txt
check "the replay wrote its picture" test -s run.png
# In a terminal (script gives it one): without one veltrane refuses before it looks for a rig.
check "veltrane in an empty directory points to the sample rig" sh -c \
  "! script -qec 'TERM=xterm /usr/bin/veltrane' /dev/null </dev/null >err 2>&1; grep -q 'sample rig is in $examples' err"
check "man finds both pages" man -w veltrane veltrane-data
check "the completion is where bash-completion looks" \
  test -r /usr/share/bash-completion/completions/veltrane -a \
  -r /usr/share/bash-completion/completions/veltrane-data
check "the desktop entry, its launcher and icon" test -r /usr/share/applications/veltrane.desktop \
  -a -x /usr/libexec/veltrane/veltrane-window -a -s /usr/share/icons/hicolor/128x128/apps/veltrane.png
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/veltrane.desktop
# The launcher copies the sample rig into the operator's rig directory and starts the window; it
# is still running (waiting in the welcome box) when the timeout ends it.
check "the desktop launcher starts the window front-end on a copy of the sample rig" sh -c \
  "VELTRANE_RIG=$scratch/rig SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 2 /usr/libexec/veltrane/veltrane-window; test \$? -eq 124 -a -s $scratch/rig/VTCONS.CON"
check "the package depends on the console fonts and recommends cups-client" sh -c \
  "dpkg-query -W -f='\${Depends}|\${Recommends}' veltrane | grep -q 'console-data.*console-setup-linux.*|cups-client'"

[ $failed -eq 0 ] && echo "Package test: $(basename "$deb") installed and ran; it is removed now"
exit $failed
