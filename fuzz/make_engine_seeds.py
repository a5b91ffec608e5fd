#!/usr/bin/env python3
"""Writes the hand-made seeds of fuzz_engine into fuzz/corpus/engine.

fuzz_engine reads its input with libFuzzer's FuzzedDataProvider, which takes whole numbers from
the end of the data backwards, most significant byte first, using as many bytes as the range
needs. Each seed is written here as the events of a drill and encoded that way, so the fuzzer
starts from whole drills it would take long to find alone: twenty right answers up to the end
panel, every kind of help, a drill by keys and by scanning only, midnight, a history filled by
size changes, "Esco" and a new drill.

Keep the event numbers in step with the switch in fuzz_engine.cpp.
"""
import os
import sys

KEYS = "0123456789=<>cCvVaAeEnNsSoOrR xq?+-"
# Event numbers of fuzz_engine.cpp
CHAR, CHAR2, SPACE, ENTER, MOUSE, RIGHT, WRONG, TIME, JUMP, RESIZE, REOPEN, FOCUS = range(12)
# Button arrays in fuzz_engine's order, and their sizes
OPTION1, OPTION5, OPTION3, OPTION4, OPTOK = range(5)
SIZES = [14, 6, 2, 2, 1]


class Seed:
    def __init__(self):
        self.stream = []   # bytes in the order they are consumed

    def integral(self, value, lo, hi):
        span = hi - lo
        n = 0
        while n < 8 and (span >> (8 * n)) > 0:
            n += 1
        v = value - lo
        assert 0 <= v <= span
        self.stream += [(v >> (8 * (n - 1 - i))) & 0xFF for i in range(n)]
        return self

    def start(self, seed, seconds, scale, objective, level, mode):
        self.integral(seed, 0, 2**64 - 1)
        self.integral(round(seconds * 100), 0, 8639999)
        self.integral(scale, 0, 3)
        return self.choices(objective, level, mode)

    def choices(self, objective, level, mode):
        return self.integral(objective, 1, 6).integral(level, 1, 4).integral(mode, 1, 7)

    def event(self, kind):
        return self.integral(kind, 0, 11)

    def key(self, char, held=False):
        return self.event(CHAR).integral(KEYS.index(char), 0, len(KEYS) - 1).integral(int(held), 0, 255)

    def space(self):
        return self.event(SPACE).integral(0, 0, 255)

    def enter(self):
        return self.event(ENTER)

    def mouse(self, array, index):
        return self.event(MOUSE).integral(array, 0, 4).integral(index, 0, SIZES[array] - 1)

    def right(self):
        return self.event(RIGHT)

    def wrong(self, offset=1):
        return self.event(WRONG).integral(offset, 1, 998)

    def wrong_sign(self):
        return self.event(WRONG)

    def advance(self, seconds):
        return self.event(TIME).integral(round(seconds * 100), 0, 30000)

    def jump(self, seconds):
        return self.event(JUMP).integral(round(seconds * 100), 0, 8639999)

    def resize(self):
        return self.event(RESIZE)

    def reopen(self, objective, level, mode):
        return self.event(REOPEN).choices(objective, level, mode)

    def focus(self, i, available):
        # The choice among the available buttons of the front panel; one alone takes no byte.
        return self.event(FOCUS).integral(i, 0, available - 1)

    def data(self):
        return bytes(reversed(self.stream))


def seeds():
    # Twenty right answers on number problems, "Avanti" by mouse, then the end panel,
    # "VISUALIZZA" and "Ricomincia".
    s = Seed().start(1, 36000, 0, 3, 1, 5)
    for _ in range(20):
        s.advance(7).right().mouse(OPTION1, 12)
    s.mouse(OPTION4, 0).mouse(OPTION4, 1).right()
    yield "drill_right_answers", s

    # Sign problems of every operation: right, wrong and "Sì", wrong three times and "OK".
    s = Seed().start(2, 50000, 1, 5, 4, 7)
    for k in range(20):
        if k % 3 == 0:
            s.right()
        elif k % 3 == 1:
            s.wrong_sign().mouse(OPTION3, 1)
        else:
            for _ in range(3):
                s.wrong_sign().mouse(OPTION3, 0)
            s.mouse(OPTOK, 0)
        s.advance(3).mouse(OPTION5, 4)
    yield "drill_sign_help", s

    # Keys only: digits typed, "c" for Cancella, "v" for Verifica, "n"/"s" on the help offer,
    # "a" for Avanti after the focus comes back.
    s = Seed().start(3, 40000, 0, 1, 2, 1)
    for _ in range(6):
        s.key("4").key("2").key("c").key("7").key("v").key("n").key("1").key("v").key("s")
        s.key("a").focus(0, 2).key("a")
    yield "keys", s

    # Scanning: SPACE round the keypad, ENTER on whatever holds the focus.
    s = Seed().start(4, 1000, 2, 6, 3, 6)
    for k in range(60):
        for _ in range(k % 5):
            s.space()
        s.enter()
    yield "scanning", s

    # Midnight: answers that start before and end after it, and a clock set back.
    s = Seed().start(5, 86390, 0, 4, 4, 2)
    s.advance(15).right().mouse(OPTION1, 12)
    s.jump(86395).wrong().advance(20).mouse(OPTION3, 1).mouse(OPTION1, 12)
    s.jump(30).jump(10).right().mouse(OPTION1, 12)
    yield "midnight", s

    # A history filled by size changes, then "Ricomincia".
    s = Seed().start(6, 20000, 3, 2, 1, 4)
    for _ in range(95):
        s.resize()
    s.mouse(OPTION4, 1).right()
    yield "history_full", s

    # "Esco" after a finished problem, and new drills with other choices.
    s = Seed().start(7, 30000, 0, 3, 4, 5)
    s.right().mouse(OPTION1, 13).choices(5, 2, 3)
    s.right().key("e").choices(1, 1, 1)
    s.right().focus(1, 2).key("e").choices(2, 2, 2).right()
    s.reopen(6, 3, 7).right()
    yield "close_and_reopen", s


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "corpus", "engine")
    os.makedirs(out, exist_ok=True)
    for name, seed in seeds():
        with open(os.path.join(out, name), "wb") as f:
            f.write(seed.data())


if __name__ == "__main__":
    main()
