#pragma once
// Settings of the outside services: addresses, switches, account ids. Each known key has a
// default here; the settings file "services.json" in the data folder, then the environment
// (DRIFT_ followed by the key in capitals), then the command line (--set key=value) override it,
// later sources winning.
//
// A missing file is normal. A file that cannot be read or is malformed, and a value of the wrong
// kind in the file or the environment, are warnings: the source is skipped and the rest stands.
// A wrong --set is an error the program stops on. No value is ever written to the log, so an
// account key or secret can be a setting; the file is only read, never written.
#include <filesystem>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace drift::platform {

enum class SettingKind { Text, Address, Bool, Number, List };

struct SettingInfo {
    const char* key;
    SettingKind kind;
    const char* defaultValue;
    const char* help;
};

// Every key the services read. A new service adds its rows here (and to docs/platform.md).
std::span<const SettingInfo> KnownSettings();

class PlatformSettings {
public:
    static constexpr const char* kFileName = "services.json";
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // Every key at its default.
    PlatformSettings();

    using Environment = std::function<const char*(const char* name)>;
    // Defaults, then `file` when it exists, then the environment, then the "key=value" overrides.
    // Throws std::invalid_argument for an override that names no known key or has a wrong value.
    static PlatformSettings Load(const std::filesystem::path& file, const Environment& environment,
                                 const std::vector<std::string>& overrides);

    // Throws std::invalid_argument for an unknown key or a value that is not of the key's kind.
    void Set(std::string_view key, std::string value, std::string source = "code");

    // Reads of a known key (std::logic_error for an unknown one: a typo in the code).
    const std::string& Get(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    double GetNumber(std::string_view key) const;
    // A comma-separated list, each entry trimmed, empty entries left out.
    std::vector<std::string> GetList(std::string_view key) const;
    // Where the value came from: "default", the file's name, "environment", "command line".
    const std::string& SourceOf(std::string_view key) const;

    // The environment variable that sets a key: "store_url" -> "DRIFT_STORE_URL".
    static std::string EnvironmentName(std::string_view key);

private:
    struct Value {
        std::string text;
        std::string source;
    };
    const Value& Find(std::string_view key) const;
    void ReadFile(const std::filesystem::path& file);

    std::map<std::string, Value, std::less<>> values_;
};

} // namespace drift::platform
