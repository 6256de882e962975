/*
 * Edits a line of text from polled key presses. While the field is focused, update sends keys
 * through type and backspace into setText, which filters the text and reports changes; lateUpdate
 * then copies the result to the Text that shows it. focus and endEdit keep focused_, the
 * UiSystem's focus and SDL's text input in step. parseWholeNumber stands apart and reads a strict
 * integer from any text.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ConfigContext.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine::ui {
namespace {

// The result is a view into the caller's characters and is valid only as long as they are.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The character a key gives, or 0.
char charOf(SDL_Keycode k, bool shift) {
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<char>('0' + (k - SDLK_0));
    // The keypad's 1 to 9 have consecutive key codes with 0 after the 9, so 0 needs its own test.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return static_cast<char>('1' + (k - SDLK_KP_1));
    if (k == SDLK_KP_0) return '0';
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<char>((shift ? 'A' : 'a') + (k - SDLK_a));
    if (k == SDLK_MINUS || k == SDLK_KP_MINUS) return '-';
    if (k == SDLK_SPACE) return ' ';
    if (k == SDLK_PERIOD || k == SDLK_KP_PERIOD) return '.';
    return 0;
}

} // namespace

std::optional<int> parseWholeNumber(std::string_view text, std::string* error) {
    auto fail = [&](std::string m) {
        if (error) *error = std::move(m);
        return std::optional<int>();
    };
    std::string_view s = trim(text);
    if (s.empty()) return fail("no number given");
    // from_chars takes a minus but no plus, so one leading plus is removed first: "+5" gives 5.
    std::string_view digits = s.front() == '+' ? s.substr(1) : s;
    int v = 0;
    auto r = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (r.ec == std::errc::result_out_of_range) return fail("\"" + std::string(s) + "\" is out of range");
    // The pointer check demands that every character was used, so "12a" fails instead of giving
    // 12.
    if (r.ec != std::errc{} || r.ptr != digits.data() + digits.size() || digits.empty() ||
        digits.front() == '+')
        return fail("\"" + std::string(s) + "\" is not a whole number");
    return v;
}

// A lone "-" passes as Integer so that a negative number can be typed; the text may therefore be
// empty or just a sign, and readers must expect that. Every beginning of an accepted text is
// accepted too, which setText relies on when it builds the text up.
bool InputField::accepts(const std::string& t) const {
    if (characterLimit > 0 && static_cast<int>(t.size()) > characterLimit) return false;
    if (contentType == Content::Integer)
        for (size_t i = 0; i < t.size(); ++i)
            if (!(std::isdigit(static_cast<unsigned char>(t[i])) || (t[i] == '-' && i == 0))) return false;
    return true;
}

void InputField::setText(const std::string& t) {
    std::string next;
    // Refused characters are dropped and the rest kept: in an Integer field "a1-2" becomes "12".
    for (char c : t)
        if (accepts(next + c)) next += c;
    // Unchanged text calls nobody, so a callback that sets the same text again does not loop.
    if (next == text_) return;
    text_ = next;
    invoke(onValueChanged, text_);
    changed.call(text_);
}

bool InputField::type(char c) {
    std::string next = text_ + c;
    if (!accepts(next)) return false;
    setText(next);
    return true;
}

void InputField::backspace() {
    if (text_.empty()) return;
    std::string t = text_;
    // Step back over a whole UTF-8 character.
    do
        t.pop_back();
    while (!t.empty() && (static_cast<unsigned char>(t.back()) & 0xC0) == 0x80);
    setText(t);
}

void InputField::focus() {
    if (focused_ || !isInteractable()) return;
    // Set before the UiSystem is told, so a call back into focus() returns at once.
    focused_ = true;
    if (auto* ui = scene().service<UiSystem>()) ui->setFocus(this);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void InputField::endEdit() {
    if (!focused_) return;
    // Cleared first so that a nested call returns at once and the end callbacks run once per edit.
    focused_ = false;
    // The focus is given up only if this field still holds it, since another field may already
    // have taken it.
    if (auto* ui = scene().service<UiSystem>(); ui && ui->focused() == this) ui->setFocus(nullptr);
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
    // The callbacks come last, when focus and text input are released, so a callback that focuses
    // a field does not have its text input stopped again.
    invoke(onEndEdit, text_);
    ended.call(text_);
}

void InputField::onEnable() {
    // A copy of a field being edited is not itself being edited.
    auto* ui = scene().service<UiSystem>();
    // Clears the flag directly, because endEdit would report the end of an edit that this field
    // never had.
    if (focused_ && (!ui || ui->focused() != this)) focused_ = false;
}

void InputField::onDisable() {
    Selectable::onDisable();
    // A field switched off in mid-edit still reports its text and lets go of the focus.
    endEdit();
}

void InputField::update() {
    auto* in = scene().service<Input>();
    if (!focused_ || !in) return;
    // Returns at once, so other keys that go down in the same frame as Enter are not added.
    if (in->keyWentDown(SDLK_RETURN) || in->keyWentDown(SDLK_KP_ENTER)) return endEdit();
    if (in->keyWentDown(SDLK_BACKSPACE)) backspace();
    bool shift = in->keyHeld(SDLK_LSHIFT) || in->keyHeld(SDLK_RSHIFT);
    const SDL_Keycode keys[] = {SDLK_0,     SDLK_1,        SDLK_2,     SDLK_3,      SDLK_4,
                                SDLK_5,     SDLK_6,        SDLK_7,     SDLK_8,      SDLK_9,
                                SDLK_KP_0,  SDLK_KP_1,     SDLK_KP_2,  SDLK_KP_3,   SDLK_KP_4,
                                SDLK_KP_5,  SDLK_KP_6,     SDLK_KP_7,  SDLK_KP_8,   SDLK_KP_9,
                                SDLK_MINUS, SDLK_KP_MINUS, SDLK_SPACE, SDLK_PERIOD, SDLK_KP_PERIOD};
    // Keys that go down in the same frame are added in the table's order, not the order of
    // pressing.
    for (SDL_Keycode k : keys)
        if (in->keyWentDown(k)) type(charOf(k, shift));
    for (SDL_Keycode k = SDLK_a; k <= SDLK_z; ++k)
        if (in->keyWentDown(k)) type(charOf(k, shift));
}

void InputField::lateUpdate() {
    Selectable::lateUpdate();
    Node* tn = textComponent.get();
    if (Text* t = tn ? tn->getComponent<Text>() : nullptr) {
        // A caret blinks at the end while editing.
        bool caret = focused_ && std::fmod(scene().time().realTime, 1.0) < 0.5;
        // The caret goes to the shown text alone and text_ stays without it, so callbacks do not
        // see it. It shows with realTime at 12.3 and is hidden at 12.7.
        t->setText(text_ + (caret ? "|" : ""));
    }
    if (Node* p = placeholder.get()) p->setActive(text_.empty() && !focused_);
}

void InputField::describe(FieldList<InputField>& f) {
    f.inherit<Selectable>().read([](InputField& i, const nlohmann::json& j, ConfigContext&) {
        i.contentType = json::readString(j, "contentType", "standard") == "integer" ? Content::Integer
                                                                                    : Content::Standard;
    });
    // The text is loaded straight into text_, past setText, so loading applies no filter and calls
    // no callbacks.
    f.field("characterLimit", &InputField::characterLimit, kSceneData)
        .field("textComponent", &InputField::textComponent, kSceneData)
        .field("placeholder", &InputField::placeholder, kSceneData)
        .field("onValueChanged", &InputField::onValueChanged, kSceneData)
        .field("onEndEdit", &InputField::onEndEdit, kSceneData)
        .field("text", &InputField::text_, kSceneData);
}

} // namespace engine::ui
