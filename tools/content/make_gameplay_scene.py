#!/usr/bin/env python3
"""Builds content/scenes/GamePlay.json, the mission scene, from the level plan
below. The scene is large and repetitive (fifteen levels, a full UI), so it
is written here once and regenerated: run
`python3 tools/content/make_gameplay_scene.py` from the repository root and
commit the scene with the script.

Conventions of the scene: the world is y up, z forward; the play area is the
flat middle of the terrain (|x|, |z| < 100); every level's content sits under
/Levels/L<n> with its start point as child "Start"; the UI is laid out on a
1280 x 720 canvas.
"""

import json
import math
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "content", "scenes", "GamePlay.json")
PREFABS = {}  # content path -> the prefab's root object, written next to the scene

LEVELS = 15
NOT_COUNTED = 99
PLAYER_HORSE = 0.7  # the player's horse, against trees and the camera states
# The horse file stands 2.34 m to the ears; the herd, its meetings and the
# camera were laid out for horses of 2.7 m.
HORSE_MODEL = 1.15
# The foal file is foal-sized already: 1.57 m to the ears, as the foal of
# the layout (0.6 of a 2.7 m horse) stood.
FOAL_MODEL = 1.03
PLAYER_LAYER = 8  # kept off the camera's blocking rays
CAMERA_BLOCKERS = 1 << 0  # scenery on the default layer pulls the camera in


# ---------------------------------------------------------------------------
# Scene-file building blocks


