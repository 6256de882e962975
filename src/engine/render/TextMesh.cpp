/*
 * Turns text into quads and quads into draw calls. layoutText splits the text at line breaks, lets
 * Breaker wrap each paragraph in whole face pixels, and writes one quad per character in local
 * units; effects on the node may then move those vertices, and drawTextMesh maps them to pixels,
 * batched by atlas page. The mesh's two lists run in step, six vertices to one page entry, and
 * each stage relies on that. measureText shares Breaker with the layout, so both count kerning and
 * trailing spaces alike.
 */
#include "engine/render/TextMesh.h"

#include "engine/core/Node.h"
#include "engine/render/DrawContext.h"
#include "engine/render/Fonts.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace engine::render {
namespace {

// Code point ranges of East Asian scripts and full-width forms. canBreakBefore allows a break on
// either side of such a character, where other text needs a space.
bool isWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not open a line; it stays at the end of the line before.
bool noLineStart(char32_t c) {
    static constexpr std::u32string_view kSet = U"，。！？、；：）》」』】〉〕］｝”’…～,.!?;:)]}%~";
    return kSet.find(c) != std::u32string_view::npos;
}

// Punctuation that must not close a line; it goes down with what it opens.
bool noLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（《「『【〈〔［｛“‘([{";
    return kSet.find(c) != std::u32string_view::npos;
}

struct Line {
    // end is one past the last character. Trailing spaces lie inside the range and still get
    // quads.
    size_t begin, end;
    int width; // pixels, trailing spaces left out
};

class Breaker {
public:
    Breaker(FontFace& face, std::u32string_view text) : face_(face), text_(text) {}

    // Kerning counts only against a neighbour on the same line, so the first character of a line
    // has none. layoutText moves its pen by the same rule, or the measured and the drawn width
    // would differ.
    int advance(size_t i, size_t lineBegin) const {
        int a = face_.glyph(text_[i]).advance;
        return i > lineBegin ? a + face_.kerning(text_[i - 1], text_[i]) : a;
    }
    bool canBreakBefore(size_t i, size_t lineBegin) const {
        if (i <= lineBegin || i >= text_.size()) return false;
        char32_t prev = text_[i - 1], c = text_[i];
        if (noLineStart(c) || noLineEnd(prev)) return false;
        return prev == U' ' || isWide(prev) || isWide(c);
    }
    int width(size_t b, size_t e) const {
        while (e > b && text_[e - 1] == U' ')
            --e;
        int w = 0;
        for (size_t i = b; i < e; ++i)
            w += advance(i, b);
        return w;
    }
    void paragraph(size_t b, size_t e, int maxWidth, std::vector<Line>& out) const {
        size_t i = b;
        // A do-while, so that an empty paragraph still yields one empty line and a blank line in
        // the text keeps its height.
        do {
            size_t j = i;
            int w = 0;
            while (j < e) {
                int adv = advance(j, i);
                // The first character is taken however wide it is, and spaces may run past the
                // edge. With 10-pixel advances, no kerning and a limit of 40, "ab cd" stops at d;
                // the search back finds the opening after the space, giving "ab " of width 20 and
                // then "cd".
                if (maxWidth > 0 && j > i && w + adv > maxWidth && text_[j] != U' ') break;
                w += adv;
                ++j;
            }
            if (j < e) {
                size_t brk = j;
                while (brk > i && !canBreakBefore(brk, i))
                    --brk;
                // No opening: cut inside the word, but never before a closing or after an opening mark.
                if (brk == i) {
                    brk = j;
                    // Stops at i + 1 even where the marks forbid that cut: a line without
                    // characters would keep the outer loop from ever ending.
                    while (brk > i + 1 && (noLineStart(text_[brk]) || noLineEnd(text_[brk - 1])))
                        --brk;
                }
                j = brk;
            }
            out.push_back({i, j, width(i, j)});
            i = j;
        } while (i < e);
    }

private:
    FontFace& face_;
    std::u32string_view text_;
};

// Positions have y up, so the bottom edge is top - h, while uv0 belongs to the top left and uv1 to
// the bottom right. The six vertices and the one page entry must be added together.
void pushQuad(TextMesh& out, float x0, float top, float w, float h, Color c, int page, Vec2 uv0, Vec2 uv1) {
    MeshVertex tl{{x0, top}, c, uv0}, tr{{x0 + w, top}, c, {uv1.x, uv0.y}};
    MeshVertex br{{x0 + w, top - h}, c, uv1}, bl{{x0, top - h}, c, {uv0.x, uv1.y}};
    out.vertices.insert(out.vertices.end(), {tl, tr, br, br, bl, tl});
    out.pages.push_back(page);
}

} // namespace

std::optional<TextAlign> TextAlign::parse(std::string_view name) {
    std::string n;
    for (char ch : name)
        n += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    TextAlign a;
    if (n == "center" || n == "middle") return TextAlign{HAlign::Center, VAlign::Middle};
    // The vertical word is cut off the front and the rest must be exactly a horizontal one:
    // "UpperRight" becomes top and "right", while "upper" alone leaves nothing and fails.
    std::string_view rest = n;
    if (rest.rfind("upper", 0) == 0)
        a.v = VAlign::Top, rest.remove_prefix(5);
    else if (rest.rfind("middle", 0) == 0)
        a.v = VAlign::Middle, rest.remove_prefix(6);
    else if (rest.rfind("lower", 0) == 0)
        a.v = VAlign::Bottom, rest.remove_prefix(5);
    else
        return std::nullopt;
    if (rest == "left")
        a.h = HAlign::Left;
    else if (rest == "center")
        a.h = HAlign::Center;
    else if (rest == "right")
        a.h = HAlign::Right;
    else
        return std::nullopt;
    return a;
}

std::u32string utf8ToUtf32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, -1 for a byte that cannot
        // lead. E4 BD A0 gives n = 2, and c goes from 4 to 0x13D to 0x4F60.
        int n = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        // This also catches a sequence cut off by the end of the text, which keeps s[i + k] below
        // in range.
        if (n < 0 || i + n >= s.size() + (n == 0 ? 1 : 0)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        char32_t c = n == 0 ? b : b & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cb & 0x3F);
        }
        out.push_back(ok ? c : U'\uFFFD');
        // After a bad sequence only the lead byte is skipped, so a valid character right behind it
        // is not swallowed.
        i += ok ? n + 1 : 1;
    }
    return out;
}

