// The clips the build synthesises: one per sound name in the folder it is played from, music
// that loops for 20–40 s, short effects, eleven different meows, and the same bytes every run.
#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

#include "AudioFiles.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sndfile.h>

namespace {

using namespace engine;
namespace fs = std::filesystem;

// Every sound name in order, with where the game plays it from: music, effect or both. Names no
// code plays sit with their kind (the meows, the big merge and the goal chime with the effects,
// night and lottery with the music).
enum Where { Music, Effect, Both };
// Holds the list of sound names that the generated clips are checked against, for folder, length,
// level and variety. Loading goes through ClipCache, while the sample checks locate the files
// through Resources and read them with libsndfile. A last test, built only when TOVREL_SYNTH is
// defined, runs the synthesiser twice and compares the files byte for byte with each other and
// with the build's own. A new sound needs a row here, and the array size and the count of distinct
// names must change with it; too few rows would leave null names at the end.
const std::pair<const char*, Where> kSounds[69] = {
    {"cirmusic", Music},
    {"jiesuan", Music},
    {"tanqiubeijing", Music},
    {"tanqiubeijing2", Music},
    {"click1", Effect},
    {"dahebing", Effect},
    {"daojishi", Effect},
    {"fashe", Effect},
    {"feifacaozuo", Effect},
    {"goumai", Effect},
    {"hebing", Effect},
    {"hebing2", Effect},
    {"huode", Effect},
    {"jiazai", Both},
    {"jiazaijinru", Effect},
    {"jiazaiwancheng", Effect},
    {"jumaoclick", Effect},
    {"maojiao0", Effect},
    {"maojiao1", Effect},
    {"maojiao2", Effect},
    {"maojiao3", Effect},
    {"maojiao4", Effect},
    {"maojiao5", Effect},
    {"maojiao6", Effect},
    {"maojiao7", Effect},
    {"maojiao8", Effect},
    {"maojiao9", Effect},
    {"maojiao10", Effect},
    {"pengzhuang", Effect},
    {"shengli", Effect},
    {"zhanting", Effect},
    {"chidongxi", Effect},
    {"shengjile", Effect},
    {"tisheng", Effect},
    {"wanchengmubiao", Effect},
    {"chuzheng", Effect},
    {"click", Effect},
    {"shiyong", Effect},
    {"lingdang", Effect},
    {"shibai", Effect},
    {"铃铃铛铛", Effect},
    {"铃铃铛铛2", Effect},
    {"咻一声", Effect},
    {"划过", Effect},
    {"逐渐上升1", Effect},
    {"逐渐上升2", Effect},
    {"开始", Effect},
    {"目标", Music},
    {"探索", Music},
    {"追逐战", Music},
    {"气泡", Music},
    {"移动城市", Music},
    {"资源", Music},
    {"传送", Music},
    {"boss战", Music},
    {"夜晚", Music},
    {"开始界面", Music},
    {"抽奖", Music},
    {"一星", Effect},
    {"二星", Effect},
    {"三星", Effect},
    {"传送e", Effect},
    {"成功", Effect},
    {"攻击", Effect},
    {"移动", Effect},
    {"结束", Effect},
    {"获得武器", Effect},
    {"重来", Effect},
    {"购买", Effect},
};

// Returns the interleaved samples of all channels and fills in info; the result is empty when the
// file cannot be opened. Callers pass a zeroed SF_INFO, which libsndfile expects when reading. The
// buffer is frames times channels long because sf_readf_float counts in frames, not in single
// samples.
std::vector<float> samplesOf(const fs::path& file, SF_INFO* info) {
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, info);
    if (!sf) return {};
    std::vector<float> s(static_cast<size_t>(info->frames) * info->channels);
    sf_readf_float(sf, s.data(), info->frames);
    sf_close(sf);
    return s;
}

class GeneratedClips : public ::testing::Test {
protected:
    Resources generated{{fs::path(TOVREL_GEN_ASSET_DIR)}};
    // The cache is given the address of generated, so generated must be declared above it, to be
    // built first and destroyed last.
    audio::ClipCache clips{&generated, nullptr};
};

