#!/usr/bin/env python3
# Writes the level editor's scene data: the editor's panels (assets/prefabs/explore/编辑器.json), the editor
# scene (assets/scenes/editor.json) and the sliding prototype's room (assets/scenes/slide.json).
import json, os
A = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
BROWN = "#4a3428"
def rect(w, h, anchor=None):
    r = {"type": "RectTransform", "size": [w, h]}
    if anchor: r["anchor"] = anchor
    return r
def text(name, t, size, pos=(0, 0), w=200, h=100, color=BROWN, align="center", shrink=True):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [rect(w, h), {
        "type": "Text", "text": t, "fontSize": size, "alignment": align, "color": color,
        "wrap": False, "shrinkToFit": shrink, "raycastTarget": False}]}
def button(name, label, pos, w, h, op, arg=None, sprite="sprites/ui/button", size=48, color="#ffffff"):
    call = {"target": "中心", "op": "Mapdir." + op}
    if arg is not None: call["arg"] = arg
    n = {"name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(w, h),
        {"type": "Image", "sprite": sprite, "imageType": "sliced", "border": [64, 28, 64, 24]},
        {"type": "Button", "onClick": [call], "pressedColor": "#f0c890"}]}
    if label:
        n["children"] = [text("Text", label, size, (0, 4), w - 30, h - 20, color)]
    return n
def field(name, pos, w, h, hint, integer):
    path = "编辑器/Canvas/顶栏/" + name
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(w, h),
        {"type": "Image", "sprite": "sprites/explore/editor_field", "imageType": "sliced", "border": [36, 36, 36, 36]},
        {"type": "InputField", "contentType": "integer" if integer else "standard", "characterLimit": 6,
         "textComponent": path + "/text", "placeholder": path + "/hint"}],
        "children": [
            {"name": "text", "components": [rect(-30, 0, "stretch"), {"type": "Text", "text": "", "fontSize": 48,
              "color": BROWN, "alignment": "center", "raycastTarget": False}]},
            {"name": "hint", "components": [rect(-30, 0, "stretch"), {"type": "Text", "text": hint, "fontSize": 40,
              "color": "#4a342888", "alignment": "center", "raycastTarget": False}]}]}
def panel(name, pos, w, h, children, sprite="sprites/ui/panel", border=[48, 48, 48, 48]):
    return {"name": name, "position": [pos[0], pos[1], 0], "components": [
        rect(w, h), {"type": "Image", "sprite": sprite, "imageType": "sliced", "border": border}],
        "children": children}

top = panel("顶栏", (0, 750), 1040, 380, [
    button("类型减", "◀", (-440, 120), 120, 110, "改变类型", -1),
    text("类型名", "1探索 · 类型 1", 46, (-170, 124), 400, 100),
    button("类型加", "▶", (100, 120), 120, 110, "改变类型", 1),
    button("列表", "关卡列表", (340, 120), 280, 110, "打开关卡选择"),
    text("当前关卡ID", "第 1 关", 48, (-400, 0), 200, 100),
    button("上一关", "−", (-250, 0), 110, 110, "上一关"),
    field("关卡输入", (-100, 0), 170, 110, "编号", False),
    button("下一关", "+", (50, 0), 110, 110, "下一关"),
    button("读取", "读取", (235, 0), 170, 110, "加载场景"),
    button("保存", "保存", (415, 0), 170, 110, "保存", sprite="sprites/ui/button_pink"),
    button("宽减", "宽−", (-430, -120), 130, 110, "改变大小", [-1, 0], size=42),
    field("X", (-290, -120), 130, 110, "宽", True),
    button("宽加", "宽+", (-150, -120), 130, 110, "改变大小", [1, 0], size=42),
    button("高减", "高−", (-10, -120), 130, 110, "改变大小", [0, -1], size=42),
    field("Y", (130, -120), 130, 110, "高", True),
    button("高加", "高+", (270, -120), 130, 110, "改变大小", [0, 1], size=42),
    button("试玩", "试玩", (430, -120), 150, 110, "试玩", sprite="sprites/ui/button_pink"),
])
message = panel("提示板", (-90, 505), 820, 90, [text("提示", "", 38, (0, 2), 770, 80)],
                sprite="sprites/explore/editor_field", border=[36, 36, 36, 36])

def tab(name, label, x, page):
    return button(name, label, (x, 195), 210, 110, "翻页", page, size=44)
slot = {"name": "格", "active": False, "components": [
    rect(116, 116),
    {"type": "Image", "sprite": "sprites/explore/editor_slot"},
    {"type": "Button", "pressedColor": "#f0c890"}],
    "children": [{"name": "图", "components": [rect(92, 92), {"type": "Image", "raycastTarget": False,
                                                              "preserveAspect": True}]}]}
