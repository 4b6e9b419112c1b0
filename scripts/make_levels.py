#!/usr/bin/env python3
"""Writes content/scenes/Level 2.json to Level 5.json, each larger and busier than the one before: a road along
the bottom with angled parking bays (one car spawner per bay, under the wave manager, which starts switched
off), the pavement, four gathering points, the shop of that level (scripts/make_shop_building.py) with its door
trigger, its paths and two exits behind it, the tutorial group, trees and street furniture, the canvas (money,
upgrade panel, floating texts, hint) and the camera. Run from the repository root after changing a measure
here or in the building script; the scene files are what the game reads."""
import json
import math
from dataclasses import dataclass

import make_shop_building

BUILDINGS = {int(b.template[len("ShopBuilding"):] or 1): b for b in make_shop_building.BUILDINGS}

# The parking bays: cars drive in nose first from the lower left at BAY_ANGLE to the road and park side by side.
# A car's visit stays inside its own bay: the straight drive in and out along the bay, and the half turn on
# its jump, which sweeps a circle of the car's half diagonal round its centre. The bays are that circle wide
# (and a little more), and the cars are drawn at CAR_SCALE so that six bays fit the view.
CAR_SCALE = 0.8
CAR_HALF = (0.95, 1.65)  # half the width and half the length of the car template's footprint (its shadow)
TURN_RADIUS = CAR_SCALE * math.hypot(*CAR_HALF)
BAY_ANGLE = 70
BAY_WIDTH = 2 * TURN_RADIUS + 0.2  # across the bay
BAY_SPACING = BAY_WIDTH / math.sin(math.radians(BAY_ANGLE))  # along the road
KERB_Z = -1.1         # the kerb's centre line; the bays end at its lower edge
BAY_Z = KERB_Z - 0.25 - TURN_RADIUS - 0.05  # the cars' centres: the turn keeps off the kerb
CAR_REACH_Z = CAR_SCALE * (CAR_HALF[1] * math.sin(math.radians(BAY_ANGLE)) +
                           CAR_HALF[0] * math.cos(math.radians(BAY_ANGLE)))  # a parked car, down the road
LANE_Z = BAY_Z - CAR_REACH_Z - 0.9  # the dashed line the cars come up along
DRIVE_IN = 16         # how far down the road a car starts (out of view)
PAVEMENT_Z = KERB_Z + 1.1
DROP = (PAVEMENT_Z - 0.3 - BAY_Z) / math.sin(math.radians(BAY_ANGLE))  # along the nose, onto the pavement


@dataclass
class Level:
    number: int
    shop_z: float            # the shop's centre
    rewards: tuple           # MinMoneyReward, MaxMoneyReward (paid: min to max - 1)
    items: list
    paths: int               # aisles through the shop
    scenery: set             # what stands around: "front trees", "flower beds", "fountain", "back trees"

    @property
    def spawners(self):
        return self.number + 1

    @property
    def building(self):
        return BUILDINGS[self.number]


GOODS = ["ItemBox", "ItemBottle", "ItemBall", "ItemGift", "ItemCan", "ItemPlant", "ItemBag", "ItemCake"]

LEVELS = [
    Level(2, shop_z=11.0, rewards=(6, 18), items=GOODS[:5], paths=3, scenery=set()),
    Level(3, shop_z=12.0, rewards=(8, 21), items=GOODS[:6], paths=3, scenery={"flower beds"}),
    Level(4, shop_z=16.0, rewards=(10, 25), items=GOODS[:7], paths=4,
          scenery={"flower beds", "front trees"}),
    Level(5, shop_z=20.0, rewards=(12, 30), items=GOODS[:8], paths=4,
          scenery={"flower beds", "front trees", "fountain", "back trees"}),
]


def vec(x, y, z):
    return {"x": round(x, 4), "y": round(y, 4), "z": round(z, 4)}


def colour(r, g, b, a=1):
    return {"r": r, "g": g, "b": b, "a": a}


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, tag=None):
    o = {"Name": name}
    if active is not None:
        o["Active"] = active
    if tag:
        o["Tag"] = tag
    if position is not None:
        o["Position"] = vec(*position)
    if rotation is not None:
        o["Rotation"] = vec(*rotation)
    if scale is not None:
        o["Scale"] = vec(*scale)
    if components:
        o["Components"] = components
    if children:
        o["Children"] = children
    return o


