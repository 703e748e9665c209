"""The world objects of the mission scene (called by make_gameplay_scene.py
once the scene is built): doors that swing open for the horse, hoofbeats that
follow the ground under it, camera zones at the barn and the pond, the road
with its traffic light, reset zones at the edges of the world, the frame-rate
label that the settings switch and the minimap's scale.

Everything here is added to the finished scene by name, so the mission
content in make_gameplay_scene.py stays as it is. The menu's choices show
here too: the chosen horse bus in the stable yard, snow in winter."""

import math

ROAD_Z = -45          # the country road runs east-west across the lane
ROAD_WIDTH = 7
TRAFFIC_LEVELS = {5: {"trafficSignals": True, "gameoverWithTraffic": False}}

STEPS = {  # ground type -> (textures, sounds)
    "grass": (["textures/ground_grass.png", "textures/ground_meadow.png", "textures/ground_rock.png"],
              ["audio/step_grass_1.wav", "audio/step_grass_2.wav"]),
    "lane": (["textures/ground_dirt.png", "textures/ground_road.png"],
             ["audio/step_lane_1.wav", "audio/step_lane_2.wav"]),
    "track": (["textures/ground_track.png"], ["audio/step_track_1.wav", "audio/step_track_2.wav"]),
    "water": (["textures/ground_water.png"], ["audio/step_water_1.wav", "audio/step_water_2.wav"]),
    "boards": (["textures/ground_boards.png"], ["audio/step_boards_1.wav", "audio/step_boards_2.wav"]),
    "straw": (["textures/ground_straw.png"], ["audio/step_track_1.wav", "audio/step_grass_2.wav"]),
}


def find(objects, path):
    """The object at /A/B/C among `objects` (a list of scene objects)."""
    names = path.strip("/").split("/")
    found = None
    for name in names:
        found = next((o for o in objects if o["name"] == name), None)
        if found is None:
            raise KeyError(path)
        objects = found.get("children", [])
    return found


def ground_types():
    return [{"name": n, "textures": t, "sounds": s} for n, (t, s) in STEPS.items()]


def quad_strips(x_edges, z0, z1, y):
    """A flat mesh of strips between consecutive x edges, one sub-mesh each,
    front faces up."""
    verts, uvs, subs = [], [], []
    for i in range(len(x_edges) - 1):
        a, b = x_edges[i], x_edges[i + 1]
        k = len(verts)
        verts += [[a, y, z0], [a, y, z1], [b, y, z1], [b, y, z0]]
        # The texture repeats every two units.
        uvs += [[v[0] / 2, v[2] / 2] for v in verts[k:]]
        subs.append([k, k + 1, k + 2, k, k + 2, k + 3])
    return {"vertices": verts, "uvs": uvs, "submeshes": subs}


def textured(tex, color=(1, 1, 1, 1)):
    return {"color": list(color), "mainTexture": tex}


# ---------------------------------------------------------------------------
# Doors


def door(gp, name, pos, yaw, width, height, color, zone=None):
    """A door whose leaf hangs on its left post and swings away from the horse.
    The leaf has no collider: it never pins the horse against the frame."""
    zone_w, zone_d = zone or (width + 1, 12)
    return gp.obj(name, [
        gp.comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[zone_w, 3, zone_d]),
        gp.comp("SimpleDoor", pivot="%s/Hinge" % name_path(name), speedOpen=1.5, speedClose=1.2, timeToClose=1.5),
    ], [
        gp.obj("Hinge", [], [
            gp.part("Leaf", "cube", color, (width / 2, height / 2, 0), (width, height, 0.15)),
            gp.part("Brace", "cube", (0.35, 0.22, 0.12, 1), (width / 2, height / 2, -0.1), (width * 0.9, 0.2, 0.06),
                    rot=(0, 0, 35)),
        ], pos=(-width / 2, 0, 0)),
    ], pos=pos, rot=(0, yaw, 0))


_PATHS = {}


def name_path(name):
    return _PATHS.get(name, "/World/" + name)