eraser = {"name": "擦除", "position": [390, 195, 0], "components": [
    rect(116, 116), {"type": "Image", "sprite": "sprites/explore/editor_slot"},
    {"type": "Button", "onClick": [{"target": "中心", "op": "Mapdir.选择", "arg": 0}], "pressedColor": "#f0c890"}],
    "children": [{"name": "图", "components": [rect(92, 92), {"type": "Image", "raycastTarget": False,
                                                            "sprite": "sprites/explore/editor_eraser"}]}]}
frame = {"name": "画笔", "active": False, "components": [rect(132, 132), {"type": "Image", "raycastTarget": False,
                                                                         "sprite": "sprites/explore/editor_brush"}]}
pages = {"name": "内容", "position": [0, 70, 0], "components": [rect(1000, 400)], "children": [
    {"name": p, "active": i == 0, "components": [rect(1000, 400)]} for i, p in enumerate(["地形", "花木", "单位"])] + [slot]}
palette = panel("调色板", (0, -680), 1040, 520, [
    tab("地形页", "地形", -370, 0), tab("花木页", "花木", -150, 1), tab("单位页", "单位", 70, 2),
    text("画笔名", "画笔：地面 1", 38, (250, 195), 150, 80, shrink=True),
    eraser, pages, frame])
palette["children"][3]["position"] = [255, 195, 0]
palette["children"][3]["components"][0]["size"] = [150, 90]

lvbutton = {"name": "按钮", "active": False, "components": [
    rect(130, 130), {"type": "Image", "sprite": "sprites/ui/button_round"},
    {"type": "Button", "onClick": [{"target": ".", "op": "lvChange.选择关卡"}], "pressedColor": "#f0c890"},
    {"type": "lvChange"}],
    "children": [text("Text", "1", 52, (0, 6), 100, 90)]}
lvlist = {"name": "关卡选择", "active": False, "components": [
    rect(0, 0, "stretch"), {"type": "Image", "color": "#4a342870"}, {"type": "CanvasGroup"},
    {"type": "Animator", "states": [{"name": "编辑器打开", "clip": "anim/main/window_open"},
                                    {"name": "编辑器关闭", "clip": "anim/main/window_close"}]}],
          "children": [panel("窗", (0, 60), 960, 1100, [
              text("标题", "1探索：选一关", 56, (0, 440), 760, 110),
              {"name": "关闭", "position": [410, 480, 0], "components": [rect(120, 120),
                  {"type": "Image", "sprite": "sprites/ui/button_close"},
                  {"type": "Button", "onClick": [{"target": "中心", "op": "Mapdir.关闭关卡选择"}]}]},
              {"name": "内容", "position": [0, 290, 0], "components": [rect(800, 800)], "children": [lvbutton]}],
              sprite="sprites/ui/window_prompt", border=[80, 80, 80, 80])]}

levelup = {"name": "升级", "position": [420, 505, 0], "components": [
    rect(170, 100), {"type": "Image", "sprite": "sprites/ui/button", "imageType": "sliced", "border": [64, 28, 64, 24]},
    {"type": "Button", "onClick": [{"target": "测试", "op": "test.生成升级"}], "pressedColor": "#f0c890"}],
    "children": [text("Text", "升级", 44, (0, 4), 140, 80, "#ffffff")]}
