"""The economy's objects in the front-end scenes (called by make_menu_scenes.py):
the cash manager with its store overlay on the start scene, where it is made
once and then survives every load; in the main menu the daily-reward popup
wired to the registry, and the cash label kept up to date by the store."""

import make_gameplay_scene as gp
from make_gameplay_scene import (BLUE, CREAM, GOLD, GREEN, INK, RED, STRETCH, WOOD, button, call, centre, comp,
                                 image, label, obj, rect)

CASH_PREFAB = "prefabs/cash_bundles.json"  # written by make_shop_scene.py
REG = "/Scripts#SharedContent"
DR = "/DailyReward"
WIN = DR + "/Window"
PRIZES = [50, 100, 150, 200, 250, 300, 500]
TILE = (0.3, 0.2, 0.1, 1)
OFFER = (0.85, 0.6, 0.12, 1)  # the tile of the prize on offer; the view lights it


def start_scene(scene):
    scene.add(gp.instance(CASH_PREFAB, "CashBundles"))


def day_tile(i, prize):
    x = (i - (len(PRIZES) - 1) / 2) * 118
    return obj("Day%d" % i, [image(TILE)], [
        label("Label", "DAY %d\n%d$" % (i + 1, prize), 22, r=rect((0, 0.3), (1, 1), pivot=(0.5, 0.5)), color=CREAM),
        obj("Claimed", [image((0.27, 0.6, 0.3, 0.85), raycast=False)], [label("Tick", "CLAIMED", 16, color=CREAM)],
            rect=rect((0, 0), (1, 0.35), pivot=(0.5, 0)), active=False),
    ], rect=centre((108, 120), (x, 40)))


def daily_popup():
    box = WIN + "/Box"
    # The calendar keeps the days and pays; the view writes the tiles and the
    # status line, lights the prize on offer and confirms a claim.
    calendar = comp("DailyRewards", prizes=PRIZES, window=WIN, claimButton=box + "/Claim#Button",
                    dayClaimed=[box + "/Day%d/Claimed" % i for i in range(len(PRIZES))],
                    onClaim=[call(REG, "UpdateCash"), call(WIN + "#DailyRewardView", "ShowClaimed")])
    view = comp("DailyRewardView", calendar=WIN + "#DailyRewards",
                tiles=[box + "/Day%d#Image" % i for i in range(len(PRIZES))],
                labels=[box + "/Day%d/Label#Text" % i for i in range(len(PRIZES))], statusText=box + "/Status#Text",
                tileColor=list(TILE), offerColor=list(OFFER), cashFormat="{##}$", claimedNotice=DR + "/Claimed",
                claimedText=DR + "/Claimed/Box/Text#Text")
    window = obj("Window", [image((0, 0, 0, 0.6)), calendar, view], [
        obj("Box", [image(WOOD)], [
            label("Title", "DAILY REWARD", 40, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -18), size=(0, 56)),
                  color=CREAM),
        ] + [day_tile(i, p) for i, p in enumerate(PRIZES)] + [
            label("Status", "", 26, r=centre((700, 40), (0, -60)), color=GOLD),
            button("Claim", "CLAIM", rect((0.5, 0), pivot=(0.5, 0), pos=(-120, 26), size=(220, 66)),
                   [call(WIN + "#DailyRewards", "Claim")], GREEN, size=28),
            button("Close", "LATER", rect((0.5, 0), pivot=(0.5, 0), pos=(120, 26), size=(220, 66)),
                   [call(WIN + "#DailyRewards", "Close"), call(REG, "ShowIcons")], RED, size=28),
        ], rect=centre((900, 440))),
    ], rect=STRETCH)
    claimed = obj("Claimed", [image((0, 0, 0, 0.6))], [
        obj("Box", [image(WOOD)], [
            label("Title", "DAILY REWARD", 36, r=rect((0, 1), (1, 1), pivot=(0.5, 1), pos=(0, -16), size=(0, 50)),
                  color=CREAM),
            label("Text", "", 34, r=centre((460, 100), (0, 10)), color=GOLD),
            button("Ok", "GREAT!", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24), size=(220, 62)),
                   [call(WIN + "#DailyRewardView", "HideClaimed"), call(REG, "ShowIcons")], GREEN, size=28),
        ], rect=centre((520, 290))),
    ], rect=STRETCH, active=False)
    return obj("DailyReward", [comp("Canvas", referenceResolution=[1280, 720], matchWidthOrHeight=0.5,
                                    sortingOrder=3)], [window, claimed], active=False)


def main_menu(scene):
    scene.add(daily_popup())
    scene.fields(REG)["dailyRewardCanvas"] = DR
    # The top bar's cash label counts up with every payment of the cash store,
    # and its "+" opens the store.
    cash = scene.find("/Canvas/TopBar/Cash")
    cash.setdefault("components", []).append(comp("cashPlusButton", cashText="/Canvas/TopBar/Cash/Value#Text"))
    cash["children"].append(button("Plus", "+", rect((1, 0.5), pivot=(1, 0.5), pos=(0, 0), size=(62, 62)),
                                   [call("/Canvas/TopBar/Cash#cashPlusButton", "zCashBundles")], GREEN, size=30))
