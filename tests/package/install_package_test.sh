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
# The second build runs while the first package is checked: from nothing, in another directory,
# under the other of the two usual umasks, another time zone and another locale.
again="$root/build/package-again"
rm -rf "$again"
if [ "$(umask)" = 0002 ]; then other_umask=0022; else other_umask=0002; fi
(umask $other_umask && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  "$root/scripts/build-package.sh" "$again") >"$scratch/again.log" 2>&1 &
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
check "the man pages' footer names the version, $version" sh -c \
  "! man -w veltrane veltrane-data | xargs zcat | grep '^\.TH' | grep -v -F '\"veltrane $version\"'"
check "the control data has the project's Homepage" sh -c \
  "dpkg-query -W -f='\${Homepage}' veltrane | grep -qE '^https?://'"
check "the metainfo links the project's address, the package's Homepage" \
  grep -q -F "<url type=\"homepage\">$(dpkg-query -W -f='${Homepage}' veltrane)</url>" $metainfo
# The screenshots are the program's own pictures of its screens, files of the repository.
screenshots=$(sed -n 's|.*<image>.*/examples/\([^<]*\)</image>.*|\1|p' $metainfo)
check "the metainfo shows screenshots" test -n "$screenshots"
for picture in $screenshots; do
  check "the screenshot $picture is one of the program's pictures" test -s "$root/examples/$picture"
done
# The releases are those of CHANGELOG.md, in the metainfo and in the Debian changelog.
releases=$(sed -n 's/^## \[\([0-9.]*\)\] - \([0-9-]*\)$/\1 \2/p' "$root/CHANGELOG.md")
check "the metainfo lists CHANGELOG.md's releases" test "$releases" = \
  "$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' $metainfo)"
check "the Debian changelog has an entry for each of them, the newest this package's" sh -c \
  "test \"\$(zcat /usr/share/doc/veltrane/changelog.Debian.gz | sed -n 's/^veltrane (\([0-9.]*\)-[0-9]*).*/\1/p')\" = \
    \"\$(echo '$releases' | cut -d' ' -f1)\" &&
  zcat /usr/share/doc/veltrane/changelog.Debian.gz | head -n 1 | grep -q -F 'veltrane ($version-'"
check "CHANGELOG.md is installed as the upstream changelog" sh -c \
  "zcat /usr/share/doc/veltrane/changelog.gz | cmp -s - '$root/CHANGELOG.md'"
check "the documentation over 4 kB is compressed, as Debian asks" sh -c \
  "test -z \"\$(find /usr/share/doc/veltrane -type f -size +4k ! -name '*.gz' ! -name '*.png' \
    ! -name copyright)\" && test -s /usr/share/doc/veltrane/doc/operator-guide.md.gz"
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
check "the package recommends cups-client and depends on no console font package" sh -c \
  "dpkg-query -W -f='\${Recommends}' veltrane | grep -q cups-client &&
  ! dpkg-query -W -f='\${Depends}' veltrane | grep -E 'console-data|console-setup'"
check "the pictures are drawn in the fonts installed with the program" sh -c \
  "strace -f -e trace=openat -o fonts.trace /usr/bin/veltrane-data replay $examples/920601.dat \
  --constants $examples/VTCONS.CON --png fonts.png >/dev/null &&
  grep -q '/usr/share/veltrane/fonts/cp865-8x14.psf.gz' fonts.trace &&
  ! grep -q /usr/share/consolefonts fonts.trace"
# The copyright file names what is in the package besides veltrane's own code: the fonts and the
# header-only libraries compiled into the programs, with the licence texts they ask for.
copyright=/usr/share/doc/veltrane/copyright
for piece in "usr/share/veltrane/fonts/cp865" "usr/share/veltrane/fonts/Uni2-VGA" \
  "(CLI11)" "(nlohmann-json)" "(cpp-httplib)" "(dragonbox)"; do
  check "the copyright file names $piece" grep -q -F -- "$piece" $copyright
