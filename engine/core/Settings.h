#pragma once
// Persistent key-value settings on SQLite in the data folder. Every get reads the database and
// every set writes it, so a value survives the process being killed right after the set.
// A damaged database (damaged at a second look too) is kept aside with a warning and a fresh one
// used. One that cannot be opened now (no permission, no descriptor, an I/O error) is left
// alone: gets give their defaults, sets and counter changes fail, and it is tried again.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace drift {

class Settings {
public:
    explicit Settings(const std::filesystem::path& file);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // How a write went. Busy: another connection held the database longer than the short wait
    // a frame can afford; nothing was changed.
    enum class Result { Stored, Busy, Failed };

    // A missing or malformed value reads as the default (with a warning when malformed).
    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    // The same, but nothing when the database could not be read now: the caller must not
    // write a value derived from the default back.
    std::optional<int> TryGetInt(const std::string& key, int defaultValue = 0);
    std::optional<float> TryGetFloat(const std::string& key, float defaultValue = 0.0f);
    std::optional<std::string> TryGetString(const std::string& key,
                                            const std::string& defaultValue = "");

    Result SetInt(const std::string& key, int value);
    Result SetFloat(const std::string& key, float value);
    Result SetString(const std::string& key, const std::string& value);

    // Counters, changed in one statement in the database. AddInt adds delta (saturating at the
    // 32-bit limits) to the stored value, or to defaultValue when there is none or it is
    // malformed. RaiseInt stores the larger of the stored value and atLeast. The new stored
    // value goes to `stored` when the change went through.
    Result AddInt(const std::string& key, int delta, int defaultValue = 0, int* stored = nullptr);
    Result RaiseInt(const std::string& key, int atLeast, int defaultValue = 0,
                    int* stored = nullptr);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    const std::filesystem::path& File() const { return file_; }

    // The settings of the running game (the data folder's "settings.db"), opened on first use.
    static Settings& Main();
    // Closes the main settings so the next Main() reopens them (a new data folder in tests).
    static void ResetMain();

private:
    struct Impl;
    std::filesystem::path file_;
    std::unique_ptr<Impl> impl_;
};

} // namespace drift