def obj(name, components=(), children=(), active=True, pos=None, rot=None, scale=None, tag=None, layer=None,
        rect=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if not active:
        o["active"] = False
    tr = {}
    if pos is not None:
        tr["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        tr["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        tr["scale"] = [round(v, 3) for v in scale]
    if tr:
        o["transform"] = tr
    if rect is not None:
        o["rect"] = rect
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def comp(type_, enabled=True, **fields):
    c = {"type": type_}
    if not enabled:
        c["enabled"] = False
    if fields:
        c["fields"] = fields
    return c


def call(target, method, arg=None):
    c = {"target": target, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


def mesh(shape, color, emission=None):
    m = {"color": list(color)}
    if emission:
        m["emissionColor"] = list(emission)
    return comp("MeshRenderer", mesh=shape, material=m)


def part(name, shape, color, pos, scale, rot=None, emission=None, children=()):
    return obj(name, [mesh(shape, color, emission)], children, pos=pos, rot=rot, scale=scale)


# UI rectangles (anchors, pivot, position, size on the 1280 x 720 canvas).
def rect(amin, amax=None, pivot=None, pos=(0, 0), size=(0, 0)):
    amax = amax or amin
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot or amin),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


STRETCH = {"anchorMin": [0, 0], "anchorMax": [1, 1]}


def centre(size, pos=(0, 0)):
    return rect((0.5, 0.5), pivot=(0.5, 0.5), pos=pos, size=size)


def image(color, sprite=None, raycast=True, **fields):
    f = {"color": list(color)}
    if sprite:
        f["sprite"] = sprite
    if not raycast:
        f["raycastTarget"] = False
    f.update(fields)
    return comp("Image", **f)


def text(value, size, color=(1, 1, 1, 1), align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=align)


def label(name, value, size, r=None, color=(1, 1, 1, 1), align="MiddleCenter"):
    return obj(name, [text(value, size, color, align)], rect=r or STRETCH)


CREAM = (0.98, 0.95, 0.86, 1)
INK = (0.22, 0.15, 0.08, 1)
WOOD = (0.46, 0.3, 0.16, 1)
GREEN = (0.27, 0.6, 0.3, 1)
RED = (0.75, 0.22, 0.18, 1)
BLUE = (0.22, 0.45, 0.75, 1)
GOLD = (0.95, 0.72, 0.2, 1)
ROSE = (0.78, 0.12, 0.2, 1)


def button(name, caption, r, calls, color=GREEN, size=30, active=True):
    return obj(name, [image(color), comp("Button", onClick=calls)], [label("Label", caption, size)], rect=r,
               active=active)


def prefab(path, root):
    PREFABS[path] = root
    return path


def instance(path, name, pos=None, rot=None, scale=None, active=True, fields=None, tag=None, children=()):
    o = obj(name, children=children, active=active, pos=pos, rot=rot, scale=scale, tag=tag)
    o["prefab"] = path
    if fields:
        o["fields"] = fields
    return o


# ---------------------------------------------------------------------------
# Models made of primitives


def horse(name, coat, mane, scale=1.0, pos=(0, 0, 0), rot=(0, 0, 0), active=True, extra=()):
    """A horse facing +z with its hooves at the origin, from the prefab of its coat."""
    key = COAT_NAMES[(coat, mane)]
    path = "prefabs/horse_%s.json" % key
    if path not in PREFABS:
        prefab(path, horse_model("Horse", coat, mane))
    return instance(path, name, pos=pos, rot=rot, scale=None if scale == 1.0 else (scale, scale, scale), active=active,
                    children=extra)


def foal(name, pos=(0, 0, 0), rot=(0, 0, 0)):
    """The foal, from a model of its own shape (already foal-sized)."""
    path = "prefabs/foal.json"
    if path not in PREFABS:
        comps = [comp("Animator", parameters={"Idle": True, "Walk": False, "Run": False, "Attack": False})]
        prefab(path, obj("Foal", comps, [model("Model", "models/foal.glb", FOAL_STATES, coat="dun",
                                               scale=(FOAL_MODEL,) * 3)]))
    return instance(path, name, pos=pos, rot=rot)


# How the Animator's parameters choose the clips of the models (the ground
# speeds are those the model files give their gaits).
HORSE_STATES = {
    "fade": 0.25,
    "states": [
        {"name": "Fall", "when": {"Die": True}, "clip": "fall", "loop": False, "fade": 0.2},
        {"name": "Kick", "when": {"Attack": True}, "clip": "kick", "loop": False, "fade": 0.12},
        {"name": "Move", "blend": {"idle": 0, "walk": 1.8, "trot": 4.5, "gallop": 10}},
    ],
}
# The foal's legs are shorter: its gaits plant the feet at lower speeds.
FOAL_STATES = dict(HORSE_STATES, states=HORSE_STATES["states"][:2] + [
    {"name": "Move", "blend": {"idle": 0, "walk": 1.35, "trot": 3.38, "gallop": 7.5}}])
WOLF_STATES = {
    "fade": 0.2,
    "states": [
        {"name": "Down", "when": {"Dead": "trigger"}, "clip": "fall", "loop": False, "hold": True, "fade": 0.1},
        {"name": "Bite", "when": {"Attack": "trigger"}, "clip": "bite", "loop": False, "fade": 0.1},
        {"name": "Move", "blend": {"idle": 0, "run": 3.4}},
    ],
}


def model(name, path, states=None, coat=None, pos=None, rot=None, scale=None):
    """A model file drawn (and posed, given states) on an object of its own."""
    fields = {"model": path}
    if states:
        fields["states"] = states
    if coat:
        fields["coat"] = coat
    return obj(name, [comp("SkinnedMeshRenderer", **fields)], pos=pos, rot=rot, scale=scale)


def horse_model(name, coat, mane):
    comps = [comp("Animator", parameters={"Idle": True, "Walk": False, "Run": False, "Attack": False})]
    return obj(name, comps, [model("Model", "models/horse.glb", HORSE_STATES, coat=COAT_NAMES[(coat, mane)],
                                   scale=(HORSE_MODEL,) * 3)])


def wolf_model():
    return model("Model", "models/wolf.glb", WOLF_STATES)


def tree(name, pos, height=1.0, kind=0):
    kind %= 3
    path = "prefabs/tree_%d.json" % kind
    if path not in PREFABS:
        # The crowns block the camera's view line (the trunk alone would let
        # it into the leaves); they sit above a horse's head.
        crown = obj("Crown", [comp("SphereCollider", radius=0.5)], pos=(0, 4.2, 0), scale=(3.2, 3.0, 3.2))
        top = obj("Top", [comp("SphereCollider", radius=0.5)], pos=(0.3, 5.4, -0.2), scale=(2.0, 1.8, 2.0))
        shape = ["oak", "birch", "pine"][kind]
        prefab(path, obj("Tree", [comp("CapsuleCollider", center=[0, 2, 0], radius=0.45, height=4)], [
            model("Model", "models/tree_%s.glb" % shape), crown, top,
        ]))
    h = round(height, 3)
    return instance(path, name, pos=pos, scale=None if h == 1 else (h, h, h))


def blocker(o):
    o["components"].append(comp("SphereCollider", radius=0.5))
    return o


def rock(name, pos, size):
    return obj(name, [mesh("sphere", (0.52, 0.5, 0.47, 1)), comp("SphereCollider", radius=0.5)],
               pos=pos, scale=(size, size * 0.6, size * 0.9))


def fence(name, a, b):
    """A fence from a to b on the ground: 3 m segments of the fence model end
    to end, stretched a little so whole segments fill the run."""
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    yaw = math.degrees(math.atan2(dx, dz))
    mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
    n = max(1, int(length // 3))
    step = length / n
    segments = [model("Segment%d" % i, "models/fence.glb", pos=(0, 0, ((i + 0.5) / n - 0.5) * length),
                      scale=(1, 1, step / 3)) for i in range(n)]
    return obj(name, [comp("BoxCollider", center=[0, 0.6, 0], size=[0.3, 1.2, length])], segments,
               pos=(mid[0], 0, mid[1]), rot=(0, yaw, 0))


# ---------------------------------------------------------------------------
# The world shared by every level

STABLE = (0, 70)
STABLE_DOOR = (0, 0, 62)
POND = (-55, 15)


def terrain():
    res = 61  # 5 units a cell: fine enough for the lane and the track
    size = 300
    heights, splat = [], []
    for z in range(res):
        for x in range(res):
            wx = x / (res - 1) * size - size / 2
            wz = z / (res - 1) * size - size / 2
            edge = max(abs(wx), abs(wz))
            h = 0.0 if edge < 105 else ((edge - 105) / 45) ** 1.6 * 0.7
            h += 0.04 * max(0.0, math.sin(wx * 0.11) * math.cos(wz * 0.09)) if edge > 105 else 0
            heights.append(round(min(h, 1.0), 4))
            # Layers: grass, meadow, dirt road, rock on the hills.
            road = min(abs(wx - 0) if -60 < wz < 64 else 99,  # the lane up to the stable
                       abs(math.hypot(wx, wz) - 40))  # the ring track round the paddock
            w_dirt = max(0.0, min(1.0, 1.6 - road / 3.5))
            w_rock = max(0.0, min(1.0, (edge - 110) / 25))
            w_meadow = max(0.0, math.sin(wx * 0.05 + 1) * math.sin(wz * 0.045)) * (1 - w_dirt)
            w_grass = max(0.0, 1 - w_dirt - w_rock - w_meadow)
            splat += [round(w_grass, 3), round(w_meadow, 3), round(w_dirt, 3), round(w_rock, 3)]
    data = {"size": [size, 20, size], "heightmapResolution": res, "heights": heights,
            "splatPrototypes": ["textures/ground_grass.png", "textures/ground_meadow.png",
                                "textures/ground_dirt.png", "textures/ground_rock.png"],
            "alphamapWidth": res, "alphamapHeight": res, "alphamaps": splat}
    return obj("Terrain", [comp("Terrain", terrainData=data), comp("TerrainCollider")],
               pos=(-size / 2, 0, -size / 2))


def stable():
    sx, sz = STABLE
    # The barn model's walls stand where these colliders are.
    return obj("Stable", [], [
        obj("Back", [comp("BoxCollider")], pos=(0, 3, 7), scale=(16, 6, 0.6)),
        obj("Left", [comp("BoxCollider")], pos=(-8, 3, 0), scale=(0.6, 6, 14)),
        obj("Right", [comp("BoxCollider")], pos=(8, 3, 0), scale=(0.6, 6, 14)),
        obj("FrontL", [comp("BoxCollider")], pos=(-5.5, 3, -7), scale=(5, 6, 0.6)),
        obj("FrontR", [comp("BoxCollider")], pos=(5.5, 3, -7), scale=(5, 6, 0.6)),
        part("Hay", "cube", (0.9, 0.8, 0.35, 1), (-5, 0.6, 4), (3, 1.2, 2)),
        part("Trough", "cube", (0.45, 0.32, 0.2, 1), (5, 0.5, 4), (3, 1, 1)),
        model("Model", "models/barn.glb"),
    ], pos=(sx, 0, sz))


def scenery():
    items = [stable()]
    items[0]["components"] = [comp("MinimapMarker", icon=CONTROLS["minimap"] + "/StableIcon")]
    px, pz = POND
    items.append(obj("Pond", [comp("MinimapMarker", icon=CONTROLS["minimap"] + "/PondIcon"),
                              # the water zone
                              comp("BoxCollider", center=[0, 0.5, 0], size=[22, 1, 16], isTrigger=True),
                              comp("SwimScript")], [
        part("Water", "cylinder", (0.25, 0.5, 0.75, 1), (0, 0.05, 0), (24, 0.05, 18), emission=(0.02, 0.06, 0.1, 1)),
        part("Shore", "cylinder", (0.7, 0.62, 0.45, 1), (0, 0.02, 0), (27, 0.02, 21)),
        rock("Rock1", (10, 0.3, 8), 2.2), rock("Rock2", (-11, 0.3, -6), 1.6),
    ], pos=(px, 0, pz)))
    # The paddock by the stable lane.
    items.append(obj("Paddock", [], [
        fence("North", (12, 40), (34, 40)), fence("East", (34, 40), (34, 18)),
        fence("South", (34, 18), (12, 18)), fence("West", (12, 18), (12, 32)),
        obj("MapMark", [comp("MinimapMarker", icon=CONTROLS["minimap"] + "/PaddockIcon")], pos=(23, 0, 29)),
    ]))
    # Woods round the edge of the play area, a few clumps inside it.
    trees = []
    k = 0
    for i in range(40):
        a = i / 40 * 2 * math.pi + 0.13 * (i % 3)
        r = 96 + 8 * math.sin(i * 1.7)
        trees.append(tree("Tree%d" % k, (r * math.cos(a), 0, r * math.sin(a)), 1.0 + 0.25 * math.sin(i * 2.3), i))
        k += 1
    for (cx, cz) in ((60, 45), (-30, -70), (70, -30), (-75, 60), (-20, 35)):
        for j in range(4):
            a = j * 1.9 + cx * 0.1
            trees.append(tree("Tree%d" % k, (cx + 6 * math.cos(a), 0, cz + 6 * math.sin(a)), 0.9 + 0.1 * j, j))
            k += 1
    items.append(obj("Woods", [], trees))
    items.append(obj("Rocks", [], [rock("Rock%d" % i, p, s) for i, (p, s) in enumerate([
        ((-40, 0.4, -35), 2.5), ((50, 0.4, -55), 3.0), ((-65, 0.4, -10), 2.0), ((25, 0.4, 75), 2.6)])]))
    return obj("World", [], items)


# ---------------------------------------------------------------------------
# Mission pieces


def start(pos, yaw):
    return obj("Start", pos=pos, rot=(0, yaw, 0))


def into_frame(o, parent):
    """Re-expresses the world position of `o` in the frame of `parent` (a
    position and a yaw), so `o` can move under it and stay where it is."""
    px, _, pz = parent["transform"]["position"]
    yaw = math.radians(parent["transform"].get("rotation", [0, 0, 0])[1])
    x, y, z = o["transform"]["position"]
    dx, dz = x - px, z - pz
    # A yaw turns local +z toward world +x: undo it.
    lx = dx * math.cos(yaw) - dz * math.sin(yaw)
    lz = dx * math.sin(yaw) + dz * math.cos(yaw)
    o["transform"]["position"] = [round(lx, 3), y, round(lz, 3)]
    o["transform"]["rotation"] = [0, round(-math.degrees(yaw), 3), 0]


def map_marker(icon, kind, order=0, objective=True, **fields):
    """The minimap marker of a place the player is sent to; its icon (the
    picture of `kind`) is made under the minimap (see MAP_ICONS)."""
    MAP_ICONS.append((icon, kind))
    if objective:
        fields.update(objective=True, objectiveOrder=order)
    return comp("MinimapMarker", icon=CONTROLS["minimap"] + "/" + icon, **fields)


def meeting_point(name, pos, model, cue_color=ROSE, icon=None, kind="mate", order=0):
    """A meeting point ("Mate" or "Home"): child 0 is the cue shown when reached.
    `icon` names its marker's icon on the minimap (see MAP_ICONS)."""
    comps = [comp("SphereCollider", radius=3, isTrigger=True)]
    if icon:
        comps.append(map_marker(icon, kind, order))
    return obj(name, comps, [
        obj("Reached", [], [
            heart((0, 4.2, 0), 0.8, cue_color),
            part("Glow", "cylinder", (1, 0.9, 0.5, 1), (0, 0.03, 0), (6, 0.03, 6), emission=(0.5, 0.4, 0.1, 1)),
        ], active=False),
        model,
    ], pos=pos)


def heart(pos, size, color=ROSE):
    """A heart over a meeting: two lobes and a point, lit only a little, so it
    reads as a heart and never as an unlit ball of colour."""
    glow = tuple(round(c * 0.25, 3) for c in color[:3]) + (1,)
    k = size
    return obj("Heart", [], [
        part("LobeL", "sphere", color, (-0.27 * k, 0.12 * k, 0), (0.6 * k, 0.6 * k, 0.4 * k), emission=glow),
        part("LobeR", "sphere", color, (0.27 * k, 0.12 * k, 0), (0.6 * k, 0.6 * k, 0.4 * k), emission=glow),
        part("Point", "cube", color, (0, -0.2 * k, 0), (0.58 * k, 0.58 * k, 0.36 * k), rot=(0, 0, 45), emission=glow),
    ], pos=pos)


def wood(name_suffix, pos, icon=None, order=0):
    """A bundle of wood: children 0 and 1 go and child 2 shows when it is collected."""
    logc = (0.5, 0.32, 0.16, 1)
    comps = [comp("BoxCollider", size=[3, 2, 3], center=[0, 1, 0], isTrigger=True)]
    if icon:
        comps.append(map_marker(icon, "wood", order))
    return obj("Wood", comps, [
        obj("Logs", [], [
            part("Log1", "cylinder", logc, (0, 0.3, 0), (0.5, 0.9, 0.5), rot=(0, 0, 90)),
            part("Log2", "cylinder", logc, (0, 0.3, 0.55), (0.5, 0.9, 0.5), rot=(0, 0, 90)),
            part("Log3", "cylinder", logc, (0, 0.75, 0.27), (0.5, 0.9, 0.5), rot=(0, 0, 90)),
        ]),
        part("Sparkle", "sphere", (1, 0.95, 0.5, 1), (0, 1.8, 0.3), (0.35, 0.35, 0.35), emission=(0.8, 0.7, 0.2, 1)),
        obj("Collected", [], [part("Mark", "cylinder", (0.4, 0.8, 0.4, 1), (0, 0.03, 0), (2.5, 0.03, 2.5),
                                   emission=(0.1, 0.3, 0.1, 1))], active=False),
    ], pos=pos, rot=(0, 30 * name_suffix, 0))


def health_pickup(pos, icon=None):
    """Apples under a tree: children 0 the apples, 1 the eaten core, 2 the glow.
    Healing comes first: its marker leads the level's objectives."""
    comps = [comp("SphereCollider", radius=2, isTrigger=True)]
    if icon:
        comps.append(map_marker(icon, "heal", 0))
    return obj("HealthPickup", comps, [
        obj("Apples", [], [part("Apple%d" % i, "sphere", (0.85, 0.12, 0.12, 1),
                                (math.cos(i * 2.1) * 0.6, 0.3, math.sin(i * 2.1) * 0.6), (0.45, 0.45, 0.45))
                           for i in range(3)]),
        obj("Eaten", [], [part("Core", "cylinder", (0.9, 0.85, 0.6, 1), (0, 0.15, 0), (0.15, 0.15, 0.15))],
            active=False),
        part("Glow", "cylinder", (0.5, 1, 0.5, 1), (0, 0.03, 0), (3.5, 0.03, 3.5), emission=(0.1, 0.4, 0.1, 1)),
        tree("Oak", (0, 0, 3.5), 1.1, 0),
    ], pos=pos, tag="Health")


def wolf(name, pos, yaw, active=True, health=200, target=None, hunt=None):
    """A wolf. `name` is its full path. On the minimap it shows only within
    range, and it warns the player as it closes in; `target` (an objective
    order) makes it one of the level's objectives. `hunt` widens its sight:
    a wolf let loose by the apples smells the player across the valley."""
    path = "prefabs/wolf.json"
    if path not in PREFABS:
        prefab(path, obj("Wolf", [
            comp("CapsuleCollider", center=[0, 0.8, 0], radius=0.6, height=1.6),
            comp("Animator", parameters={"Speed": 0.0, "Dead": "trigger", "Attack": "trigger"}),
            comp("EnemyAI", target="/Player", sightRadius=22, attackRange=2.4, moveSpeed=3.4, damage=8,
                 attackInterval=1.5),
            comp("EnemyHealth", CurrentHealth=200, Player="/Player"),
            comp("MinimapMarker", clampToRim=False, threat=True),
            comp("DecreaseCounter"),
            comp("AudioSource", enabled=False, clip="audio/wolf_yelp.wav", playOnAwake=True, volume=0.8),
        ], [
            wolf_model(),
            # The bar's fill follows the wolf's health; it is not drawn in the world.
            obj("HealthBar", [image((0.9, 0.2, 0.2, 1), raycast=False)]),
        ], tag="Enemy"))
    icon = "Wolf" + name.replace("/Levels/", "").replace("/", "")
    WOLF_ICONS.append(icon)
    marker = {"icon": CONTROLS["minimap"] + "/" + icon}
    if target is not None:
        marker.update(objective=True, objectiveOrder=target)
    fields = {"EnemyHealth": {"HealthBar": name + "/HealthBar", "CurrentHealth": health}, "MinimapMarker": marker}
    if hunt:
        fields["EnemyAI"] = {"sightRadius": hunt}
    return instance(path, name.rsplit("/", 1)[1], pos=pos, rot=(0, yaw, 0), active=active, fields=fields)


def instruction_zone(pos, size=(8, 3, 3)):
    return obj("InstructionZone", [comp("BoxCollider", size=list(size), center=[0, 1.5, 0], isTrigger=True)], [
        part("Sign", "cube", (0.55, 0.4, 0.25, 1), (size[0] / 2 + 0.8, 1.6, 0), (0.15, 1.0, 0.8)),
        part("Post", "cylinder", (0.45, 0.32, 0.2, 1), (size[0] / 2 + 0.8, 0.6, 0), (0.12, 0.6, 0.12)),
    ], pos=pos, tag="GiveInstruction")


def home_trigger(pos=STABLE_DOOR, icon=None, order=0):
    """The stable door: entering it is reaching home."""
    comps = [comp("BoxCollider", size=[6, 4, 3], center=[0, 2, 0], isTrigger=True)]
    if icon:
        comps.append(map_marker(icon, "goal", order))
    return obj("StableDoor", comps, pos=pos, tag="Home")


# ---------------------------------------------------------------------------
# The fifteen levels

COATS = [((0.45, 0.27, 0.13, 1), (0.12, 0.08, 0.05, 1)),   # bay
         ((0.13, 0.11, 0.1, 1), (0.05, 0.05, 0.05, 1)),    # black
         ((0.86, 0.85, 0.8, 1), (0.7, 0.7, 0.68, 1)),      # grey
         ((0.62, 0.32, 0.12, 1), (0.85, 0.75, 0.5, 1))]    # chestnut with a flaxen mane
FOAL = ((0.7, 0.45, 0.25, 1), (0.3, 0.2, 0.1, 1))
COAT_NAMES = {COATS[0]: "bay", COATS[1]: "black", COATS[2]: "grey", COATS[3]: "chestnut", FOAL: "dun"}

ICON = {"foal": "textures/obj_foal.png", "mate": "textures/obj_mate.png", "wolf": "textures/obj_wolf.png",
        "cart": "textures/obj_cart.png", "home": "textures/obj_home.png", "wood": "textures/obj_wood.png",
        "heal": "textures/obj_heart.png", "friend": "textures/obj_friend.png",
        "goal": "textures/obj_home.png"}
HUNT = 120  # sight of the wolves the apples let loose: they come to the player


class Level:
    def __init__(self, n, title, start_pos, yaw, icon, objective, guide, pages):
        self.n = n
        self.title = title
        self.start_pos = start_pos
        self.yaw = yaw
        self.icon = icon
        self.objective = objective  # the objective box text
        self.guide = guide          # what the guide says at an instruction zone
        self.pages = pages          # introduction pages (levels 0-11)
        self.content = []
        # Counted targets. A level won some other way gets a count that never
        # runs out, since the counter ends the mission at zero or below.
        self.targets = NOT_COUNTED
        self.released = []          # wolves the health pickup lets loose
        self.record = {}
        self.radar = 60

    @property
    def root(self):
        return "/Levels/L%d" % self.n


def build_levels():
    L = []

    lv = Level(0, "The lost foal", (0, 0, -30), 0, "foal",
               "Find the lost foal. It was last seen in the clearing past the paddock.",
               "Foals love the quiet clearing past the paddock. Follow the foal on your map.",
               ["Welcome to the valley! A foal has wandered away from the herd.",
                "Steer with the stick, look around by dragging the right side, hold RUN to gallop.",
                "Before we set out, tell me: what is your name, rider?"])
    lv.content.append(meeting_point("Mate", (45, 0, 35),
                                    foal("Foal", rot=(0, -120, 0)), icon="FoalIcon", kind="foal"))
    L.append(lv)

    lv = Level(1, "Wounded", (-20, 0, -50), 0, "heal",
               "Eat the apples under the old oak, then chase off the two wolves.",
               "You are badly hurt! The apples under the old oak will heal you, but the wolves will smell you.",
               ["You took a bad fall and can barely stand.",
                "Apples grow under the old oak: look for them on your map.",
                "Wolves prowl nearby. Heal first, then stand your ground!"])
    lv.content += [health_pickup((-25, 0, -20), icon="AppleIcon1"), instruction_zone((-20, 0, -42))]
    w = [wolf("%s/Wolf1" % lv.root, (-8, 0, 6), 200, active=False, target=1, hunt=HUNT),
         wolf("%s/Wolf2" % lv.root, (-38, 0, 8), 160, active=False, target=1, hunt=HUNT)]
    lv.content += w
    lv.released = ["%s/Wolf1" % lv.root, "%s/Wolf2" % lv.root]
    lv.targets = 2
    L.append(lv)

    lv = Level(2, "The hay cart", (10, 0, -40), 20, "cart",
               "Hitch the hay cart waiting on the track and pull it home to the stable.",
               "The cart is loaded. Walk into it to hitch it, then head up the lane.",
               ["Winter is coming and the stable needs hay.",
                "A loaded cart waits on the track: find it on your map.",
                "Hitch it and bring it home before the time runs out!"])
    cart = obj("Cart", [], [
        part("Bed", "cube", (0.55, 0.36, 0.18, 1), (0, 0.9, 0), (1.8, 0.3, 2.4)),
        part("Hay", "cube", (0.92, 0.82, 0.38, 1), (0, 1.35, 0), (1.6, 0.6, 2.1)),
        part("WheelL", "cylinder", (0.25, 0.18, 0.1, 1), (-1, 0.6, 0), (1.1, 0.08, 1.1), rot=(0, 0, 90)),
        part("WheelR", "cylinder", (0.25, 0.18, 0.1, 1), (1, 0.6, 0), (1.1, 0.08, 1.1), rot=(0, 0, 90)),
        part("Shaft", "cube", (0.45, 0.3, 0.16, 1), (0, 0.8, 1.8), (0.12, 0.12, 1.6)),
    ])
    lv.content += [
        obj("CartPickup", [comp("BoxCollider", size=[4, 3, 5], center=[0, 1.5, 0], isTrigger=True),
                           map_marker("CartIcon", "cart", 0)], [
            cart,
            # A hitched cart would hide the horse from the usual camera: it rises and backs off.
            obj("TowView", [comp("BoxCollider", isTrigger=True),
                            comp("TriggerChangeCameraState", cameraState="Towing", customCameraPoint="",
                                 smoothTransition=True)], scale=(4, 3, 5), pos=(0, 1.5, 0)),
        ], pos=(40, 0, -10), rot=(0, -30, 0), tag="Cart"),
        # Home only counts once the cart is hitched: the marker carries the home volume.
        obj("HomeMarker", [map_marker("HomeIcon2", "goal", 1)], [
            part("Beam", "cylinder", (1, 0.85, 0.3, 1), (0, 6, -3), (1.2, 6, 1.2), emission=(0.9, 0.7, 0.2, 1)),
            home_trigger((0, 0, 0)),
        ], pos=STABLE_DOOR, active=False),
    ]
    lv.record = {"useTime": True, "time": 120}
    lv.guide_on_panel = True
    L.append(lv)

    lv = Level(3, "Beyond the pond", (0, 0, -30), -30, "mate",
               "Your mate waits on the far side of the pond. Go to her.",
               "She grazes beyond the pond. Ride round the water, not through it.",
               ["Spring has come to the valley.",
                "Your mate went to graze beyond the pond this morning.",
                "Wolves hunt by the water. Ride out and bring her back to the herd."])
    lv.content.append(meeting_point("Mate", (-60, 0, 50),
                                    horse("Mare", COATS[2][0], COATS[2][1], rot=(0, 150, 0)), icon="MateIcon3"))
    lv.content += [wolf("%s/Wolf1" % lv.root, (-35, 0, 30), 120), wolf("%s/Wolf2" % lv.root, (-75, 0, 25), 60)]
    L.append(lv)

    lv = Level(4, "Wolves at the woodpile", (0, 0, -30), 0, "wolf",
               "Drive off the two wolves and gather the woodpile marked on your map.",
               "Two wolves guard the woodpile. KICK when they come close!",
               ["Two wolves have been seen near the paddock.",
                "The woodpile marked on your map is still full.",
                "Chase the wolves off and bring back the wood."])
    lv.content += [wolf("%s/Wolf1" % lv.root, (25, 0, 10), 200, target=0),
                   wolf("%s/Wolf2" % lv.root, (32, 0, 22), 230, target=0),
                   wood(0, (-32, 0, -2), icon="WoodIcon4_0"), instruction_zone((0, 0, -22))]
    lv.targets = 3
    L.append(lv)

    lv = Level(5, "Home before dark", (60, 0, -70), -30, "home",
               "Ride back to the stable before night falls.",
               "The sun is low. The stable is at the top of the lane.",
               ["You grazed too long in the south meadow.",
                "The sun is setting fast.",
                "Get back to the stable before dark!"])
    lv.content.append(home_trigger(icon="HomeIcon5"))
    lv.record = {"useTime": True, "time": 60}
    L.append(lv)

    lv = Level(6, "An old friend", (-40, 0, -60), 45, "mate",
               "An old friend is lost in the woods past the paddock. Find him.",
               "Listen for his call in the woods past the paddock.",
               ["An old friend of the herd has not come home.",
                "He was last seen near the woods past the paddock.",
                "Wolves roam the woods. Find him, and KICK if they come close."])
    lv.content.append(meeting_point("Mate", (68, 0, 58),
                                    horse("Friend", COATS[3][0], COATS[3][1], rot=(0, -135, 0)), icon="MateIcon6"))
    lv.content += [wolf("%s/Wolf1" % lv.root, (20, 0, 20), 220), wolf("%s/Wolf2" % lv.root, (50, 0, 35), 200)]
    L.append(lv)

    lv = Level(7, "Limping home", (40, 0, -60), -20, "heal",
               "Heal under the old oak, then drive off the wolf pack.",
               "You can barely walk. The apples will give you strength again.",
               ["A snake startled you and you fell hard.",
                "Apples grow under the old oak: look for them on your map.",
                "Three wolves smell your weakness. Be ready!"])
    lv.content += [health_pickup((30, 0, -30), icon="AppleIcon7")]
    names = []
    for i, (p, yaw) in enumerate((((48, 0, -5), 200), ((18, 0, -2), 160), ((35, 0, 8), 180))):
        lv.content.append(wolf("%s/Wolf%d" % (lv.root, i + 1), p, yaw, active=False, target=1, hunt=HUNT))
        names.append("%s/Wolf%d" % (lv.root, i + 1))
    lv.released = names
    lv.targets = 3
    L.append(lv)

    lv = Level(8, "Firewood", (0, 0, -20), 0, "wood",
               "Gather the four bundles of wood before the cold night.",
               "Four bundles lie around the valley. Walk into each one.",
               ["The nights are getting cold.",
                "Four bundles of firewood are scattered around the valley.",
                "Gather them all before time runs out!"])
    for i, p in enumerate(((30, 0, 0), (-30, 0, 10), (15, 0, -60), (-45, 0, -45))):
        lv.content.append(wood(i, p, icon="WoodIcon8_%d" % i))
    lv.targets = 4
    lv.record = {"useTime": True, "time": 150}
    L.append(lv)

    lv = Level(9, "The trapped friend", (-20, 0, -50), -40, "friend",
               "Free your friend from the old pen, then meet the herd at the paddock.",
               "The old pen is on your map. Push against the gate to free her.",
               ["A young mare got shut in the old pen.",
                "Free her, then meet the herd at the paddock.",
                "Hurry, she is frightened, and wolves are about!"])
    pen = [fence("PenN", (-4, 4), (4, 4)), fence("PenE", (4, 4), (4, -4)), fence("PenW", (-4, -4), (-4, 4))]
    lv.content += [
        obj("TrappedFriend", [
            comp("SphereCollider", radius=4.5, isTrigger=True),
            comp("Animator", parameters={"Save": False}),
            map_marker("FriendIcon", "friend", 0),
            comp("SaveFriend", fakeElephant="%s/TrappedFriend/Trapped" % lv.root,
                 realElephant="%s/TrappedFriend/Freed" % lv.root, fakeElephant_Icon="%s/TrappedFriend" % lv.root),
        ], [
            obj("Trapped", [], pen + [horse("Mare", COATS[1][0], COATS[1][1], scale=0.85)]),
            obj("Freed", [], [horse("Mare", COATS[1][0], COATS[1][1], scale=0.85, pos=(0, 0, -6), rot=(0, 180, 0))], active=False),
        ], pos=(-50, 0, -20), rot=(0, 90, 0)),
        meeting_point("Home", (23, 0, 29), part("Flag", "cube", GOLD, (0, 3, 0), (0.1, 6, 0.1)),
                      cue_color=(0.3, 0.8, 0.3, 1), icon="HerdIcon9", kind="goal", order=1),
        instruction_zone((-22, 0, -42)),
        wolf("%s/Wolf1" % lv.root, (-35, 0, -2), 200), wolf("%s/Wolf2" % lv.root, (0, 0, 12), 240),
    ]
    # The herd waits at the paddock only for a freed friend: the meeting point
    # comes on with her, under "Freed" in the pen's frame.
    home = next(o for o in lv.content if o["name"] == "Home")
    lv.content.remove(home)
    pen_root = next(o for o in lv.content if o["name"] == "TrappedFriend")
    into_frame(home, pen_root)
    next(o for o in pen_root["children"] if o["name"] == "Freed")["children"].append(home)
    L.append(lv)

    lv = Level(10, "Wolf pack", (0, 0, -40), 0, "wolf",
               "Three wolves are circling the paddock. Drive them all away!",
               "Stay on the move and KICK when a wolf is close.",
               ["The wolf pack is back.",
                "Three of them circle the paddock.",
                "Drive them off before the sun goes down!"])
    for i, p in enumerate(((20, 0, 10), (-15, 0, 15), (5, 0, 30))):
        lv.content.append(wolf("%s/Wolf%d" % (lv.root, i + 1), p, 180, target=0))
    lv.targets = 3
    lv.record = {"useTime": True, "time": 120}
    L.append(lv)

    lv = Level(11, "Winter store", (0, 0, -30), 0, "wood",
               "Gather the three bundles of wood near the pond and the woods.",
               "The pond has frozen over at the edges. Take care on the way.",
               ["Snow is on the hills.",
                "Three bundles of wood are left near the pond.",
                "Gather them for the winter store before the frost sets in!"])
    for i, p in enumerate(((-40, 0, 35), (-70, 0, 0), (-30, 0, -15))):
        lv.content.append(wood(i, p, icon="WoodIcon11_%d" % i))
    lv.targets = 3
    lv.record = {"useTime": True, "time": 180}
    lv.guide_on_panel = True
    L.append(lv)

    lv = Level(12, "Hold the valley", (0, 0, -30), 0, "wolf",
               "Drive off two wolves and save two bundles of wood.", "", [])
    lv.content += [wolf("%s/Wolf1" % lv.root, (30, 0, 25), 200, target=0),
                   wolf("%s/Wolf2" % lv.root, (-25, 0, 25), 160, target=0),
                   wood(0, (50, 0, -20), icon="WoodIcon12_0"), wood(1, (-50, 0, -30), icon="WoodIcon12_1")]
    lv.targets = 4
    L.append(lv)

    lv = Level(13, "Race to the woods", (0, 0, -60), 30, "mate",
               "Your mate is calling from the far woods past the paddock. Hurry!", "", [])
    lv.content.append(meeting_point("Mate", (80, 0, 78),
                                    horse("Mare", COATS[2][0], COATS[2][1], rot=(0, -140, 0)), icon="MateIcon13"))
    lv.record = {"useTime": True, "time": 75}
    L.append(lv)

    lv = Level(14, "The last stand", (0, 0, -40), 0, "wolf",
               "Heal up, defeat the three wolves and save the last of the wood.", "", [])
    lv.content += [health_pickup((-15, 0, -25), icon="AppleIcon14")]
    for i, p in enumerate(((25, 0, 15), (-25, 0, 20), (0, 0, 40))):
        lv.content.append(wolf("%s/Wolf%d" % (lv.root, i + 1), p, 180, target=1))
    lv.content += [wood(0, (45, 0, -35), icon="WoodIcon14_0", order=1),
                   wood(1, (-45, 0, 45), icon="WoodIcon14_1", order=1)]
    lv.targets = 5
    lv.record = {"HaveCutscene": True, "Cutscene": "/EndCutscene", "CutsceneTime": 6, "PlayOnLast": True}
    L.append(lv)

    for lv in L:
        lv.content.insert(0, start(lv.start_pos, lv.yaw))
    return L


INTRO = "/Canvas/Intro"


def has_intro(lv):
    """Untimed levels with pages tell their story through the guide: the
    level table switches the introduction on for them. A timed level shows
    its story on the objective panel instead, which holds time still while
    it is read (the limit must not run while the guide talks and the player
    has no controls), and so does a level without pages."""
    return bool(lv.pages) and not lv.record.get("useTime")


def briefing(lv):
    """The objective panel's text. A timed level has no signpost (the guide
    would hold the controls while the limit runs): where one would stand, its
    words are on the panel, read while the clock waits."""
    text = " ".join(lv.pages) if lv.pages else lv.objective
    if getattr(lv, "guide_on_panel", False):
        text += " " + lv.guide
    if lv.record.get("useTime"):
        text += " You have %d seconds." % lv.record["time"]
    return text


def cutscene(name, focus, actors, seconds=14):
    """A cutscene: its own camera circling `focus`, and the actors it shows."""
    fx, fz = focus
    keys_pos, keys_rot = [], []
    for i in range(8):
        t = seconds * i / 7
        a = math.radians(200 + i * 22)
        p = [fx + 11 * math.sin(a), 3.2 + 0.4 * i / 7, fz + 11 * math.cos(a)]
        yaw = math.degrees(math.atan2(fx - p[0], fz - p[2]))
        keys_pos.append([round(t, 2), [round(v, 2) for v in p]])
        keys_rot.append([round(t, 2), [10, round(yaw, 2), 0]])
    clip = {"name": "Play", "length": seconds, "tracks": [
        {"path": "", "property": "localPosition", "keys": keys_pos},
        {"path": "", "property": "localEulerAngles", "keys": keys_rot}]}
    return obj(name, [], [
        obj("Camera", [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=600, depth=1,
                            backgroundColor=[0.55, 0.75, 0.95, 1]),
                       comp("Animation", clips=[clip])], pos=keys_pos[0][1]),
        obj("Actors", [], actors, pos=(fx, 0, fz)),
    ], active=False)


# ---------------------------------------------------------------------------
# The UI


C = "/Canvas"
HUD = C + "/GamePlayPanel"
# The minimap icons of level targets (shown only while their level is on),
# added by map_marker as the levels are built, and those of the wolves.
MAP_ICONS = []
WOLF_ICONS = []
MAP = HUD + "/MiniMap"
RADAR = 80  # world units from the player to the map's rim
CONTROLS = {"joystick": HUD + "/Joystick", "trackpad": HUD + "/TrackPad", "run": HUD + "/RunButton",
            "attack": HUD + "/AttackButton", "pause": HUD + "/PauseButton", "minimap": HUD + "/MiniMap",
            "objbox": HUD + "/ObjectiveBox"}


def bar(name, r, fill_color, caption, caption_color=(1, 1, 1, 0.9)):
    return obj(name, [image((0.1, 0.08, 0.06, 0.75))], [
        obj("Fill", [image(fill_color, fillAmount=1.0, raycast=False)], rect={"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                          "sizeDelta": [-6, -6]}),
        label("Caption", caption, 16, color=caption_color),
    ], rect=r)


def gameplay_panel():
    time_display = obj("TimeDisplay", [image((0.1, 0.08, 0.06, 0.7))], [
        label("Seconds", "", 40, r=rect((0, 0), (1, 1), pos=(0, 8), size=(0, -16))),
        label("Caption", "seconds left", 14, r=rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 4), size=(0, 18)),
              color=(1, 0.9, 0.7, 0.9)),
    ], rect=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -14), size=(170, 78)))
    # The mission's pause: it freezes the world (wolves, chains, the limit) behind its panel.
    pause = obj("PauseButton", [image(WOOD), comp("Button", onClick=[call("/Scripts#GameStat", "Pause")])],
                [label("Label", "II", 38)], rect=rect((1, 1), pos=(-20, -20), size=(76, 76)), active=False)
    parking = obj("Parking", [image(GOLD, fillAmount=0.0, fillMethod="Horizontal", raycast=False)],
                  rect=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -98), size=(170, 8)))
    status = obj("Status", [image((0.1, 0.08, 0.06, 0.55), raycast=False)], [
        label("NamePlate", "", 24, r=rect((0, 1), (1, 1), pivot=(0, 1), pos=(14, -6), size=(-28, 30)),
              align="MiddleLeft", color=CREAM),
        bar("HealthBar", rect((0, 1), (1, 1), pivot=(0, 1), pos=(12, -40), size=(-24, 24)), (0.85, 0.2, 0.2, 1),
            "health"),
        bar("StaminaBar", rect((0, 1), (1, 1), pivot=(0, 1), pos=(12, -70), size=(-24, 18)), (0.95, 0.75, 0.2, 1),
            "stamina", INK),
    ], rect=rect((0, 1), pos=(20, -20), size=(330, 100)))
    objbox = obj("ObjectiveBox", [image((0.98, 0.95, 0.86, 0.88), raycast=False)], [
        obj("Icon", [image((1, 1, 1, 1), sprite=ICON["foal"], raycast=False, preserveAspect=True)],
            rect=rect((0, 0.5), pivot=(0, 0.5), pos=(10, 0), size=(60, 60))),
        label("Text", "", 18, r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(80, 0), size=(-92, -12)), color=INK,
              align="MiddleLeft"),
    ], rect=rect((0, 1), pos=(20, -132), size=(400, 80)))
    # View up: the N mark rides the rim toward north. The compass first, then
    # landmarks, the level's places, and wolves on top.
    minimap = obj("MiniMap", [
        # See-through, so what lies behind the map still shows.
        image((0.16, 0.3, 0.18, 0.6), sprite="textures/ui_disc.png", raycast=False),
        # Turned with the camera: up on the map is ahead on screen, as the
        # edge pointers read, and the arrow shows where the horse faces.
        comp("Minimap", player="/Player", radarDistances=[RADAR] * LEVELS, mapRadius=74, rotateWithPlayer=True,
             north=MAP + "/North", northRadius=95,  # on the bezel, mostly clear of the rim's icons
             view="/TPCamera", playerArrow=MAP + "/PlayerArrow"),
    ], [
        obj("Rim", [image((0.95, 0.9, 0.75, 0.85), sprite="textures/ui_ring.png", raycast=False)], rect=STRETCH),
        # Under the places: where a place on the rim lies due north, it shows.
        obj("North", [image((0.1, 0.08, 0.06, 0.9), sprite="textures/ui_disc.png", raycast=False)],
            [label("Label", "N", 16, color=CREAM)], rect=centre((22, 22), pos=(0, 95))),
        obj("PondIcon", [image((0.3, 0.55, 0.9, 1), sprite="textures/ui_disc.png", raycast=False)],
            rect=centre((26, 20))),
        obj("PaddockIcon", [image((0.62, 0.45, 0.26, 0.9), raycast=False)], rect=centre((18, 18))),
        obj("StableIcon", [image((1, 1, 1, 1), sprite=ICON["home"], raycast=False)], rect=centre((30, 30))),
    ] + [obj(name, [image(GOLD if kind == "goal" else (1, 1, 1, 1), sprite=ICON[kind], raycast=False)],
             rect=centre((30, 30))) for name, kind in MAP_ICONS] + [
        obj(name, [image((1, 0.55, 0.5, 1), sprite=ICON["wolf"], raycast=False)], rect=centre((24, 24)),
            active=False) for name in WOLF_ICONS] + [
        obj("PlayerArrow", [image((1, 1, 1, 1), sprite="textures/ui_arrow.png", raycast=False)],
            rect=centre((26, 26))),
    # In the top corner beside the pause button, above the horizon where
    # carts, wolves and the way ahead show on screen.
    ], rect=rect((1, 1), pos=(-112, -24), size=(172, 172)))
    pointers = [edge_pointer("ObjectivePointer", "Objective", GOLD, [
        obj("Picture", [image((1, 1, 1, 1), sprite=ICON["foal"], raycast=False, preserveAspect=True)],
            rect=centre((40, 40)))], picture=True),
        edge_pointer("WolfWarning", "Threat", RED, [label("Label", "!", 40)], range=WARN, showOnScreen=True)]
    # The look pad takes the right half of the screen under the buttons.
    trackpad = obj("TrackPad", [image((1, 1, 1, 0.0)), comp("TouchJoystick", mode="Pad", padSensitivity=0.12,
                                                             horizontalAxis="", verticalAxis="")],
                   rect={"anchorMin": [0.5, 0], "anchorMax": [1, 1], "sizeDelta": [0, -140],
                         "anchoredPosition": [0, -70]}, active=False)
    joystick = obj("Joystick", [image((1, 1, 1, 0.5), sprite="textures/ui_ring.png"),
                                comp("TouchJoystick", handle=HUD + "/Joystick/Handle", deadZone=0.08)], [
        obj("Handle", [image((1, 1, 1, 0.85), sprite="textures/ui_disc.png", raycast=False)], rect=centre((96, 96))),
    ], rect=rect((0, 0), pos=(50, 40), size=(220, 220)), active=False)
    run = obj("RunButton", [
        image((0.2, 0.45, 0.75, 0.9), sprite="textures/ui_disc.png"),
        comp("EventTrigger", onPointerDown=[call("/Player#GoriilaScript", "RunHorse")],
             onPointerUp=[call("/Player#GoriilaScript", "RunHorseOff")]),
        comp("ButtonKey", key="LeftShift", altKey="RightShift"),  # held, as the button
    ], [label("Label", "RUN", 28)], rect=rect((1, 0), pos=(-210, 40), size=(130, 130)), active=False)
    attack = obj("AttackButton", [
        image((0.78, 0.25, 0.2, 0.9), sprite="textures/ui_disc.png"),
        comp("Button", onClick=[call("/Player#GoriilaScript", "AttackOn")]),
        comp("ButtonKey", key="Space"),
    ], [label("Label", "KICK", 30)], rect=rect((1, 0), pos=(-40, 120), size=(150, 150)), active=False)
    # The time display must stay the first child, its seconds its first child.
    # The pointers come after the controls, so they are drawn over them
    # (and they keep off them), and still under every panel of the canvas.
    return obj("GamePlayPanel", [], [time_display, status, objbox, minimap, parking] +
               [trackpad, joystick, run, attack, pause] + pointers, rect=STRETCH)


