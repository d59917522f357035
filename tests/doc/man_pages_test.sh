#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The man pages against the programs:
#   man_pages_test.sh render PAGE.gz...          each renders with no warning from man or groff
#   man_pages_test.sh options PROGRAM PAGE.scd   every option, subcommand and board that PROGRAM's
#                                                --help (and each subcommand's) lists is in the page
set -uo pipefail

render() {
  local failed=0 page warnings
  for page in "$@"; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)"
    if [ $? -ne 0 ] || [ -n "$warnings" ]; then
      echo "$page does not render cleanly:"
      echo "$warnings"
      failed=1
    fi
  done
  return $failed
}

# The page mentions TEXT as a whole word (scdoc's * and _ around it are fine).
mentions() {
  grep -Eq -- "(^|[^A-Za-z0-9-])$2([^A-Za-z0-9-]|\$)" "$1"
}

# Checks the options and subcommands of "PROGRAM WORDS... --help", then each subcommand's.
check_command() {
  local program=$1 page=$2
  shift 2
  local help option command failed=0 path="$*"
  help="$("$program" "$@" --help)" || { echo "$program $path --help failed"; return 1; }
  local where="OPTIONS"
  [ -n "$path" ] && where="SUBCOMMANDS, under \"$path\""
  for option in $(sed -n 's/^  \(-[A-Za-z]\),\(--[A-Za-z0-9-]*\).*/\1 \2/p; s/^  \(--[A-Za-z0-9-]*\).*/\1/p' \
    <<<"$help"); do
    if ! mentions "$page" "$option"; then
      echo "$(basename "$program") ${path:+$path }--help lists $option, which $page does not mention:" \
        "document it there in $where"
      failed=1
    fi
  done
  for board in $(sed -n '/^Boards/,/^$/s/^  \([a-z][a-z0-9-]*\).*/\1/p' <<<"$help"); do
    if ! mentions "$page" "$board"; then
      echo "$(basename "$program") --help lists the board \"$board\", which $page does not describe:" \
        "add it there under --board"
      failed=1
    fi
  done
  for command in $(sed -n '/^Subcommands:/,/^$/s/^  \([a-z][a-z-]*\) .*/\1/p' <<<"$help"); do
    if ! mentions "$page" "${path:+$path }$command"; then
      echo "$(basename "$program") ${path:+$path }--help lists the subcommand \"$command\", which $page" \
        "does not describe: add it there to SUBCOMMANDS as \"${path:+$path }$command\""
      failed=1
    fi
    check_command "$program" "$page" "$@" "$command" || failed=1
  done
  return $failed
}

case "${1:-}" in
  render) shift; render "$@" ;;
  options) check_command "$2" "$3" ;;
  *) echo "usage: $0 render PAGE... | options PROGRAM PAGE.scd" >&2; exit 2 ;;
esac