TEST_F(GeneratedClips, EverySoundNameHasItsClipWhereItIsPlayedFrom) {
    std::set<std::string> names;
    for (auto [name, where] : kSounds) {
        names.insert(name);
        for (const char* folder : {"ME/", "SE/"}) {
            // Both is wanted in either folder. Otherwise the two comparisons must agree: Music
            // with ME/ is true == true, Effect with SE/ is false == false, and Music with SE/ is
            // true == false, so not wanted.
            bool wanted = where == Both || (where == Music) == (folder[0] == 'M');
            auto clip = clips.get(std::string(folder) + name);
            // Checks both directions: a clip lying in the folder it is not played from fails as
            // well as a missing one.
            EXPECT_EQ(clip != nullptr, wanted) << folder << name;
            if (!clip) continue;
            EXPECT_EQ(clip->channels(), 1) << name;
            if (folder[0] == 'M') {
                EXPECT_GE(clip->length(), 20.0f) << name;
                EXPECT_LE(clip->length(), 40.0f) << name;
            } else {
                EXPECT_GT(clip->length(), 0.03f) << name;
                EXPECT_LE(clip->length(), 3.0f) << name << " is an effect and should be short";
            }
        }
    }
    // The set folds repeated names together, so a row entered twice brings the count below 69.
    EXPECT_EQ(names.size(), 69u);
}

TEST_F(GeneratedClips, HeardAtASensibleLevelWithoutClipping) {
    for (auto [name, where] : kSounds)
        for (const char* folder : {"ME/", "SE/"}) {
            auto file = generated.locate(std::string(folder) + name, {".wav", ".ogg"});
            // Names marked for one folder are absent from the other; whether that is right is
            // checked by the test above.
            if (!file) continue;
            SF_INFO info{};
            auto s = samplesOf(*file, &info);
            ASSERT_FALSE(s.empty()) << file->string();
            float peak = 0;
            for (float v : s)
                peak = std::max(peak, std::abs(v));
            EXPECT_GT(peak, 0.2f) << file->string();
            // 1.0 is full scale, and a signal that reaches it may have been cut off there.
            EXPECT_LT(peak, 1.0f) << file->string();
        }
}

TEST_F(GeneratedClips, ElevenMeowsAllDifferent) {
    std::set<std::pair<int, int>> prints; // length and zero crossings
    for (int i = 0; i <= 10; ++i) {
        auto file = generated.locate("SE/maojiao" + std::to_string(i), {".wav"});
        ASSERT_TRUE(file) << i;
        SF_INFO info{};
        auto s = samplesOf(*file, &info);
        int crossings = 0;
        // Starts at 1 because each sample is compared with the one before; zero counts as
        // positive.
        for (size_t k = 1; k < s.size(); ++k)
            crossings += (s[k] >= 0) != (s[k - 1] >= 0);
        // Both numbers are rounded down to coarse steps, so that clips differing by a few samples
        // tend to share a print. For example, 12345 samples with 678 crossings give {123, 33}.
        prints.insert({static_cast<int>(s.size() / 100), crossings / 20});
    }
    EXPECT_EQ(prints.size(), 11u);
}

#ifdef TOVREL_SYNTH
TEST(Synthesiser, SameClipsEveryRun) {
    // Two separate folders, so that the second run cannot find anything the first one left.
    audio_test::TempDir a, b;
    for (auto* dir : {&a, &b}) {
        // The quotes keep paths with spaces whole; the words after the folder are the names of the
        // clips to make.
        std::string cmd =
            std::string("\"") + TOVREL_SYNTH + "\" \"" + dir->path.string() + "\" cirmusic maojiao3 开始";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    auto bytes = [](const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    for (const char* f : {"ME/cirmusic.ogg", "SE/maojiao3.wav", "SE/开始.wav"}) {
        std::string first = bytes(a.path / f);
        // A file that cannot be opened also reads as empty, and two missing files would otherwise
        // compare as equal.
        EXPECT_FALSE(first.empty()) << f;
        EXPECT_EQ(first, bytes(b.path / f)) << f;
        EXPECT_EQ(first, bytes(fs::path(TOVREL_GEN_ASSET_DIR) / f)) << f << " as the build made it";
    }
    // This name is in the table above but was not on the command line, so it must not have been
    // made.
    EXPECT_FALSE(fs::exists(a.path / "ME" / "jiesuan.ogg")) << "names limit the run";
}
#endif

} // namespace
