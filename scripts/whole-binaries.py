#!/usr/bin/env python3
"""Runs every GoogleTest executable of a build once whole, all its cases in one process, so that
cases which pass alone but depend on each other's leftovers fail. ctest runs each case in a
process of its own; this takes the executables, their environment and folders from ctest's own
list. Sets that share the X server lock run one at a time.

Usage: whole-binaries.py BUILD_DIR [JOBS]"""
import concurrent.futures
import json
import os
import subprocess
import sys

TIMEOUT = 600


def executables(build):
    listing = subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"], check=True,
                             capture_output=True, text=True).stdout
    found = {}
    for test in json.loads(listing)["tests"]:
        command = test.get("command", [])
        # Only discovered cases run alone; the others are whole executables already.
        if not any(arg.startswith("--gtest_filter=") for arg in command):
            continue
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        found.setdefault(command[0], {
            "args": [arg for arg in command[1:] if not arg.startswith("--gtest_filter=")],
            "env": dict(entry.split("=", 1) for entry in properties.get("ENVIRONMENT", [])),
            "cwd": properties.get("WORKING_DIRECTORY", build),
            "locked": "xserver" in properties.get("RESOURCE_LOCK", []),
        })
    return found


def run_once(path, test):
    env = dict(os.environ, **test["env"])
    try:
        done = subprocess.run([path] + test["args"], cwd=test["cwd"], env=env, capture_output=True,
                              text=True, timeout=TIMEOUT)
        return done.returncode == 0, done.stdout + done.stderr
    except subprocess.TimeoutExpired as expired:
        return False, f"timed out after {TIMEOUT} s\n{expired.stdout or ''}"


def run(path, test):
    # Once more after a failure, as the per-case run does, so that a machine under load does not
    # fail a timing-bound case; a dependence between cases fails both times.
    ok, output = run_once(path, test)
    return (ok, output) if ok else run_once(path, test)


def main():
    build = os.path.abspath(sys.argv[1])
    jobs = int(sys.argv[2]) if len(sys.argv) > 2 else os.cpu_count()
    found = executables(build)
    locked = [path for path, test in found.items() if test["locked"]]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        futures = {pool.submit(run, path, test): path for path, test in found.items() if not test["locked"]}
        # The X server sets one after another, beside the others.
        serial = pool.submit(lambda: {path: run(path, found[path]) for path in locked})
        for future in concurrent.futures.as_completed(futures):
            results[futures[future]] = future.result()
        results.update(serial.result())
    failed = sorted(path for path, (ok, _) in results.items() if not ok)
    for path in failed:
        print(f"-- {os.path.relpath(path, build)} failed when run whole:")
        print("\n".join(results[path][1].splitlines()[-60:]))
    print(f"whole: {len(results) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
