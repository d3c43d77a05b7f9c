#pragma once
// A sound by asset name: "click" is sounds/click.wav under the asset root. Clips are shared and
// cached by name; the length is read from the file's header, so headless runs know it too.
#include <memory>
#include <string>

namespace drift {

class AudioClip {
public:
    // The cached clip of that name. A clip whose file is missing still exists (length 0) and
    // plays silently, with a warning the first time.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void ClearCache();

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    float length() const { return length_; }
    bool loaded() const { return loaded_; }

    // The backend's data for this clip (a decoded chunk on the desktop).
    std::shared_ptr<void> backendData;

    AudioClip(std::string name, std::string path, float length, bool loaded)
        : name_(std::move(name)), path_(std::move(path)), length_(length), loaded_(loaded) {}

private:
    std::string name_, path_;
    float length_ = 0;
    bool loaded_ = false;
};

// Length in seconds of a PCM WAV file, or a negative value when it is not one.
float WavLength(const std::string& path);

} // namespace drift
