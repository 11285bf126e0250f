#!/usr/bin/python3
"""The web page when the browser or the network lets the game down, each in a fresh headless
chromium: no WebGL 2, IndexedDB refused, the storage full during a save, a game file that cannot
be downloaded, and no network at a later start (then a new version on the server). Each must end
in a plain message on the page, the game playing on where it can, never a frozen page, and no
saved data lost.
Usage: faults_test.py BUILD_DIR"""

import contextlib
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import browser_test  # noqa: E402
from selenium.common.exceptions import WebDriverException  # noqa: E402


@contextlib.contextmanager
def page_with(url, before_load=None, profile=None):
    """A fresh browser on `url`, with a script run in the page before any of its own."""
    driver = browser.chromium(profile=profile or tempfile.mkdtemp(prefix="quobble-web-faults-"))
    try:
        if before_load:
            driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": before_load})
        page = browser.Page(driver)
        driver.get(url)
        yield page
    finally:
        driver.quit()


def message(page):
    return page.js("const m = document.getElementById('message');"
                   "return m.hidden ? '' : document.getElementById('message-text').textContent")


def tap_element(page, element_id):
    box = page.js("const r = document.getElementById(arguments[0]).getBoundingClientRect();"
                  "return [r.left + r.width / 2, r.top + r.height / 2]", element_id)
    page.tap(box)


def wait_message(page, words):
    return page.wait("a message saying '%s'" % words, lambda: words in message(page) and message(page), timeout=90)


def frames_advance(page):
    return page.js("return new Promise(done => { let n = 0; const f = () => (++n >= 3 ? done(true) : requestAnimationFrame(f));"
                   "requestAnimationFrame(f); setTimeout(() => done(false), 5000); })")


def no_webgl2(url):
    hide = ("const get = HTMLCanvasElement.prototype.getContext;"
            "HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {"
            "  return kind === 'webgl2' ? null : get.call(this, kind, ...rest); };")
    with page_with(url, hide) as page:
        text = wait_message(page, "WebGL 2")
        assert page.state() == "error", "the page went on without WebGL 2: %s" % page.state()
        assert not page.js("return !!window.Module"), "the game was started without WebGL 2"
        return text


def indexeddb_refused(url):
    refuse = ("IDBFactory.prototype.open = function () {"
              "  throw new DOMException('The user denied permission to access the database.', 'SecurityError'); };")
    with page_with(url, refuse) as page:
        text = wait_message(page, "cannot be saved")
        page.wait("the home screen", lambda: page.state() == "running", timeout=90)
        assert page.js("return window.quobbleStorage.state") == "off"
        # Its OK puts the message away; the game plays on, unsaved: its consent pop-up answers taps.
        tap_element(page, "message-button")
        page.wait("the message put away", lambda: not message(page), timeout=30)
        browser_test.confirm_consent(page, tempfile.mkdtemp(prefix="quobble-web-faults-shots-"))
        assert frames_advance(page), "the page froze after IndexedDB was refused"
        return text


def storage_full(url):
    """The first visit accepts the consent with the storage full (the save fails and says so),
    then with room again a later save writes everything; the reload keeps the consent."""
    profile = tempfile.mkdtemp(prefix="quobble-web-faults-")
    full = ("window.quobbleFull = true; const put = IDBObjectStore.prototype.put;"
            "IDBObjectStore.prototype.put = function (...args) {"
            "  if (window.quobbleFull) throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');"
            "  return put.apply(this, args); };")
    with page_with(url + "?test", full, profile) as page:
        page.wait("the home screen", lambda: page.state() == "running", timeout=90)
        browser_test.confirm_consent(page, tempfile.mkdtemp(prefix="quobble-web-faults-shots-"))
        # The message closes itself after a few seconds, which on a busy machine can pass while
        # the consent is still being answered: what it said stays in its element.
        text = page.wait("a message saying 'could not be saved'",
                         lambda: page.js("const t = document.getElementById('message-text').textContent;"
                                         "return window.quobbleStorage.failures >= 1 && t.includes('could not be saved') && t"),
                         timeout=90)
        assert frames_advance(page), "the page froze when the storage was full"
        page.js("window.quobbleFull = false; window.quobbleStorage.writes = 0; Module.quobblePersist();")
        page.wait("the saved data written once there is room",
                  lambda: page.js("const s = window.quobbleStorage; return s.writes > 0 && !s.syncing"), timeout=60)
    with page_with(url + "?test", None, profile) as page:
        page.wait("the home screen after the reload", lambda: page.state() == "running", timeout=90)
        page.next_frames(30)
        assert not browser_test.popup(page.status(), "consent"), "the consent given while the storage was full was lost"
    return text


