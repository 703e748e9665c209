"""The static set pieces: three kinds of tree, a fence segment, the barn and the
cottage. Low-poly, flat-shaded, one flat colour per material, no skin.

    blender -b --factory-startup -P tools/models/props.py -- OUT_DIR
"""
import math
import os
import sys

import bmesh
import bpy

sys.dont_write_bytecode = True  # no __pycache__ in the tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as C  # noqa: E402

OUT_DIR, _ = C.out_path()

BARK = (0.4, 0.27, 0.15, 1)
SNOW = (0.95, 0.96, 1.0, 1)
# The crowns' upward faces are a material of their own, "Tops": the colour
# of the leaves in the file, snow in the "winter" coat.
TOPS_FACING = 0.4  # the least upward part of a face's normal that holds snow
WOOD = (0.5, 0.36, 0.22, 1)


def jitter(i, k, amount):
    """A fixed wobble per vertex (no random generator: the files must come out the same)."""
    h = math.sin(i * 12.9898 + k * 78.233) * 43758.5453
    return (h - math.floor(h) - 0.5) * 2 * amount


class Builder:
    def __init__(self):
        self.bm = bmesh.new()
        self.mats = []

    def slot(self, name, rgba):
        for i, (n, _) in enumerate(self.mats):
            if n == name:
                return i
        self.mats.append((name, rgba))
        return len(self.mats) - 1

    def face(self, pts, mat, inside=None):
        """A face; given a point `inside` the part it bounds, turned to face away from it
        (each face has vertices of its own, so nothing could tell its outside later)."""
        f = self.bm.faces.new([self.bm.verts.new(C.G(*p)) for p in pts])
        f.material_index = mat
        if inside is not None:
            f.normal_update()
            if f.normal.dot(f.calc_center_median() - C.G(*inside)) < 0:
                f.normal_flip()
        return f

    def box(self, lo, hi, mat):
        """An axis box from lo to hi (game axes)."""
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        c = [(x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (x0, y0, z1),
             (x0, y1, z0), (x1, y1, z0), (x1, y1, z1), (x0, y1, z1)]
        quads = [(0, 3, 2, 1), (4, 5, 6, 7), (0, 1, 5, 4), (1, 2, 6, 5), (2, 3, 7, 6), (3, 0, 4, 7)]
        mid = ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2)
        for q in quads:
            self.face([c[i] for i in q], mat, mid)

    def prism(self, base, top, y0, y1, mat, sides, cap=True, at=(0.0, 0.0), turn=0.0, top_cap=None):
        """A tapered prism (trunk, post, cone when top is 0) standing on y0 at (x, z)."""
        def ring(r, y):
            return [(at[0] + r * math.cos(turn + 2 * math.pi * k / sides), y,
                     at[1] + r * math.sin(turn + 2 * math.pi * k / sides)) for k in range(sides)]

        mid = (at[0], (y0 + y1) / 2, at[1])
        ring0 = ring(base, y0)
        if top <= 0:
            for k in range(sides):
                self.face([ring0[k], (at[0], y1, at[1]), ring0[(k + 1) % sides]], mat, mid)
        else:
            ring1 = ring(top, y1)
            for k in range(sides):
                n = (k + 1) % sides
                self.face([ring0[k], ring1[k], ring1[n], ring0[n]], mat, mid)
            if cap if top_cap is None else top_cap:
                self.face(ring1, mat, mid)
        if cap:
            self.face(list(reversed(ring0)), mat, mid)

    def blob(self, centre, radius, mat, seed, squash=1.0, top=None):
        """A lumpy ball: an icosphere pushed in and out a little per vertex;
        the faces that look up take the material `top` when given."""
        tmp = bmesh.new()
        bmesh.ops.create_icosphere(tmp, subdivisions=2, radius=1.0)
        tmp.normal_update()
        index = {}
        for i, v in enumerate(tmp.verts):
            r = radius * (1 + jitter(i, seed, 0.14))
            g = (v.co.x * r, v.co.z * r * squash, -v.co.y * r)
            index[v] = self.bm.verts.new(C.G(centre[0] + g[0], centre[1] + g[1], centre[2] + g[2]))
        for f in tmp.faces:
            nf = self.bm.faces.new([index[v] for v in f.verts])
            nf.material_index = top if top is not None and f.normal.z > TOPS_FACING else mat
        tmp.free()

    def finish(self, name):
        me = bpy.data.meshes.new(name)
        self.bm.to_mesh(me)
        self.bm.free()
        obj = C.link(bpy.data.objects.new(name, me))
        slots = [p.material_index for p in me.polygons]
        C.add_materials(obj, [C.material(n, c, roughness=0.95) for n, c in self.mats])
        for p, i in zip(me.polygons, slots):
            p.material_index = i
        C.smooth(obj, False)
        return obj


def save(name, obj):
    path = os.path.join(OUT_DIR, name + ".glb")
    C.report(obj)
    tops = any(m.name == "Tops" for m in obj.data.materials)
    C.export(path, False, {"coats": {"winter": {"Tops": SNOW}}} if tops else None)


