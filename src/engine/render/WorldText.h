// Text placed in the world (hit points over an obstacle …), sorted with the sprites. The alignment
// also picks which point of the text block sits on the node.
#pragma once

#include "engine/render/Drawable.h"
#include "engine/render/TextMesh.h"

namespace engine::render {

class WorldText : public ComponentOf<WorldText, Drawable> {
public:
    static constexpr const char* kTypeName = "WorldText";

    std::string font = "fonts/wqy-microhei";
    TextStyle style{0.5f, {HAlign::Center, VAlign::Middle}, 1.0f, false};
    Color color = Color::white();
    float width = 0; // wrap width in world units; 0 never wraps

    const std::string& text() const { return text_; }
    void setText(std::string t);

    static void describe(FieldList<WorldText>& f);
    void draw(DrawContext& ctx) override;

private:
    std::string text_;
    std::u32string chars_;
    TextMesh mesh_, work_;
    struct Key {
        int pixels = 0;
        float size = 0, spacing = 0, width = 0;
        HAlign h{};
        VAlign v{};
        bool operator==(const Key&) const = default;
    } built_;
    bool dirty_ = true;
};

// Reads the text style members shared by labels: "fontSize", "alignment", "lineSpacing", "wrap".
void readTextStyle(const nlohmann::json& j, TextStyle& style);

} // namespace engine::render
