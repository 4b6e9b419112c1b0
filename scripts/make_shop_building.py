#!/usr/bin/env python3
"""Writes the shop buildings, one template per shop level: content/templates/ShopBuilding.json (Level 1) and
ShopBuilding2.json to ShopBuilding5.json. Each has walls, a roof, a sign, a door and windows, with navigation
obstacles on the walls so that customers walk in through the door only. Run from the repository root; edit
the measures below and run it again to reshape a building (scripts/make_levels.py reads them too, to place
each level's trigger and paths)."""
import math
from dataclasses import dataclass, field


@dataclass
class Building:
    template: str
    width: float = 7.0      # along x
    depth: float = 4.6      # along z; the front (the door) faces -z
    height: float = 2.8     # of the walls
    wall: float = 0.3       # wall thickness
    door: float = 1.8       # width of the door gap
    roof: str = "pitched"   # "pitched" (ridge along x) or "flat" (with a parapet)
    pitch: float = 20       # slope of a pitched roof in degrees
    overhang: float = 0.35
    sign_lean: float = 45   # the sign board leans back this far from upright
    sign: str = "SHOP"
    sign_width: float = 4.0
    sign_height: float = 1.05
    font_size: float = 8
    text_colour: tuple = (0.7, 0.16, 0.12)
    windows: int = 1        # on each side of the door
    awnings: bool = False   # striped awnings over the windows
    materials: dict = field(default_factory=dict)

    def material(self, part):
        return self.materials.get(part, "Shop" + part)


BUILDINGS = [
    Building("ShopBuilding"),
    Building("ShopBuilding2", width=8.4, depth=5.2, door=2.0, sign="MINI MART", sign_width=5.2, font_size=7.5,
             text_colour=(0.1, 0.36, 0.42), awnings=True,
             materials={"Wall": "ShopWall2", "Roof": "ShopRoof2", "RoofTrim": "ShopRoofTrim2",
                        "Awning": "ShopAwning2"}),
    Building("ShopBuilding3", width=9.6, depth=5.8, height=3.0, door=2.2, sign="MARKET", sign_width=5.0,
             font_size=9, text_colour=(0.16, 0.42, 0.2), windows=2, awnings=True,
             materials={"Wall": "ShopWall3", "Roof": "ShopRoof3", "RoofTrim": "ShopRoofTrim3",
                        "Awning": "ShopAwning3"}),
    Building("ShopBuilding4", width=11.0, depth=6.4, height=3.2, door=2.6, roof="flat", sign="SUPERSTORE",
             sign_width=7.6, sign_height=1.4, font_size=9, text_colour=(0.36, 0.2, 0.56), windows=2,
             materials={"Wall": "ShopWall4", "Roof": "ShopRoof4", "RoofTrim": "ShopRoofTrim4"}),
    Building("ShopBuilding5", width=12.4, depth=7.0, height=3.6, door=3.0, roof="flat", sign="MEGASTORE",
             sign_width=8.4, sign_height=1.7, font_size=11, text_colour=(0.85, 0.35, 0.1), windows=2,
             awnings=True,
             materials={"Wall": "ShopWall5", "Roof": "ShopRoof5", "RoofTrim": "ShopRoofTrim5",
                        "Awning": "ShopAwning5"}),
]


def part(name, pos, scale, material, obstacle=False, mesh="Box", rot=None):
    components = ['{"Type": "MeshRenderer", "Fields": {"Mesh": "%s", "Material": "%s"}}' % (mesh, material)]
    if obstacle:
        components.append('{"Type": "NavMeshObstacle"}')
    rotation = ', "Rotation": {"x": %g, "y": 0, "z": 0}' % rot if rot else ""
    return ('{"Name": "%s", "Position": {"x": %g, "y": %g, "z": %g}%s, "Scale": {"x": %g, "y": %g, "z": %g},\n'
            '     "Components": [%s]}') % (name, *[round(v, 4) for v in pos], rotation,
                                          *[round(v, 4) for v in scale], ", ".join(components))


