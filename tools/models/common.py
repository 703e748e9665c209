"""Shared helpers of the model scripts, run inside Blender (bpy).

Positions are written in game axes: x to the side, y up, z forward (the way a
model faces), metres. G() turns them into Blender's Z-up axes; the glTF
exporter turns them back, so a model faces +Z in the exported file.
"""
import math
import sys

import bpy
import bmesh
from mathutils import Quaternion, Vector

FPS = 30


def out_path():
    """The output file: the first argument after `--`."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if not args:
        raise SystemExit("usage: blender -b --factory-startup -P script.py -- OUT.glb [options]")
    return args[0], args[1:]


def G(x, y, z):
    return Vector((x, -z, y))


def game(v):
    """Blender coordinates back to game axes."""
    return (v.x, v.z, -v.y)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


def material(name, rgba, roughness=0.85):
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = tuple(rgba)
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = 0.0
    # The exporter's defaults, so that no material extension is written.
    bsdf.inputs["Specular"].default_value = 0.5
    bsdf.inputs["IOR"].default_value = 1.5
    m.diffuse_color = tuple(rgba)
    m.use_backface_culling = True  # every mesh is closed
    return m


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def select_only(*objs):
    bpy.ops.object.select_all(action="DESELECT")
    for o in objs:
        o.select_set(True)
    bpy.context.view_layer.objects.active = objs[0]


def apply_modifiers(obj):
    select_only(obj)
    for m in list(obj.modifiers):
        bpy.ops.object.modifier_apply(modifier=m.name)


def skin_mesh(name, points, edges, root=0, subdivide=1):
    """A body drawn as skin-modifier edges: points are (x, y, z, radius) or
    (x, y, z, rx, ry) in game axes. Subdivided once and applied."""
    me = bpy.data.meshes.new(name)
    me.from_pydata([G(*p[:3]) for p in points], edges, [])
    obj = link(bpy.data.objects.new(name, me))
    skin = obj.modifiers.new("Skin", "SKIN")
    skin.branch_smoothing = 0.4
    skin.use_smooth_shade = True
    for i, p in enumerate(points):
        sv = me.skin_vertices[0].data[i]
        sv.radius = (p[3], p[4] if len(p) > 4 else p[3])
        sv.use_root = i == root
    if subdivide:
        sub = obj.modifiers.new("Smooth", "SUBSURF")
        sub.levels = subdivide
        sub.render_levels = subdivide
    apply_modifiers(obj)
    # Relax the creases the skin leaves where branches meet.
    select_only(obj)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.mesh.vertices_smooth(factor=0.5, repeat=2)
    bpy.ops.mesh.normals_make_consistent(inside=False)
    bpy.ops.object.mode_set(mode="OBJECT")
    return obj


def loft(name, path, radii, sides=6, squash=(1.0, 1.0)):
    """A tube along a path of game points, closed at both ends."""
    bm = bmesh.new()
    rings = []
    n = len(path)
    for i, (p, r) in enumerate(zip(path, radii)):
        a = Vector(path[min(i + 1, n - 1)]) - Vector(path[max(i - 1, 0)])
        a.normalize()
        side = Vector((1, 0, 0))
        up = a.cross(side).normalized()
        side = up.cross(a).normalized()
        ring = []
        for k in range(sides):
            t = 2 * math.pi * k / sides
            q = Vector(p) + side * (math.cos(t) * r * squash[0]) + up * (math.sin(t) * r * squash[1])
            ring.append(bm.verts.new(G(*q)))
        rings.append(ring)
    for a, b in zip(rings, rings[1:]):
        for k in range(sides):
            bm.faces.new((a[k], a[(k + 1) % sides], b[(k + 1) % sides], b[k]))
    bm.faces.new(list(reversed(rings[0])))
    bm.faces.new(rings[-1])
    me = bpy.data.meshes.new(name)
    bm.normal_update()
    bm.to_mesh(me)
    bm.free()
    obj = link(bpy.data.objects.new(name, me))
    fix_normals(obj)
    return obj


def fix_normals(obj):
    select_only(obj)
    bpy.ops.object.mode_set(mode="EDIT")
    bpy.ops.mesh.select_all(action="SELECT")
    bpy.ops.mesh.normals_make_consistent(inside=False)
    bpy.ops.object.mode_set(mode="OBJECT")


def ico(name, centre, radius, scale=(1, 1, 1), subdiv=1):
    bm = bmesh.new()
    bmesh.ops.create_icosphere(bm, subdivisions=subdiv, radius=radius)
    for v in bm.verts:
        g = (v.co.x * scale[0], v.co.z * scale[1], -v.co.y * scale[2])
        v.co = G(centre[0] + g[0], centre[1] + g[1], centre[2] + g[2])
    me = bpy.data.meshes.new(name)
    bm.to_mesh(me)
    bm.free()
    return link(bpy.data.objects.new(name, me))


def add_materials(obj, mats):
    """Gives obj the material slots mats (in order); returns name -> slot index."""
    obj.data.materials.clear()
    for m in mats:
        obj.data.materials.append(m)
    return {m.name: i for i, m in enumerate(mats)}


def join(objs, name):
    select_only(*objs)
    bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    return obj


def smooth(obj, on=True):
    for p in obj.data.polygons:
        p.use_smooth = on


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---------------------------------------------------------------------------
# Skeletons. Every bone of a rig lies in a vertical plane along the body (or
# near one), and its roll is set so that its local X axis is the world's
# side axis: a turn about local X is then a pitch in that plane, and the
# pitches of a chain simply add up, which the 2D leg solver below relies on.


class Rig:
    def __init__(self, name, bones):
        """bones: list of (name, head, tail, parent) in game axes, parents first."""
        self.spec = {b[0]: b for b in bones}
        self.order = [b[0] for b in bones]
        arm = bpy.data.armatures.new(name)
        self.obj = link(bpy.data.objects.new(name, arm))
        select_only(self.obj)
        bpy.ops.object.mode_set(mode="EDIT")
        for bname, head, tail, parent in bones:
            eb = arm.edit_bones.new(bname)
            eb.head = G(*head)
            eb.tail = G(*tail)
            y = (eb.tail - eb.head).normalized()
            eb.align_roll(Vector((1, 0, 0)).cross(y))
            if parent:
                eb.parent = arm.edit_bones[parent]
                eb.use_connect = (Vector(head) - Vector(self.spec[parent][2])).length < 1e-6
        bpy.ops.object.mode_set(mode="OBJECT")
        self.rest_angle = {}
        for bname, head, tail, parent in bones:
            self.rest_angle[bname] = math.atan2(tail[1] - head[1], tail[2] - head[2])

    def head2(self, bone):
        h = self.spec[bone][1]
        return (h[2], h[1])

    def length2(self, bone):
        _, h, t, _ = self.spec[bone]
        return math.hypot(t[2] - h[2], t[1] - h[1])

    def fk(self, deltas, root_offset=(0.0, 0.0)):
        """2D forward kinematics in the body's plane: bone -> (head (z, y), summed pitch)."""
        out = {}
        for b in self.order:
            parent = self.spec[b][3]
            hz, hy = self.head2(b)
            if not parent:
                out[b] = ((hz + root_offset[0], hy + root_offset[1]), deltas.get(b, 0.0))
                continue
            (pz, py), pa = out[parent]
            rz, ry = self.head2(parent)
            dz, dy = hz - rz, hy - ry
            c, s = math.cos(pa), math.sin(pa)
            out[b] = ((pz + c * dz - s * dy, py + s * dz + c * dy), pa + deltas.get(b, 0.0))
        return out

    def bind(self, mesh):
        """Automatic (bone heat) weights."""
        select_only(mesh, self.obj)
        bpy.context.view_layer.objects.active = self.obj
        bpy.ops.object.parent_set(type="ARMATURE_AUTO")

    def pin(self, mesh, material_names, bone):
        """Small loose parts (eyes, a nose) move with one bone alone: heat
        weights may miss a part that lies past the end of every bone."""
        slots = {i for i, m in enumerate(mesh.data.materials) if m.name in material_names}
        verts = {v for p in mesh.data.polygons if p.material_index in slots for v in p.vertices}
        for g in mesh.vertex_groups:
            g.remove(list(verts))
        mesh.vertex_groups[bone].add(list(verts), 1.0, "REPLACE")

    def clip(self, name, frames, pose, loop, **extras):
        """Keys pose(t) on every frame 0..frames as action `name`, on its own NLA track.

        pose(t) returns {bone: (pitch, yaw, twist)} in radians (pitch in the
        game's sense: positive lifts a forward-pointing bone) and optionally
        "@root" -> (dz, dy) ground-plane offset of the root in metres."""
        arm = self.obj
        arm.animation_data_create()
        action = bpy.data.actions.new(name)
        action.use_fake_user = True
        arm.animation_data.action = action
        root = self.order[0]
        root_rest = arm.data.bones[root].matrix_local.to_3x3().inverted()
        for f in range(frames + 1):
            t = f / FPS
            p = pose(t)
            for b in self.order:
                pb = arm.pose.bones[b]
                pitch, yaw, twist = p.get(b, (0.0, 0.0, 0.0))
                q = Quaternion((1, 0, 0), -pitch) @ Quaternion((0, 0, 1), yaw) @ Quaternion((0, 1, 0), twist)
                pb.rotation_mode = "QUATERNION"
                pb.rotation_quaternion = q
                pb.keyframe_insert("rotation_quaternion", frame=f, group=b)
            dz, dy = p.get("@root", (0.0, 0.0))
            pb = arm.pose.bones[root]
            pb.location = root_rest @ G(0, dy, dz)
            pb.keyframe_insert("location", frame=f, group=root)
        for fc in action.fcurves:
            for k in fc.keyframe_points:
                k.interpolation = "LINEAR"
        action.frame_range = (0, frames)
        action["loop"] = loop
        for k, v in extras.items():
            action[k] = v
        track = arm.animation_data.nla_tracks.new()
        track.name = name
        track.strips.new(name, 0, action)
        arm.animation_data.action = None
        for pb in arm.pose.bones:
            pb.rotation_quaternion = (1, 0, 0, 0)
            pb.location = (0, 0, 0)


