#!/usr/bin/python3
"""A phone of the end-to-end test: joins the server game of the Brivlo process PID with the
room CODE on loopback, takes SEAT, answers its seat's turn (the one answer of the test base
with a written text is the right one), checks that a second answer to that turn is refused,
and waits for the host to end the game. Prints what it saw; exit status 0 when all held.
Every wait is bounded."""
import asyncio
import json
import os
import re
import sys

import websockets


def listening_ports(pid):
    inodes = set()
    for fd in os.listdir(f"/proc/{pid}/fd"):
        try:
            match = re.match(r"socket:\[(\d+)\]", os.readlink(f"/proc/{pid}/fd/{fd}"))
        except OSError:
            continue
        if match:
            inodes.add(match.group(1))
    ports = []
    for table in ("tcp", "tcp6"):
        with open(f"/proc/{pid}/net/{table}") as lines:
            next(lines)
            for line in lines:
                columns = line.split()
                if columns[3] == "0A" and columns[9] in inodes:
                    ports.append(int(columns[1].rsplit(":", 1)[1], 16))
    return sorted(set(ports))


def fail(text):
    print(f"FAIL: {text}", flush=True)
    sys.exit(1)


async def next_message(socket, wanted, seconds=60):
    """The next message of a type in WANTED (a set), skipping others."""
    async def read():
        while True:
            message = json.loads(await socket.recv())
            if message.get("t") in wanted:
                return message
    return await asyncio.wait_for(read(), seconds)


async def keep_alive(socket):
    while True:
        await asyncio.sleep(2)
        await socket.send(json.dumps({"t": "ping"}))


async def play(port, code, seat):
    async with websockets.connect(f"ws://127.0.0.1:{port}/ws", open_timeout=10) as socket:
        pings = asyncio.ensure_future(keep_alive(socket))
        await socket.send(json.dumps({"t": "hello", "v": 1, "code": code}))
        welcome = await next_message(socket, {"welcome", "refused"}, 10)
        if welcome["t"] != "welcome":
            fail(f"hello refused: {welcome}")
        await socket.send(json.dumps({"t": "take", "seat": seat}))
        seated = await next_message(socket, {"seated", "refused"}, 10)
        if seated["t"] != "seated":
            fail(f"take refused: {seated}")
        print(f"seated {seat}", flush=True)
        # The turn the host opens after its start prompt (the snapshot's is the same question).
        while True:
            question = await next_message(socket, {"question"}, 60)
            if question["seat"] == seat:
                break
        right = next(i for i, text in enumerate(question["answers"], 1) if text.strip(". "))
        await socket.send(json.dumps({"t": "answer", "turn": question["turn"], "n": right}))
        await socket.send(json.dumps({"t": "answer", "turn": question["turn"], "n": right}))
        refused = None
        while True:
            message = await next_message(socket, {"result", "refused"}, 20)
            if message["t"] == "result":
                result = message
                break
            refused = message
        if refused is None:
            refused = await next_message(socket, {"refused"}, 10)
        if refused.get("code") != "turn":
            fail(f"the second answer to the turn was not refused: {refused}")
        print(f"result right={result['right']} score={result['score']}", flush=True)
        print("text " + json.dumps(result["text"], ensure_ascii=False), flush=True)
        if not result["right"] or result["score"] != 1 or result["seat"] != seat:
            fail(f"the right answer was not counted once: {result}")
        if "Вы ответили правильно!" not in result["text"]:
            fail("the result's text is not the game's")
        end = await next_message(socket, {"end"}, 90)
        print(f"end {end.get('reason')} " + json.dumps(end.get("text"), ensure_ascii=False),
              flush=True)
        if end.get("reason") != "host":
            fail(f"the host's end was not told: {end}")
        pings.cancel()
    return 0


def main():
    pid, code, seat = sys.argv[1], sys.argv[2], int(sys.argv[3])
    ports = listening_ports(pid)
    if len(ports) != 1:
        fail(f"Brivlo listens on {ports}, not on one port")
    print(f"port {ports[0]}", flush=True)
    sys.exit(asyncio.run(play(ports[0], code, seat)))


if __name__ == "__main__":
    main()
