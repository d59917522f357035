#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Every output of veltrane-data's replay keeps its bytes: the CSV, the HDF5 file, the summary, the
statistics and the run display (with the CSV made beside it, every record's values as the program
computes them for its display), over data files of varying lengths and kinds, against SHA-256 sums
made by an earlier build. A faster computation must leave every bit where it was.

Usage: replay_bytes_test.py VELTRANE-DATA CONSTANTS.CON [--update]
  --update  prints the sums of this build, for replay_bytes.sha256, instead of checking them
"""
import concurrent.futures
import hashlib
import os
import shutil
import struct
import subprocess
import sys
import tempfile

TOOL, CONSTANTS = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
UPDATE = sys.argv[3:] == ["--update"]
SUMS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "replay_bytes.sha256")
RECORD = 270


def run(directory, *arguments):
    result = subprocess.run([TOOL, *arguments], cwd=directory, capture_output=True, timeout=60)
    return result.returncode, result.stdout, result.stderr


def varying_records(count, seed):
    """Every count and single anywhere in its range, from a generator of our own (the bytes must
    not depend on a library's choice of random numbers)."""
    state = seed
    def next_bits():
        nonlocal state
        state = (state * 6364136223846793005 + 1442695040888963407) % 2**64
        return state >> 32
    records = bytearray()
    for n in range(count):
        text = b"06-01-1992" + b"12:%02d:%02d" % (n // 60 % 60, n % 60) + b"varying".ljust(80)
        gas = struct.pack("<f", (next_bits() % 100000) / 1000.0)
        ch33 = struct.pack("<f", (next_bits() % 100000) / 1000.0 - 50.0)
        counts = struct.pack("<64h", *[next_bits() % 65536 - 32768 for _ in range(64)])
        records += text + struct.pack("<i", 60 * n) + gas + ch33 + bytes(32) + counts
    return bytes(records)


def odd_constants(text):
    """Scale factors and offsets a rig would not have: each converter channel its own, some so
    large that values and the input power overflow, some subnormal, a negative zero."""
    lines = text.split("\r\n")
    for channel in range(64):
        lines[10 * channel + 2] = repr(0.001 * channel - 0.02)
        lines[10 * channel + 3] = repr(10.0 + 0.37 * channel)
    odd = {0: ("-3.4E+38", "3.4E+38"), 1: ("0", "1E-40"), 5: ("-0", "-0"), 16: ("0", "1E+30"),
           43: ("1E+20", "2E+20"), 55: ("0", "-7.25")}
    for channel, (offset, scale) in odd.items():
        lines[10 * channel + 2], lines[10 * channel + 3] = offset, scale
    return "\r\n".join(lines)


def make_fixtures(directory):
    """The data files, each with the constants file it replays with and options of its own."""
    def path(name):
        return os.path.join(directory, name)
    def simulate(name, *options):
        code, _, error = run(directory, "simulate", name, *options)
        assert code == 0, error
    shutil.copy(CONSTANTS, path("RIG.CON"))
    with open(CONSTANTS, newline="") as rig, open(path("ODD.CON"), "w", newline="") as odd:
        odd.write(odd_constants(rig.read()))
    simulate("DAY.DAT", "--records", "400", "--constants", "RIG.CON")
    simulate("TEN.DAT", "--records", "300", "--display-interval", "10", "--seed", "3")
    simulate("HEAT.DAT", "--records", "400", "--programme", "sawtooth", "--balance-time", "600",
             "--constants", "RIG.CON")
    for count in (1, 7, 8, 9, 17):
        simulate(f"N{count}.DAT", "--records", str(count), "--seed", str(count))
    day = open(path("DAY.DAT"), "rb").read()
    # The clock goes back: a second run appended to the first, its clock from 0 again.
    simulate("AGAIN.DAT", "--records", "90", "--seed", "8", "--constants", "RIG.CON")
    with open(path("BACK.DAT"), "wb") as back:
        back.write(day[:150 * RECORD] + open(path("AGAIN.DAT"), "rb").read())
    # Cut short: a partial record at the end.
    with open(path("SHORT.DAT"), "wb") as short:
        short.write(day[:200 * RECORD + 100])
    with open(path("VARY.DAT"), "wb") as vary:
        vary.write(varying_records(257, 12))
    return [
        ("day", "DAY.DAT", "RIG.CON", []),
        ("ten-second step", "TEN.DAT", "RIG.CON", []),
        ("heat steps", "HEAT.DAT", "RIG.CON", []),
        *[(f"{count} records", f"N{count}.DAT", "RIG.CON", []) for count in (1, 7, 8, 9, 17)],
        ("clock goes back", "BACK.DAT", "RIG.CON", []),
        ("cut short", "SHORT.DAT", "RIG.CON", []),
        ("range past the end", "DAY.DAT", "RIG.CON", ["--from", "390", "--count", "40"]),
        ("varying counts", "VARY.DAT", "RIG.CON", []),
        ("varying counts, odd constants", "VARY.DAT", "ODD.CON", []),
        ("day, odd constants", "DAY.DAT", "ODD.CON", ["--refrig-power", "3.5"]),
    ]


# What is run on each fixture, and the files it writes besides its standard output.
# Output names are the run's own ({run}), as the runs go side by side.
COMMANDS = [
    ("summary", ["replay", "{data}", "--jobs", "1"], []),
    ("csv", ["replay", "{data}", "--csv", "{run}.csv", "--comments"], ["{run}.csv"]),
    ("hdf5", ["replay", "{data}", "--hdf5", "{run}.h5", "--comments"], ["{run}.h5"]),
    ("display", ["replay", "{data}", "--csv", "{run}.csv", "--png", "{run}.png", "--screen-text"],
     ["{run}.csv", "{run}.png"]),
    ("stats", ["stats", "{data}", "--energy"], []),
]


def output_sum(directory, fixture, command):
    (name, data, constants, options), (what, arguments, files) = fixture, command
    run_name = f"{name}-{what}".replace(" ", "-").replace(",", "")
    def fill(text):
        return text.replace("{data}", data).replace("{run}", run_name)
    code, out, error = run(directory, *map(fill, arguments), "--constants", constants, *options)
    digest = hashlib.sha256(b"%d\0%s\0%s" % (code, out, error))
    for file in map(fill, files):
        with open(os.path.join(directory, file), "rb") as written:
            digest.update(written.read())
    return f"{name}: {what}", digest.hexdigest()


def main():
    directory = tempfile.mkdtemp(prefix="veltrane-bytes-")
    try:
        runs = [(fixture, command) for fixture in make_fixtures(directory) for command in COMMANDS]
        with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
            sums = dict(pool.map(lambda each: output_sum(directory, *each), runs))
    finally:
        shutil.rmtree(directory)
    if UPDATE:
        print("# SPDX-License-Identifier: MIT")
        print("# The SHA-256 of each output of replay_bytes_test.py (made with --update)")
        for key, digest in sums.items():
            print(f"{digest}  {key}")
        return 0
    with open(SUMS) as kept:
        expected = dict(reversed(line.rstrip("\n").split("  ", 1)) for line in kept
                        if not line.startswith("#"))
    changed = [key for key in expected if sums.get(key) != expected[key]]
    missing = [key for key in sums if key not in expected]
    for key in changed:
        print(f"changed: {key}")
    for key in missing:
        print(f"no sum kept: {key}")
    return 1 if changed or missing else 0


if __name__ == "__main__":
    sys.exit(main())
