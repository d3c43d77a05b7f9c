#pragma once
// Persistent key-value settings on SQLite in the data folder. Every get reads the database and
// every set writes it, so a value survives the process being killed right after the set.
// A database that cannot be opened or read is kept aside with a warning and a fresh one used.
#include <filesystem>
#include <memory>
#include <string>

namespace drift {

class Settings {
public:
    explicit Settings(const std::filesystem::path& file);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int GetInt(const std::string& key, int defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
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
