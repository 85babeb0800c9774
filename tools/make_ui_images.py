#!/usr/bin/env python3
"""Renders the images of the UI package "MainUI" from the drawings in tools/ui_art/.

A maker's tool: it needs rsvg-convert (Debian package librsvg2-bin) and the font of
fonts-wqy-microhei. The build and the tests do not run it, since its output is committed.

Sources, all plain text that a vector editor (Inkscape, a browser) opens as it stands:
  tools/ui_art/NAME.svg       one image, rendered at the size of its root element (1080 x 2340
                              package units, one pixel each). The root may carry
                              data-scale9="LEFT TOP RIGHT BOTTOM": the widths in pixels of the
                              fixed borders of an image that stretches like a nine-slice; or
                              data-pieces="NAME X Y W H, ...": the drawing is cut into these
                              images (a picture with a large see-through hole, such as the game
                              screen's frame around the well, is cheaper to load in pieces); or
                              data-scale="N": rendered at 1/N of that size and drawn N times as
                              large (soft full-screen backgrounds load four times faster at 2).
  tools/ui_art/variants.json  images drawn by another SVG with some colours swapped:
                              "sets" names lists of colours; each variant gives its "name",
                              the drawing it comes "from" and a "swap" of one set for another,
                              colour by colour.
Output:
  assets/UIPack/MainUI/images/NAME.png
  assets/UIPack/MainUI/images.json   [{"name", "id", "file", "width", "height", "scale9"?,
                                     "scale"?}],
                                     sorted by name; "file" is relative to images/ (the
                                     package format, docs/ui-package.md)
  docs/ui-art-sheet.png              every image on a neutral ground with its name

Each image's id (6 lowercase letters or digits, like the package's item ids) comes from a
hash of its name, so it stays the same as long as the name does.
"""
import base64
import hashlib
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ART = os.path.join(ROOT, "tools", "ui_art")
PACKAGE = os.path.join(ROOT, "assets", "UIPack", "MainUI")
IMAGES = os.path.join(PACKAGE, "images")
SHEET = os.path.join(ROOT, "docs", "ui-art-sheet.png")
ITEM_TABLE = os.path.join(ROOT, "assets", "DataTable", "item_tbitem.json")

# Item ids the package's components already use; an image id must differ from all of them.
COMPONENT_IDS = {
    "qo3q6p", "hccg27", "9v0z3g", "oko23j", "kn8o2d", "ne6u38", "i68s2m", "kyxw3d", "90pc3e",
    "nqza26", "9v0z3h", "qijk39", "ps963k", "n3em72", "niqo6w", "u7ch7c", "9v0z3f", "kn8o2a",
    "hccg28", "u57421", "nqza24", "f4qq5r", "nqza23", "wrna2f", "i68s2g", "hccg29", "np1h3b",
    "nqza25", "usdv3o", "spqb6x", "de156",
}
SHAPES = ["i", "j", "l", "o", "s", "t", "z"]
SAND = ["#fcd91e", "#37dab1", "#fc6c8a", "#a070ff"]
NAME_RE = re.compile(r"^[a-z0-9_]+$")
HEX_RE = re.compile(r"#[0-9a-fA-F]{6}\b")


def fail(msg):
    sys.exit("make_ui_images: " + msg)


def image_id(name):
    """Six base-36 digits of the SHA-1 of the name."""
    n = int(hashlib.sha1(name.encode()).hexdigest(), 16) % 36**6
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    out = ""
    for _ in range(6):
        n, d = divmod(n, 36)
        out = digits[d] + out
    return out


def svg_pieces(name, text, w, h):
    """[(piece name, x, y, w, h)] from the root's data-pieces, or None."""
    listed = ET.fromstring(text).get("data-pieces")
    if listed is None:
        return None
    pieces = []
    for part in listed.split(","):
        fields = part.split()
        try:
            piece, x, y, pw, ph = fields[0], *(int(v) for v in fields[1:])
        except (ValueError, IndexError, TypeError):
            fail("%s.svg: data-pieces needs NAME X Y W H for each piece" % name)
        if x < 0 or y < 0 or pw <= 0 or ph <= 0 or x + pw > w or y + ph > h:
            fail("%s.svg: piece %s lies outside the drawing" % (name, piece))
        pieces.append((piece, x, y, pw, ph))
    return pieces


