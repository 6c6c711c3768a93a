#include "platform/audiolib/CDAudio.h"

#include "platform/audiolib/Error.h"
#include "platform/audiolib/bass.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace audiolib {
namespace {

constexpr std::int64_t FramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4;  // 588

struct TDiscCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
using TDisc = std::unique_ptr<CdIo_t, TDiscCloser>;

TDisc OpenDisc(const std::string& drive)
{
    static std::once_flag quiet;
    std::call_once(quiet, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
    std::string name = drive;
    if (name.empty()) {
        char* found = cdio_get_default_device(nullptr);
        if (!found)
            return nullptr;
        name = found;
        free(found);
    }
    bool cue = name.size() > 4 && strcasecmp(name.c_str() + name.size() - 4, ".cue") == 0;
    return TDisc(cdio_open(name.c_str(), cue ? DRIVER_BINCUE : DRIVER_UNKNOWN));
}

bool HasDisc(CdIo_t* disc)
{
    return disc && cdio_get_first_track_num(disc) != CDIO_INVALID_TRACK && cdio_get_num_tracks(disc) > 0 &&
           cdio_get_num_tracks(disc) != CDIO_INVALID_TRACK;
}

// The disc, or null with the error code for a missing drive, disc or audio track.
TDisc OpenAudioTrack(const std::string& drive, int track)
{
    TDisc disc = OpenDisc(drive);
    if (!HasDisc(disc.get()))
        return Fail(BASS_ERROR_NOCD, nullptr);
    int first = cdio_get_first_track_num(disc.get());
    if (track < first || track >= first + cdio_get_num_tracks(disc.get()))
        return Fail(BASS_ERROR_CDTRACK, nullptr);
    if (cdio_get_track_format(disc.get(), static_cast<track_t>(track)) != TRACK_FORMAT_AUDIO)
        return Fail(BASS_ERROR_NOTAUDIO, nullptr);
    return disc;
}

class TCDTrackDecoder : public TDecoder {
public:
    TCDTrackDecoder(TDisc disc, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia, lsn_t first, lsn_t last)
        : disc_(std::move(disc)), drive_(drive), paranoia_(paranoia), first_(first), last_(last)
    {
        rate_ = 44100;
        channels_ = 2;
        length_ = (last_ - first_ + 1) * FramesPerSector;
        Seek(0);
    }
    ~TCDTrackDecoder() override
    {
        cdio_paranoia_free(paranoia_);
        cdio_cddap_close_no_free_cdio(drive_);
    }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        std::size_t done = 0;
        while (done < count) {
            if (skip_ >= FramesPerSector) {
                if (next_ > last_)
                    break;
                const std::int16_t* sector = cdio_paranoia_read(paranoia_, nullptr);
                if (!sector)
                    break;
                std::memcpy(sector_, sector, sizeof sector_);
                ++next_;
                skip_ = 0;
            }
            auto take = static_cast<std::size_t>(std::min<std::int64_t>(FramesPerSector - skip_,
                                                                        static_cast<std::int64_t>(count - done)));
            std::memcpy(frames + done * 2, sector_ + skip_ * 2, take * 4);
            skip_ += static_cast<std::int64_t>(take);
            done += take;
        }
        return done;
    }
    bool Seek(std::int64_t frame) override
    {
        next_ = first_ + static_cast<lsn_t>(frame / FramesPerSector);
        cdio_paranoia_seek(paranoia_, next_, SEEK_SET);
        skip_ = FramesPerSector;
        // Within the sector: read it and skip the frames before the target.
        std::int64_t within = frame % FramesPerSector;
        if (within > 0) {
            std::int16_t discard[FramesPerSector * 2];
            Read(discard, static_cast<std::size_t>(within));
        }
        return true;
    }

private:
    TDisc disc_;
    cdrom_drive_t* drive_;
    cdrom_paranoia_t* paranoia_;
    lsn_t first_, last_;
    lsn_t next_ = 0;                          // next sector to read
    std::int64_t skip_ = FramesPerSector;     // frames of sector_ already used
    std::int16_t sector_[FramesPerSector * 2] {};
};

}  // namespace

bool TCDAudio::InDrive() const
{
    return HasDisc(OpenDisc(drive_).get());
}

std::string TCDAudio::CDDBId() const
{
    TDisc disc = OpenDisc(drive_);
    if (!HasDisc(disc.get()))
        return Fail(BASS_ERROR_NOCD, std::string());
    int first = cdio_get_first_track_num(disc.get());
    int tracks = cdio_get_num_tracks(disc.get());
    auto seconds = [&](int track) { return (cdio_get_track_lsn(disc.get(), static_cast<track_t>(track)) + 150) / 75; };
    unsigned sum = 0;
    std::string offsets;
    for (int t = first; t < first + tracks; ++t) {
        for (int s = seconds(t); s > 0; s /= 10)
            sum += static_cast<unsigned>(s % 10);
        offsets += ' ';
        offsets += std::to_string(cdio_get_track_lsn(disc.get(), static_cast<track_t>(t)) + 150);
    }
    int total = seconds(CDIO_CDROM_LEADOUT_TRACK) - seconds(first);
    char id[64];
    std::snprintf(id, sizeof id, "%08x %d", ((sum % 0xFF) << 24) | (static_cast<unsigned>(total) << 8) | static_cast<unsigned>(tracks),
                  tracks);
    std::string result = id;
    result += offsets;
    result += ' ';
    result += std::to_string(seconds(CDIO_CDROM_LEADOUT_TRACK));
    return result;
}

std::int64_t TCDAudio::TrackLengthMs(int track) const
{
    TDisc disc = OpenAudioTrack(drive_, track);
    if (!disc)
        return -1;
    auto t = static_cast<track_t>(track);
    std::int64_t sectors = cdio_get_track_last_lsn(disc.get(), t) - cdio_get_track_lsn(disc.get(), t) + 1;
    return sectors * 1000 / 75;
}

std::unique_ptr<TDecoder> TCDAudio::OpenTrack(int track) const
{
    TDisc disc = OpenAudioTrack(drive_, track);
    if (!disc)
        return nullptr;
    cdrom_drive_t* drive = cdio_cddap_identify_cdio(disc.get(), CDDA_MESSAGE_FORGETIT, nullptr);
    if (!drive)
        return Fail(BASS_ERROR_NOCD, nullptr);
    if (cdio_cddap_open(drive) != 0) {
        cdio_cddap_close_no_free_cdio(drive);
        return Fail(BASS_ERROR_NOCD, nullptr);
    }
    cdrom_paranoia_t* paranoia = cdio_paranoia_init(drive);
    if (!paranoia) {
        cdio_cddap_close_no_free_cdio(drive);
        return Fail(BASS_ERROR_NOCD, nullptr);
    }
    cdio_paranoia_modeset(paranoia, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
    auto t = static_cast<track_t>(track);
    lsn_t first = cdio_cddap_track_firstsector(drive, t);
    lsn_t last = cdio_cddap_track_lastsector(drive, t);
    if (first < 0 || last < first) {
        cdio_paranoia_free(paranoia);
        cdio_cddap_close_no_free_cdio(drive);
        return Fail(BASS_ERROR_CDTRACK, nullptr);
    }
    return std::make_unique<TCDTrackDecoder>(std::move(disc), drive, paranoia, first, last);
}

}  // namespace audiolib
