// Makes the shipped binary assets from their text sources at build time:
//   tovrel_assetpack db OUT FILE.sql…          each "<name>.sql" becomes the SQLite database OUT/<name>
//   tovrel_assetpack bundles LIST ASSETS OUT   the zip bundles LIST names, packed from ASSETS into OUT
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>
#include <sqlite3.h>
#include <sstream>
#include <zip.h>

namespace fs = std::filesystem;

namespace {

std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int makeDatabases(const fs::path& out, const std::vector<fs::path>& sources) {
    for (const auto& src : sources) {
        fs::path target = out / src.stem();
        fs::remove(target);
        sqlite3* db = nullptr;
        if (sqlite3_open(target.c_str(), &db) != SQLITE_OK) {
            std::cerr << "assetpack: cannot make " << target << "\n";
            return 1;
        }
        char* error = nullptr;
        int rc = sqlite3_exec(db, slurp(src).c_str(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) std::cerr << "assetpack: " << src << ": " << (error ? error : "?") << "\n";
        sqlite3_free(error);
        sqlite3_close(db);
        if (rc != SQLITE_OK) return 1;
    }
    return 0;
}

// Writes a zip of (name in archive, bytes) pairs; entries are stored in name order.
bool writeZip(const fs::path& file, const std::map<std::string, std::string>& entries) {
    fs::remove(file);
    int code = 0;
    zip_t* z = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return false;
    for (const auto& [name, bytes] : entries) {
        zip_source_t* s = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        if (!s || zip_file_add(z, name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
            zip_source_free(s);
            zip_discard(z);
            return false;
        }
    }
    return zip_close(z) == 0;
}

int makeBundles(const fs::path& list, const fs::path& assets, const fs::path& out) {
    auto doc = nlohmann::json::parse(slurp(list), nullptr, false);
    if (!doc.is_object() || !doc["platform"].is_string() || !doc["bundles"].is_object()) {
        std::cerr << "assetpack: " << list << " needs \"platform\" and \"bundles\"\n";
        return 1;
    }
    fs::path dir = out / doc["platform"].get<std::string>();
    fs::create_directories(dir);
    std::string manifest;
    for (const auto& [bundle, folders] : doc["bundles"].items()) {
        std::map<std::string, std::string> entries;
        std::string index;
        for (const auto& folder : folders) {
            fs::path root = assets / folder.get<std::string>();
            if (!fs::is_directory(root)) continue;
            for (const auto& e : fs::recursive_directory_iterator(root))
                if (e.is_regular_file()) {
                    std::string name = fs::relative(e.path(), assets).generic_string();
                    entries[name] = slurp(e.path());
                    index += name + "\n";
                }
        }
        // Every bundle lists what it holds, so even one with no assets yet is a whole archive.
        entries["index.txt"] = index;
        if (!writeZip(dir / (bundle + ".bundle"), entries)) {
            std::cerr << "assetpack: cannot write bundle " << bundle << "\n";
            return 1;
        }
        manifest += bundle + "\n";
    }
    return writeZip(dir / doc["platform"].get<std::string>(), {{"manifest.txt", manifest}}) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 2 && a[0] == "db") return makeDatabases(a[1], {a.begin() + 2, a.end()});
    if (a.size() == 4 && a[0] == "bundles") return makeBundles(a[1], a[2], a[3]);
    std::cerr << "usage: tovrel_assetpack db OUT FILE.sql… | bundles LIST ASSETS OUT\n";
    return 2;
}