def mesh(name, position, scale, material, shape="Box", rotation=None, obstacle=False):
    components = [{"Type": "MeshRenderer", "Fields": {"Mesh": shape, "Material": material}}]
    if obstacle:
        components.append({"Type": "NavMeshObstacle"})
    return obj(name, position, rotation, scale, components)


def template(template_name, name, position=None, rotation=None, scale=None):
    o = {"Template": template_name, "Name": name}
    if position is not None:
        o["Position"] = vec(*position)
    if rotation is not None:
        o["Rotation"] = vec(*rotation)
    if scale is not None:
        o["Scale"] = vec(scale, scale, scale)
    return o


# --- The street -------------------------------------------------------------------------------------------

def bay_positions(level):
    """The cars' parking spots, side by side around the middle."""
    n = level.spawners
    return [((i - (n - 1) / 2) * BAY_SPACING, BAY_Z) for i in range(n)]


def road(level):
    """The asphalt below the kerb, with the bays' lines and a dashed lane line, and the pavement above it."""
    half = 60
    top = KERB_Z - 0.25
    bottom = -24.0
    parts = [
        mesh("Asphalt", (0, 0.02, (top + bottom) / 2), (2 * half, 0.04, top - bottom), "Road"),
        mesh("Kerb", (0, 0.06, KERB_Z), (2 * half, 0.12, 0.5), "Kerb"),
        mesh("Pavement", (0, 0.03, PAVEMENT_Z), (2 * half, 0.06, 1.7), "Pavement"),
    ]
    # The lane's centre line, dashed, below the bays.
    for i, x in enumerate(range(-24, 25, 4)):
        parts.append(mesh("Stripe %d" % (i + 1), (x, 0.045, LANE_Z), (1.6, 0.01, 0.16), "RoadPaint"))
    # The bays' lines, at the bay angle, between the cars and beyond the outer two.
    bays = bay_positions(level)
    length = 2 * CAR_SCALE * CAR_HALF[1] + 0.8
    xs = [x - BAY_SPACING / 2 for x, _ in bays] + [bays[-1][0] + BAY_SPACING / 2]
    yaw = 90 - BAY_ANGLE
    for i, x in enumerate(xs):
        parts.append(mesh("Bay line %d" % (i + 1), (x, 0.045, BAY_Z + 0.05), (0.14, 0.01, length), "RoadPaint",
                          rotation=(0, yaw, 0)))
    return obj("Road", children=parts)


def spawners(level):
    children = []
    # The car faces along its own +z; in its lane it points back at the bay (nose first in) and turns round
    # when it leaves.
    lane_yaw = -(180 - (90 - BAY_ANGLE))
    nose = (math.cos(math.radians(BAY_ANGLE)), math.sin(math.radians(BAY_ANGLE)))
    for i, (x, z) in enumerate(bay_positions(level)):
        name = "Bay %d" % (i + 1)
        base = "Spawners/" + name
        car = base + "/Lane/Car"
        children.append(obj(name, (x, 0, z), components=[{"Type": "CrowdSpawner", "Fields": {
            "CarModels": [car + "/Visual/Red", car + "/Visual/Teal", car + "/Visual/Purple"],
            "CrowdTemplate": "Customer",
            "Model": car,
            "SpawnPosition": base + "/Drop",
            "TargetPosition": base + "/Parking",
            "JumpFeedback": car + "/JumpFeedback",
            "SquashFeedback": car + "/SquashFeedback",
            "Trail": car + "/Trail",
            "TimeToDisableTrail": 1.6}}], children=[
            {"Name": "Parking"},
            obj("Drop", (DROP * nose[0], 0, DROP * nose[1])),
            obj("Lane", rotation=(0, lane_yaw, 0),
                children=[template("Car", "Car", (0, 0, DRIVE_IN), (0, 180, 0), CAR_SCALE)]),
        ]))
    return obj("Spawners", active=False, components=[{"Type": "CrowdSpawnerManager"}], children=children)


# --- The shop --------------------------------------------------------------------------------------------

def front_z(level):
    return level.shop_z - level.building.depth / 2


