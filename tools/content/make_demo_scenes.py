#!/usr/bin/env python3
"""Builds the two footstep demo scenes, content/scenes/FirstPersonDemo.json
and ThirdPersonDemo.json: the same small yard (a terrain of four ground
layers, a deck whose boards, straw and flagstones are sub-meshes of one mesh,
a shed with a door and a pond) walked by the first-person walker or by the
third-person walker with a chase camera. The demo panel shows what the
footstep system detects; R starts the scene again; its buttons switch demos.
Run `python3 tools/content/make_demo_scenes.py` from the repository root
(after make_textures.py and make_audio.py) and commit the scenes with it.
"""

import os
import sys

import make_gameplay_scene as gp
from make_gameplay_scene import (BLUE, CREAM, GREEN, STRETCH, button, call, comp, image, label, obj, part, rect)
from scene_parts.world import quad_strips, textured

OUT = os.path.join(gp.ROOT, "content", "scenes")

GROUNDS = [
    ("grass", ["textures/ground_grass.png"], ["audio/step_grass_1.wav", "audio/step_grass_2.wav"]),
    ("dirt", ["textures/ground_dirt.png"], ["audio/step_lane_1.wav", "audio/step_lane_2.wav"]),
    ("sand", ["textures/ground_track.png"], ["audio/step_track_1.wav", "audio/step_track_2.wav"]),
    ("stone", ["textures/ground_rock.png", "textures/ground_road.png"], ["audio/step_lane_2.wav", "audio/click.wav"]),
    ("wood", ["textures/ground_boards.png"], ["audio/step_boards_1.wav", "audio/step_boards_2.wav"]),
    ("straw", ["textures/ground_straw.png"], ["audio/step_track_2.wav", "audio/step_grass_1.wav"]),
    ("water", ["textures/ground_water.png"], ["audio/step_water_1.wav", "audio/step_water_2.wav"]),
]
LAYERS = ["textures/ground_grass.png", "textures/ground_dirt.png", "textures/ground_track.png",
          "textures/ground_rock.png"]


def terrain():
    """60 × 60, flat: grass, a dirt path along x = 0, a sand square in the
    north-west and rock in the south-east."""
    res = 30
    size = 60
    splat = []
    for z in range(res):
        for x in range(res):
            wx = (x + 0.5) / res * size - size / 2
            wz = (z + 0.5) / res * size - size / 2
            w = [1.0, 0.0, 0.0, 0.0]
            if abs(wx) < 2.5:
                w = [0.2, 0.8, 0.0, 0.0]
            elif wx < -8 and wz > 8:
                w = [0.1, 0.0, 0.9, 0.0]
            elif wx > 8 and wz < -8:
                w = [0.3, 0.0, 0.0, 0.7]
            splat += w
    data = {"size": [size, 10, size], "splatPrototypes": LAYERS, "alphamapWidth": res, "alphamapHeight": res,
            "alphamaps": splat}
    return obj("Terrain", [comp("Terrain", terrainData=data), comp("TerrainCollider")], pos=(-size / 2, 0, -size / 2))


def deck():
    """One mesh, three sub-meshes: boards, straw, flagstones."""
    return obj("Deck", [
        comp("MeshRenderer", mesh=quad_strips([10, 14, 18, 22], 6, 16, 0.04),
             materials=[textured("textures/ground_boards.png"), textured("textures/ground_straw.png"),
                        textured("textures/ground_road.png")]),
        comp("MeshCollider"),
    ])


def shed():
    wall = (0.6, 0.45, 0.3, 1)
    return obj("Shed", [], [
        obj("Back", [gp.mesh("cube", wall), comp("BoxCollider")], pos=(0, 1.6, 3), scale=(6, 3.2, 0.3)),
        obj("Left", [gp.mesh("cube", wall), comp("BoxCollider")], pos=(-3, 1.6, 0), scale=(0.3, 3.2, 6)),
        obj("Right", [gp.mesh("cube", wall), comp("BoxCollider")], pos=(3, 1.6, 0), scale=(0.3, 3.2, 6)),
        obj("FrontL", [gp.mesh("cube", wall), comp("BoxCollider")], pos=(-2, 1.6, -3), scale=(2, 3.2, 0.3)),
        obj("FrontR", [gp.mesh("cube", wall), comp("BoxCollider")], pos=(2, 1.6, -3), scale=(2, 3.2, 0.3)),
        part("Roof", "cube", (0.4, 0.2, 0.15, 1), (0, 3.3, 0), (6.6, 0.25, 6.6)),
        obj("Floor", [comp("MeshRenderer", mesh=quad_strips([-2.8, 2.8], -2.8, 2.8, 0.04),
                           materials=[textured("textures/ground_boards.png")]), comp("MeshCollider")]),
        obj("Door", [
            comp("BoxCollider", isTrigger=True, center=[0, 1.5, 0], size=[3, 3, 8]),
            comp("SimpleDoor", pivot="/Shed/Door/Hinge"),
        ], [obj("Hinge", [], [part("Leaf", "cube", (0.3, 0.4, 0.3, 1), (1, 1.3, 0), (2, 2.6, 0.1))],
                pos=(-1, 0, 0))], pos=(0, 0, -3), rot=(0, 180, 0)),
    ], pos=(-16, 0, -16))


def pond():
    return obj("Pond", [comp("BoxCollider", isTrigger=True, center=[0, 0.5, 0], size=[10, 1, 8]), comp("SwimScript")], [
        obj("Water", [comp("MeshRenderer", mesh=quad_strips([-5, 5], -4, 4, 0.06),
                           materials=[textured("textures/ground_water.png", (0.7, 0.85, 1, 1))]),
                      comp("MeshCollider")]),
    ], pos=(16, 0, -18))


