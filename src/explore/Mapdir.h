// The level editor on "中心": a grid painted by mouse with a brush from the palette of cell codes,
// saved to and loaded from one folder of level files, listed from that folder, and played on the
// spot. The folder is the editor's own (the data folder's "levels", or "关卡文件夹" in editor.json
// there); names typed in never reach a file outside it.
#pragma once

#include "core/BackQuit.h"
#include "explore/LevelFile.h"

#include "engine/core/Component.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tovrel {

class kuai;

class Mapdir : public engine::ComponentOf<Mapdir> {
public:
    static constexpr const char* kTypeName = "Mapdir";
    // The brush that paints plain ground: the cell's key is left out of the file.
    static constexpr int kPlain = 0;
    static constexpr int kMaxNumber = 999;

    int 当前关卡类型 = 1;
    int 关卡 = 1;
    int 宽 = 7, 高 = 9;
    int 选择模块 = 1;
    int 当前需要加载的场景 = 1;
    std::vector<int> lvname;
    std::string fullPath;
    // What the editor last told the designer, and the last verdict of the solver on a saved grid.
    std::string 消息;
    bool 可通关 = false;
    int 最少步数 = 0;

    // The loader's own templates ("模板" of the level manager), so the palette shows what a level shows.
    engine::NodeRef 模板;
    // The hero is part of the level root, not of the templates: the editor keeps its own picture.
    engine::NodeRef 角色;
    engine::NodeRef 格模板;
    engine::NodeRef 关卡选择, 关卡选择ccontent, 关卡选择button;
    engine::NodeRef 调色板ccontent, 调色板button;
    engine::NodeRef 当前关卡ID, 关卡输入, X, Y, 类型名, 提示, 画笔, 画笔名;
    engine::NodeRef camera;
    // Hidden while a painted level is played.
    engine::NodeRef 编辑器UI;
    std::vector<engine::NodeRef> 地面list;

    static void describe(engine::FieldList<Mapdir>& f);
    void start() override;
    void update() override;

    void 新建场景(bool 围墙 = true);
    void 创建地板(engine::Vec2 vec, engine::Vec2 位置, bool 边);
    void 改变中心();
    engine::Node* 获得砖块(int 类型) const;
    struct 画 {
        std::string sprite;
        engine::Vec2 size{};
        engine::Color color = engine::Color::white();
    };
    // The picture of a code, from its template; no sprite for plain ground and unknown codes.
    画 图(int 类型) const;
    void 选择(int id);
    // The palette's pages: ground and obstacles, flowers and trees, units.
    void 翻页(int page);
    std::string 获取文件名() const;
    static std::string 获取文件名(int index);

    void 保存();
    void 确定关卡();
    void 下一关();
    void 上一关();
    void 设置XY();
    void 改变大小(int 宽增, int 高增);
    void 改变类型(int 增);
    void 删除场景();
    void 加载场景数量(int index);
    void 创建();
    bool 加载场景(bool id);
    void 选择关卡(int id, bool 关卡选择z);
    void 设置关卡ID(int id);
    void 关闭关卡选择();
    void 打开关卡选择();
    void 试玩();
    void 试玩结束();
    // The back key: the level list closes; with nothing open the editor warns, then quits.
    void 返回键();

    // The grid as a level file, plain cells absent.
    LevelFile 当前文件() const;
    // The folder of one folder index, inside the editor's folder.
    std::filesystem::path 文件夹(int index) const;
    // The level number a typed name stands for, or nullopt with the reason told to the designer.
    static std::optional<int> 编号(std::string_view name, std::string* why);
    // The file of a level number, never outside the folder.
    std::optional<std::filesystem::path> 文件(int index, int number, std::string* why) const;
    kuai* 格(int column, int row) const;

private:
    void 告诉(std::string text);
    void 刷新显示();
    void 建调色板();
    void 放置相机();
    bool 试玩中_ = false;
    BackQuit 退出_;
};

} // namespace tovrel
