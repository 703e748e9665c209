#!/usr/bin/env python3
"""Builds the front-end scenes: content/scenes/Splash.json and Consent.json
(the start of the app, with the publisher services and the sound manager
that live for the whole run) and MainMenu.json (the menu hub with every
panel), and the build order content/scenes/build.json. Run
`python3 tools/content/make_menu_scenes.py` from the repository root and
commit the scenes with the script.

Other features add their objects to these scenes without touching this file:
a module in tools/content/scene_parts/ may define `start_scene(scene)`,
`consent_scene(scene)` and `main_menu(scene)`; each is called with the
finished scene (see Scene below) and may add objects, buttons and field
values. Modules run in file-name order.
"""

import glob
import importlib.util
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay_scene as gp  # noqa: E402  (the scene-file building blocks)

from make_gameplay_scene import (  # noqa: E402
    BLUE, CREAM, GOLD, GREEN, INK, RED, STRETCH, WOOD, button, call, centre, comp, image, label, obj, rect)

ROOT = gp.ROOT
SCENES = os.path.join(ROOT, "content", "scenes")
PARTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scene_parts")

C = "/Canvas"
REG = "/Scripts#SharedContent"
MM = C + "/MainMenuPanel"
MODES = C + "/GameModesPanel"
BUS = C + "/BusPanel"
TRACK = C + "/TrackPanel"
LS = C + "/LevelSelectionPanel"
SET = "/Scripts#SettingExitController"
RUMG = "/Scripts#RUMGController"
CASH = C + "/TopBar/Cash/Value#Text"

LEVEL_PAGES = [range(0, 4), range(4, 8), range(8, gp.LEVELS)]  # the last page holds the rest
BUSES = [("Meadow Runner", 0, (0.3, 0.55, 0.3, 1)), ("Valley Coach", 500, (0.22, 0.45, 0.75, 1)),
         ("Royal Carriage", 1200, (0.7, 0.25, 0.55, 1)), ("Golden Express", 2500, (0.9, 0.65, 0.15, 1))]
TRACKS = [("Lane", (0.55, 0.42, 0.25, 1)), ("Forest", (0.2, 0.45, 0.22, 1)), ("Lakeside", (0.25, 0.5, 0.7, 1)),
          ("Hills", (0.55, 0.55, 0.35, 1))]
SEASONS = ["Summer", "Winter"]
DIM = (0, 0, 0, 0.6)
CASH_FORMAT = "{##}$"  # the cash store's own labels write 1250$; every other label agrees
SKY = (0.55, 0.75, 0.95, 1)


# ---------------------------------------------------------------------------
# The scene handle given to scene parts


class Scene:
    """A scene document being built: `objects` are its roots; paths are the
    scene file's paths ("/Canvas/MainMenuPanel", "/Scripts#SharedContent")."""

    def __init__(self, name, objects):
        self.name = name
        self.objects = objects

    def find(self, path):
        """The object at "/A/B" (a KeyError names the first missing step)."""
        names = [n for n in path.split("#")[0].split("/") if n]
        level, found = self.objects, None
        for n in names:
            found = next((o for o in level if o["name"] == n), None)
            if found is None:
                raise KeyError("%s: no object %r on the way to %s" % (self.name, n, path))
            level = found.setdefault("children", [])
        return found

    def add(self, o, parent=None):
        """Adds an object at the root, or under the object at `parent`."""
        (self.find(parent).setdefault("children", []) if parent else self.objects).append(o)
        return o

    def fields(self, component_path):
        """The field values of "/A/B#Type", to read or change."""
        path, _, type_ = component_path.partition("#")
        for c in self.find(path).get("components", []):
            if c["type"] == type_:
                return c.setdefault("fields", {})
        raise KeyError("%s: no %s on %s" % (self.name, type_, path))

    def add_menu_button(self, name, caption, calls, color=BLUE):
        """A button in the main menu's lower row, placed after the others."""
        row = self.find(MM + "/Row")
        n = len(row.setdefault("children", []))
        row["children"].append(menu_button(name, caption, calls, n, color))


def run_parts(hook, scene):
    for path in sorted(glob.glob(os.path.join(PARTS, "*.py"))):
        found = importlib.util.spec_from_file_location("scene_part_" + os.path.basename(path)[:-3], path)
        module = importlib.util.module_from_spec(found)
        found.loader.exec_module(module)
        fn = getattr(module, hook, None)
        if fn:
            fn(scene)


# ---------------------------------------------------------------------------
# Widgets


def panel(name, children, active=True, color=None):
    comps = [image(color)] if color else []
    return obj(name, comps, children, rect=STRETCH, active=active)


