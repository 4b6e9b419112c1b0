#!/usr/bin/env python3
"""Draws the UI sprites of content/sprites/ (white shapes: the game tints them). Run from the repository root."""
import math
import struct
import zlib

SUPER = 4  # samples per pixel along each axis


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) in 0..1 at the centre of a sample; y grows downwards."""
    rows = bytearray()
    for py in range(height):
        rows.append(0)
        for px in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SUPER):
                for sx in range(SUPER):
                    r, g, b, a = pixel(px + (sx + 0.5) / SUPER, py + (sy + 0.5) / SUPER)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            n = SUPER * SUPER
            alpha = acc[3] / n
            if alpha > 0:
                colour = [acc[i] / acc[3] for i in range(3)]
            else:
                colour = [1.0, 1.0, 1.0]
            rows.extend(int(round(max(0.0, min(1.0, c)) * 255)) for c in colour)
            rows.append(int(round(alpha * 255)))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) +
                chunk(b"IEND", b""))


def rounded_box(x, y, cx, cy, hw, hh, radius):
    """Signed distance to a rounded rectangle (negative inside)."""
    qx = abs(x - cx) - (hw - radius)
    qy = abs(y - cy) - (hh - radius)
    outside = math.hypot(max(qx, 0), max(qy, 0))
    return outside + min(max(qx, qy), 0) - radius


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def inside(d):
    return 1.0 if d <= 0 else 0.0


def raised_card(x, y, w, h, radius, lip, lip_shade, rim_shade):
    """A white w x h card with rounded corners, a darker lip `lip` pixels high along its bottom edge and a faint
    rim, so a tinted button reads as raised."""
    d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, radius)
    if d > 0:
        return (1, 1, 1, 0)
    top = rounded_box(x, y, w / 2, h / 2 - lip, w / 2 - 1, h / 2 - lip - 1, radius)
    shade = 1.0 if top <= 0 else lip_shade
    edge = rim_shade if d > -3 else 1.0
    return (shade * edge, shade * edge, shade * edge, 1)


def panel(x, y):
    # The upgrade card.
    return raised_card(x, y, 150, 190, 22, 6, 0.62, 0.9)


def gloss(x, y):
    # The top half of the card, fading out downwards.
    w, h = 150, 95
    d = rounded_box(x, y, w / 2, h, w / 2 - 8, h - 8, 18)
    a = inside(d) * 0.55 * max(0.0, 1 - y / h) ** 1.5
    return (1, 1, 1, a)


def sparkle(x, y):
    # A four-pointed star with a soft core.
    c = 32
    dx, dy = abs(x - c), abs(y - c)
    star = (dx / 30) ** 0.5 + (dy / 30) ** 0.5 <= 1
    glow = max(0.0, 1 - math.hypot(dx, dy) / 14)
    a = max(1.0 if star else 0.0, glow)
    return (1, 1, 0.85, a)


def badge(x, y):
    # A round badge with an up arrow: green disc, white arrow, dark rim.
    c = 32
    d = circle(x, y, c, c, 30)
    if d > 0:
        return (1, 1, 1, 0)
    arrow = (abs(x - c) <= 7 and 26 <= y <= 48) or (y >= 12 and y <= 30 and abs(x - c) <= (y - 12) * 0.95)
    if arrow:
        return (1, 1, 1, 1)
    rim = d > -3.5
    return (0.1, 0.45, 0.12, 1) if rim else (0.2, 0.78, 0.25, 1)


def icon_people(x, y):
    # Two customers: heads and shoulders.
    a = 0.0
    for cx, scale in ((40, 1.0), (88, 0.85)):
        head = circle(x, y, cx, 38 + (1 - scale) * 30, 17 * scale)
        body = rounded_box(x, y, cx, 96 + (1 - scale) * 12, 28 * scale, 30 * scale, 22 * scale)
        if head <= 0 or (body <= 0 and y <= 118):
            a = 1.0
    return (1, 1, 1, a)


def icon_car(x, y):
    body = rounded_box(x, y, 64, 78, 58, 20, 12)
    cabin = rounded_box(x, y, 60, 52, 32, 18, 12)
    window = rounded_box(x, y, 60, 54, 26, 12, 8)
    wheel = min(circle(x, y, 32, 98, 14), circle(x, y, 96, 98, 14))
    hub = min(circle(x, y, 32, 98, 5), circle(x, y, 96, 98, 5))
    if hub <= 0:
        return (1, 1, 1, 1)
    if wheel <= 0:
        return (0.25, 0.25, 0.25, 1)
    if window <= 0:
        return (1, 1, 1, 0)
    if body <= 0 or cabin <= 0:
        return (1, 1, 1, 1)
    return (1, 1, 1, 0)


def icon_shop(x, y):
    # A shop front: roof, striped awning, a door.
    roof = y >= 14 and y <= 44 and abs(x - 64) <= (y - 14) * 1.9 + 4
    awning = 44 <= y <= 60 and 8 <= x <= 120
    stripe = int((x - 8) // 16) % 2 == 0
    wall = 60 <= y <= 116 and 16 <= x <= 112
    door = 76 <= y <= 116 and 52 <= x <= 76
    if door:
        return (1, 1, 1, 0)
    if awning:
        return (1, 1, 1, 1) if stripe else (0.8, 0.8, 0.8, 1)
    if roof or wall:
        return (1, 1, 1, 1)
    return (1, 1, 1, 0)


def icon_video(x, y):
    # A film camera: a body with two reels on top and the lens cone at its side.
    body = rounded_box(x, y, 54, 82, 38, 26, 8)
    reels = min(circle(x, y, 34, 38, 16), circle(x, y, 72, 38, 16))
    hubs = min(circle(x, y, 34, 38, 5), circle(x, y, 72, 38, 5))
    lens = 92 <= x <= 122 and abs(y - 82) <= 8 + (x - 92) * 0.55
    if hubs <= 0:
        return (1, 1, 1, 0)
    if body <= 0 or reels <= 0 or lens:
        return (1, 1, 1, 1)
    return (1, 1, 1, 0)


def coin(x, y):
    # A gold coin: rim, face and a raised dollar sign.
    c = 32
    d = circle(x, y, c, c, 30)
    if d > 0:
        return (1, 1, 1, 0)
    gold, dark, light = (1.0, 0.78, 0.16), (0.78, 0.5, 0.05), (1.0, 0.92, 0.55)
    if d > -4:
        return dark + (1,)
    dx, dy = x - c, y - c
    bar = abs(dx) <= 2.2 and abs(dy) <= 19
    s_top = abs(math.hypot(dx, dy + 6.5) - 7.5) <= 2.6 and not (dx > 0 and dy > -6.5 and dy < -1)
    s_bottom = abs(math.hypot(dx, dy - 6.5) - 7.5) <= 2.6 and not (dx < 0 and dy < 6.5 and dy > 1)
    if bar or s_top or s_bottom:
        return dark + (1,)
    return (light if dx + dy < -18 else gold) + (1,)


def pill(x, y):
    # A white rounded bar for labels and hints; the game tints it.
    w, h = 256, 96
    d = rounded_box(x, y, w / 2, h / 2, w / 2 - 1, h / 2 - 1, 44)
    return (1, 1, 1, 1.0 if d <= 0 else 0.0)


def hand(x, y):
    # A hand with its index finger down on the screen, and the ring of the touch under the fingertip.
    ring = abs(circle(x, y, 46, 30, 22) + 0) <= 3.5 and y <= 40
    finger = rounded_box(x, y, 46, 58, 9, 34, 9)
    palm = rounded_box(x, y, 64, 100, 30, 24, 16)
    thumb = rounded_box(x, y, 28, 96, 8, 16, 8)
    knuckles = min(rounded_box(x, y, 66, 78, 8, 14, 8), rounded_box(x, y, 84, 82, 8, 12, 8))
    if min(finger, palm, thumb, knuckles) <= 0:
        outline = min(finger, palm, thumb, knuckles) > -3
        return (0.2, 0.2, 0.25, 1) if outline else (1, 1, 1, 1)
    if ring:
        return (1, 1, 1, 0.85)
    return (1, 1, 1, 0)


if __name__ == "__main__":
    out = "content/sprites/"
    write_png(out + "UpgradePanel.png", 150, 190, panel)
    write_png(out + "UpgradeGloss.png", 150, 95, gloss)
    write_png(out + "Sparkle.png", 64, 64, sparkle)
    write_png(out + "BuyBadge.png", 64, 64, badge)
    write_png(out + "IconPeople.png", 128, 128, icon_people)
    write_png(out + "IconCar.png", 128, 128, icon_car)
    write_png(out + "IconShop.png", 128, 128, icon_shop)
    write_png(out + "IconVideo.png", 128, 128, icon_video)
    write_png(out + "Coin.png", 64, 64, coin)
    write_png(out + "Pill.png", 256, 96, pill)
    write_png(out + "Hand.png", 128, 128, hand)