def build_without(build, left_out):
    """A folder holding the build's files, as links, but for the one named."""
    folder = tempfile.mkdtemp(prefix="quobble-web-without-")
    for name in os.listdir(build):
        if name != left_out and os.path.isfile(os.path.join(build, name)):
            os.symlink(os.path.join(os.path.abspath(build), name), os.path.join(folder, name))
    return folder


def download_failed(build):
    folder = build_without(build, "quobble.data")
    try:
        with browser.serve(folder) as url, page_with(url) as page:
            text = wait_message(page, "could not be downloaded")
            assert page.state() == "error"
            # The message offers to try again, which loads the page anew.
            assert page.js("return !document.getElementById('message-button').hidden")
            return text
    finally:
        shutil.rmtree(folder)


def service_worker_controls(page):
    """Waits for the page's service worker to keep the files and answer for the page (the first
    visit's page is not under it yet: it is loaded again until it is)."""
    page.wait("the service worker in control of the page",
              lambda: page.js("if (navigator.serviceWorker.controller) return true; location.reload(); return false"),
              timeout=90, every=2)
    page.wait("the home screen", lambda: page.state() == "running", timeout=90)


def no_network_then_new_version(build):
    """After a first visit the game starts with the server gone; once a build with another version
    is served, its files replace the old ones at the next start."""
    newer = build_without(build, "sw.js")
    try:
        worker = open(os.path.join(build, "sw.js")).read()
        old_cache = worker.split("const CACHE = '")[1].split("'")[0]
        new_cache = old_cache + "-newer"
        with open(os.path.join(newer, "sw.js"), "w") as f:
            f.write(worker.replace("'%s'" % old_cache, "'%s'" % new_cache))

        profile = tempfile.mkdtemp(prefix="quobble-web-offline-")
        with browser.serve(build, uncached=True) as url, page_with(url, None, profile) as page:
            service_worker_controls(page)
            port = int(url.rstrip("/").rsplit(":", 1)[1])
        try:
            with page_with(url, None, profile) as page:  # nothing answers on the port now
                page.wait("the home screen with no network", lambda: page.state() == "running", timeout=90)
                assert frames_advance(page), "the game does not run with no network"
        except WebDriverException as e:
            raise AssertionError("the game does not start with no network: %s" % e.msg) from e
        with browser.serve(newer, port=port, uncached=True), page_with(url, None, profile) as page:
            page.wait("the newer version's files alone kept",
                      lambda: page.js("return caches.keys()") == [new_cache] or page.js("location.reload(); return false"),
                      timeout=90, every=2)
            page.wait("the home screen of the newer version", lambda: page.state() == "running", timeout=90)
        return "started with no network from %s; %s replaced it" % (old_cache, new_cache)
    finally:
        shutil.rmtree(newer)


def main():
    build = sys.argv[1]
    if not os.path.exists(os.path.join(build, "quobble.wasm")):
        print("no web build in %s (scripts/build web makes it)" % build)
        return 77
    with browser.serve(build) as url:
        for name, case in [("no WebGL 2", lambda: no_webgl2(url)), ("IndexedDB refused", lambda: indexeddb_refused(url)),
                           ("storage full during a save", lambda: storage_full(url)),
                           ("a game file not downloaded", lambda: download_failed(build)),
                           ("no network at a later start, then a new version", lambda: no_network_then_new_version(build))]:
            print("web faults: %s: \"%s\"" % (name, case()), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