def box(name, size, children, pos=(0, 0), color=WOOD):
    return obj(name, [image(color)], children, rect=centre(size, pos))


def dim_panel(name, size, children, active=False, components=()):
    """A full-screen panel: a dimmed backdrop (which takes every press) and a box."""
    return obj(name, [image(DIM)] + list(components), [box("Box", size, children)], rect=STRETCH, active=active)


def title(value, size=40, y=-18, color=CREAM):
    return label("Title", value, size, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, y), size=(0, 56)), color=color)


def line(name, value, size, pos, width=560, height=40, color=CREAM):
    return label(name, value, size, r=centre((width, height), pos), color=color)


def menu_button(name, caption, calls, n, color=BLUE):
    w, gap, per_row = 190, 14, 5
    col, row = n % per_row, n // per_row
    x = -((per_row - 1) * (w + gap)) / 2 + col * (w + gap)
    return button(name, caption, centre((w, 62), pos=(x, -row * 72)), calls, color, size=22)


def switch(name, caption, pos, calls):
    """A row with a caption and a round indicator that the settings redraw."""
    return obj(name, [image((1, 1, 1, 0.08)), comp("Button", onClick=calls)], [
        label("Label", caption, 28, r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(30, 0), size=(-170, 0)), align="MiddleLeft"),
        label("State", "OFF", 24, r=rect((1, 0.5), pivot=(1, 0.5), pos=(-80, 0), size=(70, 40)), color=GOLD,
              align="MiddleRight"),
        obj("Indicator", [image(CREAM, sprite="textures/ui_ring.png", raycast=False)],
            rect=rect((1, 0.5), pivot=(1, 0.5), pos=(-24, 0), size=(44, 44))),
    ], rect=centre((460, 64), pos))


def switch_panel(on, off):
    return comp("PanelSwitch", show=on, hide=off)


# ---------------------------------------------------------------------------
# Shared pieces


def services():
    return gp.services()


def sound():
    return gp.sound()


def camera(pos=(0, 3.2, -9), rot=(10, 0, 0)):
    return obj("Camera", [comp("Camera", fieldOfView=55, nearClipPlane=0.3, farClipPlane=300, backgroundColor=list(SKY)),
                          comp("AudioListener")], pos=pos, rot=rot, tag="MainCamera")


def backdrop():
    """A paddock behind the menus: grass, a fence and the herd."""
    fence = gp.fence("Fence", (-12, 6), (12, 6))
    del fence["components"]  # nothing walks into it here
    fence = [fence]
    # Two either side of the PLAY button, which takes the middle of the screen.
    spots = [(-7.4, 3.5, 235), (-4.2, 2.0, 200), (4.2, 2.0, 160), (7.4, 3.5, 125)]
    herd = [gp.horse("Horse%d" % i, c, m, pos=(x, 0, z), rot=(0, yaw, 0))
            for i, ((c, m), (x, z, yaw)) in enumerate(zip(gp.COATS, spots))]
    return [
        obj("Sun", [comp("Light", type="Directional", intensity=1.1, color=[1, 0.96, 0.88, 1])], rot=(50, -30, 0)),
        obj("Paddock", [], [gp.part("Grass", "cube", (0.36, 0.62, 0.3, 1), (0, -0.05, 10), (80, 0.1, 40))] + fence + herd),
    ]


def loading_screen(name="LoadingScreen", active=False, bar=False):
    children = [
        label("Text", "Loading...", 44, color=CREAM),
        label("Hint", "Saddle up, the valley is waiting.", 22, r=centre((800, 40), (0, -60)), color=GOLD),
    ]
    if bar:
        # Filled by the track panel while a season is set up; off otherwise.
        children.append(obj("Bar", [image(GOLD, raycast=False, fillMethod="Horizontal", fillAmount=0.0)], [
            label("Caption", "Dressing the valley for the season...", 20, r=centre((800, 30), (0, -40)),
                  color=CREAM),
        ], rect=centre((480, 14), (0, -110)), active=False))
    return obj(name, [image((0.12, 0.09, 0.06, 1))], children, rect=STRETCH, active=active)


def canvas(children, sorting=0):
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5, sortingOrder=sorting)],
               children, rect=STRETCH)


# ---------------------------------------------------------------------------
# Start scenes


def splash():
    return Scene("Splash", [
        sound(),
        services(),
        camera(),
        obj("Splash", [comp("SplashScreen", nextScene="Consent", changeAfter=1)]),
        canvas([
            panel("Picture", [
                label("Title", "HOOFBEAT", 110, r=centre((1000, 140), (0, 60)), color=CREAM),
                label("Tagline", "A horse's road home", 34, r=centre((800, 50), (0, -40)), color=GOLD),
            ], color=(0.3, 0.2, 0.1, 1)),
        ]),
    ])


