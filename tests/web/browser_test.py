#!/usr/bin/python3
"""Plays the web build in headless chromium as a phone (390 x 844, DPR 3, touch) with real
touches: confirms the consent pop-up, follows the home walk-through, presses Play, launches the
ball with touch drags until the level is won (with another tab in front for a moment mid-flight,
the game standing still meanwhile), goes home, drags the earned piece to its cell,
reloads and checks that the progress, the board and the consent stayed. Checks the screenshots'
colours at the home screen and in the level, and that the console logged no error.
Usage: browser_test.py BUILD_DIR [--shots DIR]"""

import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

RESTING_STEPS = 25  # the ball lies still this long (0.5 s) before a launch


def check_shows_game(path, what):
    report = browser.colour_report(path)
    assert report["size"] == (390 * 3, 844 * 3), "%s: screenshot is %s, not the phone's pixels" % (what, report["size"])
    # A blank page, an error box on black or a cleared canvas is a few flat colours.
    assert report["distinct"] > 200 and report["top_share"] < 0.6, "%s does not look like the game: %s" % (what, report)
    return report


def popup(status, kind=None, name=None):
    for p in status.get("popups", []):
        if (kind is None or p.get("kind") == kind) and (name is None or p["name"] == name):
            return p
    return None


def settled_popup(page, kind):
    """The pop-up of `kind` once it has come in: its buttons stay where they are over a few frames."""
    last = None
    for _ in range(40):
        current = popup(page.status(), kind)
        if current and last and current["buttons"] == last["buttons"]:
            return current
        last = current
        page.next_frames(5)
    raise AssertionError("the %s pop-up did not settle: %s" % (kind, last))


def confirm_consent(page, shots):
    page.wait("the consent pop-up", lambda: popup(page.status(), "consent"))
    settled_popup(page, "consent")
    check_shows_game(page.screenshot(os.path.join(shots, "consent.png")), "the consent pop-up")
    for _ in range(10):
        if not popup(page.status(), "consent"):
            return
        buttons = settled_popup(page, "consent")["buttons"]
        page.tap(buttons.get("ConfirmButton") or buttons["AcceptAllButton"])
        page.next_frames(6)
    raise AssertionError("the consent pop-up stayed open: %s" % page.status())


def close_ad(page, status):
    """Answers true when the house advertisement is in front: taps its close button once the
    countdown lets it, else waits for that."""
    ad = status.get("ad")
    if not ad:
        return False
    if ad.get("close"):
        page.tap(ad["close"])
        page.next_frames(4)
    else:
        page.wait("the advertisement's close button", lambda: page.status().get("ad", {}).get("close")
                  or not page.status().get("ad"), timeout=90)
    return True


def go_to_level(page):
    """Closes what the home screen shows, follows the walk-through and presses Play."""
    for _ in range(40):
        status = page.status()
        if status.get("scene") == 1:
            return
        if close_ad(page, status):
            continue
        other = [p for p in status.get("popups", []) if p.get("kind") != "consent"]
        if popup(status, "consent"):
            raise AssertionError("the consent pop-up came back: %s" % status)
        if other and "CloseButton" in other[0]["buttons"]:
            page.tap(other[0]["buttons"]["CloseButton"])
        elif status.get("tutorialButton"):
            page.tap(status["tutorialButton"])
        elif status.get("play") and not other:
            page.tap(status["play"])
        page.wait("the next step at home", lambda: page.status() != status, timeout=30)
    raise AssertionError("did not get from the home screen to a level: %s" % page.status())


def hide_mid_flight(page, seconds=3):
    """Another tab in front for a few seconds with the ball in the air, as a phone switching apps:
    the game stops (no frames) and on return goes on where it was, the ball still flying."""
    if not page.status().get("ball", {}).get("shot"):
        return
    game = page.driver.current_window_handle
    # The page itself counts the game's frames between going out of sight and coming back.
    page.js("window.quobbleHidden = null; document.addEventListener('visibilitychange', () => {"
            "  const n = JSON.parse(UTF8ToString(Module._quobble_frame_times())).count;"
            "  if (document.hidden) window.quobbleHidden = {frames: -1, at: performance.now()};"
            "  else if (window.quobbleHidden) window.quobbleHidden = {frames: n, ms: performance.now() - window.quobbleHidden.at};"
            "});")
    page.driver.switch_to.new_window("tab")
    time.sleep(seconds)
    page.driver.close()
    page.driver.switch_to.window(game)
    hidden = page.wait("the game's tab back in sight", lambda: (lambda h: h if h and h["frames"] >= 0 else None)(
        page.js("return window.quobbleHidden")), timeout=30)
    after = page.status()
    assert hidden["ms"] > 1000 * seconds * 0.8, "the tab was not out of sight: %s" % hidden
    assert hidden["frames"] == 0, "the game ran %d frames in %.0f ms out of sight" % (hidden["frames"], hidden["ms"])
    assert after.get("ball", {}).get("shot") and not popup(after, "result"), \
        "the game jumped ahead while the tab was hidden: %s" % after


