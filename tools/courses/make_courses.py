#!/usr/bin/env python3
"""Lays out the stunt and parking courses and writes their data files.

The course files under content/levels/ are plain data and may be edited by
hand; this script is how the shipped set was laid out: a cursor walks the
course piece by piece (roads, ramps, jumps, bridges, turns and spirals for the
stunt courses; lots, lanes of cones, barriers and containers for the parking
courses), recording the driving line, the pick-ups and the fall planes as it
goes. Difficulty rises with the level number. Run it from the repository root:

    python3 tools/courses/make_courses.py            # rewrites every file
    python3 tools/courses/make_courses.py stunt 4    # one file
"""
import json
import math
import os
import random
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content", "levels")
G = 9.81


def r1(v):
    return round(v, 2)


def vec(p):
    return [r1(p[0]), r1(p[1]), r1(p[2])]


class Layout:
    """A cursor on the track: where the next piece starts and the way it runs."""

    def __init__(self, mode, level, title, start, heading=0.0):
        self.mode, self.level, self.title = mode, level, title
        self.x, self.y, self.z = start
        self.h = heading
        # The car starts 6 m into the first piece, so its rear overhang stands on it too.
        self.start = (self.at(6.0), heading)
        self.pieces, self.line, self.coins = [], [], []
        self.checkpoints, self.nitro, self.pads, self.slowmo = [], [], [], []
        self.fall_extent = []  # (x, z) points the fall plane must cover, with the lowest surface height
        self.finish = self.pickup = self.drop = None
        self.line.append({"at": vec(self.start[0]), "speed": 6})

    # -- geometry helpers
    def fwd(self, h=None):
        a = math.radians(self.h if h is None else h)
        return (math.sin(a), math.cos(a))

    def right(self):
        a = math.radians(self.h + 90)
        return (math.sin(a), math.cos(a))

    def at(self, along=0.0, side=0.0, up=0.0):
        f, r = self.fwd(), self.right()
        return (self.x + f[0] * along + r[0] * side, self.y + up, self.z + f[1] * along + r[1] * side)

    def point(self, along, speed, action=None, side=0.0, up=0.0):
        p = {"at": vec(self.at(along, side, up)), "speed": r1(speed)}
        if action:
            p["action"] = action
        if self.line and p["at"] == self.line[-1]["at"]:
            self.line[-1] = p
        else:
            self.line.append(p)

    def cover(self, along=0.0, half=6.0):
        for a in (0.0, along):
            for s in (-half, half):
                p = self.at(a, s)
                self.fall_extent.append((p[0], p[2], self.y))

    def advance(self, length, climb=0.0):
        f = self.fwd()
        self.x += f[0] * length
        self.z += f[1] * length
        self.y += climb

    # -- driven pieces
    def road(self, length, width=8.0, speed=12.0, coins=0, kind="road"):
        self.pieces.append({"kind": kind, "at": vec(self.at()), "heading": r1(self.h), "length": r1(length),
                            "width": r1(width)})
        self.cover(length, width / 2 + 4)
        for i in range(coins):
            a = length * (i + 1) / (coins + 1)
            self.coins.append(vec(self.at(a, 0, 1.0)))
        if self.mode == "stunt" and kind == "road" and length >= 20:
            # Balloons tied to the kerb, on alternate sides along the way.
            self.balloon_side = -getattr(self, "balloon_side", 1)
            self.prop("Baloon", length * 0.5, self.balloon_side * (width / 2 - 0.3))
        steps = max(1, int(length // 15))
        for i in range(1, steps + 1):
            self.point(length * i / steps, speed)
        self.advance(length)

    def bridge(self, length, width, speed):
        self.road(length, width, speed, kind="bridge")

    def slope(self, length, angle, width=8.0, speed=12.0, kind="ramp"):
        """A slab climbing (or falling, for a negative angle) over `length` metres of its own surface."""
        self.pieces.append({"kind": kind, "at": vec(self.at()), "heading": r1(self.h), "length": r1(length),
                            "width": r1(width), "angle": r1(angle)})
        run, climb = length * math.cos(math.radians(angle)), length * math.sin(math.radians(angle))
        self.cover(run, width / 2 + 4)
        self.point(run, speed, up=climb)
        self.advance(run, climb)

    def jump(self, gap, drop, angle=12.0, width=8.0, slowmo=False, margin=9.0):
        """A kicker ramp, a gap of `gap` metres and a landing `drop` metres below the approach.

        Returns the take-off speed: the one whose flight lands `margin` metres past the far edge."""
        ramp_len = 7.0
        rise = ramp_len * math.sin(math.radians(angle))
        v = takeoff_speed(gap + margin, angle, rise + drop)
        self.approach(v)
        self.slope(ramp_len, angle, width, v)
        if slowmo:
            self.slowmo.append({"at": vec(self.at(-1.5)), "heading": r1(self.h)})
        self.cover(gap, width / 2 + 6)
        self.advance(gap)
        self.y -= rise + drop
        self.point(0, v)
        return v

    def approach(self, v, metres=30.0):
        """The line's points in the last `metres` before the cursor keep to speed v."""
        here = self.at()
        for p in reversed(self.line[1:]):
            if math.dist((p["at"][0], p["at"][2]), (here[0], here[2])) > metres:
                break
            p["speed"] = r1(v)

    def turn(self, radius, sweep, rise=0.0, width=8.0, speed=8.0, bank=0.0):
        """A curved strip: sweep > 0 turns right, < 0 left; a spiral when it rises."""
        if sweep > 0:
            r = self.right()
            cx, cz = self.x + r[0] * radius, self.z + r[1] * radius
            start = self.h - 90
        else:
            r = self.right()
            cx, cz = self.x - r[0] * radius, self.z - r[1] * radius
            start = self.h + 90
        self.pieces.append({"kind": "loop", "centre": vec((cx, self.y, cz)), "radius": r1(radius),
                            "startAngle": r1(start), "sweep": r1(sweep), "rise": r1(rise), "width": r1(width),
                            "bank": r1(bank)})
        n = max(2, int(abs(sweep) // 15))
        y0 = self.y
        for i in range(1, n + 1):
            t = i / n
            a = math.radians(start + sweep * t)
            p = (cx + math.sin(a) * radius, y0 + rise * t, cz + math.cos(a) * radius)
            pt = {"at": vec(p), "speed": r1(speed)}
            self.line.append(pt)
            for s in (-1, 1):
                self.fall_extent.append((cx + math.sin(a) * (radius + s * (width / 2 + 4)), cz +
                                         math.cos(a) * (radius + s * (width / 2 + 4)), p[1]))
        a = math.radians(start + sweep)
        self.x, self.y, self.z = cx + math.sin(a) * radius, y0 + rise, cz + math.cos(a) * radius
        self.h = (self.h + sweep) % 360
        if self.h > 180:
            self.h -= 360

    def weave(self, length, gates, width=8.0, speed=8.0, names=("WoodenCrate", "Dhool", "WoodenCrate1")):
        """A road with obstacles on alternate sides; the line weaves between them."""
        self.pieces.append({"kind": "road", "at": vec(self.at()), "heading": r1(self.h), "length": r1(length),
                            "width": r1(width)})
        self.cover(length, width / 2 + 4)
        side = 1
        for g in range(gates):
            a = length * (g + 1) / (gates + 1)
            self.prop(names[g % len(names)], a, side * (width / 2 - 1.1))
            self.point(a, speed, side=-side * 1.1)
            side = -side
        self.point(length, speed)
        self.advance(length)

    # -- things on the way
    def prop(self, name, along, side, heading=0.0, scale=None, hurdle=None):
        p = {"kind": "prop", "name": name, "at": vec(self.at(along, side)), "heading": r1(self.h + heading)}
        if scale:
            p["scale"] = [r1(s) for s in scale]
        if hurdle is not None:
            p["hurdle"] = hurdle
        self.pieces.append(p)

    def checkpoint(self, width=8.0):
        self.checkpoints.append({"at": vec(self.at(0, 0, 1.5)), "heading": r1(self.h), "size": [r1(width), 3, 2]})

    def canister(self, along):
        self.nitro.append({"at": vec(self.at(along)), "heading": r1(self.h)})

    def pad(self, along):
        self.pads.append({"at": vec(self.at(along)), "heading": r1(self.h)})

    def finish_spot(self, width=4.0, length=6.5, approach=6.0, pad=True):
        """The final spot straight ahead, its centre `approach` + half its length on, on a pad of its own."""
        if pad:
            self.pieces.append({"kind": "road", "at": vec(self.at()), "heading": r1(self.h),
                                "length": r1(approach + length + 8), "width": 10.0})
            self.cover(approach + length + 8, 9)
        c = self.at(approach + length / 2)
        self.point(approach * 0.5, 3.0)
        self.line.append({"at": vec(c), "speed": 0, "action": "park"})
        self.finish = {"at": vec(c), "heading": r1(self.h), "width": r1(width), "length": r1(length)}
        if self.mode == "parking":
            self.drop = {"at": vec(c), "heading": r1(self.h)}

    def pickup_spot(self, width=4.0, length=6.5):
        c = self.at(length / 2 + 2)
        self.point(1.0, 3.0)
        self.line.append({"at": vec(c), "speed": 0, "action": "pickup"})
        self.pickup = {"at": vec(c), "heading": r1(self.h), "width": r1(width), "length": r1(length)}
        self.advance(length + 2 + 0.5)

    # -- output
    def data(self):
        out = {"mode": self.mode, "level": self.level, "title": self.title,
               "start": {"at": vec(self.start[0]), "heading": r1(self.start[1])}, "pieces": self.pieces}
        if self.fall_extent:
            xs = [p[0] for p in self.fall_extent]
            zs = [p[1] for p in self.fall_extent]
            low = min(p[2] for p in self.fall_extent)
            if low > 0.5:
                cx, cz = (min(xs) + max(xs)) / 2, (min(zs) + max(zs)) / 2
                out["fallPlanes"] = [{"at": vec((cx, low - 6, cz)), "size": [r1(max(xs) - min(xs) + 20), 1,
                                                                             r1(max(zs) - min(zs) + 20)]}]
            else:
                out["fallPlanes"] = []
        if self.checkpoints:
            out["checkpoints"] = self.checkpoints
        if self.coins:
            out["coins"] = self.coins
        if self.nitro:
            out["nitro"] = self.nitro
        if self.pads:
            out["boostPads"] = self.pads
        if self.slowmo:
            out["slowMotion"] = self.slowmo
        out["finish"] = self.finish
        if self.pickup:
            out["pickup"] = self.pickup
            out["dropPoint"] = self.drop
        out["line"] = self.line
        return out


def takeoff_speed(reach, angle, fall):
    """Speed off a lip at `angle` degrees that lands `reach` metres on, `fall` metres lower."""
    a = math.radians(angle)
    lo, hi = 1.0, 60.0
    for _ in range(60):
        v = (lo + hi) / 2
        vy = v * math.sin(a)
        t = (vy + math.sqrt(vy * vy + 2 * G * fall)) / G
        if v * math.cos(a) * t < reach:
            lo = v
        else:
            hi = v
    return (lo + hi) / 2


def dump(data):
    """JSON with one entry of a list on a line: easy to read and to diff."""
    lines = ["{"]
    items = list(data.items())
    for i, (k, v) in enumerate(items):
        end = "," if i + 1 < len(items) else ""
        if isinstance(v, list) and v and isinstance(v[0], (dict, list)):
            lines.append('  "%s": [' % k)
            for j, e in enumerate(v):
                lines.append("    " + json.dumps(e) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + end)
        else:
            lines.append('  "%s": %s%s' % (k, json.dumps(v), end))
    lines.append("}")
    return "\n".join(lines)


def write(course):
    path = os.path.join(ROOT, course.mode, "%02d.json" % course.level)
    text = dump(course.data())
    with open(path, "w") as f:
        f.write(text + "\n")




# ---- the stunt courses ---------------------------------------------------------

STUNT_TITLES = ["First Flight", "Hop Scotch", "Plank Walk", "Turnabout", "Over the Water", "Crate Alley",
                "Corkscrew", "Boost Lane", "High Wire", "Double Back", "Spiral Tower", "Gap Run",
                "Canister Chase", "Slow Motion", "Narrow Escape", "The Helix", "Long Drop", "Gauntlet",
                "Sky Bridges", "Grand Tour"]


def stunt(level):
    d = (level - 1) / 19.0  # 0 .. 1 over the twenty courses
    rnd = random.Random(1000 + level)
    c = Layout("stunt", level, STUNT_TITLES[level - 1], (0, 12, 0))
    c.road(46, speed=12, coins=3)
    sections = ["jump"]
    extra = ["jump", "bridge", "turn", "weave", "spiral", "boost", "nitro"]
    unlocked = extra[: 2 + level // 3]
    for _ in range(1 + level // 2):
        sections.append(rnd.choice(unlocked))
    if level >= 4 and "turn" not in sections:
        sections.insert(2, "turn")
    if level >= 7 and "spiral" not in sections:
        sections.insert(len(sections) // 2, "spiral")
    turn_side, last_half = 1, 1
    for i, sec in enumerate(sections):
        if sec == "jump":
            # Every level car clears it, the slowest (12 m/s) included: the gap widens and the
            # landing drops with the level while the take-off speed stays under 11.5 m/s.
            gap = 4 + 5 * d + rnd.uniform(-0.5, 0.5)
            c.jump(gap, 1.0 + 1.5 * d + rnd.uniform(0, 0.5), angle=12 + 3 * d, slowmo=(level >= 5 and i % 2 == 0),
                   margin=5.0)
            c.road(20, speed=11)
            c.checkpoint()
            c.road(26, speed=12, coins=2)
        elif sec == "bridge":
            w = 6.0 - 2.2 * d
            c.road(10, speed=9)
            c.bridge(24 + 30 * d, w, speed=9)
            c.road(16, speed=10, coins=1)
            c.checkpoint()
            c.road(24, speed=12)
        elif sec == "turn":
            # Serpentine: the track never turns back over itself. Heading ahead: a quarter
            # or a half turn to either side; across: back to ahead; back: a half turn away
            # from the track already laid.
            h = round(c.h) % 360
            if h == 0:
                side = rnd.choice([-1, 1])
                sweep = 180 if level >= 4 and rnd.random() < 0.6 else 90
            elif h in (90, 270):
                side, sweep = (-1 if h == 90 else 1), 90
            else:
                side, sweep = -last_half, 180
            if sweep == 180:
                last_half = side
            c.road(12, speed=8)
            c.turn(15, side * sweep, speed=8)
            c.road(16, speed=10, coins=2)
            c.checkpoint()
            c.road(26, speed=12)
        elif sec == "weave":
            c.road(10, speed=8)
            c.weave(34 + 20 * d, 3 + int(3 * d), speed=7.5)
            c.road(14, speed=10)
            c.checkpoint()
            c.road(26, speed=12)
        elif sec == "spiral":
            c.road(10, speed=7)
            # Climbs one storey, turning to the side away from the track already laid.
            c.turn(17, -last_half * 360, rise=7.0, speed=7)
            c.road(16, speed=10, coins=2)
            c.checkpoint()
            c.road(26, speed=12)
        elif sec == "boost":
            c.road(10, speed=10)
            c.pad(4)
            c.road(70, speed=14, coins=4)
            c.checkpoint()
            c.road(20, speed=12)
        elif sec == "nitro":
            c.road(30, speed=11)
            c.canister(-12)
            start = len(c.line) - 1
            c.road(60, speed=16, coins=3)
            c.line[start]["action"] = "nitro"
            c.road(40, speed=11)
            c.checkpoint()
            c.road(16, speed=12)
    c.road(20, speed=9)
    c.finish_spot(width=4.2 - 0.8 * d, length=6.8 - 0.8 * d)
    return c


def main(argv):
    which = argv[1] if len(argv) > 1 else None
    only = int(argv[2]) if len(argv) > 2 else None
    if which in (None, "stunt"):
        for level in range(1, 21):
            if only is None or only == level:
                write(stunt(level))
    if which in (None, "parking"):
        for level in range(1, 41):
            if only is None or only == level:
                write(parking(level))


# ---- the parking courses -------------------------------------------------------

PARKING_TITLES = ["Easy Does It", "Cone Corner", "Left and Right", "Pick-up Lane", "The Dog Leg", "Tight Squeeze",
                  "Barrier Run", "Container Yard", "Zig Zag", "Narrow Gate", "Loading Bay", "Back Lot",
                  "Three Turns", "The Maze", "Dockside", "Cone Forest", "Night Shift", "Crate Corner",
                  "Long Haul", "Slalom", "Staff Parking", "Twin Yards", "The Needle", "Barrel Roll",
                  "Hairpins", "Wall Street", "Gridlock", "Side Streets", "The Snake", "Rush Hour",
                  "Customs", "Freight Yard", "Pinball", "Cone Canyon", "Valet", "Crossroads",
                  "Rat Run", "The Labyrinth", "Last Bay", "Master Parker"]


class Lot(Layout):
    """A parking course: the cursor walks a corridor over one lot, marking it with props."""

    def __init__(self, level, title):
        Layout.__init__(self, "parking", level, title, (0, 0.05, -6))
        self.plan = [(self.start[0][0], self.start[0][2])]

    def mark(self, along, side, name, heading=0.0, scale=None):
        self.prop(name, along, side, heading, scale)

    def straight(self, length, half, speed, names, spacing):
        n = max(1, int(length // spacing))
        for i in range(n + 1):
            a = length * i / n
            for s in (-1, 1):
                self.mark(a, s * half, names[(i + (s > 0)) % len(names)])
        steps = max(1, int(length // 8))
        for i in range(1, steps + 1):
            self.point(length * i / steps, speed)
        self.advance(length)
        self.plan.append((self.x, self.z))

    def containers(self, length, half, side, speed):
        """A corridor with a row of containers on one side and cones on the other."""
        n = max(1, int(length // 6.6))
        for i in range(n):
            a = (i + 0.5) * length / n
            self.mark(a, side * (half + 1.3), "ContinerGreen" if i % 2 else "ContinerYellow", 90)
        for i in range(int(length // 4) + 1):
            self.mark(length * i / max(1, int(length // 4)), -side * half, "SimpleCone")
        for i in range(1, max(1, int(length // 8)) + 1):
            self.point(length * i / max(1, int(length // 8)), speed)
        self.advance(length)
        self.plan.append((self.x, self.z))

    def bend(self, radius, sweep, half, speed, name="RoundCone"):
        """A quarter turn with cones on its inner and outer edges; points only (the lot is flat)."""
        r = self.right()
        sign = 1 if sweep > 0 else -1
        cx, cz = self.x + sign * r[0] * radius, self.z + sign * r[1] * radius
        start = self.h - 90 * sign
        n = max(3, int(abs(sweep) // 12))
        for i in range(1, n + 1):
            a = math.radians(start + sweep * i / n)
            self.line.append({"at": vec((cx + math.sin(a) * radius, self.y, cz + math.cos(a) * radius)),
                              "speed": r1(speed)})
        for i in range(0, 5):
            a = math.radians(start + sweep * i / 4)
            for rr in (radius - half, radius + half):
                if rr > 1.0:
                    p = (cx + math.sin(a) * rr, self.y, cz + math.cos(a) * rr)
                    self.pieces.append({"kind": "prop", "name": name, "at": vec(p), "heading": 0.0})
        a = math.radians(start + sweep)
        self.x, self.z = cx + math.sin(a) * radius, cz + math.cos(a) * radius
        self.h = (self.h + sweep) % 360
        if self.h > 180:
            self.h -= 360
        self.plan.append((self.x, self.z))

    def final_bay(self, width, length):
        """The final spot between two barriers, a wall behind it."""
        self.point(4.0, 2.5)
        self.advance(4.0)
        c = self.at(length / 2)
        for s in (-1, 1):
            for k in (0.25, 0.75):
                self.mark(length * k, s * (width / 2 + 0.55), "BarrierCement", 90)
        self.mark(length + 1.6, 0, " Walls", 0, (1.5, 1, 1))
        self.line.append({"at": vec(c), "speed": 0, "action": "park"})
        self.finish = {"at": vec(c), "heading": r1(self.h), "width": r1(width), "length": r1(length)}
        self.drop = {"at": vec(c), "heading": r1(self.h)}
        self.advance(length + 2)
        self.plan.append((self.x, self.z))

    def close(self):
        """Lays the lot under everything and walls round its edge."""
        xs = [p[0] for p in self.plan] + [p["at"][0] for p in self.pieces]
        zs = [p[1] for p in self.plan] + [p["at"][2] for p in self.pieces]
        x0, x1, z0, z1 = min(xs) - 7, max(xs) + 7, min(zs) - 7, max(zs) + 7
        self.pieces.insert(0, {"kind": "lot", "at": [r1((x0 + x1) / 2), 0.05, r1(z0)], "heading": 0.0,
                               "length": r1(z1 - z0), "width": r1(x1 - x0)})
        seg = 12.0
        for (ax, az, bx, bz, h) in ((x0, z0, x1, z0, 0), (x0, z1, x1, z1, 0), (x0, z0, x0, z1, 90),
                                    (x1, z0, x1, z1, 90)):
            length = math.hypot(bx - ax, bz - az)
            n = max(1, int(math.ceil(length / seg)))
            for i in range(n):
                t = (i + 0.5) / n
                self.pieces.append({"kind": "prop", "name": " Walls",
                                    "at": vec((ax + (bx - ax) * t, 0.05, az + (bz - az) * t)), "heading": float(h),
                                    "scale": [r1(length / n / 4.0), 1, 1]})


def parking(level):
    d = (level - 1) / 39.0
    rnd = random.Random(5000 + level)
    c = Lot(level, PARKING_TITLES[level - 1])
    half = 3.4 - 1.0 * d          # corridor half width, metres from the line to the cones
    spacing = 6.0 - 2.5 * d       # metres between cones
    radius = 8.5 - 1.5 * d        # of the quarter turns
    fast, slow = 6.0 + 2.0 * d, 4.0
    cones = [["SimpleCone"], ["SimpleCone", "LongColorCone"], ["ConeLong", "SimpleCone"],
             ["Dhool", "SimpleCone"], ["LongColorCone", "RoundCone"]]
    names = cones[min(len(cones) - 1, level // 8)]
    turns = 1 + int(round(5 * d)) + (level % 3 == 0)
    pickup_after = rnd.randint(0, max(0, turns - 1))
    c.straight(14, half, fast, names, spacing)
    for t in range(turns):
        h = round(c.h) % 360
        if h == 0:
            sweep = rnd.choice([-90, 90])
        else:
            sweep = -90 if h == 90 else 90
        c.bend(radius, sweep, half, slow)
        if t == pickup_after:
            c.straight(6, half, slow, names, spacing)
            c.pickup_spot(width=3.4, length=6.5)
            c.plan.append((c.x, c.z))
            c.straight(6, half, slow, names, spacing)
        if level >= 8 and rnd.random() < 0.5:
            c.containers(14 + 8 * d, half, rnd.choice([-1, 1]), fast)
        else:
            c.straight(12 + rnd.uniform(0, 10), half, fast, names, spacing)
    # The last leg runs ahead into the final bay.
    h = round(c.h) % 360
    if h != 0:
        c.bend(radius, -90 if h == 90 else 90, half, slow)
        c.straight(10, half, slow, names, spacing)
    c.final_bay(3.7 - 0.8 * d, 6.8 - 0.9 * d)
    c.close()
    return c


if __name__ == "__main__":
    main(sys.argv)
