#include "plugins/SoniqueVisPlugin_API.h"

#include "audio/KestrovanAudioApi.h"
#include "platform/Conversions.h"
#include "platform/FaultGuard.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "plugins/PluginLibrary.h"
#include "plugins/SoniqueVisPluginRendering.h"

#include "platform/ui/Graphics.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

const VisPluginInfo* CurrentVisPluginInfo = nullptr;
std::string CurrentVisPluginName;
std::string CurrentVisPluginPath;
std::string QueryVisPluginPath;
std::string QueriedVisPluginName;
std::uint32_t QueriedVisPluginVersion = 0;
std::uint32_t QueriedVisPluginFlags = 0;
int VisBitmapWidth = 256, VisBitmapHeight = 256;
bool VisResizePending = false;
int VisRenderWidth = 0, VisRenderHeight = 0, VisRenderPitch = 0;
TCanvas* VisTargetCanvas = nullptr;
QImage VisFrameBitmap;
bool VisPluginResult = false;

namespace {

// How often the watchdog looks at a Render call under way.
constexpr std::chrono::milliseconds VisWatchdogInterval{100};

void StopWithdrawnVisPlugin(unsigned Generation, bool Faulted);

// Renders frame after frame until asked to end, no more often than the display shows pictures;
// each new picture waits for the GUI thread to copy it, unless the thread is asked to end
// meanwhile. The GUI thread learns of a waiting picture through an event descriptor its event
// loop watches; no Qt object is touched here.
// The thread keeps its own copy of the plug-in's record and of the pixel buffer's address, so
// that a thread left behind in a plug-in that does not return touches nothing of the host's. A
// watchdog on the GUI thread has the plug-in stopped once a Render call has not returned for
// PluginCallLimit.
class TSONIQUE_VIS_PLUGIN_Thread {
public:
    TSONIQUE_VIS_PLUGIN_Thread(bool Initialised, const VisPluginInfo& Info, std::uint32_t* Pixels, unsigned Generation,
                               std::chrono::nanoseconds FrameInterval)
        : info_(Info),
          pixels_(Pixels),
          generation_(Generation),
          frameInterval_(FrameInterval),
          wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
          notifier_(wake_, QSocketNotifier::Read),
          thread_([this, Initialised] { Execute(Initialised); })
    {
        QObject::connect(&notifier_, &QSocketNotifier::activated, [this] {
            std::uint64_t count;
            [[maybe_unused]] const ssize_t n = ::read(wake_, &count, sizeof count);
            DrawVisFrame();
        });
        QObject::connect(&watchdog_, &QTimer::timeout, [this] {
            if (!Unresponsive())
                return;
            watchdog_.stop();
            PostToGUIThread([generation = generation_] { StopWithdrawnVisPlugin(generation, false); });
        });
        watchdog_.start(VisWatchdogInterval);
    }
    ~TSONIQUE_VIS_PLUGIN_Thread()
    {
        Terminate();
        thread_.join();
        notifier_.setEnabled(false);
        ::close(wake_);
    }

    void Terminate()
    {
        std::lock_guard lock(mutex_);
        terminated_ = true;
        handed_.notify_all();
    }
    // Asks it to end and waits until it has, or until the Render call under way has run for
    // PluginCallLimit; False when it is still inside the plug-in.
    bool Finish()
    {
        Terminate();
        std::unique_lock lock(mutex_);
        const auto deadline = renderSince_.value_or(std::chrono::steady_clock::now()) + PluginCallLimit;
        return handed_.wait_until(lock, deadline, [this] { return finished_; });
    }
    // Lets a thread that did not finish run on by itself; the object is never freed.
    void Abandon()
    {
        notifier_.setEnabled(false);
        watchdog_.stop();
        thread_.detach();
    }
    // GUI thread: runs Copy while the thread waits with a new picture; False when none waits.
    bool TakeFrame(const std::function<void()>& Copy)
    {
        std::lock_guard lock(mutex_);
        if (!framePending_)
            return false;
        Copy();
        framePending_ = false;
        handed_.notify_all();
        return true;
    }
    std::uint32_t FrameCount() const { return frameCount_.load(std::memory_order_relaxed); }

private:
    void Execute(bool Initialised);
    void RenderVisFrame();
    bool Terminated()
    {
        std::lock_guard lock(mutex_);
        return terminated_;
    }
    void HandOver();
    void CountFault(bool Faulted);
    // Marks the thread inside Render, or out of it.
    void MarkInRender(bool Inside);
    // Inside Render for PluginCallLimit or longer.
    bool Unresponsive();
    // Sleeps until Time or until asked to end.
    void WaitUntil(std::chrono::steady_clock::time_point Time);

