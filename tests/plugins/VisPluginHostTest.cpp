// The visualisation host: loading and querying plug-ins (their records checked), the render
// thread filling the data block and handing pictures to the GUI thread, and stopping.
#include "plugins/SoniqueVisPlugin_API.h"

#include "audio/KestrovanAudioApi.h"
#include "platform/FaultGuard.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "platform/ui/Graphics.h"
#include "PluginFixture.h"
#include "ProbeState.h"
#include "MessageRecorder.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <chrono>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <thread>

namespace {

// Sound data the fake fetches hand out: full-scale samples and two spectrum peaks.
void FetchTestFFT(TFFTData& Data)
{
    // The data block test expects 1.0 to arrive as 127 and 0.5 as 90, which fits 127 times the
    // square root of the value (89.8, rounded). Bins 0 and 2 become bytes 0 and 1, so the 9.0
    // between them would spoil the result if odd bins were read.
    Data.fill(0.0f);
    Data[0] = 1.0f;  // spectrum byte 0
    Data[2] = 0.5f;  // spectrum byte 1
    Data[1] = 9.0f;  // an odd bin: never used
}

void FetchTestWave(TWaveData& Data)
{
    // Left and right samples alternate. The data block test expects the high byte of each: 32767
    // gives 127, -32768 gives 128 (-128 as an unsigned byte), -1 gives 255 and 256 gives 1.
    Data.fill(0);
    Data[0] = 32767;   // frame 0 left
    Data[1] = -32768;  // frame 0 right
    Data[2] = -1;      // frame 1 left
    Data[3] = 256;     // frame 1 right
}

// Atomic because the render thread adds to it while the test reads it. It outlives a test, so it
// is set to 0 before use.
std::atomic<int> FailingFetches{0};
void FetchFailingOnce(TFFTData& Data)
{
    // The value before the increment decides, so just the first call after a reset throws; later
    // calls are still counted and deliver data.
    if (FailingFetches++ == 0)
        throw std::runtime_error("fetch failed");
    FetchTestFFT(Data);
}

// Gives a test its plug-in folders, fake sound sources and a white canvas. The host is driven
// through global variables: a test sets the plug-in path, and the picture size where it matters,
// before StartVisPlugin.
class VisHost : public testing::Test {
protected:
    void SetUp() override
    {
        InitializeVisPluginHost();
        AudioFetchFFTData = FetchTestFFT;
        AudioFetchWaveData = FetchTestWave;
        canvasPicture = QImage(400, 300, QImage::Format_RGB32);
        canvasPicture.fill(Qt::white);
        VisTargetCanvas = &canvas;
        // The flag is global, so a value left by an earlier test would otherwise reach the next
        // start.
        VisResizePending = false;
    }
    void TearDown() override
    {
        // Runs also when a failed ASSERT left the test early, so the plug-in is stopped before its
        // target canvas goes away. After a test that stopped it already, this is a second stop.
        StopVisPlugin();
        VisTargetCanvas = nullptr;
    }

