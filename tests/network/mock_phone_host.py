#!/usr/bin/python3
"""A stand-in for the game's phone server, for developing and testing the phone page alone.

It serves the three files of resources/phone/ on /, /phone.css and /phone.js and speaks the
phone protocol on /ws of the same port, on loopback only. The tests drive it from their own
thread (MockPhoneHost: publish a question, a tick, a result, the end; read what the page sent).
Run by hand it plays a short scripted game:

    /usr/bin/python3 tests/network/mock_phone_host.py [--port 47650] [--code 1234]

then open http://127.0.0.1:47650/?code=1234 in a browser.
"""

import argparse
import asyncio
import http
import json
import os
import secrets
import threading
import time

import websockets

VERSION = 1
VERSION_WHY = "Страница игры устарела — обновите её (потяните вниз или нажмите «Обновить»)"
PAGE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "phone")
FILES = {
    "/": ("index.html", "text/html; charset=utf-8"),
    "/phone.css": ("phone.css", "text/css; charset=utf-8"),
    "/phone.js": ("phone.js", "text/javascript; charset=utf-8"),
}
# The same headers as the game's own responder, so that the page is tried under the same policy.
PAGE_HEADERS = [
    ("Content-Security-Policy", "default-src 'self'; connect-src 'self' ws: ; img-src 'self' data:"),
    ("X-Content-Type-Options", "nosniff"),
    ("Cache-Control", "no-store"),
]


