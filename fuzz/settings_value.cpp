// Settings values as the database holds them: any stored row (a type tag that may lie, a value of
// any storage class) reads as a sound value or the default, and values set read back as set.
//
// Input: byte 0 the stored type tag, byte 1 the storage class of the value, the rest the value.
#include "FuzzCommon.h"
#include "engine/core/Settings.h"

#include <sqlite3.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Holds two connections to one database file: the Settings under test and a raw SQLite handle that
// writes rows Settings itself might never write. The fuzz target keeps one static instance, so
// each input replaces the same row instead of opening a new database.
struct Store {
    std::filesystem::path file;
    drift::Settings* settings = nullptr;
    sqlite3* raw = nullptr;
    sqlite3_stmt* put = nullptr;

    Store() {
        file = std::filesystem::temp_directory_path() /
               ("drift-fuzz-settings-" + std::to_string(::getpid()) + ".db");
        std::filesystem::remove(file);
        settings = new drift::Settings(file);
        // Settings is opened and written to before the raw connection prepares its statement,
        // because preparing the INSERT fails unless the settings table already exists.
        settings->SetInt("probe", 1);
        sqlite3_open(file.c_str(), &raw);
        sqlite3_prepare_v2(
            raw, "INSERT OR REPLACE INTO settings (key, type, value) VALUES ('k', ?1, ?2)", -1,
            &put, nullptr);
    }
};

// Takes the sequence length from the lead byte, then gathers six bits from each continuation byte.
// An empty string is valid; a stray continuation byte gives length 0 and fails.
bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int n = c < 0x80         ? 1
                      : (c >> 5) == 6  ? 2
                      : (c >> 4) == 14 ? 3
                      : (c >> 3) == 30 ? 4
                                       : 0;
        if (n == 0 || i + n > s.size()) return false;
        // The mask drops the length bits of the lead byte: for 0xE2, n is 3, 0x7F >> 3 is 0x0F,
        // and 2 remains.
        unsigned cp = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        // Smallest code point allowed for each length, which rejects overlong forms: C0 80 decodes
        // to 0, below 0x80.
        static constexpr unsigned kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Store store;
    if (size < 2) return 0;
    const std::string payload(reinterpret_cast<const char*>(data + 2), size - 2);
    sqlite3_bind_int(store.put, 1, data[0] % 4);
    switch (data[1] % 5) {
    case 0: {
        long long v = 0;
        // Copies at most eight bytes; a shorter payload leaves the remaining bytes of v zero.
        std::memcpy(&v, payload.data(), std::min(payload.size(), sizeof v));
        sqlite3_bind_int64(store.put, 2, v);
        break;
    }
    case 1: {
        double v = 0;
        std::memcpy(&v, payload.data(), std::min(payload.size(), sizeof v));
        sqlite3_bind_double(store.put, 2, v);
        break;
    }
    case 2:
        sqlite3_bind_text(store.put, 2, payload.data(), static_cast<int>(payload.size()),
                          SQLITE_TRANSIENT);
        break;
    case 3:
        sqlite3_bind_blob(store.put, 2, payload.data(), static_cast<int>(payload.size()),
                          SQLITE_TRANSIENT);
        break;
    default:
        sqlite3_bind_null(store.put, 2);
    }
    FUZZ_REQUIRE(sqlite3_step(store.put) == SQLITE_DONE);
    // A stepped statement must be reset before the next input can bind to it. Old bindings survive
    // the reset, but every input binds both parameters again.
    sqlite3_reset(store.put);

    drift::Settings& s = *store.settings;
    const float f = s.GetFloat("k", 0.5f);
    FUZZ_REQUIRE(std::isfinite(f));
    FUZZ_REQUIRE(ValidUtf8(s.GetString("k", "")));
    // Any int is acceptable here, so only the conversion itself is exercised.
    s.GetInt("k", 7);
    int stored = 0;
    FUZZ_REQUIRE(s.AddInt("k", 5, 0, &stored) == drift::Settings::Result::Stored);
    FUZZ_REQUIRE(s.GetInt("k", 0) == stored);

    // What is set reads back as set.
    if (ValidUtf8(payload)) {
        FUZZ_REQUIRE(s.SetString("k", payload) == drift::Settings::Result::Stored);
        FUZZ_REQUIRE(s.GetString("k", "") == payload);
    }
    if (payload.size() >= 4) {
        int v = 0;
        std::memcpy(&v, payload.data(), sizeof v);
        s.SetInt("k", v);
        FUZZ_REQUIRE(s.GetInt("k", 0) == v);
        // Summed in 64 bits so the expectation cannot overflow: 2000000000 plus 1000000000 is
        // 3000000000, and AddInt must store INT_MAX. The addend is positive, so no lower limit is
        // needed.
        const long long sum = static_cast<long long>(v) + 1000000000LL;
        FUZZ_REQUIRE(s.AddInt("k", 1000000000, 0, &stored) == drift::Settings::Result::Stored);
        FUZZ_REQUIRE(stored == (sum > INT_MAX ? INT_MAX : static_cast<int>(sum)));
    }
    return 0;
}
