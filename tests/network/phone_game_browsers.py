#!/usr/bin/python3
"""The phones of phone_game_e2e.sh: two headless Chromium pages against the real Brivlo on
loopback, and the player at the computer (xdotool on the game screen), playing a whole game.

Seat 1 («Аня») answers from its phone, seat 2 («Борис») at the computer; the second phone comes
with a wrong code first and then watches. On the way: the computer's keys, buttons and «УБРАТЬ»
do nothing on the phone's turn, the phone removes an answer, out-of-turn messages from the
phone's own socket are refused, the phone is reloaded mid-turn and answers from the reloaded
page, the watcher's oversized message closes only its own connection, and one turn of the
phone's runs out of time. Every answer must be counted once, with the points the rules give.

The pages are the game's own; the test only listens on their sockets (a WebSocket subclass put
in before the page's script, through the browser's devtools) and, for the refused messages,
sends through them. Every wait is bounded; on SIGTERM the browsers are quit.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
sys.path.insert(0, os.path.join(here, "..", "e2e"))
from phone_browser import FIT_REPORT, PageElements, resize, start_chromium  # noqa: E402
from phone_client import listening_ports  # noqa: E402


WAIT = 15  # seconds, for anything the page, the host or the window system should do
TURN_SECONDS = 45
SEAT_NAMES = {1: "Аня", 2: "Борис"}
LOST_TEXT = "Нет связи с игрой — переподключаюсь…"

# Before the page's own script: every socket the page opens is remembered, with what it heard
# and how it was closed. A subclass keeps WebSocket.OPEN and the rest the page relies on.
TAP = """(() => {
    const tap = {sockets: [], heard: [], closes: []};
    window.__brivloTap = tap;
    window.WebSocket = class extends window.WebSocket {
        constructor(...args) {
            super(...args);
            tap.sockets.push(this);
            this.addEventListener('message', (e) => tap.heard.push(e.data));
            this.addEventListener('close', (e) => tap.closes.push(e.code));
        }
    };
})();"""


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def wait_for(condition, what, timeout=WAIT, step=0.05):
    end = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() >= end:
            raise Failure("timed out waiting for " + what)
        time.sleep(step)


# ---- the host's windows (xdotool, as the other end-to-end scripts use it)
class Host:
    def __init__(self, pid, game_window):
        self.pid = pid
        self.game = game_window
        self.with_wm = bool(os.environ.get("BRIVLO_E2E_WM"))

    @staticmethod
    def run(*command):
        return subprocess.run(command, capture_output=True, text=True, timeout=10).stdout

    def windows(self):
        return self.run("xdotool", "search", "--onlyvisible", "--pid", str(self.pid)).split()

    def find_window(self, pattern):
        for window in self.windows():
            if re.search(pattern, self.run("xdotool", "getwindowname", window).strip()):
                return window
        return None

    def focus(self, window):
        if self.with_wm:
            subprocess.run(["xdotool", "windowactivate", "--sync", window], capture_output=True, timeout=10)
        else:
            subprocess.run(["xdotool", "windowfocus", window], capture_output=True, timeout=10)

    def keys_to(self, window, *keys):
        self.focus(window)
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], check=True, timeout=10)

    def click_at(self, window, x, y):
        info = self.run("xwininfo", "-id", window)
        left = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        top = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        subprocess.run(["xdotool", "mousemove", str(left + x), str(top + y)], check=True, timeout=10)
        subprocess.run(["xdotool", "click", "1"], check=True, timeout=10)

    # The game screen's answer buttons (two rows of two) and «УБРАТЬ», in its pixels.
    ANSWER_AT = {1: (113, 301), 2: (321, 301), 3: (113, 341), 4: (321, 341)}
    REMOVE_AT = (476, 328)

    def close_result_box(self):
        """Presses Enter on the «Ответ» box of the last answer (a phone's turn closes its own
        box after a while, but the player at the computer need not wait)."""
        end = time.monotonic() + 6
        box = self.find_window(r"^Ответ$")
        while box is None and time.monotonic() < end:
            time.sleep(0.1)
            box = self.find_window(r"^Ответ$")
        if box is not None:
            self.keys_to(box, "Return")
            wait_for(lambda: box not in self.windows(), "the «Ответ» box to close", step=0.1)

    def shoot(self, window, path):
        subprocess.run(["import", "-window", window, path], check=True, timeout=20)
        print("screenshot:", path, flush=True)

    def running(self):
        try:
            with open("/proc/%d/stat" % self.pid) as stat:
                return stat.read().split(") ", 1)[1][0] != "Z"
        except OSError:
            return False


# ---- a phone: one headless Chromium with the game's page
class Phone(PageElements):
    def __init__(self, label, profile):
        self.label = label
        self.driver = start_chromium(profile, WAIT)
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": TAP})
        self.heard = []   # every message the page's sockets received, in order
        self.closes = []  # the close codes of its sockets

    def quit(self):
        try:
            self.driver.quit()
        except Exception:  # noqa: BLE001 - quitting a browser that is gone already
            pass

    def poll(self):
        heard, closes = self.driver.execute_script(
            "const t = window.__brivloTap; return t ? [t.heard.splice(0), t.closes.splice(0)] : [[], []];")
        self.heard += [json.loads(m) for m in heard]
        self.closes += closes

    def wait_message(self, what, match, since=0, timeout=WAIT):
        """The first message heard from index SINCE on for which MATCH holds: (index, message)."""
        def found():
            self.poll()
            for index in range(since, len(self.heard)):
                if match(self.heard[index]):
                    return index, self.heard[index]
            return None
        return wait_for(found, "%s: %s" % (self.label, what), timeout)

    def messages(self, kind, since=0):
        self.poll()
        return [m for m in self.heard[since:] if m.get("t") == kind]

    def send(self, message):
        """Through the page's own open socket, as a changed page would."""
        sent = self.driver.execute_script(
            "const s = window.__brivloTap.sockets.at(-1);"
            "if (!s || s.readyState !== WebSocket.OPEN) return false; s.send(arguments[0]); return true;",
            message if isinstance(message, str) else json.dumps(message))
        check(sent, "%s: no open socket to send through" % self.label)

    def answers_enabled(self):
        return [self.el("answer-%d" % n).is_enabled() for n in range(1, 5)]

    def wait_page(self, condition, what, timeout=WAIT):
        wait_for(condition, "%s: %s" % (self.label, what), timeout)

    def shoot(self, shots, name, width, height, mobile):
        resize(self.driver, width, height, mobile)
        self.wait_page(lambda: self.driver.execute_script("return window.innerWidth") == width, "the new size")
        report = self.driver.execute_script(FIT_REPORT)
        check(report["wide"] <= 0 and report["cut"] == [], "%s at %dx%d does not fit: %s" % (name, width, height, report))
        for answer_width, answer_height in report["answers"]:
            check(answer_height >= 44 and answer_width >= 150, "%s: small answer buttons %s" % (name, report["answers"]))
        path = os.path.join(shots, "%s.png" % name)
        self.driver.save_screenshot(path)
        print("screenshot:", path, flush=True)

    def severe_errors(self):
        # A refused or cut connection shows in the console as a failed /ws; anything else is a
        # fault of the page (a script error, a resource the host's content policy blocked).
        return [e["message"] for e in self.driver.get_log("browser")
                if e["level"] == "SEVERE" and "/ws" not in e["message"]]


