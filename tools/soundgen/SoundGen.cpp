// Synthesises the game's sound effects and music loops into 16-bit mono WAV files.
//
//   tako_soundgen --out content/audio          all sounds
//   tako_soundgen --out /tmp/s --only sfx_swap one sound
//   tako_soundgen --list                       names and uses

#include <CLI/CLI.hpp>

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

#include "Sounds.h"
#include "Synth.h"

int main(int argc, char** argv) {
    using namespace tako::soundgen;
    CLI::App app{"Synthesises the game's sounds into WAV files"};
    std::string out = "content/audio";
    std::string only;
    bool list = false;
    app.add_option("--out", out, "folder for the .wav files (created if missing)");
    app.add_option("--only", only, "make just this sound");
    app.add_flag("--list", list, "print the sounds and what they are for");
    CLI11_PARSE(app, argc, argv);

    // Handled before any folder is created, so listing leaves the disk untouched.
    if (list) {
        for (const SoundDef& s : Catalogue()) std::cout << s.name << "\t" << s.use << "\n";
        return 0;
    }
    try {
        std::filesystem::create_directories(out);
        // Starts true when no name was given, so only an --only name that matches nothing ends
        // with code 2.
        bool found = only.empty();
        for (const SoundDef& s : Catalogue()) {
            if (!only.empty() && s.name != only) continue;
            found = true;
            // Each sound is made just before it is written and released afterwards, so only one is
            // held in memory at a time.
            const Buffer sound = s.make();
            const std::filesystem::path file = std::filesystem::path(out) / (s.name + ".wav");
            WriteWav(file, sound);
            std::cout << file.string() << "  " << sound.Seconds() << " s\n";
        }
        if (!found) {
            std::cerr << "no sound named \"" << only << "\" (see --list)\n";
            return 2;
        }
    } catch (const std::exception& e) {
        // The first failure ends the run; files already written stay in the folder.
        std::cerr << "tako_soundgen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
