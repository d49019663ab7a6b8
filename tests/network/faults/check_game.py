#!/usr/bin/python3
"""Reads the logs of one server game (the headless host's and each phone's) and checks that every
answer a phone sent was counted exactly once, that each phone saw the results the host judged,
and what the scenario adds: a partitioned or dropped phone marked away in time, the turn's clock
running on, the seat and its score intact on return. Prints what it measured; exits 1 on a fault.
"""

import argparse
import json
import sys


def read(path):
    events = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line:
                events.append(json.loads(line))
    return events


class Check:
    def __init__(self):
        self.faults = []

    def that(self, condition, text):
        if not condition:
            self.faults.append(text)
        return condition


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--host-log", required=True)
    parser.add_argument("--phone", action="append", default=[], help="SEAT:LOG")
    parser.add_argument("--turn-seconds", type=int, required=True)
    parser.add_argument("--scenario", choices=["loss", "partition", "drop"], required=True)
    parser.add_argument("--cut-at", type=float, help="when seat 1's phone was cut off")
    parser.add_argument("--back-at", type=float, help="when it could reach the host again")
    args = parser.parse_args()
    check = Check()

    host = read(args.host_log)
    questions = {e["turn"]: e for e in host if e["ev"] == "question"}
    judged = {}
    for e in host:
        if e["ev"] == "judged":
            check.that(e["turn"] not in judged, "turn %d was judged twice" % e["turn"])
            judged[e["turn"]] = e
    ends = [e for e in host if e["ev"] == "end"]
    if not check.that(len(ends) == 1 and any(e["ev"] == "stopped" for e in host),
                      "the host did not play the game to its end"):
        return report(check)
    end = ends[0]
    check.that(set(judged) == set(questions), "some turn was opened and never judged")

    # What the table passed on: one answer per turn, only from the seat whose turn was open.
    signals = {}
    for e in host:
        if e["ev"] == "phone answer":
            signals.setdefault(e["turn"], []).append(e)
            check.that(e["open"] and e["seat"] == e["current"],
                       "the table passed on an answer of seat %d on turn %d of seat %d (open: %s)"
                       % (e["seat"], e["turn"], e["current"], e["open"]))
    for turn, got in signals.items():
        check.that(len(got) == 1, "the table passed on %d answers for turn %d" % (len(got), turn))

    late = []  # answers that were sent but came after their turn had run out
    for seat_and_log in args.phone:
        seat_text, path = seat_and_log.split(":", 1)
        seat = int(seat_text)
        phone = read(path)
        sent = {}
        for e in phone:
            if e["ev"] == "sent" and e["msg"]["t"] == "answer":
                sent.setdefault(e["msg"]["turn"], []).append(e)
        for e in phone:
            if e["ev"] == "got" and e["msg"]["t"] == "question":
                q, hq = e["msg"], questions.get(e["msg"]["turn"])
                check.that(hq is not None and hq["seat"] == q["seat"] and hq["number"] == q["number"],
                           "phone %d got turn %d as seat %d, question %d, which the host never asked"
                           % (seat, q["turn"], q["seat"], q["number"]))
                check.that("right" not in q and "well" not in q,
                           "the question message carries the right answer")
        for turn, sends in sent.items():
            ns = {s["msg"]["n"] for s in sends}
            check.that(len(ns) == 1, "phone %d sent different answers for turn %d" % (seat, turn))
            j = judged.get(turn)
            if not check.that(j is not None and j["seat"] == seat,
                              "phone %d answered turn %d, which was not its own" % (seat, turn)):
                continue
            if j["source"] == "phone":
                check.that(j["n"] in ns, "turn %d counted answer %d, phone %d sent %s"
                           % (turn, j["n"], seat, sorted(ns)))
                # Counted before the phone sent it: what was counted was another turn's answer.
                first = min(s["at"] for s in sends)
                check.that(j["at"] >= first, "turn %d was counted %.2f s before phone %d answered it"
                           % (turn, first - j["at"], seat))
            else:
                late.append((seat, turn, min(s["at"] for s in sends), j["at"]))
        for turn, j in judged.items():
            if j["seat"] == seat and j["source"] == "phone":
                check.that(turn in sent, "turn %d counted an answer that phone %d never sent"
                           % (turn, seat))
        # Each result once, as the host judged it.
        results = {}
        for e in phone:
            if e["ev"] == "got" and e["msg"]["t"] == "result":
                r = e["msg"]
                check.that(r["turn"] not in results, "phone %d got the result of turn %d twice"
                           % (seat, r["turn"]))
                results[r["turn"]] = r
                j = judged.get(r["turn"])
                check.that(j is not None and j["seat"] == r["seat"] and j["right"] == r["right"]
                           and j["score"] == r["score"],
                           "phone %d got a result of turn %d unlike the host's: %s, host %s"
                           % (seat, r["turn"], r, j))
        phone_ends = [e["msg"] for e in phone if e["ev"] == "got" and e["msg"]["t"] == "end"]
        check.that(len(phone_ends) <= 1, "phone %d got %d end messages" % (seat, len(phone_ends)))
        # A phone away at the end learns it from the snapshot when it comes back.
        phone_ends += [e["msg"]["snapshot"]["end"] for e in phone if e["ev"] == "got"
                       and e["msg"]["t"] == "welcome" and (e["msg"].get("snapshot") or {}).get("end")]
        if check.that(phone_ends, "phone %d was never told the end" % seat):
            pe = phone_ends[0]
            check.that(pe.get("winner") == end["winner"] and pe.get("score") == end["score"],
                       "phone %d was told the winner %s with %s; the host's: %s with %s"
                       % (seat, pe.get("winner"), pe.get("score"), end["winner"], end["score"]))
        answered = sum(1 for j in judged.values() if j["seat"] == seat and j["source"] == "phone")
        print("phone %d: %d answers sent for %d turns (%d sent again), %d counted, %d results seen, "
              "%d reconnections" % (seat, sum(len(s) for s in sent.values()), len(sent),
                                    sum(len(s) - 1 for s in sent.values()), answered, len(results),
                                    sum(1 for e in phone if e["ev"] == "connected") - 1))
        if seat == 1 and args.scenario in ("partition", "drop"):
            returned(check, args, host, phone, judged, questions)

    for seat, turn, sent_at, judged_at in late:
        cut = args.cut_at is not None and seat == 1 and args.cut_at - 1 <= sent_at and (
            args.back_at is None or sent_at <= args.back_at)
        check.that(cut, "phone %d answered turn %d at %.1f s, but the turn ran out at %.1f s"
                   % (seat, turn, sent_at - questions[turn]["at"], judged_at - questions[turn]["at"]))
    print("host: %d turns, %d answered from phones, %d timed out; winner %s with %d; scores %s"
          % (len(judged), sum(1 for j in judged.values() if j["source"] == "phone"),
             sum(1 for j in judged.values() if j["source"] == "timeout"), end["winner"],
             end["score"], end["scores"]))
    return report(check)