def play_level(page, shots, hide=True):
    """Launches the ball with touch drags until the result pop-up; answers the result."""
    page.wait("the play scene", lambda: "ball" in page.status())
    launched_shot = False
    for _ in range(60):
        status = page.status()
        if close_ad(page, status):
            continue
        result = popup(status, "result")
        if result:
            result = settled_popup(page, "result")
            check_shows_game(page.screenshot(os.path.join(shots, "won.png")), "the result")
            return result, page.js("return JSON.parse(UTF8ToString(Module._quobble_frame_times()))")
        others = [p for p in status.get("popups", []) if p.get("kind") != "result"]
        if others:  # a mode's explanation over the field: its confirmation closes it
            buttons = others[0]["buttons"]
            page.tap(buttons.get("ConfirmButton") or next(iter(buttons.values())))
            page.next_frames(10)
            continue
        ball = status["ball"]
        if ball.get("shot"):
            # In flight or lying somewhere: wait for the goal, a reset or the result.
            page.wait("the ball's flight to end", lambda: (lambda s: popup(s, "result") or not s.get("ball", {}).get("shot")
                                                          or s["ball"]["restingSteps"] > 100)(page.status()), timeout=120)
            status = page.status()
            if not popup(status, "result") and status.get("ball", {}).get("shot") and status["ball"].get("reset"):
                page.tap(status["ball"]["reset"])  # it came to rest away from the goal: give it up
            continue
        launch = ball.get("launch")
        assert launch, "no launch was solved for this round: %s" % status
        page.wait("the ball at rest", lambda: (lambda s: s.get("ball", {}).get("restingSteps", 0) >= RESTING_STEPS
                                                   or popup(s) or s.get("ad"))(page.status()), timeout=90)
        if (lambda s: popup(s) or s.get("ad"))(page.status()):
            continue
        print("web: launch in round %d" % ball["round"], flush=True)
        if not launched_shot:
            page.js("Module._quobble_frame_times()")  # from here on: the frames of the level's play
        page.drag(launch["from"], launch["to"], release_when=lambda: page.status().get("ball", {}).get("launch", {}).get("release"))
        if not launched_shot:
            page.next_frames(12)
            launched_shot = True
            check_shows_game(page.screenshot(os.path.join(shots, "launch.png")), "a launch in flight")
            if hide:
                hide_mid_flight(page)
    raise AssertionError("the level did not end: %s" % page.status())


def resting_piece(page):
    """The first piece in the tray once it has flown in: where it is and the cell it goes to."""
    last = None
    for _ in range(60):
        pieces = page.status().get("pieces")
        current = pieces[0] if pieces else None
        if current and last and max(abs(a - b) for a, b in zip(current["from"], last["from"])) < 2:
            return current
        last = current
        page.next_frames(5)
    raise AssertionError("no piece came to rest in the tray: %s" % page.status())


def place_piece(page, shots):
    """Drags the earned piece to its cell with a finger; answers the status once the saved board
    holds it and the save has gone to IndexedDB."""
    status = page.wait("the home screen with the earned piece",
                       lambda: (lambda s: s if s.get("scene") == 0 and s.get("pieces") else None)(page.status()), timeout=120)
    before = status["board"]
    assert before["unplaced"] >= 1, "the won level paid no piece: %s" % status
    writes = page.js("return window.quobbleStorage.writes")
    placed = lambda s: s["board"]["placed"] == before["placed"] + 1 and s["board"]["unplaced"] == before["unplaced"] - 1
    for _ in range(3):
        piece = resting_piece(page)
        page.drag(piece["from"], piece["to"], moves=16, hold_frames=4)
        page.next_frames(10)
        if placed(page.status()):
            break
    status = page.wait("the piece in its cell", lambda: (lambda s: s if placed(s) else None)(page.status()), 60)
    page.next_frames(30)
    check_shows_game(page.screenshot(os.path.join(shots, "board.png")), "the board")
    page.wait("the saves written to IndexedDB",
              lambda: page.js("const s = window.quobbleStorage; return s.state === 'ok' && !s.syncing && !s.again "
                              "&& s.writes > arguments[0]", writes))
    return page.status()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--shots", default=None, help="keep the screenshots here")
    args = parser.parse_args()
    if not os.path.exists(os.path.join(args.build, "quobble.wasm")):
        print("no web build in %s (scripts/build web makes it)" % args.build)
        return 77
    shots = args.shots or tempfile.mkdtemp(prefix="quobble-web-shots-")
    os.makedirs(shots, exist_ok=True)
    profile = tempfile.mkdtemp(prefix="quobble-web-profile-")
    with browser.serve(args.build) as url:
        driver = browser.chromium(profile=profile)
        page = browser.Page(driver)
        try:
            page.open(url + "?test")
            confirm_consent(page, shots)
            check_shows_game(page.screenshot(os.path.join(shots, "home.png")), "the home screen")
            level_before = page.status()["level"]
            go_to_level(page)
            result, frames = play_level(page, shots)
            assert result.get("won"), "the level was lost: %s" % result
            page.tap(next(iter(result["buttons"].values())))
            board = place_piece(page, shots)
            assert board["level"] == level_before + 1, "progress did not move on: %s" % board

            page.open(url + "?test")
            page.next_frames(30)
            after = page.status()
            assert not popup(after, "consent"), "the consent pop-up came back after the reload"
            assert after["level"] == board["level"], "progress lost in the reload: %d, was %d" % (after["level"], board["level"])
            assert after["board"] == board["board"], "the board changed in the reload: %s, was %s" % (after["board"], board["board"])
            errors = page.errors()
            assert not errors, "the console logged errors: %s" % errors
            print("web: level %d won, piece placed, kept through a reload; frame work median %.3f ms over %d frames; "
                  "screenshots in %s" % (level_before, frames.get("median", -1), frames["count"], shots))
        finally:
            driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
