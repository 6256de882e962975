/*
 * Connects the field components to the engine: it registers their types, binds operation names to
 * their methods and adds two hooks that write live state into the dump. A bound operation receives
 * its argument as JSON, and the small lambdas here turn that into typed values, falling back to a
 * fixed value or skipping the call when the JSON type doesn't fit. The dump hooks look up their
 * nodes each time they run, so they show the scene as it is at that moment.
 */
#include "field/Install.h"

#include "core/Main_Jumao.h"
#include "core/SceneLinks.h"
#include "engine/io/FieldsJson.h"
#include "field/ItemMove.h"
#include "field/MaoAward.h"
#include "field/MaoJiao.h"
#include "field/MaoMoudle.h"
#include "field/MaoMove.h"
#include "field/RotationSelf.h"
#include "field/chuzheng.h"
#include "field/deepButton.h"
#include "field/fengche.h"
#include "field/hebing.h"
#include "field/hebingMove.h"
#include "field/jumaoshiyong.h"
#include "field/maoButton.h"
#include "field/otherGameLock.h"
#include "field/shengjiMove.h"
#include "field/shiyongxiaoguo.h"
#include "field/timeOverAward.h"
#include "field/tishishangsheng.h"
#include "field/uplvEf.h"
#include "field/zhipaiDianji.h"
#include "field/zhujiemianZhiyin.h"

namespace tovrel {
namespace {

// Shape of an operation that reads an argument: the lambda gets the component and the raw JSON
// value and converts it before the call. A member pointer bound directly carries no argument.
template <class T> using Op = std::function<void(T&, const nlohmann::json&)>;

int intArg(const nlohmann::json& a) {
    // The type is tested first because get<int> throws on a string or null. Anything but an
    // integer gives 0, even 3.0 or "3", and the bound method still runs with that 0.
    return a.is_number_integer() ? a.get<int>() : 0;
}

void bindCat(engine::Bindings& b) {
    // The table's pointer type admits only methods that take nothing and return nothing; one that
    // needs a value gets its own Op binding, like those after the loop.
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (MaoMove::*)()>>{
             {"initState", &MaoMove::initState},
             {"initPoi", &MaoMove::initPoi},
             {"设置当前点为目的地", &MaoMove::设置当前点为目的地},
             {"addStar", &MaoMove::addStar},
             {"刷新星级", &MaoMove::刷新星级},
             {"检测皇冠", &MaoMove::检测皇冠},
             {"同步身体大小", &MaoMove::同步身体大小},
             {"检测拟态", &MaoMove::检测拟态},
             {"shengjixiaoguo", &MaoMove::shengjixiaoguo},
             {"checkPrder", &MaoMove::checkPrder},
         })
        b.addMethod<MaoMove>(name, fn);
    // get<bool> runs only once is_boolean has passed, as it would throw on other types. A null
    // argument, or a number such as 1, therefore counts as false.
    b.addMethod<MaoMove>("重置目标", Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) {
                             m.重置目标(a.is_boolean() && a.get<bool>());
                         }));
    b.addMethod<MaoMove>("停止移动", Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) {
                             m.停止移动(a.is_boolean() && a.get<bool>());
                         }));
    b.addMethod<MaoMove>("setStyle",
                         Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) { m.setStyle(intArg(a)); }));
    b.addMethod<MaoMove>("setState",
                         Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) { m.setState(intArg(a)); }));
    b.addMethod<MaoMove>("changeRunState", Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) {
                             m.changeRunState(intArg(a));
                         }));
    b.addMethod<MaoMove>("增加经验",
                         Op<MaoMove>([](MaoMove& m, const nlohmann::json& a) { m.增加经验(intArg(a)); }));
    b.addMethod<RotationSelf>("closeRotation", &RotationSelf::closeRotation);
    b.addMethod<RotationSelf>("openRotation", &RotationSelf::openRotation);
}

