#pragma once
// Renders a recipe to samples and writes them as a 16-bit mono WAV file.
#include "tools/sfxgen/Recipe.h"

#include <filesystem>
#include <string>
#include <vector>

namespace drift::sfx {

constexpr int kSampleRate = 44100;

// Samples in [-1, 1] at kSampleRate. Throws RecipeError when the mix is silent or would clip.
std::vector<float> Render(const Recipe& recipe);

double Peak(const std::vector<float>& samples);

// A complete RIFF/WAVE file: PCM, 16 bits, one channel.
std::string EncodeWav(const std::vector<float>& samples, int sampleRate = kSampleRate);

// Written atomically, so a failed run leaves no torn WAV behind.
// Throws std::runtime_error on failure.
void WriteWav(const std::filesystem::path& path, const std::vector<float>& samples);

} // namespace drift::sfx