def stable_additions(gp):
    sx, sz = gp.STABLE
    front = sz - 7
    _PATHS["BarnDoor"] = "/World/BarnDoor"
    barn_door = door(gp, "BarnDoor", (sx, 0, front), 180, 6, 4.8, (0.55, 0.3, 0.16, 1), zone=(7, 14))
    # The stable floor: straw stalls either side of a boarded aisle.
    floor = gp.obj("StableFloor", [
        gp.comp("MeshRenderer", mesh=quad_strips([-7.6, -2, 2, 7.6], -6.6, 6.6, 0.05),
                materials=[textured("textures/ground_straw.png"), textured("textures/ground_boards.png"),
                           textured("textures/ground_straw.png")]),
        gp.comp("MeshCollider"),
    ], pos=(sx, 0, sz))
    return [barn_door, floor]


COTTAGE = (30, 62)


def cottage(gp):
    """The farmer's cottage by the paddock, door to the south."""
    cx, cz = COTTAGE
    _PATHS["CottageDoor"] = "/World/Cottage/CottageDoor"
    house = gp.obj("Cottage", [], [
        gp.obj("Back", [gp.comp("BoxCollider")], pos=(0, 2, 4), scale=(10, 4, 0.4)),
        gp.obj("Left", [gp.comp("BoxCollider")], pos=(-5, 2, 0), scale=(0.4, 4, 8)),
        gp.obj("Right", [gp.comp("BoxCollider")], pos=(5, 2, 0), scale=(0.4, 4, 8)),
        gp.obj("FrontL", [gp.comp("BoxCollider")], pos=(-3.1, 2, -4), scale=(3.8, 4, 0.4)),
        gp.obj("FrontR", [gp.comp("BoxCollider")], pos=(3.1, 2, -4), scale=(3.8, 4, 0.4)),
        # The model is 8 x 6 m: stretched to the 10 x 8 m the walls enclose.
        gp.model("Model", "models/cottage.glb", scale=(1.25, 1, 4 / 3)),
        gp.obj("Floor", [gp.comp("MeshRenderer", mesh=quad_strips([-4.8, 4.8], -3.8, 3.8, 0.05),
                                 materials=[textured("textures/ground_boards.png")]), gp.comp("MeshCollider")]),
        # The leaf fills the model's doorway, under its wall plate.
        door(gp, "CottageDoor", (0, 0, -4), 180, 2.4, 2.9, (0.3, 0.42, 0.3, 1), zone=(4, 10)),
    ], pos=(cx, 0, cz))
    return house


# ---------------------------------------------------------------------------
# Camera zones


def camera_zone(gp, name, centre, size, state="", point="", smooth=True):
    fields = {"cameraState": state, "customCameraPoint": point, "smoothTransition": smooth}
    return gp.obj(name, [gp.comp("BoxCollider", isTrigger=True),
                         gp.comp("TriggerChangeCameraState", **fields)],
                  pos=centre, scale=size)


def frame_zones(gp, name, centre, size, margin=2.0):
    """Four empty zones round a zone: leaving it any way hands the camera back."""
    x, y, z = centre
    w, h, d = size
    return [
        camera_zone(gp, name + "N", (x, y, z + d / 2 + margin / 2), (w + 2 * margin, h, margin)),
        camera_zone(gp, name + "S", (x, y, z - d / 2 - margin / 2), (w + 2 * margin, h, margin)),
        camera_zone(gp, name + "E", (x + w / 2 + margin / 2, y, z), (margin, h, d)),
        camera_zone(gp, name + "W", (x - w / 2 - margin / 2, y, z), (margin, h, d)),
    ]


def camera_zones(gp):
    sx, sz = gp.STABLE
    px, pz = gp.POND
    zones = [camera_zone(gp, "BarnView", (sx, 2, sz), (15, 4, 13), "Barn"),
             # The stable is walled: its one way out passes this strip.
             camera_zone(gp, "BarnOut", (sx, 2, sz - 7 - 4), (12, 4, 2))]
    zones.append(camera_zone(gp, "PondView", (px, 2, pz), (28, 4, 22), "Pond"))
    zones += frame_zones(gp, "PondOut", (px, 2, pz), (28, 4, 22))
    return gp.obj("CameraZones", [], zones)


# ---------------------------------------------------------------------------
# The road


def lamp(gp, name, y, color):
    return gp.obj(name, [gp.comp("MeshRenderer", mesh="sphere",
                                 material={"color": [0.15, 0.15, 0.15, 1], "emissionColor": [0, 0, 0, 1]})],
                  pos=(0, y, -0.25), scale=(0.45, 0.45, 0.45))


