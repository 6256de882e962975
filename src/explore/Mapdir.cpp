/*
 * Runs the level editor: a grid of cells is painted with the chosen code, written to a numbered
 * text file in the folder of its type, and read back from there or from the shipped levels. The
 * cell nodes are the document itself; 当前文件 collects their codes in row order for saving, checking,
 * trial play and the state dump. 地面list must therefore match 宽 and 高, which is why a change of
 * size or a load clears the grid before building the new one. Level numbers typed by the user pass
 * through 编号 before they become file names, and results are reported through 告诉.
 */
#include "explore/Mapdir.h"

#include "core/SceneLinks.h"
#include "explore/LevelBoard.h"
#include "explore/LevelManager.h"
#include "explore/LevelRules.h"
#include "explore/LevelSolver.h"
#include "explore/bianjiShiwan.h"
#include "explore/kuai.h"

#include "engine/anim/Animator.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/PointerGate.h"
#include "engine/ui/Selectable.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <spdlog/spdlog.h>
#include <system_error>

namespace tovrel {
namespace {

namespace fs = std::filesystem;

// The arrays of the loader's templates, by the first code each one pictures.
struct Array {
    // Both ends are inclusive, and a code's position in the range is the index of its child node
    // under the array: 14 in the range 12 to 16 is child 2.
    int first, last;
    const char* name;
};
constexpr Array kArrays[] = {{1, 5, "地面obj"},   {6, 9, "障碍obj"},   {10, 11, "水面obj"},
                             {12, 16, "竹子obj"}, {17, 21, "草丛obj"}, {22, 31, "花丛obj"},
                             {32, 35, "树obj"}};
// A unit code stands for a single template: tmpl is the node looked up under 模板, name is the text
// shown to the user.
struct Unit {
    int code;
    const char* tmpl;
    const char* name;
};
constexpr Unit kUnits[] = {
    {101, "终点", "终点"},        {102, "敌人obj", "敌人"},         {103, "不稳定方块obj", "不稳定的砖块"},
    {104, "鬼打墙1obj", "传送1"}, {105, "鬼打墙2obj", "传送2"},     {106, "武器1obj", "武器1"},
    {107, "猫娘obj", "猫娘"},     {108, "移动城市obj", "移动城堡"}, {109, "箱子obj", "箱子"},
    {110, "食物obj", "食物"},     {111, "鬼打墙3obj", "传送3"},     {112, "鬼打墙4obj", "传送4"},
    {113, "鬼打墙5obj", "传送5"}, {114, "血量obj", "生命"},
};
// Runs parallel to kArrays: 名字 uses one index for both, so a new range needs an entry at the same
// position here.
constexpr const char* kArrayNames[] = {"地面", "障碍", "水面", "竹子", "草丛", "花丛", "树"};

// Every code the loader understands, plain ground (the eraser) first.
std::vector<int> paletteCodes() {
    std::vector<int> codes{Mapdir::kPlain};
    for (int c = 1; c <= 35; ++c)
        codes.push_back(c);
    for (int c = 100; c <= 114; ++c)
        codes.push_back(c);
    return codes;
}

// Names a code for the brush label. Codes inside a range are numbered from 1, so 18 becomes "草丛
// 2"; a code found in no table is shown as its bare number.
std::string 名字(int code) {
    if (code == Mapdir::kPlain) return "擦除";
    if (code == 100) return "角色";
    for (size_t i = 0; i < std::size(kArrays); ++i)
        if (code >= kArrays[i].first && code <= kArrays[i].last)
            return std::string(kArrayNames[i]) + " " + std::to_string(code - kArrays[i].first + 1);
    for (const auto& u : kUnits)
        if (u.code == code) return u.name;
    return "代码 " + std::to_string(code);
}

// The node's own sprite wins over those of its children; null when there is none at all.
const engine::render::SpriteRenderer* firstSprite(engine::Node& n) {
    if (auto* s = n.getComponent<engine::render::SpriteRenderer>()) return s;
    auto all = n.getComponentsInChildren<engine::render::SpriteRenderer>();
    return all.empty() ? nullptr : all.front();
}

engine::ui::InputField* fieldOf(const engine::NodeRef& n) {
    return n ? n->getComponent<engine::ui::InputField>() : nullptr;
}

// The editor's folder: editor.json in the data folder may name another ("关卡文件夹", relative to
// the data folder or absolute); a broken setting is told and the default used.
fs::path editorRoot(engine::Scene& scene) {
    auto* data = scene.service<engine::DataFolder>();
    // Without the data folder service the working directory serves as the root, and editor.json is
    // not looked for.
    fs::path root = data ? data->root() : fs::current_path();
    fs::path folder = root / "levels";
    if (!data || !data->exists("editor.json")) return folder;
    auto text = engine::readFile(data->path("editor.json"));
    auto doc = text ? engine::json::parse(*text) : std::nullopt;
    // An unreadable file, broken JSON, a document that is not an object and a missing entry all
    // leave this empty, so one warning covers them.
    auto named = doc && doc->is_object() ? engine::json::getString(*doc, "关卡文件夹") : std::nullopt;
    if (!named || named->empty()) {
        spdlog::warn("editor.json: \"关卡文件夹\" is not a folder name; the editor uses {}", folder.string());
        return folder;
    }
    fs::path path = fs::u8path(*named);
    return path.is_absolute() ? path : root / path;
}

} // namespace

void Mapdir::describe(engine::FieldList<Mapdir>& f) {
    using M = Mapdir;
    for (auto [name, m] : std::initializer_list<std::pair<const char*, int M::*>>{
             {"当前关卡类型", &M::当前关卡类型},
             {"关卡", &M::关卡},
             {"宽", &M::宽},
             {"高", &M::高},
             {"选择模块", &M::选择模块},
             {"当前需要加载的场景", &M::当前需要加载的场景},
         })
        f.field(name, m, engine::kSceneData | engine::kDumped);
    // These results are dumped but not read from scene data, unlike the settings above, since the
    // editor works them out while it runs.
    f.field("fullPath", &M::fullPath, engine::kDumped)
        .field("消息", &M::消息, engine::kDumped)
        .field("可通关", &M::可通关, engine::kDumped)
        .field("最少步数", &M::最少步数, engine::kDumped);
    for (auto [name, m] : std::initializer_list<std::pair<const char*, engine::NodeRef M::*>>{
             {"模板", &M::模板},
             {"角色", &M::角色},
             {"格模板", &M::格模板},
             {"关卡选择", &M::关卡选择},
             {"关卡选择ccontent", &M::关卡选择ccontent},
             {"关卡选择button", &M::关卡选择button},
             {"调色板ccontent", &M::调色板ccontent},
             {"调色板button", &M::调色板button},
             {"当前关卡ID", &M::当前关卡ID},
             {"关卡输入", &M::关卡输入},
             {"X", &M::X},
             {"Y", &M::Y},
             {"类型名", &M::类型名},
             {"提示", &M::提示},
             {"画笔", &M::画笔},
             {"画笔名", &M::画笔名},
             {"camera", &M::camera},
             {"编辑器UI", &M::编辑器UI},
         })
        f.field(name, m, engine::kSceneData);
    // The dump takes the cells through 当前文件, so it shows the same codes that saving would write.
    f.ref(&M::地面list)
        .write("lvname", [](const M& m, nlohmann::ordered_json& out) { out = m.lvname; })
        .write("格", [](const M& m, nlohmann::ordered_json& out) { out = m.当前文件().cells; });
}

// The palette has to exist before 选择, which finds the brush's button by name and attaches the
// marker to it. The opening message comes last so that it is the one left on screen.
void Mapdir::start() {
    建调色板();
    新建场景();
    设置关卡ID(1);
    选择(选择模块);
    告诉("选一支画笔，按住鼠标在格子上涂");
}

// ---- the grid ----

void Mapdir::新建场景(bool 围墙) {
    // Cells lie on whole units around the origin, with the top row first: a width of 5 runs from
    // -2 to 2, a width of 6 from -3 to 2. 改变中心 then evens out the half unit that even sizes are
    // off by.
    int x0 = -(宽 / 2), y0 = 高 / 2;
    for (int row = 1; row <= 高; ++row)
        for (int column = 1; column <= 宽; ++column) {
            bool 边 = 围墙 && (row == 1 || row == 高 || column == 1 || column == 宽);
            创建地板({static_cast<float>(x0 + column - 1), static_cast<float>(y0 - (row - 1))},
                     {static_cast<float>(column), static_cast<float>(row)}, 边);
        }
    改变中心();
    放置相机();
    刷新显示();
}

// Appends one cell to 地面list. Callers must go row by row from the top left, because 格 and 当前文件
// take the list index as row times width plus column. Without a template nothing is added.
void Mapdir::创建地板(engine::Vec2 vec, engine::Vec2 位置, bool 边) {
    if (!格模板) return;
    engine::Node& cell = scene().instantiate(*格模板, &node());
    cell.setName(std::to_string(地面list.size()));
    cell.setLocalPosition({vec.x, vec.y, 0});
    cell.setActive(true);
    // The row number becomes the sorting order, so the pictures of lower rows are drawn over those
    // above them.
    if (engine::Node* picture = cell.findChild("图"))
        if (auto* s = picture->getComponent<engine::render::SpriteRenderer>())
            s->sortingOrder = static_cast<int>(位置.y);
    auto* k = cell.getComponent<kuai>();
    if (k) {
        k->位置 = 位置;
        // Every new grid starts walled in.
        k->更换模块类型(边 ? 6 : kPlain);
    }
    地面list.emplace_back(&cell);
}

void Mapdir::改变中心() {
    // With width 6 the cells span -3 to 2 and their middle is -0.5, so the node moves right by
    // 0.5; an even height needs the same correction downwards.
    node().setLocalPosition({宽 % 2 == 0 ? 0.5f : 0.f, 高 % 2 == 0 ? -0.5f : 0.f, 0});
}

// The grid fills the space between the top bar and the palette, in canvas pixels of the 1080 × 1920
// reference screen, whatever its size.
void Mapdir::放置相机() {
    constexpr float kTop = 520, kBottom = 1365, kWidth = 1010, kMaxCell = 150;
    auto* cam = camera ? camera->getComponent<engine::render::Camera>() : nullptr;
    if (!cam) return;
    // The tightest limit sets the cell size in pixels. For 10 × 10 the height gives 84.5, the
    // width 101 and the cap 150, so cells are 84.5 pixels.
    float cell =
        std::min({(kBottom - kTop) / static_cast<float>(高), kWidth / static_cast<float>(宽), kMaxCell});
    // 960 is half the reference height, and dividing by pixels per cell turns it into world units,
    // one per cell.
    cam->orthographicSize = 960.f / cell;
    // The free area's middle is at 942.5 pixels, 17.5 above the middle of the screen. Lowering the
    // camera by that much makes the grid appear higher.
    float above = 960.f - (kTop + kBottom) / 2;
    camera->setLocalPosition({0, -above / cell, -10});
}

// Takes a zero-based column and row, counted from the top left. Null outside the grid or where the
// cell is gone, so callers can pass pointer positions unchecked.
kuai* Mapdir::格(int column, int row) const {
    if (column < 0 || row < 0 || column >= 宽 || row >= 高) return nullptr;
    size_t i = static_cast<size_t>(row * 宽 + column);
    return i < 地面list.size() && 地面list[i] ? 地面list[i]->getComponent<kuai>() : nullptr;
}

// Handles the back key and painting. Both rest during trial play, and painting goes on for as long
// as the pointer is held, so a drag colours each cell it is found over.
void Mapdir::update() {
    if (!试玩中_ && BackQuit::pressed(scene())) 返回键();
    auto* in = scene().service<engine::Input>();
    if (试玩中_ || !in || !in->pointerHeld()) return;
    // A press already taken by the interface must not paint the cell lying behind the button.
    if (auto* gate = scene().service<engine::ui::PointerGate>(); gate && gate->taken()) return;
    auto* cam = camera ? camera->getComponent<engine::render::Camera>() : nullptr;
    if (!cam) return;
    auto* r = scene().service<engine::render::Renderer>();
    int w = r ? r->width() : 1080, h = r ? r->height() : 1920;
    engine::Vec3 p = cam->screenToWorld(in->pointerPosition(), w, h);
    engine::Vec3 o = node().worldPosition();
    // Undoes the placement in 新建场景, relative to the node so that the half-unit shift is included.
    // Cells are centred on whole units, hence the rounding: with width 5 an offset of 1.2 gives
    // 3.2, which is column 3.
    int column = static_cast<int>(std::lround(p.x - o.x + static_cast<float>(宽 / 2)));
    int row = static_cast<int>(std::lround(static_cast<float>(高 / 2) - (p.y - o.y)));
    // Cells that already have the chosen code are left alone, otherwise a held pointer would set
    // the same picture again every frame.
    if (kuai* k = 格(column, row); k && k->模块类型 != 选择模块) k->更换模块类型(选择模块);
}

void Mapdir::删除场景() {
    for (auto& cell : 地面list)
        if (cell) scene().destroy(*cell);
    // The list has to be emptied along with the nodes, since 创建地板 appends to it and names cells by
    // its length.
    地面list.clear();
}

LevelFile Mapdir::当前文件() const {
    LevelFile f;
    f.宽 = 宽;
    f.高 = 高;
    f.type = 当前关卡类型;
    f.cells.reserve(地面list.size());
    for (const auto& cell : 地面list) {
        // A cell without its component is written as plain ground, so the number of codes still
        // matches the list and later cells do not shift.
        kuai* k = cell ? cell->getComponent<kuai>() : nullptr;
        f.cells.push_back(k ? k->模块类型 : kPlain);
    }
    return f;
}

// ---- pictures and the palette ----

engine::Node* Mapdir::获得砖块(int 类型) const {
    // Finds the template node that pictures a code: a child of an array for ranges, a named child
    // for units. Code 100 is looked up apart, because its node is 角色 and not part of 模板. Null when
    // there is no picture.
    if (!模板) return nullptr;
    for (const auto& a : kArrays)
        if (类型 >= a.first && 类型 <= a.last) {
            engine::Node* array = 模板->findChild(a.name);
            return array ? array->child(static_cast<size_t>(类型 - a.first)) : nullptr;
        }
    for (const auto& u : kUnits)
        if (u.code == 类型) return 模板->findChild(u.tmpl);
    return 类型 == 100 ? 角色.get() : nullptr;
}

Mapdir::画 Mapdir::图(int 类型) const {
    engine::Node* t = 获得砖块(类型);
    const auto* s = t ? firstSprite(*t) : nullptr;
    // The empty result is what 建调色板 tests for before it replaces a button's image.
    if (!s) return {};
    return {s->sprite(), s->size, s->color};
}

namespace {

constexpr const char* kPages[] = {"地形", "花木", "单位"};

// The boundaries must agree with kPages and with the ranges in kArrays: 21 is the last 草丛 code, 35
// the last 树 code, and larger codes go to the units.
int pageOf(int code) {
    return code <= 21 ? 0 : code <= 35 ? 1 : 2;
}

} // namespace

void Mapdir::建调色板() {
    if (!调色板ccontent || !调色板button) return;
    constexpr int kColumns = 8;
    constexpr float kPitch = 124;
    // One counter for each page, so the buttons of every page start again at the first position.
    int placed[std::size(kPages)] = {};
    for (int code : paletteCodes()) {
        if (code == kPlain) continue; // the eraser has its own button beside the tabs
        int page = pageOf(code);
        engine::Node* holder = 调色板ccontent->findChild(kPages[page]);
        if (!holder) continue;
        engine::Node& b = scene().instantiate(*调色板button, holder);
        // The name is the code itself, and 选择 relies on it to find the button again.
        b.setName(std::to_string(code));
        int i = placed[page]++;
        // Eight columns are centred on the holder and rows grow downwards. The first button sits
        // at x = -3.5 × 124 = -434; index 9 is column 1 of row 1, at x = -310 and y = -124.
        b.setLocalPosition({(static_cast<float>(i % kColumns) - (kColumns - 1) / 2.f) * kPitch,
                            -static_cast<float>(i / kColumns) * kPitch, 0});
        b.setActive(true);
        画 g = 图(code);
        engine::Node* pic = b.findChild("图");
        if (auto* img = pic ? pic->getComponent<engine::ui::Image>() : nullptr; img && !g.sprite.empty()) {
            img->setSprite(g.sprite);
            img->color = g.color;
        }
        if (auto* button = b.getComponent<engine::ui::Button>())
            button->listeners.add([this, code] { 选择(code); });
    }
}

void Mapdir::翻页(int page) {
    if (!调色板ccontent) return;
    for (size_t i = 0; i < std::size(kPages); ++i)
        if (engine::Node* holder = 调色板ccontent->findChild(kPages[i]))
            holder->setActive(static_cast<int>(i) == page);
}

void Mapdir::选择(int id) {
    选择模块 = id;
    engine::Node* b = nullptr;
    // The eraser is a sibling of the palette's content, not a button on one of its pages, so it is
    // searched for under the parent.
    if (id == kPlain && 调色板ccontent && 调色板ccontent->parent())
        b = 调色板ccontent->parent()->findChild("擦除");
    else if (engine::Node* holder = 调色板ccontent ? 调色板ccontent->findChild(kPages[pageOf(id)]) : nullptr)
        b = holder->findChild(std::to_string(id));
    if (画笔 && b) {
        // The marker becomes a child of the chosen button, so it moves and hides together with
        // that button's page.
        画笔->setParent(b);
        画笔->setLocalPosition({0, 0, 0});
        画笔->setActive(true);
        // Choosing the eraser leaves the open page as it is; other codes bring up the page that
        // holds them.
        if (id != kPlain) 翻页(pageOf(id));
    }
    刷新显示();
}

// ---- numbers, sizes and folders ----

std::string Mapdir::获取文件名(int index) {
    return LevelManager::获取文件名(index);
}

std::string Mapdir::获取文件名() const {
    return 获取文件名(当前关卡类型);
}

// Turns typed text into a level number from 1 to kMaxNumber. On refusal it returns nothing and, if
// why is given, puts a message for the user there.
std::optional<int> Mapdir::编号(std::string_view name, std::string* why) {
    auto refuse = [&](std::string text) {
        if (why) *why = std::move(text);
        return std::optional<int>();
    };
    // A level's name is its number: anything that could reach another folder is refused outright.
    bool leaves = name.find('\0') != std::string_view::npos || name.find('/') != std::string_view::npos ||
                  name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos ||
                  engine::leavesFolder(name).has_value();
    // The text is cut at a null character, so the message shows just the part before it.
    std::string shown(name.substr(0, name.find('\0')));
    if (leaves) return refuse("「" + shown + "」会离开关卡文件夹");
    std::string error;
    auto n = engine::ui::parseWholeNumber(name, &error);
    // Besides the range, the text must consist of digits alone, so a sign or a space is refused
    // whatever the number parser accepts.
    if (!n || *n < 1 || *n > kMaxNumber || name.find_first_not_of("0123456789") != std::string_view::npos)
        return refuse("关卡编号要是 1 到 " + std::to_string(kMaxNumber) + " 的整数，「" + shown + "」不是");
    return n;
}

fs::path Mapdir::文件夹(int index) const {
    return editorRoot(scene()) / fs::u8path(获取文件名(index));
}

std::optional<fs::path> Mapdir::文件(int index, int number, std::string* why) const {
    std::string reason;
    // The number is already checked when it comes from the input field, but the path is confined
    // once more here, at the point where the file name is built.
    auto path = engine::confinedPath(文件夹(index), std::to_string(number) + ".txt", &reason);
    if (!path && why) *why = "「" + std::to_string(number) + ".txt」会离开关卡文件夹：" + reason;
    return path;
}

void Mapdir::设置关卡ID(int id) {
    // Clamping lets 上一关 and 下一关 step without checks: going back from 1 stays at 1.
    关卡 = std::clamp(id, 1, kMaxNumber);
    if (auto* input = fieldOf(关卡输入)) input->setText(std::to_string(关卡));
    刷新显示();
}

void Mapdir::确定关卡() {
    auto* input = fieldOf(关卡输入);
    std::string why;
    // Without an input field the current number is checked instead, so confirming changes nothing.
    auto n = 编号(input ? input->text() : std::to_string(关卡), &why);
    if (!n) return 告诉(why);
    设置关卡ID(*n);
}

void Mapdir::下一关() {
    设置关卡ID(关卡 + 1);
}

void Mapdir::上一关() {
    设置关卡ID(关卡 - 1);
}

void Mapdir::设置XY() {
    std::string why;
    auto* x = fieldOf(X);
    auto* y = fieldOf(Y);
    auto w = x ? x->intValue(&why) : std::optional<int>(宽);
    // The height is read once the width has proved valid, so why keeps the reason of the first
    // field that failed. A missing field stands for the current size.
    auto h = w && y ? y->intValue(&why) : w ? std::optional<int>(高) : std::nullopt;
    if (!w || !h) return 告诉("格子数要是整数：" + why);
    // The product is taken in 64 bits, since two large int values could overflow and slip under
    // the limit.
    if (*w < 1 || *h < 1 || static_cast<int64_t>(*w) * *h > LevelFile::kMaxCells)
        return 告诉("放不下 " + std::to_string(*w) + " × " + std::to_string(*h) + "：一关最多 " +
                    std::to_string(LevelFile::kMaxCells) + " 格");
    // Sizes change after all checks have passed, so a refused entry leaves the grid as it was. An
    // accepted one starts a fresh walled grid and drops what was painted, even if the size is the
    // same.
    宽 = *w;
    高 = *h;
    删除场景();
    新建场景();
    告诉("新的 " + std::to_string(宽) + " × " + std::to_string(高) + " 格子");
}

// Works through the input fields: it writes the new sizes there and lets 设置XY read and check them.
// Text typed but not yet applied is overwritten, and neither side goes below 1.
void Mapdir::改变大小(int 宽增, int 高增) {
    if (auto* x = fieldOf(X)) x->setText(std::to_string(std::max(1, 宽 + 宽增)));
    if (auto* y = fieldOf(Y)) y->setText(std::to_string(std::max(1, 高 + 高增)));
    设置XY();
}

void Mapdir::改变类型(int 增) {
    // The second addition keeps the result from going negative: from 0 one step back is -1, then
    // 11. Types run from 0 to 11, including those without rules.
    当前关卡类型 = ((当前关卡类型 + 增) % 12 + 12) % 12;
    刷新显示();
}

// ---- saving and loading ----

void Mapdir::保存() {
    // The number in the field decides the file name, even if it was not confirmed first. A number
    // that is refused stops the save before anything is written.
    auto* input = fieldOf(关卡输入);
    std::string why;
    auto n = 编号(input ? input->text() : std::to_string(关卡), &why);
    if (!n) return 告诉("没有保存：" + why);
    设置关卡ID(*n);
    std::error_code ec;
    fs::create_directories(文件夹(当前关卡类型), ec);
    auto path = 文件(当前关卡类型, 关卡, &why);
    if (!path) return 告诉("没有保存：" + why);
    LevelFile file = 当前文件();
    if (!engine::writeFileAtomic(*path, file.write(), &why)) return 告诉("没有保存：" + why);
    std::string where = 获取文件名() + "/" + std::to_string(关卡) + ".txt";
    // The checker's own search: a saved level says at once whether it can be won.
    可通关 = false;
    // Cleared before the early returns below, so a level without a start or rules does not keep
    // the verdict of the one saved before it.
    最少步数 = 0;
    LevelBoard board(file);
    auto rules = LevelRules::规则(file.type);
    if (board.起点.empty()) return 告诉("已保存 " + where + "，还没有角色的起点");
    if (!rules) return 告诉("已保存 " + where + "，类型 " + std::to_string(file.type) + " 没有目标");
    // The search may use as many swipes as a player has: the move limit if there is one, 25 for
    // type 2; otherwise the countdown divided by the time per swipe, 30 / 0.6 = 50 for type 1;
    // otherwise 40.
    int 上限 = rules->步数 != LevelRules::kNoLimit ? rules->步数
               : rules->倒计时 ? static_cast<int>(rules->时间 / LevelSolver::kSecondsPerSwipe)
                               : 40;
    LevelSolver::解 s = LevelSolver::solve(file, 上限);
    可通关 = s.可赢;
    最少步数 = s.最少步数;
    // When the state cap stopped the search, a missing win proves nothing, so the message says
    // undecided instead of unwinnable.
    if (!s.完整) return 告诉("已保存 " + where + "，格子太多，查不完能不能赢");
    告诉("已保存 " + where + (s.可赢 ? "，能赢：最少 " + std::to_string(s.最少步数) + " 步" : "，还赢不了"));
}

// With id true the folder is that of the type listed in the selection panel, with false that of
// the type being edited. Returns false, with a message shown, when nothing was loaded.
bool Mapdir::加载场景(bool id) {
    int index = id ? 当前需要加载的场景 : 当前关卡类型;
    std::string why;
    std::string where = 获取文件名(index) + "/" + std::to_string(关卡) + ".txt";
    auto path = 文件(index, 关卡, &why);
    auto text = path ? engine::readFile(*path) : std::nullopt;
    // The comma reports the reason first and then yields false as the return value.
    if (!path) return 告诉("没有读取：" + why), false;
    bool shipped = false;
    if (!text) {
        // A level not yet saved here opens from the shipped ones; saving it writes it here.
        if (auto* res = scene().service<engine::Resources>())
            text = res->text("lowgame/level/" + 获取文件名(index) + "/" + std::to_string(关卡));
        shipped = text.has_value();
    }
    if (!text) return 告诉("没有读取：" + where + " 不存在"), false;
    auto file = LevelFile::parse(*text, &why);
    // A broken file leaves the grid on screen as it was.
    if (!file) return 告诉("没有读取 " + where + "：" + why), false;
    删除场景();
    宽 = file->宽;
    高 = file->高;
    // The type comes from the file and not from the folder it was found in, so a later save goes
    // to the folder of that type.
    当前关卡类型 = file->type;
    // The fields are set directly because 刷新显示 skips one that has the focus, and it would go on
    // showing the old size.
    if (auto* x = fieldOf(X)) x->setText(std::to_string(宽));
    if (auto* y = fieldOf(Y)) y->setText(std::to_string(高));
    // Loading shows every cell as the file has it: plain border cells stay plain.
    新建场景(false);
    // The new grid is plain throughout, so only cells with another code need changing. The double
    // bound covers a grid that could not be built, as when the cell template is missing.
    for (size_t i = 0; i < file->cells.size() && i < 地面list.size(); ++i)
        if (file->cells[i] != kPlain)
            if (auto* k = 地面list[i]->getComponent<kuai>()) k->更换模块类型(file->cells[i]);
    告诉(shipped ? "已读取游戏里的 " + where + "，保存会存进编辑器的文件夹" : "已读取 " + where);
    return true;
}

void Mapdir::打开关卡选择() {
    // The list is read from disk on each opening, so levels saved since the last time appear in
    // it.
    加载场景数量(当前关卡类型);
    if (!关卡选择) return;
    关卡选择->setActive(true);
    playWindowClip(关卡选择.get(), "编辑器打开");
}

void Mapdir::关闭关卡选择() {
    if (!关卡选择 || !关卡选择->activeSelf()) return;
    // The closing clip hides the panel at its end; without one it goes at once.
    if (auto* a = 关卡选择->getComponent<engine::anim::Animator>(); a && a->hasState("编辑器关闭"))
        playWindowClip(关卡选择.get(), "编辑器关闭");
    else
        关卡选择->setActive(false);
}

void Mapdir::返回键() {
    if (关卡选择 && 关卡选择->activeSelf()) {
        // A press that closes the panel must not count as the first of the two that leave the
        // editor.
        退出_.reset();
        return 关闭关卡选择();
    }
    if (!退出_.press(scene())) 告诉(BackQuit::kWarning);
}

// Lists the levels of one type and remembers it, so that 加载场景 can later open a choice from that
// folder while another type is being edited.
void Mapdir::加载场景数量(int index) {
    当前需要加载的场景 = index;
    fullPath = 文件夹(index).string();
    lvname.clear();
    if (关卡选择ccontent)
        for (size_t i = 关卡选择ccontent->childCount(); i > 1; --i)
            scene().destroy(*关卡选择ccontent->child(i - 1));
    创建();
}

void Mapdir::创建() {
    std::error_code ec;
    // Error codes are used in place of exceptions: a folder that does not exist yet ends the loop
    // at once and gives an empty list.
    for (fs::directory_iterator it(fs::u8path(fullPath), ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".txt") continue;
        std::string stem = it->path().stem().string();
        int n = 0;
        // The whole stem has to be consumed, so "12a" is dropped, and the check for a leading zero
        // drops "07", which would otherwise stand for the same level as "7".
        auto [p, err] = std::from_chars(stem.data(), stem.data() + stem.size(), n);
        // Only files the editor could have written: "<number>.txt".
        if (err != std::errc{} || p != stem.data() + stem.size() || stem[0] == '0' || n < 1 || n > kMaxNumber)
            continue;
        lvname.push_back(n);
    }
    // Sorted as numbers, so 10 follows 9; the directory order is unspecified, and removing
    // duplicates below needs equal values side by side.
    std::sort(lvname.begin(), lvname.end());
    lvname.erase(std::unique(lvname.begin(), lvname.end()), lvname.end());
    if (关卡选择ccontent && 关卡选择button) {
        constexpr int kColumns = 5;
        constexpr float kPitch = 150;
        for (size_t i = 0; i < lvname.size(); ++i) {
            engine::Node& b = scene().instantiate(*关卡选择button, 关卡选择ccontent.get());
            b.setName(std::to_string(lvname[i]));
            float column = static_cast<float>(static_cast<int>(i) % kColumns);
            float row = static_cast<float>(static_cast<int>(i) / kColumns);
            // Five columns are centred and rows grow downwards: index 7 is column 2 of row 1, at x
            // = 0 and y = -150.
            b.setLocalPosition({(column - (kColumns - 1) / 2.f) * kPitch, -row * kPitch, 0});
            b.setActive(true);
            setLabel(b.findChild("Text"), std::to_string(lvname[i]));
        }
    }
    if (关卡选择)
        setLabel(关卡选择->findChild("标题"),
                 获取文件名(当前需要加载的场景) + (lvname.empty() ? "：还没有关卡" : "：选一关"));
}

void Mapdir::选择关卡(int id, bool 关卡选择z) {
    // The number must be set first, because 加载场景 builds the file name from 关卡. If loading fails
    // the new number stays, and the panel closes all the same.
    设置关卡ID(id);
    加载场景(关卡选择z);
    关闭关卡选择();
}

// ---- playing the grid ----

void Mapdir::试玩() {
    // Trial play uses the grid as it is on screen, so unsaved changes are included and no file is
    // written.
    LevelFile file = 当前文件();
    if (LevelBoard(file).起点.empty()) return 告诉("先放一个角色的起点再试玩");
    auto* host = componentOn<bianjiShiwan>(findNode(scene(), "试玩"));
    if (!host) return;
    // Set before the level opens, so that update stops painting and leaves the back key alone
    // until 试玩结束 clears it.
    试玩中_ = true;
    if (编辑器UI) 编辑器UI->setActive(false);
    // The editor's grid would show through the level's.
    node().setActive(false);
    if (engine::Node* cam = findNode(scene(), "转场/副相机")) cam->setActive(true);
    告诉("试玩 " + 获取文件名() + "/" + std::to_string(关卡));
    host->打开(file, 当前关卡类型);
}

// Undoes the steps of 试玩 one by one. The grid was just hidden, not destroyed, so it comes back
// with all its cells.
void Mapdir::试玩结束() {
    试玩中_ = false;
    if (编辑器UI) 编辑器UI->setActive(true);
    node().setActive(true);
    if (engine::Node* cam = findNode(scene(), "转场/副相机")) cam->setActive(false);
    告诉("回到编辑器");
}

void Mapdir::告诉(std::string text) {
    // Logged before the text is moved into 消息, after which the parameter no longer holds it.
    spdlog::info("editor: {}", text);
    消息 = std::move(text);
    setLabel(提示.get(), 消息);
}

void Mapdir::刷新显示() {
    setLabel(当前关卡ID.get(), "第 " + std::to_string(关卡) + " 关");
    setLabel(类型名.get(), 获取文件名() + " · 类型 " + std::to_string(当前关卡类型));
    // A field being typed in is left alone, otherwise a refresh, such as one from picking a brush,
    // would wipe the half-entered size.
    if (auto* x = fieldOf(X); x && !x->isFocused()) x->setText(std::to_string(宽));
    if (auto* y = fieldOf(Y); y && !y->isFocused()) y->setText(std::to_string(高));
    setLabel(画笔名.get(), "画笔：" + 名字(选择模块));
}

} // namespace tovrel
