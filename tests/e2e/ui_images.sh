#!/usr/bin/env bash
# The UI package's image list matches its images: every entry names a PNG of the stated size,
# ids are six lowercase letters or digits and unique, nine-slice borders leave a middle, a
# scale is a whole number from 1 to 16 on an image without nine-slice borders, no
# PNG is left out of the list, and the group shapes and the item table's icons are there.
# (The images come from tools/make_ui_images.py; this only reads what is committed.)
source "$(dirname "$(realpath "$0")")/lib/common.sh"
python3 - <<'PY'
import json, os, re, struct, sys

pkg = "assets/UIPack/MainUI"
errors = []
entries = json.load(open(os.path.join(pkg, "images.json"), encoding="utf-8"))
if not isinstance(entries, list) or not entries:
    sys.exit("images.json: not a list of images")
members = {"name", "id", "file", "width", "height", "scale9", "scale"}
names, ids = set(), set()
for e in entries:
    name = e.get("name")
    if not isinstance(name, str) or not re.fullmatch(r"[a-z0-9_]+", name):
        errors.append("bad name %r" % (name,))
        continue
    if set(e) - members:
        errors.append("%s: unknown members %s" % (name, sorted(set(e) - members)))
    if name in names:
        errors.append("%s: listed twice" % name)
    names.add(name)
    iid = e.get("id")
    if not isinstance(iid, str) or not re.fullmatch(r"[a-z0-9]{6}", iid) or iid in ids:
        errors.append("%s: id %r is not six lowercase letters or digits, or is taken" % (name, iid))
    ids.add(iid)
    if e.get("file") != name + ".png":
        errors.append("%s: file %r" % (name, e.get("file")))
        continue
    path = os.path.join(pkg, "images", e["file"])
    if not os.path.isfile(path):
        errors.append("%s: %s is missing" % (name, path))
        continue
    head = open(path, "rb").read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        errors.append("%s: not a PNG" % name)
        continue
    w, h = struct.unpack(">II", head[16:24])
    if (w, h) != (e.get("width"), e.get("height")):
        errors.append("%s: the PNG is %d x %d, the list says %s x %s"
                      % (name, w, h, e.get("width"), e.get("height")))
    s9 = e.get("scale9")
    if s9 is not None:
        ok = isinstance(s9, list) and len(s9) == 4 and all(isinstance(v, int) and v >= 0 for v in s9)
        if not ok or s9[0] + s9[2] >= w or s9[1] + s9[3] >= h:
            errors.append("%s: scale9 %r leaves no middle" % (name, s9))
    scale = e.get("scale", 1)
    if type(scale) is not int or not 1 <= scale <= 16 or (scale != 1 and s9 is not None):
        errors.append("%s: scale %r is not a whole number from 1 to 16 without scale9" % (name, scale))
on_disk = {f[:-4] for f in os.listdir(os.path.join(pkg, "images")) if f.endswith(".png")}
for extra in sorted(on_disk - names):
    errors.append("images/%s.png is not in images.json" % extra)
items = json.load(open("assets/DataTable/item_tbitem.json", encoding="utf-8"))
wanted = list("ijlostz") + [row["url"].split("ui://MainUI/", 1)[-1] for row in items]
for name in wanted:
    if name not in names:
        errors.append("no image %s" % name)
if errors:
    sys.exit("\n".join(errors))
print("%d images checked" % len(entries))
PY
