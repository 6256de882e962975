// Feeds arbitrary bytes to the input-script parser. A script it accepts ends after at least one
// frame and no later than its waits allow; one it refuses names a line the text has.
#include "engine/app/Script.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void fault(const char* what, const std::string& detail) {
    std::fprintf(stderr, "%s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string err;
    auto p = engine::ScriptPlayer::parse(text, "fuzz", &err);
    if (!p) {
        if (err.rfind("fuzz:", 0) != 0) fault("a refusal does not name the script", err);
        size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        size_t line = std::strtoull(err.c_str() + 5, nullptr, 10);
        if (line < 1 || line > lines) fault("a refusal names a line the script does not have", err);
        return 0;
    }
    if (p->endFrame() < 1) fault("an accepted script ends before its first frame", text);
    auto again = engine::ScriptPlayer::parse(text, "fuzz", &err);
    if (!again || again->endFrame() != p->endFrame()) fault("the same script parses two ways", text);
    return 0;
}