def gathering(level):
    f = front_z(level)
    # The first twenty wait at the first point, the next ten at the second, and so on: the first two stand
    # either side of the walk to the door, the other two further out.
    near, far = 2.3, 3.6 + 0.3 * level.number
    points = [(-near, 2.8), (near, 3.0), (-far, f - 3.0), (far, f - 2.8)]
    children = [obj("Gathering %d" % (i + 1), (x, 0, z)) for i, (x, z) in enumerate(points)]
    return obj("Crowd Manager", components=[{"Type": "CrowdManager", "Fields": {
        "BuyTarget": vec(0, 0, f + 0.1),
        "CrowdTargets": ["Crowd Manager/Gathering %d" % (i + 1) for i in range(4)],
        "SphereRadius": 0.45}}], children=children)


def exits(level):
    b = level.building
    x = b.width / 2 - 0.9
    z = level.shop_z + b.depth / 2 + 1.6
    return [obj("Exit %s" % side, (sign * x, 1, z), components=[
        {"Type": "BoxCollider", "Fields": {"IsTrigger": True, "Size": vec(2.2, 2, 1.4)}},
        {"Type": "Destroyer"}]) for side, sign in (("left", -1), ("right", 1))]


def aisles(level):
    """Each aisle: a shelf inside, the counter in the door's trigger, out through the door, along the front
    (where the carried item shows), up one side and round the back into that side's exit."""
    b = level.building
    w2, d2 = b.width / 2, b.depth / 2
    shelves = [(-w2 + 1.4, d2 - 1.2, 1), (w2 - 1.4, d2 - 1.2, 1), (-0.8, d2 - 1.0, -1), (0.9, d2 - 1.4, 1)]
    if level.paths == 4:
        shelves[3] = (0.9, d2 - 1.4, -1)
    names = ["Left aisle", "Right aisle", "Back aisle", "Middle aisle"]
    result = []
    for (sx, sz, side), name in zip(shelves[:level.paths], names):
        # side: the exit the aisle leads to (+1 right, -1 left).
        cx = 0.45 * (1 if sx > 0 else -1) if abs(sx) > 1 else 0.0
        points = [
            ("1 Shelf", sx, sz),
            ("2 Counter", cx, -d2 + 0.5),
            ("3 Door", cx, -d2 - 1.3),
            ("4 Front", side * (w2 - 0.5), -d2 - 1.5),
            ("5 Side", side * (w2 + 1.2), -d2 - 0.4),
            ("6 Behind", side * (w2 + 1.2), d2 + 0.8),
            ("7 Out", side * (w2 - 0.9), d2 + 1.6),
        ]
        result.append((name, points))
    return result


def shop(level):
    b = level.building
    d2 = b.depth / 2
    paths = aisles(level)
    path_fields = [{"Points": ["Shop/Paths/%s/%s" % (name, p[0]) for p in points]} for name, points in paths]
    path_objects = [obj(name, children=[obj(p[0], (p[1], 0, p[2])) for p in points]) for name, points in paths]
    return obj("Shop", (0, 0, level.shop_z), components=[
        {"Type": "BoxCollider", "Fields": {"IsTrigger": True, "Center": vec(0, 1, -d2),
                                           "Size": vec(b.door, 2, 1.6)}},
        {"Type": "Shop", "Fields": {
            "Paths": path_fields,
            "ItemBoughtFeedback": "Shop/ItemBoughtFeedback", "ChangeMoneyFeedback": "Shop/ChangeMoneyFeedback",
            "MoneyText": "Canvas/MoneyArea/Money/Label",
            "MaxMoneyReward": level.rewards[1], "MinMoneyReward": level.rewards[0],
            "Buttons": "Canvas/UpgradeArea/Buttons", "ShowButtons": True,
            "ItemsToPick": level.items}}], children=[
        template(b.template, "Building"),
        obj("Paths", children=path_objects),
        obj("ItemBoughtFeedback", components=[{"Type": "FeedbackPlayer", "Fields": {"Effects": [
            {"$type": "ScalePunch", "Target": "Shop/Building", "Punch": vec(0.04, 0.06, 0.04), "Duration": 0.3,
             "Vibrato": 2}]}}]),
        obj("ChangeMoneyFeedback", components=[{"Type": "FeedbackPlayer", "Fields": {"Effects": [
            {"$type": "ScalePunch", "Target": "Canvas/MoneyArea/Money", "Punch": vec(0.12, 0.12, 0),
             "Duration": 0.25, "Vibrato": 2}]}}]),
    ])


