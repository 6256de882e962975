// Feeds arbitrary bytes to the settings store as its file. A file it cannot read is moved aside,
// never left to be saved over; what it reads is saved and read back unchanged.
#include "engine/io/Files.h"
#include "engine/io/Settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

[[noreturn]] void fault(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

const fs::path& folder() {
    static const fs::path p = [] {
        fs::path d = fs::temp_directory_path() / ("tovrel-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fs::path file = folder() / "settings.json";
    for (const auto& e : fs::directory_iterator(folder()))
        fs::remove(e.path());
    if (!engine::writeFileAtomic(file, bytes)) fault("cannot write the input");
    engine::Settings s(file);
    s.load();
    bool keptAside = !fs::exists(file);
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(folder())) {
        (void)e;
        ++entries;
    }
    if (entries != 1) fault("the file was lost or copied instead of kept once");
    if (keptAside) return 0;

    if (!s.save()) fault("what was read cannot be saved");
    engine::Settings back(file);
    back.load();
    if (!fs::exists(file)) fault("a saved file is not read back");
    auto saved = engine::readFile(file);
    if (!back.save() || engine::readFile(file) != saved) fault("a saved file does not read back the same");
    return 0;
}