prefab = {"node": {"name": "编辑器", "components": [], "children": [
    {"name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [top, message, levelup, palette, lvlist]}]}}
json.dump(prefab, open(os.path.join(A, "prefabs/explore/编辑器.json"), "w"), ensure_ascii=False, indent=1)

C = "编辑器/Canvas/"
scene = {"nodes": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 9.6, "background": "#b5d88a"},
        {"type": "SortingLayers", "layers": ["Background", "Props", "Default", "Foreground", "Effects"]}]},
    {"name": "转场", "children": [{"name": "副相机", "active": False, "position": [0, 0, -11], "components": [
        {"type": "Camera", "projection": "perspective", "fieldOfView": 60, "background": "#b5d88a", "depth": 1}]}]},
    {"name": "编辑器模板", "active": False, "children": [
        {"name": "格", "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/tiles/ground_1", "size": [1.02, 1.02],
             "sortingLayer": "Background", "sortingOrder": 0},
            {"type": "kuai"}],
         "children": [{"name": "图", "active": False, "position": [0, 0.04, 0], "components": [
             {"type": "SpriteRenderer", "size": [1, 1], "sortingLayer": "Default", "sortingOrder": 0}]}]},
        {"name": "升级", "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/fx/upgrade_burst", "size": [1.6, 1.6], "sortingLayer": "Effects"},
            {"type": "Animator", "states": [{"name": "升级UP", "clip": "anim/explore/level_up"}]},
            {"type": "uplvEf"}],
         "children": [{"name": "箭头", "components": [
             {"type": "SpriteRenderer", "sprite": "sprites/fx/upgrade_arrow", "size": [0.7, 0.7], "sortingLayer": "Effects", "sortingOrder": 1}]}]},
        {"name": "角色", "children": [{"name": "图", "components": [
            {"type": "SpriteRenderer", "sprite": "sprites/cats/white_idle", "size": [0.9, 0.9]}]}]}]},
    {"name": "中心", "components": [{"type": "Mapdir", "当前关卡类型": 1, "宽": 7, "高": 9,
        "模板": "关卡模板/模板", "角色": "编辑器模板/角色", "格模板": "编辑器模板/格",
        "关卡选择": C + "关卡选择", "关卡选择ccontent": C + "关卡选择/窗/内容", "关卡选择button": C + "关卡选择/窗/内容/按钮",
        "调色板ccontent": C + "调色板/内容", "调色板button": C + "调色板/内容/格",
        "当前关卡ID": C + "顶栏/当前关卡ID", "关卡输入": C + "顶栏/关卡输入", "X": C + "顶栏/X", "Y": C + "顶栏/Y",
        "类型名": C + "顶栏/类型名", "提示": C + "提示板/提示", "画笔": C + "调色板/画笔", "画笔名": C + "调色板/画笔名",
        "camera": "Main Camera", "编辑器UI": "编辑器"}]},
    {"name": "编辑器", "prefab": "prefabs/explore/编辑器"},
    {"name": "试玩", "components": [{"type": "bianjiShiwan"}]},
    {"name": "测试", "components": [{"type": "test", "升级": "编辑器模板/升级"}]},
    {"name": "关卡模板", "prefab": "prefabs/explore/关卡"}]}
json.dump(scene, open(os.path.join(A, "scenes/editor.json"), "w"), ensure_ascii=False, indent=1)

# ---- the sliding prototype ----
slide = [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10], "components": [
        {"type": "Camera", "orthographicSize": 6.4, "background": "#b5d88a"},
        {"type": "SortingLayers", "layers": ["Background", "Props", "Default", "Foreground", "Effects"]}]},
]
cells = []
N = 7
rocks = {(4, 2), (2, 4)}
bush = (5, 5)
for r in range(N):
    for c in range(N):
        x, y = c - N // 2, N // 2 - r
        wall = r in (0, N - 1) or c in (0, N - 1) or (c, r) in rocks
        if wall:
            cells.append({"name": f"墙{r}_{c}", "tag": "障碍", "position": [x, y, 0], "components": [
                {"type": "BoxCollider2D", "size": [1, 1]},
                {"type": "SpriteRenderer", "sprite": "sprites/tiles/wall" if (c, r) not in rocks else "sprites/map/rock_big",
                 "size": [1.0, 1.0], "sortingLayer": "Default", "sortingOrder": r}]})
            continue
        if (c, r) == bush:
            cells.append({"name": "草丛", "tag": "障碍", "position": [x, y, 0], "components": [
                {"type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": True}],
                "children": [{"name": "图", "components": [{"type": "SpriteRenderer", "sprite": "sprites/map/bush_round",
                    "size": [0.95, 0.95], "sortingLayer": "Default", "sortingOrder": r}]}]})
        cells.append({"name": f"地{r}_{c}", "tag": "地面", "position": [x, y, 0], "components": [
            {"type": "BoxCollider2D", "size": [0.6, 0.6], "isTrigger": True},
            {"type": "SpriteRenderer", "sprite": "sprites/tiles/ground_1", "size": [1.02, 1.02], "sortingLayer": "Background"}]})
slide.append({"name": "格子", "children": cells})
slide.append({"name": "主角", "position": [-2, 2, 0], "components": [
    {"type": "RigidBody2D", "gravityScale": 0},
    {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": True},
    {"type": "createScene", "速度": 0.15}],
    "children": [{"name": "图", "components": [{"type": "SpriteRenderer", "sprite": "sprites/cats/white_idle",
                                                "size": [0.9, 0.9], "sortingLayer": "Foreground"}]}]})
slide.append({"name": "说明", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
    {"name": "牌", "position": [0, 760, 0], "components": [
        {"type": "RectTransform", "size": [900, 150]},
        {"type": "Image", "sprite": "sprites/ui/panel", "imageType": "sliced", "border": [48, 48, 48, 48]}],
     "children": [{"name": "Text", "components": [{"type": "RectTransform", "size": [840, 120]},
        {"type": "Text", "text": "滑行试验：A D W S 一直滑到撞上东西", "fontSize": 46, "alignment": "center",
         "color": "#4a3428", "wrap": False, "shrinkToFit": True, "raycastTarget": False}]}]}]})
json.dump({"nodes": slide}, open(os.path.join(A, "scenes/slide.json"), "w"), ensure_ascii=False, indent=1)