TUTORIAL_SPOTS = [(-1.9, -4.2), (-0.7, -4.0), (0.5, -4.3), (1.7, -4.1), (-1.3, -2.9), (-0.1, -2.7), (1.1, -3.0),
                  (2.2, -2.6)]  # from the middle of the shop's front


def tutorial(level):
    """The tutorial group, and over it the hint's hand, on a canvas of its own that goes with the group."""
    f = front_z(level)
    return obj("Tutorial customers", children=[
        template("Customer", "Customer %d" % (i + 1), (x, 0, f + dz)) for i, (x, dz) in enumerate(TUTORIAL_SPOTS)
    ] + [hint_hand(level)])


def hint_hand(level):
    """The hand's fingertip (its pivot, so that its pulse grows from there) on the middle of the group's front
    row, at the customers' knees: the hand points up at the group from just in front of it."""
    front = TUTORIAL_SPOTS[:4]
    middle = (sum(x for x, _ in front) / len(front), 0.5, front_z(level) + sum(dz for _, dz in front) / len(front))
    px, py = screen_point(camera_pose(level), middle)
    return obj("Hint hand", components=[
        {"Type": "Canvas", "Fields": {"ReferenceResolution": xy(*SCREEN), "MatchWidthOrHeight": 0.5}}], children=[
        obj("Hand", components=[
            rect(Pivot=xy(0.35, 0.84), SizeDelta=xy(110, 110),
                 AnchoredPosition=xy(round(px - SCREEN[0] / 2), round(SCREEN[1] / 2 - py))),
            {"Type": "Image", "Fields": {"Sprite": "Hand", "RaycastTarget": False}}])])


# --- Scenery ---------------------------------------------------------------------------------------------

def tree(name, x, z, size):
    return obj(name, (x, 0, z), scale=(size, size, size), children=[
        mesh("Trunk", (0, 0.8, 0), (0.35, 0.8, 0.35), "TreeTrunk", "Cylinder"),
        mesh("Crown", (0, 2.3, 0), (2.0, 1.8, 2.0), "TreeLeaves", "Sphere"),
        mesh("Crown top", (0.25, 3.1, -0.15), (1.3, 1.2, 1.3), "TreeLeavesLight", "Sphere"),
        obj("Footprint", components=[{"Type": "NavMeshObstacle", "Fields": {"Size": vec(0.8, 2, 0.8)}}]),
    ])


def lamp(name, x):
    z = KERB_Z + 0.5
    return obj(name, (x, 0, z), children=[
        mesh("Post", (0, 1.6, 0), (0.14, 1.6, 0.14), "LampPost", "Cylinder"),
        mesh("Arm", (0, 3.15, -0.3), (0.1, 0.1, 0.7), "LampPost"),
        mesh("Light", (0, 3.05, -0.62), (0.36, 0.2, 0.36), "LampLight", "Sphere"),
    ])


def bench(name, x, z, yaw):
    return obj(name, (x, 0, z), rotation=(0, yaw, 0), children=[
        mesh("Seat", (0, 0.45, 0), (1.8, 0.1, 0.5), "ShopDoor"),
        mesh("Back", (0, 0.8, 0.25), (1.8, 0.45, 0.08), "ShopDoor"),
        mesh("Leg left", (-0.75, 0.22, 0), (0.1, 0.45, 0.45), "LampPost"),
        mesh("Leg right", (0.75, 0.22, 0), (0.1, 0.45, 0.45), "LampPost"),
        obj("Footprint", components=[{"Type": "NavMeshObstacle", "Fields": {"Size": vec(1.9, 1, 0.7)}}]),
    ])


def flower_bed(name, x, z, width, depth):
    blooms = []
    colours = ["ItemRed", "ItemYellow", "ItemPurple"]
    i = 0
    for row in range(int(depth / 0.6)):
        for col in range(int(width / 0.6)):
            bx = -width / 2 + 0.3 + col * 0.6
            bz = -depth / 2 + 0.3 + row * 0.6
            blooms.append(mesh("Bloom %d" % (i + 1), (bx, 0.32, bz), (0.34, 0.3, 0.34), colours[i % 3], "Sphere"))
            i += 1
    return obj(name, (x, 0, z), children=[
        mesh("Border", (0, 0.12, 0), (width + 0.3, 0.24, depth + 0.3), "Kerb", obstacle=True),
        mesh("Soil", (0, 0.2, 0), (width, 0.1, depth), "TreeTrunk"),
    ] + blooms)


