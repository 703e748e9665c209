#!/usr/bin/env python3
"""Prints the figures of .glb models: joints, clips (seconds, loop), triangles,
bytes, materials. Plain Python, no Blender.

usage: figures.py FILE.glb... [--json]
"""
import json
import os
import struct
import sys


def read_glb(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, version, length = struct.unpack_from("<4sII", data, 0)
    if magic != b"glTF" or version != 2 or length != len(data):
        raise ValueError("%s: not a glTF 2.0 binary" % path)
    doc, binary, at = None, b"", 12
    while at < length:
        size, kind = struct.unpack_from("<I4s", data, at)
        chunk = data[at + 8:at + 8 + size]
        if kind == b"JSON":
            doc = json.loads(chunk.decode("utf-8"))
        elif kind == b"BIN\0":
            binary = chunk
        at += 8 + size
    if doc is None:
        raise ValueError("%s: no JSON chunk" % path)
    return doc, binary


def accessor_max(doc, index):
    return doc["accessors"][index].get("max", [0])[0]


def figures(path):
    doc, binary = read_glb(path)
    tris = 0
    for m in doc.get("meshes", []):
        for p in m["primitives"]:
            if p.get("mode", 4) != 4:
                raise ValueError("%s: primitive not made of triangles" % path)
            count = doc["accessors"][p["indices"]]["count"] if "indices" in p else \
                doc["accessors"][p["attributes"]["POSITION"]]["count"]
            tris += count // 3
    joints = [doc["nodes"][j]["name"] for s in doc.get("skins", []) for j in s["joints"]]
    clips = []
    for a in doc.get("animations", []):
        length = max(accessor_max(doc, s["input"]) for s in a["samplers"])
        clips.append({"name": a["name"], "seconds": round(length, 4),
                      "loop": bool(a.get("extras", {}).get("loop", False)), "extras": a.get("extras", {})})
    mats = [m["name"] for m in doc.get("materials", [])]
    return {"file": os.path.basename(path), "joints": joints, "clips": clips, "triangles": tris,
            "bytes": os.path.getsize(path), "materials": mats, "extras": doc.get("scenes", [{}])[0].get("extras", {})}


def main(argv):
    as_json = "--json" in argv
    paths = [a for a in argv if a != "--json"]
    rows = [figures(p) for p in paths]
    if as_json:
        print(json.dumps(rows, indent=1))
        return 0
    print("| file | joints | clips (name seconds loop) | triangles | bytes |")
    print("|---|---|---|---|---|")
    total = 0
    for r in rows:
        clips = ", ".join("%s %.3g s%s" % (c["name"], c["seconds"], " loop" if c["loop"] else "") for c in r["clips"])
        print("| %s | %d | %s | %d | %d |" % (r["file"], len(r["joints"]), clips or "-", r["triangles"], r["bytes"]))
        total += r["bytes"]
    print("| all | | | %d | %d |" % (sum(r["triangles"] for r in rows), total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
