#!/usr/bin/env bash
# The UI package has every item the game creates, at its fixed id, with every element the
# screen classes bind, of the kind they bind it as: buttons are components with the Button
# extension, lists show the right item, controllers have their pages, template texts their
# variables. Names, addresses, pages and transition targets inside the files resolve. Every
# text that names the game calls it 流沙方块.
# (Loading with the toolkit checks the format itself; this checks what the code relies on.)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
python3 - <<'PY'
import json, os, re, sys

pkg = "assets/UIPack/MainUI"
errors = []
package = json.load(open(os.path.join(pkg, "package.json"), encoding="utf-8"))
images = {e["name"]: e for e in json.load(open(os.path.join(pkg, "images.json"), encoding="utf-8"))}
if package.get("name") != "MainUI" or package.get("id") != "mm1q0b9k":
    errors.append("package.json: name MainUI and id mm1q0b9k expected")
items, ids = {}, set(e["id"] for e in images.values())
for c in package.get("components", []):
    name, cid = c.get("name"), c.get("id")
    if not re.fullmatch(r"[A-Za-z0-9]{1,16}", str(cid)) or cid in ids or name in items or name in images:
        errors.append("package.json: %s: id %r is malformed or taken" % (name, cid))
    ids.add(cid)
    path = os.path.join(pkg, c.get("file", "components/%s.json" % name))
    items[name] = dict(json.load(open(path, encoding="utf-8")), id=cid)