def svg_scale(name, text, w, h):
    """The root's data-scale (1 without it): the drawing's units to a pixel of the image."""
    root = ET.fromstring(text)
    value = root.get("data-scale")
    if value is None:
        return 1
    try:
        scale = int(value)
    except ValueError:
        fail("%s.svg: data-scale must be a whole number" % name)
    if not 1 <= scale <= 16 or w % scale or h % scale:
        fail("%s.svg: data-scale must be 1 to 16 and divide %d x %d" % (name, w, h))
    if root.get("data-pieces") is not None or root.get("data-scale9") is not None:
        fail("%s.svg: data-scale goes with neither data-pieces nor data-scale9" % name)
    return scale


def crop(png, w, h, x, y, pw, ph):
    """The part x, y, pw, ph of a w x h PNG, texel for texel."""
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%d %d %d %d">'
           '<image width="%d" height="%d" href="%s"/></svg>') % (pw, ph, x, y, pw, ph, w, h,
                                                                 data_uri(png))
    return render(svg, pw, ph)


def svg_info(name, text):
    """(width, height, scale9 or None) from the root element."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        fail("%s.svg does not parse: %s" % (name, e))
    try:
        w, h = int(root.get("width")), int(root.get("height"))
    except (TypeError, ValueError):
        fail("%s.svg: the root needs whole-pixel width and height" % name)
    scale9 = root.get("data-scale9")
    if scale9 is None:
        return w, h, None
    try:
        left, top, right, bottom = (int(v) for v in scale9.split())
    except ValueError:
        fail("%s.svg: data-scale9 must be four whole numbers" % name)
    if min(left, top, right, bottom) < 0 or left + right >= w or top + bottom >= h:
        fail("%s.svg: data-scale9 leaves no middle to stretch" % name)
    return w, h, [left, top, right, bottom]


def recolour(text, mapping, what):
    for old in mapping:
        if old not in text.lower():
            fail("%s: colour %s is not in the drawing" % (what, old))
    return HEX_RE.sub(lambda m: mapping.get(m.group(0).lower(), m.group(0)), text)


def sources():
    """{name: svg text} of every drawing and every variant."""
    out = {}
    for f in sorted(os.listdir(ART)):
        if f.endswith(".svg"):
            out[f[:-4]] = open(os.path.join(ART, f), encoding="utf-8").read()
    with open(os.path.join(ART, "variants.json"), encoding="utf-8") as f:
        variants = json.load(f)
    sets = {k: [c.lower() for c in v] for k, v in variants["sets"].items()}
    for v in variants["variants"]:
        name, base = v["name"], v["from"]
        if name in out:
            fail("variant %s is also a drawing" % name)
        if base not in out:
            fail("variant %s: no drawing %s" % (name, base))
        mapping = {}
        for old_set, new_set in v["swap"]:
            if len(sets[old_set]) != len(sets[new_set]):
                fail("variant %s: sets %s and %s differ in length" % (name, old_set, new_set))
            mapping.update(zip(sets[old_set], sets[new_set]))
        out[name] = recolour(out[base], mapping, "variant " + name)
    return out


def render(svg_text, width, height):
    result = subprocess.run(
        ["rsvg-convert", "--format", "png", "--width", str(width), "--height", str(height)],
        input=svg_text.encode("utf-8"), capture_output=True, check=False)
    if result.returncode != 0:
        fail("rsvg-convert: " + result.stderr.decode(errors="replace"))
    return result.stdout


def png_size(data):
    return struct.unpack(">II", data[16:24])


def required_names():
    with open(ITEM_TABLE, encoding="utf-8") as f:
        urls = [row["url"] for row in json.load(f)]
    items = [u[len("ui://MainUI/"):] for u in urls if u.startswith("ui://MainUI/")]
    return SHAPES + items


# ---- contact sheet -----------------------------------------------------------------------

SECTIONS = [
    ("Shapes: white, tinted by the game with the sand colours", tuple(SHAPES)),
    ("Item icons", ("item_",)),
    ("Backgrounds, logo, mascot", ("bg_", "logo", "mascot", "avatar")),
    ("Buttons (nine-slice: as drawn, then stretched)", ("btn_",)),
    ("Icons: white, to sit on a button or be tinted", ("icon_",)),
    ("Panels, lists, text boxes", ("panel_", "ribbon_", "list_", "toast_", "tips_", "input_",
                                   "divider")),
    ("Game screen", ("hold_", "next_", "skill_", "key_")),
    ("Widgets", ("tab_", "slider_", "progress_", "switch_", "quality_", "medal_", "rank_",
                 "badge_", "loading_")),
    ("Tutorial and rewards", ("guide_", "reward_", "confetti", "star", "sparkle", "trophy",
                              "calendar", "heart")),
]
COLS, CELL_W, CELL_H, BOX, MARGIN = 9, 232, 286, 200, 32
# Text colours that read well on the art: (image, text colour, sample, width, height, baseline
# and size of the sample in the stretched image's pixels).
TEXT_ON_ART = [
    ("btn_primary", "#5b3200", "开始游戏", 460, 180, 104, 64),
    ("btn_secondary", "#ffffff", "排行榜", 460, 180, 104, 64),
    ("btn_success", "#ffffff", "看视频领取", 460, 180, 104, 60),
    ("btn_danger", "#ffffff", "放弃本局", 460, 180, 104, 64),
    ("btn_plain", "#3d2f5c", "取消", 460, 180, 104, 64),
    ("btn_disabled", "#6b6481", "未解锁", 460, 180, 104, 64),
    ("panel_dialog", "#3d2f5c", "确定要放弃本局游戏吗？", 620, 240, 132, 40),
    ("panel_inner", "#3d2f5c", "每日挑战的奖励礼包", 560, 160, 94, 40),
    ("list_item", "#3d2f5c", "4   沙粒玩家   12840", 560, 150, 88, 44),
    ("list_item_mine", "#5c3400", "27   我   8150", 560, 150, 88, 44),
    ("tab_on", "#ffffff", "每日", 300, 140, 92, 52),
    ("tab_off", "#6a5a93", "禅模式", 300, 140, 98, 48),
    ("ribbon_title", "#ffffff", "游戏结束", 600, 180, 96, 56),
    ("panel_score", "#ffffff", "12840", 360, 220, 150, 80),
    ("hold_frame", "#ffffff", "暂存", 240, 270, 54, 40),
    ("next_frame", "#ffffff", "下一个", 300, 270, 54, 40),
    ("panel_dark", "#ffffff", "加载中…", 420, 140, 86, 48),
    ("toast_bg", "#ffffff", "已保存", 420, 112, 68, 44),
    ("tips_bg", "#3d2f5c", "炸掉落点周围一大圈沙子", 560, 140, 82, 36),
    ("input_field", "#3d2f5c", "沙粒玩家", 460, 120, 74, 48),
    ("guide_bubble", "#3d2f5c", "点一下屏幕，旋转方块", 560, 200, 108, 42),
]
FONT = "WenQuanYi Micro Hei, DejaVu Sans, sans-serif"


def esc(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def section_of(name):
    for i, (_, prefixes) in enumerate(SECTIONS):
        if any(name == p or (len(p) > 1 and name.startswith(p)) for p in prefixes):
            return i
    return len(SECTIONS)


def sheet_image(href, x, y, w, h, extra=""):
    return '<image x="%g" y="%g" width="%g" height="%g" href="%s" %s/>' % (x, y, w, h, href,
                                                                           extra)


def fit(w, h, bw, bh):
    s = min(bw / w, bh / h, 1.0)
    return w * s, h * s


def nine_slice(href, w, h, s9, x, y, dw, dh, scale):
    """The image stretched to dw x dh (unscaled units), drawn at x, y shrunk by scale. The
    piece edges fall on whole pixels, so the preview shows no seams the image does not have."""
    left, top, right, bottom = s9
    cols = [(0, left, 0, left), (left, w - right, left, dw - right), (w - right, w, dw - right, dw)]
    rows = [(0, top, 0, top), (top, h - bottom, top, dh - bottom), (h - bottom, h, dh - bottom, dh)]
    out = []
    for sx0, sx1, dx0, dx1 in cols:
        for sy0, sy1, dy0, dy1 in rows:
            if sx1 <= sx0 or sy1 <= sy0:
                continue
            px0, px1 = round(x + dx0 * scale), round(x + dx1 * scale)
            py0, py1 = round(y + dy0 * scale), round(y + dy1 * scale)
            out.append('<svg x="%d" y="%d" width="%d" height="%d" viewBox="%g %g %g %g" '
                       'preserveAspectRatio="none">%s</svg>' % (
                           px0, py0, px1 - px0, py1 - py0, sx0, sy0, sx1 - sx0, sy1 - sy0,
                           sheet_image(href, 0, 0, w, h)))
    return "".join(out)


def cell(entry, href, x, y, span):
    name, w, h, s9 = entry["name"], entry["width"], entry["height"], entry.get("scale9")
    parts = ['<rect x="%g" y="%g" width="%g" height="%g" rx="14" fill="url(#checker)"/>' % (
        x + 8, y + 8, span * CELL_W - 16, BOX)]
    if name in SHAPES:
        dw, dh = fit(w, h, BOX - 24, 104)
        parts.append(sheet_image(href, x + (CELL_W - dw) / 2, y + 20 + (104 - dh) / 2, dw, dh))
        for k in range(4):
            tw, th = fit(w, h, 44, 44)
            cx = x + 8 + 10 + k * 48
            parts.append(sheet_image(href, cx + (44 - tw) / 2, y + 140 + (44 - th) / 2, tw, th,
                                     'filter="url(#tint%d)"' % k))
    else:
        dw, dh = fit(w, h, BOX - 16, BOX - 16)
        parts.append(sheet_image(href, x + (CELL_W - dw) / 2, y + 8 + (BOX - dh) / 2, dw, dh))
    if s9:
        sw, sh = w * 1.7 + 40, h * 1.3 + 20
        room_w, room_h = (span - 1) * CELL_W - 24, BOX - 24
        scale = min(room_w / sw, room_h / sh, 1.0)
        ox = x + CELL_W + (room_w - sw * scale) / 2
        oy = y + 20 + (room_h - sh * scale) / 2
        parts.append(nine_slice(href, w, h, s9, ox, oy, sw, sh, scale))
    label = "%d × %d" % (w, h) + ("   9-slice %s" % " ".join(map(str, s9)) if s9 else "")
    if entry.get("scale"):
        label += "   drawn × %d" % entry["scale"]
    parts.append('<text x="%g" y="%g" class="name">%s</text>' % (x + 12, y + BOX + 40, esc(name)))
    parts.append('<text x="%g" y="%g" class="size">%s</text>' % (x + 12, y + BOX + 66, label))
    return "".join(parts)


def text_sample(entry, href, colour, sample, sw, sh, base, size, x, y):
    """The image stretched to sw x sh with a line of text in the colour that suits it."""
    w, h, s9 = entry["width"], entry["height"], entry.get("scale9")
    room_w, room_h = 2 * CELL_W - 40, BOX - 24
    scale = min(room_w / sw, room_h / sh, 1.0)
    ox, oy = x + 8 + (2 * CELL_W - 16 - sw * scale) / 2, y + 8 + (BOX - sh * scale) / 2
    if s9:
        art = nine_slice(href, w, h, s9, ox, oy, sw, sh, scale)
    else:
        art = sheet_image(href, ox, oy, sw * scale, sh * scale)
    return ('<rect x="%g" y="%g" width="%g" height="%g" rx="14" fill="#3a3560"/>%s'
            '<text x="%g" y="%g" font-size="%g" text-anchor="middle" '
            'style="fill:%s;font-family:%s">%s</text>'
            '<text x="%g" y="%g" class="name">%s</text><text x="%g" y="%g" class="size">'
            'text %s</text>') % (
        x + 8, y + 8, 2 * CELL_W - 16, BOX, art, ox + sw * scale / 2, oy + base * scale,
        size * scale, colour, FONT, esc(sample), x + 12, y + BOX + 40, esc(entry["name"]),
        x + 12, y + BOX + 66, colour)


def data_uri(png):
    return "data:image/png;base64," + base64.b64encode(png).decode()


def sheet_sections(entries, pngs, y):
    """Every image, section by section, from height y; returns the parts and the new y."""
    groups = [[] for _ in range(len(SECTIONS) + 1)]
    for e in entries:
        groups[section_of(e["name"])].append(e)
    titles = [t for t, _ in SECTIONS] + ["Other"]
    body = []
    for title, group in zip(titles, groups):
        if not group:
            continue
        body.append('<text x="%g" y="%g" class="title">%s</text>' % (MARGIN, y + 34, esc(title)))
        y += 56
        col = 0
        for e in group:
            span = 3 if e.get("scale9") else 1
            if col + span > COLS:
                col, y = 0, y + CELL_H
            body.append(cell(e, data_uri(pngs[e["name"]]), MARGIN + col * CELL_W, y, span))
            col += span
        y += CELL_H + 24
    return body, y


def sheet_text_samples(entries, pngs, y):
    body = ['<text x="%g" y="%g" class="title">Text on the art (WenQuanYi Micro Hei)</text>' % (
        MARGIN, y + 34)]
    y += 56
    by_name = {e["name"]: e for e in entries}
    per_row = COLS // 2
    for k, (name, colour, sample, sw, sh, base, size) in enumerate(TEXT_ON_ART):
        if k and k % per_row == 0:
            y += CELL_H
        body.append(text_sample(by_name[name], data_uri(pngs[name]), colour, sample, sw, sh,
                                base, size, MARGIN + (k % per_row) * 2 * CELL_W, y))
    return body, y + CELL_H + 24


def make_sheet(entries, pngs):
    images, y = sheet_sections(entries, pngs, MARGIN + 70)
    samples, y = sheet_text_samples(entries, pngs, y)
    width, height = MARGIN * 2 + COLS * CELL_W, y + MARGIN
    tints = "".join(
        '<filter id="tint%d" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
        'values="%g 0 0 0 0 0 %g 0 0 0 0 0 %g 0 0 0 0 0 1 0"/></filter>' % (
            k, int(c[1:3], 16) / 255, int(c[3:5], 16) / 255, int(c[5:7], 16) / 255)
        for k, c in enumerate(SAND))
    svg = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">'
        '<defs>%s<pattern id="checker" width="24" height="24" patternUnits="userSpaceOnUse">'
        '<rect width="24" height="24" fill="#80848f"/><rect width="12" height="12" fill="#8a8e99"/>'
        '<rect x="12" y="12" width="12" height="12" fill="#8a8e99"/></pattern>'
        '<style>text{font-family:%s;fill:#2b2d36}.name{font-size:21px;font-weight:bold}'
        '.size{font-size:16px;fill:#5a5e6b}.title{font-size:30px;fill:#3a3560}'
        '.head{font-size:40px;fill:#2b2550}</style></defs>'
        '<rect width="100%%" height="100%%" fill="#e4e5ea"/>'
        '<text x="%d" y="%d" class="head">MainUI art: %d images (tools/make_ui_images.py)</text>'
        '%s</svg>') % (width, height, tints, FONT, MARGIN, MARGIN + 40, len(entries),
                       "".join(images + samples))
    return render(svg, width, height)


def rendered(drawings):
    """[(image name, PNG, scale9, scale)] of every drawing, pieces cut out."""
    out = []
    for name in sorted(drawings):
        w, h, s9 = svg_info(name, drawings[name])
        scale = svg_scale(name, drawings[name], w, h)
        w, h = w // scale, h // scale
        data = render(drawings[name], w, h)
        if png_size(data) != (w, h):
            fail("%s rendered at %s, not %d x %d" % (name, png_size(data), w, h))
        pieces = svg_pieces(name, drawings[name], w, h)
        if pieces is None:
            out.append((name, data, s9, scale))
            continue
        for piece, x, y, pw, ph in pieces:
            out.append((piece, crop(data, w, h, x, y, pw, ph), None, 1))
    return sorted(out)


def render_images(drawings):
    """Renders every drawing into images/; returns the images.json entries and the PNGs."""
    os.makedirs(IMAGES, exist_ok=True)
    entries, pngs, ids = [], {}, {}
    for name, data, s9, scale in rendered(drawings):
        if not NAME_RE.match(name):
            fail("image name %r: lowercase letters, digits and _ only" % name)
        if name in pngs:
            fail("two images are named %s" % name)
        w, h = png_size(data)
        iid = image_id(name)
        if iid in COMPONENT_IDS or iid in ids:
            fail("id %s of %s is taken (by %s): rename the image" % (
                iid, name, ids.get(iid, "a component")))
        ids[iid] = name
        with open(os.path.join(IMAGES, name + ".png"), "wb") as f:
            f.write(data)
        pngs[name] = data
        entry = {"name": name, "id": iid, "file": name + ".png", "width": w, "height": h}
        if s9:
            entry["scale9"] = s9
        if scale != 1:
            entry["scale"] = scale
        entries.append(entry)
    for f in os.listdir(IMAGES):  # images whose drawing was removed
        if f.endswith(".png") and f[:-4] not in pngs:
            os.remove(os.path.join(IMAGES, f))
    return entries, pngs


def main():
    if shutil.which("rsvg-convert") is None:
        fail("rsvg-convert is missing: apt-get install librsvg2-bin")
    drawings = sources()
    missing = [n for n in required_names() if n not in drawings]
    if missing:
        fail("no drawing for " + ", ".join(missing))
    entries, pngs = render_images(drawings)
    with open(os.path.join(PACKAGE, "images.json"), "w", encoding="utf-8") as f:
        f.write("[\n" + ",\n".join("  " + json.dumps(e, ensure_ascii=False) for e in entries)
                + "\n]\n")
    with open(SHEET, "wb") as f:
        f.write(make_sheet(entries, pngs))
    print("%d images, sheet %s" % (len(entries), os.path.relpath(SHEET, ROOT)))


if __name__ == "__main__":
    main()