def road(gp, level_roots):
    length = 200
    sig = "/World/Road/Signal"
    dark = [0.03, 0.03, 0.03, 1]
    signal = gp.obj("Signal", [
        gp.comp("SignalController", redMat=sig + "/Red", yellowMat=sig + "/Yellow", greenMat=sig + "/Green",
                redMatColorOn=[1.6, 0.1, 0.05, 1], redMatColorOff=dark,
                yellowMatColorOn=[1.5, 1.0, 0.05, 1], yellowMatColorOff=dark,
                greenMatColorOn=[0.1, 1.4, 0.2, 1], greenMatColorOff=dark,
                # Red lasts yellowLightTime, yellow greenLightTime, green redLightTime.
                redLightTime=8, yellowLightTime=6, greenLightTime=2),
    ], [
        gp.part("Post", "cylinder", (0.2, 0.2, 0.22, 1), (0, 1.6, 0), (0.2, 1.6, 0.2)),
        gp.part("Box", "cube", (0.12, 0.12, 0.12, 1), (0, 3.9, 0), (0.7, 1.9, 0.4)),
        lamp(gp, "Red", 4.5, (1, 0, 0, 1)), lamp(gp, "Yellow", 3.9, (1, 1, 0, 1)), lamp(gp, "Green", 3.3, (0, 1, 0, 1)),
    ], pos=(38.5, 0, -ROAD_WIDTH / 2 - 1.2))  # by the crossing, lamps to the south
    # The lamps start green: the first change, to red, comes redLightTime in.
    signal["children"][4]["components"][0]["fields"]["material"]["emissionColor"] = [0.1, 1.4, 0.2, 1]
    dashes = [gp.part("Dash%d" % i, "cube", (0.95, 0.95, 0.9, 1), (x, 0.045, 0), (3, 0.01, 0.2))
              for i, x in enumerate(range(-96, 100, 8))]
    zebra = [gp.part("Zebra%d" % i, "cube", (0.95, 0.95, 0.9, 1), (40 + i * 1.2, 0.046, 0), (0.6, 0.01, ROAD_WIDTH - 1))
             for i in range(6)]
    details = {n: "%s/Traffic" % root for n, root in level_roots.items()}
    manager = gp.comp("LevelManager", levelsInfo=[details.get(n, "") + ("#LevelDetail" if n in details else "")
                                                  for n in range(gp.LEVELS)])
    return gp.obj("Road", [
        gp.comp("MeshRenderer", mesh=quad_strips([-length / 2, length / 2], -ROAD_WIDTH / 2, ROAD_WIDTH / 2, 0.04),
                materials=[textured("textures/ground_road.png", (0.8, 0.8, 0.85, 1))]),
        gp.comp("MeshCollider"),
        gp.comp("BoxCollider", isTrigger=True, center=[0, 1, 0], size=[length, 2, ROAD_WIDTH]),
        manager,
        gp.comp("TrafficCrossing", signal=sig + "#SignalController", levels="/World/Road#LevelManager",
                warning=gp.HUD + "/RedLight"),
    ], [signal] + dashes + zebra, pos=(0, 0, ROAD_Z))


def red_light_warning(gp):
    return gp.obj("RedLight", [gp.image((0.75, 0.1, 0.08, 0.9), raycast=False)], [
        gp.label("Text", "RED LIGHT! Wait for green.", 30, color=gp.CREAM)],
        rect=gp.rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(0, 140), size=(520, 70)), active=False)


# ---------------------------------------------------------------------------
# Reset zones, minimap scale, frame rate


def reset_zones(gp):
    reach, span = 138, 300
    walls = [("North", (0, 10, reach), (span, 40, 8)), ("South", (0, 10, -reach), (span, 40, 8)),
             ("East", (reach, 10, 0), (8, 40, span)), ("West", (-reach, 10, 0), (8, 40, span))]
    zones = [gp.obj("Edge" + n, [gp.comp("BoxCollider", isTrigger=True),
                                 gp.comp("vResetPos", startPos="/World/ResetZones/Back")], pos=p, scale=s)
             for n, p, s in walls]
    return gp.obj("ResetZones", [], zones + [gp.obj("Back", pos=(0, 0.3, -22))])


# Closing the guide's instruction sets the minimap's scale to this.
GUIDE_MAP_SCALE = 1.35


