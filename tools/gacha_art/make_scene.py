#!/usr/bin/env python3
"""Writes the reward board's scene (assets/scenes/gacha.json) and prefabs (assets/prefabs/gacha/):
an 8 × 10 grid of tiles, the four obstacle templates, the prize ball, the slingshot and the tally."""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "../..")
S = "sprites/gacha/"
INK = "#4a3428"
COLS, ROWS, PITCH = 8, 10, 1.0
BOTTOM_Y = -2.9  # centre of the lowest row


def sprite(name, size, order, **kw):
    d = {"type": "SpriteRenderer", "sprite": S + name, "size": size, "sortingOrder": order}
    d.update(kw)
    return d


def text(t, size, order, align="center", color=INK, **kw):
    d = {"type": "WorldText", "text": t, "fontSize": size, "alignment": align, "color": color, "sortingOrder": order}
    d.update(kw)
    return d


def write(path, doc):
    with open(os.path.join(ROOT, "assets", path), "w") as f:
        json.dump(doc, f, ensure_ascii=False, indent=1)
        f.write("\n")


tile = {
    "name": "tile", "tag": "地面",
    "components": [
        {"type": "BoxCollider2D", "size": [0.9, 0.9], "isTrigger": True},
        sprite("tile_base", [0.96, 0.96], 1),
        {"type": "xuanzhong", "图片": [S + "tile_cover_lit", S + "tile_cover", ""]},
    ],
    "children": [
        {"name": "掩盖", "components": [sprite("tile_cover", [0.96, 0.96], 2)]},
        {"name": "地面", "active": False, "components": [sprite("award_1", [0.72, 0.72], 3)]},
    ],
}
write("prefabs/gacha/tile.json", tile)

# Bomb blocks in tile steps from the obstacle's own tile.
SHAPES = [
    ("crate", [(0, 0)]),
    ("stone", [(0, 0), (1, 0)]),
    ("yarn", [(0, 0), (0, 1)]),
    ("bomb", [(x, y) for y in (-1, 0, 1) for x in (-1, 0, 1)]),
]
for kind, (look, blocks) in enumerate(SHAPES):
    children = [{"name": str(i), "position": [x * PITCH, y * PITCH, 0], "components": [{"type": "boomblock"}]}
                for i, (x, y) in enumerate(blocks)]
    children.append({"name": "血量", "position": [0.3, -0.3, 0],
                     "components": [sprite("hp_badge", [0.42, 0.42], 6), text("1", 0.3, 7, color="#fff6e6")]})
    write(f"prefabs/gacha/obstacle_{look}.json", {
        "name": f"炸弹{kind}", "tag": "道具", "active": False,
        "components": [
            {"type": "CircleCollider2D", "radius": 0.42, "bounciness": 0.7, "friction": 0},
            sprite(f"{look}_0", [1.04, 1.04], 5),
            {"type": "zhangai", "类型": kind, "破损图": [S + f"{look}_{i}" for i in range(3)],
             "爆炸": "gacha/爆炸", "显示": "./血量"},
            {"type": "Animator", "states": [{"name": "障碍", "clip": "anim/gacha/hit"},
                                           {"name": "消失", "clip": "anim/gacha/vanish"}]},
        ],
        "children": children,
    })

write("prefabs/gacha/ball.json", {
    "name": "球", "active": False, "tag": "球",
    "components": [
        {"type": "RigidBody2D", "gravityScale": 0, "linearDrag": 1.1, "angularDrag": 1, "continuous": True,
         "freezeRotation": True},
        {"type": "CircleCollider2D", "radius": 0.32, "isTrigger": True, "bounciness": 0.8, "friction": 0},
        sprite("ball", [0.72, 0.72], 9),
        {"type": "TrailRenderer", "time": 0.25, "startWidth": 0.4, "endWidth": 0, "startColor": "#ff6f9180",
         "endColor": "#ff6f9100", "sortingOrder": 8},
        {"type": "jiangqiu", "板": "gacha"},
    ],
})

tiles = []
for i in range(COLS * ROWS):
    col, row = i % COLS, i // COLS
    x = (col - (COLS - 1) / 2) * PITCH
    y = BOTTOM_Y + row * PITCH
    tiles.append({"prefab": "prefabs/gacha/tile", "name": f"格{i + 1}", "position": [round(x, 3), round(y, 3), 0]})


def wall(name, pos, size):
    return {"name": name, "tag": "墙", "position": pos,
            "components": [{"type": "BoxCollider2D", "size": size, "bounciness": 0.8, "friction": 0},
                           {"type": "weiqiang"}]}