def score_at(judged, seat, at):
    """The seat's score after the last of its turns judged before the time at."""
    score = 0
    for turn in sorted(judged):
        j = judged[turn]
        if j["seat"] == seat and j["at"] <= at:
            score = j["score"]
    return score


def returned(check, args, host, phone, judged, questions):
    """Seat 1's phone was cut off at --cut-at: marked away in time, its turn ran on, it came back
    to the same seat with the same score."""
    cut = args.cut_at
    away = [e for e in host if e["ev"] == "seats" and e["at"] >= cut - 0.5 and e["phones"][0] != "joined"]
    if check.that(away, "seat 1 was never marked away after its phone was cut off"):
        print("seat 1 marked %s %.2f s after its phone was cut off" % (away[0]["phones"][0], away[0]["at"] - cut))
        check.that(away[0]["phones"][0] == "away" and away[0]["at"] - cut <= 6.0,
                   "seat 1 was marked %s %.2f s after its phone was cut off (away within 5 s wanted)"
                   % (away[0]["phones"][0], away[0]["at"] - cut))
    # The turn that was running when the phone went: its clock ran on, neither stopped nor reset.
    running = [t for t in sorted(questions) if questions[t]["at"] <= cut and questions[t]["seat"] == 1]
    if check.that(running, "no turn of seat 1 was running when its phone was cut off"):
        turn = running[-1]
        took = judged[turn]["at"] - questions[turn]["at"]
        print("seat 1's turn %d was judged (%s) %.1f s after it opened" % (turn, judged[turn]["source"], took))
        if judged[turn]["source"] == "timeout":
            check.that(not judged[turn]["right"], "a time-out counted as right")
            check.that(args.turn_seconds <= took <= args.turn_seconds + 2.5,
                       "the turn ran out after %.1f s, not its %d s" % (took, args.turn_seconds))
        else:
            check.that(took <= args.turn_seconds + 2.5, "the turn was answered after %.1f s of its %d"
                       % (took, args.turn_seconds))
    if args.scenario == "partition":
        check.that(any(j["seat"] == 1 and j["source"] == "timeout" and questions[t]["at"] <= cut + 1
                       and j["at"] >= cut for t, j in judged.items()),
                   "no turn of seat 1 ran out while its phone was cut off")
    back = args.back_at if args.back_at is not None else cut
    welcomes = [e for e in phone if e["ev"] == "got" and e["msg"]["t"] == "welcome" and e["at"] > back]
    if not check.that(welcomes, "seat 1's phone was not welcomed back"):
        return
    w = welcomes[0]
    snapshot = w["msg"].get("snapshot") or {}
    scores = snapshot.get("scores") or []
    expected = score_at(judged, 1, w["at"])
    print("seat 1's phone welcomed back %.1f s after it could reach the host, seat %s, score %s "
          "(host: %d)" % (w["at"] - back, w["msg"].get("seat"), scores[:1], expected))
    check.that(w["msg"].get("seat") == 1, "the returning phone got seat %s, not 1" % w["msg"].get("seat"))
    check.that(scores[:1] == [expected], "the returning phone was shown the score %s, the host had %d"
               % (scores[:1], expected))
    question = snapshot.get("question")
    if question:
        hq = questions.get(question.get("turn"))
        if check.that(hq is not None, "the snapshot's question is no turn of the host"):
            elapsed = w["at"] - hq["at"]
            left = question.get("left", snapshot.get("left"))
            check.that(left is not None and left <= args.turn_seconds - elapsed + 2,
                       "the snapshot gave %s s left %.1f s into a %d-s turn: its clock did not run on"
                       % (left, elapsed, args.turn_seconds))
    rejoined = [e for e in host if e["ev"] == "seats" and e["at"] > back and e["phones"][0] == "joined"]
    check.that(rejoined, "seat 1 was not shown as joined again")
    check.that(any(j["seat"] == 1 and j["source"] == "phone" and j["at"] > w["at"] for j in judged.values()),
               "seat 1's phone answered nothing after its return")
    # Classic scoring never takes points away: the seat's score never went down.
    scores_seen = [judged[t]["score"] for t in sorted(judged) if judged[t]["seat"] == 1]
    check.that(scores_seen == sorted(scores_seen), "seat 1's score went down: %s" % scores_seen)


def report(check):
    for fault in check.faults:
        print("FAULT: " + fault)
    print("check: %s" % ("all good" if not check.faults else "%d faults" % len(check.faults)))
    return 1 if check.faults else 0


if __name__ == "__main__":
    sys.exit(main())
