#!/usr/bin/env python3
"""Writes content/templates/ShopBuilding.json: the shop's walls, pitched roof, sign, door and windows, with
navigation obstacles on the walls so that customers walk in through the door only. Run from the repository
root; edit the measures below and run it again to reshape the building."""
import math

WIDTH = 7.0     # along x
DEPTH = 4.6     # along z; the front (the door) faces -z
HEIGHT = 2.8    # of the walls
WALL = 0.3      # wall thickness
DOOR = 1.8      # width of the door gap
PITCH = 20      # roof slope in degrees
OVERHANG = 0.35
SIGN_LEAN = 45   # the sign board leans back this far from upright


def part(name, pos, scale, material, obstacle=False, mesh="Box", rot=None):
    components = ['{"Type": "MeshRenderer", "Fields": {"Mesh": "%s", "Material": "%s"}}' % (mesh, material)]
    if obstacle:
        components.append('{"Type": "NavMeshObstacle"}')
    rotation = ', "Rotation": {"x": %g, "y": 0, "z": 0}' % rot if rot else ""
    return ('{"Name": "%s", "Position": {"x": %g, "y": %g, "z": %g}%s, "Scale": {"x": %g, "y": %g, "z": %g},\n'
            '     "Components": [%s]}') % (name, *[round(v, 4) for v in pos], rotation,
                                          *[round(v, 4) for v in scale], ", ".join(components))


def building():
    w2, d2, h = WIDTH / 2, DEPTH / 2, HEIGHT
    front = -d2 + WALL / 2
    side = (WIDTH - DOOR) / 2  # width of each front wall beside the door
    side_x = DOOR / 2 + side / 2
    parts = [
        part("Floor", (0, 0.02, 0), (WIDTH - 2 * WALL + 0.1, 0.04, DEPTH - 2 * WALL + 0.1), "ShopFloor"),
        part("Back wall", (0, h / 2, d2 - WALL / 2), (WIDTH, h, WALL), "ShopWall", True),
        part("Left wall", (-w2 + WALL / 2, h / 2, 0), (WALL, h, DEPTH), "ShopWall", True),
        part("Right wall", (w2 - WALL / 2, h / 2, 0), (WALL, h, DEPTH), "ShopWall", True),
        part("Front wall left", (-side_x, h / 2, front), (side, h, WALL), "ShopWall", True),
        part("Front wall right", (side_x, h / 2, front), (side, h, WALL), "ShopWall", True),
        part("Lintel", (0, 2.0 + (h - 2.0) / 2, front), (DOOR, h - 2.0, WALL), "ShopWall"),
        part("Door frame left", (-DOOR / 2 - 0.05, 1.0, -d2 - 0.03), (0.14, 2.0, 0.1), "ShopDoor"),
        part("Door frame right", (DOOR / 2 + 0.05, 1.0, -d2 - 0.03), (0.14, 2.0, 0.1), "ShopDoor"),
        part("Door frame top", (0, 2.0, -d2 - 0.03), (DOOR + 0.24, 0.14, 0.1), "ShopDoor"),
    ]
    for name, x in (("left", -side_x), ("right", side_x)):
        parts.append(part("Window " + name, (x, 1.3, -d2 - 0.02), (side * 0.58, 1.0, 0.06), "ShopWindow"))
        parts.append(part("Window %s sill" % name, (x, 0.75, -d2 - 0.06), (side * 0.66, 0.1, 0.14), "ShopTrim"))
    # Two slabs meeting over the middle, the ridge along x.
    half = d2 + OVERHANG
    slab = half / math.cos(math.radians(PITCH))
    rise = half * math.tan(math.radians(PITCH))
    for name, sign in (("Roof front", -1), ("Roof back", 1)):
        parts.append(part(name, (0, h + rise / 2 + 0.1, sign * half / 2), (WIDTH + 0.6, 0.22, slab), "ShopRoof",
                          rot=sign * PITCH))
    parts.append(part("Ridge", (0, h + rise + 0.14, 0), (WIDTH + 0.7, 0.2, 0.3), "ShopRoofTrim"))
    parts.append(part("Eaves", (0, h + 0.04, -half + 0.06), (WIDTH + 0.7, 0.14, 0.16), "ShopRoofTrim"))
    # The sign stands on the front slope of the roof, leaning back towards the camera above the street, with
    # its lettering (a world text, which always faces the camera) just in front of it.
    lean = SIGN_LEAN
    normal = (0, math.sin(math.radians(lean)), -math.cos(math.radians(lean)))
    base_z = -half * 0.45
    base_y = h + 0.1 + (half + base_z) * math.tan(math.radians(PITCH))
    up = (0, math.cos(math.radians(lean)), math.sin(math.radians(lean)))
    centre = (0, base_y + up[1] * 0.6, base_z + up[2] * 0.6)
    parts.append(part("Sign frame", centre, (4.3, 1.3, 0.1), "ShopRoofTrim", rot=lean))
    board = tuple(centre[i] + normal[i] * 0.07 for i in range(3))
    parts.append(part("Sign", board, (4.0, 1.05, 0.06), "ShopSign", rot=lean))
    for i, x in enumerate((-1.6, 1.6)):
        post = (x, base_y - 0.1, base_z + 0.25)
        parts.append(part("Sign post %d" % (i + 1), post, (0.12, 0.6, 0.12), "ShopRoofTrim"))
    text = tuple(round(centre[i] + normal[i] * 0.2, 4) for i in range(3))
    parts.append('{"Name": "Sign text", "Position": {"x": %g, "y": %g, "z": %g},\n'
                 '     "Components": [{"Type": "WorldText", "Fields": {"Text": "SHOP", "Font": "BoldText",'
                 ' "FontSize": 8,\n'
                 '       "Color": {"r": 0.7, "g": 0.16, "b": 0.12, "a": 1}, "Alignment": "MiddleCenter"}}]}'
                 % text)
    return '{\n  "Name": "ShopBuilding",\n  "Children": [\n    %s\n  ]\n}\n' % ",\n    ".join(parts)


if __name__ == "__main__":
    with open("content/templates/ShopBuilding.json", "w") as f:
        f.write(building())
