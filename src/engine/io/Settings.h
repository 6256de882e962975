// The key-value settings store: floats and ints by key, kept as one JSON file written atomically.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace engine {

class Settings {
public:
    Settings() = default;
    explicit Settings(std::filesystem::path file) : file_(std::move(file)) {}
    // Reads the file; a broken one is moved aside and the store starts empty.
    void load();
    bool save() const;
    void setFile(std::filesystem::path f) { file_ = std::move(f); }

    bool hasKey(const std::string& key) const { return floats_.count(key) || ints_.count(key); }
    float getFloat(const std::string& key, float def = 0.0f) const;
    int getInt(const std::string& key, int def = 0) const;
    void setFloat(const std::string& key, float v);
    void setInt(const std::string& key, int v);
    void deleteKey(const std::string& key);

private:
    std::filesystem::path file_;
    std::map<std::string, float> floats_;
    std::map<std::string, int> ints_;
};

} // namespace engine