WARN = 26  # a wolf this near is closing in: the warning points at it


def edge_pointer(name, pick, color, inner, picture=False, **fields):
    """A HUD pointer toward a minimap marker: a disc at the screen edge whose
    tip turns toward it. The holder stays on; its "Pointer" shows and hides."""
    path = HUD + "/" + name
    if picture:
        fields["picture"] = path + "/Pointer/Picture#Image"
    # Below the top row of the HUD (status, objective box, minimap).
    clear = [CONTROLS[k] for k in ("joystick", "run", "attack", "pause")]
    return obj(name, [comp("MinimapPointer", map=MAP + "#Minimap", pointer=path + "/Pointer",
                           arrow=path + "/Pointer/Tip", pick=pick, topMargin=260, keepClear=clear,
                           clearance=56, **fields)], [
        obj("Pointer", [], [
            obj("Tip", [image(color, sprite="textures/ui_tip.png", raycast=False)], rect=centre((104, 104))),
            obj("Disc", [image(color, sprite="textures/ui_disc.png", raycast=False)], rect=centre((60, 60))),
        ] + inner, rect=centre((60, 60)), active=False),
    ], rect=STRETCH)


def speech_box(name, text_component_extras, active=True, extra_children=(), r=None, align="MiddleLeft"):
    """The guide's portrait beside a speech bubble whose "Speech" text carries the typer."""
    return obj(name, [], [
        obj("Portrait", [image((1, 1, 1, 1), sprite="textures/guide.png", raycast=False, preserveAspect=True)],
            rect=rect((0, 0), pos=(0, 0), size=(150, 150))),
        obj("Bubble", [image((0.98, 0.95, 0.86, 0.96))], [
            # Leaves room on the right for the bubble's button.
            obj("Speech", [text("", 24, INK, align)] + text_component_extras,
                rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-210, -24],
                      "anchoredPosition": [-85, 0]}),
        ] + list(extra_children), rect=rect((0, 0), (1, 0), pivot=(0, 0), pos=(160, 10), size=(-160, 130))),
    ], rect=r or rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(900, 160)), active=active)