void layoutText(FontFace& face, std::u32string_view text, const TextStyle& style, const Rect& box, float k,
                TextMesh& out) {
    out.clear();
    Breaker breaker(face, text);
    // Wrapping works in whole face pixels: 100 units at k = 0.3 is 333.3, so 333. Zero tells
    // paragraph not to wrap.
    int maxWidth = style.wrap && box.w > 0 ? static_cast<int>(std::floor(box.w / k + 0.5f)) : 0;
    std::vector<Line> lines;
    size_t b = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == U'\n') {
            breaker.paragraph(b, i, maxWidth, lines);
            b = i + 1;
        }
    float lineStep = face.lineSkip() * style.lineSpacing * k;
    // lines is never empty, since even an empty text goes through paragraph once, so size() - 1
    // cannot wrap around. In a box from 0 to 100, a block 40 high starts at 100, 70 or 40 for top,
    // middle and bottom.
    float blockH = (lines.size() - 1) * lineStep + face.height() * k;
    float top = style.align.v == VAlign::Top      ? box.y + box.h
                : style.align.v == VAlign::Middle ? box.y + box.h * 0.5f + blockH * 0.5f
                                                  : box.y + blockH;
    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float w = line.width * k;
        float x = style.align.h == HAlign::Left     ? box.x
                  : style.align.h == HAlign::Center ? box.x + (box.w - w) * 0.5f
                                                    : box.x + box.w - w;
        float lineTop = top - l * lineStep;
        // The pen stays in whole face pixels and is scaled only for each quad, so rounding does
        // not add up along the line.
        int pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            pen += i > line.begin ? face.kerning(text[i - 1], text[i]) : 0;
            const Glyph& g = face.glyph(text[i]);
            float gx = x + (pen + g.offsetX) * k, gy = lineTop - g.offsetY * k;
            Vec2 uv0{static_cast<float>(g.rect.x), static_cast<float>(g.rect.y)};
            Vec2 uv1{static_cast<float>(g.rect.x + g.rect.w), static_cast<float>(g.rect.y + g.rect.h)};
            pushQuad(out, gx, gy, g.rect.w * k, g.rect.h * k, Color::white(), g.page, uv0, uv1);
            pen += g.advance;
        }
        // The break itself has no quad; a character past a wrap keeps its own.
    }
}

