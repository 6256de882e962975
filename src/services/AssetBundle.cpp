/*
 * Gives shared, read-only access to a zip archive: open yields a bundle, or null with a reason,
 * after which whole members can be copied out by name or listed. Reads hold one mutex, because
 * they use the same libzip handle and may come from different threads.
 */
#include "services/AssetBundle.h"

#include <zip.h>

namespace tovrel {

void AssetBundle::Close::operator()(zip* z) const {
    // Discarding closes the archive without writing anything back, which suits a handle opened
    // read-only.
    zip_discard(z);
}

std::shared_ptr<AssetBundle> AssetBundle::open(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        if (error) *error = "no bundle file " + path.filename().string();
        return nullptr;
    }
    int code = 0;
    zip* z = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!z) {
        zip_error_t e;
        zip_error_init_with_code(&e, code);
        // The message is copied into the string before zip_error_fini, which releases the memory
        // the text may live in.
        if (error) *error = path.filename().string() + " is not a readable bundle: " + zip_error_strerror(&e);
        zip_error_fini(&e);
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>();
    bundle->archive_.reset(z);
    bundle->path_ = path;
    return bundle;
}

std::optional<std::string> AssetBundle::bytes(const std::string& assetName) const {
    std::lock_guard lock(mutex_);
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known as well as the name, since the buffer is allocated from it before
    // reading.
    if (zip_stat(archive_.get(), assetName.c_str(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* f = zip_fopen(archive_.get(), assetName.c_str(), 0);
    if (!f) return std::nullopt;
    std::string out(st.size, '\0');
    zip_int64_t got = zip_fread(f, out.data(), st.size);
    // A member whose data fails its checksum reads short or fails here.
    bool closed = zip_fclose(f) == 0;
    bool whole = got == static_cast<zip_int64_t>(st.size) && closed;
    if (!whole) return std::nullopt;
    return out;
}

std::vector<std::string> AssetBundle::names() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    zip_int64_t n = zip_get_num_entries(archive_.get(), 0);
    for (zip_int64_t i = 0; i < n; ++i)
        if (const char* name = zip_get_name(archive_.get(), static_cast<zip_uint64_t>(i), 0))
            out.emplace_back(name);
    return out;
}

} // namespace tovrel