    // Runs the GUI thread's events until the condition holds or two seconds pass.
    static bool RunUntil(const std::function<bool()>& condition)
    {
        QElapsedTimer clock;
        clock.start();
        // Each round handles events for up to 5 ms. The hand-over of pictures depends on these
        // rounds: without them the render thread waits after its first picture.
        while (!condition() && clock.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Asked again so that a condition met by the last round still counts, even if the clock
        // ran out during it.
        return condition();
    }
    static void Stop() { StopVisPlugin(); }

    // The order of these members matters. The folders exist before SetUp, so QUORVEL_HOME is set
    // when the host is initialized, and they go after TearDown has stopped the plug-in. The canvas
    // is built from canvasPicture and must follow it.
    TPluginFolders folders;
    QImage canvasPicture;
    TCanvas canvas{canvasPicture, [](const QRect&) {}};
};

TEST_F(VisHost, QueriesTheProjectsOwnPlugin)
{
    QueryVisPluginPath = folders.AddOwn("VisPlugins/default/SoniqueVisTemplates.svp");
    QueryVisPlugin();
    EXPECT_EQ(QueriedVisPluginName, "Quorvel Spectrum");
    EXPECT_EQ(QueriedVisPluginVersion, 1u);
    EXPECT_EQ(QueriedVisPluginFlags, vdWaveform | vdSpectrum);
}

// Each of these is queried as a library without the export and is never started.
TEST_F(VisHost, RefusesUnsoundPluginsAndPathsOutsideThePluginFolders)
{
    struct Case {
        const char* Why;
        std::string Path;
    };
    // The entries are built from top to bottom, and the path with ".." relies on it: it leads to
    // the copy in Elsewhere that an earlier entry made, so the file exists and its location is the
    // reason for the refusal.
    const Case cases[] = {
        {"no export", folders.AddProbe("VisPlugins", "vis_noexport.svp")},
        {"null record", folders.AddProbe("VisPlugins", "vis_norecord.svp")},
        {"record in unmapped memory", folders.AddProbe("VisPlugins", "vis_unmapped.svp")},
        {"name pointer into nowhere", folders.AddProbe("VisPlugins", "vis_badname.svp")},
        {"name without terminator", folders.AddProbe("VisPlugins", "vis_unterminated.svp")},
        {"null name", folders.AddProbe("VisPlugins", "vis_nullname.svp")},
        {"entry outside the library", folders.AddProbe("VisPlugins", "vis_stray.svp")},
        {"outside the plug-in folder", folders.AddProbe("Elsewhere", "vis_probe.svp")},
        {"not named *.svp", folders.AddProbe("VisPlugins", "vis_probe.svp", "vis_probe.so")},
        {"two folders deep", folders.AddProbe("VisPlugins/a/b", "vis_probe.svp")},
        {"through the plug-in folder and out", folders.Home().file("VisPlugins/../Elsewhere/vis_probe.svp")},
        {"missing file", folders.Home().file("VisPlugins/none.svp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        QueryVisPluginPath = c.Path;
        // Stale values on purpose: the checks then prove that a refused query clears name, version
        // and flags instead of leaving those of the plug-in before.
        QueriedVisPluginName = "old";
        QueriedVisPluginVersion = 7;
        QueriedVisPluginFlags = 7;
        QueryVisPlugin();
        EXPECT_EQ(QueriedVisPluginName, "");
        EXPECT_EQ(QueriedVisPluginVersion, 0u);
        EXPECT_EQ(QueriedVisPluginFlags, 0u);
        CurrentVisPluginPath = c.Path;
        StartVisPlugin();
        EXPECT_EQ(CurrentVisPluginInfo, nullptr);
        EXPECT_FALSE(VisPluginRunning());
    }
}

// One folder below VisPlugins is accepted, and so is the ending in capitals; the refusals above
// cover two folders and a different ending.
TEST_F(VisHost, LoadsFromADirectSubFolder)
{
    QueryVisPluginPath = folders.AddProbe("VisPlugins/probes", "vis_probe.svp", "Probe.SVP");
    QueryVisPlugin();
    EXPECT_EQ(QueriedVisPluginName, "Probe");
}

TEST_F(VisHost, FillsTheDataBlockAndHandsEveryNewPictureToTheGUIThread)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    // Opening the same path twice gives one loaded library, so this is the record that the host's
    // calls change. The test's handle keeps it readable after the host has stopped the plug-in.
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    VisBitmapWidth = 40;
    VisBitmapHeight = 30;
    StartVisPlugin();
    ASSERT_NE(CurrentVisPluginInfo, nullptr);
    EXPECT_EQ(CurrentVisPluginName, "Probe");
    EXPECT_EQ(probe.Initialized, 1);
    EXPECT_EQ(probe.OpenedFrom, VisIniFile());

    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 6; }));
    // The picture reached the target canvas: both marked corners, the rest black.
    EXPECT_EQ(canvas.Pixel(0, 0), 0x332211);
    // Render writes red in the high colour byte, Pixel returns it in the low one, so 0x00445566
    // reads as 0x665544. The probe marked element 29 * 40 + 39 = 1199, the last of the 40 by 30
    // picture.
    EXPECT_EQ(canvas.Pixel(39, 29), 0x665544);
    EXPECT_EQ(canvas.Pixel(20, 15), clBlack);
    // The first column to the right of the picture still has the white of SetUp, so drawing kept
    // to the picture's width.
    EXPECT_EQ(canvas.Pixel(40, 15), clWhite);
    Stop();

