// tovrel_synth: writes every music theme to <out>/ME and every effect to <out>/SE, named after
// the game's sound names. Deterministic, and fast enough to run on every build.
//   tovrel_synth OUT_DIR [NAME…]   (names limit the run to those clips)
#include "Effects.h"
#include "Music.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <sndfile.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One clip still to be made. The sound is computed only when a worker calls make, so finished
// buffers do not pile up in memory.
struct Job {
    fs::path file;
    std::function<synth::Buffer()> make;
};

// The checksum Ogg uses: top bit first, starting from zero, with no final inversion. The common
// zlib CRC-32 gives other values for the same bytes.
uint32_t oggCrc(const unsigned char* p, size_t n) {
    uint32_t crc = 0;
    for (size_t i = 0; i < n; ++i) {
        crc ^= static_cast<uint32_t>(p[i]) << 24;
        for (int k = 0; k < 8; ++k)
            crc = crc & 0x80000000u ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    return crc;
}

// libsndfile gives every Ogg stream a random serial number; a fixed one keeps the files the
// same from build to build. Each page's checksum is worked out again.
bool fixOggSerial(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Walks from page to page. Byte 26 counts the length bytes after the 27-byte header, and their
    // sum is the body size: lengths 255, 255 and 10 make a 30-byte header and a 520-byte body. A
    // bad marker or a cut-off page returns false before anything is written back.
    for (size_t p = 0; p + 27 <= bytes.size();) {
        unsigned char* page = &bytes[p];
        if (std::string(reinterpret_cast<char*>(page), 4) != "OggS") return false;
        size_t header = 27 + page[26];
        if (p + header > bytes.size()) return false;
        size_t body = 0;
        for (size_t i = 27; i < header; ++i)
            body += page[i];
        if (p + header + body > bytes.size()) return false;
        const unsigned char serial[4] = {'t', 'v', 'r', 'l'};
        std::copy(serial, serial + 4, page + 14);
        // The checksum covers the whole page with its own field set to zero, so the old value must
        // go first. The new one is stored low byte first.
        std::fill(page + 22, page + 26, 0);
        uint32_t crc = oggCrc(page, header + body);
        for (int i = 0; i < 4; ++i)
            page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        p += header + body;
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<char*>(bytes.data()), bytes.size());
    return true;
}

// Music as Ogg Vorbis (a tenth of the size), effects as plain WAV; 22050 Hz mono.
bool write(const fs::path& file, const synth::Buffer& b, std::string* error) {
    bool ogg = file.extension() == ".ogg";
    SF_INFO info{};
    info.samplerate = synth::kRate;
    info.channels = 1;
    info.format = ogg ? SF_FORMAT_OGG | SF_FORMAT_VORBIS : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    // Samples go to a temporary name and are renamed only once complete, so a failed run does not
    // leave half a clip under the real name.
    fs::path tmp = file;
    tmp += ".tmp";
    SNDFILE* sf = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!sf) {
        *error = sf_strerror(nullptr);
        return false;
    }
    if (ogg) {
        double quality = 0.4;
        sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    } else {
        // Samples beyond full scale are held at the limit instead of wrapping round to the
        // opposite sign.
        sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
    sf_count_t n = static_cast<sf_count_t>(b.s.size());
    bool ok = sf_writef_float(sf, b.s.data(), n) == n;
    // sf_close comes first in the test so the file is closed even after a short write. It must
    // also be finished before fixOggSerial reads the file.
    ok = sf_close(sf) == 0 && ok;
    if (ok && ogg) ok = fixOggSerial(tmp);
    std::error_code ec;
    if (ok) fs::rename(tmp, file, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        *error = "could not write the samples";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || std::string(argv[1]) == "--help") {
        std::cerr << "usage: tovrel_synth OUT_DIR [NAME...]\n";
        return argc < 2 ? 2 : 0;
    }
    fs::path out = argv[1];
    std::set<std::string> only(argv + 2, argv + argc);
    std::vector<Job> jobs;
    // The lambda keeps a reference to the theme, which works because themes returns a list that
    // outlives the workers.
    for (const auto& t : synth::themes())
        if (only.empty() || only.count(t.name))
            jobs.push_back({out / "ME" / (t.name + ".ogg"), [&t] { return synth::compose(t); }});
    for (const auto& e : synth::effects())
        if (only.empty() || only.count(e.name)) jobs.push_back({out / "SE" / (e.name + ".wav"), e.make});
    std::error_code ec;
    fs::create_directories(out / "ME", ec);
    fs::create_directories(out / "SE", ec);
    if (ec) {
        std::cerr << "tovrel_synth: cannot make " << out << ": " << ec.message() << "\n";
        return 1;
    }

    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex say;
    auto worker = [&] {
        // next++ is atomic, so each job goes to exactly one thread. A failed clip is reported and
        // the rest still get made.
        for (size_t i; (i = next++) < jobs.size();) {
            std::string error;
            if (!write(jobs[i].file, jobs[i].make(), &error)) {
                std::lock_guard lock(say);
                std::cerr << "tovrel_synth: " << jobs[i].file.string() << ": " << error << "\n";
                failed = true;
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown; that still gives one thread.
    unsigned n = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < n; ++i)
        pool.emplace_back(worker);
    for (auto& t : pool)
        t.join();
    if (failed) return 1;
    // Only a full run may tidy up: with names given, made would hold just those clips and the
    // others would be deleted. Any failure has already returned, leaving old clips and stamp
    // alone.
    if (only.empty()) {
        // ME/ and SE/ are ours: clips from older recipes (a renamed sound, another format) go.
        std::set<fs::path> made;
        for (const Job& j : jobs)
            made.insert(j.file);
        for (const char* folder : {"ME", "SE"})
            for (const auto& e : fs::directory_iterator(out / folder, ec))
                if (!made.count(e.path()) &&
                    (e.path().extension() == ".wav" || e.path().extension() == ".ogg" ||
                     e.path().extension() == ".flac"))
                    fs::remove(e.path(), ec);
        // Written last, so a new stamp means that every clip was made.
        std::ofstream(out / ".sounds.stamp") << jobs.size() << " clips\n";
    }
    return 0;
}