def windows(b, side, side_x):
    """The windows of both front walls, each with its sill and, if asked, a striped awning."""
    d2 = b.depth / 2
    parts = []
    for name, sign in (("left", -1), ("right", 1)):
        pane = side / b.windows
        for i in range(b.windows):
            # Window 1 is the one nearest the door.
            x = sign * (b.door / 2 + pane * (i + 0.5))
            label = name if b.windows == 1 else "%s %d" % (name, i + 1)
            parts.append(part("Window " + label, (x, 1.3, -d2 - 0.02), (pane * 0.58, 1.0, 0.06), b.material("Window")))
            parts.append(part("Window %s sill" % label, (x, 0.75, -d2 - 0.06), (pane * 0.66, 0.1, 0.14),
                              b.material("Trim")))
            if b.awnings:
                stripes = 4
                span = pane * 0.8
                for s in range(stripes):
                    sx = x - span / 2 + span * (s + 0.5) / stripes
                    colour = b.material("Awning") if s % 2 == 0 else b.material("Trim")
                    parts.append(part("Awning %s %d" % (label, s + 1), (sx, 2.05, -d2 - 0.3),
                                      (span / stripes, 0.08, 0.6), colour, rot=-25))
    return parts


def sign_frame(b, base_y, base_z):
    """The sign frame's centre, its up and outward directions and its size (width, height)."""
    lean = b.sign_lean
    normal = (0, math.sin(math.radians(lean)), -math.cos(math.radians(lean)))
    up = (0, math.cos(math.radians(lean)), math.sin(math.radians(lean)))
    rise = b.sign_height / 2 + 0.075
    centre = (0, base_y + up[1] * rise, base_z + up[2] * rise)
    return centre, up, normal, (b.sign_width + 0.3, b.sign_height + 0.25)


def sign_base(b):
    """Where the sign stands, (y, z) in the building: on the front slope of a pitched roof, or just behind the
    front parapet of a flat one."""
    if b.roof == "pitched":
        half = b.depth / 2 + b.overhang
        base_z = -half * 0.45
        return b.height + 0.1 + (half + base_z) * math.tan(math.radians(b.pitch)), base_z
    return b.height + 0.2, -b.depth / 2 + 0.6


def sign_corners(b):
    """The four corners of the sign frame's face, in the building's space."""
    centre, up, _, (width, height) = sign_frame(b, *sign_base(b))
    return [(sx * width / 2, centre[1] + sy * up[1] * height / 2, centre[2] + sy * up[2] * height / 2)
            for sx in (-1, 1) for sy in (-1, 1)]


def sign_on(b, base_y, base_z, posts_y=None):
    """The sign board leaning back above the front, its frame, two posts (on a pitched roof) and its
    lettering (a world text, which always faces the camera) just in front of it."""
    centre, up, normal, _ = sign_frame(b, base_y, base_z)
    lean = b.sign_lean
    parts = [part("Sign frame", centre, (b.sign_width + 0.3, b.sign_height + 0.25, 0.1), b.material("RoofTrim"),
                  rot=lean)]
    board = tuple(centre[i] + normal[i] * 0.07 for i in range(3))
    parts.append(part("Sign", board, (b.sign_width, b.sign_height, 0.06), b.material("Sign"), rot=lean))
    for i, x in enumerate((-0.4 * b.sign_width, 0.4 * b.sign_width) if posts_y is not None else ()):
        post = (x, posts_y, base_z + 0.25)
        parts.append(part("Sign post %d" % (i + 1), post, (0.12, 0.6, 0.12), b.material("RoofTrim")))
    text = tuple(round(centre[i] + normal[i] * 0.2, 4) for i in range(3))
    r, g, bl = b.text_colour
    parts.append('{"Name": "Sign text", "Position": {"x": %g, "y": %g, "z": %g},\n'
                 '     "Components": [{"Type": "WorldText", "Fields": {"Text": "%s", "Font": "BoldText",'
                 ' "FontSize": %g,\n'
                 '       "Color": {"r": %g, "g": %g, "b": %g, "a": 1}, "Alignment": "MiddleCenter"}}]}'
                 % (*text, b.sign, b.font_size, r, g, bl))
    return parts