def attention(name):
    """The attention pulse on a consent button; the screen switches it on and off."""
    return comp("Animation", playAutomatically=True, clips=[{
        "name": name, "length": 1.0, "wrapMode": "Loop", "tracks": [
            {"path": "", "property": "localScale", "keys": [[0, [1, 1, 1]], [0.5, [1.08, 1.08, 1]], [1, [1, 1, 1]]]}]}])


def consent():
    P = "/Canvas/Consent/Box"
    text = ("We use your device's data to show you ads and to learn how the game is played. Please read our privacy "
            "policy and accept it to continue.")
    return Scene("Consent", [
        camera(),
        obj("Privacy", [comp("PrivacyPolicy", privacyPolicyLink="https://hoofbeat.example/privacy",
                             acceptBTN=P + "/Accept#Button", ok_BTN=P + "/OK#Button", loading="/Canvas/Loading")]),
        canvas([
            panel("Backdrop", [], color=(0.3, 0.2, 0.1, 1)),
            obj("Consent", [], [box("Box", (820, 470), [
                title("Your privacy"),
                label("Text", text, 26, r=centre((720, 150), (0, 70)), color=CREAM),
                button("Policy", "READ THE PRIVACY POLICY", centre((440, 62), (0, -45)),
                       [call("/Privacy#PrivacyPolicy", "OpenPrivacyPolicyLink")], BLUE, size=22),
                obj("Accept", [image(GREEN), comp("Button", onClick=[call("/Privacy#PrivacyPolicy", "AcceptBTN")]),
                               attention("Pulse")], [label("Label", "1. ACCEPT", 28)], rect=centre((250, 66), (-150, -150))),
                obj("OK", [image(GOLD), comp("Button", onClick=[call("/Privacy#PrivacyPolicy", "OkBTN")]),
                           attention("Pulse")], [label("Label", "2. OK", 28, color=INK)], rect=centre((250, 66), (150, -150))),
            ])], rect=STRETCH),
            loading_screen("Loading"),
        ]),
    ])


# ---------------------------------------------------------------------------
# Main menu panels


def top_bar():
    return obj("TopBar", [], [
        obj("Cash", [image((0, 0, 0, 0.45))], [
            obj("Icon", [image(GOLD, sprite="textures/ui_disc.png", raycast=False)],
                rect=rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(34, 34))),
            label("Value", "0$", 30, r=rect((0, 0), (1, 1), pivot=(0, 0.5), pos=(56, 0), size=(-66, 0)), align="MiddleLeft"),
        ], rect=rect((1, 1), pivot=(1, 1), pos=(-20, -16), size=(240, 62))),
    ], rect=STRETCH)


def main_menu_panel():
    MC = MM + "#MainMenuController"
    row = [
        ("Modes", "MODES", [call(MM + "/Row/Modes#PanelSwitch", "Switch")], BLUE),
        ("Help", "HOW TO PLAY", [call(MC, "openTuttorialPanel")], BLUE),
        ("Settings", "SETTINGS", [call(SET, "openSettings")], BLUE),
        ("RateUs", "RATE US", [call(RUMG, "openRateUsPannel")], BLUE),
        ("Feedback", "FEEDBACK", [call(MM + "/Row/Feedback#PanelSwitch", "Switch")], BLUE),
        ("MoreGames", "MORE GAMES", [call(RUMG, "openMoreGamesPannel")], BLUE),
        ("Privacy", "PRIVACY", [call(MC, "OpenPrivacy")], BLUE),
        ("Exit", "EXIT", [call(SET, "openExit")], RED),
    ]
    buttons = [menu_button(n, c, calls, i, col) for i, (n, c, calls, col) in enumerate(row)]
    buttons[0]["components"].append(switch_panel([MODES], [MM]))
    buttons[4]["components"].append(switch_panel([C + "/StarPanel"], []))
    return obj("MainMenuPanel", [comp("MainMenuController", sharedContent=REG, tuttorialPanel=C + "/TutorialPanel",
                                      cashText=CASH, cashFormat=CASH_FORMAT, watchVideo=MM + "/WatchVideo#Button",
                                      watchVideoReward=100, rewardNotice=MM + "/BusCashNotice",
                                      rewardNoticeText=MM + "/BusCashNotice/Text#Text",
                                      rewardNoticeFormat="+100$ BUS CASH, NOW {##}$")], [
        # Low enough to clear the herd's heads on a phone, where the menu has
        # fewer units of height.
        obj("Banner", [image((0.2, 0.13, 0.07, 0.8), raycast=False)], [
            label("Title", "HOOFBEAT", 72, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -4), size=(0, 80)),
                  color=CREAM),
            label("Tagline", "Fifteen missions across the valley", 24,
                  r=rect((0, 0), (1, 0), pivot=(0.5, 0), pos=(0, 6), size=(0, 32)), color=GOLD),
        ], rect=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -86), size=(680, 122))),
        button("Play", "PLAY", centre((320, 96), (0, -52)), [call(MC, "openVehicalSelection")], GREEN, size=48),
        button("WatchVideo", "+100 BUS CASH", rect((0, 1), pivot=(0, 1), pos=(20, -16), size=(230, 62)),
               [call(MC, "wathcVideo")], GOLD, size=22),
        button("Daily", "DAILY REWARD", rect((0, 1), pivot=(0, 1), pos=(270, -16), size=(230, 62)),
               [call(REG, "EnableDailyReward")], GOLD, size=22, active=False),
        obj("BusCashNotice", [image((0.12, 0.09, 0.06, 0.9), raycast=False)], [
            label("Text", "", 22, color=GOLD)], rect=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -200), size=(420, 64)),
            active=False),
        obj("Row", [], buttons, rect=rect((0.5, 0), pivot=(0.5, 0), pos=(0, 48), size=(1100, 150))),
    ], rect=STRETCH)