    // These fields are not atomic. The render thread writes them, so they are read only after
    // Stop.
    EXPECT_EQ(probe.Width, 40);
    EXPECT_EQ(probe.Height, 30);
    EXPECT_EQ(probe.Pitch, 40);
    const VisDataBlock& d = probe.Data;
    // Frames are numbered from 1, so the last block carries the number of renders.
    EXPECT_EQ(d.FrameCounter, static_cast<std::uint32_t>(probe.Renders.load()));
    EXPECT_EQ(d.Waveform[0][0], 127);  // 32767
    EXPECT_EQ(d.Waveform[1][0], 128);  // -32768
    EXPECT_EQ(d.Waveform[0][1], 255);  // -1
    EXPECT_EQ(d.Waveform[1][1], 1);    // 256
    EXPECT_EQ(d.Waveform[0][2], 0);    // silence
    EXPECT_EQ(d.Spectrum[0][0], 127);  // 1.0
    EXPECT_EQ(d.Spectrum[1][0], 127);
    EXPECT_EQ(d.Spectrum[0][1], 90);   // 0.5
    EXPECT_EQ(d.Spectrum[1][1], 90);
    EXPECT_EQ(d.Spectrum[0][2], 0);
    // Its settings went into "vis.ini", written whole.
    EXPECT_EQ(probe.Deinits, 0);
    // The plug-in was given a different file to append to. Its text ended up in vis.ini and the
    // working file is gone.
    EXPECT_NE(probe.SavedTo, VisIniFile());
    EXPECT_EQ(ReadAll(VisIniFile()), "[Probe]\r\nSaved=1\r\n");
    EXPECT_FALSE(FileExists(probe.SavedTo));
}

TEST_F(VisHost, APluginWithoutDataGetsZeroRowsAndAnUnclearedPicture)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_plain.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 3; }));
    Stop();
    // The probe reads the corner before marking it, so finding the mark shows that the pixels are
    // kept from frame to frame when vdClearPicture is not requested.
    EXPECT_EQ(probe.CornerBeforeRender, 0x00112233u);  // its own mark of the frame before
    const VisDataBlock& d = probe.Data;
    // One loop covers both tables: k runs over 512 waveform positions, while k % 2 and k / 2 reach
    // 256 spectrum bytes in each of two channels. For k = 5 that is Spectrum[1][2]. The OR is 0
    // only when each byte is 0.
    for (int k = 0; k < 512; ++k)
        ASSERT_EQ(d.Waveform[0][k] | d.Waveform[1][k] | d.Spectrum[k % 2][k / 2], 0) << k;
}

TEST_F(VisHost, APluginWithoutInitializeStaysLoadedWithAThreadThatEndedAtOnce)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_lazy.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    EXPECT_NE(CurrentVisPluginInfo, nullptr);
    // Running here means started and not yet stopped; it does not tell that frames are being
    // rendered.
    EXPECT_TRUE(VisPluginRunning());
    QCoreApplication::processEvents();
    Stop();
    EXPECT_EQ(probe.Renders, 0);
    EXPECT_EQ(CurrentVisPluginInfo, nullptr);
}

TEST_F(VisHost, StopsPromptlyWhileAPictureWaitsForTheGUIThread)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    // No events run: the first picture waits for the hand-over.
    while (probe.Renders == 0)
        std::this_thread::yield();
    const auto start = std::chrono::steady_clock::now();
    Stop();
    // Far below the two seconds that a stuck Render is granted, so the stop has to release the
    // waiting thread rather than run into that timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
    EXPECT_FALSE(VisPluginRunning());
    // The thread does not begin a second picture while the first is undelivered.
    EXPECT_EQ(probe.Renders, 1);
    QCoreApplication::processEvents();  // the queued hand-over finds nothing to draw
    EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
}