def pitched_roof(b):
    h, d2 = b.height, b.depth / 2
    # Two slabs meeting over the middle, the ridge along x.
    half = d2 + b.overhang
    slab = half / math.cos(math.radians(b.pitch))
    rise = half * math.tan(math.radians(b.pitch))
    parts = []
    for name, sign in (("Roof front", -1), ("Roof back", 1)):
        parts.append(part(name, (0, h + rise / 2 + 0.1, sign * half / 2), (b.width + 0.6, 0.22, slab),
                          b.material("Roof"), rot=sign * b.pitch))
    parts.append(part("Ridge", (0, h + rise + 0.14, 0), (b.width + 0.7, 0.2, 0.3), b.material("RoofTrim")))
    parts.append(part("Eaves", (0, h + 0.04, -half + 0.06), (b.width + 0.7, 0.14, 0.16), b.material("RoofTrim")))
    # The sign stands on the front slope, leaning back towards the camera above the street.
    base_y, base_z = sign_base(b)
    return parts + sign_on(b, base_y, base_z, base_y - 0.1)


def flat_roof(b):
    h, w2, d2 = b.height, b.width / 2, b.depth / 2
    parts = [part("Roof", (0, h + 0.1, 0), (b.width + 0.4, 0.2, b.depth + 0.4), b.material("Roof"))]
    rim = 0.5
    for name, pos, scale in (
            ("Parapet front", (0, h + rim / 2, -d2 - 0.05), (b.width + 0.5, rim, 0.3)),
            ("Parapet back", (0, h + rim / 2, d2 + 0.05), (b.width + 0.5, rim, 0.3)),
            ("Parapet left", (-w2 - 0.05, h + rim / 2, 0), (0.3, rim, b.depth + 0.4)),
            ("Parapet right", (w2 + 0.05, h + rim / 2, 0), (0.3, rim, b.depth + 0.4))):
        parts.append(part(name, pos, scale, b.material("RoofTrim")))
    # Roof units for a store this size: two boxes at the back.
    for i, x in enumerate((-w2 * 0.45, w2 * 0.45)):
        parts.append(part("Roof unit %d" % (i + 1), (x, h + 0.5, d2 * 0.45), (1.4, 0.6, 1.0), b.material("Trim")))
    # The sign stands just behind the front parapet.
    return parts + sign_on(b, *sign_base(b))


def building(b):
    w2, d2, h = b.width / 2, b.depth / 2, b.height
    front = -d2 + b.wall / 2
    side = (b.width - b.door) / 2  # width of each front wall beside the door
    side_x = b.door / 2 + side / 2
    parts = [
        part("Floor", (0, 0.02, 0), (b.width - 2 * b.wall + 0.1, 0.04, b.depth - 2 * b.wall + 0.1),
             b.material("Floor")),
        part("Back wall", (0, h / 2, d2 - b.wall / 2), (b.width, h, b.wall), b.material("Wall"), True),
        part("Left wall", (-w2 + b.wall / 2, h / 2, 0), (b.wall, h, b.depth), b.material("Wall"), True),
        part("Right wall", (w2 - b.wall / 2, h / 2, 0), (b.wall, h, b.depth), b.material("Wall"), True),
        part("Front wall left", (-side_x, h / 2, front), (side, h, b.wall), b.material("Wall"), True),
        part("Front wall right", (side_x, h / 2, front), (side, h, b.wall), b.material("Wall"), True),
        part("Lintel", (0, 2.0 + (h - 2.0) / 2, front), (b.door, h - 2.0, b.wall), b.material("Wall")),
        part("Door frame left", (-b.door / 2 - 0.05, 1.0, -d2 - 0.03), (0.14, 2.0, 0.1), b.material("Door")),
        part("Door frame right", (b.door / 2 + 0.05, 1.0, -d2 - 0.03), (0.14, 2.0, 0.1), b.material("Door")),
        part("Door frame top", (0, 2.0, -d2 - 0.03), (b.door + 0.24, 0.14, 0.1), b.material("Door")),
    ]
    parts += windows(b, side, side_x)
    parts += pitched_roof(b) if b.roof == "pitched" else flat_roof(b)
    return '{\n  "Name": "%s",\n  "Children": [\n    %s\n  ]\n}\n' % (b.template, ",\n    ".join(parts))


if __name__ == "__main__":
    for b in BUILDINGS:
        with open("content/templates/%s.json" % b.template, "w") as f:
            f.write(building(b))
