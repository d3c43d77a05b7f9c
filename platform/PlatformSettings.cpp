/*
 * Holds the settings as checked text in a map that starts with one default per table row. Load
 * lays the file, the environment and the overrides over it in that order, and each of them goes
 * through Set, which checks the value against its key's kind before replacing the old one. The
 * typed getters parse the stored text again on every call, with the same parsers the check used. A
 * bad file entry or environment variable ends in a warning, while a bad override throws out of
 * Load.
 */
#include "platform/PlatformSettings.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/ui/Application.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace drift::platform {

namespace {

// The constructor copies these defaults without checking them, so a new row must bring text that
// suits its kind. An empty Number default is the exception: it means "not set" and reads as 0
// through GetNumber. Set refuses an empty number, so no source can bring that state back.
constexpr SettingInfo kSettings[] = {
    {"store_url", SettingKind::Address,
     "https://play.google.com/store/apps/details?id=com.lumo.vantor.drift",
     "the game's store page, opened by the rate button and the in-app review on the desktop"},
    {"offline", SettingKind::Bool, "false",
     "the desktop reports no network connection (adverts then answer \"No Internet!\")"},
    {"ads", SettingKind::Text, "fill",
     "the desktop advert network: fill (every request fills), none (nothing fills), flaky "
     "(half fill, some adverts fail to show) or offline (no internet)"},
    {"ads_fill_rate", SettingKind::Number, "",
     "share of desktop advert loads that fill, 0 to 1 (default: the mode's)"},
    {"ads_failure_rate", SettingKind::Number, "",
     "share of desktop full-screen adverts that fail to show, 0 to 1 (default: the mode's)"},
    {"ads_load_seconds", SettingKind::Number, "0.5",
     "how long a desktop advert takes to load (real seconds)"},
    {"ads_video_seconds", SettingKind::Number, "5",
     "how long a desktop full-screen advert counts down before it can be closed; a rewarded "
     "video pays out when the countdown ends (real seconds)"},
    {"ads_country", SettingKind::Text, "US", "the country code the desktop advert network reports"},
    {"app_open_units", SettingKind::List,
     "desktop-app-open-1,desktop-app-open-2,desktop-app-open-3",
     "the app-open advert units, tried in this order"},
    {"privacy_url", SettingKind::Address, "https://lumo-vantor.example/drift/privacy",
     "the privacy page the advert consent popup links to"},
    {"installed_apps", SettingKind::List, "",
     "package ids the desktop reports as installed, comma-separated"},
    {"promo_url", SettingKind::Address, "",
     "the promotion server's base address, which the more-games panel asks for its list (empty: "
     "no server, the panel stays empty)"},
    {"device_id", SettingKind::Text, "desktop", "the attribution device id on the desktop"},
    {"attribution_app_id", SettingKind::Text, "com.lumo.vantor.drift",
     "the application id the attribution service is started with"},
    {"attribution_dev_key", SettingKind::Text, "",
     "the attribution service's developer key (an account secret, never logged)"},
    {"attribution_debug", SettingKind::Bool, "false", "debug logging of the attribution service"},
    {"attribution_conversion_data", SettingKind::Bool, "false",
     "ask the attribution service for conversion data (only logged)"},
    {"analytics_collector", SettingKind::Address, "",
     "the OpenTelemetry collector's OTLP/HTTP logs address the events are uploaded to "
     "(https://host:4318/v1/logs); empty keeps them in the local event log only"},
    {"analytics_collector_token", SettingKind::Text, "",
     "a bearer token the collector expects, sent with every upload; never logged"},
    {"analytics_upload_seconds", SettingKind::Number, "10",
     "how long an event waits for others to join its upload batch"},
    {"analytics_enabled", SettingKind::Bool, "true",
     "false makes the desktop report the analytics platform unavailable: no event is kept"},
    {"remote_config_url", SettingKind::Address, "",
     "where the remote configuration is fetched from (a JSON object of keys and values); empty "
     "keeps the defaults and the cached values"},
    {"http_ca_file", SettingKind::Text, "",
     "a PEM file of certificates the HTTP client trusts instead of the system's"},
    {"http_connect_timeout", SettingKind::Number, "10", "seconds the HTTP client waits to connect"},
    {"http_timeout", SettingKind::Number, "30",
     "seconds an HTTP request may take from start to last byte, unless it sets its own"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // tolower is undefined for negative values, so each byte goes in as unsigned char.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

std::string Trim(std::string_view text) {
    auto begin = text.find_first_not_of(" \t\r\n");
    // Blank or empty text has no first character to keep, and the length computed below would make
    // no sense for it.
    if (begin == std::string_view::npos) return {};
    auto end = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(begin, end - begin + 1));
}

// Leaves `out` untouched when the word is not recognised, which lets GetBool supply its own
// fallback.
bool ParseBool(std::string_view text, bool& out) {
    const std::string v = Lower(Trim(text));
    if (v == "1" || v == "true" || v == "yes" || v == "on") {
        out = true;
        return true;
    }
    if (v == "0" || v == "false" || v == "no" || v == "off") {
        out = false;
        return true;
    }
    return false;
}

bool ParseNumber(std::string_view text, double& out) {
    const std::string v = Trim(text);
    if (v.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // otherwise reject a good number.
    errno = 0;
    out = std::strtod(v.c_str(), &end);
    // The whole text must be used up: "5s" stops at the "s" and fails. "1e999" fails through
    // errno, and "inf" or "nan", which strtod accepts, fail the finite test. `out` may have been
    // written even when this returns false.
    return errno == 0 && end == v.c_str() + v.size() && std::isfinite(out);
}

// Why the value does not suit the kind, or empty when it does.
std::string Problem(SettingKind kind, std::string_view value) {
    switch (kind) {
    case SettingKind::Text:
    case SettingKind::List:
        // Read as unsigned so that the bytes of UTF-8 letters, 0x80 and up, do not turn negative
        // and count as control characters.
        for (unsigned char c : value)
            if (c < 0x20 || c == 0x7f) return "contains a control character";
        return {};
    case SettingKind::Address:
        // Empty is accepted because several addresses use it to mean that there is no server.
        if (value.empty() || Application::IsOpenableURL(std::string(value))) return {};
        return "is not an http or https address";
    case SettingKind::Bool: {
        bool b;
        return ParseBool(value, b) ? std::string() : "expects true or false";
    }
    case SettingKind::Number: {
        double d;
        return ParseNumber(value, d) ? std::string() : "expects a number";
    }
    }
    return {};
}

// Null for an unknown key. Set turns that into an exception, ReadFile into a warning.
const SettingInfo* Info(std::string_view key) {
    for (const SettingInfo& info : kSettings)
        if (key == info.key) return &info;
    return nullptr;
}

// Line and column (1-based, counting bytes) of a byte offset.
std::pair<int, int> Place(std::string_view text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// A JSON value of the file as the text a setting holds, or false when it cannot be one.
bool AsSettingText(const nlohmann::json& value, std::string& out) {
    if (value.is_string()) {
        out = value.get<std::string>();
        return true;
    }
    if (value.is_boolean()) {
        out = value.get<bool>() ? "true" : "false";
        return true;
    }
    if (value.is_number()) {
        // dump writes the number as JSON text, such as 0.5, which ParseNumber can read back.
        out = value.dump();
        return true;
    }
    // Joined with commas, the form GetList splits again: ["a", "b"] becomes "a,b". An entry that
    // itself holds a comma therefore comes back as two. One entry that is not a string rejects the
    // whole list.
    if (value.is_array()) {
        out.clear();
        for (const auto& item : value) {
            if (!item.is_string()) return false;
            if (!out.empty()) out += ",";
            out += item.get<std::string>();
        }
        return true;
    }
    return false;
}

} // namespace

std::span<const SettingInfo> KnownSettings() {
    return kSettings;
}

// Gives every known key an entry, so a lookup can fail for an unknown key alone.
PlatformSettings::PlatformSettings() {
    for (const SettingInfo& info : kSettings)
        values_[info.key] = {info.defaultValue, "default"};
}

std::string PlatformSettings::EnvironmentName(std::string_view key) {
    std::string name = "DRIFT_";
    for (unsigned char c : key)
        name += static_cast<char>(std::toupper(c));
    return name;
}

void PlatformSettings::Set(std::string_view key, std::string value, std::string source) {
    const SettingInfo* info = Info(key);
    if (!info) throw std::invalid_argument("unknown service setting \"" + std::string(key) + "\"");
    // Checked before the assignment, so a refused value leaves the earlier one and its source in
    // place. The message carries the key and the problem but not the value, because callers log it
    // and the value may be a secret.
    if (std::string problem = Problem(info->kind, value); !problem.empty())
        throw std::invalid_argument("service setting \"" + std::string(key) + "\" " + problem);
    values_[info->key] = {std::move(value), std::move(source)};
}

PlatformSettings PlatformSettings::Load(const std::filesystem::path& file,
                                        const Environment& environment,
                                        const std::vector<std::string>& overrides) {
    PlatformSettings settings;
    // Later steps overwrite earlier ones, so the order of these three steps is the order of
    // precedence.
    settings.ReadFile(file);
    // An empty function skips the environment altogether.
    if (environment) {
        for (const SettingInfo& info : kSettings) {
            const std::string name = EnvironmentName(info.key);
            const char* value = environment(name.c_str());
            // Null means the variable is not set. A variable set to empty text still goes to Set,
            // which clears a text, list or address but refuses a number or a switch.
            if (!value) continue;
            try {
                settings.Set(info.key, value, "environment");
            } catch (const std::invalid_argument& e) {
                Log::Warn("{} is ignored: {}", name, e.what());
            }
        }
    }
    for (const std::string& item : overrides) {
        // Splits at the first "=", so "device_id=a=b" sets device_id to "a=b". The key is trimmed
        // and the value is kept as written.
        const auto eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            throw std::invalid_argument("--set expects key=value, got \"" + item + "\"");
        settings.Set(Trim(item.substr(0, eq)), item.substr(eq + 1), "command line");
    }
    return settings;
}

void PlatformSettings::ReadFile(const std::filesystem::path& file) {
    std::error_code ec;
    // A failed existence check also returns false here and is treated like a missing file, without
    // a warning.
    if (!std::filesystem::exists(file, ec)) return;
    const std::string name = file.filename().string();
    const auto size = std::filesystem::file_size(file, ec);
    // The size is tested before reading, so an oversized file is not loaded into memory. Exactly
    // kMaxFileBytes is still accepted.
    if (ec || size > kMaxFileBytes) {
        Log::Warn("{} is ignored: {}", file.string(),
                  ec ? ec.message() : "larger than " + std::to_string(kMaxFileBytes) + " bytes");
        return;
    }
    std::optional<std::string> text = Files::Read(file);
    if (!text) {
        Log::Warn("{} is ignored: it could not be read", file.string());
        return;
    }
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        // The parser counts bytes from 1 and Place from 0, so byte 4 becomes offset 3. The test
        // keeps an unsigned 0 from wrapping round to a huge offset.
        auto [line, column] = Place(*text, e.byte > 0 ? e.byte - 1 : 0);
        Log::Warn("{}:{}:{}: not valid JSON; the service settings use their defaults",
                  file.string(), line, column);
        return;
    }
    if (!root.is_object()) {
        Log::Warn("{}:1:1: expects an object of settings; the service settings use their defaults",
                  file.string());
        return;
    }
    // Each entry stands alone: a bad one is reported and skipped, and the others still apply.
    for (const auto& [key, value] : root.items()) {
        std::string textValue;
        // Tested before the value is converted, so an unknown key gets its own warning whatever
        // its value looks like.
        if (!Info(key)) {
            Log::Warn("{}: unknown service setting \"{}\" is ignored", file.string(), key);
            continue;
        }
        if (!AsSettingText(value, textValue)) {
            Log::Warn("{}: \"{}\" expects a text, a number, true or false, or a list of texts",
                      file.string(), key);
            continue;
        }
        try {
            // The source recorded is the bare file name, while the warnings show the full path.
            Set(key, std::move(textValue), name);
        } catch (const std::invalid_argument& e) {
            Log::Warn("{}: {} and is ignored", file.string(), e.what());
        }
    }
}

const PlatformSettings::Value& PlatformSettings::Find(std::string_view key) const {
    // The map's transparent comparator lets a string_view be looked up without building a
    // std::string.
    auto it = values_.find(key);
    if (it == values_.end())
        throw std::logic_error("unknown service setting \"" + std::string(key) + "\"");
    return it->second;
}

// Entries are not removed from the map, so the reference stays good while this object lives, but a
// later Set of the same key changes the text behind it.
const std::string& PlatformSettings::Get(std::string_view key) const {
    return Find(key).text;
}

bool PlatformSettings::GetBool(std::string_view key) const {
    // Stays false when the text is no recognised switch word, as for a key of another kind.
    bool value = false;
    ParseBool(Get(key), value);
    return value;
}

double PlatformSettings::GetNumber(std::string_view key) const {
    // Stays 0 when the text is empty, which looks the same as a configured 0. A caller that must
    // tell them apart, as with ads_fill_rate, can test whether Get returns empty text.
    double value = 0;
    ParseNumber(Get(key), value);
    return value;
}

std::vector<std::string> PlatformSettings::GetList(std::string_view key) const {
    std::vector<std::string> out;
    const std::string& text = Get(key);
    std::size_t start = 0;
    // For "a, ,b" the rounds start at 0, 2 and 4 and yield "a", a blank that is dropped, and "b".
    // The last piece has no comma, so the end of the text stands in for one, and the next start of
    // 6 lies past the size of 5 and ends the loop. Empty text takes one round and gives an empty
    // list.
    while (start <= text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string item = Trim(std::string_view(text).substr(start, comma - start));
        if (!item.empty()) out.push_back(std::move(item));
        start = comma + 1;
    }
    return out;
}

const std::string& PlatformSettings::SourceOf(std::string_view key) const {
    return Find(key).source;
}

} // namespace drift::platform