def panel(walker):
    """The demo panel: what is underfoot, and the two demo buttons."""
    ui = walker + "#DemoUI"
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)], [
        obj("Info", [image((0.1, 0.08, 0.06, 0.7), raycast=False)], [
            label("OnTerrainCaption", "On terrain:", 22, r=rect((0, 1), (0, 1), pivot=(0, 1), pos=(14, -8),
                                                              size=(150, 30)), align="MiddleLeft", color=CREAM),
            label("OnTerrain", "", 22, r=rect((0, 1), (0, 1), pivot=(0, 1), pos=(170, -8), size=(150, 30)),
                  align="MiddleLeft"),
            label("TextureCaption", "Ground:", 22, r=rect((0, 1), (0, 1), pivot=(0, 1), pos=(14, -42),
                                                         size=(150, 30)), align="MiddleLeft", color=CREAM),
            label("Texture", "", 22, r=rect((0, 1), (0, 1), pivot=(0, 1), pos=(170, -42), size=(200, 30)),
                  align="MiddleLeft"),
            label("Hint", "Arrows or WASD to walk, Shift to run, R to start again", 16,
                  r=rect((0, 0), (1, 0), pivot=(0, 0), pos=(14, 6), size=(-28, 24)), align="MiddleLeft"),
        ], rect=rect((0, 1), pos=(20, -20), size=(420, 110))),
        button("FirstPerson", "FIRST PERSON", rect((1, 1), pivot=(1, 1), pos=(-20, -20), size=(220, 60)),
               [call(ui, "LoadFPS")], GREEN, size=24),
        button("ThirdPerson", "THIRD PERSON", rect((1, 1), pivot=(1, 1), pos=(-20, -90), size=(220, 60)),
               [call(ui, "LoadTPS")], BLUE, size=24),
    ])


def footsteps(distance):
    return comp("SmartFootstepSystem", footstepAudio="/Player#AudioSource", groundCheckDistance=distance,
                groundTypes=[{"name": n, "textures": t, "sounds": s} for n, t, s in GROUNDS])


def demo_ui():
    return comp("DemoUI", onTerrain="/Canvas/Info/OnTerrain#Text", currentTexture="/Canvas/Info/Texture#Text")


def first_person():
    # The walker's origin is the middle of its body: its ground ray reaches
    # 0.25 below its capsule, and the footstep ray is set as long.
    player = obj("Player", [
        comp("CapsuleCollider", radius=0.4, height=2),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("AudioSource", playOnAwake=False),
        footsteps(1.3),
        # Per frame, not per second: 0.08 a frame is a brisk walk at 60 frames a second.
        comp("SimpleFirstPersonController", movementSpeed=0.08, footstepRate=0.5),
        demo_ui(),
    ], [
        obj("Eyes", [comp("Camera", fieldOfView=65, nearClipPlane=0.1, farClipPlane=300,
                          backgroundColor=[0.55, 0.75, 0.95, 1]), comp("AudioListener")],
            pos=(0, 0.7, 0), rot=(8, 0, 0)),
    ], pos=(0, 1.0, -24), tag="Player")
    return world(player)


def third_person():
    skin, cloth = (0.9, 0.72, 0.6, 1), (0.25, 0.4, 0.65, 1)
    player = obj("Player", [
        comp("CapsuleCollider", center=[0, 1, 0], radius=0.4, height=2),
        comp("Rigidbody", isKinematic=True, useGravity=False),
        comp("Animator", parameters={"Walk": 0.0, "Run": False}),
        comp("AudioSource", playOnAwake=False),
        footsteps(0.3),
        comp("SimpleThirdPersonController"),
        comp("AnimatorStride", anim="/Player#Animator", walkSpeed=2.2),
        comp("HoofbeatCadence", footsteps="/Player#SmartFootstepSystem", interval=0.45, gait="/Player#Animator"),
        demo_ui(),
    ], [
        part("Body", "capsule", cloth, (0, 1.05, 0), (0.7, 0.55, 0.45)),
        part("Head", "sphere", skin, (0, 1.8, 0), (0.38, 0.38, 0.38)),
        part("Nose", "cube", skin, (0, 1.8, 0.2), (0.08, 0.08, 0.1)),
        part("LegL", "cylinder", (0.2, 0.2, 0.25, 1), (-0.15, 0.3, 0), (0.18, 0.3, 0.18)),
        part("LegR", "cylinder", (0.2, 0.2, 0.25, 1), (0.15, 0.3, 0), (0.18, 0.3, 0.18)),
    ], pos=(0, 0, -24), tag="Player")
    cam = obj("Camera", [comp("Camera", fieldOfView=60, nearClipPlane=0.2, farClipPlane=300,
                              backgroundColor=[0.55, 0.75, 0.95, 1]), comp("AudioListener"),
                         comp("CameraFollow", target="/Player", distance=6, height=3)],
              pos=(0, 3, -30))
    return world(player, [cam])


def world(player, extra=()):
    return {"objects": [
        obj("Sun", [comp("Light", type="Directional", intensity=1.1, color=[1, 0.96, 0.88, 1])], rot=(50, -30, 0)),
        terrain(), deck(), shed(), pond(),
        player,
    ] + list(extra) + [panel("/Player")]}


def main():
    for name, doc in (("FirstPersonDemo", first_person()), ("ThirdPersonDemo", third_person())):
        text = gp.dump(doc)
        path = os.path.join(OUT, name + ".json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text + "\n")
        print("wrote", os.path.relpath(path, gp.ROOT), len(text) // 1024, "KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
