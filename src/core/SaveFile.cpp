/*
 * Wraps record text for disk and unwraps it again, getting back what it can from a broken file.
 * read checks presence and size, then hands the bytes to decode, which strips the mark, undoes the
 * Base64 and feeds the text to Salvage. If the strict Base64 decoding fails, salvageBase64
 * supplies a prefix instead, and the result can then be no better than Damaged. Salvage builds the
 * document event by event, so a parse that stops midway leaves the members finished so far.
 * keepAside later acts on the state found.
 */
#include "core/SaveFile.h"

#include "engine/io/Base64.h"

namespace tovrel {
namespace {

using nlohmann::json;

bool base64Char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// The longest run of whole Base64 groups at the start of a damaged text.
std::string salvageBase64(std::string_view text) {
    std::string run;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (!base64Char(c)) break;
        run += c;
    }
    // Four characters carry three bytes, so an incomplete last group is dropped: a run of 10
    // characters keeps 8.
    run.resize(run.size() / 4 * 4);
    return engine::base64Decode(run).value_or(std::string());
}

// Builds the document while it parses, so that a text cut short still gives every top-level
// member that was complete before the cut.
class Salvage final : public nlohmann::json_sax<json> {
public:
    json root;
    std::string error;

    bool null() override { return value(nullptr); }
    bool boolean(bool v) override { return value(v); }
    bool number_integer(number_integer_t v) override { return value(v); }
    bool number_unsigned(number_unsigned_t v) override { return value(v); }
    bool number_float(number_float_t v, const string_t&) override { return value(v); }
    bool string(string_t& v) override { return value(v); }
    bool binary(binary_t& v) override { return value(json::binary(v)); }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_array() override { return close(); }
    bool key(string_t& k) override {
        // The slot is made before its value arrives; place then assigns over it, so a repeated key
        // ends with its last value.
        slot_ = &(*stack_.back())[k];
        // At depth 1 the key belongs to the root object. It is remembered as open until its value
        // is complete, nested parts included.
        if (stack_.size() == 1) topKey_ = k, topOpen_ = true;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const json::exception& e) override {
        error = e.what();
        // Drops the member that was being read when the text broke off, with everything nested in
        // it: {"a":1,"b":{"c": leaves just a.
        if (topOpen_ && root.is_object()) root.erase(topKey_);
        return false;
    }

private:
    // Puts a value where the parse stands: as the root, at the end of the open array, or in the
    // slot of the latest key. The returned pointer lets open push a container that is already in
    // its final place.
    json* place(json v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(v));
            return &parent.back();
        }
        *slot_ = std::move(v);
        return slot_;
    }
    void completed() {
        // Depth 1 means that a direct member of the root has just ended, so a later error must not
        // erase it.
        if (stack_.size() == 1) topOpen_ = false;
    }
    bool value(json v) {
        place(std::move(v));
        completed();
        return true;
    }
    bool open(json v) {
        stack_.push_back(place(std::move(v)));
        return true;
    }
    bool close() {
        // The pop comes first, so that completed sees the depth of the parent.
        stack_.pop_back();
        completed();
        return true;
    }

    // The open containers, outermost first. An array grows only while it is itself the innermost
    // open one, so growth never moves a container this stack points to.
    std::vector<json*> stack_;
    json* slot_ = nullptr;
    std::string topKey_;
    bool topOpen_ = false;
};

} // namespace

std::string SaveFile::encode(std::string_view text) {
    std::string out(engine::kUtf8Bom);
    out += engine::base64Encode(text);
    return out;
}

SaveFile::Read SaveFile::decode(std::string_view bytes) {
    Read r;
    r.bytes = std::string(bytes);
    std::string_view body = engine::stripBom(bytes);
    bool whole = true;
    std::string text;
    if (auto t = engine::base64Decode(body)) {
        text = std::move(*t);
    } else {
        whole = false;
        text = salvageBase64(body);
        if (text.empty()) {
            r.state = State::Unreadable;
            r.error = "not Base64";
            return r;
        }
    }
    bool blank = text.find_first_not_of(" \t\r\n") == std::string::npos;
    if (blank) {
        // An empty or whitespace-only file that decodes properly counts as Fine and yields an
        // empty object.
        r.state = whole ? State::Fine : State::Unreadable;
        if (!whole) r.error = "not Base64";
        return r;
    }
    Salvage s;
    bool parsed = json::sax_parse(text, &s);
    // A failed parse is worth keeping only if at least one top-level member survived it.
    if (!s.root.is_object() || (!parsed && s.root.empty())) {
        r.state = State::Unreadable;
        r.error = parsed ? "not a JSON object" : "not JSON: " + s.error;
        return r;
    }
    r.doc = std::move(s.root);
    r.state = parsed && whole ? State::Fine : State::Damaged;
    if (!whole) r.error = "cut short or partly not Base64";
    if (!parsed) r.error = "cut short or partly not JSON: " + s.error;
    return r;
}

bool SaveFile::write(const engine::DataFolder& folder, std::string_view name, std::string_view text,
                     std::string* error) {
    return engine::writeFileAtomic(folder.path(name), encode(text), error);
}

SaveFile::Read SaveFile::read(const engine::DataFolder& folder, std::string_view name) {
    if (!folder.exists(name)) return {};
    std::error_code ec;
    auto size = std::filesystem::file_size(folder.path(name), ec);
    // If the size cannot be found, the read goes ahead and readFile decides.
    if (!ec && size > kMostBytes) {
        Read r;
        r.state = State::Unreadable;
        r.error =
            std::to_string(size) + " bytes, more than the " + std::to_string(kMostBytes) + " a save can hold";
        return r;
    }
    auto bytes = engine::readFile(folder.path(name));
    if (!bytes) {
        Read r;
        r.state = State::Unreadable;
        r.error = "not readable";
        return r;
    }
    return decode(*bytes);
}

std::optional<std::filesystem::path> SaveFile::keepAside(const engine::DataFolder& folder,
                                                         std::string_view name, const Read& found,
                                                         std::string_view stamp) {
    // A damaged record still loads in part, so it stays in place to be read again should the game
    // stop before its next save replaces it; the copy is made first. Nothing in an unreadable file
    // can be used, so it is simply moved.
    if (found.state == State::Damaged) return engine::copyAside(folder.path(name), found.bytes, stamp);
    // The move needs only the path, so it also works for results of read that carry no bytes, such
    // as an oversized file.
    return engine::moveAside(folder.path(name), stamp);
}

} // namespace tovrel