def shown_at_guides_scale(minimap):
    """The minimap is laid out at 1 / GUIDE_MAP_SCALE and shown at that scale
    from the start: it looks as designed all mission long, and closing the
    guide no longer makes it jump to a larger size."""
    k = GUIDE_MAP_SCALE

    def shrink(o, own_place):
        r = o.get("rect")
        if r is not None:
            if "sizeDelta" in r:
                r["sizeDelta"] = [round(v / k, 3) for v in r["sizeDelta"]]
            if own_place and "anchoredPosition" in r:
                r["anchoredPosition"] = [round(v / k, 3) for v in r["anchoredPosition"]]
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c["type"] == "Minimap":
                for key in ("mapRadius", "northRadius"):
                    if key in f:
                        f[key] = round(f[key] / k, 3)
            if c["type"] == "Text" and "fontSize" in f:
                f["fontSize"] = max(1, round(f["fontSize"] / k))
        for child in o.get("children", []):
            shrink(child, True)

    shrink(minimap, False)  # where the map sits on screen stays
    minimap.setdefault("transform", {})["scale"] = [k, k, k]


def frame_rate_panel(gp):
    """The frame-rate label: on when the player asked for it in the settings."""
    return gp.obj("FPSPanel", [gp.comp("FrameRateSetting", label=gp.C + "/FPSPanel/Meter")], [
        gp.obj("Meter", [gp.comp("fps3", recc={"x": 370, "y": 24, "width": 140, "height": 28},
                                 gui1={"fontSize": 20, "textColor": [1, 1, 0.6, 1]}),
                         gp.comp("targetFrameRate")])])


# ---------------------------------------------------------------------------


# The horse buses of the bus shop, in its order, by their colours there.
BUS_COLOURS = [(0.3, 0.55, 0.3, 1), (0.22, 0.45, 0.75, 1), (0.7, 0.25, 0.55, 1), (0.9, 0.65, 0.15, 1)]
YARD = (-15, 58)  # beside the stable front, off the lane


def horse_bus(gp, k, color):
    dark = tuple(c * 0.6 for c in color[:3]) + (1,)
    glass = (0.55, 0.7, 0.8, 1)
    wheel = (0.15, 0.12, 0.1, 1)
    trim = (0.95, 0.92, 0.85, 1)
    parts = [
        gp.part("Body", "cube", color, (0, 1.9, 0), (2.8, 2.4, 7.5)),
        gp.part("Roof", "cube", dark, (0, 3.2, 0), (3.0, 0.25, 7.8)),
        gp.part("WindowsL", "cube", glass, (-1.42, 2.4, 0.3), (0.05, 0.8, 5.6)),
        gp.part("WindowsR", "cube", glass, (1.42, 2.4, 0.3), (0.05, 0.8, 5.6)),
        gp.part("Stripe", "cube", trim, (0, 1.4, 0), (2.85, 0.2, 7.55)),
        gp.part("Shafts", "cube", dark, (0, 0.9, 5.2), (1.6, 0.12, 3.0)),
    ]
    for i, (x, z) in enumerate(((-1.45, 2.6), (1.45, 2.6), (-1.45, -2.6), (1.45, -2.6))):
        parts.append(gp.part("Wheel%d" % i, "cylinder", wheel, (x, 0.7, z), (1.4, 0.12, 1.4), rot=(0, 0, 90)))
    return gp.obj("Bus%d" % k, [gp.comp("BoxCollider", center=[0, 1.7, 0], size=[3, 3.4, 7.8])], parts,
                  active=k == 0)


def yard(gp):
    """The chosen bus stands in the stable yard."""
    return gp.obj("Yard", [], [
        gp.obj("Busses", [gp.comp("BusSelection")], [horse_bus(gp, k, c) for k, c in enumerate(BUS_COLOURS)]),
    ], pos=(YARD[0], 0, YARD[1]))


