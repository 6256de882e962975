// A stand-in for the main screen's panel on "shezhi": records what the economy and the cats ask of it,
// and says whether a panel is covering the field.
#pragma once

#include "core/mUIScriptBase.h"

#include "engine/core/Node.h"

#include <string>
#include <vector>

namespace coretest {

class PanelProbe : public engine::ComponentOf<PanelProbe, tovrel::mUIScriptBase> {
public:
    static constexpr const char* kTypeName = "PanelProbe";
    std::vector<std::string> calls;
    std::vector<int> evolving; // serial numbers the evolution window was opened for
    bool covering = false;
    // Where a shared log wants the calls instead.
    std::vector<std::string>* log = nullptr;

    void gengxinJiemian() override { note("gengxinJiemian"); }
    void 刷新界面() override { note("刷新界面"); }
    void 抽奖直接进行() override { note("抽奖直接进行"); }
    void 打开升阶(int index) override { evolving.push_back(index); }
    void closeGuanyuwomen() override { note("closeGuanyuwomen"); }
    void 退出升阶() override { note("退出升阶"); }
    void 关闭立绘() override { note("关闭立绘"); }
    void 退出抽奖界面() override { note("退出抽奖界面"); }
    void cloceStore() override { note("cloceStore"); }
    void closeShezhi() override { note("closeShezhi"); }
    bool 挡住猫() const override { return covering; }

    // Puts a probe in place of the panel the scene has on the node.
    static PanelProbe& replaceOn(engine::Node& n) {
        while (auto* panel = n.getComponent<tovrel::mUIScriptBase>())
            n.removeComponent(*panel);
        return n.addComponent<PanelProbe>();
    }

private:
    void note(const char* what) { (log ? *log : calls).push_back(what); }
};

} // namespace coretest
