#!/usr/bin/env python3
"""Draws the sprites of the kit sample scene into content/sprites/ (white shapes: the scene tints them), with the
helpers of make_sprites.py. Run from the repository root."""
import math

from make_sprites import circle, raised_card, rounded_box, write_png


def star_points(cx, cy, outer, inner):
    """The ten corners of a five-pointed star, its first point straight up."""
    points = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = -math.pi / 2 + i * math.pi / 5
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def point_in_polygon(x, y, points):
    inside_ = False
    j = len(points) - 1
    for i, (xi, yi) in enumerate(points):
        xj, yj = points[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside_ = not inside_
        j = i
    return inside_


def icon_coin(x, y):
    # A coin seen from the front: a disc, an inner ring and a raised star.
    c = 64
    d = circle(x, y, c, c, 58)
    if d > 0:
        return (1, 1, 1, 0)
    ring = abs(circle(x, y, c, c, 44)) <= 3.5
    star = point_in_polygon(x, y, star_points(c, c + 2, 30, 13))
    if ring or d > -4:
        return (0.72, 0.72, 0.72, 1)
    if star:
        return (1, 1, 1, 1)
    return (0.88, 0.88, 0.88, 1)


def icon_scroll(x, y):
    # A page of a log: a sheet with a folded corner and four lines of text.
    sheet = rounded_box(x, y, 64, 64, 40, 52, 8)
    # The top right corner is cut along a diagonal; the fold sits just inside the cut.
    beyond = x - 76 + (32 - y) - 32
    if sheet > 0 or (x > 76 and y < 32 and beyond > 0):
        return (1, 1, 1, 0)
    if x > 76 and y < 32 and beyond > -12:
        return (0.7, 0.7, 0.7, 1)
    for i, length in enumerate((52, 60, 44, 56)):
        ly = 46 + i * 18
        if abs(y - ly) <= 3.5 and 36 <= x <= 36 + length:
            return (0.45, 0.45, 0.45, 1)
    return (1, 1, 1, 1)


def big_button(x, y):
    # A wide pill with a darker lip along its bottom edge, like the upgrade card.
    return raised_card(x, y, 360, 140, 44, 8, 0.6, 0.88)


if __name__ == "__main__":
    out = "content/sprites/"
    write_png(out + "IconCoin.png", 128, 128, icon_coin)
    write_png(out + "IconScroll.png", 128, 128, icon_scroll)
    write_png(out + "BigButton.png", 360, 140, big_button)
