#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs one libFuzzer target from a fresh corpus made of its seeds: run_fuzz.sh TARGET WORK SECONDS
# RUNS SEED...  (RUNS 0: no limit but the time). The corpus lives in WORK, never among the seeds;
# a crash is saved in WORK as crash-*.
set -eu
target=$1 work=$2 seconds=$3 runs=$4
shift 4
rm -rf "$work"
mkdir -p "$work/corpus"
for seed in "$@"; do
  if [ -d "$seed" ]; then cp "$seed"/* "$work/corpus/"; else cp "$seed" "$work/corpus/"; fi
done
[ "$runs" = 0 ] && runs=-1
exec "$target" "$work/corpus" -seed=1 -runs="$runs" -max_total_time="$seconds" \
  -artifact_prefix="$work/" -print_final_stats=1
