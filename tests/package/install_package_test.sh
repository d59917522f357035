#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Debian packages (veltrane, veltrane-data, veltrane-common) and checks them with
# lintian. Installs veltrane-data alone with apt-get, as on an analyst's server, runs it and
# removes it; then installs all three, runs the installed programs from a scratch directory, and
# removes them again, whatever happened. A second build of the packages, from a fresh build
# directory elsewhere, must give the same bytes. Skipped, with the reason, where packages cannot
# be installed, or where one of them is installed already (a package someone installed on purpose
# is not touched).
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
packages=(veltrane veltrane-data veltrane-common)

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

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}
# One package test at a time on a machine; a run that was killed before it could remove the
# packages leaves its mark, and the next run removes them first.
exec 9>/tmp/veltrane-package-test.lock
flock 9
mark=/var/tmp/veltrane-package-test.installed
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
remove_packages() {
  local package present=()
  for package in "${packages[@]}"; do
    installed "$package" && present+=("$package")
  done
  [ ${#present[@]} -eq 0 ] || "${apt[@]}" purge -y -qq "${present[@]}"
}
for package in "${packages[@]}"; do
  installed "$package" && { [ -e "$mark" ] || skip "$package is installed on this machine already"; }
done
remove_packages >/dev/null

debs="$("$root/scripts/build-package.sh" | tail -n 3)" || { echo "The packages were not built"; exit 1; }
deb_of() { printf '%s\n' "$debs" | grep "/$1_"; }
program_deb=$(deb_of veltrane)
data_deb=$(deb_of veltrane-data)
common_deb=$(deb_of veltrane-common)
scratch="$(mktemp -d)"
log="$scratch/apt.log"
# The second build runs while the first packages are checked: from nothing, in another directory,
# under the other of the two usual umasks, another time zone and another locale.
again="$root/build/package-again"
rm -rf "$again"
if [ "$(umask)" = 0002 ]; then other_umask=0022; else other_umask=0002; fi
(umask $other_umask && TZ=Pacific/Kiritimati LC_ALL=C.UTF-8 \
  "$root/scripts/build-package.sh" "$again") >"$scratch/again.log" 2>&1 &
again_pid=$!
remove() {
  remove_packages >>"$log" 2>&1 && "${sudo[@]}" rm -f "$mark"
  kill "$again_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap remove EXIT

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
install_packages() {
  if ! "${apt[@]}" install -y -qq "$@" >"$log" 2>&1; then
    cat "$log"
    echo "apt-get install $* failed"
    exit 1
  fi
}

check "lintian --pedantic finds no fault with any of the packages" \
  lintian --pedantic --fail-on error,warning,info,pedantic "$program_deb" "$data_deb" "$common_deb"

# What installing brings on a machine that has nothing: the packages of apt's plan from an empty
# dpkg status of its own, recommended ones included as apt installs them by default, alternatives
# chosen as apt chooses them. That is more than a minimal Debian needs (its own packages are in
# it), and it is the same on any machine, whatever that has installed.
: >"$scratch/empty-status"
brings() {
  apt-get install --simulate -o Dir::State::status="$scratch/empty-status" \
    -o APT::Install-Recommends=true "$@" 2>&1 | awk '/^Inst / {print $2}' | sort -u
}
desktop='^(libsdl.*|libx11-.*|libxcb.*|libxau.*|x11-common|libasound.*|alsa-.*|libcups.*|cups.*)$'
data_brings=$(brings "$data_deb" "$common_deb")
check "apt can plan veltrane-data's install" grep -qx veltrane-data <<<"$data_brings"
desktop_packages() { grep -E "$desktop" <<<"$1"; }
check "veltrane-data brings no SDL, X11, ALSA or CUPS package (it brings: $(desktop_packages \
  "$data_brings" | tr '\n' ' '))" test -z "$(desktop_packages "$data_brings")"
check "the same look finds them in what veltrane brings" \
  test -n "$(desktop_packages "$(brings "$program_deb" "$common_deb")")"

# Every file the install rules put is in one of the packages: a rule naming no package's component
# is left out of them all.
build=$(dirname "$program_deb")
DESTDIR="$scratch/staged" cmake --install "$build" >/dev/null
check "every file the install rules put is in one of the packages" diff \
  <(cd "$scratch/staged" && find . ! -type d | sort) \
  <(for deb in "$program_deb" "$data_deb" "$common_deb"; do dpkg-deb -c "$deb"; done |
    awk '$1 !~ /^d/ {print $6}' | sort)

# What each program has compiled in, told by the symbols it defines in the build (unstripped), by
# the names its package's copyright file gives the pieces; and the pieces that file names.
compiled_in() {
  nm -C --defined-only "$1" | sed -nE -e 's/.*CLI::.*/CLI11/p' -e 's/.*nlohmann::.*/nlohmann-json/p' \
    -e 's/.*httplib::.*/cpp-httplib/p' -e 's/.*jkj::dragonbox.*/dragonbox/p' \
    -e 's/^[0-9a-f]* [A-Za-z] cairo_.*/cairo/p' -e 's/^[0-9a-f]* [A-Za-z] pixman_.*/pixman/p' | sort -u
}
named_in() {
  grep -oE '\((CLI11|nlohmann-json|cpp-httplib|dragonbox|cairo|pixman)\)$' "$1" | tr -d '()' | sort -u
}

cd "$scratch" || exit 1
examples=/usr/share/veltrane/examples
# The copyright files: what each package holds besides veltrane's own code, with the licence texts
# they ask for. A program's pieces are those it has compiled in.
check_copyright() {
  local package=$1 program=$2 piece license
  shift 2
  local copyright=/usr/share/doc/$package/copyright
  if [ -n "$program" ]; then
    check "$package's copyright file names what $program has compiled in, and only that" \
      test "$(compiled_in "$build/$program")" = "$(named_in $copyright)"
  fi
  for license in "$@"; do
    check "$package's copyright file gives the licence $license" grep -q -x "License: $license" $copyright
  done
  check "$package's copyright file's Upstream-Contact is the project's" \
    grep -qx 'Upstream-Contact: veltrane developers <veltrane@example.org>' $copyright
}

# An analyst's server: veltrane-data alone, with what it shares with the program.
"${sudo[@]}" touch "$mark"
install_packages "$data_deb" "$common_deb"
check "veltrane-data installs without veltrane" sh -c "! command -v veltrane"
check "veltrane-data is on PATH in /usr/bin" test "$(command -v veltrane-data)" = /usr/bin/veltrane-data
# The programs tell the version the packages carry, less its Debian revision.
version=$(dpkg-query -W -f='${Version}' veltrane-data)
version=${version%-*}
check "veltrane-data --version tells the package's version, $version" \
  test "$(/usr/bin/veltrane-data --version)" = "veltrane-data $version"
check "veltrane-data replays the installed sample rig, with the PC fonts" sh -c \
  "/usr/bin/veltrane-data replay $examples/920601.dat --constants $examples/VTCONS.CON \
  --png run.png --screen-text >screen.txt"
check "the replay drew the run display" grep -q JoulesIn screen.txt
check "the replay wrote its picture" test -s run.png
check "the pictures are drawn in the fonts installed with the programs" sh -c \
  "strace -f -e trace=openat -o fonts.trace /usr/bin/veltrane-data replay $examples/920601.dat \
  --constants $examples/VTCONS.CON --png fonts.png >/dev/null &&
  grep -q '/usr/share/veltrane/fonts/cp865-8x14.psf.gz' fonts.trace &&
  ! grep -q /usr/share/consolefonts fonts.trace"
check "veltrane-data plots the sample run as PNG, with the cairo linked into it" sh -c \
  "/usr/bin/veltrane-data plot $examples/920601.dat --constants $examples/VTCONS.CON --channels 13 \
  -o plot.png && file plot.png | grep -q 'PNG image data'"
check "man finds veltrane-data's page" man -w veltrane-data
check "veltrane-data's completion is where bash-completion looks" \
  test -r /usr/share/bash-completion/completions/veltrane-data
source_of() { dpkg-query -W -f='${source:Package} (= ${source:Version})' "$1"; }
check "veltrane-data's Built-Using names the cairo and pixman it was linked with" test \
  "$(dpkg-query -W -f='${Built-Using}' veltrane-data)" = \
  "$(source_of libcairo2-dev), $(source_of libpixman-1-dev)"
check_copyright veltrane-data app/data_tool/veltrane-data BSD-3-clause Apache-2.0 BSL-1.0 LGPL-2.1 MIT
check "veltrane-data's copyright file says under which licence cairo is used" \
  grep -q "it is used here under the LGPL-2.1" /usr/share/doc/veltrane-data/copyright
check "the copyright file gives BSD-3-clause's clause on binary redistribution" \
  grep -q "Redistributions in binary form must reproduce" /usr/share/doc/veltrane-data/copyright
remove_packages >"$log" 2>&1 || { cat "$log"; echo "apt-get purge veltrane-data veltrane-common failed"; exit 1; }

# The lab's desktop: all three.
install_packages "$program_deb" "$data_deb" "$common_deb"
check "veltrane is on PATH in /usr/bin" test "$(command -v veltrane)" = /usr/bin/veltrane
check "veltrane --version tells the package's version, $version" \
  test "$(/usr/bin/veltrane --version)" = "veltrane $version"
check "veltrane --help names its options" sh -c '/usr/bin/veltrane --help | grep -q -- --printer'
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
for package in "${packages[@]}"; do
  changelog=/usr/share/doc/$package/changelog.Debian.gz
  check "$package's Debian changelog has an entry for each of them, the newest this package's" sh -c \
    "test \"\$(zcat $changelog | sed -n 's/^veltrane (\([0-9.]*\)-[0-9]*).*/\1/p')\" = \
      \"\$(echo '$releases' | cut -d' ' -f1)\" &&
    zcat $changelog | head -n 1 | grep -q -F 'veltrane ($version-'"
  check "CHANGELOG.md is installed as $package's upstream changelog" sh -c \
    "zcat /usr/share/doc/$package/changelog.gz | cmp -s - '$root/CHANGELOG.md'"
done
check "the documentation over 4 kB is compressed, as Debian asks" sh -c \
  "test -z \"\$(find /usr/share/doc/veltrane /usr/share/doc/veltrane-data /usr/share/doc/veltrane-common \
    -type f -size +4k ! -name '*.gz' ! -name '*.png' ! -name copyright)\" &&
    test -s /usr/share/doc/veltrane-common/doc/operator-guide.md.gz"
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
check "veltrane recommends cups-client and depends on no console font package" sh -c \
  "dpkg-query -W -f='\${Recommends}' veltrane | grep -q cups-client &&
  ! dpkg-query -W -f='\${Depends}' veltrane | grep -E 'console-data|console-setup'"
check_copyright veltrane app/veltrane BSD-3-clause Apache-2.0 BSL-1.0
check_copyright veltrane-common "" GPL-2 public-domain
for piece in "usr/share/veltrane/fonts/cp865" "usr/share/veltrane/fonts/Uni2-VGA"; do
  check "veltrane-common's copyright file names $piece" \
    grep -q -F -- "$piece" /usr/share/doc/veltrane-common/copyright
done
# Installing asks no question: no package an install brings beyond a minimal Debian (what its
# required packages bring) has a debconf question asked at the default priority, high, or above.
# A package's config script tells; one that is not installed here is fetched to read it.
mkdir -p "$scratch/fetched"
config_of() {
  if installed "$1"; then
    cat /var/lib/dpkg/info/"$1".config /var/lib/dpkg/info/"$1":*.config 2>/dev/null
  else
    if (cd "$scratch/fetched" && apt-get download -qq "$1" >/dev/null 2>&1); then
      dpkg-deb --ctrl-tarfile "$scratch/fetched/$1"_*.deb | tar -xO --wildcards './config' 2>/dev/null
    else
      echo "high: $1 could not be fetched, its config script not read"
    fi
  fi
  return 0
}
asking_packages() {
  local base package
  base=$(brings $(dpkg-query -W -f='${Package} ${Priority}\n' | awk '$2 == "required" {print $1}'))
  for package in $(comm -23 <(brings "$@") <(echo "$base")); do
    config_of "$package" | grep -qwE 'high|critical' && echo "$package"
  done
  return 0
}
for deb in "$program_deb" "$data_deb"; do
  asking=$(asking_packages "$deb" "$common_deb" | tr '\n' ' ')
  check "installing $(dpkg-deb -f "$deb" Package) brings no package that asks a question (these do: $asking)" \
    test -z "$asking"
done

if ! wait "$again_pid"; then
  echo "FAILED: the second build of the packages"
  sed 's/^/  /' "$scratch/again.log"
  failed=1
else
  for deb in "$program_deb" "$data_deb" "$common_deb"; do
    other="$again/$(basename "$deb")"
    if cmp -s "$deb" "$other"; then
      check "$(basename "$deb") has no group- or world-writable entry" sh -c \
        "! dpkg-deb -c '$deb' | grep -E '^.....w|^........w'"
      continue
    fi
    # What differs, with the modes and owners of every entry.
    echo "FAILED: two builds of $(basename "$deb") differ (the second under umask $other_umask):"
    if command -v diffoscope >/dev/null 2>&1; then
      diffoscope "$deb" "$other" | head -n 100 | sed 's/^/  /'
    else
      diff <(ar tv "$deb"; dpkg-deb --ctrl-tarfile "$deb" | tar tv; dpkg-deb -c "$deb") \
        <(ar tv "$other"; dpkg-deb --ctrl-tarfile "$other" | tar tv; dpkg-deb -c "$other") |
        sed 's/^/  /'
      rm -rf "$scratch/first" "$scratch/second"
      mkdir -p "$scratch/first" "$scratch/second"
      dpkg-deb -R "$deb" "$scratch/first" && dpkg-deb -R "$other" "$scratch/second"
      diff -rq "$scratch/first" "$scratch/second" | sed 's/^/  /'
    fi
    failed=1
  done
  # The maintainer is whoever builds, from each build's environment: a rebuild of the same
  # directory under another name takes the new one; the copyright files name the project still.
  DEBFULLNAME="Another Packager" DEBEMAIL=another@example.net \
    "$root/scripts/build-package.sh" "$again" >"$scratch/again.log" 2>&1
  for deb in "$program_deb" "$data_deb" "$common_deb"; do
    rebuilt="$again/$(basename "$deb")"
    package=$(dpkg-deb -f "$rebuilt" Package)
    check "a rebuild's maintainer of $package is its environment's DEBFULLNAME and DEBEMAIL" \
      test "$(dpkg-deb -f "$rebuilt" Maintainer)" = "Another Packager <another@example.net>"
    check "its Debian changelog is signed by that maintainer" sh -c \
      "dpkg-deb --fsys-tarfile '$rebuilt' | tar -xO ./usr/share/doc/$package/changelog.Debian.gz |
        zcat | grep -q -F -- '-- Another Packager <another@example.net>'"
    check "its copyright file's Upstream-Contact is the project's, not the packager's" sh -c \
      "dpkg-deb --fsys-tarfile '$rebuilt' | tar -xO ./usr/share/doc/$package/copyright |
        grep -qx 'Upstream-Contact: veltrane developers <veltrane@example.org>'"
  done
fi
[ $failed -eq 0 ] && echo "Package test: $(cd "$build" && echo veltrane*.deb) are lintian clean, build the same twice, installed (veltrane-data alone, then all) and ran; they are removed now"
exit $failed
