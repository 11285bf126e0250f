"""The game's web build in a real browser: a server on 127.0.0.1, Debian's chromium in phone
emulation (390 x 844 at device pixel ratio 3, touch) through chromedriver, real touch events, and
the page's window.quobbleStatus() to wait on what the game shows."""

import contextlib
import functools
import http.server
import json
import os
import socketserver
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

PHONE = {"width": 390, "height": 844, "pixelRatio": 3.0, "touch": True}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json", ".data": "application/octet-stream"}

    def log_message(self, *args):
        pass


class IsolatedHandler(Handler):
    """The same files, cross-origin isolated: the page's clock then reads in microseconds instead of
    the 0.1 ms steps a page gets otherwise (for measuring; the game needs no isolation)."""

    def end_headers(self):
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        super().end_headers()


class UncachedHandler(Handler):
    """The same files, never kept by the browser's own HTTP cache: what a page gets with the
    server gone is then what its service worker kept."""

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")
        super().end_headers()


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    daemon_threads = True
    allow_reuse_address = True


@contextlib.contextmanager
def serve(folder, port=0, isolated=False, uncached=False):
    """Serves `folder` on 127.0.0.1 (a free port unless one is given); yields the base URL."""
    handler = IsolatedHandler if isolated else UncachedHandler if uncached else Handler
    server = Server(("127.0.0.1", port), functools.partial(handler, directory=folder))
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield "http://127.0.0.1:%d/" % server.server_address[1]
    finally:
        server.shutdown()
        server.server_close()


def chromium(phone=True, profile=None):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ["--headless=new", "--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                     "--disable-dev-shm-usage", "--autoplay-policy=user-gesture-required", "--no-first-run"]:
        options.add_argument(argument)
    if profile:
        options.add_argument("--user-data-dir=" + profile)
    if phone:
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page:
    """One page of the game: waits on its states, touches it and keeps its console."""

    def __init__(self, driver):
        self.driver = driver
        self.console = []

    def read_console(self):
        self.console.extend(self.driver.get_log("browser"))

    def errors(self):
        self.read_console()
        return [e["message"] for e in self.console if e["level"] == "SEVERE"]

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def state(self):
        return self.js("return document.body.dataset.state")

    def status(self):
        text = self.js("return window.Module && Module._quobble_status ? UTF8ToString(Module._quobble_status()) : null")
        return json.loads(text) if text else {}

    def wait(self, what, predicate, timeout=120.0, every=0.1):
        """Polls predicate() until it answers something true; fails naming `what` and the last status."""
        end = time.monotonic() + timeout
        while True:
            value = predicate()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError("timed out waiting for %s; status: %s; page state: %s; console errors: %s"
                                     % (what, json.dumps(self.status())[:2000], self.state(), self.errors()))
            if self.state() == "error":
                raise AssertionError("the page shows an error while waiting for %s: %s"
                                     % (what, self.js("return document.getElementById('message-text').textContent")))
            time.sleep(every)

    def open(self, url, timeout=90.0):
        self.driver.get(url)
        self.wait("the home screen", lambda: self.state() == "running", timeout)

    # ---- touches: the browser's own touch events through the DevTools protocol ------------------
    def _touch(self, kind, points):
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {
            "type": kind, "touchPoints": [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                                          for i, (x, y) in points]})

    def next_frames(self, count=2):
        """Waits for `count` animation frames of the page, so the game sees each touch event apart."""
        self.driver.execute_async_script(
            "const done = arguments[arguments.length - 1]; let n = arguments[0];"
            "const step = () => (--n <= 0 ? done() : requestAnimationFrame(step)); requestAnimationFrame(step);"
            # A page out of sight has no animation frames: say so instead of hanging.
            "setTimeout(() => done('hidden'), 5000);", count)

    def tap(self, point, finger=0):
        self._touch("touchStart", [(finger, point)])
        self.next_frames()
        self._touch("touchEnd", [])
        self.next_frames()

    def drag(self, start, end, moves=12, finger=0, hold_frames=2, release_when=None, timeout=30.0):
        """A finger down at start, moved to end over `moves` frames and lifted there; with
        release_when, held at the end until it answers true (a moment the game asks for)."""
        self._touch("touchStart", [(finger, start)])
        self.next_frames(hold_frames)
        for i in range(1, moves + 1):
            f = i / moves
            self._touch("touchMove", [(finger, (start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f))])
            self.next_frames(1)
        self.next_frames(hold_frames)
        if release_when:
            end_time = time.monotonic() + timeout
            while not release_when() and time.monotonic() < end_time:
                pass
        self._touch("touchEnd", [])
        self.next_frames()

    def screenshot(self, path):
        self.driver.save_screenshot(path)
        return path


def colour_report(png_path):
    """What a screenshot shows: its size, the share of its most common colour and how many colours
    it has (a blank or error page is one or two flat colours)."""
    from PIL import Image
    image = Image.open(png_path).convert("RGB")
    small = image.resize((image.width // 6, image.height // 6))
    colours = small.getcolors(maxcolors=1 << 20)
    total = small.width * small.height
    top = max(count for count, _ in colours)
    return {"size": image.size, "distinct": len(colours), "top_share": top / total}
