#!/usr/bin/env python3
"""Turns the compiler's page (hoofbeat.html/.js/.wasm/.data in SRC) into the
page that is served, in OUT:

- the code, the content and the page's script under content-hashed names
  (hoofbeat.<hash>.wasm ...), so a server may keep them cached for good;
- hoofbeat.html loading them itself, so its progress counts every byte and
  the code compiles while it streams;
- a web app manifest, icons and a favicon (drawn by packaging/make-icon.py);
- sw.js, the service worker that keeps this version for an offline start;
- beside every file that compresses, its .gz and .br (when brotli is there),
  for a server that sends them as they are (scripts/serve-web does).

    finish-page.py SRC OUT
"""
import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
HASHED = re.compile(r"^hoofbeat\.[0-9a-f]{12}\.(js|wasm|data)$")
ICON_SIZES = (32, 192, 512)


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def replace_once(text, old, new, what):
    if text.count(old) != 1:
        sys.exit(f"finish-page: expected one {old!r} in {what}, found {text.count(old)}")
    return text.replace(old, new)


def compress(path):
    data = open(path, "rb").read()
    with open(path + ".gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
    if shutil.which("brotli"):
        subprocess.run(["brotli", "-f", "-q", "11", "-o", path + ".br", path], check=True)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    src, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    # What an earlier build left here goes; nothing else in OUT is ours.
    for name in os.listdir(out):
        base = re.sub(r"\.(gz|br)$", "", name)
        if HASHED.match(base) or base in ("hoofbeat.html", "sw.js", "hoofbeat.webmanifest", "hoofbeat.js", "hoofbeat.wasm", "hoofbeat.data"):
            os.remove(os.path.join(out, name))

    read = lambda name: open(os.path.join(src, name), "rb").read()
    files = {}

    def place(kind, data):
        name = f"hoofbeat.{digest(data)}.{kind}"
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
        files[kind] = {"url": name, "size": len(data)}
        return name

    wasm_name = place("wasm", read("hoofbeat.wasm"))
    data_name = place("data", read("hoofbeat.data"))
    js = read("hoofbeat.js").decode("utf-8")
    js = replace_once(js, 'wasmBinaryFile="hoofbeat.wasm"', f'wasmBinaryFile="{wasm_name}"', "the script")
    js = replace_once(js, 'REMOTE_PACKAGE_BASE="hoofbeat.data"', f'REMOTE_PACKAGE_BASE="{data_name}"', "the script")
    js_name = place("js", js.encode("utf-8"))

    # The icons: the installed game's own, at the sizes a browser asks for.
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    want = []
    for size in ICON_SIZES:
        path = os.path.join(icons, f"icon-{size}.png")
        if not os.path.exists(path):
            want += [str(size), path]
    if want:
        subprocess.run([sys.executable, os.path.join(ROOT, "packaging", "make-icon.py"), *want], check=True)

    version = digest((wasm_name + data_name + js_name).encode())
    manifest = {
        "name": "Hoofbeat",
        "short_name": "Hoofbeat",
        "description": "Ride a horse through the missions of the valley.",
        "start_url": "hoofbeat.html",
        "scope": "./",
        "display": "fullscreen",
        "orientation": "landscape",
        "background_color": "#12171f",
        "theme_color": "#12171f",
        "icons": [{"src": f"icons/icon-{s}.png", "sizes": f"{s}x{s}", "type": "image/png",
                   "purpose": "any"} for s in ICON_SIZES if s >= 192],
    }
    with open(os.path.join(out, "hoofbeat.webmanifest"), "w") as f:
        json.dump(manifest, f, indent=2)
        f.write("\n")

    kept = ["hoofbeat.html", "hoofbeat.webmanifest", js_name, wasm_name, data_name] + \
        [f"icons/icon-{s}.png" for s in ICON_SIZES]
    worker = open(os.path.join(HERE, "sw.js"), encoding="utf-8").read()
    worker = replace_once(worker, "/*HB_VERSION*/''", json.dumps(version), "sw.js")
    worker = replace_once(worker, "/*HB_FILES*/[]", json.dumps(kept), "sw.js")
    with open(os.path.join(out, "sw.js"), "w", encoding="utf-8") as f:
        f.write(worker)

    html = read("hoofbeat.html").decode("utf-8")
    html = replace_once(html, '<script async type="text/javascript" src="hoofbeat.js"></script>', "", "the page")
    files["version"] = version
    html = replace_once(html, "/*HB_FILES*/null", json.dumps(files), "the page")
    html = replace_once(html, "<!--HB_PRELOAD-->", f'<link rel="preload" href="{js_name}" as="script">', "the page")
    with open(os.path.join(out, "hoofbeat.html"), "w", encoding="utf-8") as f:
        f.write(html)

    for name in [js_name, wasm_name, data_name, "hoofbeat.html", "sw.js", "hoofbeat.webmanifest"]:
        compress(os.path.join(out, name))
    total = sum(os.path.getsize(os.path.join(out, n)) for n in kept)
    print(f"finish-page: version {version}, {total} bytes in {out}")


if __name__ == "__main__":
    main()
