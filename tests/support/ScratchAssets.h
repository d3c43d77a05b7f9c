/*
 * Points the asset root shared through Assets at a temporary folder while a ScratchAssets object
 * lives, then puts the previous root back. A test creates the object, writes its fixtures through
 * it, and only then runs code that loads assets. Because the root is shared state, nested objects
 * must end in the reverse order of their creation.
 */
#pragma once
// Helpers for the engine tests that read assets: a scratch asset folder with hand-written
// fixture files (a silent WAV, a flat SVG), and an engine with one scene built by a lambda.
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/gfx/RenderSystem.h"
#include "support/Scenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace drift::test {

class ScratchAssets {
public:
    ScratchAssets() {
        // The process id separates test programs running side by side; the counter separates
        // objects within one program.
        root_ =
            std::filesystem::temp_directory_path() /
            ("drift-frontend-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(root_);
        old_ = Assets::Root();
        Assets::SetRoot(root_);
    }
    // The old root returns before the folder goes, so Assets is not left on a deleted path. With
    // the error_code overload a failed removal does not throw out of the destructor.
    ~ScratchAssets() {
        Assets::SetRoot(old_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    void Write(const std::string& relative, const std::string& bytes) const {
        auto p = root_ / relative;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
    }
    // A 16-bit mono PCM WAV of silence.
    void WriteWav(const std::string& relative, float seconds, int rate = 8000) const {
        // Half a second at 8000 Hz gives 4000 samples, 8000 data bytes and a RIFF size of 8036,
        // which leaves out the first 8 bytes of the file. A fraction of a sample is dropped.
        auto samples = static_cast<unsigned>(seconds * rate);
        unsigned dataBytes = samples * 2;
        std::string b = "RIFF";
        // Shifting byte by byte writes little-endian, as WAV requires, whatever the host's byte
        // order.
        auto u32 = [&](unsigned v) {
            for (int i = 0; i < 4; ++i)
                b += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        auto u16 = [&](unsigned v) {
            for (int i = 0; i < 2; ++i)
                b += static_cast<char>((v >> (8 * i)) & 0xff);
        };
        u32(36 + dataBytes);
        b += "WAVEfmt ";
        u32(16), u16(1), u16(1), u32(static_cast<unsigned>(rate)),
            u32(static_cast<unsigned>(rate) * 2), u16(2), u16(16);
        b += "data";
        u32(dataBytes);
        b += std::string(dataBytes, '\0');
        Write(relative, b);
    }
    const std::filesystem::path& root() const { return root_; }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    std::filesystem::path root_, old_;
};

// A flat-coloured square SVG, 64 x 64.
inline std::string SquareSvg(const std::string& fill) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 "
           "64\">"
           "<rect width=\"64\" height=\"64\" fill=\"" +
           fill + "\"/></svg>";
}

} // namespace drift::test