def letterbox(name, top):
    h = 124  # tall enough to cover the top row of the HUD while the guide talks
    if top:
        r = rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, h))
        keys = [[0, [0, h]], [0.6, [0, 0]]]
    else:
        r = rect((0, 0), (1, 0), pivot=(0.5, 0), size=(0, h))
        keys = [[0, [0, -h]], [0.6, [0, 0]]]
    clip = {"name": name, "length": 0.6, "tracks": [{"path": "", "property": "anchoredPosition", "keys": keys}]}
    return obj(name + "Bar", [image((0.02, 0.02, 0.02, 1), raycast=False),
                              comp("Animation", clips=[clip], updateMode="UnscaledTime")], rect=r, active=False)


def intro(levels):
    pages = {("Level%dObjectives" % (i + 1)): levels[i].pages for i in range(12)}
    name_entry = obj("NameEntry", [image(WOOD),
                                   comp("UIPositionTween", enabled=False, to=[0, 700], duration=0.6)], [
        label("Title", "What is your name, rider?", 30, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -14),
                                                                    size=(0, 44)), color=CREAM),
        obj("Field", [image(CREAM), comp("InputField", characterLimit=14,
                                         textComponent=C + "/Intro/NameEntry/Field/Text",
                                         placeholder=C + "/Intro/NameEntry/Field/Placeholder")], [
            obj("Text", [text("", 30, INK, "MiddleLeft")], rect={"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                  "sizeDelta": [-30, 0]}),
            obj("Placeholder", [text("tap to type", 26, (0.5, 0.45, 0.4, 0.8), "MiddleLeft")],
                rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-30, 0]}),
        ], rect=centre((440, 64), pos=(0, 18))),
        # Says why OK did nothing when the field was left empty.
        label("Hint", "", 20, r=centre((520, 30), pos=(0, -39)), color=GOLD),
        button("OkButton", "OK", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 18), size=(180, 62)),
               [call(C + "/Intro#TutorialObjectiveScript", "EnterNameOKFunction")]),
    ], rect=centre((560, 280), pos=(0, 40)), active=False)
    skip = obj("SkipButton", [image(GOLD), comp("Button", onClick=[call(C + "/Intro#TutorialObjectiveScript",
                                                                         "SkipWork")]),
                              comp("UIAnimator", enabled=False, startScale=0.6, duration=0.3)],
               [label("Label", "NEXT >>", 24, color=INK)],
               rect=rect((1, 0), pivot=(1, 0), pos=(-14, 10), size=(160, 62)))
    guide = speech_box("Guide", [
        comp("TextTyper", nextBtn=C + "/Intro/Guide/Bubble/SkipButton#UIAnimator",
             textComp=C + "/Intro/Guide/Bubble/Speech#Text", Scr=C + "/Intro#TutorialObjectiveScript",
             message="The herd is counting on you. Let's go!"),
        comp("AudioSource", enabled=False, clip="audio/typing.wav", loop=True, playOnAwake=True, volume=0.5),
    ], extra_children=[skip], align="MiddleCenter")  # each later page starts from a single space: centred, it shows no indent
    tutorial = comp("TutorialObjectiveScript", TutorialText=C + "/Intro/Guide/Bubble/Speech#Text",
                    NamePlate=HUD + "/Status/NamePlate#Text", InputName=C + "/Intro/NameEntry/Field/Text#Text",
                    InputObject=C + "/Intro/NameEntry", OkButton=C + "/Intro/NameEntry/OkButton",
                    NameHint=C + "/Intro/NameEntry/Hint#Text",
                    SkipButton=C + "/Intro/Guide/Bubble/SkipButton", PenguinImage=C + "/Intro/Guide",
                    Upper=C + "/Intro/UpperBar", Bottom=C + "/Intro/BottomBar",
                    AttackButton=CONTROLS["attack"], RunButton=CONTROLS["run"], WalkJoystick=CONTROLS["joystick"],
                    TrackPad=CONTROLS["trackpad"], PauseButton=CONTROLS["pause"], **pages)
    # Off until the level table switches it on (see has_intro).
    return obj("Intro", [tutorial], [letterbox("Upper", True), letterbox("Bottom", False), guide, name_entry],
               rect=STRETCH, active=False)


