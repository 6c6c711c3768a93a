// Tracker modules (XM, MOD, S3M, IT, MTM, UMX and the rest libopenmpt knows), rendered at
// 44100 Hz stereo.
#include "platform/audiolib/Decoder.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>

namespace audiolib {
namespace {

constexpr int ModuleRate = 44100;
constexpr std::int64_t MaxModuleBytes = 256 << 20;

// Owns the libopenmpt handle and frees it on destruction. The library renders at the rate it is
// asked for, so length, reading and seeking must all use ModuleRate to agree on what a frame is.
class TModuleDecoder : public TDecoder {
public:
    explicit TModuleDecoder(openmpt_module* module) : module_(module)
    {
        rate_ = ModuleRate;
        channels_ = 2;
        // The library gives seconds, so 2.5 seconds become 110250 frames.
        length_ = static_cast<std::int64_t>(std::llround(openmpt_module_get_duration_seconds(module_) * ModuleRate));
    }
    ~TModuleDecoder() override { openmpt_module_destroy(module_); }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        return openmpt_module_read_interleaved_stereo(module_, ModuleRate, count, frames);
    }
    bool Seek(std::int64_t frame) override
    {
        openmpt_module_set_position_seconds(module_, static_cast<double>(frame) / ModuleRate);
        return true;
    }

private:
    openmpt_module* module_;
};

bool ProbeModule(const TSourceFile& file)
{
    const auto& h = file.Head();
    // The head may be only part of the file, so the full size is passed beside it. Only a definite
    // success counts; a reply that more data are needed is a refusal.
    int result = openmpt_probe_file_header(OPENMPT_PROBE_FILE_HEADER_FLAGS_DEFAULT, h.data(), h.size(),
                                           static_cast<std::uint64_t>(file.Size()), nullptr, nullptr, nullptr,
                                           nullptr, nullptr, nullptr);
    return result == OPENMPT_PROBE_FILE_HEADER_RESULT_SUCCESS;
}

std::unique_ptr<TDecoder> OpenModule(std::unique_ptr<TSourceFile> file)
{
    // The whole file is loaded into memory, so its size is capped at 268435456 bytes.
    if (file->Size() <= 0 || file->Size() > MaxModuleBytes)
        return nullptr;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(file->Size()));
    if (file->ReadAt(0, bytes.data(), bytes.size()) != bytes.size())
        return nullptr;
    // libopenmpt lets the input be discarded once the module exists, so the bytes and the file can
    // both go when this returns.
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!module)
        return nullptr;
    return std::make_unique<TModuleDecoder>(module);
}

}  // namespace

extern const TDecoderFormat ModuleFormat {"tracker module", TDecoderFamily::dfModule, ProbeModule, OpenModule};

}  // namespace audiolib
