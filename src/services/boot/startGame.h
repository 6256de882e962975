// The title screen at launch: first-launch settings, the title music and character, and after the
// start button a 3.5-second loading illustration with a tip while the main screen runs behind it.
#pragma once

#include "core/BackQuit.h"

#include "engine/core/Component.h"

#include <array>
#include <string>

namespace tovrel {

class startGame : public engine::ComponentOf<startGame> {
public:
    static constexpr const char* kTypeName = "startGame";
    static constexpr float kLoading = 3.5f;
    static constexpr int kTips = 11;
    static const std::array<const char*, kTips> kTipTexts;

    int 场景 = 1;
    bool 开始 = true;
    float pretime = 0;
    bool isClose = false;
    float closeTime = 0;
    bool 动态 = true;
    float 动态切换停止时间 = -100;
    std::array<std::string, 6> 加载插图{};
    engine::NodeRef 加载动画;
    engine::NodeRef 人物动画;
    engine::NodeRef 插图;
    engine::NodeRef 静态插图;
    engine::NodeRef gm;
    engine::NodeRef bejing1, button1, chibang11, chibang22, zi1, startimage;
    // The tip shown by the last loading illustration, −1 before any.
    int 提示序号 = -1;

    static void describe(engine::FieldList<startGame>& f);
    void start() override;
    void update() override;
    void fixedUpdate() override;

    void startGames();
    void 打开加载插图(bool 提示);
    void 关闭或开启动态();
    void startCloseStartWindow();
    // Whether this run shows the title (headless runs skip it unless asked).
    bool 显示标题() const;

private:
    void 初始化声音();
    void 收起标题();
    engine::Node* 画布() const;
    float now() const;
    bool 跳过_ = false;
    BackQuit 退出_;
};

} // namespace tovrel