def instruction_guide(levels):
    close = obj("CloseButton", [image(GOLD), comp("Button", onClick=[call(C + "/InstructionGuide/Bubble/Speech"
                                                                          "#GiveInstruction", "Cross")]),
                                comp("UIAnimator", enabled=False, startScale=0.6, duration=0.3)],
                [label("Label", "GOT IT", 24, color=INK)],
                rect=rect((1, 0), pivot=(1, 0), pos=(-14, 10), size=(160, 62)))
    give = comp("GiveInstruction", uiAnimator=C + "/InstructionGuide/Bubble/CloseButton#UIAnimator",
                textComp=C + "/InstructionGuide/Bubble/Speech#Text",
                GuideInst=[lv.guide or lv.objective for lv in levels], PenguinImage=C + "/InstructionGuide",
                AttackButton=CONTROLS["attack"], RunButton=CONTROLS["run"], MoveJoystick=CONTROLS["joystick"],
                TrackPad=CONTROLS["trackpad"], MiniMap=CONTROLS["minimap"], ObjImage=CONTROLS["objbox"])
    typing = comp("AudioSource", enabled=False, clip="audio/typing.wav", loop=True, playOnAwake=True, volume=0.5)
    return speech_box("InstructionGuide", [give, typing], active=False, extra_children=[close])


