#!/usr/bin/env python3
"""Local configuration server for playing and testing the publisher services.

Serves a folder laid out like the publisher's server, on 127.0.0.1 only:

  AdsMediation/<app id>.json       ad document
  OrtoAnalytics/<app id>.json      analytics document
  CrossPromotion/groups.json       {"<app id>": "Group1", ...}   group query answers
  CrossPromotion/enabled.json      {"<app id>": "1", ...}        switch answers ("0" when absent)
  CrossPromotion/MoreApps.json     {"Group1": ["<package>", ...], ...}
  CrossPromotion/Icons/<package>.png, Interstitials/<package>.jpg, Banner/<package>.jpg

A picture missing from the folder is drawn on the fly (a PNG in a colour of
its own per package), so the sample needs no binary files.

  python3 tools/config-server/config_server.py --root tools/config-server/sample --port 8765
  hoofbeat --domain TARVO_DOT_COM --domain-url TARVO_DOT_COM=http://127.0.0.1:8765/
"""

import argparse
import hashlib
import json
import os
import struct
import sys
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PICTURE_FOLDERS = ("Icons", "Interstitials", "Banner")


def placeholder_png(name, size=64):
    digest = hashlib.sha256(name.encode("utf-8")).digest()
    r, g, b = digest[0], digest[1], digest[2]
    rows = b"".join(b"\x00" + bytes((r, g, b)) * size for _ in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) +
            chunk(b"IEND", b""))


class Handler(BaseHTTPRequestHandler):
    root = "."

    def log_message(self, fmt, *args):
        sys.stderr.write("config-server: " + (fmt % args) + "\n")

    def send(self, status, body, kind="application/json"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(status)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        # The web build fetches from the page's own origin: every answer is public.
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(body)

    def file_under_root(self, relative):
        # Refuse anything that would leave the served folder.
        full = os.path.realpath(os.path.join(self.root, relative))
        root = os.path.realpath(self.root)
        if full != root and not full.startswith(root + os.sep):
            return None
        return full

    def read_json(self, relative, default):
        path = self.file_under_root(relative)
        try:
            with open(path, "r", encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError, TypeError):
            return default

    def do_GET(self):
        url = urllib.parse.urlsplit(self.path)
        query = urllib.parse.parse_qs(url.query)
        parts = [urllib.parse.unquote(p) for p in url.path.split("/") if p]
        if any(p in (".", "..") or "/" in p or "\\" in p for p in parts):
            return self.send(400, "bad path", "text/plain")
        if len(parts) == 2 and parts[0] == "CrossPromotion" and parts[1].endswith(".php"):
            app = query.get("unique_identifier", [""])[0]
            if parts[1] == "GroupsController.php":
                groups = self.read_json("CrossPromotion/groups.json", {})
                return self.send(200, str(groups.get(app, "")), "text/plain")
            if parts[1] == "EnableController.php":
                enabled = self.read_json("CrossPromotion/enabled.json", {})
                return self.send(200, str(enabled.get(app, "0")), "text/plain")
            return self.send(404, "unknown controller", "text/plain")
        relative = os.path.join(*parts) if parts else ""
        path = self.file_under_root(relative)
        if path and os.path.isfile(path):
            with open(path, "rb") as f:
                data = f.read()
            kind = "application/json" if path.endswith(".json") else (
                "image/png" if path.endswith(".png") else "image/jpeg")
            return self.send(200, data, kind)
        if len(parts) == 3 and parts[0] == "CrossPromotion" and parts[1] in PICTURE_FOLDERS:
            package = os.path.splitext(parts[2])[0]
            return self.send(200, placeholder_png(parts[1] + "/" + package), "image/png")
        return self.send(404, "not found", "text/plain")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "sample"))
    parser.add_argument("--port", type=int, default=8765)
    args = parser.parse_args()
    Handler.root = args.root
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    print("config-server: serving %s on http://127.0.0.1:%d/" % (args.root, server.server_address[1]), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


if __name__ == "__main__":
    main()
