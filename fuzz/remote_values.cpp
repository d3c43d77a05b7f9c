// A configuration server's answer (and the cache written from it): hostile text gives none or
// values within the caps, never a throw, and the values written back as the cache writes them
// read again the same.
#include "FuzzCommon.h"
#include "platform/remoteconfig/RemoteConfigService.h"

#include <nlohmann/json.hpp>

using namespace drift::platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto values = ParseRemoteValues(AsText(data, size), error);
    if (!values) {
        FUZZ_REQUIRE(!error.empty());
        return 0;
    }
    FUZZ_REQUIRE(values->size() <= kMaxRemoteKeys);
    nlohmann::json cached = nlohmann::json::object();
    for (const auto& [key, text] : *values) {
        FUZZ_REQUIRE(!key.empty() && key.size() <= 128);
        FUZZ_REQUIRE(text.size() <= 4096);
        for (unsigned char c : key)
            FUZZ_REQUIRE(c >= 0x20 && c != 0x7f);
        cached[key] = text;
    }
    const auto again = ParseRemoteValues(cached.dump(), error);
    FUZZ_REQUIRE(again && *again == *values);
    return 0;
}
