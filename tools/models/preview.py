"""Renders a model for a look: a few frames of one clip from the side.

    blender -b --factory-startup -P tools/models/preview.py -- MODEL.glb CLIP OUT_PREFIX [seconds...]
"""
import math
import os
import sys

import bpy
import numpy

# The importer of this Blender still names numpy.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
from mathutils import Vector

args = sys.argv[sys.argv.index("--") + 1:]
model, clip, prefix = args[:3]
times = [float(a) for a in args[3:]] or [0.0]
bpy.ops.wm.read_factory_settings(use_empty=True)
scene = bpy.context.scene
scene.render.fps = 30
bpy.ops.import_scene.gltf(filepath=model)
arm = next((o for o in scene.objects if o.type == "ARMATURE"), None)
if arm:
    arm.animation_data_create()
    for t in arm.animation_data.nla_tracks:
        t.mute = True
    arm.animation_data.action = None
if arm and clip != "-":
    arm.animation_data.action = bpy.data.actions[clip] if clip in bpy.data.actions else \
        next(a for a in bpy.data.actions if a.name.startswith(clip))
    for t in arm.animation_data.nla_tracks:
        t.mute = True
if os.environ.get("COAT"):  # colour the materials as that coat of the file's extras
    coat = scene.get("coats", {}).get(os.environ["COAT"]) if "coats" in scene else None
    if coat is None:
        import json
        import struct
        with open(model, "rb") as f:
            data = f.read()
        size = struct.unpack_from("<I", data, 12)[0]
        coat = json.loads(data[20:20 + size])["scenes"][0]["extras"]["coats"][os.environ["COAT"]]
    for m in bpy.data.materials:
        if m.name in coat and m.use_nodes:
            m.node_tree.nodes["Principled BSDF"].inputs["Base Color"].default_value = tuple(coat[m.name])
lo = Vector((1e9,) * 3)
hi = Vector((-1e9,) * 3)
for o in scene.objects:
    if o.type == "MESH":
        for c in o.bound_box:
            w = o.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
centre = (lo + hi) / 2
size = max(hi - lo)
if os.environ.get("ZOOM"):  # x,y,z,size in game axes: frame one part
    x, y, z, size = (float(v) for v in os.environ["ZOOM"].split(","))
    centre = Vector((x, -z, y))
view = {"side": Vector((1, 0.0, 0.15)), "front": Vector((0.3, -1, 0.2)), "three": Vector((0.8, -0.7, 0.35)), "back": Vector((-0.6, 1, 0.3))}
cam_data = bpy.data.cameras.new("cam")
cam = bpy.data.objects.new("cam", cam_data)
scene.collection.objects.link(cam)
scene.camera = cam
sun = bpy.data.objects.new("sun", bpy.data.lights.new("sun", "SUN"))
sun.rotation_euler = (0.8, 0.2, 0.6)
sun.data.energy = 3
scene.collection.objects.link(sun)
world = bpy.data.worlds.new("w")
world.color = (0.5, 0.55, 0.6)
scene.world = world
world.use_nodes = True
world.node_tree.nodes["Background"].inputs[0].default_value = (0.6, 0.65, 0.7, 1)
world.node_tree.nodes["Background"].inputs[1].default_value = 0.8
scene.render.engine = "CYCLES"
scene.cycles.samples = 8
scene.view_settings.view_transform = "Standard"
scene.cycles.use_denoising = False
scene.render.resolution_x = 400
scene.render.resolution_y = 300
import os
import numpy as np

views = os.environ.get("VIEW", "side").split(",")
tiles = []
for t in times:
    row = []
    for which in views:
        scene.frame_set(int(round(t * 30)))
        d = view[which].normalized()
        cam.location = centre + d * size * 2.0
        cam.rotation_euler = (centre - cam.location).to_track_quat("-Z", "Y").to_euler()
        scene.render.filepath = "/tmp/preview_tile.png"
        bpy.ops.render.render(write_still=True)
        img = bpy.data.images.load("/tmp/preview_tile.png", check_existing=False)
        px = np.array(img.pixels[:]).reshape(img.size[1], img.size[0], 4)
        row.append(px)
        bpy.data.images.remove(img)
    tiles.append(np.concatenate(row, axis=1))
grid = np.concatenate(tiles[::-1], axis=0)
out = bpy.data.images.new("grid", grid.shape[1], grid.shape[0])
out.pixels = grid.ravel()
out.filepath_raw = "%s_%s.png" % (prefix, clip)
out.file_format = "PNG"
out.save()
print("preview written", out.filepath_raw)