def game_modes_panel():
    GM = MODES + "#GameModesController"

    def mode(name, caption, note, x, m):
        return obj(name, [image(BLUE), comp("Button", onClick=[call(GM, "selectGameMode", m)])], [
            label("Label", caption, 34, r=centre((300, 50), (0, 30))),
            label("Note", note, 20, r=centre((300, 30), (0, -12)), color=CREAM),
            obj("Indicator", [image(CREAM, sprite="textures/ui_ring.png", raycast=False)],
                rect=centre((40, 40), (0, -55))),
        ], rect=centre((320, 170), (x, 20)))

    return obj("GameModesPanel", [image(DIM), comp("GameModesController", sharedContent=REG,
                                                   freeModeImg=MODES + "/Box/Free/Indicator#Image",
                                                   chellangeModeImg=MODES + "/Box/Challenge/Indicator#Image",
                                                   freeModeSpriteSelected="textures/ui_disc.png",
                                                   chellangeModeSpriteSelected="textures/ui_disc.png",
                                                   chooseModeHint=MODES + "/Box/Hint")], [
        box("Box", (800, 440), [
            title("Choose a mode"),
            mode("Free", "FREE RIDE", "ride at your own pace", -180, 0),
            mode("Challenge", "CHALLENGE", "against the clock", 180, 1),
            dict(label("Hint", "Choose a mode first, then NEXT.", 24, r=centre((600, 34), (0, -98)), color=GOLD),
                 active=False),
            button("Back", "BACK", rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 26), size=(220, 62)),
                   [call(GM, "openMainMenu")], RED, size=26),
            button("Next", "NEXT", rect((0.5, 0), pivot=(0.5, 0), pos=(130, 26), size=(220, 62)),
                   [call(GM, "openVehicalSelections")], GREEN, size=26),
        ]),
    ], rect=STRETCH, active=False)