def tree_oak():
    b = Builder()
    green = (0.2, 0.45, 0.2, 1)
    bark, leaf, tops = b.slot("Bark", BARK), b.slot("Leaves", green), b.slot("Tops", green)
    b.prism(0.32, 0.2, 0.0, 3.4, bark, 6)
    b.prism(0.09, 0.04, 2.4, 3.6, bark, 4)
    b.blob((0, 4.2, 0), 1.6, leaf, 1, 0.9, top=tops)
    b.blob((0.3, 5.3, -0.2), 1.05, leaf, 2, top=tops)
    b.blob((-0.9, 4.0, 0.5), 0.9, leaf, 3, top=tops)
    b.blob((0.9, 3.9, 0.6), 0.85, leaf, 4, top=tops)
    return b.finish("TreeOak")


def tree_pine():
    b = Builder()
    green = (0.16, 0.38, 0.2, 1)
    bark, leaf, tops = b.slot("Bark", BARK), b.slot("Needles", green), b.slot("Tops", green)
    b.prism(0.25, 0.15, 0.0, 2.2, bark, 6)
    for i, (r, y0, y1) in enumerate(((2.0, 1.6, 4.2), (1.6, 3.2, 5.4), (1.2, 4.5, 6.4), (0.75, 5.6, 7.2))):
        # Each cone in two: the skirt, and the point above it that holds snow
        # (most of the cone: the tier above hides its tip).
        k = 0.7
        mid = y0 + (1 - k) * (y1 - y0)
        b.prism(r, r * k, y0, mid, leaf, 7, top_cap=False)
        b.prism(r * k, 0.0, mid, y1, tops, 7, cap=False)
    return b.finish("TreePine")


def tree_birch():
    b = Builder()
    bark, dark, leaf = b.slot("Bark", (0.88, 0.86, 0.8, 1)), b.slot("BarkDark", (0.2, 0.18, 0.16, 1)), \
        b.slot("Leaves", (0.25, 0.52, 0.22, 1))
    tops = b.slot("Tops", (0.25, 0.52, 0.22, 1))
    b.prism(0.2, 0.13, 0.0, 4.2, bark, 6)
    for y in (0.9, 1.9, 3.0):
        b.prism(0.205, 0.2, y, y + 0.12, dark, 6, cap=False)
    b.blob((0, 4.6, 0), 1.3, leaf, 5, 1.3, top=tops)
    b.blob((0.4, 5.8, 0.1), 0.8, leaf, 6, top=tops)
    b.blob((-0.6, 4.1, -0.3), 0.8, leaf, 7, top=tops)
    return b.finish("TreeBirch")


def fence():
    # 3 m along z, posts at both ends: segments laid end to end share posts.
    b = Builder()
    wood = b.slot("Wood", WOOD)
    for z in (-1.5, 1.5):
        b.box((-0.075, 0.0, z - 0.075), (0.075, 1.2, z + 0.075), wood)
        # A pointed cap whose base is the post's square top.
        b.prism(0.075 * math.sqrt(2), 0.0, 1.2, 1.32, wood, 4, cap=False, at=(0.0, z), turn=math.pi / 4)
    for y in (0.5, 1.0):
        b.box((-0.04, y - 0.06, -1.5), (0.04, y + 0.06, 1.5), wood)
    return b.finish("Fence")


def gable(b, w, d, wall, ridge, mat, front_z, back_z):
    """The two end triangles of a gable roof."""
    for z, order in ((front_z, (0, 1, 2)), (back_z, (2, 1, 0))):
        tri = [(-w, wall, z), (0, ridge, z), (w, wall, z)]
        b.face([tri[i] for i in order], mat, (0, wall, 0))


def roof(b, w, d, wall, ridge, over, thick, mat):
    """Two roof slabs from the eaves (a little past the walls) to the ridge."""
    slope = (ridge - wall) / w
    ex = w + over
    ey = wall - over * slope
    for sx in (1, -1):
        pts = [(sx * ex, ey, -d - over), (0, ridge, -d - over), (0, ridge, d + over), (sx * ex, ey, d + over)]
        top = [(x, y + thick, z) for x, y, z in pts]
        if sx < 0:
            pts, top = pts[::-1], top[::-1]
        inside = tuple(sum(p[k] for p in pts + top) / 8 for k in range(3))
        b.face(top, mat, inside)
        b.face(pts[::-1], mat, inside)
        for i in range(4):
            j = (i + 1) % 4
            b.face([pts[i], pts[j], top[j], top[i]], mat, inside)


