// Every operation the game names, in its scene data or in its code, is one the whole game registers:
// a misspelt button or a call to an operation that was renamed shows here with the file naming it.
#include "game/Install.h"

#include "engine/app/Application.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// A file that cannot be read comes back as empty text, so a source file in that state adds no
// literals.
std::string slurp(const fs::path& p) {
    return engine::readFile(p).value_or("");
}

// "Type.op": two identifiers (letters of any script, digits, _) joined by one dot.
bool opShaped(const std::string& s) {
    // Bytes from 0x80 up are the parts of multi-byte UTF-8 letters, so names in Chinese pass; a
    // leading digit is refused, which keeps "1.5" out.
    auto identifier = [](std::string_view part) {
        if (part.empty() || std::isdigit(static_cast<unsigned char>(part[0]))) return false;
        for (unsigned char c : part)
            if (!(std::isalnum(c) || c == '_' || c >= 0x80)) return false;
        return true;
    };
    size_t dot = s.find('.');
    // The second part is all that follows the first dot, and a dot is no identifier character, so
    // "a.b.c" is refused.
    return dot != std::string::npos && identifier(std::string_view(s).substr(0, dot)) &&
           identifier(std::string_view(s).substr(dot + 1));
}

std::string head(const std::string& op) {
    return op.substr(0, op.find('.'));
}

// The ordinary string literals of a C++ file outside comments, each with the text just before it.
struct Literal {
    std::string text, before;
};
// One forward scan in which each branch consumes a whole token, so a quote inside a comment, a
// character literal or a raw string does not open a literal. The order of the branches matters:
// comments are recognised before quotes.
std::vector<Literal> literals(const std::string& src) {
    std::vector<Literal> out;
    for (size_t i = 0; i < src.size();) {
        if (src.compare(i, 2, "//") == 0) {
            i = src.find('\n', i);
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i);
            // Adding 2 to npos would wrap round to 1 and scan the file again without end, so an
            // unclosed comment leaves i at npos for the check below.
            if (i != std::string::npos) i += 2;
        } else if (src[i] == '\'' && (i == 0 || !std::isdigit(static_cast<unsigned char>(src[i - 1])))) {
            // A quote right after a digit is a separator, as in 1'000, and does not get here. An
            // escape counts as two characters, so '\'' ends at its third quote.
            size_t j = i + 1;
            while (j < src.size() && src[j] != '\'')
                j += src[j] == '\\' ? 2 : 1;
            i = j + 1;
        } else if (src.compare(i, 8, "#include") == 0) {
            // Header names have to be skipped because one like "Install.h" has the shape of an
            // operation.
            i = src.find('\n', i);
        } else if (src[i] == '"' && i > 0 && src[i - 1] == 'R') {
            // The text between the quote and the parenthesis is the delimiter: for R"x( the end
            // looked for is )x". The contents are passed over, not collected.
            size_t open = src.find('(', i);
            std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
            i = src.find(close, open);
            if (i != std::string::npos) i += close.size();
        } else if (src[i] == '"') {
            std::string text;
            size_t j = i + 1;
            for (; j < src.size() && src[j] != '"'; ++j) {
                // The backslash is dropped and the character after it kept, so an escaped quote
                // does not end the literal.
                if (src[j] == '\\' && j + 1 < src.size()) ++j;
                text += src[j];
            }
            // At most 300 bytes of context are kept, so a call that opens further back than that
            // is not seen by handedToBindings.
            size_t from = i > 300 ? i - 300 : 0;
            out.push_back({text, src.substr(from, i - from)});
            i = j + 1;
        } else {
            ++i;
        }
        if (i == std::string::npos) break;
    }
    return out;
}

// Whether the literal is an argument of a call through the bindings.
bool handedToBindings(const std::string& before) {
    // Picks the call name nearest to the literal, then counts parentheses from it, its own
    // included. After `invoke(f(x), ` the depth runs 1, 2, 1, so the literal is an argument; after
    // `has(x) + ` it is back to 0, so it is not.
    size_t call = std::string::npos;
    for (const char* name : {"callBound(", "invoke(", "has("}) {
        size_t at = before.rfind(name);
        if (at != std::string::npos && (call == std::string::npos || at > call)) call = at;
    }
    if (call == std::string::npos) return false;
    int depth = 0;
    for (size_t i = call; i < before.size(); ++i)
        depth += before[i] == '(' ? 1 : before[i] == ')' ? -1 : 0;
    return depth > 0;
}

