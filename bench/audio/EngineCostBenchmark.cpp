// The layer's cost to play a 60 s 44.1 kHz MP3 through the manual sink with the equalizer
// attached, against libmpg123 decoding the same file bare, both measured in this process.
#include "audio/EQFilters.h"
#include "platform/audiolib/ManualSink.h"
#include "platform/audiolib/bass.h"

#include <benchmark/benchmark.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::string Mp3Path;
std::vector<double> DecoderSeconds, EngineSeconds;

double ThreadSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

void BareDecode()
{
    mpg123_handle* mh = mpg123_new(nullptr, nullptr);
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
    mpg123_open(mh, Mp3Path.c_str());
    std::vector<unsigned char> buffer(4096 * 4);
    size_t got = 0;
    for (int rc = MPG123_OK; rc == MPG123_OK || rc == MPG123_NEW_FORMAT;)
        rc = mpg123_read(mh, buffer.data(), buffer.size(), &got);
    benchmark::DoNotOptimize(buffer.data());
    mpg123_delete(mh);
}

void EqualizerDSP(HDSP, DWORD, void* buffer, DWORD length, DWORD)
{
    EQFilterStereoBlock(static_cast<std::int16_t*>(buffer), length / 4);
}

void PlayThroughEngine(audiolib::TManualSink& sink)
{
    HSTREAM stream = BASS_StreamCreateFile(FALSE, Mp3Path.c_str(), 0, 0, 0);
    BASS_ChannelSetDSP(stream, EqualizerDSP, 0);
    BASS_StreamPlay(stream, FALSE, 0);
    while (BASS_ChannelIsActive(stream) == BASS_ACTIVE_PLAYING)
        benchmark::DoNotOptimize(sink.Advance(1024).data());
    BASS_StreamFree(stream);
}

// Seconds of this thread's CPU time that one run of work takes.
template <typename F>
double Measure(F work)
{
    double start = ThreadSeconds();
    work();
    return ThreadSeconds() - start;
}

// Each iteration runs the bare decoder and the engine one after the other, in turns first, so
// both meet the same load; an untimed pair first warms the caches and the library.
void BM_EngineAgainstDecoder(benchmark::State& state)
{
    auto sink = std::make_shared<audiolib::TManualSink>();
    audiolib::InstallOutputSink(sink);
    BASS_Init(-1, 44100, 0, nullptr);
    BASS_Start();
    EQEnabled = true;
    EQPreampPosition = 60;
    EQBandPositions = {80, 70, 60, 50, 40, 45, 55, 65, 75, 85};
    BassApplyEQSettings();
    auto engine = [&] { PlayThroughEngine(*sink); };
    BareDecode();
    engine();
    bool decoderFirst = true;
    for (auto _ : state) {
        if (decoderFirst)
            DecoderSeconds.push_back(Measure(BareDecode));
        EngineSeconds.push_back(Measure(engine));
        if (!decoderFirst)
            DecoderSeconds.push_back(Measure(BareDecode));
        decoderFirst = !decoderFirst;
    }
    state.counters["ratio"] = EngineSeconds.back() / DecoderSeconds.back();
    BASS_Free();
    audiolib::InstallOutputSink(nullptr);
}

BENCHMARK(BM_EngineAgainstDecoder)->Unit(benchmark::kMillisecond)->Iterations(21);

// The median of the pairs' ratios: each pair ran under the same load, and the median is
// neither the luckiest pair nor the unluckiest.
double MedianRatio()
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < EngineSeconds.size(); ++i)
        ratios.push_back(EngineSeconds[i] / DecoderSeconds[i]);
    std::sort(ratios.begin(), ratios.end());
    return ratios[ratios.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    auto dir = std::filesystem::temp_directory_path() / ("quorvel-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string wav = (dir / "source.wav").string();
    Mp3Path = (dir / "song.mp3").string();
    std::string make = "sox -n -r 44100 -c 2 -b 16 " + wav + " synth 60 pinknoise sine 440 vol 0.4 >/dev/null 2>&1 && lame --quiet -b 192 " +
                       wav + " " + Mp3Path;
    if (std::system(make.c_str()) != 0) {
        std::fprintf(stderr, "could not make the MP3 fixture (sox, lame)\n");
        return 1;
    }
    mpg123_init();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(dir);
    if (EngineSeconds.empty() || DecoderSeconds.empty())
        return 0;
    std::printf("engine/decoder cost ratio: %.3f\n", MedianRatio());
    return 0;
}
