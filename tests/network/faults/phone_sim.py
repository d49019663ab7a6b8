#!/usr/bin/python3
"""A phone for the tests: joins a Brivlo server game over WebSocket as the phone page does.

It says hello with the room code, takes its seat, answers on its own turn from the question
messages, pings every 2 s, and after a lost connection comes back with its token. Every message
it sends and every one it gets (but ticks and pongs) goes to the log as one JSON line, with the
time, so that a test can check that each answer was counted exactly once.

Answers: the test base has one written answer per question (the right one; the other three are
blank or a lone "."), so --right-rate chooses how often the phone picks it.
"""

import argparse
import asyncio
import json
import os
import random
import sys
import time

import websockets


class Log:
    def __init__(self, path):
        self.file = open(path, "a", buffering=1, encoding="utf-8")

    def write(self, event, **fields):
        fields["ev"] = event
        fields["at"] = time.time()
        self.file.write(json.dumps(fields, ensure_ascii=False) + "\n")


class Phone:
    def __init__(self, args):
        self.args = args
        self.log = Log(args.log)
        self.rng = random.Random(args.random_seed)
        self.token = None
        if args.token_file and os.path.exists(args.token_file):
            with open(args.token_file, encoding="utf-8") as f:
                self.token = f.read().strip() or None
        self.seat = 0
        self.own_turns = 0
        self.answered = {}  # turn -> answer sent for it
        self.judged = set()  # turns whose result came
        self.deadline = time.monotonic() + args.max_seconds
        self.ended = False

    def code(self):
        if self.args.code:
            return self.args.code
        with open(self.args.code_file, encoding="utf-8") as f:
            return json.load(f)["code"]

    async def send(self, ws, message):
        await ws.send(json.dumps(message, ensure_ascii=False))
        if message["t"] != "ping":
            self.log.write("sent", msg=message)

    def choose(self, answers):
        def blank(text):
            return text.strip() in ("", ".")

        written = [i + 1 for i, text in enumerate(answers) if not blank(text)]
        empty = [i + 1 for i, text in enumerate(answers) if blank(text)]
        if written and (not empty or self.rng.random() < self.args.right_rate):
            return self.rng.choice(written)
        return self.rng.choice(empty or [1, 2, 3, 4])

    async def own_turn(self, ws, question):
        turn = question["turn"]
        if turn in self.judged or turn in self.answered:
            return
        self.own_turns += 1
        nth = self.own_turns
        delay = self.args.answer_delay
        if nth == self.args.die_at_own_turn:
            self.log.write("dying", turn=turn)
            self.log.file.flush()
            os._exit(3)
        if nth == self.args.late_at_own_turn:
            self.log.write("answering late", turn=turn)
            delay = self.args.late_seconds
        if nth == self.args.remove_at_own_turn:
            await self.send(ws, {"t": "remove", "turn": turn})
        await asyncio.sleep(delay)
        n = self.choose(question["answers"])
        self.answered[turn] = n
        await self.send(ws, {"t": "answer", "turn": turn, "n": n})
        if nth == self.args.twice_at_own_turn:
            await self.send(ws, {"t": "answer", "turn": turn, "n": n})  # a double tap

    async def resend_unjudged(self, ws):
        # Back after a drop with answers sent but never judged: send them again, as a page that
        # cannot know whether they arrived would. The host must count each at most once, and
        # never for a later turn.
        for turn, n in sorted(self.answered.items()):
            if turn not in self.judged:
                await self.send(ws, {"t": "answer", "turn": turn, "n": n})

    async def pinger(self, ws):
        while True:
            await asyncio.sleep(2)
            await self.send(ws, {"t": "ping"})

    async def session(self, rejoin):
        url = self.args.url
        origin = "http://" + url.split("//", 1)[1].split("/", 1)[0]
        async with websockets.connect(url, open_timeout=5, close_timeout=2, ping_interval=None,
                                      max_size=1 << 16, origin=origin) as ws:
            self.log.write("connected", rejoin=rejoin)
            hello = {"t": "hello", "v": 1, "code": self.code()}
            if self.token:
                hello["token"] = self.token
            await self.send(ws, hello)
            pings = asyncio.ensure_future(self.pinger(ws))
            try:
                await self.listen(ws, rejoin)
            finally:
                pings.cancel()

    async def listen(self, ws, rejoin):
        tasks = set()
        while True:
            left = self.deadline - time.monotonic()
            if left <= 0:
                raise TimeoutError("the phone ran out of time")
            try:
                raw = await asyncio.wait_for(ws.recv(), min(left, self.args.silence))
            except asyncio.TimeoutError:
                self.log.write("silence", seconds=self.args.silence)
                return  # nothing from the host for too long: the connection is taken as lost
            message = json.loads(raw)
            kind = message.get("t")
            if kind not in ("tick", "pong"):
                self.log.write("got", msg=message)
            if kind == "welcome":
                self.token = message["token"]
                if self.args.token_file:
                    with open(self.args.token_file, "w", encoding="utf-8") as f:
                        f.write(self.token)
                self.seat = message.get("seat", 0)
                if self.seat == 0 and self.args.seat:
                    await self.send(ws, {"t": "take", "seat": self.args.seat})
                if (message.get("snapshot") or {}).get("end"):
                    self.ended = True  # back after the end: the snapshot tells it
                    return
                if self.seat:
                    await self.resend_unjudged(ws)
                question = (message.get("snapshot") or {}).get("question")
                if self.seat and question and question.get("seat") == self.seat:
                    tasks.add(asyncio.ensure_future(self.own_turn(ws, question)))
            elif kind == "seated":
                self.seat = message["seat"]
            elif kind == "refused":
                if message.get("code") in ("version", "code", "banned", "full", "taken", "bad"):
                    print("refused: %s" % message, file=sys.stderr)
                    sys.exit(2)
            elif kind == "question":
                if self.seat and message.get("seat") == self.seat:
                    tasks.add(asyncio.ensure_future(self.own_turn(ws, message)))
            elif kind == "result":
                self.judged.add(message.get("turn"))
            elif kind == "end":
                self.ended = True
                return
            for task in [t for t in tasks if t.done()]:
                tasks.discard(task)
                task.result()

    async def run(self):
        rejoin = self.token is not None
        pause = 0.3
        while not self.ended:
            if time.monotonic() > self.deadline:
                raise TimeoutError("the phone ran out of time")
            try:
                await self.session(rejoin)
            except (OSError, asyncio.TimeoutError, websockets.exceptions.WebSocketException) as e:
                self.log.write("closed", why=type(e).__name__ + ": " + str(e))
                await asyncio.sleep(pause)
                pause = min(pause * 2, 2.0)
            else:
                if not self.ended:
                    self.log.write("closed", why="lost")
            rejoin = True
        self.log.write("done")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--url", required=True, help="ws://HOST:PORT/ws")
    parser.add_argument("--code", help="the room code")
    parser.add_argument("--code-file", help="a JSON file with the room code (the test host's)")
    parser.add_argument("--seat", type=int, default=0, help="the seat to take (0: watch)")
    parser.add_argument("--token-file", help="the token kept here, and read to rejoin")
    parser.add_argument("--log", required=True)
    parser.add_argument("--right-rate", type=float, default=0.7)
    parser.add_argument("--answer-delay", type=float, default=0.3)
    parser.add_argument("--random-seed", type=int, default=None)
    parser.add_argument("--silence", type=float, default=6.0,
                        help="seconds without a message from the host before reconnecting")
    parser.add_argument("--die-at-own-turn", type=int, default=0,
                        help="end the process at once on its Nth own turn (a phone that drops)")
    parser.add_argument("--late-at-own-turn", type=int, default=0,
                        help="answer its Nth own turn only after --late-seconds")
    parser.add_argument("--late-seconds", type=float, default=2.0)
    parser.add_argument("--twice-at-own-turn", type=int, default=0,
                        help="send the answer of its Nth own turn twice")
    parser.add_argument("--remove-at-own-turn", type=int, default=0,
                        help="press «Убрать» on its Nth own turn before answering")
    parser.add_argument("--max-seconds", type=float, default=150)
    args = parser.parse_args()
    if not args.code and not args.code_file:
        parser.error("--code or --code-file is needed")
    try:
        asyncio.run(Phone(args).run())
    except TimeoutError as e:
        print(str(e), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
