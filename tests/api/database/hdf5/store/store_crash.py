"""A project killed at any moment reopens at the state of a completed save.

usage: store_crash.py <store_compat executable> <work folder> [rounds]

Each round starts `store_compat churn` (seeded), which changes and saves a project in a loop,
kills it with SIGKILL at a seeded moment, then opens the project through the store
(`store_compat state`, which rolls a journal back) and checks that its state is that of the last
completed save or of the save that was under way, and that h5py finds the layout intact.
"""

import os
import random
import signal
import subprocess
import sys
import threading
import time

import h5py

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from store_compat import ANY, LAYOUT, check_object, expect, failures  # noqa: E402


def any_values(kind):
    return {name: ANY for name in LAYOUT[kind][0]}


def check_layout(path):
    with h5py.File(path, "r") as f:
        def measurements(data, where):
            for key, m in data.items():
                at = where + "/" + key
                check_object(f, m, "measurement", {}, any_values("measurement"), at)
                for name, marker in m["MARKERS"].items():
                    check_object(f, marker, "marker", {}, any_values("marker"), at + "/MARKERS/" + name)

        def each(group, kind, where, visit=None):
            for name, obj in group.items():
                at = where + "/" + name
                check_object(f, obj, kind, {}, any_values(kind), at)
                if visit:
                    visit(obj, at)

        def spec(obj, where):
            measurements(obj["DATA"], where + "/DATA")

        def point(obj, where):
            each(obj["SPECS"], "spec", where + "/SPECS", spec)

        def diagram(obj, where):
            expect(obj["image"].shape == (377, 496, 3), where + "/image: shape %r" % (obj["image"].shape,))
            each(obj["FIELDS"], "field", where + "/FIELDS")

        def unit(obj, where):
            each(obj["POINTS"], "point", where + "/POINTS", point)
            each(obj["DIAGRAMS"], "diagram", where + "/DIAGRAMS", diagram)
            each(obj["ROUTES"], "route", where + "/ROUTES")

        def database(obj, where):
            measurements(obj["DATA"], where + "/DATA")
            each(obj["UNITS"], "unit", where + "/UNITS", unit)

        expect(sorted(f.keys()) == ["DATABASES", "SETS"], path + ": root members %s" % sorted(f.keys()))
        each(f["DATABASES"], "database", "/DATABASES", database)
        for name, saved in f["SETS"].items():
            at = "/SETS/" + name
            check_object(f, saved, "set", {}, any_values("set"), at)
            for entry_name, entry in saved["DATA"].items():
                kind = "comparison entry" if entry.attrs["data_type"] == 0 else "trend entry"
                check_object(f, entry, kind, {}, any_values(kind), at + "/DATA/" + entry_name)


def run_round(tool, folder, number, rng):
    path = os.path.join(folder, "crash.tvp")
    for name in os.listdir(folder):
        if name.startswith("crash.tvp"):
            os.remove(os.path.join(folder, name))
    seed = rng.randrange(1, 2**31)
    child = subprocess.Popen([tool, "churn", path, str(seed)], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True)
    lines = []
    started = threading.Event()

    def read():
        for line in child.stdout:
            lines.append(line.split())
            if lines[-1][:2] == ["saved", "1"]:
                started.set()
        started.set()

    reader = threading.Thread(target=read)
    reader.start()
    started.wait(30)
    time.sleep(rng.uniform(0.0, 0.7))
    child.send_signal(signal.SIGKILL)
    child.wait()
    reader.join()
    stderr = child.stderr.read()
    where = "round %d (seed %d)" % (number, seed)
    if not any(line[:2] == ["saved", "1"] for line in lines):
        expect(False, where + ": the writer did not start: " + stderr)
        return 0
    hashes = {int(line[1]): line[2] for line in lines if line[0] == "saving" and len(line) == 3}
    saved = max(int(line[1]) for line in lines if line[0] == "saved" and len(line) == 2)
    allowed = {hashes[saved]}
    if saved + 1 in hashes:
        allowed.add(hashes[saved + 1])

    result = subprocess.run([tool, "state", path], capture_output=True, text=True)
    expect(result.returncode == 0, where + ": the killed project opens: " + result.stderr)
    if result.returncode == 0:
        got = result.stdout.strip()
        earlier = [n for n, h in hashes.items() if h == got]
        expect(got in allowed,
               where + ": the project holds the state of save %d or %d, not of %s" % (
                   saved, saved + 1, earlier or "any save"))
        expect(not os.path.exists(path + "-journal"), where + ": no journal is left after closing")
        try:
            check_layout(path)
        except Exception as e:  # noqa: BLE001
            expect(False, where + ": h5py reads the layout: %r" % e)
    return saved


def main():
    tool, folder = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 30
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(18)
    saves = [run_round(tool, folder, number, rng) for number in range(rounds)]
    print("%d rounds, killed after %d to %d saves" % (rounds, min(saves), max(saves)))
    for failure in failures:
        print("mismatch:", failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
