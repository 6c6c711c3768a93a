// Reads the ID3v2 and ID3v1 tags of 1,000 MP3 files, and lets mutagen (/usr/bin/python3) read
// the same files in the same run; prints our time as a ratio of mutagen's.
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kFiles = 1000;
std::string gFolder;
std::vector<std::string> gFiles;
double gOurs = 0, gMutagen = 0;  // mean seconds for all files

void MakeFiles()
{
    // mkdtemp writes the folder's real name over the six X's in the string itself, so pattern must
    // be writable, and it is copied to gFolder only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-tags-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::exit(1);
    gFolder = pattern;
    const std::string audio = "\xFF\xFB\x90\x00" + std::string(20000, '\x33');
    for (int i = 0; i < kFiles; ++i) {
        const std::string file = gFolder + "/song" + std::to_string(i) + ".mp3";
        // The temporary stream closes at the end of this statement, so the sound is on disk before
        // the two tag writers open the same file.
        std::ofstream(file, std::ios::binary) << audio;
        TID3v2 v2;
        v2.SetTitle("Title " + std::to_string(i));
        v2.SetArtist("Artist");
        v2.SetAlbum("Album \xC3\xA9t\xC3\xA9");
        v2.SetYear("2001");
        v2.SetGenre("Rock");
        v2.SetComment("A comment about song " + std::to_string(i));
        // Track numbers run from 1 to 20 and start again: song 19 gets 20, song 20 gets 1.
        v2.SetTrack(static_cast<std::uint16_t>(i % 20 + 1));
        TID3v1 v1;
        v1.SetTitle("Title " + std::to_string(i));
        v1.SetArtist("Artist");
        if (!v2.SaveToFile(file) || !v1.SaveToFile(file))
            std::exit(1);
        gFiles.push_back(file);
    }
}

void BM_ReadTags(benchmark::State& state)
{
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& file : gFiles) {
            // New tag objects for each file, so no field of the last song can remain; building
            // them is part of the time measured.
            TID3v2 v2;
            TID3v1 v1;
            v2.ReadFromFile(file);
            v1.ReadFromFile(file);
            // Using both titles' lengths keeps the compiler from dropping reads whose results
            // nobody needs.
            benchmark::DoNotOptimize(v2.Title().size() + v1.Title().size());
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    gOurs = total / static_cast<double>(state.iterations());
}

// mutagen reads both tags of every file; the loop is timed inside Python.
void BM_MutagenReadTags(benchmark::State& state)
{
    // The script stands in single quotes for the shell, so its own strings use double quotes; the
    // folder arrives as sys.argv[1]. The clock starts after the imports and the listing, so
    // Python's start-up does not count.
    const std::string command =
        "/usr/bin/python3 -c 'import glob, sys, time, mutagen.id3\n"
        "files = sorted(glob.glob(sys.argv[1] + \"/*.mp3\"))\n"
        "start = time.perf_counter()\n"
        "for f in files: mutagen.id3.ID3(f)\n"
        "print(time.perf_counter() - start)' " + gFolder;
    double total = 0;
    for (auto _ : state) {
        FILE* pipe = ::popen(command.c_str(), "r");
        double seconds = 0;
        // popen succeeds even when the shell then finds no Python, so the check that counts is
        // whether one number could be read.
        if (!pipe || std::fscanf(pipe, "%lf", &seconds) != 1) {
            state.SkipWithError("mutagen did not run");
            if (pipe)
                ::pclose(pipe);
            // Leaves gMutagen at 0, which tells main that there is no ratio to print.
            return;
        }
        ::pclose(pipe);
        total += seconds;
        state.SetIterationTime(seconds);
    }
    gMutagen = total / static_cast<double>(state.iterations());
}

// UseManualTime makes the library report the seconds given to SetIterationTime in place of its own
// clock.
BENCHMARK(BM_ReadTags)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MutagenReadTags)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    MakeFiles();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(gFolder);
    // gMutagen is still 0 when that benchmark failed or a command-line filter left it out. A ratio
    // of 0.5 means half of mutagen's time.
    if (gMutagen > 0)
        std::printf("tags/mutagen time ratio: %.3f\n", gOurs / gMutagen);
    return 0;
}
