#!/usr/bin/env python3
"""Runs every test of every suite alone, each in its own process, and lists those that fail.

A test that passes only after another has set something up fails here. The suites, their
commands and environment come from CTest in the build folder, so a test runs exactly as CTest
would run its suite, filtered to that one test.

    scripts/tests-alone.py [--build build-test] [-j N] [-R REGEX] [-E REGEX] [--timeout S]

-R and -E pick suites by name as CTest's own options do (e.g. -E 'calls|tour' leaves out the
slow ones). The exit status is 0 when every test passed alone.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time


def suites(build, include, exclude):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, check=True,
                         capture_output=True, text=True).stdout
    for test in json.loads(out)["tests"]:
        name = test["name"]
        if include and not re.search(include, name):
            continue
        if exclude and re.search(exclude, name):
            continue
        env = {}
        for prop in test.get("properties", []):
            if prop["name"] == "ENVIRONMENT":
                for entry in prop["value"]:
                    key, _, value = entry.partition("=")
                    env[key] = value
        # CTest leaves the command out when the suite's program is not built.
        yield name, test.get("command"), env


def list_tests(command, env):
    out = subprocess.run([command[0], "--gtest_list_tests"], env=env, check=True,
                         capture_output=True, text=True).stdout
    names, group = [], None
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            group = line.split("#")[0].strip()
        else:
            names.append(group + line.split("#")[0].strip())
    return names


def run_one(command, env, test, timeout):
    started = time.monotonic()
    try:
        proc = subprocess.run(command + ["--gtest_filter=" + test], env=env, capture_output=True,
                              text=True, timeout=timeout)
        ok, output = proc.returncode == 0, proc.stdout + proc.stderr
    except subprocess.TimeoutExpired as e:
        ok = False
        output = "timed out after %ss\n%s" % (timeout, (e.stdout or b"").decode(errors="replace"))
    return ok, time.monotonic() - started, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.environ.get("TAMOR_TEST_BUILD", "build-test"))
    parser.add_argument("-j", type=int, default=os.cpu_count() or 2)
    parser.add_argument("-R", dest="include")
    parser.add_argument("-E", dest="exclude")
    parser.add_argument("--timeout", type=float, default=300)
    args = parser.parse_args()

    base = dict(os.environ)
    base.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:strict_string_checks=1")
    base.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
    base.pop("GTEST_SHUFFLE", None)
    base.pop("GTEST_FILTER", None)

    jobs, unbuilt, programs = [], [], set()
    for name, command, env in suites(args.build, args.include, args.exclude):
        if not command:
            unbuilt.append(name)
            print("not built: %s" % name, flush=True)
            continue
        # The tour's and the crawl's runs share one program, one CTest entry per device; each of
        # its tests runs alone once.
        if command[0] in programs:
            continue
        programs.add(command[0])
        env = {**base, **env}
        for test in list_tests(command, env):
            jobs.append((name, command, env, test))
    print("%d tests, each alone" % len(jobs), flush=True)

    failed = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.j)) as pool:
        futures = {pool.submit(run_one, command, env, test, args.timeout): (suite, test)
                   for suite, command, env, test in jobs}
        done = 0
        for future in concurrent.futures.as_completed(futures):
            suite, test = futures[future]
            ok, seconds, output = future.result()
            done += 1
            if not ok:
                failed.append((suite, test))
                print("FAILED %s %s (%.1fs)\n%s" % (suite, test, seconds, output[-4000:]), flush=True)
            elif done % 100 == 0:
                print("%d/%d done" % (done, len(jobs)), flush=True)

    print("%d/%d passed alone" % (len(jobs) - len(failed), len(jobs)))
    for suite, test in sorted(failed):
        print("  failed alone: %s %s" % (suite, test))
    for suite in unbuilt:
        print("  not built, not run: %s" % suite)
    return 1 if failed or unbuilt else 0


if __name__ == "__main__":
    sys.exit(main())
