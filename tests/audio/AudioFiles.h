// Sound files for the audio tests: a temporary folder and tones written with libsndfile.
#pragma once

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sndfile.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace audio_test {

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        std::random_device rd;
        path = std::filesystem::temp_directory_path() / ("tovrel-audio-" + std::to_string(rd()));
        std::filesystem::create_directories(path);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// A sine tone, mono 22050 Hz; the extension picks WAV, OGG or FLAC.
inline void writeTone(const std::filesystem::path& file, float seconds, float freq, float amp) {
    std::filesystem::create_directories(file.parent_path());
    std::string ext = file.extension().string();
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 1;
    info.format = ext == ".ogg"    ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                  : ext == ".flac" ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                                   : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* sf = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!sf) throw std::runtime_error("cannot write " + file.string());
    std::vector<float> pcm(static_cast<size_t>(seconds * info.samplerate));
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = amp * std::sin(2 * 3.14159265f * freq * i / info.samplerate);
    sf_writef_float(sf, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(sf);
}

// Sends OpenAL Soft's mix to a wave file in the folder, for a test that runs alone in its process
// (OpenAL reads its driver settings at its first call). The file is whole once the device closes.
inline std::filesystem::path recordMixInto(const TempDir& dir) {
    auto mix = dir.path / "mix.wav";
    auto conf = dir.path / "alsoft.conf";
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << mix.string() << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
    return mix;
}

// A recorded mix: interleaved samples; empty when the file cannot be read.
struct Mix {
    std::vector<float> pcm;
    int channels = 0, rate = 0;
};
inline Mix readMix(const std::filesystem::path& file) {
    Mix m;
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return m;
    m.pcm.resize(static_cast<size_t>(info.frames) * info.channels);
    sf_readf_float(sf, m.pcm.data(), info.frames);
    sf_close(sf);
    m.channels = info.channels;
    m.rate = info.samplerate;
    return m;
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace audio_test