class MockPhoneHost:
    """The room of one game: seats, tokens, the open turn; every message the phones sent."""

    def __init__(self, names, code="1234", page_dir=PAGE_DIR, port=0):
        self.code = code
        self.version = VERSION
        self.page_dir = page_dir
        self.port = port
        self.seats = [{"seat": i + 1, "name": n, "score": 0, "phone": "free"} for i, n in enumerate(names)]
        self.seat_token = {}  # seat -> token of the phone holding it
        self.question = None  # the open turn as sent, plus "removed" and "answered"
        self.last_result = None
        self.ended = None
        self.turn = 0
        self.on_answer = None  # scripted play: called (in the host's loop) with (seat, n)
        self.received = []  # (connection number, message) in arrival order
        self._lock = threading.Lock()
        self._conns = {}  # websocket -> {"id", "seat", "token"}
        self._next_id = 0
        self._loop = None
        self._server = None
        self._thread = None

    # ---- life
    def start(self, timeout=10):
        """Listens on 127.0.0.1 (the same port again after a stop)."""
        ready = threading.Event()
        failure = []

        async def listen():
            return await websockets.serve(
                self._session, "127.0.0.1", self.port, process_request=self._http, max_size=4096, ping_interval=None
            )

        def run():
            self._loop = asyncio.new_event_loop()
            asyncio.set_event_loop(self._loop)
            try:
                self._server = self._loop.run_until_complete(listen())
                self.port = self._server.sockets[0].getsockname()[1]
            except Exception as error:  # reported to the caller of start()
                failure.append(error)
                ready.set()
                return
            ready.set()
            self._loop.run_forever()
            self._loop.close()

        self._thread = threading.Thread(target=run, daemon=True)
        self._thread.start()
        if not ready.wait(timeout):
            raise RuntimeError("mock host did not start")
        if failure:
            raise failure[0]
        return self

    def stop(self, timeout=10):
        """Goes away as a host that quit would: every connection closed, nothing listening."""
        if self._loop is None:
            return

        async def close():
            self._server.close()
            await self._server.wait_closed()

        asyncio.run_coroutine_threadsafe(close(), self._loop).result(timeout)
        self._loop.call_soon_threadsafe(self._loop.stop)
        self._thread.join(timeout)
        self._loop = None
        self._conns.clear()

    def url(self, query=""):
        return "http://127.0.0.1:%d/%s" % (self.port, query)

    # ---- what the page sent
    def messages(self, t=None):
        with self._lock:
            return [m for _, m in self.received if t is None or m.get("t") == t]

    def token_of(self, seat):
        return self.seat_token.get(seat)

    # ---- the host's side of a game, callable from any thread
    def call(self, function, *args, timeout=10):
        async def run():
            return await function(*args)

        return asyncio.run_coroutine_threadsafe(run(), self._loop).result(timeout)

    def occupy(self, seat):
        """Marks a seat as held by some other phone."""
        self.seat_token[seat] = "other-" + str(seat)
        self.seats[seat - 1]["phone"] = "joined"
        self.call(self._broadcast_seats)

    def publish_question(self, seat, number, price, text, answers, removals_left="3", left=45):
        self.turn += 1
        q = {
            "t": "question",
            "turn": self.turn,
            "seat": seat,
            "name": self.seats[seat - 1]["name"],
            "number": number,
            "price": price,
            "text": text,
            "answers": list(answers),
            "removalsLeft": removals_left,
            "left": left,
        }
        self.question = dict(q, removed=[], answered=False)
        self.call(self._broadcast, q)
        return self.turn

    def publish_tick(self, left):
        self.question["left"] = left
        self.call(self._broadcast, {"t": "tick", "turn": self.turn, "left": left})

    def publish_removal(self, removed, removals_left):
        self.question["removed"].append(removed)
        self.question["removalsLeft"] = removals_left
        self.call(
            self._broadcast, {"t": "removal", "turn": self.turn, "removed": removed, "removalsLeft": removals_left}
        )

    def publish_result(self, seat, right, earned, score, text, next_number, next_name):
        self.seats[seat - 1]["score"] = score
        self.question = None
        self.last_result = result = {
            "t": "result",
            "turn": self.turn,
            "seat": seat,
            "right": right,
            "earned": earned,
            "score": score,
            "text": text,
            "nextNumber": next_number,
            "nextName": next_name,
        }
        self.call(self._broadcast, result)
        self.call(self._broadcast_seats)

    def publish_end(self, reason, text, winner=None, score=None):
        end = {"t": "end", "reason": reason, "text": text}
        if winner is not None:
            end.update(winner=winner, score=score)
        self.ended = end
        self.question = None
        self.call(self._broadcast, end)

    # ---- HTTP: the page's three files, and nothing else
    async def _http(self, path, request_headers):
        path = path.split("?", 1)[0]
        if path == "/ws":
            # Another site open on the phone must not drive the game.
            origin = request_headers.get("Origin")
            if origin is not None and origin != "http://" + request_headers.get("Host", ""):
                return http.HTTPStatus.BAD_REQUEST, [], b"bad origin\n"
            return None
        if path not in FILES:
            return http.HTTPStatus.NOT_FOUND, [("Content-Type", "text/plain")], b"not found\n"
        name, kind = FILES[path]
        with open(os.path.join(self.page_dir, name), "rb") as f:
            body = f.read()
        return http.HTTPStatus.OK, [("Content-Type", kind)] + PAGE_HEADERS, body

    # ---- the protocol
    async def _send(self, ws, message):
        try:
            await ws.send(json.dumps(message, ensure_ascii=False))
        except websockets.ConnectionClosed:
            pass

    async def _broadcast(self, message):
        for ws in list(self._conns):
            await self._send(ws, message)

    async def _broadcast_seats(self):
        await self._broadcast({"t": "seats", "seats": [dict(s) for s in self.seats]})

    async def _refuse(self, ws, code, why, close=True):
        await self._send(ws, {"t": "refused", "code": code, "why": why})
        if close:
            await ws.close(1008, code)

    def _snapshot(self):
        q = None
        if self.question is not None:
            q = {k: v for k, v in self.question.items() if k != "answered"}
        phase = "end" if self.ended else "turn" if q else "judged" if self.last_result else "wait"
        return {
            "seats": [dict(s) for s in self.seats],
            "question": q,
            "left": q["left"] if q else 0,
            "scores": [s["score"] for s in self.seats],
            "phase": phase,
            "result": self.last_result,
            "end": self.ended,
        }

    async def _session(self, ws, path=None):
        self._next_id += 1
        conn = {"id": self._next_id, "seat": 0, "token": None, "hello": False}
        try:
            async for raw in ws:
                if not isinstance(raw, str):
                    await ws.close(1008, "binary")
                    return
                try:
                    m = json.loads(raw)
                except ValueError:
                    await ws.close(1008, "json")
                    return
                if not isinstance(m, dict) or not isinstance(m.get("t"), str):
                    await ws.close(1008, "bad")
                    return
                with self._lock:
                    self.received.append((conn["id"], m))
                if not await self._handle(ws, conn, m):
                    return
        except websockets.ConnectionClosed:
            pass
        finally:
            self._conns.pop(ws, None)
            seat = conn["seat"]
            if seat and self.seat_token.get(seat) == conn["token"] and self._loop is not None:
                self.seats[seat - 1]["phone"] = "away"
                await self._broadcast_seats()

    async def _handle(self, ws, conn, m):
        t = m["t"]
        if not conn["hello"]:
            if t == "ping":
                await self._send(ws, {"t": "pong"})
                return True
            if t != "hello":
                await self._refuse(ws, "bad", "Сначала нужно войти в игру")
                return False
            if m.get("v") != self.version:
                await self._refuse(ws, "version", VERSION_WHY)
                return False
            if m.get("code") != self.code:
                await self._refuse(ws, "code", "Неверный код комнаты")
                return False
            conn["hello"] = True
            token = m.get("token")
            seat = next((s for s, tok in self.seat_token.items() if token and tok == token), 0)
            conn["token"] = token if seat else secrets.token_hex(16)
            conn["seat"] = seat
            if seat:
                self.seats[seat - 1]["phone"] = "joined"
            self._conns[ws] = conn
            await self._send(
                ws, {"t": "welcome", "v": VERSION, "token": conn["token"], "seat": seat, "snapshot": self._snapshot()}
            )
            if seat:
                await self._broadcast_seats()
            return True
        if t == "ping":
            await self._send(ws, {"t": "pong"})
        elif t == "take":
            seat = m.get("seat")
            if not isinstance(seat, int) or not 1 <= seat <= len(self.seats) \
                    or self.seats[seat - 1]["phone"] != "free" or conn["seat"]:
                await self._refuse(ws, "taken", "Это место уже занято", close=False)
                return True
            conn["seat"] = seat
            self.seat_token[seat] = conn["token"]
            self.seats[seat - 1]["phone"] = "joined"
            await self._send(ws, {"t": "seated", "seat": seat, "token": conn["token"]})
            await self._broadcast_seats()
        elif t in ("answer", "remove"):
            q = self.question
            own = q is not None and conn["seat"] == q["seat"] and m.get("turn") == q["turn"] and not q["answered"]
            if own and t == "answer" and m.get("n") in q["removed"]:
                own = False
            if not own:
                await self._refuse(ws, "turn", "Сейчас не ваш ход", close=False)
            elif t == "answer":
                q["answered"] = True
                if self.on_answer:
                    self.on_answer(q["seat"], m.get("n"))
        else:
            await ws.close(1008, "unknown")
            return False
        return True


