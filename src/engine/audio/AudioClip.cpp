/*
 * Opens the OpenAL device and turns sound files into clips whose samples sit in OpenAL buffers. A
 * cache lookup finds the file, decodes it and keeps the outcome, clip or null, under its path. A
 * clip handed out with a buffer shares ownership of the device, so the context outlives the
 * buffer.
 */
#include "engine/audio/AudioClip.h"

#include "engine/io/Resources.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <sndfile.h>
#include <spdlog/spdlog.h>
#include <vector>

namespace engine::audio {

std::shared_ptr<Device> Device::open() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCcontext* ctx = alcCreateContext(dev, nullptr);
    if (!ctx || !alcMakeContextCurrent(ctx)) {
        if (ctx) alcDestroyContext(ctx);
        alcCloseDevice(dev);
        return nullptr;
    }
    // The private constructor rules out make_shared. The object is made only once both handles are
    // valid, so the destructor needs no null checks.
    std::shared_ptr<Device> d(new Device());
    d->device_ = dev;
    d->context_ = ctx;
    return d;
}

Device::~Device() {
    // A context must not be current when it is destroyed, and the device can close only after its
    // contexts are gone.
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(static_cast<ALCcontext*>(context_));
    alcCloseDevice(static_cast<ALCdevice*>(device_));
}

AudioClip::~AudioClip() {
    // This body runs before the device_ member lets go, so the context still exists here.
    if (buffer_) alDeleteBuffers(1, &buffer_);
}

std::shared_ptr<AudioClip> AudioClip::load(const std::filesystem::path& file, std::shared_ptr<Device> device,
                                           std::string* error) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) {
        if (error) *error = sf_strerror(nullptr);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = file.stem().string();
    clip->channels_ = info.channels;
    clip->rate_ = info.samplerate;
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0 || info.frames <= 0) {
        sf_close(sf);
        if (error) *error = "only mono or stereo sound with samples is played";
        return nullptr;
    }
    clip->length_ = static_cast<float>(info.frames) / static_cast<float>(info.samplerate);
    if (device) {
        std::vector<short> pcm(static_cast<size_t>(info.frames) * info.channels);
        sf_count_t got = sf_readf_short(sf, pcm.data(), info.frames);
        // Clears any older error, so the check below sees only these calls.
        alGetError();
        alGenBuffers(1, &clip->buffer_);
        // The size is in bytes: 44100 stereo frames take 44100 * 2 * 2 = 176400. Counting by got
        // uploads just the frames that were decoded.
        alBufferData(clip->buffer_, info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
                     static_cast<ALsizei>(got * info.channels * sizeof(short)), info.samplerate);
        if (alGetError() != AL_NO_ERROR) {
            sf_close(sf);
            if (error) *error = "OpenAL refused the samples";
            return nullptr;
        }
        clip->device_ = std::move(device);
    }
    sf_close(sf);
    return clip;
}

std::shared_ptr<const AudioClip> ClipCache::get(std::string_view path) {
    std::string key(path);
    if (auto it = clips_.find(key); it != clips_.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    auto file = resources_ ? resources_->locate(path, {".wav", ".ogg", ".flac"}) : std::nullopt;
    if (!file) {
        spdlog::info("sound \"{}\" not found; it stays silent", key);
    } else {
        std::string error;
        clip = AudioClip::load(*file, device_, &error);
        if (!clip) spdlog::warn("sound \"{}\" cannot be played ({}); it stays silent", file->string(), error);
    }
    // Null is stored too, so a failed path is neither searched nor logged again.
    clips_.emplace(std::move(key), clip);
    return clip;
}

} // namespace engine::audio