sparks = [{"name": f"星{i}", "position": [round(0.35 * dx, 2), round(0.35 * dy, 2), 0],
           "components": [sprite("spark", [0.36, 0.36], 11), {"type": "downXiaoshi"}]}
          for i, (dx, dy) in enumerate([(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])]

KINDS = ["资源", "猫咪", "猫咪2", "猫娘", "核心"]
slots = []
for k in range(5):
    x = -3.84 + k * 1.92
    slots.append({"name": f"图标{k + 1}", "position": [round(x - 0.4, 2), 7.75, 0],
                  "components": [sprite(f"award_{k + 1}", [0.8, 0.8], 21)]})
    slots.append({"name": f"数量{k + 1}", "position": [round(x + 0.05, 2), 7.75, 0],
                  "components": [text("×0", 0.38, 21, align="middleleft")]})
pips = [{"name": f"次数{i + 1}", "position": [round(-4.25 + i * 0.42, 2), -5.55, 0],
         "components": [sprite("pip", [0.38, 0.38], 21)]} for i in range(5)]

scene = {"nodes": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera", "orthographicSize": 9.6, "background": "#cfe8a9"},
                    {"type": "AudioListener"}]},
    {"name": "景", "children": [
        {"name": "草地", "position": [0, -6.7, 0], "components": [sprite("tray", [9.8, 5.7], 0)]},
        {"name": "灌木1", "position": [-4.3, -9.0, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/map/bush_round", "size": [1.6, 1.0], "sortingOrder": 1}]},
        {"name": "花1", "position": [4.3, -8.9, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/map/flowers_pink", "size": [1.1, 0.8], "sortingOrder": 1}]},
        {"name": "花2", "position": [3.3, -7.4, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/map/flowers_yellow", "size": [0.9, 0.65], "sortingOrder": 1}]},
        {"name": "石", "position": [-3.5, -7.6, 0],
         "components": [{"type": "SpriteRenderer", "sprite": "sprites/map/rock_small", "size": [0.8, 0.5], "sortingOrder": 1}]},
        {"name": "提示", "position": [0, -9.05, 0], "components": [text("按住弹珠往下拉, 松手发射", 0.4, 21)]},
    ]},
    {"name": "gacha", "components": [
        {"type": "gacha", "血量下限": 1, "血量上限": 4, "球力": 330, "球": "gacha/球", "障碍父级": "gacha/障碍",
         "待发球": "gacha/待发球", "揭开效果": "gacha/揭开效果",
         "左边": "gacha/弹弓/左边", "右边": "gacha/弹弓/右边",
         "炸弹": ["gacha/炸弹0", "gacha/炸弹1", "gacha/炸弹2", "gacha/炸弹3"],
         "奖励图标": [S + f"award_{k + 1}" for k in range(5)]}],
     "children": [
        {"name": "框", "position": [0, 1.6, 0], "components": [sprite("board", [9.1, 10.95], 0)]},
        {"name": "地面", "children": tiles},
        {"name": "障碍"},
        wall("左墙", [-4.2, 1.6, 0], [0.4, 11.0]),
        wall("右墙", [4.2, 1.6, 0], [0.4, 11.0]),
        wall("顶墙", [0, 6.8, 0], [8.8, 0.4]),
        {"name": "发射区", "tag": "障碍", "position": [0, -6.6, 0],
         "components": [{"type": "BoxCollider2D", "size": [8.0, 6.4], "bounciness": 0.6, "friction": 0},
                        {"type": "weiqiang"}]},
        {"name": "弹弓", "children": [
            {"name": "架", "position": [0, -6.4, 0], "components": [sprite("sling", [3.2, 3.6], 6)]},
            {"name": "左边", "components": [{"type": "LineRenderer", "points": [[-1.12, -4.95, 0], [0, -5, 0]],
                                            "startWidth": 0.16, "endWidth": 0.12, "startColor": "#8a4f3a",
                                            "endColor": "#8a4f3a", "sortingOrder": 7}]},
            {"name": "右边", "components": [{"type": "LineRenderer", "points": [[1.12, -4.95, 0], [0, -5, 0]],
                                            "startWidth": 0.16, "endWidth": 0.12, "startColor": "#8a4f3a",
                                            "endColor": "#8a4f3a", "sortingOrder": 7}]},
        ]},
        {"name": "待发球", "position": [0, -5, 0], "components": [sprite("ball", [0.72, 0.72], 9)]},
        {"prefab": "prefabs/gacha/ball"},
        {"prefab": "prefabs/gacha/obstacle_crate"},
        {"prefab": "prefabs/gacha/obstacle_stone"},
        {"prefab": "prefabs/gacha/obstacle_yarn"},
        {"prefab": "prefabs/gacha/obstacle_bomb"},
        {"name": "揭开效果", "active": False,
         "components": [sprite("burst", [1.1, 1.1], 10), {"type": "dingshiShanchu"},
                        {"type": "Animator", "states": [{"name": "pop", "clip": "anim/gacha/pop"}]}]},
        {"name": "爆炸", "active": False,
         "components": [{"type": "zidongxiaoshi"},
                        {"type": "Animator", "states": [{"name": "baozha", "clip": "anim/gacha/boom"}]}],
         "children": [{"name": "光", "components": [sprite("burst", [2.0, 2.0], 10), {"type": "ded"}]}] + sparks},
    ]},
    {"name": "战绩", "components": [
        {"type": "gachaTally", "板": "gacha", "数量": [f"战绩/数量{k + 1}" for k in range(5)],
         "最近": "战绩/最近", "轮次": "战绩/轮次", "次数": [f"战绩/次数{i + 1}" for i in range(5)],
         "满": S + "pip", "空": S + "pip_empty"}],
     "children": [
        {"name": "板", "position": [0, 8.3, 0], "components": [sprite("tally", [10.0, 2.4], 20)]},
        {"name": "标题", "position": [-4.3, 8.85, 0], "components": [text("弹珠奖励", 0.5, 21, align="middleleft")]},
        {"name": "最近", "position": [4.3, 8.85, 0],
         "components": [text("拉下弹珠试试手气", 0.36, 21, align="middleright", color="#f08c2a")]},
        {"name": "轮次", "position": [4.25, -5.0, 0], "components": [text("第1轮", 0.42, 21, align="middleright")]},
        {"name": "剩余", "position": [-4.3, -5.0, 0], "components": [text("剩余弹珠", 0.36, 21, align="middleleft")]},
    ] + slots + pips},
]}
write("scenes/gacha.json", scene)
