"""The horse (and, with --foal, the foal): one skinned mesh, 28 joints, and the
clips idle, walk, trot, gallop, kick, fall and swim.

    blender -b --factory-startup -P tools/models/horse.py -- OUT.glb [--foal]

Coats are materials chosen at load: the mesh's materials are named Coat,
Mane, Points, Muzzle, Hoof and Eye, and the scene's extras carry a colour for
each of them per coat ("coats").
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as C  # noqa: E402

OUT, OPTS = C.out_path()
C.reset()
FOAL = "--foal" in OPTS

# Colours of the coats, as the primitive horses had them.
HOOF = (0.15, 0.12, 0.1, 1)
EYE = (0.04, 0.03, 0.03, 1)
COATS = {
    "bay": {"Coat": (0.45, 0.27, 0.13, 1), "Mane": (0.12, 0.08, 0.05, 1), "Points": (0.12, 0.08, 0.05, 1),
            "Muzzle": (0.22, 0.14, 0.08, 1)},
    "black": {"Coat": (0.13, 0.11, 0.1, 1), "Mane": (0.05, 0.05, 0.05, 1), "Points": (0.09, 0.08, 0.07, 1),
              "Muzzle": (0.08, 0.07, 0.06, 1)},
    "chestnut": {"Coat": (0.62, 0.32, 0.12, 1), "Mane": (0.85, 0.75, 0.5, 1), "Points": (0.92, 0.9, 0.84, 1),
                 "Muzzle": (0.42, 0.22, 0.09, 1)},
    "dun": {"Coat": (0.7, 0.45, 0.25, 1), "Mane": (0.3, 0.2, 0.1, 1), "Points": (0.3, 0.2, 0.1, 1),
            "Muzzle": (0.38, 0.25, 0.14, 1)},
    "grey": {"Coat": (0.86, 0.85, 0.8, 1), "Mane": (0.7, 0.7, 0.68, 1), "Points": (0.62, 0.62, 0.6, 1),
             "Muzzle": (0.42, 0.42, 0.42, 1)},
}
WHITE = (0.92, 0.9, 0.84, 1)
for name, c in COATS.items():
    c["Hoof"] = HOOF
    c["Eye"] = EYE
    # A white blaze down the face on the bay and the chestnut; on the others it is the coat.
    c["Blaze"] = WHITE if name in ("bay", "chestnut") else c["Coat"]
DEFAULT_COAT = "dun" if FOAL else "bay"

# Proportions: overall scale, leg length, head size and body length relative to the horse.
SCALE, LEGS, HEAD, BODY = (0.62, 1.14, 1.25, 0.88) if FOAL else (1.0, 1.0, 1.0, 1.0)
BELLY = 0.95  # height of the belly line above the ground, before LEGS


def P(x, y, z, part="body"):
    """A landmark of the adult horse, reshaped to these proportions."""
    if part == "leg":
        y = y * LEGS
    else:
        y = y + BELLY * (LEGS - 1)
    if part == "head":
        poll = (2.08 + BELLY * (LEGS - 1), 1.10 * BODY)
        z = z * BODY
        x, y, z = x * HEAD, poll[0] + (y - poll[0]) * HEAD, poll[1] + (z - poll[1]) * HEAD
    else:
        z = z * BODY
    return (x * SCALE, y * SCALE, z * SCALE)


FRONT_X, HIND_X = 0.22, 0.2

BONES = [
    ("Root", P(0, 1.30, -0.05), P(0, 1.30, 0.25), None),
    ("Spine", P(0, 1.30, -0.05), P(0, 1.32, 0.45), "Root"),
    ("Chest", P(0, 1.32, 0.45), P(0, 1.45, 0.78), "Spine"),
    ("Neck1", P(0, 1.45, 0.78), P(0, 1.80, 0.97), "Chest"),
    ("Neck2", P(0, 1.80, 0.97), P(0, 2.08, 1.10), "Neck1"),
    ("Head", P(0, 2.08, 1.10, "head"), P(0, 1.72, 1.60, "head"), "Neck2"),
    ("Ear_L", P(0.07, 2.18, 1.10, "head"), P(0.09, 2.36, 1.07, "head"), "Head"),
    ("Ear_R", P(-0.07, 2.18, 1.10, "head"), P(-0.09, 2.36, 1.07, "head"), "Head"),
    ("Pelvis", P(0, 1.30, -0.05), P(0, 1.36, -0.72), "Root"),
    ("Tail1", P(0, 1.50, -0.97), P(0, 1.32, -1.12), "Pelvis"),
    ("Tail2", P(0, 1.32, -1.12), P(0, 1.02, -1.19), "Tail1"),
    ("Tail3", P(0, 1.02, -1.19), P(0, 0.72, -1.21), "Tail2"),
]
LEGS_OF = {}
for side, sx in (("L", 1), ("R", -1)):
    f = [("ForeUpper_%s" % side, P(sx * FRONT_X, 1.30, 0.70, "leg"), P(sx * FRONT_X, 1.00, 0.60, "leg"), "Chest"),
         ("Forearm_%s" % side, P(sx * FRONT_X, 1.00, 0.60, "leg"), P(sx * FRONT_X, 0.50, 0.65, "leg"), None),
         ("ForeCannon_%s" % side, P(sx * FRONT_X, 0.50, 0.65, "leg"), P(sx * FRONT_X, 0.15, 0.67, "leg"), None),
         ("ForeHoof_%s" % side, P(sx * FRONT_X, 0.15, 0.67, "leg"), P(sx * FRONT_X, 0.0, 0.74, "leg"), None)]
    h = [("Thigh_%s" % side, P(sx * HIND_X, 1.34, -0.72, "leg"), P(sx * (HIND_X + 0.02), 0.95, -0.50, "leg"), "Pelvis"),
         ("Gaskin_%s" % side, P(sx * (HIND_X + 0.02), 0.95, -0.50, "leg"), P(sx * HIND_X, 0.55, -0.82, "leg"), None),
         ("HindCannon_%s" % side, P(sx * HIND_X, 0.55, -0.82, "leg"), P(sx * HIND_X, 0.15, -0.76, "leg"), None),
         ("HindHoof_%s" % side, P(sx * HIND_X, 0.15, -0.76, "leg"), P(sx * HIND_X, 0.0, -0.70, "leg"), None)]
    C.add_legs(BONES, LEGS_OF, side, f, h)


def build_mesh():
    def L(x, y, z, *radii):
        part = radii[-1] if isinstance(radii[-1], str) else "body"
        radii = [r for r in radii if not isinstance(r, str)]
        k = SCALE * (HEAD if part == "head" else 1)
        return P(x, y, z, part) + tuple(r * k for r in radii)

    pts = [
        L(0, 1.32, -0.72, 0.38, 0.41),  # 0 rump
        L(0, 1.26, -0.28, 0.4, 0.46),  # 1 barrel
        L(0, 1.27, 0.20, 0.4, 0.47),   # 2 barrel front
        L(0, 1.33, 0.60, 0.34, 0.41),   # 3 chest
        L(0, 1.57, 0.84, 0.21, 0.32),    # 4 neck base
        L(0, 1.85, 0.98, 0.15, 0.23),   # 5 neck middle
        L(0, 2.06, 1.08, 0.15, "head"),   # 6 poll
        L(0, 1.97, 1.27, 0.15, "head"),   # 7 cheek
        L(0, 1.84, 1.44, 0.11, "head"),   # 8 face
        L(0, 1.74, 1.58, 0.1, "head"),    # 9 muzzle
        L(0, 1.34, -1.0, 0.27),    # 10 buttocks
    ]
    edges = [(i, i + 1) for i in range(9)] + [(0, 10)]

    chain = C.chain_adder(pts, edges)

    for sx in (1, -1):
        chain([L(sx * 0.07, 2.17, 1.08, 0.045, "head"), L(sx * 0.09, 2.34, 1.06, 0.012, "head")], 6)
        fx, hx = sx * FRONT_X, sx * HIND_X
        chain([L(fx, 1.12, 0.62, 0.18, "leg"), L(fx, 0.95, 0.61, 0.13, "leg"), L(fx, 0.72, 0.63, 0.09, "leg"),
               L(fx, 0.50, 0.65, 0.075, "leg"), L(fx, 0.32, 0.66, 0.055, "leg"), L(fx, 0.15, 0.67, 0.068, "leg"),
               L(fx, -0.021, 0.70, 0.085, "leg")], 3)  # the sole on the ground once smoothed
        chain([L(hx, 1.18, -0.66, 0.22, "leg"), L(sx * (HIND_X + 0.02), 0.93, -0.53, 0.15, "leg"),
               L(hx, 0.73, -0.70, 0.11, "leg"), L(hx, 0.55, -0.82, 0.075, "leg"), L(hx, 0.34, -0.79, 0.055, "leg"),
               L(hx, 0.15, -0.76, 0.068, "leg"), L(hx, -0.021, -0.73, 0.085, "leg")], 0)
    body = C.skin_mesh("HorseBody", pts, edges, root=2)

    # The tail: a tapering switch hanging from the dock.
    tail = C.loft("Tail", [P(0, 1.5, -0.86), P(0, 1.45, -1.04), P(0, 1.16, -1.18), P(0, 0.92, -1.22),
                           P(0, 0.68, -1.22), P(0, 0.55, -1.2)],
                  [s * SCALE for s in (0.07, 0.09, 0.12, 0.13, 0.1, 0.03)], sides=7)
    # The mane: tufts along the crest, a forelock over the brow.
    crest = [(2.22, 1.06), (2.12, 0.98), (2.0, 0.9), (1.88, 0.82), (1.76, 0.72), (1.66, 0.6), (1.6, 0.5)]
    tufts = (0.09, 0.13, 0.1, 0.13, 0.1, 0.12, 0.07)
    mane = C.loft("Mane", [P(0, y, z) for y, z in crest], [r * SCALE for r in tufts], sides=4, squash=(0.35, 1.0))
    forelock = C.loft("Forelock", [P(0, 2.2, 1.1, "head"), P(0, 2.16, 1.2, "head"), P(0, 2.08, 1.26, "head")],
                      [0.05 * SCALE * HEAD, 0.045 * SCALE * HEAD, 0.015 * SCALE * HEAD], sides=4, squash=(1.0, 0.5))
    eyes = [C.ico("Eye", P(sx * 0.115, 2.0, 1.24, "head"), 0.032 * SCALE * HEAD, subdiv=2) for sx in (1, -1)]
    # The round cheeks under the eyes make the head a horse's wedge.
    # The blaze: a thin strip lying on the face from the brow to the nose.
    blaze = C.loft("Blaze", [P(0, y, z, "head") for y, z in ((2.11, 1.23), (2.035, 1.326), (1.957, 1.426),
                                                               (1.893, 1.503), (1.842, 1.55))],
                   [r * SCALE * HEAD for r in (0.022, 0.034, 0.03, 0.026, 0.02)], sides=6, squash=(1.0, 0.3))
    cheeks = C.ico("Cheeks", P(0, 1.91, 1.19, "head"), 0.16 * SCALE * HEAD, scale=(0.9, 0.95, 1.15), subdiv=2)

    names = ("Coat", "Mane", "Points", "Muzzle", "Blaze", "Hoof", "Eye")
    order = [C.material(n, COATS[DEFAULT_COAT][n]) for n in names]
    for o in [body, tail, mane, forelock, cheeks, blaze] + eyes:
        C.add_materials(o, order)
    slot = {m.name: i for i, m in enumerate(order)}
    # Paint the body's regions by where the faces lie in the rest pose.
    knee = 0.5 * LEGS * SCALE
    for poly in body.data.polygons:
        x, y, z = C.game(poly.center)
        if y < 0.13 * LEGS * SCALE:
            poly.material_index = slot["Hoof"]
        elif y < knee and abs(x) > 0.08 * SCALE:
            poly.material_index = slot["Points"]
        elif z > P(0, 0, 1.49, "head")[2] and y < P(0, 1.98, 0, "head")[1]:
            poly.material_index = slot["Muzzle"]
    for o in (tail, mane, forelock):
        for poly in o.data.polygons:
            poly.material_index = slot["Mane"]
    for o in eyes:
        for poly in o.data.polygons:
            poly.material_index = slot["Eye"]
    for poly in blaze.data.polygons:
        poly.material_index = slot["Blaze"]
    for o in (tail, mane, forelock) + tuple(eyes):
        C.smooth(o)
    C.smooth(cheeks)
    C.smooth(blaze)
    return C.join([body, cheeks, blaze, tail, mane, forelock] + eyes, "Foal" if FOAL else "Horse")


rig = C.Rig("FoalRig" if FOAL else "HorseRig", BONES)
mesh = build_mesh()
rig.bind(mesh)
rig.pin(mesh, ("Eye", "Blaze"), "Head")

# ---------------------------------------------------------------------------
# Clips. A gait's feet move back along the ground at the speed named in the
# clip's extras while they are down, so the gait looks planted when the
# object moves at that speed.

D = math.radians
add = C.add


def legs_pose(body, offset, feet):
    return C.legs_pose(rig, LEGS_OF, body, offset, feet)


def gait(period, speed, duty, phases, lift, knee, bob, pitch_amp, head_amp, tail_lift):
    stride = speed * duty * period  # how far a hoof travels back while it is down

    def pose(t):
        ph = t / period
        w = 2 * math.pi * ph
        body = {"Root": D(pitch_amp) * math.sin(w), "Neck1": D(head_amp) * math.sin(w + 1.2),
                "Head": -D(head_amp) * 0.5 * math.sin(w + 1.2)}
        dy = -bob * (0.5 + 0.5 * math.cos(2 * w)) * SCALE
        feet = {}
        for leg, off in phases.items():
            dz, h, u = C.gait_foot(ph - off, duty, stride, lift * SCALE)
            swing = math.sin(math.pi * u) if u >= 0 else 0.0
            if leg[0] == "F":
                # The knee folds the cannon back under the forearm, the hoof curls past it.
                flex = -D(knee) * swing
                feet[leg] = (dz, h, flex * 1.3, flex)
            else:
                feet[leg] = (dz, h, -D(35) * swing)
        p = legs_pose(body, (0.0, dy), feet)
        add(p, "Tail1", D(tail_lift + 4 * math.sin(w)))
        add(p, "Tail2", D(3 * math.sin(w - 0.8)), D(4 * math.sin(w + 0.4)))
        add(p, "Tail3", D(4 * math.sin(w - 1.6)))
        add(p, "Ear_L", D(-10))
        add(p, "Ear_R", D(-10))
        return p

    return pose


def idle(t):
    w = 2 * math.pi * t / 3.0
    body = {"Spine": D(0.6) * math.sin(w * 2), "Neck1": D(-3 + 3 * math.sin(w)), "Head": D(2 * math.sin(w + 0.5))}
    p = legs_pose(body, (0.0, -0.008 * SCALE * (1 + math.sin(w * 2))), {k: (0.0, 0.0, 0.0) for k in LEGS_OF})
    add(p, "Neck2", 0.0, D(8 * math.sin(w)))
    add(p, "Tail1", D(-4), D(10 * math.sin(w)))
    add(p, "Tail2", 0.0, D(14 * math.sin(w - 0.7)))
    add(p, "Tail3", 0.0, D(18 * math.sin(w - 1.4)))
    flick = math.exp(-((t - 1.2) / 0.12) ** 2)
    add(p, "Ear_L", D(-25 * flick), D(20 * flick))
    add(p, "Ear_R", D(-6 * math.sin(w)))
    return p


def kick(t):
    # Weight onto the forehand, both hind hooves lashed out behind, back down.
    k = math.exp(-((t - 0.42) / 0.14) ** 2)
    g = math.sin(math.pi * min(1.0, t / 0.9))
    body = {"Root": D(-9 * g - 6 * k), "Neck1": D(-14 * g), "Head": D(6 * g)}
    feet = {"FL": (0.0, 0.0, 0.0), "FR": (0.0, 0.0, 0.0)}
    p = legs_pose(body, (0.0, -0.05 * g * SCALE), feet)
    for side in "LR":
        thigh, gaskin, cannon, hoof = LEGS_OF["H" + side]
        lash = k + 0.25 * g
        add(p, thigh, D(-10 * lash))
        add(p, gaskin, D(-40 * lash))
        add(p, cannon, D(-25 * lash))
        add(p, hoof, D(-10 * lash))
    add(p, "Tail1", D(25 * k))
    add(p, "Ear_L", D(-40 * g))
    add(p, "Ear_R", D(-40 * g))
    return p


def fall(t):
    # Stumble onto the knees, roll onto the right side (legs towards +x), lie still.
    s = C.smoothstep(t / 0.45)
    r = C.smoothstep((t - 0.35) / 0.75)
    settle = C.smoothstep((t - 1.1) / 0.4)
    drop = (0.28 * s + (0.62 - 0.05 * settle) * r) * SCALE * (LEGS * 0.5 + 0.5)
    body = {"Root": D(-12 * s * (1 - r) + 4 * r), "Neck1": D(-20 * s + 25 * r - 10 * settle), "Head": D(10 * r)}
    p = {b: (a, 0.0, 0.0) for b, a in body.items()}
    p["@root"] = (0.0, -drop)
    add(p, "Root", 0.0, 0.0, D(82) * r)
    add(p, "Neck2", 0.0, D(-15 * r))
    for side in "LR":
        up, mid, low, hoof = LEGS_OF["F" + side]
        add(p, up, D(25 * s * (1 - r) + 30 * r))
        add(p, mid, D(-70 * s * (1 - 0.6 * r)))
        add(p, low, D(60 * s * (1 - 0.6 * r)))
        up, mid, low, hoof = LEGS_OF["H" + side]
        add(p, up, D(15 * s - 10 * r))
        add(p, mid, D(-25 * s * (1 - 0.5 * r)))
        add(p, low, D(35 * s * (1 - 0.5 * r)))
        add(p, hoof, D(20 * r))
    add(p, "Tail1", D(-30 * r))
    add(p, "Ear_L", D(-30 * r))
    add(p, "Ear_R", D(-30 * r))
    return p


def swim(t):
    # Head high, legs paddling under the surface; the body stays where it is.
    w = 2 * math.pi * t / 1.0
    body = {"Root": D(8 + 2 * math.sin(w * 2)), "Neck1": D(10), "Neck2": D(6), "Head": D(-18)}
    p = {b: (a, 0.0, 0.0) for b, a in body.items()}
    p["@root"] = (0.0, 0.02 * SCALE * math.sin(w * 2))
    for side, off in (("L", 0.0), ("R", math.pi)):
        up, mid, low, hoof = LEGS_OF["F" + side]
        a = math.sin(w + off)
        add(p, up, D(30 * a + 10))
        add(p, mid, D(-45 * (0.5 + 0.5 * math.sin(w + off + 1.2))))
        add(p, low, D(55 * (0.5 + 0.5 * math.sin(w + off + 1.2))))
        add(p, hoof, D(-20))
        up, mid, low, hoof = LEGS_OF["H" + side]
        b = math.sin(w + off + math.pi / 2)
        add(p, up, D(20 * b - 5))
        add(p, mid, D(-20 * (0.5 + 0.5 * math.sin(w + off + 2.5))))
        add(p, low, D(25 * (0.5 + 0.5 * math.sin(w + off + 2.5))))
        add(p, hoof, D(25))
    add(p, "Tail1", D(45))
    add(p, "Tail2", D(15), D(8 * math.sin(w)))
    add(p, "Tail3", D(8), D(10 * math.sin(w - 1)))
    return p


# Ground speeds of the gaits, metres per second at this model's size.
SPEED = {"walk": 1.8, "trot": 4.5, "gallop": 10.0}
if FOAL:
    SPEED = {k: round(v * 0.75, 2) for k, v in SPEED.items()}
WALK = dict(period=1.1, duty=0.62, phases={"HL": 0.0, "FL": 0.25, "HR": 0.5, "FR": 0.75})
TROT = dict(period=0.7, duty=0.42, phases={"HL": 0.0, "FR": 0.0, "HR": 0.5, "FL": 0.5})
GALLOP = dict(period=0.5, duty=0.26, phases={"HL": 0.0, "HR": 0.1, "FL": 0.36, "FR": 0.46})

rig.clip("idle", 90, idle, True)
for name, g, extra in (("walk", WALK, dict(lift=0.12, knee=55, bob=0.02, pitch_amp=1.0, head_amp=4.0, tail_lift=0.0)),
                       ("trot", TROT, dict(lift=0.2, knee=85, bob=0.05, pitch_amp=1.0, head_amp=2.0, tail_lift=10.0)),
                       ("gallop", GALLOP, dict(lift=0.26, knee=100, bob=0.07, pitch_amp=4.0, head_amp=6.0, tail_lift=25.0))):
    frames = round(g["period"] * C.FPS)
    rig.clip(name, frames, gait(g["period"], SPEED[name], g["duty"], g["phases"], **extra), True,
             speed=SPEED[name], footfalls=C.footfalls(g["phases"]))
rig.clip("kick", 30, kick, False, strike=0.42)
rig.clip("fall", 48, fall, False)
rig.clip("swim", 30, swim, True)

C.report(mesh, rig)
C.export(OUT, True, {"coats": COATS, "coat": DEFAULT_COAT})