FIXED = {
    "ComGoodsTips": "qo3q6p", "ComHold": "hccg27", "CommonLoading": "9v0z3g", "DailyRankItem": "oko23j",
    "DebugItem": "kn8o2d", "NextBlockItem": "ne6u38", "PropItem": "i68s2m", "PropPickItem": "kyxw3d",
    "PropPickSelItem": "90pc3e", "RankItem": "nqza26", "RewardItem": "9v0z3h", "SkillItem": "qijk39",
    "ConformCancelView": "ps963k", "ConformGetMoneyView": "n3em72", "ConformRebornView": "niqo6w",
    "ConformUnlockZenView": "u7ch7c", "ConformView": "9v0z3f", "DebugView": "kn8o2a",
    "GameOverView": "hccg28", "GameView": "u57421", "GetGoodsView": "nqza24", "GuideView": "f4qq5r",
    "MainMenuView": "nqza23", "NewPlayerView": "wrna2f", "PackBagView": "i68s2g", "PauseView": "hccg29",
    "PickSkillView": "np1h3b", "RankView": "nqza25", "SettingView": "usdv3o", "SplashView": "spqb6x",
    "ToastView": "de156",
}
BUTTON_ITEMS = {"ComHold", "PropPickItem", "PropPickSelItem", "RewardItem", "SkillItem"}
B, T, R, I, L, LO, TR, G, C = "button", "text", "richtext", "input", "list", "loader", "transition", "group", "component"
# Item -> element -> what the code binds: a kind, ("list", item), ("ctrl", pages), ("item", name),
# ("slider"/"progress"), ("tpl", variables); "title" of a button child is checked separately.
NEEDS = {
    "GameView": {"OnSkill": ("ctrl", 2), "virtual": ("ctrl", 2), "ButtonPause": B, "Lable": T,
                 "ListNext": (L, "NextBlockItem"), "ButtonHold": ("item", "ComHold"), "ButtonTest": B,
                 "ListSkill": (L, "SkillItem"), "ButtonCancel": B, "ButtonLeft": B, "ButtonRight": B,
                 "ButtonDown": B, "ButtonRotate": B},
    "NextBlockItem": {"Next": ("ctrl", 2), "LoaderBlock": LO},
    "ComHold": {"LoaderBlock": LO},
    "SkillItem": {"empty": ("ctrl", 2), "LoaderItem": LO},
    "ComGoodsTips": {"LabelTips": T},
    "CommonLoading": {"t1": TR},
    "MainMenuView": {"state": ("ctrl", 3), "gift": ("ctrl", 2), "zenUnlock": ("ctrl", 2), "ButtonPack": B,
                     "ListRankDaily": (L, "DailyRankItem"), "ButtonRankDaily": B, "ButtonDaily": B,
                     "ComTips": C, "GroupDaily": G, "ButtonStart": B, "ButtonRank": B, "ButtonSetting": B,
                     "ButtonUnlock": B, "ButtonZen": B, "ButtonNewGift": B, "t2": TR, "t4": TR, "t6": TR},
    "DailyRankItem": {"rankType": ("ctrl", 4), "LabelName": T, "LabelRank": T},
    "PickSkillView": {"empty": ("ctrl", 2), "ButtonOk": B, "LabelText": T, "ListPick": (L, "PropPickSelItem"),
                      "ListPack": (L, "PropPickItem"), "ButtonCancel": B, "ButtonPlayAD": B},
    "PackBagView": {"empty": ("ctrl", 2), "ListPack": (L, "PropItem"), "ButtonPlayAD": B, "ButtonClose": B,
                    "t2": TR},
    "PropPickItem": {"empty": ("ctrl", 1), "LoaderItem": LO, "LabelCount": T},
    "PropPickSelItem": {"empty": ("ctrl", 2), "LoaderItem": LO},
    "PropItem": {"LabelCount": T, "LabelName": T, "LoaderItem": LO, "ButtonOpen": B},
    "ConformView": {"LabelText": T, "ButtonOk": B},
    "ConformCancelView": {"LabelText": T, "ButtonOk": B, "ButtonCancel": B},
    "ConformGetMoneyView": {"LabelText": T, "ButtonOk": B, "ButtonCancel": B, "t0": TR},
    "ConformRebornView": {"ButtonAd": B, "ButtonAbandon": B, "LoaderItem": LO},
    "ConformUnlockZenView": {"colseAd": ("ctrl", 2), "LabelUnlockAd": ("tpl", {"num"}),
                             "LabelUnlock": ("tpl", {"num"}), "ButtonOk": B, "ButtonCancel": B,
                             "ProgressBar": "progress"},
    "GameOverView": {"type": ("ctrl", 3), "LabelScore": T, "ButtonBack": B, "ButtonAdDaily": B,
                     "ComItem": ("item", "RewardItem"), "t0": TR},
    "PauseView": {"ButtonBack": B, "ButtonContinue": B, "ButtonSetting": B, "ButtonSave": B},
    "GetGoodsView": {"ButtonOk": B, "ListMain": (L, "RewardItem"), "LabelText": T},
    "ToastView": {"LabelTest": T},
    "RewardItem": {"LoaderItem": LO, "LabelCount": T},
    "RankView": {"rankType": ("ctrl", 3), "empty": ("ctrl", 3), "ListRank": (L, "RankItem"),
                 "ListRankDaily": (L, "RankItem"), "ListRankZen": (L, "RankItem"), "LabelDate": T,
                 "ButtonBack": B, "ButtonNormal": B, "ButtonDaily": B, "ButtonZen": B,
                 "ComMineNormal": ("item", "RankItem"), "ComMineDaily": ("item", "RankItem"),
                 "ComMineZen": ("item", "RankItem"), "GroupMineNormal": G, "GroupMineDaily": G,
                 "GroupMineZen": G, "GroupNoraml": G, "GroupDaily": G, "GroupZen": G},
    "RankItem": {"LabelRank": T, "LabelName": ("tpl", {"name", "num"}), "LabelNum": T},
    "SplashView": {"t0": TR},
    "NewPlayerView": {"ButtonStart": B, "LabelName": I, "t2": TR},
    "GuideView": {"step": ("ctrl", 13), "ButtonContinue": B, "title": T, "Point": C},
    "SettingView": {"ButtonBack": B, "ButtonHomePage": B, "ButtonVision": B, "ButtonUpdate": B,
                    "ButtonVistual": B, "ButtonPowerSave": B, "SliderMusic": "slider", "SliderSound": "slider",
                    "LabelVersion": ("tpl", {"text"}), "LabelNewVersion": ("tpl", {"text"}), "LabelName": T},
    "DebugView": {"ButtonContinue": B, "ButtonTest": B, "ListMain": (L, "DebugItem")},
    "DebugItem": {"LabelEditNum": I, "LabelName": T, "SliderBar": "slider"},
}
# Children of instances that code reaches by name: (item, instance, child, kind or ("ctrl", pages)).
INNER = [("MainMenuView", "ButtonDaily", "title", T), ("MainMenuView", "ButtonDaily", "LabelDay", T),
         ("MainMenuView", "ButtonUnlock", "LabelNumber", T), ("MainMenuView", "ButtonUnlock", "ProgressBar", "progress"),
         ("MainMenuView", "ButtonUnlock", "closeAd", ("ctrl", 2)), ("SettingView", "ButtonVision", "title", T),
         ("SettingView", "ButtonVistual", "title", T), ("SettingView", "ButtonPowerSave", "title", T)]


def elements(children, out):
    for e in children:
        if e.get("name"):
            out.setdefault(e["name"], []).append(e)
        if e.get("kind") == "group":
            elements(e.get("children", []), out)
    return out


def ref(src):
    """Item name of an address or a plain name."""
    if src.startswith("ui://MainUI/"):
        return src[len("ui://MainUI/"):]
    if src.startswith("ui://mm1q0b9k"):
        wanted = src[len("ui://mm1q0b9k"):]
        return next((n for n, d in items.items() if d["id"] == wanted),
                    next((n for n, d in images.items() if d["id"] == wanted), src))
    return src