def right_answers(base_folder):
    """Question text -> its right answer, from the tier files the game plays."""
    rights = {}
    for name in sorted(os.listdir(base_folder)):
        if not re.fullmatch(r"geografiya[123]\.txt", name):
            continue
        with open(os.path.join(base_folder, name), encoding="cp1251") as tier:
            lines = tier.read().splitlines()
        for index, line in enumerate(lines):
            question = re.match(r"^\d+\.(.*)$", line)
            if question and index + 4 < len(lines):
                marked = [a[1:] for a in lines[index + 1:index + 5] if a.startswith(">")]
                if len(marked) == 1:
                    rights.setdefault(question.group(1).strip(), set()).add(marked[0].strip())
    check(rights, "no questions read from " + base_folder)
    return rights


def tier_points(number):
    """«Классик»: 1, 2 and 3 points for questions 1–5, 6–10 and 11–15."""
    return 1 if number <= 5 else 2 if number <= 10 else 3


class Game:
    def __init__(self, args, host, seat_phone, watcher):
        self.args = args
        self.host = host
        self.phone = seat_phone
        self.watcher = watcher
        self.rights = right_answers(args.base)
        self.expected = {1: 0, 2: 0}
        self.results = []  # (turn, seat, right) of every judged turn, as seat 1's phone heard them
        self.last_turn = 0

    def right_of(self, question):
        wanted = self.rights.get(question["text"].strip())
        check(wanted, "a question not in the base: %r" % question["text"])
        for n, answer in enumerate(question["answers"], 1):
            if answer.strip() in wanted:
                return n
        raise Failure("the right answer is not among %r" % question["answers"])

    def next_question(self, since):
        """The next turn the host opens, as seat 1's phone hears it."""
        _, question = self.phone.wait_message(
            "the next question", lambda m: m.get("t") == "question" and m["turn"] > self.last_turn, since)
        check(question["seat"] in (1, 2) and question["name"] == SEAT_NAMES[question["seat"]],
              "the question's seat: %r" % question)
        self.last_turn = question["turn"]
        return question

    def judged(self, question, right, seconds=WAIT):
        """Waits for the host's result of QUESTION's turn and checks it against the rules. The
        right answer to question 15 wins the game: the end comes in place of a result."""
        seat = question["seat"]
        if right and question["number"] == 15:
            self.expected[seat] += tier_points(15)
            self.results.append((question["turn"], seat, right))
            return self.phone.wait_message("the end", lambda m: m.get("t") == "end", timeout=seconds)
        index, result = self.phone.wait_message(
            "the result of turn %d" % question["turn"],
            lambda m: m.get("t") == "result" and m["turn"] == question["turn"], timeout=seconds)
        if right:
            self.expected[seat] += tier_points(question["number"])
        check(result["seat"] == seat and result["right"] == right and result["score"] == self.expected[seat],
              "turn %d (seat %d, question %d): %r, expected right=%s score=%d"
              % (question["turn"], seat, question["number"], result, right, self.expected[seat]))
        self.results.append((question["turn"], seat, right))
        self.host.close_result_box()
        return index, result

    def ignored_at_computer(self, question):
        """The computer's key, button and «УБРАТЬ» on the phone's turn: nothing happens."""
        since = len(self.phone.heard)
        right = self.right_of(question)
        self.host.keys_to(self.host.game, str(right))
        self.host.click_at(self.host.game, *Host.ANSWER_AT[right])
        self.host.click_at(self.host.game, *Host.REMOVE_AT)
        time.sleep(1.5)  # room for a wrongly taken answer to be judged
        judged = [m for m in self.phone.messages("result", since) + self.phone.messages("removal", since)
                  if m["turn"] == question["turn"]]
        check(judged == [] and self.host.find_window(r"^Ответ$") is None,
              "the computer answered or removed on the phone's turn: %r" % judged)

    def phone_answers(self, question):
        self.phone.wait_page(lambda: self.phone.visible("game") and any(self.phone.answers_enabled()),
                             "the answers of its own turn")
        self.phone.el("answer-%d" % self.right_of(question)).click()
        index, result = self.judged(question, True)
        if result["t"] == "result":
            self.phone.wait_page(lambda: self.phone.text("result") == result["text"]
                                 and self.phone.text("result-head") == "Ваш ответ", "its result shown")
        return index

    def computer_answers(self, question, by):
        right = self.right_of(question)
        if by == "button":
            self.host.click_at(self.host.game, *Host.ANSWER_AT[right])
        else:
            self.host.keys_to(self.host.game, str(right) if by == "digit" else "abcd"[right - 1])
        index, result = self.judged(question, True)
        if result["t"] == "result":
            self.phone.wait_page(lambda: self.phone.text("result") == result["text"]
                                 and self.phone.text("result-head") == "Ответ: Борис", "the other seat's result")
        return index

    # ---- the special turns
    def first_turn_with_removal(self, question):
        check(question["seat"] == 1 and question["number"] == 1, "the game opens with seat 1: %r" % question)
        self.phone.wait_page(lambda: all(self.phone.answers_enabled()), "the first turn answerable")
        check(self.phone.text("turn") == "Ваш ход! Выберите ответ.", "the page's turn line: %r" % self.phone.text("turn"))
        self.ignored_at_computer(question)
        since = len(self.phone.heard)
        self.phone.el("remove").click()
        _, removal = self.phone.wait_message("the removal", lambda m: m.get("t") == "removal", since)
        removed = removal["removed"]
        check(removal["turn"] == question["turn"] and 1 <= removed <= 4 and removed != self.right_of(question)
              and removal["removalsLeft"] == "2", "the phone's removal: %r" % removal)
        self.phone.wait_page(lambda: self.phone.text("left") == "2" and self.phone.text("answer-%d" % removed) == ""
                             and not self.phone.el("answer-%d" % removed).is_enabled(), "the removed answer gone")
        self.phone.shoot(self.args.shots, "phone-360x740-own-turn-after-removal", 360, 740, True)
        return self.phone_answers(question)

    def out_of_turn_refused(self, question, previous):
        """On seat 2's turn, seat 1's page sends an answer and a removal for it, and an answer
        to its own turn that was judged already: each refused, the connection kept."""
        check(question["seat"] == 2, "seat 2's turn expected: %r" % question)
        self.phone.wait_page(lambda: self.phone.text("turn") == "Отвечает: Борис"
                             and self.phone.answers_enabled() == [False] * 4, "the other seat's turn read-only")
        since = len(self.phone.heard)
        closes = len(self.phone.closes)
        for message in ({"t": "answer", "turn": question["turn"], "n": self.right_of(question)},
                        {"t": "remove", "turn": question["turn"]},
                        {"t": "answer", "turn": previous["turn"], "n": self.right_of(previous)}):
            self.phone.send(message)
        wait_for(lambda: len(self.phone.messages("refused", since)) >= 3, "three refusals")
        refused = self.phone.messages("refused", since)
        check([r["code"] for r in refused] == ["turn"] * 3, "out-of-turn refusals: %r" % refused)
        time.sleep(0.5)
        check(self.phone.messages("result", since) == [] and self.phone.messages("removal", since) == []
              and len(self.phone.closes) == closes, "an out-of-turn message changed the game")
        return self.computer_answers(question, "digit")

    def reload_mid_turn(self, question):
        check(question["seat"] == 1, "seat 1's turn expected: %r" % question)
        self.phone.wait_page(lambda: all(self.phone.answers_enabled()), "the turn answerable before the reload")
        self.phone.poll()
        self.phone.driver.refresh()
        since = len(self.phone.heard)
        _, welcome = self.phone.wait_message("the welcome after the reload", lambda m: m.get("t") == "welcome", since)
        snapshot = welcome["snapshot"]["question"] or {}
        check(welcome["seat"] == 1 and snapshot.get("turn") == question["turn"],
              "the reloaded page's welcome: %r" % welcome)
        self.phone.wait_page(lambda: self.phone.visible("game") and self.phone.text("me-name") == "Аня"
                             and self.phone.text("question") == question["text"], "the seat and its question back")
        return self.phone_answers(question)

    def oversized_closes_only_its_sender(self, question):
        check(question["seat"] == 2, "seat 2's turn expected: %r" % question)
        self.watcher.poll()
        self.phone.poll()
        since = len(self.watcher.heard)
        closes = len(self.watcher.closes)
        seat_phone_closes = len(self.phone.closes)
        self.watcher.send({"t": "ping", "pad": "я" * 3000})  # 6 KB of UTF-8, over the 4 KiB limit
        wait_for(lambda: self.watcher.poll() or len(self.watcher.closes) > closes, "the watcher's socket closed")
        check(self.watcher.closes[closes] == 1009, "closed with %r, not 1009 (too big)" % self.watcher.closes[closes:])
        _, welcome = self.watcher.wait_message("the watcher back", lambda m: m.get("t") == "welcome", since)
        check(welcome["seat"] == 0, "the watcher came back with a seat: %r" % welcome)
        self.watcher.wait_page(lambda: not self.watcher.visible("status"), "no more reconnect text")
        self.phone.poll()
        check(len(self.phone.closes) == seat_phone_closes, "seat 1's phone was cut too")
        return self.computer_answers(question, "button")

    def time_out(self, question):
        check(question["seat"] == 1, "seat 1's turn expected: %r" % question)
        self.phone.wait_message("the clock running", lambda m: m.get("t") == "tick" and m["turn"] == question["turn"]
                                and m["left"] <= TURN_SECONDS - 3)
        self.phone.wait_page(lambda: self.phone.text("timer").isdigit() and int(self.phone.text("timer")) < TURN_SECONDS,
                             "the countdown on the page")
        self.phone.shoot(self.args.shots, "phone-360x740-own-turn-clock", 360, 740, True)
        self.phone.shoot(self.args.shots, "phone-1024x768-own-turn-clock", 1024, 768, False)
        self.watcher.shoot(self.args.shots, "watcher-1024x768", 1024, 768, False)
        self.watcher.shoot(self.args.shots, "watcher-360x740", 360, 740, True)
        self.host.shoot(self.host.game, os.path.join(self.args.shots, "host-game-phone-turn.png"))
        index, result = self.judged(question, False, seconds=TURN_SECONDS + WAIT)
        self.phone.wait_page(lambda: self.phone.text("result") == result["text"]
                             and self.phone.text("result-head") == "Ваш ответ", "the time-out's result shown")
        return index

    def play(self, start_index):
        since = start_index
        question = self.next_question(since)
        since = self.first_turn_with_removal(question)
        first = question
        special = {2: lambda q: self.out_of_turn_refused(q, first), 3: self.reload_mid_turn,
                   4: self.oversized_closes_only_its_sender, 5: self.time_out}
        for turn in range(2, 40):
            question = self.next_question(since)
            if turn in special:
                since = special[turn](question)
            elif question["seat"] == 1:
                since = self.phone_answers(question)
            else:
                since = self.computer_answers(question, "letter" if turn % 4 == 0 else "digit")
            if self.results[-1][2] and question["number"] == 15:
                return
        raise Failure("no winner after 40 turns")


