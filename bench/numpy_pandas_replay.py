#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The energy balance of a data file worked by numpy, and its CSV written by pandas: the yardstick
for `veltrane-data replay` and `replay --csv`. Measure both the same way (same records, same core):

    taskset -c 5 bench/numpy_pandas_replay.py DAY.DAT VTCONS.CON --count 200000 --csv out.csv

The values follow the tool's formulas in numpy's vectorised form; the joule sum and the means are
summed in numpy's own order, so they may differ from the tool's in the last bits.
"""
import argparse
import time

import numpy as np
import pandas as pd

RECORD = np.dtype([("text", "S98"), ("elapsed", "<i4"), ("gas", "<f4"), ("ch33", "<f4"),
                   ("reserved", "S32"), ("counts", "<i2", (64,))])
SLOPE = np.float32(0.0811299979686737)
BASE = np.float32(8.096599578857422)


def read_constants(path):
    lines = open(path, "rb").read().decode("latin-1").split("\r\n")
    offsets = np.array([float(lines[10 * c + 2]) for c in range(64)], dtype=np.float32)
    scales = np.array([float(lines[10 * c + 3]) for c in range(64)], dtype=np.float32)
    return offsets.astype(np.float64), scales.astype(np.float64)


def f32(values):
    return values.astype(np.float32)


def rolling_sum(values, slots):
    padded = np.concatenate([np.zeros(slots - 1), values.astype(np.float64)])
    sums = np.cumsum(padded)
    return sums[slots - 1:] - np.concatenate([[0.0], sums[:-slots]])


def energy_balance(records, offsets, scales, interval, refrig_power):
    v = f32(records["counts"].astype(np.float64) / 32768.0 * scales - offsets)
    w = v.astype(np.float64)
    power = f32(f32((w[:, 43] - w[:, 55]) * w[:, 16]).astype(np.float64) +
                f32((w[:, 44] - w[:, 55]) * w[:, 8]) + f32((w[:, 41] - w[:, 55]) * w[:, 18]))
    joules_in = f32(interval * power.astype(np.float64))
    previous13 = np.concatenate([[0.0], w[:-1, 13]])
    refrigerator = -w[:, 1] * (w[:, 5] * SLOPE + BASE) * refrig_power * interval
    joules_out = f32(refrigerator + (w[:, 13] - previous13) * 1950.0)
    joule_sum = f32(np.cumsum((joules_out.astype(np.float64) - joules_in) / 1000.0))
    ch80 = f32((w[:, 44] - w[:, 43]) * w[:, 8])
    mean10 = f32(rolling_sum(power, 10) / 10.0)
    mean50 = f32(rolling_sum(power, 50) / 50.0)
    window = np.lib.stride_tricks.sliding_window_view(
        np.concatenate([np.zeros(49, dtype=np.float32), power]), 50).astype(np.float64)
    spread = f32(np.sqrt(((window - mean50[:, None].astype(np.float64)) ** 2).sum(axis=1) / 50.0))
    columns = {f"ch{c}": v[:, c] for c in range(64)}
    zero = np.zeros(len(records), dtype=np.float32)
    columns.update({"ch64": power, "ch65": zero, "ch66": zero, "ch67": mean10, "ch68": mean50,
                    "ch69": joule_sum, "ch70": zero, "ch71": spread})
    return columns, joules_in, joules_out, ch80


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("data_file")
    parser.add_argument("constants_file")
    parser.add_argument("--count", type=int, default=-1)
    parser.add_argument("--csv")
    parser.add_argument("--display-interval", type=float, default=60.0)
    parser.add_argument("--refrig-power", type=float, default=float(np.float32(2.0065)))
    arguments = parser.parse_args()

    start = time.perf_counter()
    records = np.fromfile(arguments.data_file, dtype=RECORD, count=arguments.count)
    offsets, scales = read_constants(arguments.constants_file)
    channels, joules_in, joules_out, ch80 = energy_balance(
        records, offsets, scales, arguments.display_interval, arguments.refrig_power)
    computed = time.perf_counter()
    print(f"numpy energy balance: {computed - start:.3f} s for {len(records)} records")
    if not arguments.csv:
        return
    frame = pd.DataFrame({"record": np.arange(1, len(records) + 1),
                          "elapsed_seconds": records["elapsed"], "gas": records["gas"],
                          **channels, "joules_in": joules_in, "joules_out": joules_out,
                          "ch80": ch80})
    frame.to_csv(arguments.csv, index=False, lineterminator="\r\n")
    print(f"pandas CSV: {time.perf_counter() - computed:.3f} s")


if __name__ == "__main__":
    main()