TEST_F(VisHost, RendersNoMoreFramesThanTheDisplayShows)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    QElapsedTimer clock;
    clock.start();
    StartVisPlugin();
    RunUntil([&] { return clock.elapsed() >= 300; });
    // Read before the clock, so time passing in between can only raise the bound. At 60 Hz, 300 ms
    // allow 18 pictures, and with the tolerance of 2 the limit is 20.
    const int renders = probe.Renders;
    const double shown = static_cast<double>(clock.elapsed()) * QGuiApplication::primaryScreen()->refreshRate() / 1000;
    Stop();
    EXPECT_GE(renders, 2);
    EXPECT_LE(renders, shown + 2);
}

TEST_F(VisHost, AFailingFrameIsSkipped)
{
    AudioFetchFFTData = FetchFailingOnce;
    FailingFetches = 0;
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 3; }));
    // The first call threw, so further calls prove that the exception cost one frame and did not
    // end the thread.
    EXPECT_GE(FailingFetches, 3);
}

TEST_F(VisHost, ARestartCountsFramesFromZero)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 5; }));
    Stop();
    // The test's handle keeps the library loaded across the stop, so Renders runs on while the
    // host's counter starts anew. With 6 renders before and 9 at the end, FrameCounter must be 3.
    const int before = probe.Renders;
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([&] { return probe.Renders >= before + 2; }));
    Stop();
    EXPECT_EQ(probe.Data.FrameCounter, static_cast<std::uint32_t>(probe.Renders - before));
}

TEST_F(VisHost, AResizeTakesEffectAfterTheNextPicture)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    VisBitmapWidth = 64;
    VisBitmapHeight = 48;
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 2; }));
    VisBitmapWidth = 100;
    VisBitmapHeight = 80;
    VisResizePending = true;
    // No events have run since the flag was set, so the GUI thread has had no chance to switch the
    // size.
    EXPECT_EQ(VisRenderWidth, 64);  // until a picture is drawn
    ASSERT_TRUE(RunUntil([] { return !VisResizePending; }));
    EXPECT_EQ(VisFrameBitmap.size(), QSize(100, 80));
    EXPECT_EQ(VisRenderWidth, 100);
    EXPECT_EQ(VisRenderPitch, 100);
    // The second of two further renders surely began after the switch, so the recorded width and
    // height come from a frame of the new size.
    const int frames = probe.Renders;
    ASSERT_TRUE(RunUntil([&] { return probe.Renders >= frames + 2; }));
    Stop();
    EXPECT_EQ(probe.Width, 100);
    EXPECT_EQ(probe.Height, 80);
}

TEST_F(VisHost, TheRenderAreaNeverReachesPastThePixelBuffer)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    VisBitmapWidth = 1600;
    VisBitmapHeight = 1200;
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 2; }));
    Stop();
    EXPECT_EQ(probe.Width, 1600);
    // The height is cut to the whole rows that fit, by integer division. The probe writes the last
    // pixel of the area it is given, which a greater height would place past the buffer.
    EXPECT_EQ(probe.Height, VisPixelBufferPixels / 1600);
}

TEST_F(VisHost, ClicksReachOnlyPluginsAboveVersionZero)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_plain.svp");
    TVisProbeState& plain = folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    // This plug-in does supply a Clicked entry, so its version 0 is what holds the click back.
    VisPluginClicked(3, 4, 1);
    EXPECT_EQ(plain.Clicks, 0);

    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    // Started while the plain probe still runs: a start takes the place of the plug-in before it
    // without a Stop in between.
    StartVisPlugin();
    VisPluginClicked(3, 4, 1);
    // No events run before this check, so the click must arrive within the call itself.
    EXPECT_EQ(probe.Clicks, 1);
    EXPECT_EQ(probe.ClickX, 3);
    EXPECT_EQ(probe.ClickY, 4);
    EXPECT_EQ(probe.ClickButtons, 1);
    Stop();
    VisPluginClicked(3, 4, 1);
    EXPECT_EQ(probe.Clicks, 1);
}