def dim_panel(name, box_size, box_children, active=True, dim=0.6, box_pos=(0, 0)):
    """A full-screen panel: a dimmed backdrop (which takes every press) and a box."""
    return obj(name, [image((0, 0, 0, dim))], [
        obj("Box", [image(WOOD)], box_children, rect=centre(box_size, pos=box_pos)),
    ], rect=STRETCH, active=active)


def title(value, size=40, y=-20):
    return label("Title", value, size, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, y), size=(0, 56)),
                 color=CREAM)


def row_buttons(specs, y=28, w=190, gap=20):
    n = len(specs)
    total = n * w + (n - 1) * gap
    out = []
    for i, (name, caption, calls, color) in enumerate(specs):
        x = -total / 2 + w / 2 + i * (w + gap)
        out.append(button(name, caption, rect((0.5, 0), pivot=(0.5, 0), pos=(x, y), size=(w, 66)), calls, color,
                          size=26))
    return out


def panels():
    UI = C + "#UIManager"
    GS = "/Scripts#GameStat"
    p = []
    p.append(obj("DamageFlash", [image((0.85, 0.05, 0.05, 0.32), raycast=False), comp("DamageImage", Timer=0.35)],
                 rect=STRETCH, active=False))
    # UIManager's panels: text elements are the first child of the first child.
    # Shown on the levels without an introduction, so closing it also hands
    # over the controls.
    p.append(dim_panel("ObjectivePanel", (760, 400), [
        label("Objective", "", 26, r=rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(0, 12), size=(-60, -180)),
              color=CREAM),
        title("Objective"),
        button("Close", "LET'S GO", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(220, 66)),
               [call(UI, "ExitObjectivePanel"), call(INTRO + "#TutorialObjectiveScript", "OnButtons")]),
    ]))
    p.append(dim_panel("PausePanel", (560, 400), [
        title("Paused"),
        button("Resume", "RESUME", centre((300, 70), pos=(0, 40)), [call(GS, "Resume")]),
        button("Restart", "RESTART", centre((300, 62), pos=(0, -40)), [call(GS, "Restart")], BLUE),
        button("MainMenu", "MAIN MENU", centre((300, 62), pos=(0, -115)), [call(GS, "Home")], RED),
    ]))
    p.append(dim_panel("LevelFailedPanel", (640, 360), [
        label("Message", "The time ran out.", 26, r=centre((580, 60), pos=(0, 30)), color=CREAM),
        title("Mission failed"),
    ] + row_buttons([("Restart", "RETRY", [call(UI, "BTNclickRestartLevel")], GREEN),
                     ("MainMenu", "HOME", [call(UI, "BTNclickMainMenu")], RED)])))
    p.append(dim_panel("LevelCompletePanel", (680, 380), [
        label("Reward", "", 54, r=centre((400, 70), pos=(0, 40)), color=GOLD),
        title("Mission complete!"),
        label("Caption", "cash earned", 22, r=centre((400, 30), pos=(0, -8)), color=CREAM),
    ] + row_buttons([("Next", "NEXT", [call(UI, "BTNclickNextlevel")], GREEN),
                     ("Restart", "REPLAY", [call(UI, "BTNclickRestartLevel")], BLUE),
                     ("MainMenu", "HOME", [call(UI, "BTNclickMainMenu")], RED)])))
    # The mission outcome's panels, high on the screen and lightly dimmed:
    # the last shot of the fly-around (the horse, the foal, the herd) stays
    # in view below them.
    # The box's first two children take the reward and the level.
    p.append(dim_panel("MissionCompletePanel", (680, 310), [
        label("Reward", "", 54, r=centre((400, 66), pos=(0, 14)), color=GOLD),
        label("Level", "", 24, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -68), size=(0, 30)), color=CREAM),
        title("Mission complete!"),
        label("Caption", "cash earned", 22, r=centre((400, 30), pos=(0, -34)), color=CREAM),
    ] + row_buttons([("Next", "NEXT", [call(GS, "Next")], GREEN),
                     ("Restart", "REPLAY", [call(GS, "Restart")], BLUE),
                     ("Home", "HOME", [call(GS, "Home")], RED)], y=22), active=False, dim=0.45, box_pos=(0, 185)))
    p.append(dim_panel("MissionFailedPanel", (640, 300), [
        title("Mission failed"),
        label("Message", "Your horse is too badly hurt to go on.", 26, r=centre((580, 60), pos=(0, 20)),
              color=CREAM),
    ] + row_buttons([("Restart", "RETRY", [call(GS, "Restart")], GREEN),
                     ("Home", "HOME", [call(GS, "Home")], RED)], y=22), active=False, dim=0.45, box_pos=(0, 190)))
    p.append(obj("FPSPanel", [image((0, 0, 0, 0.5), raycast=False)], [label("Text", "FPS", 18)],
                 rect=rect((0, 0), pos=(10, 10), size=(110, 34))))
    p.append(obj("LoadingPanel", [image((0.12, 0.09, 0.06, 1))], [
        label("Text", "Loading...", 44, color=CREAM),
    ], rect=STRETCH))
    return p