void bindTouch(engine::Bindings& b) {
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (maoButton::*)()>>{
             {"鼠标抬起", &maoButton::鼠标抬起},
             {"jieshu", &maoButton::jieshu},
             {"消失", &maoButton::消失},
             {"回调", &maoButton::回调},
             {"看广告", &maoButton::看广告},
             {"增加2星", &maoButton::增加2星},
             {"rotateSet", &maoButton::rotateSet},
         })
        b.addMethod<maoButton>(name, fn);
    // test::生成升级 reaches this operation through the string "uplvEf.开始", so a rename here would
    // break that call without a compile error.
    b.addMethod<uplvEf>("开始", &uplvEf::开始);
    b.addMethod<uplvEf>("结束", &uplvEf::结束);
    b.addMethod<fengche>("setBian", Op<fengche>([](fengche& f, const nlohmann::json& a) {
                             f.setBian(a.is_boolean() && a.get<bool>());
                         }));
}

void bindBank(engine::Bindings& b) {
    b.addMethod<MaoMoudle>("sysnShow",
                           Op<MaoMoudle>([](MaoMoudle& m, const nlohmann::json&) { m.sysnShow(); }));
    // Unlike the intArg bindings, an argument that isn't an integer skips the call instead of
    // passing 0. Reading it as int64_t keeps amounts beyond 32 bits whole, such as 3000000000.
    b.addMethod<MaoMoudle>("addFood", Op<MaoMoudle>([](MaoMoudle& m, const nlohmann::json& a) {
                               if (a.is_number_integer()) m.addFood(a.get<int64_t>());
                           }));
    b.addMethod<tishishangsheng>("重置", &tishishangsheng::重置);
    b.addMethod<zhujiemianZhiyin>("知道了", &zhujiemianZhiyin::知道了);
    b.addMethod<zhujiemianZhiyin>("跳过", &zhujiemianZhiyin::跳过);
}

// The expedition awards, the meow sources and the small props around them.
void bindCollectibles(engine::Bindings& b) {
    // [isOpen, isAnima]
    b.addMethod<MaoAward>("setAwardState", Op<MaoAward>([](MaoAward& m, const nlohmann::json& a) {
                              // The two flags have opposite defaults: open needs an explicit true
                              // in the first slot, while anima stays true unless the second slot
                              // holds an explicit false. So [true] gives true and true, [true,
                              // false] gives true and false, and null or [] gives false and true.
                              bool open = a.is_array() && !a.empty() && a[0].is_boolean() && a[0].get<bool>();
                              // The order of the tests matters: a[1] may be read only once the
                              // value is known to be an array with two entries, since indexing a
                              // const array past its end is undefined.
                              bool anima =
                                  !a.is_array() || a.size() < 2 || !a[1].is_boolean() || a[1].get<bool>();
                              m.setAwardState(open, anima);
                          }));
    b.addMethod<MaoAward>("daodamudidi", &MaoAward::daodamudidi);
    b.addMethod<MaoAward>("cloceAwardAndFafang", &MaoAward::cloceAwardAndFafang);
    b.addMethod<MaoAward>("gaibianbiaoqing", Op<MaoAward>([](MaoAward& m, const nlohmann::json& a) {
                              m.gaibianbiaoqing(intArg(a));
                          }));
    for (auto [name, fn] : std::initializer_list<std::pair<const char*, void (MaoJiao::*)()>>{
             {"initMaojiao", &MaoJiao::initMaojiao},
             {"open", &MaoJiao::open},
             {"cloce", &MaoJiao::cloce},
             {"play", &MaoJiao::play},
             {"huoyue", &MaoJiao::huoyue},
         })
        b.addMethod<MaoJiao>(name, fn);
    b.addMethod<chuzheng>("xuanzhong", &chuzheng::xuanzhong);
    b.addMethod<chuzheng>("quxiao", &chuzheng::quxiao);
    b.addMethod<otherGameLock>("setLockState",
                               Op<otherGameLock>([](otherGameLock& l, const nlohmann::json& a) {
                                   l.setLockState(a.is_boolean() && a.get<bool>());
                               }));
    b.addMethod<deepButton>("dianji", &deepButton::dianji);
    b.addMethod<timeOverAward>("领取", &timeOverAward::领取);
}