def bus_panel():
    VS = BUS + "#VehicalSelectionController"
    cards, records = [], []
    for k, (name, price, color) in enumerate(BUSES):
        base = BUS + "/Box/Busses/Bus%d" % k
        cards.append(obj("Bus%d" % k, [image(color)], [
            label("Name", name.upper(), 34, r=centre((420, 50), (0, 70))),
            gp.obj("Picture", [image((1, 1, 1, 0.9), sprite="textures/obj_cart.png", raycast=False, preserveAspect=True)],
                   rect=centre((150, 110), (0, -5))),
            obj("Locked", [image((0, 0, 0, 0.55), raycast=False)], [label("Label", "LOCKED", 20, color=GOLD)],
                rect=rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(110, 34)), active=k != 0),
            button("Select", "SELECT", centre((200, 62), (0, -95)), [call(VS, "selectThisBus", k)], GREEN, size=24,
                   active=False),
            obj("Selected", [image((1, 1, 1, 0.2))], [label("Label", "SELECTED", 24, color=CREAM)],
                rect=centre((200, 62), (0, -95)), active=False),
            button("Buy", "BUY {##}$", centre((200, 62), (0, -95)), [call(VS, "buyBtnClick", k)], GOLD, size=24,
                   active=False),
        ], rect=centre((460, 260)), active=k == 0))
        records.append({"vehical": base, "locked": base + "/Locked", "selectBtn": base + "/Select",
                        "selectedBtn": base + "/Selected", "buyBtn": base + "/Buy", "buyText": base + "/Buy/Label#Text",
                        "unlockCash": price})
    return obj("BusPanel", [image(DIM), comp("VehicalSelectionController", sharedContent=REG, vehicals=records,
                                             backBtn=BUS + "/Box/Back", nextBtn=BUS + "/Box/Next",
                                             buyBtn=BUS + "/Box/BuyThis", unlockPanel=BUS + "/UnlockPanel",
                                             watchVideoPanel=BUS + "/WatchVideoPanel",
                                             unlockPCashText=BUS + "/UnlockPanel/Box/Price#Text",
                                             watchVideoCashText=BUS + "/WatchVideoPanel/Box/Price#Text",
                                             unlockPriceFormat=CASH_FORMAT, watchVideoPriceFormat=CASH_FORMAT,
                                             Busses=BUS + "/Box/Busses")], [
        box("Box", (900, 530), [
            title("Choose your horse bus"),
            obj("BusCash", [image((0, 0, 0, 0.35)), comp("TotalCashText", label=BUS + "/Box/BusCash/Value#Text",
                                                         format="Bus cash: {##}$")], [
                label("Value", "", 24, color=GOLD)], rect=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -74), size=(320, 36))),
            obj("Busses", [], cards, rect=centre((460, 260), (0, 20))),
            button("Back", "<", centre((80, 80), (-320, 20)), [call(VS, "backBtnClick")], BLUE, size=40, active=False),
            button("Next", ">", centre((80, 80), (320, 20)), [call(VS, "nextBtnClick")], BLUE, size=40),
            button("BuyThis", "BUY THIS BUS", centre((260, 62), (0, -130)), [call(VS, "buyBtnClick")], GOLD, size=22),
            button("Menu", "MAIN MENU", rect((0.5, 0), pivot=(0.5, 0), pos=(-280, 24), size=(230, 62)),
                   [call(VS, "openMainMenu")], RED, size=24),
            button("Tracks", "TRACKS", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(230, 62)),
                   [call(BUS + "/Box/Tracks#PanelSwitch", "Switch")], BLUE, size=24),
            button("Play", "PLAY", rect((0.5, 0), pivot=(0.5, 0), pos=(280, 24), size=(230, 62)),
                   [call(VS, "openLevelSelection")], GREEN, size=26),
        ]),
        dim_panel("UnlockPanel", (560, 300), [
            title("Buy this bus?"),
            line("Price", "", 40, (0, 30), color=GOLD),
            button("Yes", "BUY", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 26), size=(200, 62)),
                   [call(VS, "buyYesClick")], GREEN, size=26),
            button("No", "NO", rect((0.5, 0), pivot=(0.5, 0), pos=(120, 26), size=(200, 62)),
                   [call(VS, "closeUnlockPanel")], RED, size=26),
        ]),
        dim_panel("WatchVideoPanel", (600, 320), [
            title("Not enough cash"),
            line("Note", "This bus costs", 24, (0, 50)),
            line("Price", "", 40, (0, 5), color=GOLD),
            button("Watch", "WATCH VIDEO", rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 26), size=(230, 62)),
                   [call(VS, "wathcVideo")], GOLD, size=24),
            button("Close", "CLOSE", rect((0.5, 0), pivot=(0.5, 0), pos=(130, 26), size=(200, 62)),
                   [call(VS, "closeWatchVideoPanel")], RED, size=24),
        ]),
    ], rect=STRETCH, active=False)


def track_panel():
    TS = TRACK + "#TrackSelectionController"
    items = [obj("Track%d" % k, [image(color)], [label("Name", name.upper(), 32)], rect=centre((300, 180)))
             for k, (name, color) in enumerate(TRACKS)]
    places = [obj(n, [], rect=centre((10, 10), (x, 40))) for n, x in (("LeftPos", -900), ("CenterPos", 0),
                                                                     ("RightPos", 900))]
    seasons = [button("Season%d" % k, s.upper(), rect((0.5, 0), pivot=(0.5, 0), pos=(-120 + 240 * k, 100),
                                                    size=(210, 62)), [call(TS, "selectSeason", k), call("/Scripts#SeasonChoice", "Choose", k)], BLUE, size=22)
               for k, s in enumerate(SEASONS)]
    return obj("TrackPanel", [image(DIM), comp("TrackSelectionController", sharedContent=REG,
                                               vehicals=[TRACK + "/Box/Items/Track%d" % k for k in range(len(TRACKS))],
                                               backBtn=TRACK + "/Box/Back", nextBtn=TRACK + "/Box/Next",
                                               SelectBtn=TRACK + "/Box/Select", SelectedBtn=TRACK + "/Box/Selected",
                                               leftPos=TRACK + "/Box/LeftPos", centerPos=TRACK + "/Box/CenterPos",
                                               rightPos=TRACK + "/Box/RightPos",
                                               loadingBar=C + "/LoadingScreen/Bar#Image")], [
        box("Box", (900, 530), [
            title("Choose a track"),
            obj("Items", [], items, rect=centre((300, 180), (0, 60))),
        ] + places + [
            button("Back", "<", centre((80, 80), (-320, 60)), [call(TS, "backBtnClick")], BLUE, size=40),
            button("Next", ">", centre((80, 80), (320, 60)), [call(TS, "nextBtnClick")], BLUE, size=40),
            button("Select", "SELECT", centre((220, 62), (0, -64)), [call(TS, "selectVehical")], GREEN, size=24),
            obj("Selected", [image((1, 1, 1, 0.2))], [label("Label", "SELECTED", 24)], rect=centre((220, 62), (0, -64))),
        ] + seasons + [
            button("BackToBus", "BACK", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(230, 62)),
                   [call(TS, "openVehicalSelection")], RED, size=24),
        ]),
    ], rect=STRETCH, active=False)