def canvas(levels):
    ui = comp("UIManager", PausePanel=C + "/PausePanel", LevelFailedPanel=C + "/LevelFailedPanel",
              LevelCompletePanel=C + "/LevelCompletePanel", ObjectivePanel=C + "/ObjectivePanel",
              LoadingPanel=C + "/LoadingPanel", GamePlayPanel=HUD, FPStest=False, FPSPanel=C + "/FPSPanel")
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5), ui],
               [gameplay_panel(), intro(levels), instruction_guide(levels)] + panels())


# ---------------------------------------------------------------------------
# Player, camera, services


def player():
    horses = [horse("Horse%d" % i, c, m, scale=PLAYER_HORSE, active=False) for i, (c, m) in enumerate(COATS)]
    def hooves(name, clip):
        return obj(name, [comp("AudioSource", clip=clip, loop=True, playOnAwake=True, volume=0.6)], active=False)
    return obj("Player", [
        # Wide enough that the head, a metre ahead of the shoulders, stops short of a fence rail.
        comp("CharacterMotor", center=[0, 1.0, 0], radius=0.85, height=2.0, stepOffset=0.4),
        comp("Animator", parameters={"Speed": 0.0, "Die": False}),
        comp("ThirdPersonController", joystick=CONTROLS["joystick"] + "#TouchJoystick",
             lookPad=CONTROLS["trackpad"] + "#TouchJoystick", StaminaBar=HUD + "/Status/StaminaBar/Fill",
             walkSpeed=4.5, sprintSpeed=10, rotationSpeed=540, staminaDrain=14, staminaRecovery=9,
             startLook=[0, -8],  # 16 degrees down: the way ahead shows over the horse's back
             holdSteerFrame=True,  # the camera settling behind does not bend the horse's path
             keyTurnSpeed=120),  # A and D turn the horse; W and S ride its heading
        comp("GoriilaScript", horses=["/Player/Horse%d" % i for i in range(len(COATS))],
             WalkSound="/Player/WalkSound", RunSound="/Player/RunSound", AttackSound="/Player/AttackSound",
             JoyStick=CONTROLS["joystick"]),
        comp("DetectionScript", cartPosition="/Player/CartPosition", cart="/Levels/L2/CartPickup/Cart",
             homeParticle="/Levels/L2/HomeMarker", PenguinImage=C + "/InstructionGuide",
             AttackButton=CONTROLS["attack"], RunButton=CONTROLS["run"], MoveJoystick=CONTROLS["joystick"],
             TrackPad=CONTROLS["trackpad"], CutSceneMate="/MateCutscene", CutSceneCub="/FoalCutscene",
             TPCamera="/TPCamera"),
        comp("PlayerHealth", HealthImage=HUD + "/Status/HealthBar/Fill", HorseObject="/Player",
             DamagaImage=C + "/DamageFlash", Scr="/Scripts#GameStat",
             DeathEvent=[call("/Player#PlayerHealth", "Death")]),
        comp("AudioSource", enabled=False, clip="audio/horse_fall.wav", playOnAwake=True),
    ], horses + [
        hooves("WalkSound", "audio/hooves_walk.wav"), hooves("RunSound", "audio/hooves_gallop.wav"),
        obj("AttackSound", [comp("AudioSource", clip="audio/kick.wav", playOnAwake=True, volume=0.8)], active=False),
        obj("CartPosition", pos=(0, 0, -2.9)),
    ], tag="Player", layer=PLAYER_LAYER)


def tp_camera():
    flyaround = {"name": "RotationalCamera", "length": 10, "tracks": [
        {"path": "", "property": "localEulerAngles",
         "keys": [[0, [25, 0, 0]], [5, [30, 180, 0]], [10, [25, 360, 0]]]}]}
    return obj("TPCamera", [
        comp("Camera", fieldOfView=60, nearClipPlane=0.3, farClipPlane=600, backgroundColor=[0.55, 0.75, 0.95, 1]),
        comp("AudioListener"),
        comp("TPCamera", target="/Player", CameraStateList="data/TPCameraListData.json", offSetPlayerPivot=1.0,
             cullingLayer=CAMERA_BLOCKERS, clipPlaneMargin=0.1, smoothCameraRotation=10, xMouseSensitivity=3,
             yMouseSensitivity=2, followBehind=1.6, followDelay=1.0),
        comp("Animation", clips=[flyaround], playAutomatically=False),
    ], pos=(0, 4, -38), rot=(15, 0, 0), tag="MainCamera")