    const VisPluginInfo info_;
    std::uint32_t* const pixels_;
    const unsigned generation_;
    const std::chrono::nanoseconds frameInterval_;
    std::mutex mutex_;
    std::condition_variable handed_;
    bool terminated_ = false;
    bool finished_ = false;
    bool framePending_ = false;
    std::optional<std::chrono::steady_clock::time_point> renderSince_;  // while inside Render
    bool withdrawn_ = false;  // render thread only
    int faultsInRow_ = 0;     // render thread only
    std::atomic<std::uint32_t> frameCount_{0};
    TFFTData fft_{};
    TWaveData wave_{};
    VisDataBlock data_{};
    int wake_;
    QSocketNotifier notifier_;
    QTimer watchdog_;
    std::thread thread_;  // last: starts once the rest exists
};

// A black frame bitmap of the wanted size, and the render area that fits it.
void CreateVisFrameBitmap()
{
    VisFrameBitmap = QImage(std::max(VisBitmapWidth, 0), std::max(VisBitmapHeight, 0), QImage::Format_RGB32);
    VisFrameBitmap.fill(Qt::black);
    SetVisRenderSize(VisFrameBitmap.width(), VisFrameBitmap.height(), VisFrameBitmap.width());
}

void* VisLibrary = nullptr;
VisPluginInfo VisInfoCopy{};
bool VisInitialised = false;
std::unique_ptr<TSONIQUE_VIS_PLUGIN_Thread> VisThread;
unsigned VisThreadGeneration = 0;  // counts the starts
bool VisThreadRunning = false;
std::unique_ptr<std::uint32_t[]> VisPixelBuffer;
constexpr double SpectrumStep = 2.0, WaveformStep = 1.0;

// Render threads that did not finish in time, with their pixel buffers; kept for the run.
struct TAbandonedVisThread {
    TSONIQUE_VIS_PLUGIN_Thread* Thread;
    std::uint32_t* Pixels;
};
auto* const AbandonedVisThreads = new std::vector<TAbandonedVisThread>;

std::uint8_t SpectrumByte(float Value)
{
    const double root = Value > 0 ? std::min(std::sqrt(static_cast<double>(Value)), 1e6) : 0.0;
    return static_cast<std::uint8_t>(Round(root * 127) & 0xFF);
}

std::uint8_t WaveformByte(std::int16_t Sample) { return static_cast<std::uint8_t>(static_cast<std::uint16_t>(Sample) >> 8); }

// One display refresh: a picture shown more often is never seen.
std::chrono::nanoseconds DisplayFrameInterval()
{
    double hertz = 60;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() >= 1)
            hertz = std::min(screen->refreshRate(), 1000.0);
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / hertz));
}

