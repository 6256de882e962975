// The table loader and save writer on "bg_map": the nine tables, and the two save files
// ("MaoXinxi", the main record, and "newComponent", the task states) with the two volumes.
#pragma once

#include "core/ConfigTables.h"
#include "core/SaveFile.h"
#include "core/SaveRecord.h"
#include "core/taskSystemBase.h"

#include "engine/core/Component.h"

#include <map>
#include <string>

namespace tovrel {

class GameMain;
class Main_Jumao;

class JsonConfig : public engine::ComponentOf<JsonConfig>, public ConfigTables {
public:
    static constexpr const char* kTypeName = "JsonConfig";

    bool isInit = false;
    engine::CompRef<Task::taskSystemBase> taskS;
    // Why the tables could not be loaded; empty while they are fine.
    std::string 加载错误;
    // True once the main record has been read (or safely kept aside): only then may it be written.
    bool 存档已读取 = false;

    static void describe(engine::FieldList<JsonConfig>& f);
    void start() override;

    // Loads the nine tables once; a failure is kept in 加载错误 and thrown to the caller.
    void initJson();
    void loadTanqiuConfig() {}

    void writeMaoXinxi();
    void writenewXinxi();
    void loadMaoXinxi();
    void loadnewXinxi();
    void initMaoXinxi();
    void 初始化新功能();

    bool WriteFile(const std::string& fileName, const std::string& txt);
    std::string ReadFile(const std::string& fileName);
    void DeleteFile(const std::string& fileName);

    // The task list the task panel shows, or this loader's own while there is no panel.
    std::map<int, Task::taskInfo>& taskList();

    // The live state as a record (catgirls' pairs first within each kind), and a record read back.
    SaveRecord gather(GameMain& gm, Main_Jumao& mj) const;
    static void scatter(SaveRecord r, GameMain& gm, Main_Jumao& mj);

private:
    GameMain* mainController() const;
    Main_Jumao* roster() const;
    // Reads a save file; a damaged one is kept aside first. False when it could not be kept.
    bool readKept(const std::string& name, SaveFile::Read& out);
    // Keeps a file that was found but cannot be used as it is; false (logged) when it cannot.
    bool keepFound(const std::string& name, const SaveFile::Read& found);
    std::map<int, Task::taskInfo> ownTasks_;
    bool 任务已读取_ = false;
};

} // namespace tovrel
