#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian package, checks it with lintian, installs it with apt-get as a user would,
# runs the installed programs from a scratch directory, and removes the package again, whatever
# happened. A second build of the package, from a fresh build directory elsewhere, must give the
# same bytes. Skipped, with the reason, where packages cannot be installed, or where veltrane is
# installed already (a package someone installed on purpose is not touched).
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
# The second build runs while the first package is checked: from nothing, in another directory.
again="$root/build/package-again"
rm -rf "$again"
"$root/scripts/build-package.sh" "$again" >"$scratch/again.log" 2>&1 &
again_pid=$!
remove() {
  "${apt[@]}" purge -y -qq veltrane >>"$log" 2>&1 && "${sudo[@]}" rm -f "$mark"
  kill "$again_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap remove EXIT

failed=0
lintian --pedantic --fail-on error,warning,info,pedantic "$deb" >"$scratch/lintian" 2>&1 ||
  { echo "FAILED: lintian --pedantic finds fault with $deb"; sed 's/^/  /' "$scratch/lintian"; failed=1; }
"${sudo[@]}" touch "$mark"
if ! "${apt[@]}" install -y -qq "$deb" >"$log" 2>&1; then
  cat "$log"
  echo "apt-get install $deb failed"
  exit 1
fi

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
# Both programs tell the version the package carries, less its Debian revision.
version=$(dpkg-query -W -f='${Version}' veltrane)
version=${version%-*}
check "veltrane --version tells the package's version, $version" \
  test "$(/usr/bin/veltrane --version)" = "veltrane $version"
check "veltrane-data --version tells it too" \
  test "$(/usr/bin/veltrane-data --version)" = "veltrane-data $version"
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
icons=/usr/share/icons/hicolor
check "the desktop entry, its launcher and icons" test -r /usr/share/applications/veltrane.desktop \
  -a -x /usr/libexec/veltrane/veltrane-window -a -s $icons/128x128/apps/veltrane.png \
  -a -s $icons/48x48/apps/veltrane.png -a -s $icons/scalable/apps/veltrane.svg
check "the desktop entry is valid" desktop-file-validate /usr/share/applications/veltrane.desktop
metainfo=$(ls /usr/share/metainfo/*.metainfo.xml)
check "the AppStream metainfo is valid" appstreamcli validate --pedantic --no-net $metainfo
# The pages carry the release's date (from the release, as the metainfo does), not the build's.
release=$(sed -n 's/.*<release version="[^"]*" date="\([^"]*\)".*/\1/p' $metainfo)
check "the man pages are dated $release, the day of the release" sh -c \
  "test -n '$release' && ! man -w veltrane veltrane-data | xargs zcat | grep '^\.TH' | grep -v -F '\"$release\"'"
# The launcher copies the sample rig into the operator's rig directory and starts the window; it
# is still running (waiting in the welcome box) when the timeout ends it.
check "the desktop launcher starts the window front-end on a copy of the sample rig" sh -c \
  "VELTRANE_RIG=$scratch/rig SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
  timeout 2 /usr/libexec/veltrane/veltrane-window; test \$? -eq 124 -a -s $scratch/rig/VTCONS.CON \
  -a -s $scratch/rig/VTCONS.LIM"
# Started from a desktop, a failure has nobody to read the error output: it is shown in a message
# box (a window titled veltrane after the program's own window has gone), still open when the
# timeout ends it. SDL's box takes X's fonts by the locale, and Xlib knows no C.UTF-8.
check "the desktop launcher shows a failure in a message box" sh -c \
  "mkdir -p $scratch/bad && printf 'x\\r\\n' >$scratch/bad/VTCONS.CON && \
  LANG=C LC_ALL=C VELTRANE_RIG=$scratch/bad SDL_AUDIODRIVER=dummy xvfb-run -a sh -c ' \
    timeout 30 /usr/libexec/veltrane/veltrane-window 2>$scratch/bad/err & \
    for i in \$(seq 100); do \
      grep -q \"Input past end of file\" $scratch/bad/err && xdotool search --name ^veltrane\$ && \
        { kill \$!; exit 0; }; \
      sleep 0.2; done; cat $scratch/bad/err; xwininfo -root -tree; exit 1'"
check "the package depends on the console fonts and recommends cups-client" sh -c \
  "dpkg-query -W -f='\${Depends}|\${Recommends}' veltrane | grep -q 'console-data.*console-setup-linux.*|cups-client'"

if ! wait "$again_pid"; then
  echo "FAILED: the second build of the package"
  sed 's/^/  /' "$scratch/again.log"
  failed=1
elif ! cmp -s "$deb" "$again/$(basename "$deb")"; then
  echo "FAILED: two builds of the package differ; the files that differ:"
  mkdir -p "$scratch/first" "$scratch/second"
  dpkg-deb -R "$deb" "$scratch/first" && dpkg-deb -R "$again/$(basename "$deb")" "$scratch/second"
  diff -rq "$scratch/first" "$scratch/second" | sed 's/^/  /'
  failed=1
fi

[ $failed -eq 0 ] && echo "Package test: $(basename "$deb") is lintian clean, builds the same twice, installed and ran; it is removed now"
exit $failed
