// Sound files for the audio tests: a temporary folder and tones written with libsndfile.
#pragma once

#include <cmath>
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

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace audio_test