def barn():
    # The stable's footprint: 16 m wide, 14 deep, 6 m walls, a 6 m door in the front (-z) wall.
    b = Builder()
    wall, roofm, trim = b.slot("Walls", (0.7, 0.5, 0.3, 1)), b.slot("Roof", (0.66, 0.2, 0.16, 1)), \
        b.slot("Trim", (0.95, 0.92, 0.85, 1))
    t, w, d, h = 0.3, 8.0, 7.0, 6.0
    b.box((-w - t, 0, d - t), (w + t, h, d + t), wall)
    for sx in (1, -1):
        b.box((sx * w - t, 0, -d), (sx * w + t, h, d), wall)
        b.box((sx * 3.0, 0, -d - t), (sx * (w + t), h, -d + t), wall)
        # Door leaves swung open against the front wall, each with its white cross.
        x0, x1 = sorted((sx * 3.0, sx * 6.0))
        b.box((x0, 0.05, -d - t - 0.15), (x1, 5.0, -d - t), wall)
        b.box((x0, 0.05, -d - t - 0.22), (x1, 0.3, -d - t - 0.15), trim)
        b.box((x0, 4.75, -d - t - 0.22), (x1, 5.0, -d - t - 0.15), trim)
        b.box((x0, 2.4, -d - t - 0.22), (x1, 2.65, -d - t - 0.15), trim)
        # Corner boards.
        for z in (-d - t, d + t):
            b.box((sx * (w + t) - 0.2, 0, z - 0.2), (sx * (w + t) + 0.2, h, z + 0.2), trim)
    b.box((-3.0, 5.0, -d - t - 0.05), (3.0, h, -d + t), trim)   # lintel
    b.box((-3.1, 0, -d - t - 0.1), (-2.9, 5.0, -d + t), trim)
    b.box((2.9, 0, -d - t - 0.1), (3.1, 5.0, -d + t), trim)
    ridge = h + 3.9
    gable(b, w + t, d, h, ridge, wall, -d - t, d + t)
    roof(b, w + t, d + t, h, ridge, 0.6, 0.25, roofm)
    # Hay loft door in the front gable.
    b.box((-1.0, 6.6, -d - t - 0.1), (1.0, 8.4, -d - t), trim)
    return b.finish("Barn")


def cottage():
    # 8 m wide, 6 deep, an open doorway in the front (-z) wall under the wall plate.
    b = Builder()
    wall, roofm, timber = b.slot("Walls", (0.93, 0.88, 0.75, 1)), b.slot("Roof", (0.42, 0.28, 0.22, 1)), \
        b.slot("Timber", (0.4, 0.27, 0.15, 1))
    glass, stone = b.slot("Windows", (0.3, 0.42, 0.52, 1)), b.slot("Stone", (0.52, 0.5, 0.47, 1))
    w, d, h, t = 4.0, 3.0, 3.2, 0.2
    plate = h - 0.25            # the wall plate's underside: the doorway's head
    door = 0.96                 # half the doorway's width (2.4 m once the mission stretches the house)
    # Walls of some thickness, so the doorway shows a room behind it.
    b.box((-w, 0, d - t), (w, plate, d), wall)
    for sx in (1, -1):
        x0, x1 = sorted((sx * w, sx * (w - t)))
        b.box((x0, 0, -d + t), (x1, plate, d - t), wall)
        x0, x1 = sorted((sx * door, sx * w))
        b.box((x0, 0, -d), (x1, plate, -d + t), wall)
    # The stone plinth round the outside, open at the door.
    b.box((-w - 0.1, 0, d), (w + 0.1, 0.4, d + 0.1), stone)
    for sx in (1, -1):
        x0, x1 = sorted((sx * w, sx * (w + 0.1)))
        b.box((x0, 0, -d - 0.1), (x1, 0.4, d), stone)
        x0, x1 = sorted((sx * (door + 0.12), sx * w))
        b.box((x0, 0, -d - 0.1), (x1, 0.4, -d), stone)
    for sx in (1, -1):
        for z in (-d, d):
            b.box((sx * w - 0.15, 0, z - 0.15), (sx * w + 0.15, h, z + 0.15), timber)
        # Door posts, lining the reveal through the wall.
        x0, x1 = sorted((sx * door, sx * (door + 0.12)))
        b.box((x0, 0, -d - 0.1), (x1, plate, -d + t + 0.02), timber)
    # The wall plate, also the room's ceiling.
    b.box((-w - 0.1, plate, -d - 0.1), (w + 0.1, h, d + 0.1), timber)
    ridge = h + 3.0
    gable(b, w, d, h, ridge, wall, -d, d)
    roof(b, w, d, h, ridge, 0.5, 0.2, roofm)
    # Windows on the front, the back and the ends.
    for x in (-2.5, 2.5):
        b.box((x - 0.6, 1.2, -d - 0.06), (x + 0.6, 2.2, -d), glass)
        b.box((x - 0.7, 1.1, -d - 0.1), (x + 0.7, 1.2, -d), timber)
        b.box((x - 0.6, 1.2, d), (x + 0.6, 2.2, d + 0.06), glass)
    for sx in (1, -1):
        x0, x1 = sorted((sx * w, sx * (w + 0.06)))
        b.box((x0, 1.2, -0.6), (x1, 2.2, 0.6), glass)
    b.box((2.0, h + 1.0, 0.8), (2.8, ridge + 0.6, 1.6), stone)   # chimney
    return b.finish("Cottage")


for name, make in (("tree_oak", tree_oak), ("tree_pine", tree_pine), ("tree_birch", tree_birch),
                   ("fence", fence), ("barn", barn), ("cottage", cottage)):
    C.reset()
    save(name, make())