// Every string in a JSON document, with the key it sits under (arrays keep their key).
void strings(const nlohmann::json& j, const std::string& key,
             const std::function<void(const std::string&, const std::string&)>& fn) {
    if (j.is_object())
        for (auto& [k, v] : j.items())
            strings(v, k, fn);
    else if (j.is_array())
        for (const auto& v : j)
            strings(v, key, fn);
    else if (j.is_string())
        fn(key, j.get<std::string>());
}

struct Named {
    std::string op;
    fs::path file;
};

// Starts the whole game once for the suite, without a window, and then only asks its bindings
// which names they hold.
class BindingNames : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes running side by side out of each other's data
        // directory.
        dir_ = fs::temp_directory_path() / ("tovrel-bindings-" + std::to_string(::getpid()));
        engine::AppOptions o;
        o.headless = true;
        o.dataDir = dir_;
        o.clock = engine::DateTime::parse("2026-12-22T12:00:00");
        o.seed = 1;
        app_ = std::make_unique<engine::Application>(o);
        app_->resources() = engine::Resources({TOVREL_ASSET_DIR, TOVREL_GEN_ASSET_DIR});
        std::string err;
        // The result is kept because a failed EXPECT does not stop the suite; each test asserts
        // started_ before it uses the bindings.
        started_ = app_->init(tovrel::installGame, &err);
        EXPECT_TRUE(started_) << err;
    }
    static void TearDownTestSuite() {
        // The application goes first, so its data directory is not deleted while it is still
        // alive.
        app_.reset();
        fs::remove_all(dir_);
    }

    // Heads of operation names: the registered ones' and those handed to the bindings in code, so that a
    // literal like "size.x" or "ads.json" is not taken for an operation.
    static std::set<std::string> heads(const std::vector<Named>& handed) {
        std::set<std::string> out;
        for (const std::string& name : app_->bindings().names())
            out.insert(head(name));
        for (const Named& n : handed)
            out.insert(head(n.op));
        return out;
    }

    static std::vector<Named> inCode() {
        std::vector<Named> handed, shaped;
        for (const auto& e : fs::recursive_directory_iterator(fs::path(TOVREL_SOURCE_DIR) / "src")) {
            if (!e.is_regular_file() || (e.path().extension() != ".cpp" && e.path().extension() != ".h"))
                continue;
            for (const Literal& l : literals(slurp(e.path())))
                if (opShaped(l.text))
                    (handedToBindings(l.before) ? handed : shaped).push_back({l.text, e.path()});
        }
        // This has to wait until the whole tree is read: a call in the last file can make a head
        // known that a literal in the first file uses. Shaped literals whose head stays unknown
        // are dropped.
        std::set<std::string> known = heads(handed);
        for (const Named& n : shaped)
            if (known.count(head(n.op))) handed.push_back(n);
        return handed;
    }

    static std::vector<Named> inData() {
        std::set<std::string> known = heads({});
        std::vector<Named> out;
        for (const auto& e : fs::recursive_directory_iterator(TOVREL_ASSET_DIR)) {
            if (!e.is_regular_file() || e.path().extension() != ".json") continue;
            auto doc = engine::json::parse(slurp(e.path()));
            EXPECT_TRUE(doc) << e.path() << " is not JSON";
            if (!doc) continue;
            strings(*doc, "", [&](const std::string& key, const std::string& s) {
                // Under "op" any string counts, whatever its shape, so a misspelt type is caught
                // too. Elsewhere a string must look like an operation and share its head with a
                // registered one.
                if (key == "op" || (opShaped(s) && known.count(head(s)))) out.push_back({s, e.path()});
            });
        }
        return out;
    }

    static void expectRegistered(const std::vector<Named>& named) {
        for (const Named& n : named)
            EXPECT_TRUE(app_->bindings().has(n.op))
                << n.file.string() << " names " << n.op << ", which nothing registers";
    }

    static inline std::unique_ptr<engine::Application> app_;
    static inline fs::path dir_;
    static inline bool started_ = false;
};

TEST_F(BindingNames, EveryOperationSceneDataNamesIsRegistered) {
    ASSERT_TRUE(started_);
    auto named = inData();
    // An empty list would let the check below pass without testing anything.
    EXPECT_FALSE(named.empty()) << "the scenes' buttons and clips' events name operations";
    expectRegistered(named);
}

TEST_F(BindingNames, EveryOperationTheCodeCallsByNameIsRegistered) {
    ASSERT_TRUE(started_);
    auto named = inCode();
    EXPECT_FALSE(named.empty());
    expectRegistered(named);
}

} // namespace