TEST_F(VisHost, TheDefaultPluginKeepsItsViewInVisIniBesideOtherSections)
{
    CurrentVisPluginPath = folders.AddOwn("VisPlugins/default/SoniqueVisTemplates.svp");
    // An unrelated section comes first in the file, to show that saving keeps it and puts the
    // plug-in's own section after it.
    ASSERT_TRUE(WriteTextLines(VisIniFile(), {"[Other]", "Key=1"}));
    StartVisPlugin();
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 3; }));
    VisPluginClicked(10, 10, 1);
    Stop();
    EXPECT_EQ(ReadAll(VisIniFile()), "[Other]\r\nKey=1\r\n[Quorvel Spectrum]\r\nView=1\r\n");
    StartVisPlugin();  // reads the view back and writes it unchanged
    Stop();
    EXPECT_EQ(ReadAll(VisIniFile()), "[Other]\r\nKey=1\r\n[Quorvel Spectrum]\r\nView=1\r\n");
}

// The older record ends after OpenSettings; what follows it in the plug-in's memory is other
// data, which is neither read as Deinit nor, for version 0, as Clicked.
TEST_F(VisHost, LoadsAnOlderRecordThatEndsAfterOpenSettings)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_older.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    QueryVisPluginPath = CurrentVisPluginPath;
    QueryVisPlugin();
    EXPECT_EQ(QueriedVisPluginName, "Older Probe");
    StartVisPlugin();
    ASSERT_NE(CurrentVisPluginInfo, nullptr);
    // In the plug-in's memory these two places hold 0x1234 and the address of abort. Null
    // therefore shows that CurrentVisPluginInfo is not the raw record, but one without the entries
    // that the older layout lacks.
    EXPECT_EQ(CurrentVisPluginInfo->Deinit, nullptr);
    EXPECT_EQ(CurrentVisPluginInfo->Clicked, nullptr);
    EXPECT_EQ(probe.OpenedFrom, VisIniFile());
    ASSERT_TRUE(RunUntil([] { return VisFrameCount() >= 3; }));
    VisPluginClicked(1, 1, 1);
    Stop();
    EXPECT_GE(probe.Renders, 3);
}

// Each fault the processor raises inside the plug-in's Render.
class VisHostFaults : public VisHost, public testing::WithParamInterface<int> {};

TEST_P(VisHostFaults, AFaultingFrameIsDroppedAndTenInARowStopThePlugin)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    TVisProbeState& probe = folders.VisProbe(CurrentVisPluginPath);
    probe.FaultSignal = GetParam();
    // One fault fewer than the limit, which the plug-in must survive. A faulting call does not
    // reach the increment of Renders, so that counter tells finished frames only.
    probe.FaultCalls = PluginFaultLimit - 1;
    StartVisPlugin();
    // Past the nine faults the pictures arrive again.
    ASSERT_TRUE(RunUntil([&] { return probe.Renders >= 3 && canvas.Pixel(0, 0) == 0x332211; }));
    EXPECT_TRUE(VisPluginRunning());
    probe.FaultCalls = 1000;
    // Set up before events run, because the message comes while RunUntil waits.
    Messages().Expect(ApplicationTitle(), CurrentVisPluginPath + " failed too often and was stopped.");
    ASSERT_TRUE(RunUntil([] { return !VisPluginRunning(); }));
    // Render takes one off FaultCalls for each fault, so with a limit of ten 990 remain. This also
    // shows that a good frame restarts the count: had the nine earlier faults still counted, a
    // single new one would have stopped the plug-in.
    EXPECT_EQ(probe.FaultCalls, 1000 - PluginFaultLimit);
    EXPECT_EQ(CurrentVisPluginInfo, nullptr);
    EXPECT_FALSE(probe.SavedTo.empty());  // stopped as usual, its settings kept
}

// sigabbrev_np leaves out the "SIG", so the test names end in SEGV, BUS, FPE and ILL.
INSTANTIATE_TEST_SUITE_P(Signals, VisHostFaults, testing::Values(SIGSEGV, SIGBUS, SIGFPE, SIGILL),
                         [](const testing::TestParamInfo<int>& info) { return std::string(sigabbrev_np(info.param)); });