done
for license in GPL-2 public-domain BSD-3-clause Apache-2.0 BSL-1.0; do
  check "the copyright file gives the licence $license" grep -q -x "License: $license" $copyright
done
check "the copyright file gives BSD-3-clause's clause on binary redistribution" \
  grep -q "Redistributions in binary form must reproduce" $copyright
# Installing asks no question: every package it brings that a minimal Debian lacks (the closure of
# the required packages) has no debconf question asked at the default priority, high, or above.
closure() {
  apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances "$@" | grep -v '^[ <]' | sort -u
}
asking_packages() {
  local base package
  base=$(closure $(dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" {print $1}'))
  for package in $(comm -23 <(closure "$1") <(echo "$base")); do
    for info in /var/lib/dpkg/info/"$package".config /var/lib/dpkg/info/"$package":*.config; do
      [ -e "$info" ] && grep -qwE 'high|critical' "$info" && echo "$package"
    done
  done
  return 0
}
asking=$(asking_packages veltrane | tr '\n' ' ')
check "installing veltrane brings no package that asks a question (these do: $asking)" \
  test -z "$asking"

if ! wait "$again_pid"; then
  echo "FAILED: the second build of the package"
  sed 's/^/  /' "$scratch/again.log"
  failed=1
elif ! cmp -s "$deb" "$again/$(basename "$deb")"; then
  # What differs, with the modes and owners of every entry.
  echo "FAILED: two builds of the package differ (the second under umask $other_umask):"
  if command -v diffoscope >/dev/null 2>&1; then
    diffoscope "$deb" "$again/$(basename "$deb")" | head -n 100 | sed 's/^/  /'
  else
    diff <(ar tv "$deb"; dpkg-deb --ctrl-tarfile "$deb" | tar tv; dpkg-deb -c "$deb") \
      <(ar tv "$again/$(basename "$deb")"; dpkg-deb --ctrl-tarfile "$again/$(basename "$deb")" | tar tv
        dpkg-deb -c "$again/$(basename "$deb")") | sed 's/^/  /'
    mkdir -p "$scratch/first" "$scratch/second"
    dpkg-deb -R "$deb" "$scratch/first" && dpkg-deb -R "$again/$(basename "$deb")" "$scratch/second"
    diff -rq "$scratch/first" "$scratch/second" | sed 's/^/  /'
  fi
  failed=1
else
  check "the package has no group- or world-writable entry" sh -c \
    "! dpkg-deb -c '$deb' | grep -E '^.....w|^........w'"
  # The maintainer is whoever builds, from each build's environment: a rebuild of the same
  # directory under another name takes the new one; the copyright file names the project still.
  DEBFULLNAME="Another Packager" DEBEMAIL=another@example.net \
    "$root/scripts/build-package.sh" "$again" >"$scratch/again.log" 2>&1
  rebuilt="$again/$(basename "$deb")"
  check "a rebuild's maintainer is its environment's DEBFULLNAME and DEBEMAIL" \
    test "$(dpkg-deb -f "$rebuilt" Maintainer)" = "Another Packager <another@example.net>"
  check "its Debian changelog is signed by that maintainer" sh -c \
    "dpkg-deb --fsys-tarfile '$rebuilt' | tar -xO ./usr/share/doc/veltrane/changelog.Debian.gz |
      zcat | grep -q -F -- '-- Another Packager <another@example.net>'"
  check "the copyright file's Upstream-Contact is the project's, not the packager's" sh -c \
    "grep -qx 'Upstream-Contact: veltrane developers <veltrane@example.org>' \
      /usr/share/doc/veltrane/copyright && dpkg-deb --fsys-tarfile '$rebuilt' |
      tar -xO ./usr/share/doc/veltrane/copyright | grep -qx 'Upstream-Contact: veltrane developers <veltrane@example.org>'"
fi
[ $failed -eq 0 ] && echo "Package test: $(basename "$deb") is lintian clean, builds the same twice, installed and ran; it is removed now"
exit $failed