def play_script(host):
    """A short game by hand: two questions for seat 1, one for seat 2, then the end."""

    def result_text(right, earned, score, number, name):
        head = "Вы ответили правильно!\r\nВы получили баллов: %s\r\n\r\n" % earned if right else "Вы ответили неправильно!\r\n"
        return head + "Ваши баллы: %d\r\n\r\n\r\n\r\nТеперь на вопрос #%d отвечает %s" % (score, number, name)

    answered = threading.Event()
    chosen = []
    host.on_answer = lambda seat, n: (chosen.append(n), answered.set())
    names = [s["name"] for s in host.seats]
    questions = [
        (1, 1, "100", "Столица Франции?", ["Лион", "Париж", "Марсель", "Ницца"], 2),
        (1, 2, "200", "Сколько дней в високосном году?", ["365", "364", "366", "360"], 3),
        (2, 3, "300", "Самая длинная река Европы?", ["Дунай", "Волга", "Днепр", "Рейн"], 2),
    ]
    while not host.seat_token:
        time.sleep(0.5)
    time.sleep(1)
    for seat, number, price, text, answers, right_n in questions:
        host.publish_question(seat, number, price, text, answers)
        answered.clear()
        chosen.clear()
        for left in range(44, -1, -1):
            if answered.wait(1):
                break
            host.publish_tick(left)
            if left == 40 and seat == 2:
                break  # the computer's player answers at once
        right = bool(chosen) and chosen[0] == right_n or seat == 2
        earned = int(price) if right else 0
        score = host.seats[seat - 1]["score"] + earned
        nxt = names[seat % len(names)]
        host.publish_result(seat, right, str(earned), score, result_text(right, earned, score, number + 1, nxt),
                            number + 1, nxt)
        time.sleep(3)
    best = max(host.seats, key=lambda s: s["score"])
    host.publish_end("win", "Игра окончена\nПобедил игрок '%s' c результатом %d" % (best["name"], best["score"]),
                     best["name"], best["score"])


def main():
    parser = argparse.ArgumentParser(description="Serves the phone page and plays a short game with it.")
    parser.add_argument("--port", type=int, default=47650)
    parser.add_argument("--code", default="1234")
    parser.add_argument("--names", default="Аня,Борис,Вика")
    args = parser.parse_args()
    host = MockPhoneHost(args.names.split(","), code=args.code, port=args.port).start()
    print("Open %s" % host.url("?code=" + args.code), flush=True)
    try:
        play_script(host)
        time.sleep(2)
    finally:
        host.stop()


if __name__ == "__main__":
    main()
