// Writes the game's sound effects and music.

#include "audio/audio_files.h"
#include "audio/effects.h"
#include "audio/music.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

void save(const std::filesystem::path& path, const std::string& bytes)
{
    // A bare file name has an empty parent path, so the path is made absolute first to give a
    // folder that can be created.
    std::filesystem::create_directories(std::filesystem::absolute(path).parent_path());
    std::ofstream file(path, std::ios::binary);
    // The flush sends buffered bytes out before the test; otherwise a full disk might surface only
    // in the destructor, which reports nothing.
    if (!(file << bytes << std::flush))
        throw std::runtime_error("Could not write " + path.string());
}

void generate(std::string_view kind, const std::filesystem::path& destination)
{
    // For effects the destination is a folder that takes one file each; for a piece it is the file
    // itself.
    if (kind == "effects") {
        for (const Audio::Effect& effect : Audio::makeEffects())
            save(destination / (effect.name + ".wav"), Audio::encodeWav(effect.sound));
    } else {
        save(destination, Audio::encodeOggVorbis(Audio::makeMusic(std::string(kind))));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fputs("Usage: make_audio effects FOLDER\n       make_audio PIECE FILE\n", stderr);
        return 2;
    }

    try {
        generate(argv[1], argv[2]);
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