def fountain(x, z, radius):
    return obj("Fountain", (x, 0, z), children=[
        mesh("Basin", (0, 0.25, 0), (2 * radius, 0.25, 2 * radius), "Stone", "Cylinder"),
        mesh("Water", (0, 0.46, 0), (2 * radius - 0.3, 0.05, 2 * radius - 0.3), "Water", "Cylinder"),
        mesh("Column", (0, 0.9, 0), (0.3, 0.5, 0.3), "Stone", "Cylinder"),
        mesh("Bowl", (0, 1.4, 0), (1.0, 0.1, 1.0), "Stone", "Cylinder"),
        mesh("Jet", (0, 1.65, 0), (0.35, 0.3, 0.35), "Water", "Sphere"),
        obj("Footprint", components=[{"Type": "NavMeshObstacle",
                                      "Fields": {"Size": vec(2 * radius, 1, 2 * radius)}}]),
    ])


def half_view(level, z):
    """Half the width of ground that the camera shows at depth z."""
    height, back = camera_pose(level)
    s, c = math.sin(math.radians(CAMERA_PITCH)), math.cos(math.radians(CAMERA_PITCH))
    depth = height * s + (z - back) * c
    return depth * math.tan(math.radians(FIELD_OF_VIEW / 2)) * SCREEN[0] / SCREEN[1]


def scenery(level):
    """Trees beside the shop, lamps at both ends of the bays and benches facing the road; flower beds, more
    trees and a fountain as the levels grow. All of it keeps clear of the shop's paths, which run 1.2 beside
    its walls, and stands on the navigation mesh as obstacles where customers could walk into it."""
    b = level.building
    w2, f = b.width / 2, front_z(level)
    beside = w2 + 2.7
    children = []
    trees = [(-beside, level.shop_z - 0.6, 1.1), (beside, level.shop_z + 0.4, 1.0)]
    if "back trees" in level.scenery:
        trees += [(-beside + 0.4, level.shop_z + b.depth / 2 + 1.8, 1.2), (beside - 0.2, level.shop_z + 3.4, 0.9)]
    if "front trees" in level.scenery:
        trees += [(side * (half_view(level, 2.6) - 1.2), 2.6, 0.9) for side in (-1, 1)]
    children += [tree("Tree %d" % (i + 1), x, z, size) for i, (x, z, size) in enumerate(trees)]
    # Lamps at both ends of the bays (the right one clear of the last drop point), benches further out.
    end = (level.spawners - 1) / 2 * BAY_SPACING
    edge = half_view(level, KERB_Z) - 0.8
    children += [lamp("Lamp %d" % (i + 1), x) for i, x in enumerate((max(-end - 2.0, -edge), min(end + 2.6, edge)))]
    bench_x = half_view(level, 1.4) - 1.4
    children += [bench("Bench %d" % (i + 1), side * bench_x, 1.6, 0) for i, side in enumerate((-1, 1))]
    if "flower beds" in level.scenery:
        beds = [(side * beside, f - 2.2, 1.2, 2.0) for side in (-1, 1)]
        children += [flower_bed("Flower bed %d" % (i + 1), *bed) for i, bed in enumerate(beds)]
    if "fountain" in level.scenery:
        # Beside the third gathering point, on the left of the square.
        children.append(fountain(-(w2 - 0.6), 5.0, 1.1))
    # A paved walk from the pavement to the door.
    children.append(mesh("Walkway", (0, 0.025, (KERB_Z + 0.9 + f) / 2), (b.door + 1.2, 0.05, f - KERB_Z - 0.9),
                         "Pavement"))
    return obj("Scenery", children=children)


# --- Camera, canvas, onboarding --------------------------------------------------------------------------

CAMERA_PITCH = 56
FIELD_OF_VIEW = 42
SCREEN = (540, 960)


