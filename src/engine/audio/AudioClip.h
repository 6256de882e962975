// Sound clips decoded with libsndfile into OpenAL buffers, and the cache that loads each resource
// path once. Without a device a clip still knows its length, so playback state stays right.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class Resources;
}

namespace engine::audio {

// The OpenAL device and context; clips and sources keep it alive while they hold AL objects.
class Device {
public:
    // Null when no device opens (no sound card, no driver): the game then runs silent.
    static std::shared_ptr<Device> open();
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

private:
    Device() = default;
    void* device_ = nullptr;
    void* context_ = nullptr;
};

class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Decodes a file; null with the reason in *error. Without a device only the length is read.
    static std::shared_ptr<AudioClip> load(const std::filesystem::path& file, std::shared_ptr<Device> device,
                                           std::string* error);

    const std::string& name() const { return name_; }
    float length() const { return length_; } // seconds
    int channels() const { return channels_; }
    int sampleRate() const { return rate_; }
    unsigned buffer() const { return buffer_; } // 0 without a device

private:
    AudioClip() = default;
    std::string name_;
    float length_ = 0;
    int channels_ = 0, rate_ = 0;
    unsigned buffer_ = 0;
    std::shared_ptr<Device> device_;
};

class ClipCache {
public:
    ClipCache(const Resources* resources, std::shared_ptr<Device> device)
        : resources_(resources), device_(std::move(device)) {}
    // The clip at a resource path without extension ("SE/click"); a missing or broken file is
    // null, remembered like a clip, and said once in the log.
    std::shared_ptr<const AudioClip> get(std::string_view path);
    size_t size() const { return clips_.size(); }

private:
    const Resources* resources_;
    std::shared_ptr<Device> device_;
    std::unordered_map<std::string, std::shared_ptr<const AudioClip>> clips_;
};

} // namespace engine::audio