// A Render that does not return: after PluginCallLimit the plug-in is given up, by a stop that
// waits until then or, with no stop, by the host itself while the GUI thread goes on. The thread
// is left inside, with the library loaded, no settings are asked of the busy plug-in, and one
// message names it.
TEST_F(VisHost, APluginWhoseRenderDoesNotReturnIsGivenUpInBoundedTimeWithOneMessage)
{
    const struct {
        const char* file;
        bool stop;
    } cases[] = {{"vis_stuck.svp", true}, {"vis_stuck_unstopped.svp", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp", c.file);
        // The test's own handle would keep the library loaded: it holds one only until the host has its own.
        void* handle = ::dlopen(CurrentVisPluginPath.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr);
        auto& probe = *reinterpret_cast<TVisProbeState* (*)()>(::dlsym(handle, "ProbeState"))();
        probe.Hold = true;
        StartVisPlugin();
        ::dlclose(handle);
        while (!probe.InRender)
            std::this_thread::yield();

        const auto start = std::chrono::steady_clock::now();
        Messages().Expect(ApplicationTitle(), CurrentVisPluginPath + " did not respond and was stopped.");
        if (c.stop)
            Stop();
        else
            while (VisPluginRunning() && std::chrono::steady_clock::now() - start < std::chrono::seconds(4))
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_GE(waited, PluginCallLimit - std::chrono::milliseconds(100));
        EXPECT_LT(waited, PluginCallLimit + std::chrono::seconds(1));
        EXPECT_FALSE(VisPluginRunning());
        EXPECT_EQ(CurrentVisPluginInfo, nullptr);
        EXPECT_TRUE(probe.SavedTo.empty());
        void* loaded = ::dlopen(CurrentVisPluginPath.c_str(), RTLD_NOW | RTLD_NOLOAD);
        EXPECT_NE(loaded, nullptr) << "unloaded while its code runs";

        // Let go, the thread left behind ends by itself and draws nothing.
        probe.Hold = false;
        RunUntil([&] { return probe.Renders >= 1 && !probe.InRender; });
        QCoreApplication::processEvents();
        EXPECT_EQ(canvas.Pixel(0, 0), clWhite);
        Messages().VerifyAndClear();
        if (loaded)
            ::dlclose(loaded);
    }
}

// Runs the calling thread's file access as an unprivileged user while it lives, so that file
// modes hold for a test run as root too.
class TUnprivilegedFiles {
public:
    // Root passes file mode checks, so only then is the identity switched. setfsuid acts on the
    // calling thread alone; other threads keep their access.
    TUnprivilegedFiles() : root_(::geteuid() == 0)
    {
        if (root_)
            ::setfsuid(65534);
    }
    ~TUnprivilegedFiles()
    {
        if (root_)
            ::setfsuid(0);
    }

private:
    bool root_;
};

// vis.ini is replaced only when its copy could be written and the old file read; otherwise one
// message names it and it stays as it was.
TEST_F(VisHost, VisIniThatCannotBeReplacedIsReportedOnceAndKeptWhole)
{
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    const std::string ini = VisIniFile();
    const std::string old = "[Other]\r\nKey=" + std::string(100, '1') + "\r\n";
    const std::string home = folders.Home().path();
    const std::string large = old + std::string(MaxOutsideTextFileSize, '1');
    struct Case {
        const char* Why;
        const std::string& Old;
        mode_t IniMode, FolderMode;
        rlim_t FileSizeLimit;
        std::string Message;
    };
    const Case cases[] = {
        {"unreadable", old, 0, 0777, RLIM_INFINITY, ini + ": it cannot be read"},
        {"no room for the copy in the folder", old, 0644, 0555, RLIM_INFINITY, ini + ": Permission denied"},
        {"full disk", old, 0644, 0777, 16, ini + ": No space left on device"},
        {"larger than its bound", large, 0644, 0777, RLIM_INFINITY, ini + ": File too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Why);
        ::chmod(home.c_str(), 0755);
        ::unlink(ini.c_str());
        ASSERT_TRUE(WriteFileAtomically(ini, c.Old));
        StartVisPlugin();
        ::chmod(ini.c_str(), c.IniMode);
        ::chmod(home.c_str(), c.FolderMode);
        Messages().Expect(ApplicationTitle(), "Cannot write the visualisation settings file " + c.Message);
        {
            TUnprivilegedFiles unprivileged;
            rlimit limit{};
            ::getrlimit(RLIMIT_FSIZE, &limit);
            const rlimit before = limit;
            limit.rlim_cur = c.FileSizeLimit;
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            ::setrlimit(RLIMIT_FSIZE, &limit);
            Stop();
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, previous);
        }
        Messages().VerifyAndClear();
        ::chmod(home.c_str(), 0755);
        ::chmod(ini.c_str(), 0644);
        EXPECT_EQ(ReadAll(ini), c.Old);
        std::size_t files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(home))
            ++files;
        EXPECT_EQ(files, 3u) << "vis.ini and the two plug-in folders, no copy left";
    }
}