PANEL_TOP = SCREEN[1] - 18 - 226  # the upgrade panel's top edge, in pixels from the top
MONEY_BOTTOM = 28 + 84             # the money label's lower edge


def screen_point(camera, point):
    """Where a point shows on the portrait screen, in pixels from the top left, for a camera at (0, height, z)
    looking along +z, pitched down by CAMERA_PITCH."""
    height, back = camera
    s, c = math.sin(math.radians(CAMERA_PITCH)), math.cos(math.radians(CAMERA_PITCH))
    dy, dz = point[1] - height, point[2] - back
    depth = -dy * s + dz * c
    up = dy * c + dz * s
    t = math.tan(math.radians(FIELD_OF_VIEW / 2))
    aspect = SCREEN[0] / SCREEN[1]
    return ((1 + point[0] / (depth * t * aspect)) / 2 * SCREEN[0], (1 - up / (depth * t)) / 2 * SCREEN[1])


def screen_y(camera, point):
    return screen_point(camera, point)[1]


def sign_corners(level):
    """The corners of the shop's sign in the level."""
    return [(x, y, level.shop_z + z) for x, y, z in make_shop_building.sign_corners(level.building)]


def outer_bay_points(level):
    """The points of the outer two bays that must show: a parked car's corners and the sides of its turn."""
    a = math.radians(BAY_ANGLE)
    u, v = (math.cos(a), math.sin(a)), (-math.sin(a), math.cos(a))
    hw, hl = CAR_SCALE * CAR_HALF[0], CAR_SCALE * CAR_HALF[1]
    points = []
    for x, z in (bay_positions(level)[0], bay_positions(level)[-1]):
        points += [(x + su * hl * u[0] + sv * hw * v[0], 0, z + su * hl * u[1] + sv * hw * v[1])
                   for su in (-1, 1) for sv in (-1, 1)]
        points += [(x - TURN_RADIUS, 0, z), (x + TURN_RADIUS, 0, z)]
    return points


def camera_pose(level):
    """The nearest camera that shows the lane below the bays just above the upgrade panel, both outer bays
    inside the screen's width and the top of the shop's sign no higher than just below the money label."""
    low, low_y = (0, 0, LANE_Z - 0.5), PANEL_TOP - 4
    outer = outer_bay_points(level)
    for tenth in range(150, 1500):
        height = tenth / 10
        near, far = low[2] - 120, low[2] - 1  # the camera's z, found by halving
        for _ in range(60):
            mid = (near + far) / 2
            if screen_y((height, mid), low) < low_y:
                near = mid
            else:
                far = mid
        camera = (height, near)
        if min(screen_y(camera, p) for p in sign_corners(level)) < MONEY_BOTTOM + 16:
            continue
        if all(12 <= screen_point(camera, p)[0] <= SCREEN[0] - 12 for p in outer):
            return round(height, 2), round(near, 2)
    raise ValueError("no camera shows Level %d" % level.number)


def cameras(level):
    height, back = camera_pose(level)
    pose = dict(position=(0, height, back), rotation=(CAMERA_PITCH, 0, 0))
    return [
        obj("Main Camera", tag="MainCamera", components=[
            {"Type": "Camera", "Fields": {"FieldOfView": FIELD_OF_VIEW, "BackgroundColor": colour(0.55, 0.78, 0.93)}},
            {"Type": "CameraBrain"}], **pose),
        obj("Overview camera", components=[{"Type": "VirtualCamera", "Fields": {"Priority": 10}}], **pose),
    ]


def rect(**fields):
    return {"Type": "RectTransform", "Fields": fields}


def xy(x, y):
    return {"x": x, "y": y}


def upgrade_button(name, component, x, upgrade):
    body = "Canvas/UpgradeArea/Buttons/%s/Body" % name
    return obj(name, components=[rect(SizeDelta=xy(150, 190), AnchoredPosition=xy(x, 0)), {
        "Type": component, "Fields": {
            "buyButton": body, "backgroundImage": body, "mainImage": body + "/Icon", "levelCounter": body + "/Level",
            "coinCostCounter": body + "/Price", "shinyButton": body + "/ShinyButton",
            "shinyEffects": body + "/ShinyEffects", "buyIndicator": body + "/BuyIndicator",
            "fb_OnButtonSuccess": body + "/SuccessFeedback", "fb_OnButtonFail": body + "/FailFeedback",
            "UpgradeSO": upgrade}}], children=[template("UpgradeButton", "Body")])


