// drift-sfxgen: turns one sound recipe into a WAV file. Used by the build for every recipe in
// assets/sounds; run it by hand to try a recipe out.
#include "tools/sfxgen/Recipe.h"
#include "tools/sfxgen/Synth.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdio>

// Exits with 0 on success, 1 when reading, rendering or writing throws, and 2 when there is
// nowhere to write; argument errors exit with CLI11's own code.
int main(int argc, char** argv) {
    CLI::App app{"Synthesises a sound recipe into a 16-bit mono 44.1 kHz WAV file"};
    std::string recipePath;
    std::string outPath;
    bool check = false;
    bool quiet = false;
    app.add_option("recipe", recipePath, "the recipe file")->required();
    app.add_option("-o,--output", outPath, "the WAV file to write");
    app.add_flag("--check", check, "only read and render the recipe, write nothing");
    app.add_flag("-q,--quiet", quiet, "print nothing on success");
    // This macro returns from main on bad arguments or --help.
    CLI11_PARSE(app, argc, argv);
    // The output is not marked required above because --check works without it.
    if (outPath.empty() && !check) {
        fmt::print(stderr, "drift-sfxgen: give --output FILE or --check\n");
        return 2;
    }
    try {
        drift::sfx::Recipe recipe = drift::sfx::LoadRecipe(recipePath);
        // Rendering runs even for --check, so silent or too loud mixes are reported, and it
        // finishes before the write, so a bad recipe leaves an existing output file alone.
        std::vector<float> samples = drift::sfx::Render(recipe);
        if (!check) drift::sfx::WriteWav(outPath, samples);
        if (!quiet)
            fmt::print("{}: {:.3f} s, peak {:.2f}{}\n", check ? recipePath : outPath,
                       double(samples.size()) / drift::sfx::kSampleRate, drift::sfx::Peak(samples),
                       recipe.loop ? ", loops" : "");
    } catch (const std::exception& e) {
        fmt::print(stderr, "{}\n", e.what());
        return 1;
    }
    return 0;
}
