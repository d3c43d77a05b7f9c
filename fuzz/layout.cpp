// The level layout file ("testSample.json"): only a located error comes out of broken text, and
// a layout that reads is written back and read again the same.
#include "FuzzCommon.h"
#include "game/board/GameDataJSONHandler.h"

#include <cmath>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ObjectListSerializer layout;
    try {
        layout = ObjectListSerializer::FromJson(std::string(AsText(data, size)), "testSample.json");
    } catch (const std::runtime_error& e) {
        FUZZ_REQUIRE(std::string_view(e.what()).rfind("testSample.json:", 0) == 0);
        return 0;
    }
    auto finite = [](const drift::Vec3& p) {
        return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
    };
    FUZZ_REQUIRE(finite(layout.playerPos));
    for (const auto& p : layout.playBlockPos)
        FUZZ_REQUIRE(finite(p));
    FUZZ_REQUIRE(ObjectListSerializer::FromJson(layout.ToJson(), "testSample.json") == layout);
    return 0;
}
