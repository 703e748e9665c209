#!/usr/bin/env python3
"""Builds content/scenes/VehicleSelection.json, the character shop, and
content/prefabs/cash_bundles.json, the cash account's manager with its store
overlay (instanced once, at the root and named "CashBundles", by the scene
that starts the game; it then survives every scene load). Run
`python3 tools/content/make_shop_scene.py` from the repository root and
commit the results with the script.

The shop shows the horses of the mission scene, in the same order, so the
index stored by Next is the horse the mission shows; their coats come from
make_gameplay_scene.py.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gameplay_scene as g  # noqa: E402
from make_gameplay_scene import (obj, comp, call, part, rect, centre, image, label, button, dim_panel, title,  # noqa: E402
                                 STRETCH, CREAM, INK, WOOD, GREEN, RED, BLUE, GOLD)

ROOT = g.ROOT
OUT = os.path.join(ROOT, "content", "scenes", "VehicleSelection.json")
CASH_PREFAB = "prefabs/cash_bundles.json"

# Name, price and description of each horse, in the order of the mission's horses.
HORSES = [
    ("Bay", 0, "Steady and brave.\nThe horse every herd trusts."),
    ("Black", 600, "Quick off the mark,\nproud and a little wild."),
    ("Grey", 1500, "Calm in a storm,\nwise beyond her years."),
    ("Chestnut", 3000, "Fiery and tireless.\nThe pride of the valley."),
]
assert len(HORSES) == len(g.COATS)

VM = "/Shop#VehicleManager"
C = "/Canvas"
DARK = (0.12, 0.09, 0.06, 0.92)
CASH_FORMAT = "{##}$"  # as the cash store writes it: 1250$
OFFERS = ((2, 500), (4, 1000), (6, 5000))  # views and cash of the shop's offers 1, 2 and 3


def stand(i, coat, mane):
    horse = g.horse("Model", coat, mane, pos=(0, 0.3, 0), rot=(0, 215, 0))
    return obj("Horse%d" % i, [], [
        part("Stand", "cylinder", (0.55, 0.42, 0.3, 1), (0, 0.15, 0), (4.2, 0.15, 4.2)),
        part("Rim", "cylinder", GOLD, (0, 0.02, 0), (4.5, 0.04, 4.5), emission=(0.25, 0.18, 0.02, 1)),
        horse,
    ], active=i == 0)


def world():
    return [
        obj("Sun", [comp("Light", type="Directional", intensity=1.15, color=[1, 0.96, 0.88, 1])], rot=(40, -35, 0)),
        # The stage stays in view behind the shop's dialogs, dimmed by them:
        # the shop switches its model camera off while one is open, and this
        # camera, on the same spot, keeps drawing the horse and its stand.
        obj("StageCamera", [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=200,
                                 backgroundColor=[0.55, 0.75, 0.95, 1]), comp("AudioListener")],
            pos=(1.9, 2.4, -8.5), rot=(9, 0, 0), tag="MainCamera"),
        obj("ShopCamera", [comp("Camera", fieldOfView=50, nearClipPlane=0.3, farClipPlane=200,
                                backgroundColor=[0.55, 0.75, 0.95, 1], depth=1)],
            pos=(1.9, 2.4, -8.5), rot=(9, 0, 0)),
        obj("Stage", [], [
            part("Ground", "cube", (0.36, 0.58, 0.3, 1), (0, -0.5, 0), (80, 1, 80)),
            part("Barn", "cube", (0.7, 0.5, 0.3, 1), (0, 4, 14), (30, 8, 1)),
            part("Roof", "cube", (0.66, 0.2, 0.16, 1), (0, 8.4, 13.5), (32, 0.8, 3)),
            part("Hay", "cube", (0.9, 0.8, 0.35, 1), (-7, 0.7, 9), (3, 1.4, 2)),
            # By the barn wall: nearer, it stood behind the paging buttons.
            part("Trough", "cube", (0.45, 0.32, 0.2, 1), (-9.5, 0.5, 12.5), (3, 1, 1)),
        ]),
        obj("Horses", [], [stand(i, c, m) for i, (c, m) in enumerate(g.COATS)]),
    ]


def spec_panel(i, name, price, about):
    return obj("Spec%d" % i, [image(DARK)], [
        label("Name", name.upper(), 40, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -14), size=(0, 50)), color=GOLD),
        label("About", about, 22, r=rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(0, -12), size=(-30, -80)),
              color=CREAM),
    ], rect=rect((1, 0), pivot=(1, 0), pos=(-30, 262), size=(330, 186)), active=i == 0)


def small_button(name, caption, r, calls, color, size=22, active=True):
    return button(name, caption, r, calls, color, size=size, active=active)


def dialogue(name, message, buttons, box=(620, 320)):
    return dim_panel(name, box, [label("Message", message, 28, r=centre((560, 130), pos=(0, 40)), color=CREAM)] +
                     buttons, active=False)


def bottom_row(specs, w=220, gap=20, y=30):
    n = len(specs)
    total = n * w + (n - 1) * gap
    out = []
    for i, (name, caption, calls, color) in enumerate(specs):
        x = -total / 2 + w / 2 + i * (w + gap)
        out.append(button(name, caption, rect((0.5, 0), pivot=(0.5, 0), pos=(x, y), size=(w, 66)), calls, color, size=24))
    return out


def canvas():
    offers = []
    for n, (views, cash) in enumerate(OFFERS, start=1):
        # The shop writes the views watched so far over this.
        offers.append(small_button("Offer%d" % n, "0/%d VIDEOS: %d$" % (views, cash),
                                   rect((1, 0), pivot=(1, 0), pos=(-30, 24 + (3 - n) * 68), size=(260, 62)),
                                   [call(VM, "Set_Rewarded_Video_Num", n), call(VM, "Show_More_Rewarded_Video")], BLUE))
    close_insufficient = call(VM, "Disable_GameObject", C + "/InsufficientCash")
    return obj("Canvas", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5)], [
        # Top bar: back, title, the cash and the way to the store.
        obj("TopBar", [image((0.12, 0.09, 0.06, 0.75), raycast=False)], [
            label("Title", "CHOOSE YOUR HORSE", 38, r=centre((600, 60)), color=CREAM),
        ], rect=rect((0, 1), (1, 1), pivot=(0.5, 1), size=(0, 84))),
        small_button("Back", "BACK", rect((0, 1), pos=(20, -11), size=(150, 62)), [call(VM, "BackButton")], RED, 26),
        obj("CashBox", [image(DARK)], [
            obj("Coin", [image(GOLD, sprite="textures/ui_disc.png", raycast=False)],
                rect=rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(36, 36))),
            label("PlayerCash", "0$", 30, r=rect((0, 0), (1, 1), pivot=(0.5, 0.5), pos=(-14, 0), size=(-126, 0)),
                  color=GOLD, align="MiddleRight"),
            small_button("Plus", "+", rect((1, 0.5), pivot=(1, 0.5), pos=(0, 0), size=(62, 62)),
                         [call(VM, "Open_Cash_Bundle")], GREEN, 30),
        ], rect=rect((1, 1), pivot=(1, 1), pos=(-20, -11), size=(260, 62))),
        # Paging.
        small_button("Left", "<", rect((0, 0.5), pivot=(0, 0.5), pos=(30, 40), size=(80, 110)), [call(VM, "Left")],
                     WOOD, 54, active=False),
        small_button("Right", ">", rect((0.5, 0.5), pivot=(0.5, 0.5), pos=(170, 40), size=(80, 110)),
                     [call(VM, "Right")], WOOD, 54),
        obj("Specs", [], [spec_panel(i, *h) for i, h in enumerate(HORSES)], rect=STRETCH),
        # Price, then Buy or Next in the same place.
        obj("PriceBox", [image(DARK)], [
            label("Caption", "PRICE", 22, r=rect((0, 0), (0.45, 1), pivot=(0.5, 0.5)), color=CREAM),
            label("PlayerPrice", "0", 32, r=rect((0.45, 0), (1, 1), pivot=(0.5, 0.5)), color=GOLD),
            # An owned horse shows this over the price.
            obj("Owned", [image((0.2, 0.42, 0.22, 1), raycast=False)], [label("Label", "OWNED", 28, color=CREAM)],
                rect=STRETCH, active=False),
        ], rect=rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 110), size=(240, 50))),
        button("Buy", "BUY", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 28), size=(240, 72)),
               [call(VM, "Buy_Character")], GOLD, size=32, active=False),
        button("Next", "RIDE!", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 28), size=(240, 72)),
               [call(VM, "Next_Level")], GREEN, size=32),
        # Earning cash.
        small_button("FreeCash", "FREE CASH: 500$", rect((0, 0), pos=(30, 102), size=(260, 62)), [call(VM, "FreeCash")],
                     GOLD),
        small_button("OneVideo", "VIDEO: +100$", rect((0, 0), pos=(30, 30), size=(260, 62)),
                     [call(VM, "Enable_GameObject", C + "/WatchConfirm")], BLUE),
        label("OffersCaption", "WATCH VIDEOS, EARN MORE", 20, r=rect((1, 0), pivot=(1, 0), pos=(-30, 226), size=(260, 30)),
              color=INK),
    ] + offers + [
        dialogue("InsufficientCash", "This horse is not yours yet.\nBuy it first, then ride it.", bottom_row([
            ("GetCash", "GET CASH", [close_insufficient, call(VM, "Open_Cash_Bundle")], BLUE),
            ("Close", "OK", [close_insufficient], GREEN)])),
        dialogue("WatchConfirm", "Watch a short video\nfor 100$?", bottom_row([
            ("Yes", "WATCH", [call(VM, "Show_One_Rewarded_Video")], GREEN),
            ("No", "NO", [call(VM, "Disable_GameObject", C + "/WatchConfirm")], RED)])),
        dialogue("NotEnough", "Not enough cash for this horse.\nWatch a video for 100$?", bottom_row([
            ("Yes", "WATCH", [call(VM, "Show_One_Rewarded_Video")], GREEN),
            ("No", "CLOSE", [call(VM, "Disable_GameObject", C + "/NotEnough")], RED)])),
        dim_panel("Awarded", (520, 300), [
            title("YOU GOT"),
            label("RewardedCash", "", 54, r=centre((400, 80), pos=(0, 20)), color=GOLD),
            button("Ok", "GREAT!", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(220, 66)),
                   [call(VM, "Disbale_Awarded_Dialogue")], GREEN),
        ], active=False),
        obj("Loading", [image((0.12, 0.09, 0.06, 1))], [label("Text", "Loading...", 44, color=CREAM)],
            rect=STRETCH, active=False),
    ])


def shop():
    return obj("Shop", [
        comp("AudioSource", clip="audio/click.wav", playOnAwake=False),
        comp("VehicleManager", playerCamera="/ShopCamera",
             players=["/Horses/Horse%d" % i for i in range(len(HORSES))],
             playersSpecification=[C + "/Specs/Spec%d" % i for i in range(len(HORSES))],
             playersPrice=[h[1] for h in HORSES],
             insufficientCash=C + "/InsufficientCash", rightBTN=C + "/Right", leftBTN=C + "/Left",
             buyBTN=C + "/Buy", nextBTN=C + "/Next", loading=C + "/Loading", awardedDialogue=C + "/Awarded",
             watch_Confirmation_Simple=C + "/WatchConfirm", inSufficient_Cash_Dialogue=C + "/NotEnough",
             playerCash=C + "/CashBox/PlayerCash#Text", playerPrice=C + "/PriceBox/PlayerPrice#Text",
             rewardedCash=C + "/Awarded/Box/RewardedCash#Text", freeCashBTN=C + "/FreeCash#Button",
             button_Click="/Shop#AudioSource", coin_Adding_Sound="/Shop/Coin#AudioSource",
             cashFormat=CASH_FORMAT, rewardFormat=CASH_FORMAT, openOnSelected=True,
             priceTag=C + "/PriceBox/PlayerPrice", ownedTag=C + "/PriceBox/Owned",
             offerTexts=[C + "/Offer%d/Label#Text" % n for n in range(1, len(OFFERS) + 1)],
             notEnoughFormat="NOT ENOUGH CASH\nThis horse costs {##}"),
    ], [obj("Coin", [comp("AudioSource", clip="audio/purchase.wav", playOnAwake=False, volume=0.4)])])


def cash_bundles():
    """The cash manager and its store overlay, as one prefab (paths from /CashBundles)."""
    R = "/CashBundles"
    CT = R + "/CashOverlay/Content"
    OFFERS = CT + "#rewardsByVideos"
    STORE = CT + "#IN_APP_GameCont"

    def offer(i, caption, x, color, line=""):
        return obj("Offer%d" % i, [image(color), comp("Button", onClick=[call(OFFERS, "functionVideo", i)])], [
            label("Caption", caption, 26, r=rect((0, 0.5), (1, 1), pivot=(0.5, 0.5)), color=CREAM),
            label("Label", line, 22, r=rect((0, 0), (1, 0.5), pivot=(0.5, 0.5)), color=CREAM),
        ], rect=centre((240, 110), pos=(x, 30)))

    window = obj("Window", [image(WOOD)], [
        title("GET CASH"),
        # A free gift, then a run of three worth more than three single
        # videos: every step up pays better per video than the one below.
        offer(0, "FREE 100$", -150, GOLD),
        offer(1, "1000$", 150, BLUE),
        button("StoreVideo", "WATCH A VIDEO: +100$", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30), size=(360, 64)),
               [call(STORE, "watchVideo")], GREEN, size=24),
        button("Close", "X", rect((1, 1), pos=(-16, -16), size=(62, 62)),
               [call(R + "#cashBundlesManager", "hideCashBundle"), call(OFFERS, "ShowIcons")], RED),
    ], rect=centre((860, 400)))
    content = obj("Content", [
        comp("rewardsByVideos", buttons=[CT + "/Window/Offer%d" % i for i in range(2)],
             texts_=[CT + "/Window/Offer%d/Label#Text" % i for i in range(2)]),
        comp("IN_APP_GameCont", panelConfirmation=CT + "/Confirmation", blackOut=CT + "/BlackOut",
             confirmCash=CT + "/Confirmation/Box/Message#Text"),
    ], [
        obj("BlackOut", [image((0, 0, 0, 0.6))], rect=STRETCH),
        window,
        dim_panel("Confirmation", (520, 280), [
            label("Message", "100 CASH !", 38, r=centre((480, 130), pos=(0, 35)), color=GOLD),
            button("Ok", "OK", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 26), size=(200, 64)),
                   [call(STORE, "closeConfirmation")], GREEN),
        ], active=False, dim=0.75),
    ], rect=STRETCH)
    overlay = obj("CashOverlay", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                       sortingOrder=4)], [content], active=False)
    return obj("CashBundles", [
        comp("AudioSource", clip="audio/purchase.wav", playOnAwake=False, volume=0.4),
        comp("cashBundlesManager", canvasGameobject=R + "/CashOverlay", cashRewards_Videos=[100, 1000],
             coinRefreshSound=R + "#AudioSource", InAppScript=STORE),
    ], [overlay])


def scene():
    # The publisher services and the cash manager come from the start scene
    # (make_menu_scenes.py) and survive every load.
    return {"objects": [g.sound()] + world() + [shop(), canvas()]}


def write(path, doc):
    text_out = g.dump(doc)
    assert json.loads(text_out) == doc
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_out + "\n")
    print("wrote", os.path.relpath(path, ROOT))


def main():
    write(OUT, scene())
    write(os.path.join(ROOT, "content", CASH_PREFAB), {"objects": [cash_bundles()]})
    return 0


if __name__ == "__main__":
    sys.exit(main())
