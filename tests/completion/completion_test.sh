#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of both programs, as bash-completion runs it:
#   completion_test.sh VELTRANE_DIR VELTRANE_DATA_DIR SCRIPTS_DIR
# with the built programs in the first two directories and the completion scripts in the third.
set -uo pipefail
program_dirs="$1:$2"
scripts=$3
completion=/usr/share/bash-completion/bash_completion
[ -r "$completion" ] || { echo "bash-completion is not installed (Debian package bash-completion)"; exit 1; }

# bash_completion expects an interactive shell's settings.
set +u
# shellcheck source=/dev/null
. "$completion"
# shellcheck source=/dev/null
. "$scripts/veltrane"
# shellcheck source=/dev/null
. "$scripts/veltrane-data"
export PATH="$program_dirs:$PATH"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Two CUPS queues, as lpstat -e lists them.
mkdir "$scratch/bin"
printf '#!/bin/sh\nprintf "desk\\nlab-2\\n"\n' >"$scratch/bin/lpstat"
chmod +x "$scratch/bin/lpstat"
export PATH="$scratch/bin:$PATH"
work=$scratch/work
mkdir "$work" && cd "$work" || exit 1
touch VTCONS.CON rig.con 920601.dat RUN1.DAT out.csv notes.txt
mkdir rigs
touch rigs/Run2.dat rigs/notes.txt rigs/Old.DAT.gz rigs/Old.csv.gz

# The words offered for a command line; a line ending in a blank completes a new word. As bash
# does, "=" and ":" are words of their own ("cups:desk" is cups, :, desk).
offered() {
    local line=$1 blank_separated word
    read -r -a blank_separated <<<"$line"
    COMP_WORDS=()
    for word in "${blank_separated[@]}"; do
        while [[ $word =~ ^([^=:]*)([=:]+)(.*)$ ]]; do
            [ -n "${BASH_REMATCH[1]}" ] && COMP_WORDS+=("${BASH_REMATCH[1]}")
            COMP_WORDS+=("${BASH_REMATCH[2]}")
            word=${BASH_REMATCH[3]}
        done
        [ -n "$word" ] && COMP_WORDS+=("$word")
    done
    [[ $line == *' ' ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    local function
    function=$(complete -p "${COMP_WORDS[0]}" | sed 's/.*-F \([^ ]*\) .*/\1/')
    "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ' | sed 's/ $//'
}

failed=0
expect() {
    local got
    got=$(offered "$1")
    if [ "$got" != "$2" ]; then
        echo "\"$1\" offered \"$got\", expected \"$2\""
        failed=1
    fi
}

expect "veltrane-data " "alarms calibrate constants dump events info plot replay serve-rig simulate stats"
expect "veltrane-data constants " "export import"
expect "veltrane-data constants export " "VTCONS.CON rig.con rigs"
expect "veltrane-data constants import " "out.csv rigs"
expect "veltrane-data constants import out.csv " "VTCONS.CON rig.con rigs"
expect "veltrane-data dump " "920601.dat RUN1.DAT rigs"
expect "veltrane-data dump --from 3 " "920601.dat RUN1.DAT rigs"
expect "veltrane-data replay --names --csv out.csv " "920601.dat RUN1.DAT rigs"
expect "veltrane-data replay 920601.dat --con" "--constants"
expect "veltrane-data replay 920601.dat --constants " "VTCONS.CON rig.con rigs"
expect "veltrane-data replay 920601.dat --constants v" "VTCONS.CON"
expect "veltrane-data replay 920601.dat --constants R" "rig.con rigs"
expect "veltrane-data dump ru" "RUN1.DAT"
expect "veltrane-data dump rigs/" "rigs/Old.DAT.gz rigs/Run2.dat"
expect "veltrane-data alarms rigs/" "rigs/Old.DAT.gz rigs/Run2.dat"
expect "veltrane-data simulate rigs/" "rigs/Run2.dat"
expect "veltrane-data alarms RUN1.DAT --format " "csv table"
expect "veltrane-data stats RUN1.DAT --where " ""
expect "veltrane-data info --json RUN1.DAT " "920601.dat RUN1.DAT rigs"
expect "veltrane-data stats --strict " "920601.dat RUN1.DAT rigs"
expect "veltrane-data simulate --rec" "--records"
expect "veltrane-data simulate --programme " "hilo random sawtooth"
expect "veltrane-data calibrate --csv " "920601.dat RUN1.DAT rigs"
expect "veltrane-data events --csv " "920601.dat RUN1.DAT rigs"
expect "veltrane-data serve-rig --" "--board-map --help --modbus --rig --time-scale"
expect "veltrane-data serve-rig --board-map " "920601.dat RUN1.DAT VTCONS.CON notes.txt out.csv rig.con rigs"
expect "veltrane-data plot --overlay --channels 13 " "920601.dat RUN1.DAT rigs"
expect "veltrane-data plot --format " "pdf png svg"
expect "veltrane-data dump -" "--count --events --from --help --jobs --output --since --strict --until --where -h -o"
expect "veltrane --fr" "--frontend"
expect "veltrane --frontend " "terminal window"
expect "veltrane --board " "modbus: ports sim"
expect "veltrane --board m" "modbus:"
expect "veltrane --board s" "sim"
expect "veltrane --board-map " "920601.dat RUN1.DAT VTCONS.CON notes.txt out.csv rig.con rigs"
expect "veltrane --printer cu" "cups cups:desk cups:lab-2"
expect "veltrane --printer cups:" "desk lab-2"
expect "veltrane --printer cups:l" "lab-2"
expect "veltrane --port-trace " "920601.dat RUN1.DAT VTCONS.CON notes.txt out.csv rig.con rigs"
exit $failed