def top_shop_card(x):
    """What the shop button's slot shows once the button hides at the last shop level: a gold card with the
    shop's icon and "MAX", under the button, which covers it while it shows."""
    white = colour(1, 1, 1, 1)
    return obj("TopShop", components=[rect(SizeDelta=xy(150, 190), AnchoredPosition=xy(x, 0)),
                                      {"Type": "Image", "Fields": {"Sprite": "UpgradePanel",
                                                                   "Color": colour(0.96, 0.72, 0.2),
                                                                   "RaycastTarget": False}}], children=[
        obj("Title", components=[rect(SizeDelta=xy(140, 36), AnchoredPosition=xy(0, 72)), {
            "Type": "Text", "Fields": {"Text": "TOP SHOP", "FontSize": 22, "Font": "BoldText",
                                       "Alignment": "MiddleCenter", "Color": white, "RaycastTarget": False}}]),
        obj("Icon", components=[rect(SizeDelta=xy(80, 80), AnchoredPosition=xy(0, 12)),
                                {"Type": "Image", "Fields": {"Sprite": "IconShop", "RaycastTarget": False}}]),
        obj("Bar", components=[rect(SizeDelta=xy(128, 44), AnchoredPosition=xy(0, -60)),
                               {"Type": "Image", "Fields": {"Color": colour(0, 0, 0, 0.25),
                                                            "RaycastTarget": False}}]),
        obj("Max", components=[rect(SizeDelta=xy(128, 44), AnchoredPosition=xy(0, -60)), {
            "Type": "Text", "Fields": {"Text": "MAX", "FontSize": 32, "Font": "BoldText",
                                       "Alignment": "MiddleCenter", "Color": white, "RaycastTarget": False}}]),
    ])


# The floating texts: the shop's income (preset 0, shown at 150 %) and the upgrades (preset 1). Each rises at a
# steady speed, so that texts shown a quarter of a second apart stand a line apart, and drifts sideways by
# its own random amount; the whole rise stays below the shop's sign.
INCOME_TEXT = {"Duration": 0.9, "YMovement": 140, "XRandom": 170, "easeType": "Linear",
               "TextColor": colour(1, 0.82, 0.18, 0), "shake": True, "fontSize": 30, "fontType": "BoldText"}
UPGRADE_TEXT = {"Duration": 1.0, "YMovement": 140, "XRandom": 40, "easeType": "Linear",
                "TextColor": colour(1, 1, 1, 0), "shake": False, "fontSize": 40, "fontType": "BoldText"}
INCOME_SHOWN_AT = 1.5  # the shop's reward text asks for 150 % of its preset's size


def text_reach(preset, size_scale):
    """How far above its start a text's top gets: its rise and half its shown size."""
    return preset["YMovement"] + size_scale * preset["fontSize"] / 2


def title_height(level):
    """Where the floating texts start, in canvas units above the screen's middle: low enough that the top of
    the highest text stays clear below the shop's sign."""
    camera = camera_pose(level)
    sign_bottom = max(screen_y(camera, p) for p in sign_corners(level))
    start = sign_bottom + 8 + max(text_reach(INCOME_TEXT, INCOME_SHOWN_AT), text_reach(UPGRADE_TEXT, 1))
    return round(SCREEN[1] / 2 - start)