void TSONIQUE_VIS_PLUGIN_Thread::Execute(bool Initialised)
{
    auto next = std::chrono::steady_clock::now();
    while (Initialised && !withdrawn_ && !Terminated()) {
        try {
            RenderVisFrame();
        } catch (...) {
        }
        // A late frame moves the schedule instead of rushing the next ones.
        next = std::max(next + frameInterval_, std::chrono::steady_clock::now());
        WaitUntil(next);
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    handed_.notify_all();
}

// After a run of faults the thread stops rendering and the GUI thread withdraws the plug-in.
void TSONIQUE_VIS_PLUGIN_Thread::CountFault(bool Faulted)
{
    faultsInRow_ = Faulted ? faultsInRow_ + 1 : 0;
    if (faultsInRow_ < PluginFaultLimit)
        return;
    withdrawn_ = true;
    const unsigned generation = generation_;
    PostToGUIThread([generation] { StopWithdrawnVisPlugin(generation, true); });
}

void TSONIQUE_VIS_PLUGIN_Thread::MarkInRender(bool Inside)
{
    std::lock_guard lock(mutex_);
    renderSince_.reset();
    if (Inside)
        renderSince_ = std::chrono::steady_clock::now();
}

bool TSONIQUE_VIS_PLUGIN_Thread::Unresponsive()
{
    std::lock_guard lock(mutex_);
    return renderSince_ && std::chrono::steady_clock::now() - *renderSince_ >= PluginCallLimit;
}

void TSONIQUE_VIS_PLUGIN_Thread::WaitUntil(std::chrono::steady_clock::time_point Time)
{
    std::unique_lock lock(mutex_);
    handed_.wait_until(lock, Time, [this] { return terminated_; });
}

void TSONIQUE_VIS_PLUGIN_Thread::RenderVisFrame()
{
    const VisPluginInfo* info = &info_;
    AudioFetchFFTData(fft_);
    AudioFetchWaveData(wave_);
    data_.FrameCounter = frameCount_.fetch_add(1, std::memory_order_relaxed) + 1;
    if (info->RequiredData & vdWaveform)
        for (int k = 0; k < 512; ++k) {
            const auto i = static_cast<std::size_t>(Round(k * WaveformStep));
            data_.Waveform[0][k] = WaveformByte(wave_[2 * i]);
            data_.Waveform[1][k] = WaveformByte(wave_[2 * i + 1]);
        }
    if (info->RequiredData & vdSpectrum)
        for (int k = 0; k < 256; ++k) {
            const std::uint8_t b = SpectrumByte(fft_[static_cast<std::size_t>(Round(k * SpectrumStep))]);
            data_.Spectrum[0][k] = b;
            data_.Spectrum[1][k] = b;
        }
    if (info->RequiredData & vdClearPicture)
        for (int y = 0; y < VisRenderHeight; ++y)
            std::fill_n(pixels_ + static_cast<std::size_t>(y) * VisRenderPitch, VisRenderWidth, 0u);
    if (!info->Render)
        return;
    std::int32_t result = 0;
    auto render = [&] { result = info->Render(pixels_, VisRenderWidth, VisRenderHeight, VisRenderPitch, &data_); };
    MarkInRender(true);
    const bool completed = RunGuarded(render);
    MarkInRender(false);
    CountFault(!completed);
    // A frame whose Render faulted is dropped.
    if (completed && (result & 0xFF) == 1)
        HandOver();
}

void TSONIQUE_VIS_PLUGIN_Thread::HandOver()
{
    std::unique_lock lock(mutex_);
    if (terminated_)
        return;
    framePending_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(wake_, &one, sizeof one);
    handed_.wait(lock, [this] { return !framePending_ || terminated_; });
    framePending_ = false;
}

// The plug-in's record when it is sound: readable, a terminated name, every entry inside
// the library. Older plug-ins' records end after OpenSettings: Clicked is read only when it
// may be called (Version above 0), Deinit never.
bool CheckedVisPluginInfo(TQueryModule Query, VisPluginInfo& Info, std::string& Name)
{
    const auto* record = static_cast<const unsigned char*>(static_cast<const void*>(Query()));
    Info = {};
    return record && ReadPluginMemory(record, &Info, offsetof(VisPluginInfo, Deinit)) &&
           (Info.Version == 0 ||
            ReadPluginMemory(record + offsetof(VisPluginInfo, Clicked), &Info.Clicked, sizeof Info.Clicked)) &&
           ReadPluginText(Info.PluginName, Name) &&
           PluginOwnsEntries(reinterpret_cast<const void*>(Query), Info.Initialize, Info.Render, Info.SaveSettings,
                             Info.OpenSettings, Info.Clicked);
}

// "*.svp", any letter case.
bool IsVisPluginFileName(const std::string& FileName) { return UpperCase(ExtractFileExt(FileName)) == ".SVP"; }

// A thread left inside the plug-in may still run its code: the library stays loaded and its
// settings are not asked for.
void AbandonVisPlugin()
{
    VisInitialised = false;
    VisLibrary = nullptr;
    CurrentVisPluginInfo = nullptr;
    CurrentVisPluginName.clear();
}

// The plug-in of that start faulted too often or did not return: it is stopped as the window's
// close button does, unless it was stopped or restarted meanwhile. The stop tells of a plug-in
// that did not return.
void StopWithdrawnVisPlugin(unsigned Generation, bool Faulted)
{
    if (!VisThreadRunning || Generation != VisThreadGeneration)
        return;
    const std::string path = CurrentVisPluginPath;
    if (SoniqueVisPluginRenderingForm && SoniqueVisPluginRenderingForm->isVisible())
        SoniqueVisPluginRenderingForm->VisExCloseWindowButtonClick(nullptr);
    else
        StopVisPlugin();
    if (Faulted)
        ReportWithdrawnPlugin(path);
}

void* OpenVisPluginLibrary(const std::string& Path)
{
    return OpenPluginLibrary(Path, PluginFolders("VisPlugins"), IsVisPluginFileName);
}

TQueryModule QueryModuleOf(void* Library)
{
    return reinterpret_cast<TQueryModule>(PluginSymbol(Library, "QueryModule"));
}

// Error names the file and says why.
void ReportVisIniNotWritten(const std::string& Error)
{
    MessageDlg(ApplicationTitle(), "Cannot write the visualisation settings file " + Error, TMessageKind::mkError);
}

// A plug-in that ignores its write errors leaves a cut file once its file system is full, so a
// file written there may be cut.
bool NoFreeBlockLeft(const std::string& Path)
{
    struct statvfs fs {};
    return ::statvfs(Path.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

// The plug-in writes its settings into a copy of "vis.ini", which then replaces the file. A
// file that exists but cannot be read, and a copy that may be cut or is too large, never
// replace it.
void SaveVisSettings(void (*Save)(const char*))
{
    if (ProgramFolderMissing())
        return;
    const std::string ini = VisIniFile();
    const auto fail = [&ini](int error) { ReportVisIniNotWritten(ini + ": " + std::strerror(error)); };
    std::string before;
    const TextReadResult read = ReadFileBytes(ini, before, MaxOutsideTextFileSize);
    if (read == TextReadResult::TooLarge)
        return fail(EFBIG);
    if (read == TextReadResult::Unreadable)
        return ReportVisIniNotWritten(ini + ": it cannot be read");
    // The scratch copy is the file's one temporary, so a kill leaves at most it and the
    // atomic replacement below removes it.
    const std::string temp = TemporaryFileName(ini);
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return fail(errno);
    errno = 0;
    const bool copied = ::write(fd, before.data(), before.size()) == static_cast<ssize_t>(before.size());
    const int copyError = errno != 0 ? errno : ENOSPC;  // a short write is a full disk
    ::close(fd);
    std::string after;
    if (!copied) {
        fail(copyError);
    } else {
        Save(temp.c_str());
        const TextReadResult copy = ReadFileBytes(temp, after, MaxOutsideTextFileSize);
        std::string error;
        if (copy == TextReadResult::TooLarge) {
            fail(EFBIG);
        } else if (copy == TextReadResult::Ok && (after != before || read == TextReadResult::Missing)) {
            if (NoFreeBlockLeft(temp))
                fail(ENOSPC);
            else if (!WriteFileAtomically(ini, after, &error))
                ReportVisIniNotWritten(error);
        }
    }
    ::unlink(temp.c_str());
}

}  // namespace

std::string VisIniFile() { return JoinPath(ProgramFolder(), "vis.ini"); }

std::uint32_t VisFrameCount() { return VisThread ? VisThread->FrameCount() : 0; }

bool LoadVisPlugin()
{
    UnloadVisPlugin();
    VisLibrary = OpenVisPluginLibrary(CurrentVisPluginPath);
    const TQueryModule query = QueryModuleOf(VisLibrary);
    std::string name;
    if (!query || !CheckedVisPluginInfo(query, VisInfoCopy, name)) {
        ClosePluginLibrary(VisLibrary);
        VisLibrary = nullptr;
        CurrentVisPluginInfo = nullptr;
        return VisPluginResult = false;
    }
    CurrentVisPluginName = name;
    VisInfoCopy.PluginName = CurrentVisPluginName.c_str();  // the name as it was read
    CurrentVisPluginInfo = &VisInfoCopy;
    return VisPluginResult = true;
}

void QueryVisPlugin()
{
    void* library = OpenVisPluginLibrary(QueryVisPluginPath);
    const TQueryModule query = QueryModuleOf(library);
    VisPluginInfo info{};
    std::string name;
    if (query && CheckedVisPluginInfo(query, info, name)) {
        QueriedVisPluginName = name;
        QueriedVisPluginVersion = info.Version;
        QueriedVisPluginFlags = info.RequiredData;
    } else {
        QueriedVisPluginName.clear();
        QueriedVisPluginVersion = 0;
        QueriedVisPluginFlags = 0;
    }
    ClosePluginLibrary(library);
}

bool InitVisPlugin()
{
    if (VisInitialised || !CurrentVisPluginInfo || !CurrentVisPluginInfo->Initialize)
        return VisPluginResult = false;
    if (CurrentVisPluginInfo->OpenSettings)
        CurrentVisPluginInfo->OpenSettings(VisIniFile().c_str());
    CurrentVisPluginInfo->Initialize();
    VisInitialised = true;
    return VisPluginResult = true;
}

void UnloadVisPlugin()
{
    if (VisLibrary) {
        if (VisInitialised && CurrentVisPluginInfo && CurrentVisPluginInfo->SaveSettings)
            SaveVisSettings(CurrentVisPluginInfo->SaveSettings);
        ClosePluginLibrary(VisLibrary);
    }
    VisInitialised = false;
    VisLibrary = nullptr;
    CurrentVisPluginInfo = nullptr;
    CurrentVisPluginName.clear();
}

void SetVisRenderSize(int Width, int Height, int Pitch)
{
    // The area never reaches past the pixel buffer.
    VisRenderWidth = std::clamp(Width, 0, VisPixelBufferPixels);
    VisRenderPitch = std::clamp(Pitch, VisRenderWidth, VisPixelBufferPixels);
    VisRenderHeight = std::clamp(Height, 0, VisRenderPitch > 0 ? VisPixelBufferPixels / VisRenderPitch : 0);
}

void StartVisPlugin()
{
    StopVisPlugin();
    if (!LoadVisPlugin())
        return;
    InitVisPlugin();
    VisPixelBuffer = std::make_unique<std::uint32_t[]>(VisPixelBufferPixels);
    CreateVisFrameBitmap();
    VisThread = std::make_unique<TSONIQUE_VIS_PLUGIN_Thread>(VisInitialised, *CurrentVisPluginInfo,
                                                             VisPixelBuffer.get(), ++VisThreadGeneration,
                                                             DisplayFrameInterval());
    VisThreadRunning = true;
}

void StopVisPlugin()
{
    if (!VisThreadRunning)
        return;
    // A waiting hand-over is dropped. The user is told of a plug-in left inside Render once,
    // after the operation under way.
    if (VisThread->Finish()) {
        VisThread.reset();
        VisPixelBuffer.reset();
        UnloadVisPlugin();
    } else {
        VisThread->Abandon();
        AbandonedVisThreads->push_back({VisThread.release(), VisPixelBuffer.release()});
        AbandonVisPlugin();
        PostToGUIThread([path = CurrentVisPluginPath] { ReportUnresponsivePlugin(path); });
    }
    VisFrameBitmap = QImage();
    VisThreadRunning = false;
}

bool VisPluginRunning() { return VisThreadRunning; }

void VisPluginClicked(int X, int Y, int Buttons)
{
    if (VisLibrary && CurrentVisPluginInfo && CurrentVisPluginInfo->Clicked && CurrentVisPluginInfo->Version > 0)
        CurrentVisPluginInfo->Clicked(X, Y, Buttons);
}

void DrawVisFrame()
{
    if (!VisThread)
        return;
    VisThread->TakeFrame([] {
        const int rows = std::min(VisRenderHeight, VisFrameBitmap.height());
        const int width = std::min(VisRenderWidth, VisFrameBitmap.width());
        for (int y = 0; y < rows; ++y) {
            const std::uint32_t* from = VisPixelBuffer.get() + static_cast<std::size_t>(y) * VisRenderPitch;
            auto* to = reinterpret_cast<std::uint32_t*>(VisFrameBitmap.scanLine(y));
            for (int x = 0; x < width; ++x)
                to[x] = from[x] | 0xFF000000u;
        }
        if (VisTargetCanvas)
            VisTargetCanvas->Draw(0, 0, VisFrameBitmap);
        if (VisResizePending) {
            CreateVisFrameBitmap();
            VisResizePending = false;
        }
    });
}

void InitializeVisPluginHost()
{
    VisThreadRunning = false;
    VisBitmapWidth = 256;
    VisBitmapHeight = 256;
}
