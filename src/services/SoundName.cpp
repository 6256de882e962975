/*
 * Turns sound names into text and back through one table built from the same list as the
 * enumeration, so a member's value is its index there.
 */
#include "services/SoundName.h"

#include <array>

namespace tovrel {
namespace {

#define TOVREL_SOUND_TEXT(name) #name,
constexpr std::array<std::string_view, kSoundNameCount> kNames{TOVREL_SOUND_NAMES(TOVREL_SOUND_TEXT)};
#undef TOVREL_SOUND_TEXT

// An array given too few names fills up with empty ones and still compiles; checking that the last
// value, 68, plus one is 69 catches a wrong count.
static_assert(static_cast<int>(SoundName::购买) + 1 == kSoundNameCount);
static_assert(kNames[static_cast<size_t>(SoundName::boss战)] == "boss战");
static_assert(static_cast<int>(SoundNameN::开始) + 1 == kSoundNameNCount);
static_assert(static_cast<int>(SoundName::开始) == static_cast<int>(SoundNameN::开始));

} // namespace

std::string_view soundNameText(SoundName s) {
    auto i = static_cast<size_t>(s);
    return i < kNames.size() ? kNames[i] : std::string_view{};
}

std::optional<SoundName> soundNameFromText(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<SoundName>(i);
    return std::nullopt;
}

} // namespace tovrel
