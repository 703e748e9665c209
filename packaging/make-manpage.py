#!/usr/bin/env python3
"""Writes the game's manual page (section 6) from what `hoofbeat --help` says,
so the page lists exactly the options of the build it ships with.

    make-manpage.py HOOFBEAT OUT.6 --version V --content DIR [--replace FROM=TO ...]

--content is the content folder of the installed game, named under FILES;
--replace rewrites text of the help (the build folder's content path becomes
the installed one).
"""
import argparse
import re
import subprocess
import sys

DESCRIPTION = """\
Hoofbeat is a single-player third-person horse game. You steer a horse through
numbered missions: pick up a cart and bring it home, collect health and wood,
find your mate, rescue a trapped friend and wear down enemies, under time
limits, objectives and cutscenes. Won missions pay cash and unlock the next
level; cash buys horses in the character shop.

Without options the game opens a window where a display is available (the
X11 DISPLAY or WAYLAND_DISPLAY variable is set) and runs headless otherwise."""


def roff(text, minus=False):
    """Plain text as roff: backslashes and line-leading dots escaped, and the
    hyphens of options (or all of them, `minus`) written as minus signs, so
    that what is copied from the page can be typed."""
    text = text.replace("\\", "\\e")
    if minus:
        text = text.replace("-", "\\-")
    else:
        text = re.sub(r"(?<![^\s(])--?\w[\w-]*", lambda m: m.group(0).replace("-", "\\-"), text)
    return "\n".join("\\&" + line if line[:1] in (".", "'") else line for line in text.split("\n"))


def flag_roff(flag):
    """'-h, --help' or '--scene NAME' as bold flags and italic arguments."""
    out = []
    for part in flag.split(", "):
        name, _, arg = part.partition(" ")
        item = "\\fB" + roff(name, minus=True) + "\\fR"
        if arg:
            item += " \\fI" + roff(arg) + "\\fR"
        out.append(item)
    return ", ".join(out)


def parse_help(text):
    """The usage line, the options as (flag, meaning) and the closing lines."""
    lines = text.rstrip("\n").split("\n")
    if not lines or not lines[0].startswith("Usage: "):
        sys.exit("make-manpage: the help does not start with a usage line")
    options, notes = [], []
    for line in lines[1:]:
        m = re.match(r"^  (\S(?:.*?\S)?)\s{2,}(\S.*)$", line)
        if m and not notes:
            options.append((m.group(1), m.group(2)))
        elif line.strip():
            notes.append(line.strip())
    if not options:
        sys.exit("make-manpage: the help lists no options")
    return lines[0][len("Usage: "):], options, " ".join(notes)


def page(version, usage, options, notes, content):
    out = [
        '.TH HOOFBEAT 6 "" "hoofbeat %s" "Games"' % roff(version),
        ".SH NAME",
        "hoofbeat \\- third-person horse game of missions",
        ".SH SYNOPSIS",
        ".B hoofbeat",
        roff(usage.split(" ", 1)[1]) if " " in usage else "",
        ".SH DESCRIPTION",
    ]
    for para in DESCRIPTION.split("\n\n"):
        out += [roff(para), ".PP"]
    out.pop()
    out.append(".SH OPTIONS")
    for flag, meaning in options:
        out += [".TP", flag_roff(flag), roff(meaning)]
    out += [
        ".SH ENVIRONMENT",
        roff(notes),
        ".TP",
        "\\fBXDG_DATA_HOME\\fR",
        "Where the data folder is made when \\fB\\-\\-data\\-dir\\fR is not given.",
        ".TP",
        "\\fBDISPLAY\\fR, \\fBWAYLAND_DISPLAY\\fR",
        "When neither is set the game runs headless.",
        ".SH FILES",
        ".TP",
        "\\fI$XDG_DATA_HOME/hoofbeat/\\fR (else \\fI~/.local/share/hoofbeat/\\fR)",
        roff("The data folder: saved progress and settings, and the log hoofbeat.log. "
             "Removing the game leaves it in place."),
        ".TP",
        "\\fI" + roff(content) + "\\fR",
        "The game's content: scenes, prefabs, resources, sounds and pictures.",
    ]
    return "\n".join(line for line in out if line != "") + "\n"


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("binary")
    p.add_argument("out")
    p.add_argument("--version", required=True)
    p.add_argument("--content", required=True)
    p.add_argument("--replace", action="append", default=[], metavar="FROM=TO")
    a = p.parse_args()
    # A clean environment: HOOFBEAT_ variables must not leak into the page.
    help_text = subprocess.run([a.binary, "--help"], check=True, capture_output=True, text=True, env={}).stdout
    for pair in a.replace:
        old, sep, new = pair.partition("=")
        if not sep or not old:
            sys.exit("make-manpage: --replace wants FROM=TO, got " + pair)
        help_text = help_text.replace(old, new)
    usage, options, notes = parse_help(help_text)
    with open(a.out, "w", encoding="utf-8") as f:
        f.write(page(a.version, usage, options, notes, a.content))


if __name__ == "__main__":
    main()
