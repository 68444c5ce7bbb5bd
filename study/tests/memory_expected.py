#!/usr/bin/env python3
# Works the FSRS-6 formulas by hand, independently of the program's code, for the
# tables of memorymodel_test.cpp: run once, and the numbers it prints are the tests'
# expected values. Learning days begin at 04:00 in each answer's own offset.
import math
from datetime import datetime, timedelta

W = [0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001, 1.8722, 0.1666, 0.796,
     1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542]


def recall(w, t, s):
    decay = -w[20]
    factor = 0.9 ** (1 / decay) - 1
    return (1 + factor * t / s) ** decay


def interval(w, s, r):
    decay = -w[20]
    factor = 0.9 ** (1 / decay) - 1
    return s / factor * (r ** (1 / decay) - 1)


def d0(w, g):
    return w[4] - math.exp(w[5] * (g - 1)) + 1


def step(w, state, t, g):
    if state is None:
        return (min(max(w[g - 1], 0.001), 36500), min(max(d0(w, g), 1), 10))
    s, d = state
    if t == 0:
        sinc = math.exp(w[17] * (g - 3 + w[18])) * s ** (-w[19])
        if g >= 2:
            sinc = max(sinc, 1)
        ns = s * sinc
    elif g == 1:
        r = recall(w, t, s)
        ns = min(w[11] * d ** (-w[12]) * ((s + 1) ** w[13] - 1) * math.exp(w[14] * (1 - r)),
                 s / math.exp(w[17] * w[18]))
    else:
        r = recall(w, t, s)
        ns = s * (math.exp(w[8]) * (11 - d) * s ** (-w[9]) * (math.exp(w[10] * (1 - r)) - 1) + 1)
    nd = d + (-w[6] * (g - 3)) * (10 - d) / 9
    nd = min(max(w[7] * d0(w, 4) + (1 - w[7]) * nd, 1), 10)
    return (min(max(ns, 0.001), 36500), nd)


def learning_day(text):
    moment = datetime.fromisoformat(text)
    return (moment - timedelta(hours=4)).date()


def state_of(answers):
    state, last = None, None
    for text, right in answers:
        day = learning_day(text)
        t = 0 if last is None else max((day - last).days, 0)
        state = step(W, state, t, 3 if right else 1)
        last = day
    return state


cases = {
    "first right": [("2026-05-01T21:00:00+09:00", True)],
    "first wrong": [("2026-05-01T21:00:00+09:00", False)],
    "wrong then right the same evening": [("2026-05-01T21:00:00+09:00", False), ("2026-05-01T21:05:00+09:00", True)],
    "three right the same day": [("2026-05-01T08:00:00+09:00", True), ("2026-05-01T12:00:00+09:00", True),
                                 ("2026-05-01T23:00:00+09:00", True)],
    "right, then wrong the same day": [("2026-05-01T08:00:00+09:00", True), ("2026-05-01T09:00:00+09:00", False)],
    "right on two days": [("2026-05-01T21:00:00+09:00", True), ("2026-05-02T21:00:00+09:00", True)],
    "long gaps": [("2026-01-01T10:00:00+09:00", True), ("2026-01-03T10:00:00+09:00", True),
                  ("2026-02-12T10:00:00+09:00", False), ("2026-02-12T10:10:00+09:00", True),
                  ("2026-08-31T10:00:00+09:00", True), ("2028-08-31T10:00:00+09:00", True)],
    "03:59 is the day before": [("2026-05-01T21:00:00+09:00", True), ("2026-05-02T03:59:59+09:00", True)],
    "04:00 begins the next day": [("2026-05-01T21:00:00+09:00", True), ("2026-05-02T04:00:00+09:00", True)],
    "01:30 belongs to the day before": [("2026-05-01T01:30:00+09:00", True), ("2026-05-01T05:00:00+09:00", True)],
    "flight east: the same day where it was given": [("2026-05-01T20:00:00+09:00", True),
                                                     ("2026-05-01T22:00:00-07:00", True)],
    "flight west: the next day where it was given": [("2026-05-01T10:00:00-07:00", True),
                                                     ("2026-05-02T06:00:00+09:00", True)],
}
for name, answers in cases.items():
    s, d = state_of(answers)
    print(f'{{"{name}", {{...}}, {s:.10g}, {d:.10g}}},')

print("recall:")
for s in (2.3065, 0.212, 40.0):
    for t in (1, 3, 30):
        print(f"  s={s} t={t}: {recall(W, t, s):.10g}")
print("intervals:")
for s in (2.3065, 0.212, 15.0, 400.0):
    for r in (0.8, 0.9, 0.95):
        print(f"  s={s} r={r}: {interval(W, s, r):.10g} -> {max(1, min(36500, math.floor(interval(W, s, r) + 0.5)))}")
