/*
 * Gives the fuzz targets a check that ends the process and a way to view their raw input as text.
 */
#pragma once
// Shared by the libFuzzer targets: a failed invariant aborts, which libFuzzer reports with the
// input that broke it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// The do-while makes it one statement, so it can follow an unbraced for or if. Unlike assert, it
// doesn't depend on NDEBUG.
#define FUZZ_REQUIRE(condition)                                                                    \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "invariant failed: %s (%s:%d)\n", #condition, __FILE__,           \
                         __LINE__);                                                                \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

// Copies nothing: the view is valid only as long as data is, and needn't end in a zero byte.
inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}