def add_legs(bones, legs_of, side, fore, hind):
    """Appends one side's fore and hind leg chains to bones, each of 4 bones
    (name, head, tail, parent) of which the first names its parent and the
    rest hang on the bone before; records them in legs_of as "F"/"H" + side."""
    for key, chain in (("F", fore), ("H", hind)):
        chain = list(chain)
        for i in range(1, 4):
            chain[i] = chain[i][:3] + (chain[i - 1][0],)
        bones.extend(chain)
        legs_of[key + side] = [b[0] for b in chain]


def chain_adder(pts, edges):
    """A function that appends a chain of skin points to pts, the first joined
    to the point `start`, each next one to the one before."""
    def chain(points, start):
        base = len(pts)
        for k, p in enumerate(points):
            pts.append(p)
            edges.append((start if k == 0 else base + k - 1, base + k))
    return chain


# ---------------------------------------------------------------------------
# Legs: a 4-bone leg (upper, middle, lower, hoof or paw) whose lowest joint
# is placed by two-bone IK, the upper bone swinging part of the way along.


def _upper_joint(rig, fkd, upper):
    """Where the leg's top joint is, and the summed pitch of its parent."""
    parent = rig.spec[upper][3]
    (pz, py), pitch = fkd[parent]
    rz, ry = rig.head2(parent)
    hz, hy = rig.head2(upper)
    c, s = math.cos(pitch), math.sin(pitch)
    return (pz + c * (hz - rz) - s * (hy - ry), py + s * (hz - rz) + c * (hy - ry)), pitch


