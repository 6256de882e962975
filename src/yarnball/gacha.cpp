/*
 * Runs the slingshot board as a small state machine: idle, aiming, in flight, and back to idle.
 * update reads the pointer to start, cancel or fire a shot, while fixedUpdate moves the bands and
 * the held ball and slows the flying one. The ball itself reports the end of its flight by calling
 * 结算 and then 回到空闲. After the last shot a timer leads through 奖励发放 to a new deal, and 发放中 bars
 * further shots until then. Rewards won are kept from board to board; start clears them.
 */
#include "yarnball/gacha.h"

#include "yarnball/jiangqiu.h"
#include "yarnball/xuanzhong.h"
#include "yarnball/zhangai.h"

#include "core/SceneLinks.h"
#include "services/SoundManager.h"
#include "services/Timing.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Resources.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <spdlog/spdlog.h>

namespace tovrel {
namespace {

// Tiles per list, in tile order: 50 resources, 10 cats, 3 second cats, 3 catgirls, 14 cores.
constexpr int kDeal[gachaData::kKinds] = {50, 10, 3, 3, 14};
// Aiming starts only with the pointer between these two heights, and letting go fires only at or
// below kAimBottom. A press at y -5.5 takes the ball; released at -6 it is cancelled, released at
// -7 it is fired.
constexpr float kAimTop = -5.0f, kAimBottom = -6.5f, kAimHalfWidth = 3.0f;
constexpr float kBandStep = 2.0f;
constexpr float kDragPerStep = 0.001f;

std::vector<engine::NodeRef> nodeList(const nlohmann::json& j, const char* key, engine::ConfigContext& ctx) {
    std::vector<engine::NodeRef> out;
    if (auto it = j.find(key); it != j.end() && it->is_array())
        for (const auto& p : *it)
            out.emplace_back(p.is_string() ? ctx.node(p.get<std::string>()) : nullptr);
    return out;
}

} // namespace

void gacha::describe(engine::FieldList<gacha>& f) {
    f.field("血量下限", &gacha::血量下限, engine::kSceneData)
        .field("血量上限", &gacha::血量上限, engine::kSceneData)
        .field("球", &gacha::球, engine::kSceneData)
        .field("障碍父级", &gacha::障碍父级, engine::kSceneData)
        .field("待发球", &gacha::待发球, engine::kSceneData)
        .field("揭开效果", &gacha::揭开效果, engine::kSceneData)
        .field("球力", &gacha::球力, engine::kSceneData | engine::kDumped)
        .field("奖励图标", &gacha::奖励图标, engine::kSceneData)
        .read([](gacha& g, const nlohmann::json& j, engine::ConfigContext& ctx) {
            g.左边 = ctx.component<engine::render::LineRenderer>(j, "左边");
            g.右边 = ctx.component<engine::render::LineRenderer>(j, "右边");
            g.炸弹 = nodeList(j, "炸弹", ctx);
        })
        .ref(&gacha::左边)
        .ref(&gacha::右边)
        .ref(&gacha::炸弹)
        .ref(&gacha::新球)
        .ref(&gacha::地面)
        .ref(&gacha::结算点)
        .field("同步", &gacha::同步, engine::kDumped)
        .field("持续次数", &gacha::持续次数, engine::kDumped)
        .field("局数", &gacha::局数, engine::kDumped)
        .field("发射次数", &gacha::发射次数, engine::kDumped)
        .field("鼠标", &gacha::鼠标, engine::kDumped)
        .write("奖励列表", [](const gacha& g, nlohmann::ordered_json& out) { out = g.奖励列表; })
        .write("结算点",
               [](const gacha& g, nlohmann::ordered_json& out) {
                   out = nlohmann::ordered_json::array();
                   for (const auto& t : g.结算点)
                       if (auto* x = t ? t->getComponent<xuanzhong>() : nullptr) out.push_back(x->id);
               })
        .write("奖励记录", [](const gacha& g, nlohmann::ordered_json& out) {
            out = nlohmann::ordered_json::array();
            for (const 弹球数据& d : g.奖励记录)
                out.push_back({{"type", d.type}, {"sid", d.sid}, {"award", d.award}});
        });
}

void gacha::start() {
    // Opened on its own the board has no main screen to start the sound service for it.
    if (SoundManager* sound = SoundManager::Instance(scene()); sound && !sound->m_ASBGM) {
        sound->Init();
        sound->loadVolumes();
    }
    奖励列表.clear();
    奖励记录.clear();
    timing = engine::CompRef<TimingTool::Timing>(&node().addComponent<TimingTool::Timing>());
    加载();
    // Collected before 初始化 runs, which deals onto this list. Ids count from 1 in child order, and
    // 初始化 derives each tile's grid cell from them.
    地面.clear();
    if (engine::Node* ground = node().findChild("地面"))
        for (engine::Node* n : ground->children())
            if (auto* t = n->getComponent<xuanzhong>()) {
                t->id = static_cast<int>(地面.size()) + 1;
                地面.emplace_back(n);
            }
    结算点.clear();
    同步 = 空闲;
    if (球) 球->setWorldPosition(目标点1);
    初始化();
}

void gacha::加载() {
    auto* res = scene().service<engine::Resources>();
    std::optional<std::string> text = res ? res->text("config/弹球奖励") : std::nullopt;
    // The table is tried under a second spelling of its folder; if neither is there, the lists
    // stay empty and the tiles are dealt nothing.
    if (!text && res) text = res->text("Config/弹球奖励");
    if (!text) {
        spdlog::error("reward board: the table config/弹球奖励 is missing; tiles pay nothing");
        return;
    }
    std::vector<std::string> problems;
    数据.加载弹球数据(*text, &problems);
    for (const std::string& p : problems)
        spdlog::warn("reward board: {}", p);
}

// Deals by position: tiles 1 to 50 draw from the first list, 51 to 60 from the second, then 61 to
// 63, 64 to 66 and 67 to 80, which fills the 8 by 10 grid. A missing tile still uses up its place,
// so the tiles after it keep their kind.
void gacha::随机奖励() {
    size_t tile = 0;
    for (int kind = 0; kind < gachaData::kKinds; ++kind)
        for (int k = 0; k < kDeal[kind] && tile < 地面.size(); ++k, ++tile) {
            auto* t = 地面[tile] ? 地面[tile]->getComponent<xuanzhong>() : nullptr;
            if (!t) continue;
            弹球数据 d = gachaData::资源奖励计算(数据.列表[kind], scene().random());
            // An empty list or an icon the board lacks leaves the tile empty: it shows and pays nothing.
            bool known = d.type != 0 && d.imageid >= 1 && d.imageid <= static_cast<int>(奖励图标.size());
            t->设置奖励(known ? d : 弹球数据{}, known ? 奖励图标[static_cast<size_t>(d.imageid - 1)] : "");
        }
    for (; tile < 地面.size(); ++tile)
        if (auto* t = 地面[tile] ? 地面[tile]->getComponent<xuanzhong>() : nullptr) t->设置奖励({}, "");
}

void gacha::初始化() {
    随机奖励();
    engine::Random& rnd = scene().random();
    int want = rnd.range(8, 17);
    std::set<std::pair<int, int>> cells;
    // The set drops repeated cells, so drawing goes on until there are want different ones; at
    // most 17 of 80 are asked for, so the loop can end.
    while (static_cast<int>(cells.size()) < want)
        cells.insert({rnd.range(0, kColumns - 1), rnd.range(0, kRows - 1)});
    // Old obstacles go before new ones are placed under the same parent, or this loop would remove
    // those too.
    if (障碍父级)
        for (engine::Node* old : 障碍父级->children())
            scene().destroy(*old);
    for (const auto& ref : 地面) {
        auto* t = ref ? ref->getComponent<xuanzhong>() : nullptr;
        if (!t) continue;
        t->盖上();
        // One grid for tiles and cells: tile 1 is the first cell of the first row.
        std::pair<int, int> cell{(t->id - 1) % kColumns, (t->id - 1) / kColumns};
        // Tile 10 lies in cell (1, 1): 9 % 8 and 9 / 8 are both 1.
        if (cells.count(cell) && !炸弹.empty()) 放障碍(*t, rnd.range(0, static_cast<int>(炸弹.size()) - 1));
    }
    结算点.clear();
    // The count and 发放中 are reset before 刷新待发球, which shows the waiting ball only if a shot can be
    // taken.
    持续次数 = kShots;
    发射次数 = 0;
    发放中 = false;
    ++局数;
    刷新待发球();
}

void gacha::放障碍(xuanzhong& tile, int template_) {
    engine::Node* tmpl = 炸弹[static_cast<size_t>(template_)].get();
    if (!tmpl || !障碍父级) return;
    engine::Node& o = scene().instantiate(*tmpl, 障碍父级.get(), tile.node().worldPosition(), {});
    o.setActive(true);
    // The upper limit itself is left out: limits 1 and 4 draw with range(1, 3). max keeps the
    // range from turning round when the two limits are equal.
    int top = std::max(血量上限 - 1, 血量下限);
    if (auto* z = o.getComponent<zhangai>()) z->更改血量(scene().random().range(血量下限, top));
}

bool gacha::结算(engine::Vec2 位置) {
    xuanzhong* nearest = nullptr;
    float best = 6666;
    for (const auto& ref : 地面) {
        auto* t = ref ? ref->getComponent<xuanzhong>() : nullptr;
        if (!t || t->是否选中 != xuanzhong::点亮) continue;
        float d = (t->node().worldPosition().xy() - 位置).length();
        if (d < best) best = d, nearest = t;
    }
    if (!nearest) return false;
    // The deal after the last shot is asked for when the shot ends (回到空闲), not here: an earlier
    // shot's countdown would otherwise deal a new board under the last ball in flight.
    翻开(*nearest);
    return true;
}

bool gacha::翻开(xuanzhong& tile) {
    if (!tile.结算()) return false;
    结算点.emplace_back(&tile.node());
    if (tile.奖励类型 != 0) {
        奖励列表.push_back(tile.奖励id);
        奖励记录.push_back(tile.奖励);
    }
    // The first tile uncovered in a frame picks the sound; others in the same frame stay silent.
    if (uint64_t frame = scene().time().frameCount; frame != 揭开音效帧_) {
        揭开音效帧_ = frame;
        playEffect(scene(), tile.奖励类型 != 0 ? "huode" : "click");
    }
    if (揭开效果) {
        engine::Node& fx = scene().instantiate(*揭开效果, &node(), tile.node().worldPosition(), {});
        fx.setActive(true);
    }
    return true;
}

void gacha::奖励发放() {
    if (持续次数 <= 0) {
        // The board's tally is complete: the fanfare, then the new deal.
        playEffect(scene(), "wanchengmubiao");
        初始化();
    }
}

void gacha::回到空闲() {
    同步 = 空闲;
    // The removed ball leaves no exits behind: what it lit must not wait for the next ball.
    for (const auto& ref : 地面)
        if (auto* t = ref ? ref->getComponent<xuanzhong>() : nullptr) t->退出();
    if (新球) scene().destroy(*新球);
    新球 = {};
    // The last shot ends the board, whether or not it uncovered a tile.
    if (持续次数 <= 0 && !发放中) {
        // Stays up until 初始化 clears it: no shot can start and no second timer is set while the
        // first is pending.
        发放中 = true;
        if (auto* t = timing.get()) t->开始携程([this] { 奖励发放(); }, 1.0f);
    }
    刷新待发球();
}

bool gacha::指针位置(engine::Vec3& out) const {
    auto* in = scene().service<engine::Input>();
    engine::render::Camera* cam = engine::render::Camera::main(scene());
    if (!in || !cam) return false;
    auto* r = scene().service<engine::render::Renderer>();
    // Without a renderer a 1080 by 1920 view is assumed. The depth passed on is the board's
    // distance from the camera along z, so the pointer lands on the board's plane.
    int w = r ? r->width() : 1080, h = r ? r->height() : 1920;
    out = cam->screenToWorld(in->pointerPosition(), w, h,
                             node().worldPosition().z - cam->node().worldPosition().z);
    out.z = 目标点1.z;
    return true;
}

void gacha::update() {
    // The board runs as a scene of its own, with nothing under it to go back to.
    退出_.restore(scene());
    if (BackQuit::pressed(scene())) 退出_.pressOn(scene(), findNode(scene(), "景/提示"));
    auto* in = scene().service<engine::Input>();
    if (!in) return;
    if (in->pointerHeld()) {
        engine::Vec3 p;
        if (!指针位置(p)) return;
        // A pointer above the zone is pulled down to exactly -5, which the strict test p.y <
        // kAimTop then rejects, so pressing higher up starts nothing. Once aiming, the same clamp
        // keeps the ball from being lifted past its rest point.
        p.y = std::min(p.y, kAimTop);
        p.x = std::clamp(p.x, -kAimHalfWidth, kAimHalfWidth);
        鼠标 = p;
        if (p.y > kAimBottom && p.y < kAimTop && 同步 == 空闲 && 可以发射()) {
            同步 = 瞄准;
            playEffect(scene(), "逐渐上升1"); // the bands stretch
        }
        if (同步 == 瞄准 && !新球 && 球) {
            engine::Node& b = scene().instantiate(*球, 球->parent(), 鼠标, {});
            b.setActive(true);
            新球 = engine::NodeRef(&b);
            刷新待发球();
        }
    }
    if (in->pointerWentUp() && 同步 == 瞄准) {
        if (鼠标.y > kAimBottom || !可以发射())
            取消();
        else
            发射();
    }
}

// A cancelled pull costs no shot, since 持续次数 drops only in 发射.
void gacha::取消() {
    if (新球) scene().destroy(*新球);
    新球 = {};
    同步 = 空闲;
    刷新待发球();
}

void gacha::发射() {
    同步 = 飞行;
    --持续次数;
    ++发射次数;
    engine::Node* b = 新球.get();
    if (!b) return;
    // The ball starts as a trigger; jiangqiu makes it solid when it leaves an object tagged 障碍.
    if (auto* c = b->getComponent<engine::physics::CircleCollider2D>()) c->setTrigger(true);
    // The push grows with the pull: from rest height -5 down to -8 the vector is (0, 3), and times
    // 330 that is 990 upwards.
    if (auto* rb = b->getComponent<engine::physics::RigidBody2D>()) rb->addForce(当前向量.xy() * 球力);
    if (auto* q = b->getComponent<jiangqiu>()) q->发射();
    playEffect(scene(), "fashe");
}

void gacha::fixedUpdate() {
    auto* l = 左边.get();
    auto* r = 右边.get();
    if (同步 == 瞄准) {
        // Read before the bands move, so it is the previous step's pull, from the band's end to
        // the rest point.
        if (l) 当前向量 = 目标点1 - l->getPosition(1);
        if (engine::Node* b = 新球.get()) b->setWorldPosition(鼠标);
        if (l) l->setPosition(1, 鼠标);
        if (r) r->setPosition(1, 鼠标);
        return;
    }
    // The bands snap back at most 2 units a step: a pull of 5 takes three steps.
    for (auto* band : {l, r})
        if (band) band->setPosition(1, engine::Vec3::moveTowards(band->getPosition(1), 目标点1, kBandStep));
    // Drag grows with each step of flight, by 0.1 over 100 steps, so the ball is braked harder the
    // longer it flies.
    if (同步 == 飞行)
        if (engine::Node* b = 新球.get())
            if (auto* rb = b->getComponent<engine::physics::RigidBody2D>())
                rb->setLinearDrag(rb->linearDrag() + kDragPerStep);
}

void gacha::刷新待发球() {
    if (待发球) 待发球->setActive(同步 == 空闲 && !新球 && 可以发射());
}

} // namespace tovrel