// "parcels": the offline parcels lying on the map now, in their order.
void dumpParcels(engine::Scene& scene, nlohmann::ordered_json& out) {
    // Created as an array up front, so "parcels" is an empty list, not null or absent, when the
    // parent node is missing or holds no active parcel.
    nlohmann::ordered_json parcels = nlohmann::ordered_json::array();
    if (engine::Node* all = findNode(scene, "Main_t/Main/时限奖励"))
        for (const auto& child : all->children())
            if (child->activeSelf())
                if (auto* p = child->getComponent<timeOverAward>())
                    parcels.push_back({{"name", child->name()}, {"size", p->size}, {"pays", p->奖励数()}});
    out["parcels"] = std::move(parcels);
}

// "cats": every cat of the roster in list order, for scenario runs and bug reports.
void dumpCats(engine::Scene& scene, nlohmann::ordered_json& out) {
    // Without this node or its roster component the loops are skipped and "cats" is written as an
    // empty array.
    engine::Node* jumao = findNode(scene, "Main_t/Main/jumao");
    auto* roster = jumao ? jumao->getComponent<Main_Jumao>() : nullptr;
    nlohmann::ordered_json cats = nlohmann::ordered_json::array();
    if (roster)
        for (int k = 1; k <= kKinds; ++k)
            for (const MaoXinXi& item : roster->list(k)) {
                // Entries with no node, or whose node has no MaoMove, are left out, so an index in
                // the dump can differ from the index in the roster's list.
                auto* m = item.obj ? item.obj->getComponent<MaoMove>() : nullptr;
                if (!m) continue;
                engine::Vec3 p = item.obj->localPosition();
                // These two components are optional: a cat lacking one gets null under that key,
                // so each entry keeps the same set of keys.
                auto* touch = item.obj->getComponent<maoButton>();
                auto* award = item.obj->getComponent<MaoAward>();
                cats.push_back({{"name", item.obj->name()},
                                {"kind", k},
                                {"星级", m->星级},
                                {"经验", m->经验},
                                {"拟态", m->拟态},
                                {"isExe", item.isExe},
                                {"touch", touch ? engine::json::dump(*touch) : nlohmann::ordered_json()},
                                {"award", award ? engine::json::dump(*award) : nlohmann::ordered_json()},
                                {"position", {p.x, p.y}}});
            }
    out["cats"] = std::move(cats);
}

} // namespace

// A new field component needs its own add here, and also a line in one of the bind functions if
// its methods are to be called by name.
void installField(engine::EngineSetup& setup) {
    setup.registry.add<MaoMoudle>();
    setup.registry.add<tishishangsheng>();
    setup.registry.add<MaoMove>();
    setup.registry.add<RotationSelf>();
    setup.registry.add<MaoAward>();
    setup.registry.add<shiyongxiaoguo>();
    setup.registry.add<shengjiMove>();
    setup.registry.add<jumaoshiyong>();
    setup.registry.add<maoButton>();
    setup.registry.add<uplvEf>();
    setup.registry.add<zhujiemianZhiyin>();
    setup.registry.add<hebing>();
    setup.registry.add<hebingMove>();
    setup.registry.add<fengche>();
    setup.registry.add<ItemMove>();
    setup.registry.add<timeOverAward>();
    setup.registry.add<MaoJiao>();
    setup.registry.add<chuzheng>();
    setup.registry.add<otherGameLock>();
    setup.registry.add<deepButton>();
    setup.registry.add<zhipaiDianji>();
    bindCat(setup.bindings);
    bindTouch(setup.bindings);
    bindBank(setup.bindings);
    bindCollectibles(setup.bindings);
    // The hook is only stored here and runs after this function has returned, so the scene it
    // holds by reference must outlive it. Both hooks write into the object they are given under
    // separate keys, "cats" and "parcels", so neither overwrites the other.
    setup.dumpHooks.push_back([&scene = setup.scene](nlohmann::ordered_json& out) { dumpCats(scene, out); });
    setup.dumpHooks.push_back(
        [&scene = setup.scene](nlohmann::ordered_json& out) { dumpParcels(scene, out); });
}

} // namespace tovrel