def _two_bone(start, target, a, b, bend):
    """Angle of the first bone of a two-bone chain from start reaching target."""
    dz, dy = target[0] - start[0], target[1] - start[1]
    d = max(abs(a - b) + 1e-4, min(a + b - 1e-4, math.hypot(dz, dy)))
    alpha = math.acos(max(-1.0, min(1.0, (a * a + d * d - b * b) / (2 * a * d))))
    return math.atan2(dy, dz) + bend * alpha


def _locals(rig, chain, angles, parent_pitch, out):
    acc = parent_pitch
    for bone, a in zip(chain, angles):
        local = a - rig.rest_angle[bone] - acc
        local = math.atan2(math.sin(local), math.cos(local))
        out[bone] = local
        acc += local
    return out


def solve_hind(rig, fkd, bones, target, upper_share=0.45, foot=0.0, out=None):
    """Pitches that put the foot joint of a hind leg (thigh, gaskin, cannon,
    foot) at target (z, y): the thigh swings part of the way towards the
    target, the gaskin and cannon reach it with the hock kept behind."""
    upper, middle, lower, tip = bones
    (sz, sy), parent_pitch = _upper_joint(rig, fkd, upper)
    hz, hy = rig.head2(upper)
    rest_foot = rig.head2(tip)
    rest_dir = math.atan2(rest_foot[1] - hy, rest_foot[0] - hz)
    now_dir = math.atan2(target[1] - sy, target[0] - sz)
    a_upper = rig.rest_angle[upper] + upper_share * (now_dir - rest_dir)
    lu = rig.length2(upper)
    knee = (sz + lu * math.cos(a_upper), sy + lu * math.sin(a_upper))
    b, c = rig.length2(middle), rig.length2(lower)
    a_middle = _two_bone(knee, target, b, c, -1)
    hock = (knee[0] + b * math.cos(a_middle), knee[1] + b * math.sin(a_middle))
    a_lower = math.atan2(target[1] - hock[1], target[0] - hock[0])
    return _locals(rig, bones, (a_upper, a_middle, a_lower, rig.rest_angle[tip] + foot), parent_pitch,
                   {} if out is None else out)


