// Feeds arbitrary bytes to the save decoder and the record loader, both as a whole file and as
// the record text inside a good envelope. Whatever loads must write and read back unchanged.
#include "core/SaveFile.h"
#include "core/SaveRecord.h"

#include "engine/io/Json.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

void load(std::string_view bytes) {
    auto found = tovrel::SaveFile::decode(bytes);
    tovrel::SaveRecord r;
    if (!r.read(found.doc).present) return;
    // The task file is read from the same kind of object.
    for (auto& [k, v] : found.doc.items())
        if (v.is_object()) (void)engine::json::getInt(v, "info");

    std::string text = engine::json::writeCompact(r.toJson());
    auto again = tovrel::SaveFile::decode(tovrel::SaveFile::encode(text));
    tovrel::SaveRecord back;
    auto rep = back.read(again.doc);
    if (again.state != tovrel::SaveFile::State::Fine || !rep.present || !rep.rejected.empty() ||
        engine::json::writeCompact(back.toJson()) != text) {
        std::fprintf(stderr, "a loaded record does not survive its own save:\n%s\n", text.c_str());
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    load(bytes);
    load(tovrel::SaveFile::encode(bytes));
    return 0;
}