def winter(gp, objects):
    """Snow on the roofs, ice on the pond: shown when the player chose winter
    on the track panel. The trees' crowns are snowed on by their models'
    winter colouring (MissionDressing's `snowy`), the ground by the terrain's
    winter colours (`winterGround`)."""
    snow = (0.96, 0.97, 1.0, 1)
    sx, sz = gp.STABLE
    # Lying on the barn model's roof: eaves 8.9 m out at 5.97 m, ridge 10.15 m.
    run, rise = 8.9, 10.15 - 5.97
    pitch = math.degrees(math.atan2(rise, run))
    nx, ny = math.sin(math.radians(pitch)) * 0.15, math.cos(math.radians(pitch)) * 0.15
    cap_x, cap_y, cap_len = run / 2 + nx, 5.97 + rise / 2 + ny, math.hypot(run, rise) + 0.1
    roofs = [gp.part("StableRoofL", "cube", snow, (sx - cap_x, cap_y, sz), (cap_len, 0.3, 16.1), rot=(0, 0, pitch)),
             gp.part("StableRoofR", "cube", snow, (sx + cap_x, cap_y, sz), (cap_len, 0.3, 16.1), rot=(0, 0, -pitch))]
    patches = []
    for i in range(70):
        a = i * 2.39996  # golden-angle spiral: an even scatter over the valley
        r = 100 * math.sqrt((i + 0.5) / 70)
        size = 6 + 4 * math.sin(i * 1.3)
        patches.append(gp.part("Patch%d" % i, "cylinder", snow, (r * math.cos(a), 0.04, r * math.sin(a)),
                               (size, 0.02, size * 0.8)))
    px, pz = gp.POND
    ice = gp.part("PondIce", "cylinder", (0.85, 0.92, 0.98, 1), (px, 0.08, pz), (23, 0.02, 17))
    return gp.obj("Winter", [], [gp.obj("Roofs", [], roofs), ice], active=False)


def add(gp, doc, levels):
    objects = doc["objects"]
    world = find(objects, "/World")
    world["children"] += [yard(gp), winter(gp, objects)]
    world["components"] = world.get("components", []) + [
        gp.comp("MissionDressing", busYard="/World/Yard/Busses#BusSelection", winter=["/World/Winter"],
                snowy=["/World", "/Levels"], sky="/TPCamera#Camera", ground="/Terrain#Terrain",
                # Grass and meadow under snow, the lanes' dirt trodden, rock as it is.
                winterGround=[[0.84, 0.86, 0.9, 1], [0.8, 0.82, 0.87, 1], [0.55, 0.5, 0.47, 1], [0, 0, 0, 0]])]
    world["children"] += stable_additions(gp) + [cottage(gp), camera_zones(gp)]
    roots = {lv.n: lv.root for lv in levels}
    world["children"].append(road(gp, {n: roots[n] for n in TRAFFIC_LEVELS}))
    world["children"].append(reset_zones(gp))

    # Water to wade through: the pond's surface is ground of its own.
    water = find(objects, "/World/Pond/Water")
    water["components"][0]["fields"]["material"]["mainTexture"] = "textures/ground_water.png"
    water["components"].append(gp.comp("MeshCollider"))

    # Hoofbeats by ground: the walk and run objects pace the steps.
    player = find(objects, "/Player")
    player["components"].append(gp.comp("SmartFootstepSystem", footstepAudio="/Player/Hoofbeats#AudioSource",
                                        groundCheckDistance=0.3, groundTypes=ground_types()))
    player["children"].append(gp.obj("Hoofbeats", [gp.comp("AudioSource", playOnAwake=False, volume=0.8)]))
    for name, interval in (("WalkSound", 0.42), ("RunSound", 0.2)):
        gait = find(objects, "/Player/" + name)
        gait["components"] = [gp.comp("HoofbeatCadence", footsteps="/Player#SmartFootstepSystem", interval=interval)]
    # The gaits pace the steps, so the ridden horse's own footfalls (which rise to /Player) would play each one twice.
    for child in player["children"]:
        if child.get("prefab", "").startswith("prefabs/horse_"):
            child.setdefault("fields", {})["Model#SkinnedMeshRenderer.footsteps"] = False

    # Levels: the traffic rules of the road.
    for lv in levels:
        root = find(objects, lv.root)
        if lv.n in TRAFFIC_LEVELS:
            root.setdefault("children", []).append(
                gp.obj("Traffic", [gp.comp("LevelDetail", description=lv.title, **TRAFFIC_LEVELS[lv.n])]))

    hud = find(objects, gp.HUD)
    hud["children"].append(red_light_warning(gp))
    shown_at_guides_scale(find(objects, gp.HUD + "/MiniMap"))
    canvas = find(objects, gp.C)
    for i, child in enumerate(canvas["children"]):
        if child["name"] == "FPSPanel":
            canvas["children"][i] = frame_rate_panel(gp)
    for c in canvas["components"]:
        if c["type"] == "UIManager":
            c["fields"]["FPStest"] = True
