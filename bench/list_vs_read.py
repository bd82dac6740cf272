#!/usr/bin/python3
"""Times `rhythmora-tool list` over a folder of N records beside a plain read
of the same files (`find DIR -name '*.ecg' -exec cat {} +`), with a warm page
cache, and tells each one's wall time and peak resident memory.

    bench/list_vs_read.py BUILD_DIR [N]     (N: 100000 unless given)
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def run(command):
    """Wall seconds and peak resident MB of one run, output discarded."""
    start = time.monotonic()
    with open(os.devnull, "wb") as null:
        process = subprocess.Popen(command, stdout=null, stderr=null)
        _, status, usage = os.wait4(process.pid, 0)
    if status != 0:
        sys.exit(f"{command[0]} failed ({status})")
    return time.monotonic() - start, usage.ru_maxrss / 1024.0


def best(command, runs=3):
    results = [run(command) for _ in range(runs)]
    return min(r[0] for r in results), max(r[1] for r in results)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    work = tempfile.mkdtemp(prefix="rhythmora-list-")
    try:
        folder = os.path.join(work, "ECGData")
        os.mkdir(folder)
        subprocess.run([os.path.join(build, "bin/bench_records"), f"--records={count}",
                        f"--make-folder={folder}"], check=True)
        env = dict(os.environ, HOME=work, XDG_CONFIG_HOME=os.path.join(work, "config"),
                   XDG_DOCUMENTS_DIR=os.path.join(work, "Documents"), LANG="C.UTF-8")
        os.environ.update(env)
        raw = ["find", folder, "-name", "*.ecg", "-exec", "cat", "{}", "+"]
        tool = [os.path.join(build, "bin/rhythmora-tool"), "list", "--json", "--folder", folder]
        run(raw)  # warm the page cache
        run(tool)
        raw_s, raw_mb = best(raw)
        tool_s, tool_mb = best(tool)
        print(f"{count} records")
        print(f"  plain read (find -exec cat):  {raw_s:6.2f} s  {raw_mb:6.1f} MB peak")
        print(f"  rhythmora-tool list --json:   {tool_s:6.2f} s  {tool_mb:6.1f} MB peak")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