// Ignores style.wrap and the alignment: only a line break starts a new line here.
Vec2 measureText(FontFace& face, std::u32string_view text, const TextStyle& style, float k) {
    Breaker breaker(face, text);
    std::vector<Line> lines;
    size_t b = 0;
    for (size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == U'\n') {
            breaker.paragraph(b, i, 0, lines);
            b = i + 1;
        }
    int w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    return {w * k, ((lines.size() - 1) * face.lineSkip() * style.lineSpacing + face.height()) * k};
}

void drawTextMesh(DrawContext& ctx, const FontFace& face, const TextMesh& mesh, const Affine2D& m,
                  Color color) {
    if (!ctx.pixels) return;
    // No turn or skew, x to the right, and y flipped from up to down, hence the negative m.d.
    bool upright = std::fabs(m.b) < 1e-6f && std::fabs(m.c) < 1e-6f && m.a > 0 && m.d < 0;
    size_t pageCount = face.pageCount();
    // Kept between calls: text is drawn every frame and should not allocate to do it.
    static thread_local std::vector<SDL_Vertex> v;
    static thread_local std::vector<int> idx;
    for (size_t p = 0; p < pageCount; ++p) {
        v.clear(), idx.clear();
        // Glyph rectangles are in pixels of a page that may have grown since the layout.
        float inv = 1.0f / static_cast<float>(face.pageSize(static_cast<int>(p)));
        for (int c = 0; c < mesh.characterCount(); ++c) {
            if (mesh.pages[c] != static_cast<int>(p)) continue;
            const MeshVertex* q = &mesh.vertices[static_cast<size_t>(c) * 6];
            // Entries 3 and 5 repeat BR and TL, so only these four are read; an effect that moves
            // just the repeats changes nothing on screen.
            const MeshVertex* corner[4] = {&q[0], &q[1], &q[2], &q[4]};
            Vec2 px[4];
            for (int i = 0; i < 4; ++i)
                px[i] = m.apply(corner[i]->position);
            if (upright) {
                float x0 = std::round(px[0].x), y0 = std::round(px[0].y);
                // The size is rounded apart from the position, so a glyph keeps its width as it
                // moves: 10.4 pixels at 3.3 or at 3.6 stay 10, where rounding both edges would
                // give 11 and then 10.
                float w = std::round(px[2].x - px[0].x), h = std::round(px[2].y - px[0].y);
                px[0] = {x0, y0}, px[1] = {x0 + w, y0}, px[2] = {x0 + w, y0 + h}, px[3] = {x0, y0 + h};
            }
            int base = static_cast<int>(v.size());
            for (int i = 0; i < 4; ++i) {
                v.push_back({{px[i].x, px[i].y},
                             toSdl(corner[i]->color * color),
                             {corner[i]->uv.x * inv, corner[i]->uv.y * inv}});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        if (v.empty()) continue;
        SDL_Texture* tex = face.page(static_cast<int>(p));
        // The colour is already in the vertices, so a tint left on the page's texture must not
        // multiply it again.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        drawTriangles(ctx, tex, v, idx);
    }
}

void applyMeshEffects(Node& node, TextMesh& mesh) {
    // Straight off the node's list: every label runs this every frame, seen or not.
    for (size_t i = 0; i < node.components().size(); ++i)
        if (auto* e = componentCast<MeshEffect>(node.components()[i].get()); e && e->isActiveAndEnabled())
            e->modifyMesh(mesh);
}

} // namespace engine::render