def join_phones(args, host, seat_phone, watcher, url):
    # Seat 1 comes by the QR code's address, with the code in it.
    seat_phone.driver.get(url + "?code=" + args.code)
    seat_phone.wait_page(lambda: seat_phone.visible("seat-1"), "the seat list")
    seat_phone.el("seat-1").click()
    seat_phone.wait_message("seated", lambda m: m.get("t") == "seated" and m["seat"] == 1)
    seat_phone.wait_page(lambda: seat_phone.visible("game") and seat_phone.text("me-name") == "Аня", "its seat")

    # The watcher types a wrong code first: refused with the host's text, then the right one.
    watcher.driver.get(url)
    watcher.wait_page(lambda: watcher.visible("code"), "the code field")
    wrong = "0000" if args.code != "0000" else "1111"
    watcher.el("code").send_keys(wrong)
    watcher.el("join").click()
    _, refused = watcher.wait_message("the wrong code refused", lambda m: m.get("t") == "refused")
    check(refused["code"] == "code", "a wrong code: %r" % refused)
    watcher.wait_page(lambda: watcher.visible("notice") and watcher.text("notice").startswith("Неверный код")
                      and watcher.visible("connect"), "the wrong code's notice")
    watcher.el("code").clear()
    watcher.el("code").send_keys(args.code)
    watcher.el("join").click()
    watcher.wait_page(lambda: watcher.visible("seats") and not watcher.el("seat-1").is_enabled()
                      and watcher.el("seat-2").is_enabled(), "seat 1 taken, seat 2 free")
    watcher.el("watch").click()
    watcher.wait_page(lambda: watcher.visible("game"), "the game as a watcher")

    # The join window names who holds which seat.
    time.sleep(0.5)
    host.shoot(args.join_window, os.path.join(args.shots, "host-join-window.png"))
    host.shoot("root", os.path.join(args.shots, "host-screen-before-start.png"))


