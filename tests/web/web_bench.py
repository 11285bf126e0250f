#!/usr/bin/python3
"""Figures of the web build: what a phone downloads (the game's JavaScript, WebAssembly and data
package, compressed as a server would send them), the time from navigation to the first frame of
the home screen in headless chromium, and the game's own work per frame while a level is played.
Usage: web_bench.py BUILD_DIR [--runs N]"""

import argparse
import gzip
import os
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import browser_test  # noqa: E402


def sizes(build):
    total = {"raw": 0, "gzip": 0, "brotli": 0}
    for name in ["quobble.js", "quobble.wasm", "quobble.data", "index.html", "page.js"]:
        data = open(os.path.join(build, name), "rb").read()
        total["raw"] += len(data)
        total["gzip"] += len(gzip.compress(data, 9))
        total["brotli"] += len(subprocess.run(["brotli", "-c", "-q", "11"], input=data, capture_output=True, check=True).stdout)
        print("  %-14s %9d bytes, gzip %9d" % (name, len(data), len(gzip.compress(data, 9))))
    return total


def first_home_frame(url, runs):
    times = []
    for _ in range(runs):
        driver = browser.chromium(profile=tempfile.mkdtemp(prefix="quobble-bench-"))
        page = browser.Page(driver)
        try:
            page.open(url)
            # performance.now() counts from the navigation's start.
            phases = page.js("const files = {};"
                             "for (const e of performance.getEntriesByType('resource')) files[e.name.split('/').pop()] = e.responseEnd;"
                             "return {files: files, ready: window.quobbleRuntimeReadyAt, home: window.quobbleHomeShownAt};")
            times.append(phases["home"])
            print("  files downloaded by %.0f ms (%s), code ready at %.0f ms, home frame at %.0f ms"
                  % (max(phases["files"].values()), ", ".join("%s %.0f" % kv for kv in sorted(phases["files"].items())),
                     phases["ready"], phases["home"]))
        finally:
            driver.quit()
    return times


def level_frames(url, runs):
    """The game's work per frame (the browser's frame callback into the game, in WebAssembly) while
    the first level is played with touches, as the browser test plays it."""
    frames = []
    shots = tempfile.mkdtemp(prefix="quobble-bench-shots-")
    for _ in range(runs):
        driver = browser.chromium(profile=tempfile.mkdtemp(prefix="quobble-bench-"))
        page = browser.Page(driver)
        try:
            page.open(url + "?test")
            if not page.js("return window.crossOriginIsolated"):
                print("  (the page is not cross-origin isolated: frame times in 0.1 ms steps)")
            browser_test.confirm_consent(page, shots)
            browser_test.go_to_level(page)
            _, summary = browser_test.play_level(page, shots, hide=False)
            frames.append(summary)
        finally:
            driver.quit()
    return frames


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    total = sizes(args.build)
    print("download: %.2f MB raw, %.2f MB gzip, %.2f MB brotli" % (total["raw"] / 1e6, total["gzip"] / 1e6, total["brotli"] / 1e6))
    with browser.serve(args.build) as url:
        times = first_home_frame(url, args.runs)
        print("navigation to the first home frame: median %.0f ms (runs: %s)" % (statistics.median(times),
                                                                               ", ".join("%.0f" % t for t in times)))
    # Frame times from a cross-origin isolated page, whose clock reads in microseconds, not 0.1 ms steps.
    with browser.serve(args.build, isolated=True) as url:
        frames = level_frames(url, max(1, args.runs // 2))
    for f in frames:
        print("frame work in a level: median %.2f ms, 90th percentile %.2f ms, max %.1f ms over %d frames, mean %.3f ms"
              % (f["median"], f["p90"], f["max"], f["count"], f["mean"]))


if __name__ == "__main__":
    main()