def level_button(k):
    LSC = LS + "#LevelSelection"
    return obj("Level%d" % (k + 1), [image(GREEN), comp("Button", interactable=False,
                                                         onClick=[call(LSC, "LevelClicked", k)])], [
        label("Label", str(k + 1), 48),
        obj("Lock", [image((0.15, 0.12, 0.1, 1), raycast=False)], [
            label("Number", str(k + 1), 40, r=centre((140, 50), (0, 14)), color=(0.6, 0.55, 0.45, 1)),
            label("Label", "LOCKED", 18, r=centre((140, 24), (0, -34)), color=GOLD),
        ], rect=STRETCH),
    ])


def level_page(name, levels, active):
    per_row = 4
    w, h, gap = 170, 140, 26
    children = []
    for n, k in enumerate(levels):
        col, row = n % per_row, n // per_row
        count = min(per_row, len(levels) - row * per_row)
        x = -((count - 1) * (w + gap)) / 2 + col * (w + gap)
        y = 80 - row * (h + gap) if len(levels) > per_row else 0
        b = level_button(k)
        b["rect"] = centre((w, h), (x, y))
        children.append(b)
    pop = {"name": "LevelCome", "length": 0.3, "tracks": [
        {"path": "", "property": "localScale", "keys": [[0, [0.85, 0.85, 1]], [0.3, [1, 1, 1]]]}]}
    return obj(name, [comp("Animation", clips=[pop], playAutomatically=False, updateMode="UnscaledTime")], children,
               rect=centre((900, 330), (0, 10)), active=active)


def level_panel():
    LSC = LS + "#LevelSelection"
    pages = [level_page(n, lv, i == 0) for i, (n, lv) in enumerate(zip(("LV1_4", "LV5_8", "LV9_12"), LEVEL_PAGES))]
    levels = ["%s/%s/Level%d" % (LS, n, k + 1) for n, lv in zip(("LV1_4", "LV5_8", "LV9_12"), LEVEL_PAGES) for k in lv]
    return obj("LevelSelectionPanel", [image(DIM), comp("LevelSelection", VehicleSelectionGO=BUS, sharedcontent=REG,
                                                        Levels=levels, LeftBut=LS + "/Left", RightBut=LS + "/Right",
                                                        LV1_4=LS + "/LV1_4", LV5_8=LS + "/LV5_8",
                                                        LV9_12=LS + "/LV9_12", cashText=CASH, cashFormat=CASH_FORMAT,
                                                        RewardPanel=LS + "/RewardPanel",
                                                        watchVideo=MM + "/WatchVideo#Button")], [
        label("Title", "Choose a mission", 48, r=rect((0.5, 1), pivot=(0.5, 1), pos=(0, -80), size=(900, 60)),
              color=CREAM),
    ] + pages + [
        button("Left", "<", centre((90, 90), (-490, 10)), [call(LSC, "LeftButton")], BLUE, size=44),
        button("Right", ">", centre((90, 90), (490, 10)), [call(LSC, "RightButton")], BLUE, size=44),
        button("Back", "BACK", rect((0.5, 0), pivot=(0.5, 0), pos=(-170, 40), size=(260, 66)),
               [call(LSC, "BtnBack")], RED, size=28),
        button("Unlock", "WATCH VIDEO: UNLOCK NEXT", rect((0.5, 0), pivot=(0.5, 0), pos=(200, 40), size=(400, 66)),
               [call(LSC, "UnlockLevel")], GOLD, size=22),
        dim_panel("RewardPanel", (520, 220), [
            title("Level unlocked!"),
            line("Text", "A new mission is open.", 26, (0, -10)),
        ]),
    ], rect=STRETCH, active=False)