def main():
    parser = argparse.ArgumentParser()
    for name in ("pid", "code", "game-window", "join-window", "prompt-window", "base", "shots"):
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    args.pid = int(args.pid)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))

    for name in os.listdir(args.shots):
        if name.startswith("failed-") and name.endswith(".png"):
            os.remove(os.path.join(args.shots, name))  # from an earlier run of this folder

    ports = listening_ports(args.pid)
    check(len(ports) == 1, "Brivlo listens on %r, not on one port" % ports)
    url = "http://127.0.0.1:%d/" % ports[0]
    host = Host(args.pid, args.game_window)
    profiles = tempfile.mkdtemp(prefix="phone-game-profiles-")
    phones = []
    try:
        seat_phone = Phone("seat 1's phone", os.path.join(profiles, "seat"))
        phones.append(seat_phone)
        watcher = Phone("the watcher", os.path.join(profiles, "watcher"))
        phones.append(watcher)
        join_phones(args, host, seat_phone, watcher, url)

        seat_phone.poll()
        start = len(seat_phone.heard)
        host.keys_to(args.prompt_window, "Return")
        wait_for(lambda: args.prompt_window not in host.windows(), "the start prompt to close", step=0.1)
        # The join window stays open in the game, free of the prompt now.
        host.shoot(args.join_window, os.path.join(args.shots, "host-join-window-in-game.png"))
        game = Game(args, host, seat_phone, watcher)
        game.play(start)

        # The winner on both pages, the scores as the rules give them, every turn judged once.
        winner = max(game.expected, key=game.expected.get)
        for phone in (seat_phone, watcher):
            _, end = phone.wait_message("the end", lambda m: m.get("t") == "end")
            check(end["reason"] == "win" and end["winner"] == SEAT_NAMES[winner]
                  and end["score"] == game.expected[winner], "%s: the end %r" % (phone.label, end))
            phone.wait_page(lambda: phone.visible("end") and phone.text("end-text").startswith("Игра окончена")
                            and SEAT_NAMES[winner] in phone.text("end-text"), "the winner shown")
            phone.wait_page(lambda: phone.answers_enabled() == [False] * 4, "nothing left to press")
        # The winning answer ends the game with no result of its own.
        results = seat_phone.messages("result")
        check(len(results) == len({m["turn"] for m in results}) == len(game.results) - 1,
              "every turn judged once: %d results for %d turns" % (len(results), len(game.results)))
        for phone in (seat_phone, watcher):
            board = {s["seat"]: s["score"] for s in phone.messages("seats")[-1]["seats"]}
            check(board == game.expected, "%s: the last scores %r, expected %r" % (phone.label, board, game.expected))
        check([r for r in game.results if not r[2]] == [(game.results[4][0], 1, False)],
              "only the time-out counted wrong: %r" % game.results)
        time.sleep(0.5)
        seat_phone.shoot(args.shots, "phone-360x740-end", 360, 740, True)
        watcher.shoot(args.shots, "watcher-1024x768-end", 1024, 768, False)
        host.shoot("root", os.path.join(args.shots, "host-screen-end.png"))
        for phone in phones:
            errors = phone.severe_errors()
            check(errors == [], "%s: errors in the page: %r" % (phone.label, errors))
        check(host.running(), "Brivlo ended")
        print("scores %r after %d turns" % (game.expected, len(game.results)), flush=True)
        return 0
    except Failure as failure:
        print("FAIL: %s" % failure, flush=True)
        for phone in phones:
            try:
                phone.shoot(args.shots, "failed-" + phone.label.replace(" ", "-").replace("'", ""), 1024, 768, False)
            except Exception:  # noqa: BLE001 - the failure's screenshot is only a help
                pass
        try:
            host.shoot("root", os.path.join(args.shots, "failed-host-screen.png"))
        except Exception:  # noqa: BLE001
            pass
        return 1
    finally:
        for phone in phones:
            phone.quit()
        shutil.rmtree(profiles, True)


if __name__ == "__main__":
    sys.exit(main())
