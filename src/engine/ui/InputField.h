// A text box: a tap focuses it, typed keys edit it (digits and a leading minus only for integer
// fields), Return or a tap elsewhere ends the edit. The text shows in a child label, or a placeholder
// while empty.
#pragma once

#include "engine/ui/Selectable.h"

#include <optional>
#include <string>
#include <string_view>

namespace engine::ui {

// A whole number in 32 bits from text such as "12", " -7 "; nullopt with a reason for anything else
// ("" → "no number given", "1.5" or "abc" → "… is not a whole number", too large → "… is out of range").
std::optional<int> parseWholeNumber(std::string_view text, std::string* error = nullptr);

class InputField : public ComponentOf<InputField, Selectable> {
public:
    static constexpr const char* kTypeName = "InputField";
    enum class Content { Standard, Integer };

    Content contentType = Content::Standard;
    int characterLimit = 0; // 0: no limit
    NodeRef textComponent, placeholder;
    std::vector<BoundCall> onValueChanged, onEndEdit; // calls without an "arg" get the text
    Listeners<const std::string&> changed, ended;

    const std::string& text() const { return text_; }
    // Sets the text (cut to the limit and, for integer fields, to what can be typed there).
    void setText(const std::string& t);
    std::optional<int> intValue(std::string* error = nullptr) const { return parseWholeNumber(text_, error); }

    bool isFocused() const { return focused_; }
    void focus();
    void endEdit();
    // Types one character (what a key press gives); false when the field refuses it.
    bool type(char c);
    void backspace();

    static void describe(FieldList<InputField>& f);
    void onPointerClick(const PointerEvent&) override { focus(); }
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void lateUpdate() override;

private:
    bool accepts(const std::string& candidate) const;
    std::string text_;
    bool focused_ = false;
};

} // namespace engine::ui