def settings_panel():
    return dim_panel("SettingsPanel", (600, 470), [
        title("Settings"),
        switch("Music", "MUSIC", (0, 95), [call(SET, "musicBtnClick")]),
        switch("Sound", "SOUND EFFECTS", (0, 20), [call(SET, "soundBtnClick")]),
        frame_rate_switch((0, -55)),
        button("Close", "CLOSE", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(220, 62)),
               [call(SET, "closeSettings")], RED, size=26),
    ])


def frame_rate_switch(pos):
    """The frame-rate label of the missions, off until the player turns it on."""
    row = C + "/SettingsPanel/Box/FrameRate"
    sw = switch("FrameRate", "FPS IN MISSIONS", pos, [call(row + "#FrameRateSetting", "Toggle")])
    sw["components"].append(comp("FrameRateSetting", indicator=row + "/Indicator#Image",
                                 onSprite="textures/ui_disc.png", offSprite="textures/ui_ring.png",
                                 stateText=row + "/State#Text"))
    return sw


def exit_panel():
    return dim_panel("ExitPanel", (560, 300), [
        title("Leave the valley?"),
        line("Text", "Your progress is saved.", 26, (0, 20)),
        button("Yes", "EXIT", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 26), size=(200, 62)),
               [call(SET, "exitOk")], RED, size=26),
        button("No", "STAY", rect((0.5, 0), pivot=(0.5, 0), pos=(120, 26), size=(200, 62)),
               [call(SET, "exitCancel")], GREEN, size=26),
    ])


def star_panel():
    SP = C + "/StarPanel#RateUsPanelNew"
    B = C + "/StarPanel/Box"
    hollow = [obj("Hollow%d" % k, [image(CREAM, sprite="textures/ui_ring.png", raycast=False)],
                  rect=centre((70, 70), (-180 + 90 * k, 30))) for k in range(5)]
    taps = [obj("Star%d" % k, [image((1, 1, 1, 0)), comp("Button", onClick=[call(SP, "Check_Star_Count", k)])], [
        obj("Fill", [image(GOLD, sprite="textures/ui_disc.png", raycast=False)], rect=centre((56, 56)))],
        rect=centre((80, 80), (-180 + 90 * k, 30))) for k in range(5)]
    return obj("StarPanel", [image(DIM), comp(
        "RateUsPanelNew", email="feedback@hoofbeat.example", subject="Hoofbeat feedback",
        body="Tell us what would make Hoofbeat better:", hollowStars=[B + "/Hollow%d" % k for k in range(5)],
        fillStars=[B + "/Star%d/Fill" % k for k in range(5)], yesBTN=B + "/Submit", noBTN=B + "/Dismiss",
        exitPanel=C + "/ExitPanel")], [
        box("Box", (620, 360), [title("Do you enjoy Hoofbeat?"), line("Text", "Tap the stars to rate the game.", 22,
                                                                      (0, 95))] + hollow + taps + [
            button("Submit", "SUBMIT", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 26), size=(200, 62)),
                   [call(SP, "SendEmail_Or_Open_PlayStore")], GREEN, size=26),
            button("Dismiss", "NOT NOW", rect((0.5, 0), pivot=(0.5, 0), pos=(120, 26), size=(200, 62)),
                   [call(C + "/StarPanel/Box/Dismiss#PanelSwitch", "Switch")], RED, size=26),
            obj("Close", [image(RED), comp("Button", onClick=[call(C + "/StarPanel/Box/Close#PanelSwitch", "Switch")]),
                          switch_panel([], [C + "/StarPanel"])], [label("Label", "X", 26)],
                rect=rect((1, 1), pivot=(1, 1), pos=(-10, -10), size=(62, 62))),
        ]),
    ], rect=STRETCH, active=False)


def confirm_panel(name, heading, text, yes, no):
    return dim_panel(name, (600, 300), [
        title(heading),
        line("Text", text, 24, (0, 20)),
        button("Yes", "YES", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 26), size=(200, 62)), [call(RUMG, yes)], GREEN,
               size=26),
        button("No", "NO", rect((0.5, 0), pivot=(0.5, 0), pos=(120, 26), size=(200, 62)), [call(RUMG, no)], RED,
               size=26),
    ])