def canvas(level):
    dark = colour(0.08, 0.1, 0.16, 0.55)
    stretch = rect(AnchorMin=xy(0, 0), AnchorMax=xy(1, 1), SizeDelta=xy(0, 0))
    white = colour(1, 1, 1, 1)
    return obj("Canvas", components=[
        {"Type": "Canvas", "Fields": {"ReferenceResolution": xy(540, 960), "MatchWidthOrHeight": 0.5}},
        {"Type": "InteractivityManager_UI", "Fields": {
            "textParticleSystemTemplate": "FloatingText", "CanvasTitlePos": "Canvas/TitlePos", "canvas": "Canvas",
            "AnimationPresets": [INCOME_TEXT, UPGRADE_TEXT]}}],
        children=[
            obj("TitlePos", components=[rect(SizeDelta=xy(0, 0), AnchoredPosition=xy(0, title_height(level)))]),
            obj("MoneyArea", components=[stretch], children=[
                obj("Money", components=[
                    rect(AnchorMin=xy(0.5, 1), AnchorMax=xy(0.5, 1), Pivot=xy(0.5, 1), SizeDelta=xy(280, 84),
                         AnchoredPosition=xy(0, -28)),
                    {"Type": "Image", "Fields": {"Sprite": "Pill", "Color": dark, "RaycastTarget": False}}],
                    children=[
                        obj("Coin", components=[rect(SizeDelta=xy(64, 64), AnchoredPosition=xy(-96, 0)),
                                                {"Type": "Image", "Fields": {"Sprite": "Coin", "RaycastTarget": False}}]),
                        obj("Label", components=[rect(SizeDelta=xy(190, 84), AnchoredPosition=xy(26, 0)), {
                            "Type": "Text", "Fields": {"Text": "0", "FontSize": 54, "Font": "BoldText",
                                                       "Alignment": "MiddleCenter", "Color": white,
                                                       "RaycastTarget": False}}])])]),
            obj("UpgradeArea", components=[stretch], children=[
                obj("Buttons", components=[
                    rect(AnchorMin=xy(0.5, 0), AnchorMax=xy(0.5, 0), Pivot=xy(0.5, 0), SizeDelta=xy(520, 226),
                         AnchoredPosition=xy(0, 18)),
                    {"Type": "Image", "Fields": {"Sprite": "Pill", "Color": colour(0.08, 0.1, 0.16, 0.45)}}],
                    children=[upgrade_button("CarsButton", "UpgradeCarsButton", -172, "Upgrade_Cars"),
                              upgrade_button("ParkingButton", "UpgradeParkingButton", 0, "Upgrade_Parking"),
                              top_shop_card(172),
                              upgrade_button("ShopButton", "UpgradeShopButton", 172, "Upgrade_Shop")])]),
            obj("Hint", components=[
                rect(AnchorMin=xy(0.5, 0), AnchorMax=xy(0.5, 0), Pivot=xy(0.5, 0.5), SizeDelta=xy(500, 92),
                     AnchoredPosition=xy(0, 330)),
                {"Type": "Image", "Fields": {"Sprite": "Pill", "Color": colour(0.08, 0.1, 0.16, 0.6),
                                             "RaycastTarget": False}}], children=[
                obj("Text", components=[rect(SizeDelta=xy(470, 90), AnchoredPosition=xy(0, 0)), {
                    "Type": "Text", "Fields": {"Text": "Hold and swipe over customers", "FontSize": 27,
                                               "Font": "BoldText", "Alignment": "MiddleCenter", "Color": white,
                                               "RaycastTarget": False}}])]),
        ])


def onboarding():
    return obj("OnBoarding", components=[{"Type": "OnBoarding", "Fields": {
        "CrowdSpawnerManager": "Spawners", "CrowdsTransform": "Tutorial customers", "Panel": "Canvas/Hint",
        "Icon": "Tutorial customers/Hint hand/Hand"}}])


def scene(level):
    b = level.building
    back = level.shop_z + b.depth / 2 + 3.5
    front = KERB_Z + 0.2
    width = 2 * (b.width / 2 + 6.5)
    objects = cameras(level) + [
        mesh("Ground", (0, 0, 8), (10, 1, 7), "Ground", "Plane"),
        obj("Walkable", (0, 0, (front + back) / 2),
            components=[{"Type": "NavMeshSurface", "Fields": {"Size": vec(width, 0, back - front)}}]),
        road(level),
        spawners(level),
        gathering(level),
        shop(level),
    ] + exits(level) + [
        tutorial(level),
        scenery(level),
        canvas(level),
        onboarding(),
    ]
    return {"Objects": objects}


# --- Writing ---------------------------------------------------------------------------------------------

def dumps(value, indent=0, width=116):
    """JSON with small objects and lists kept on one line, as the hand-written scenes are."""
    flat = json.dumps(value, separators=(", ", ": "))
    if len(flat) + indent <= width or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k), dumps(v, indent + 2, width)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2, width) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


if __name__ == "__main__":
    for level in LEVELS:
        with open("content/scenes/Level %d.json" % level.number, "w") as f:
            f.write(dumps(scene(level)) + "\n")
