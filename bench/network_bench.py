#!/usr/bin/python3
"""The phone server's benchmark, run by hand on loopback (not a test):

  bench/network_bench.py BUILD_DIR [--pages-from GIT_REV]

1. Tap-to-result latency: 8 phones hold the 8 seats of a game of the headless host; the phone
   whose turn it is answers at once, and the time from its sending the answer to its receiving
   the result is taken, over 200 answers (games are played one after another until there are
   that many); p50 and p99.
2. The host's idle CPU: the same game, a turn open with its clock ticking and nobody answering,
   for 20 s with 8 phones connected (pinging as the page does, getting every tick) and with none;
   the host process's CPU time from /proc, and their ratio (goal <= 1.05).
3. The page's size: the files under resources/phone/ (of the work tree, or of GIT_REV), raw and
   gzipped (goal: under 100 KB).

bench/game_idle_cpu.sh measures 2. on the real Brivlo under Xvfb, with this script's --hold.
"""

import argparse
import asyncio
import gzip
import json
import os
import subprocess
import sys
import tempfile
import time

import websockets

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
GAME_DIR = os.path.join(SOURCE, "tests", "data", "setup")
SEATS = 8
ANSWERS = 200
IDLE_SECONDS = 20


def start_host(build, work, turn_seconds, wait_seats):
    info = os.path.join(work, "info.json")
    if os.path.exists(info):
        os.remove(info)
    host = subprocess.Popen(
        [os.path.join(build, "bench", "phone_bench_host"), "--game-dir", GAME_DIR,
         "--players", ",".join("Игрок %d" % i for i in range(1, SEATS + 1)),
         "--info", info, "--log", os.path.join(work, "host.log"),
         "--turn-seconds", str(turn_seconds), "--removals", "0", "--wait-seats", str(wait_seats),
         "--wait-max", "20", "--linger", "1", "--max-seconds", "300"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.monotonic() + 10
    while not (os.path.exists(info) and os.path.getsize(info) > 0):
        if time.monotonic() > deadline or host.poll() is not None:
            host.kill()
            sys.exit("the host did not start")
        time.sleep(0.05)
    with open(info, encoding="utf-8") as f:
        return host, json.load(f)


def stop_host(host):
    if host.poll() is None:
        host.terminate()
        try:
            host.wait(5)
        except subprocess.TimeoutExpired:
            host.kill()
            host.wait()


def cpu_seconds(pid):  # also used by game_idle_cpu.sh: python3 network_bench.py --cpu PID
    """CPU time of every thread of the process, in nanoseconds of the scheduler's own count (the
    user and system times of /proc/PID/stat come in 10-ms ticks, too coarse for an idle host)."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/schedstat" % (pid, task)) as f:
                total += int(f.read().split()[0])
        except OSError:
            pass  # a thread that ended meanwhile
    return total / 1e9


class Page:
    """One phone: hello, take its seat, ping every 2 s; answers at once on its turn if asked."""

    def __init__(self, info, seat, answer, samples):
        self.url = "ws://127.0.0.1:%d/ws" % info["port"]
        self.code = info["code"]
        self.seat = seat
        self.answer = answer
        self.samples = samples
        self.sent_at = {}
        self.seated = asyncio.Event()
        self.ended = asyncio.Event()

    async def run(self):
        async with websockets.connect(self.url, ping_interval=None, open_timeout=5) as ws:
            await ws.send(json.dumps({"t": "hello", "v": 1, "code": self.code}))
            pings = asyncio.ensure_future(self.ping(ws))
            try:
                async for raw in ws:
                    m = json.loads(raw)
                    kind = m.get("t")
                    if kind == "welcome" and m.get("seat", 0) == 0:
                        await ws.send(json.dumps({"t": "take", "seat": self.seat}))
                    elif kind == "seated":
                        self.seated.set()
                    elif kind == "question" and self.answer and m["seat"] == self.seat:
                        # A wrong answer mostly, so that one game gives many turns.
                        right = m["turn"] % 20 == 0
                        n = next((i + 1 for i, a in enumerate(m["answers"])
                                  if (a.strip() not in ("", ".")) == right), 1)
                        self.sent_at[m["turn"]] = time.perf_counter()
                        await ws.send(json.dumps({"t": "answer", "turn": m["turn"], "n": n}))
                    elif kind == "result" and m["turn"] in self.sent_at:
                        self.samples.append(time.perf_counter() - self.sent_at.pop(m["turn"]))
                    elif kind == "end":
                        self.ended.set()
                        return
                    elif kind == "refused":
                        sys.exit("refused: %s" % m)
            finally:
                pings.cancel()

    async def ping(self, ws):
        while True:
            await asyncio.sleep(2)
            await ws.send(json.dumps({"t": "ping"}))


async def pages(info, answer, samples, until):
    seats = [Page(info, seat, answer, samples) for seat in range(1, SEATS + 1)]
    tasks = [asyncio.ensure_future(p.run()) for p in seats]
    await asyncio.wait_for(asyncio.gather(*(p.seated.wait() for p in seats)), 15)
    try:
        await until(seats)
    finally:
        for t in tasks:
            t.cancel()
        await asyncio.gather(*tasks, return_exceptions=True)


def latency(build, work):
    samples = []
    games = 0
    while len(samples) < ANSWERS:
        host, info = start_host(build, work, turn_seconds=45, wait_seats=SEATS)
        try:
            async def enough(seats):
                deadline = time.monotonic() + 240
                while len(samples) < ANSWERS and not all(p.ended.is_set() for p in seats):
                    if time.monotonic() > deadline:
                        sys.exit("the game stalled")
                    await asyncio.sleep(0.05)

            asyncio.run(pages(info, True, samples, enough))
            games += 1
        finally:
            stop_host(host)
    samples = samples[:ANSWERS]
    ordered = sorted(samples)

    def pct(p):
        return ordered[min(len(ordered) - 1, int(round(p / 100 * (len(ordered) - 1))))] * 1000

    print("tap-to-result on loopback, %d answers in %d games, %d pages connected: "
          "p50 %.2f ms, p99 %.2f ms, max %.2f ms" % (len(samples), games, SEATS, pct(50), pct(99),
                                                      ordered[-1] * 1000))


def idle_cpu(build, work, connected):
    host, info = start_host(build, work, turn_seconds=IDLE_SECONDS * 4, wait_seats=0)
    try:
        time.sleep(1)  # the first question is out, its clock ticking
        result = {}

        async def idle(seats):
            await asyncio.sleep(1)
            start = cpu_seconds(host.pid)
            await asyncio.sleep(IDLE_SECONDS)
            result["cpu"] = cpu_seconds(host.pid) - start

        if connected:
            asyncio.run(pages(info, False, [], idle))
        else:
            async def alone():
                await idle([])

            asyncio.run(alone())
        return result["cpu"]
    finally:
        stop_host(host)


def page_size(rev):
    names = ["index.html", "phone.css", "phone.js"]
    sizes = {}
    for name in names:
        path = "resources/phone/" + name
        try:
            if rev:
                data = subprocess.run(["git", "-C", SOURCE, "show", "%s:%s" % (rev, path)],
                                      check=True, capture_output=True).stdout
            else:
                with open(os.path.join(SOURCE, path), "rb") as f:
                    data = f.read()
        except (OSError, subprocess.CalledProcessError):
            print("the page's size: %s is not there%s: not yet measurable"
                  % (path, " in " + rev if rev else ""))
            return
        sizes[name] = (len(data), len(gzip.compress(data, 9)))
    raw = sum(s[0] for s in sizes.values())
    packed = sum(s[1] for s in sizes.values())
    print("the page's size: %d bytes (%.1f KB), %d bytes gzipped; %s (goal: under 100 KB)"
          % (raw, raw / 1000, packed,
             ", ".join("%s %d" % (n, s[0]) for n, s in sizes.items())))


def hold(port, code, seconds):
    """For game_idle_cpu.sh: 8 pages on the real game's port, seated, kept for SECONDS."""
    info = {"port": port, "code": code}

    async def keep(seats):
        print("seated", flush=True)
        await asyncio.sleep(seconds)

    asyncio.run(pages(info, False, [], keep))


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "--hold":
        hold(int(sys.argv[2]), sys.argv[3], float(sys.argv[4]))
        return
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build folder (with bench/phone_bench_host)")
    parser.add_argument("--pages-from", help="read resources/phone/ of this git revision")
    parser.add_argument("--skip", action="append", default=[],
                        choices=["latency", "cpu", "size"])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        if "latency" not in args.skip:
            latency(args.build, work)
        if "cpu" not in args.skip:
            alone = idle_cpu(args.build, work, connected=False)
            full = idle_cpu(args.build, work, connected=True)
            ratio = full / alone if alone > 0 else float("inf")
            print("host CPU over %d s of an open turn: %.1f ms with no page, %.1f ms with %d pages "
                  "(%.2fx; goal <= 1.05x)" % (IDLE_SECONDS, alone * 1000, full * 1000, SEATS, ratio))
    if "size" not in args.skip:
        page_size(args.pages_from)


if __name__ == "__main__":
    main()
