"""The wolf: one skinned mesh, 28 joints, and the clips idle, run, bite, hurt and fall.

    blender -b --factory-startup -P tools/models/wolf.py -- OUT.glb
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as C  # noqa: E402

OUT, _ = C.out_path()
C.reset()

COLOURS = {"Fur": (0.42, 0.43, 0.46, 1), "FurDark": (0.25, 0.25, 0.28, 1), "Belly": (0.7, 0.69, 0.66, 1),
           "Eye": (1.0, 0.85, 0.1, 1), "Nose": (0.06, 0.06, 0.06, 1)}
FX, HX = 0.12, 0.12

BONES = [
    ("Root", (0, 0.62, 0.0), (0, 0.62, 0.2), None),
    ("Spine", (0, 0.62, 0.0), (0, 0.64, 0.3), "Root"),
    ("Chest", (0, 0.64, 0.3), (0, 0.68, 0.45), "Spine"),
    ("Neck", (0, 0.68, 0.45), (0, 0.82, 0.62), "Chest"),
    ("Head", (0, 0.82, 0.62), (0, 0.79, 0.96), "Neck"),
    ("Jaw", (0, 0.75, 0.7), (0, 0.7, 0.96), "Head"),
    ("Ear_L", (0.07, 0.93, 0.65), (0.08, 1.05, 0.61), "Head"),
    ("Ear_R", (-0.07, 0.93, 0.65), (-0.08, 1.05, 0.61), "Head"),
    ("Pelvis", (0, 0.62, 0.0), (0, 0.63, -0.38), "Root"),
    ("Tail1", (0, 0.66, -0.46), (0, 0.58, -0.63), "Pelvis"),
    ("Tail2", (0, 0.58, -0.63), (0, 0.47, -0.79), "Tail1"),
    ("Tail3", (0, 0.47, -0.79), (0, 0.38, -0.94), "Tail2"),
]
LEGS_OF = {}
for side, sx in (("L", 1), ("R", -1)):
    f = [("ForeUpper_%s" % side, (sx * FX, 0.62, 0.4), (sx * FX, 0.42, 0.33), "Chest"),
         ("Forearm_%s" % side, (sx * FX, 0.42, 0.33), (sx * FX, 0.17, 0.37), None),
         ("ForePaw_%s" % side, (sx * FX, 0.17, 0.37), (sx * FX, 0.05, 0.4), None),
         ("ForeToe_%s" % side, (sx * FX, 0.05, 0.4), (sx * FX, 0.0, 0.47), None)]
    h = [("Thigh_%s" % side, (sx * HX, 0.6, -0.33), (sx * (HX + 0.01), 0.4, -0.24), "Pelvis"),
         ("Shin_%s" % side, (sx * (HX + 0.01), 0.4, -0.24), (sx * HX, 0.2, -0.42), None),
         ("HindPaw_%s" % side, (sx * HX, 0.2, -0.42), (sx * HX, 0.05, -0.38), None),
         ("HindToe_%s" % side, (sx * HX, 0.05, -0.38), (sx * HX, 0.0, -0.31), None)]
    C.add_legs(BONES, LEGS_OF, side, f, h)


def build_mesh():
    pts = [
        (0, 0.6, -0.3, 0.18, 0.19),  # 0 rump
        (0, 0.6, 0.0, 0.17, 0.19),   # 1 belly
        (0, 0.65, 0.3, 0.19, 0.25),  # 2 chest
        (0, 0.77, 0.52, 0.16, 0.19),  # 3 neck, the ruff
        (0, 0.84, 0.68, 0.13),       # 4 head
        (0, 0.8, 0.84, 0.075),       # 5 snout
        (0, 0.79, 0.97, 0.05),       # 6 nose
        (0, 0.61, -0.44, 0.12),      # 7 buttocks
        (0, 0.73, 0.8, 0.06),        # 8 jaw
        (0, 0.71, 0.94, 0.04),       # 9 chin
    ]
    edges = [(0, 1), (1, 2), (2, 3), (3, 4), (4, 5), (5, 6), (0, 7), (4, 8), (8, 9)]

    chain = C.chain_adder(pts, edges)

    for sx in (1, -1):
        chain([(sx * 0.07, 0.94, 0.66, 0.045), (sx * 0.08, 1.06, 0.62, 0.01)], 4)
        chain([(sx * FX, 0.52, 0.38, 0.09), (sx * FX, 0.4, 0.34, 0.065), (sx * FX, 0.17, 0.37, 0.043),
               (sx * FX, 0.05, 0.4, 0.036), (sx * FX, 0.007, 0.46, 0.04)], 2)  # the pad on the ground once smoothed
        chain([(sx * HX, 0.5, -0.3, 0.11), (sx * (HX + 0.01), 0.4, -0.26, 0.08), (sx * HX, 0.2, -0.42, 0.043),
               (sx * HX, 0.05, -0.38, 0.036), (sx * HX, 0.007, -0.32, 0.04)], 0)
    body = C.skin_mesh("WolfBody", pts, edges, root=1)
    tail = C.loft("Tail", [(0, 0.67, -0.42), (0, 0.6, -0.6), (0, 0.5, -0.76), (0, 0.42, -0.88), (0, 0.36, -0.98)],
                  [0.045, 0.075, 0.085, 0.06, 0.01], sides=6)
    eyes = [C.ico("Eye", (sx * 0.072, 0.875, 0.765), 0.022, subdiv=2) for sx in (1, -1)]
    nose = C.ico("Nose", (0, 0.805, 0.95), 0.032, subdiv=2)
    order = [C.material(n, COLOURS[n]) for n in ("Fur", "FurDark", "Belly", "Eye", "Nose")]
    slot = {m.name: i for i, m in enumerate(order)}
    for o in [body, tail, nose] + eyes:
        C.add_materials(o, order)
    for poly in body.data.polygons:
        x, y, z = C.game(poly.center)
        ny = poly.normal.z
        if y < 0.1 or y > 0.95:
            poly.material_index = slot["FurDark"]
        elif ny > 0.55 and y > 0.62 and z < 0.5:
            poly.material_index = slot["FurDark"]
        elif ny < -0.45 and y < 0.62 or (z > 0.7 and y < 0.76):
            poly.material_index = slot["Belly"]
    for poly in tail.data.polygons:
        poly.material_index = slot["FurDark"]
    for o, m in [(nose, "Nose")] + [(e, "Eye") for e in eyes]:
        for poly in o.data.polygons:
            poly.material_index = slot[m]
        C.smooth(o)
    C.smooth(tail)
    return C.join([body, tail, nose] + eyes, "Wolf")


rig = C.Rig("WolfRig", BONES)
mesh = build_mesh()
rig.bind(mesh)
rig.pin(mesh, ("Eye", "Nose"), "Head")
D = math.radians
add = C.add
PLANTED = {k: (0.0, 0.0, 0.0) for k in LEGS_OF}


def idle(t):
    w = 2 * math.pi * t / 2.0
    body = {"Spine": D(1.0) * math.sin(w), "Neck": D(4 * math.sin(w)), "Head": D(-3 * math.sin(w))}
    p = C.legs_pose(rig, LEGS_OF, body, (0.0, -0.006 * (1 + math.sin(w))), PLANTED)
    add(p, "Head", 0.0, D(10 * math.sin(w + 0.6)))
    add(p, "Tail1", D(-10), D(12 * math.sin(w)))
    add(p, "Tail2", 0.0, D(15 * math.sin(w - 0.8)))
    add(p, "Tail3", 0.0, D(15 * math.sin(w - 1.6)))
    add(p, "Ear_L", D(-8 * math.sin(w)))
    add(p, "Ear_R", D(8 * math.sin(w)))
    return p


RUN_SPEED = 3.4  # the enemy's moveSpeed in the mission scene
RUN = dict(period=0.5, duty=0.32, phases={"HL": 0.0, "HR": 0.08, "FR": 0.42, "FL": 0.5})


def run(t):
    period, duty = RUN["period"], RUN["duty"]
    ph = t / period
    w = 2 * math.pi * ph
    flex = math.sin(w)
    # The back curls as the hind feet reach under and stretches as the fore reach out.
    body = {"Root": D(3 * math.sin(w + 0.5)), "Spine": D(6 * flex), "Pelvis": D(-8 * flex),
            "Chest": D(4 * flex), "Neck": D(-6 - 4 * math.sin(w + 1)), "Head": D(4 + 4 * math.sin(w + 1))}
    feet = {}
    stride = RUN_SPEED * duty * period
    for leg, off in RUN["phases"].items():
        dz, h, u = C.gait_foot(ph - off, duty, stride, 0.12)
        swing = math.sin(math.pi * u) if u >= 0 else 0.0
        feet[leg] = (dz, h, -D(70) * swing, -D(70) * swing) if leg[0] == "F" else (dz, h, -D(50) * swing)
    p = C.legs_pose(rig, LEGS_OF, body, (0.0, -0.03 * (0.5 + 0.5 * math.cos(w))), feet)
    add(p, "Tail1", D(15 + 5 * math.sin(w)))
    add(p, "Tail2", D(5 * math.sin(w - 1)))
    add(p, "Ear_L", D(-25))
    add(p, "Ear_R", D(-25))
    return p


BITE_AT = 0.38


def bite(t):
    crouch = math.sin(math.pi * C.smoothstep(t / 0.3)) if t < 0.3 else 0.0
    lunge = math.exp(-((t - BITE_AT) / 0.1) ** 2)
    jaw = math.exp(-((t - BITE_AT + 0.07) / 0.05) ** 2)
    dz = -0.06 * crouch + 0.16 * lunge
    body = {"Root": D(-4 * crouch - 6 * lunge), "Neck": D(-10 * crouch - 12 * lunge), "Head": D(10 * lunge)}
    p = C.legs_pose(rig, LEGS_OF, body, (dz, -0.05 * crouch - 0.02 * lunge), PLANTED)
    add(p, "Jaw", D(-32 * jaw))
    add(p, "Ear_L", D(-35 * (crouch + lunge)))
    add(p, "Ear_R", D(-35 * (crouch + lunge)))
    add(p, "Tail1", D(-10 + 20 * lunge))
    return p


def hurt(t):
    k = math.exp(-((t - 0.1) / 0.09) ** 2) + 0.4 * math.exp(-((t - 0.28) / 0.1) ** 2)
    body = {"Root": D(6 * k), "Neck": D(18 * k), "Head": D(-12 * k), "Spine": D(-5 * k)}
    p = C.legs_pose(rig, LEGS_OF, body, (-0.07 * k, -0.05 * k), PLANTED)
    add(p, "Root", 0.0, 0.0, D(8 * k))
    add(p, "Jaw", D(-14 * k))
    add(p, "Ear_L", D(-45 * k))
    add(p, "Ear_R", D(-45 * k))
    add(p, "Tail1", D(-35 * k))
    return p


def fall(t):
    # Legs give, the wolf rolls onto its right side (legs towards +x) and lies still.
    s = C.smoothstep(t / 0.35)
    r = C.smoothstep((t - 0.25) / 0.6)
    settle = C.smoothstep((t - 0.8) / 0.4)
    p = {"Root": (D(-8 * s * (1 - r)), 0.0, D(84) * r), "Neck": (D(-15 * s + 10 * r - 12 * settle), D(-12 * r), 0.0),
         "Head": (D(8 * r), 0.0, 0.0), "@root": (0.0, -(0.14 * s + (0.3 - 0.02 * settle) * r))}
    for side in "LR":
        up, mid, low, toe = LEGS_OF["F" + side]
        add(p, up, D(20 * s * (1 - r) + 25 * r))
        add(p, mid, D(-40 * s * (1 - 0.5 * r)))
        add(p, low, D(30 * s))
        up, mid, low, toe = LEGS_OF["H" + side]
        add(p, up, D(15 * s - 15 * r))
        add(p, mid, D(-25 * s * (1 - 0.5 * r)))
        add(p, low, D(30 * s * (1 - 0.5 * r)))
    add(p, "Jaw", D(-10 * settle))
    add(p, "Tail1", D(-25 * r))
    add(p, "Ear_L", D(-40 * r))
    add(p, "Ear_R", D(-40 * r))
    return p


rig.clip("idle", 60, idle, True)
rig.clip("run", round(RUN["period"] * C.FPS), run, True, speed=RUN_SPEED,
         footfalls=C.footfalls(RUN["phases"]))
rig.clip("bite", 21, bite, False, strike=BITE_AT)
rig.clip("hurt", 15, hurt, False)
rig.clip("fall", 36, fall, False)

C.report(mesh, rig)
C.export(OUT, True)