def services():
    promo = "/OrtoServices/PromoCanvas"
    models = [{"_screenName": n, "hideButtonShowstatus": h, "iconPosition": p, "iconSize": s}
              for n, h, p, s in (("MainMenu", "YES", [-90, -300, 0], [120, 120]),
                                 ("Loading", "NO", [-90, -90, 0], [110, 110]),
                                 ("GamePlay", "YES", [-90, -330, 0], [90, 90]),
                                 ("ItemSelection", "YES", [-90, -300, 0], [110, 110]))]
    return obj("OrtoServices", [
        comp("OrtoAllPluginsDonotDestroy", _domianNameURL="TARVO_DOT_COM"),
        comp("OrtoLogsManager"),
        comp("OrtoAdsManager"),
        comp("OrtoAnalyticsManager"),
        comp("CrossPromotionServerController"),
        comp("CrossPromoClientController", _crossPromoBtn=promo + "/IconPanel/IconButton#Button",
             _Bagde=promo + "/IconPanel/Badge#Image", _CrossPromoPannel=promo + "/IconPanel",
             _hideButton=promo + "/IconPanel/Close", _crossPromoModel=models),
        comp("CrossPromoBanner", _crossPromoBtn=promo + "/BannerPanel/BannerButton#Button",
             _CrossPromoPannel=promo + "/BannerPanel"),
        comp("CrossPromoInterstitial", _interstitialPanel=promo + "/InterstitialPanel",
             _installButton=promo + "/InterstitialPanel/Install#Button", _adImage=promo + "/InterstitialPanel/Picture#Image"),
    ], [
        # Its own canvas, so the promotion survives scene loads with the services.
        obj("PromoCanvas", [comp("Canvas", referenceResolution=[1280, 720], sortingOrder=5)], [
            obj("IconPanel", [], [
                obj("IconButton", [image((1, 1, 1, 1)), comp("Button")], rect=STRETCH),
                obj("Badge", [image((0.9, 0.2, 0.2, 1), sprite="textures/ui_disc.png", raycast=False)],
                    rect=rect((1, 1), pivot=(0.5, 0.5), size=(26, 26))),
                # A small disc that a fingertip still finds: the button around it is larger.
                obj("Close", [image((0, 0, 0, 0)), comp("Button", onClick=[call("/OrtoServices#CrossPromoClientController",
                                                                                "HideBtnClick")])],
                    [obj("Disc", [image((0.2, 0.2, 0.2, 0.9), sprite="textures/ui_disc.png", raycast=False)],
                         [label("Label", "x", 18)], rect=centre((28, 28)))],
                    rect=rect((0, 1), pivot=(0.5, 0.5), size=(62, 62))),
            ], rect=rect((1, 1), pivot=(0.5, 0.5), pos=(-90, -330), size=(90, 90)), scale=(0, 0, 0)),
            obj("BannerPanel", [], [
                obj("BannerButton", [image((1, 1, 1, 1)), comp("Button")], rect=STRETCH),
            ], rect=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 0), size=(640, 100)), scale=(0, 0, 0)),
            obj("InterstitialPanel", [image((0, 0, 0, 0.92))], [
                obj("Picture", [image((1, 1, 1, 1), raycast=False, preserveAspect=True)], rect=centre((520, 520))),
                button("Install", "INSTALL", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 40), size=(240, 70)), []),
                button("CloseAd", "X", rect((1, 1), pos=(-24, -24), size=(64, 64)),
                       [call("/OrtoServices#CrossPromoInterstitial", "hideInterstitial")], RED),
            ], rect=STRETCH, active=False),
        ]),
    ])


def sound():
    return obj("Sound", [
        comp("AudioSource", playOnAwake=False),
        comp("GTSoundManager", _audioSource="/Sound/Music#AudioSource",
             GPMusic="audio/gameplay_music.ogg", MMMusic="audio/menu_music.ogg",
             BTNClickSFX="audio/click.wav", GameOverSFX="audio/level_failed.wav",
             GameCmpltSFX="audio/level_complete.wav", ScreamSoundSFX="audio/wolf_yelp.wav",
             TypingSoundSFX="audio/typing.wav", PurchaseSFX="audio/purchase.wav"),
    ], [obj("Music", [comp("AudioSource", playOnAwake=False, volume=0.5)])])


# ---------------------------------------------------------------------------


def scene():
    levels = build_levels()
    level_roots = []
    records = []
    for lv in levels:
        level_roots.append(obj("L%d" % lv.n, [], lv.content, active=False))
        r = {"Name": lv.title, "level": INTRO if has_intro(lv) else lv.root}
        r.update(lv.record)
        if not has_intro(lv):
            r["useObjective"] = True
            r.setdefault("Objective", briefing(lv))
        records.append(r)
    scripts = obj("Scripts", [
        # First on the object: its first frame resets the time scale, and the
        # level start after it may freeze the world behind an objective.
        comp("GameStat", CompletePanel=C + "/MissionCompletePanel", FailPanel=C + "/MissionFailedPanel",
             PausePanel=C + "/PausePanel", loading=C + "/LoadingPanel", AttackButton=CONTROLS["attack"],
             RunButton=CONTROLS["run"], JoyStickButton=CONTROLS["joystick"], Trackpad=CONTROLS["trackpad"],
             MiniMap=CONTROLS["minimap"], TpCamera="/TPCamera", NamePlate=HUD + "/Status/NamePlate#Text"),
        comp("GamePlayManager", mUImanager=C + "#UIManager", mLevelthings="/Scripts#LevelThings",
             ParkingImage=HUD + "/Parking"),
        comp("LevelThings", LevelData=records),
        comp("EnemyCounter", LevelEnemies=[lv.targets for lv in levels]),
        comp("SetPositionOfPlayer", LevelPositions=["%s/Start" % lv.root for lv in levels],
             Levels=[lv.root for lv in levels], PlayerGorilla="/Player"),
        comp("EnableEnemies", enemiesList=[{"enemies": lv.released} for lv in levels]),
        comp("SetObjectiveInUI", ObjText=CONTROLS["objbox"] + "/Text#Text", ObjImage=CONTROLS["objbox"] + "/Icon#Image",
             LevelObjectives=[lv.objective for lv in levels], LevelImages=[ICON[lv.icon] for lv in levels]),
    ])
    foal_cut = cutscene("FoalCutscene", (45, 35), [
        foal("Foal", pos=(1.5, 0, 0), rot=(0, -90, 0)),
        horse("Mother", COATS[0][0], COATS[0][1], pos=(-2, 0, 0.5), rot=(0, 90, 0)),
        heart((0, 4, 0), 0.7),
    ])
    mate_cut = cutscene("MateCutscene", (-60, 50), [
        # Nose to nose: a head reaches 1.85 past the hooves.
        horse("Mare", COATS[2][0], COATS[2][1], pos=(2.2, 0, 0), rot=(0, -90, 0)),
        horse("Stallion", COATS[0][0], COATS[0][1], pos=(-2.2, 0, 0), rot=(0, 90, 0)),
        heart((0, 4.2, 0), 0.8),
    ])
    end_cut = cutscene("EndCutscene", (STABLE[0], STABLE[1] - 14), [
        horse("Horse%d" % i, c, m, pos=((i - 1.5) * 3, 0, 0), rot=(0, 180, 0))
        for i, (c, m) in enumerate(COATS)], seconds=6)
    doc = {"objects": [
        # The publisher services live on the start scene (make_menu_scenes.py)
        # and survive every load; a copy here would start a second set.
        sound(),
        obj("Sun", [comp("Light", type="Directional", intensity=1.1, color=[1, 0.96, 0.88, 1])], rot=(50, -30, 0)),
        terrain(),
        scenery(),
        obj("Levels", [], level_roots),
        foal_cut, mate_cut, end_cut,
        player(),
        tp_camera(),
        scripts,
        canvas(levels),
    ]}
    world_parts(doc, levels)
    return doc


def world_parts(doc, levels):
    """Doors, hoofbeats by ground, camera zones, the road, stopwatch, reset
    zones and the frame-rate label: scene_parts/world.py."""
    from scene_parts import world
    world.add(sys.modules[__name__], doc, levels)


def dump(v, indent=0):
    """JSON with one object key per line, short lists on one line and long
    lists of numbers wrapped, so the scene reads and diffs well."""
    pad = " " * indent
    if isinstance(v, dict):
        if not v:
            return "{}"
        if len(json.dumps(v, ensure_ascii=False)) + indent <= 100:
            return json.dumps(v, ensure_ascii=False, separators=(", ", ": ")).replace("{", "{ ").replace("}", " }")
        inner = ",\n".join(pad + "  " + json.dumps(k) + ": " + dump(x, indent + 2) for k, x in v.items())
        return "{\n" + inner + "\n" + pad + "}"
    if isinstance(v, list):
        if not v:
            return "[]"
        if all(not isinstance(x, (dict, list)) for x in v):
            items = [json.dumps(x, ensure_ascii=False) for x in v]
            flat = "[" + ", ".join(items) + "]"
            if len(flat) + indent <= 110:
                return flat
            lines, line = [], []
            for it in items:
                if line and len(", ".join(line + [it])) + indent + 2 > 110:
                    lines.append(", ".join(line))
                    line = []
                line.append(it)
            lines.append(", ".join(line))
            return "[\n" + ",\n".join(pad + "  " + l for l in lines) + "\n" + pad + "]"
        if len(json.dumps(v, ensure_ascii=False)) + indent <= 100:
            return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))
        return "[\n" + ",\n".join(pad + "  " + dump(x, indent + 2) for x in v) + "\n" + pad + "]"
    return json.dumps(v, ensure_ascii=False)


def main():
    doc = scene()
    text_out = dump(doc)
    assert json.loads(text_out) == doc
    with open(OUT, "w", encoding="utf-8") as f:
        f.write(text_out + "\n")
    print("wrote", os.path.relpath(OUT, ROOT), len(text_out) // 1024, "KiB")
    for path, root in sorted(PREFABS.items()):
        full = os.path.join(ROOT, "content", path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(dump({"objects": [root]}) + "\n")
        print("wrote", os.path.relpath(full, ROOT))
    return 0


if __name__ == "__main__":
    sys.exit(main())