def solve_fore(rig, fkd, bones, target, knee=0.0, foot=0.0, out=None):
    """Pitches that put the foot joint of a foreleg (upper arm, forearm,
    cannon, foot) at target: the knee is held at `knee` from its rest bend
    (0 in stance: a foreleg on the ground is a straight column, it gives at
    the shoulder and elbow) and the upper arm and elbow reach the target."""
    upper, middle, lower, tip = bones
    (sz, sy), parent_pitch = _upper_joint(rig, fkd, upper)
    a, b, c = rig.length2(upper), rig.length2(middle), rig.length2(lower)
    bend = rig.rest_angle[lower] - rig.rest_angle[middle] + knee
    vz, vy = b + c * math.cos(bend), c * math.sin(bend)
    reach, offset = math.hypot(vz, vy), math.atan2(vy, vz)
    a_upper = _two_bone((sz, sy), target, a, reach, -1)
    elbow = (sz + a * math.cos(a_upper), sy + a * math.sin(a_upper))
    a_middle = math.atan2(target[1] - elbow[1], target[0] - elbow[0]) - offset
    return _locals(rig, bones, (a_upper, a_middle, a_middle + bend, rig.rest_angle[tip] + foot), parent_pitch,
                   {} if out is None else out)


def legs_pose(rig, legs, body, offset, feet):
    """A pose: body pitches, root offset (dz, dy) and feet {leg: (dz, lift, foot
    pitch[, knee])} moved from their rest places; legs maps "FL", "HR"... to
    their 4 bones, fore to hind."""
    out = {b: (a, 0.0, 0.0) for b, a in body.items()}
    fkd = rig.fk(body, offset)
    for leg, foot in feet.items():
        dz, lift, foot_pitch = foot[:3]
        rz, ry = rig.head2(legs[leg][3])
        target = (rz + dz, ry + lift)
        if leg[0] == "F":
            pitches = solve_fore(rig, fkd, legs[leg], target, knee=foot[3] if len(foot) > 3 else 0.0, foot=foot_pitch)
        else:
            pitches = solve_hind(rig, fkd, legs[leg], target, foot=foot_pitch)
        for b, a in pitches.items():
            out[b] = (a, 0.0, 0.0)
    out["@root"] = offset
    return out


def add(pose, bone, pitch=0.0, yaw=0.0, twist=0.0):
    p, y, t = pose.get(bone, (0.0, 0.0, 0.0))
    pose[bone] = (p + pitch, y + yaw, t + twist)


def footfalls(phases):
    """When each foot touches down, as a fraction of the cycle (0 its start)."""
    return {leg: round(off % 1.0, 4) for leg, off in sorted(phases.items())}


def smoothstep(u):
    u = max(0.0, min(1.0, u))
    return u * u * (3 - 2 * u)


def gait_foot(phase, duty, stride, lift):
    """Foot path over one cycle: on the ground moving back by `stride` while
    phase < duty, then lifted forward. Returns (dz, height, swing progress or -1)."""
    phase %= 1.0
    if phase < duty:
        return stride / 2 - stride * phase / duty, 0.0, -1.0
    u = (phase - duty) / (1 - duty)
    return -stride / 2 + stride * smoothstep(u), lift * math.sin(math.pi * u), u


# ---------------------------------------------------------------------------
# Export


def export(path, skinned, scene_extras=None):
    if scene_extras:
        for k, v in scene_extras.items():
            bpy.context.scene[k] = v
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        export_apply=True,
        export_animations=skinned,
        export_skins=skinned,
        export_nla_strips=True,
        export_force_sampling=True,
        export_optimize_animation_size=True,
        export_def_bones=False,
        export_reset_pose_bones=True,
        export_cameras=False,
        export_lights=False,
        export_extras=True,
        export_colors=False,
        export_texcoords=False,
        export_tangents=False,
        export_morph=False,
        export_yup=True,
        export_materials="EXPORT",
    )


def report(obj, rig=None):
    tris = triangles(obj)
    print("model: %s triangles=%d vertices=%d joints=%d" % (
        obj.name, tris, len(obj.data.vertices), len(rig.order) if rig else 0))