def find(item, name):
    """The element, controller or transition called name, as (what, value)."""
    d = items[item]
    found = elements(d.get("children", []), {}).get(name, [])
    found += [("ctrl", c) for c in d.get("controllers", []) if c["name"] == name]
    found += [("trans", t) for t in d.get("transitions", []) if t["name"] == name]
    if len(found) != 1:
        return None, "%d elements named %s" % (len(found), name)
    f = found[0]
    return (f if isinstance(f, tuple) else ("el", f)), None


def check(item, name, need, where):
    found, err = find(item, name)
    if not found:
        errors.append("%s: %s" % (where, err))
        return
    what, v = found
    ok = True
    kind = v.get("kind") if what == "el" else what
    src = ref(v.get("src", "")) if what == "el" else ""
    if need == B:
        ok = kind == "component" and items.get(src, {}).get("extension") == "Button"
    elif need == T:
        ok = kind in ("text", "richtext")
    elif need in (I, LO, G, C):
        ok = kind == need
    elif need == TR:
        ok = what == "trans"
    elif need in ("slider", "progress"):
        ok = kind == "component" and items.get(src, {}).get("extension") == \
            {"slider": "Slider", "progress": "ProgressBar"}[need]
    elif need[0] == L:
        ok = kind == "list" and ref(v.get("item", "")) == need[1]
    elif need[0] == "item":
        ok = kind == "component" and src == need[1]
    elif need[0] == "ctrl":
        ok = what == "ctrl" and len(v["pages"]) >= need[1]
    elif need[0] == "tpl":
        names = set(re.findall(r"\{(\w+)=", v.get("text", ""))) if kind == "text" else set()
        ok = v.get("template") is True and need[1] <= names
    if not ok:
        errors.append("%s: %s is not a %s" % (where, name, need))


for name, cid in FIXED.items():
    if name not in items:
        errors.append("package.json: item %s is missing" % name)
    elif items[name]["id"] != cid:
        errors.append("package.json: %s has id %s, the game addresses %s" % (name, items[name]["id"], cid))
for name in BUTTON_ITEMS:
    if items.get(name, {}).get("extension") != "Button":
        errors.append("%s: the whole item is clickable, so it needs the Button extension" % name)
for item, needs in NEEDS.items():
    if item in items:
        for el, need in needs.items():
            check(item, el, need, item)
for item, inst, child, need in INNER:
    found, err = find(item, inst)
    if found:
        check(ref(found[1].get("src", "")), child, need, "%s/%s" % (item, inst))

# Inside every file: sources resolve, pages and targets exist.
for item, d in items.items():
    els = elements(d.get("children", []), {})
    for n, found in els.items():
        if len(found) > 1:
            errors.append("%s: %d elements named %s" % (item, len(found), n))
    def walk(children):
        for e in children:
            kind = e.get("kind")
            if kind == "image" and ref(e.get("src", "")) not in images:
                errors.append("%s: %s: no image %s" % (item, e.get("name"), e.get("src")))
            if kind == "component" and ref(e.get("src", "")) not in items:
                errors.append("%s: %s: no component %s" % (item, e.get("name"), e.get("src")))
            if kind == "list" and ref(e.get("item", "")) not in items:
                errors.append("%s: %s: no component %s" % (item, e.get("name"), e.get("item")))
            if kind == "component":
                sub = items.get(ref(e.get("src", "")), {})
                for c, page in e.get("pages", {}).items():
                    if not any(x["name"] == c and page in x["pages"] for x in sub.get("controllers", [])):
                        errors.append("%s: %s: no page %s of %s" % (item, e.get("name"), page, c))
            if kind == "group":
                walk(e.get("children", []))
    walk(d.get("children", []))
    def known(path):
        return path.split("/")[-1] in els
    for c in d.get("controllers", []):
        for el, pages in c.get("show", {}).items():
            if not known(el) or any(p not in c["pages"] for p in pages if isinstance(p, str)):
                errors.append("%s: controller %s shows %s on unknown pages or element" % (item, c["name"], el))
        for page, props in c.get("props", {}).items():
            if page not in c["pages"] or not all(known(el) for el in props):
                errors.append("%s: controller %s: page %s or its elements unknown" % (item, c["name"], page))
    for t in d.get("transitions", []):
        for k in t["items"]:
            if "target" in k and not known(k["target"]):
                errors.append("%s: transition %s: no element %s" % (item, t["name"], k["target"]))
# The game has one Chinese name, the one its logo shows, in every text that names it.
def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for v in value.values():
            yield from strings(v)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v)
for item, d in items.items():
    for text in strings(d):
        for name in re.findall(r"\S?沙\S?方块", text):
            if name != "流沙方块":
                errors.append("%s: the game is called %s in %r; its name is 流沙方块" % (item, name, text))
if errors:
    sys.exit("\n".join(errors))
print("%d items checked, %d with the elements the game binds" % (len(items), len(NEEDS)))
PY
