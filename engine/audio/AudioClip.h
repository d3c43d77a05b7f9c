#pragma once
// A sound by asset name: "click" is sounds/click.wav under the asset root. Clips are shared and
// cached by name; the length is read from the file's header (through the asset layer, which
// reads from the package on Android), so headless runs know it too. The samples are decoded by
// the device's backend the first time the clip plays.
#include <memory>
#include <string>
#include <string_view>

namespace drift {

class AudioClip {
public:
    // The cached clip of that name. A clip whose file is missing still exists (length 0) and
    // plays silently, with a warning the first time.
    static std::shared_ptr<AudioClip> Load(const std::string& name);
    static void ClearCache();

    const std::string& name() const { return name_; }
    // The file under the asset root ("sounds/click.wav").
    const std::string& file() const { return file_; }
    float length() const { return length_; }
    bool loaded() const { return loaded_; }

    // The backend's data for this clip (a decoded chunk on the desktop).
    std::shared_ptr<void> backendData;

    AudioClip(std::string name, std::string file, float length, bool loaded)
        : name_(std::move(name)), file_(std::move(file)), length_(length), loaded_(loaded) {}

private:
    std::string name_, file_;
    float length_ = 0;
    bool loaded_ = false;
};

// Length in seconds of a PCM WAV file from its first bytes (the chunks before the samples), or
// a negative value when they are not those of one.
float WavLength(std::string_view bytes);

} // namespace drift