def tutorial_panel():
    # One label a paragraph: touch, the keyboard, then what a mission asks.
    touch = ("Steer your horse with the joystick on the left and look around by dragging on the right. "
             "Hold RUN to gallop while your stamina lasts; KICK drives wolves away; II pauses.")
    keys = "On a keyboard: W A S D or the arrow keys steer, hold Shift to run, Space kicks."
    goal = ("Each mission tells you its goal: carry the cart home, find the foal, collect wood or rescue a "
            "friend. Win missions to earn cash, unlock the next one and buy new horses in the stable.")
    return dim_panel("TutorialPanel", (860, 500), [
        title("How to play"),
        label("Text", touch, 23, r=centre((790, 90), (0, 105)), color=CREAM),
        label("Keys", keys, 23, r=centre((790, 40), (0, 35)), color=GOLD),
        label("Goal", goal, 23, r=centre((790, 90), (0, -40)), color=CREAM),
        button("Close", "GOT IT", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(220, 62)),
               [call(MM + "#MainMenuController", "closeTuttorialPanel")], GREEN, size=26),
    ])


def main_menu():
    dismiss = switch_panel([], [C + "/StarPanel"])
    scene = Scene("MainMenu", [
        sound(),
        camera(),
    ] + backdrop() + [
        obj("Scripts", [
            comp("SeasonChoice"),  # the mission world dresses for the chosen season
            comp("SharedContent", mainMenu=MM + "#MainMenuController", gameModes=MODES + "#GameModesController",
                 vehicalSelection=BUS + "#VehicalSelectionController",
                 trackSelection=TRACK + "#TrackSelectionController", levelselection=LS + "#LevelSelection",
                 coins=CASH, cashFormat=CASH_FORMAT, loadingScreen=C + "/LoadingScreen", exit=C + "/ExitPanel"),
            comp("SettingExitController", settingPanel=C + "/SettingsPanel", exitPanel=C + "/ExitPanel",
                 musicImg=C + "/SettingsPanel/Box/Music/Indicator", soundImg=C + "/SettingsPanel/Box/Sound/Indicator",
                 musicOn="textures/ui_disc.png", musicOff="textures/ui_ring.png", soundOn="textures/ui_disc.png",
                 soundOff="textures/ui_ring.png", musicState=C + "/SettingsPanel/Box/Music/State#Text",
                 soundState=C + "/SettingsPanel/Box/Sound/State#Text"),
            comp("RUMGController", rateUsPannel=C + "/RateUsPanel", moreGamesPannel=C + "/MoreGamesPanel"),
        ]),
        canvas([
            main_menu_panel(),
            game_modes_panel(),
            bus_panel(),
            track_panel(),
            level_panel(),
            top_bar(),
            tutorial_panel(),
            settings_panel(),
            confirm_panel("RateUsPanel", "Rate Hoofbeat", "Enjoying the ride? Rate us in the store.", "rateUsYes",
                          "rateUsNo"),
            confirm_panel("MoreGamesPanel", "More games", "See our other games in the store?", "moreGamesYes",
                          "moreGamesNo"),
            star_panel(),
            exit_panel(),
            loading_screen(bar=True),
        ]),
    ])
    scene.find(BUS + "/Box/Tracks")["components"].append(switch_panel([TRACK], [BUS]))
    scene.find(C + "/StarPanel/Box/Dismiss")["components"].append(dismiss)
    return scene


# ---------------------------------------------------------------------------


def write(scene):
    doc = {"objects": scene.objects}
    out = gp.dump(doc)
    assert json.loads(out) == doc
    path = os.path.join(SCENES, scene.name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(out + "\n")
    print("wrote", os.path.relpath(path, ROOT), len(out) // 1024, "KiB")


def main():
    start, consent_scene, menu = splash(), consent(), main_menu()
    run_parts("start_scene", start)
    run_parts("consent_scene", consent_scene)
    run_parts("main_menu", menu)
    # The daily-reward button shows once a popup is wired to the registry.
    if menu.fields(REG).get("dailyRewardCanvas"):
        menu.find(MM + "/Daily").pop("active", None)
    for s in (start, consent_scene, menu):
        write(s)
    # The start scenes first, then the menu; the character shop and the mission follow.
    order = ["Splash", "Consent", "MainMenu"]
    if os.path.exists(os.path.join(SCENES, "VehicleSelection.json")):
        order.append("VehicleSelection")
    order.append("GamePlay")
    # The footstep demos (make_demo_scenes.py) come after the game's own scenes.
    for demo in ("FirstPersonDemo", "ThirdPersonDemo"):
        if os.path.exists(os.path.join(SCENES, demo + ".json")):
            order.append(demo)
    with open(os.path.join(SCENES, "build.json"), "w", encoding="utf-8") as f:
        f.write(json.dumps({"scenes": order}) + "\n")
    print("wrote content/scenes/build.json:", ", ".join(order))
    return 0


if __name__ == "__main__":
    sys.exit(main())