// A tmpfs of SIZE bytes mounted on a folder while it lives, hiding what the folder holds.
class TSmallFileSystem {
public:
    TSmallFileSystem(const std::string& Folder, std::uintmax_t Size) : folder_(Folder)
    {
        mounted_ = ::mount("tmpfs", Folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + std::to_string(Size)).c_str()) == 0;
        error_ = mounted_ ? "" : std::strerror(errno);
    }
    ~TSmallFileSystem()
    {
        if (mounted_)
            ::umount2(folder_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    std::size_t BlockSize() const
    {
        struct statvfs fs {};
        ::statvfs(folder_.c_str(), &fs);
        return fs.f_bsize;
    }
    // Fills the file system with the file PATH until one block is left free.
    static void LeaveOneBlock(const std::string& Path)
    {
        const int fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        struct statvfs fs {};
        ::fstatvfs(fd, &fs);
        EXPECT_EQ(::ftruncate(fd, ::lseek(fd, 0, SEEK_END) - static_cast<off_t>(fs.f_bsize)), 0);
        ::close(fd);
        ::statvfs(Path.c_str(), &fs);
        EXPECT_EQ(fs.f_bavail, 1u);
    }

private:
    std::string folder_;
    bool mounted_;
    std::string error_;
};

// A plug-in that ignores its write errors cuts its settings when the disk fills while it writes
// them; its copy then never replaces vis.ini. With room again, its settings are written whole.
TEST_F(VisHost, ACopyCutByAFullFileSystemNeverReplacesVisIni)
{
    // The program folder on a file system with room for the probe and 64 KiB more.
    const std::string home = folders.Home().path();
    TSmallFileSystem disk(home, std::filesystem::file_size(std::string(PROBE_DIR) + "/vis_probe.svp") + (64 << 10));
    if (!disk.Mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (" << disk.Error() << "), so no file system fills up";
    CurrentVisPluginPath = folders.AddProbe("VisPlugins", "vis_probe.svp");
    folders.VisProbe(CurrentVisPluginPath);
    StartVisPlugin();
    ASSERT_TRUE(VisPluginRunning());
    const std::string ini = VisIniFile();
    // The old file ends ten bytes short of its block; the one block left takes its copy, so the
    // probe's settings are cut after ten bytes.
    const std::size_t block = disk.BlockSize();
    const std::string old = "[Other]\r\nKey=" + std::string(block - 10 - 15, '1') + "\r\n";
    ASSERT_EQ(old.size(), block - 10);
    ASSERT_TRUE(WriteFileAtomically(ini, old));
    TSmallFileSystem::LeaveOneBlock(home + "/filler");
    Messages().Expect(ApplicationTitle(), "Cannot write the visualisation settings file " + ini + ": No space left on device");
    Stop();
    Messages().VerifyAndClear();
    EXPECT_EQ(ReadAll(ini), old);
    EXPECT_FALSE(FileExists(TemporaryFileName(ini)));

    ::unlink((home + "/filler").c_str());
    StartVisPlugin();
    Stop();
    EXPECT_EQ(ReadAll(ini), old + "[Probe]\r\nSaved=1\r\n");
}

}  // namespace
