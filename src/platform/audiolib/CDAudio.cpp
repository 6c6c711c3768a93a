/*
 * Opens a drive or a disc image through libcdio, answers questions about its tracks and builds a
 * decoder over one of them. The queries close the disc before they return, while OpenTrack hands
 * it to the decoder, which keeps it for life. In the decoder a reader thread fills a ring of
 * frames from the disc and Read empties it. One mutex guards the ring and its counters, and one
 * condition variable signals new data, new room, seeks and the stop. The thread must be joined
 * before the libcdio handles are freed.
 */
#include "platform/audiolib/CDAudio.h"

#include "platform/audiolib/Error.h"
#include "platform/audiolib/bass.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

namespace audiolib {
namespace {

// A frame here is one left and one right 16-bit sample, 4 bytes; 75 sectors of 588 frames make one
// second.
constexpr std::int64_t FramesPerSector = CDIO_CD_FRAMESIZE_RAW / 4;  // 588

struct TDiscCloser {
    void operator()(CdIo_t* p) const { cdio_destroy(p); }
};
using TDisc = std::unique_ptr<CdIo_t, TDiscCloser>;

TDisc OpenDisc(const std::string& drive)
{
    static std::once_flag quiet;
    // The log handler is shared by the whole process, so it is replaced once; the empty one drops
    // libcdio's messages.
    std::call_once(quiet, [] { cdio_log_set_handler([](cdio_log_level_t, const char*) {}); });
    std::string name = drive;
    if (name.empty()) {
        char* found = cdio_get_default_device(nullptr);
        if (!found)
            return nullptr;
        name = found;
        // libcdio allocates the device name with malloc and leaves it to the caller to free.
        free(found);
    }
    // The length test keeps the pointer to the last four characters inside the string; "a.cue"
    // passes, and so does "A.CUE".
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
    // With first 1 and 12 tracks, 1 to 12 pass and 13 fails. This must come before the casts to
    // track_t, which would cut a larger number down to a wrong track.
    if (track < first || track >= first + cdio_get_num_tracks(disc.get()))
        return Fail(BASS_ERROR_CDTRACK, nullptr);
    if (cdio_get_track_format(disc.get(), static_cast<track_t>(track)) != TRACK_FORMAT_AUDIO)
        return Fail(BASS_ERROR_NOTAUDIO, nullptr);
    return disc;
}

// Reads the track on a thread of its own into a ring a few seconds ahead, so that a slow or
// retrying drive never holds up the mixing pass: Read takes what is there and reports a stall
// while the reader has not caught up.
class TCDTrackDecoder : public TDecoder {
public:
    // Takes over the disc, the drive and the paranoia handle. The thread starts last, once next_
    // and length_ are set, because it uses the fields at once.
    TCDTrackDecoder(TDisc disc, cdrom_drive_t* drive, cdrom_paranoia_t* paranoia, lsn_t first, lsn_t last)
        : disc_(std::move(disc)), drive_(drive), paranoia_(paranoia), first_(first), last_(last), ring_(RingFrames * 2)
    {
        rate_ = 44100;
        channels_ = 2;
        length_ = (last_ - first_ + 1) * FramesPerSector;
        next_ = first_;
        reader_ = std::thread(&TCDTrackDecoder::ReadAhead, this);
        // Playing starts with the ring full, or with what the drive gives while it spins up.
        WaitForData(std::min<std::int64_t>(length_, RingFrames), std::chrono::seconds(5));
    }
    ~TCDTrackDecoder() override
    {
        {
            // Setting the flag under the mutex keeps the reader from missing it between testing
            // its condition and going to sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        reader_.join();
        // The paranoia handle works on the drive, so it goes first. The drive is closed without
        // freeing the CdIo_t under it, which disc_ owns and destroys afterwards.
        cdio_paranoia_free(paranoia_);
        cdio_cddap_close_no_free_cdio(drive_);
    }
    std::size_t Read(std::int16_t* frames, std::size_t count) override
    {
        std::lock_guard lock(mutex_);
        auto take = static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(count), held_));
        for (std::size_t i = 0; i < take; ++i) {
            std::size_t at = (start_ + i) % RingFrames;
            frames[i * 2] = ring_[at * 2];
            frames[i * 2 + 1] = ring_[at * 2 + 1];
        }
        start_ = (start_ + take) % RingFrames;
        held_ -= static_cast<std::int64_t>(take);
        position_ += static_cast<std::int64_t>(take);
        // The frames taken left room in the ring, which the reader may be waiting for.
        changed_.notify_all();
        return take;
    }
    bool Stalled() const override
    {
        std::lock_guard lock(mutex_);
        return held_ == 0 && !readerEnded_;
    }
    bool Seek(std::int64_t frame) override
    {
        {
            std::lock_guard lock(mutex_);
            // The ring already starts at this frame, so a seek to 0 on a new decoder keeps what
            // the constructor waited for.
            if (frame == position_)
                return true;
            position_ = frame;
            // Frame 1000 is in sector 1 of the track, 412 frames in (1000 = 588 + 412), so the
            // reader starts there and drops 412 frames. A seek to length_ puts next_ past last_,
            // and the reader ends at once.
            next_ = first_ + static_cast<lsn_t>(frame / FramesPerSector);
            skip_ = frame % FramesPerSector;
            start_ = 0;
            held_ = 0;
            readerEnded_ = false;
            // Tells the reader that a sector it is reading right now belongs to the old position.
            ++generation_;
        }
        changed_.notify_all();
        WaitForData(std::min<std::int64_t>(length_ - frame, 44100), std::chrono::seconds(1));
        return true;
    }

private:
    static constexpr std::size_t RingFrames = 75 * 4 * FramesPerSector;  // four seconds

    // Returns when enough frames are held, the reader has ended or the time is up, without telling
    // which. It locks the mutex itself, so the caller must not hold it.
    void WaitForData(std::int64_t frames, std::chrono::seconds limit)
    {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, limit, [&] { return held_ >= frames || readerEnded_; });
    }

    // Holds the mutex except while it works on the drive, so Read and Seek do not wait for a slow
    // sector.
    void ReadAhead()
    {
        // Differs from the starting generation_ of 0, so the first pass seeks to the track's
        // start.
        std::uint64_t seekedFor = ~std::uint64_t(0);
        std::unique_lock lock(mutex_);
        for (;;) {
            // Wakes for a stop or for room for a whole sector, that is with at most 175812 of the
            // 176400 frames held. After the end it sleeps on until Seek clears readerEnded_.
            changed_.wait(lock, [&] {
                return stop_ || (!readerEnded_ && held_ + FramesPerSector <= static_cast<std::int64_t>(RingFrames));
            });
            if (stop_)
                return;
            if (next_ > last_) {
                readerEnded_ = true;
                changed_.notify_all();
                continue;
            }
            const std::uint64_t generation = generation_;
            const lsn_t sector = next_;
            lock.unlock();
            // Reads follow on from one another, so the drive is positioned again only after a
            // seek.
            if (seekedFor != generation)
                cdio_paranoia_seek(paranoia_, sector, SEEK_SET);
            seekedFor = generation;
            const std::int16_t* data = cdio_paranoia_read(paranoia_, nullptr);
            lock.lock();
            // Seek has already set next_ and skip_ for the new target, so this sector is dropped
            // without touching them.
            if (generation != generation_)
                continue;  // a seek came in meanwhile
            if (!data) {
                readerEnded_ = true;
            } else {
                for (std::int64_t f = skip_; f < FramesPerSector; ++f) {
                    // Worked out from start_ and held_ under the lock again, since Read may have
                    // moved both during the disc read.
                    std::size_t at = (start_ + static_cast<std::size_t>(held_)) % RingFrames;
                    ring_[at * 2] = data[f * 2];
                    ring_[at * 2 + 1] = data[f * 2 + 1];
                    ++held_;
                }
                skip_ = 0;
                ++next_;
            }
            changed_.notify_all();
        }
    }

    TDisc disc_;
    cdrom_drive_t* drive_;
    cdrom_paranoia_t* paranoia_;  // the reader's alone once it runs
    const lsn_t first_, last_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::int16_t> ring_;
    std::size_t start_ = 0;        // ring index of the next frame Read gives
    std::int64_t held_ = 0;        // frames in the ring
    std::int64_t position_ = 0;    // track frame of the next frame Read gives
    lsn_t next_;                   // next sector the reader reads
    std::int64_t skip_ = 0;        // frames of that sector before the seek target
    std::uint64_t generation_ = 0; // counts seeks
    bool readerEnded_ = false;     // the last sector was read, or the drive failed
    bool stop_ = false;
    std::thread reader_;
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
    // Sectors are counted from 150 before sector 0, two seconds at 75 a second, so a track at
    // sector 0 starts at second 2.
    auto seconds = [&](int track) { return (cdio_get_track_lsn(disc.get(), static_cast<track_t>(track)) + 150) / 75; };
    unsigned sum = 0;
    std::string offsets;
    for (int t = first; t < first + tracks; ++t) {
        // Adds up the decimal digits of the start time: 135 seconds gives 1 + 3 + 5 = 9.
        for (int s = seconds(t); s > 0; s /= 10)
            sum += static_cast<unsigned>(s % 10);
        offsets += ' ';
        offsets += std::to_string(cdio_get_track_lsn(disc.get(), static_cast<track_t>(t)) + 150);
    }
    int total = seconds(CDIO_CDROM_LEADOUT_TRACK) - seconds(first);
    char id[64];
    // The digit sum modulo 255 fills the top byte, the playing time the middle two and the track
    // count the lowest. A sum of 20, 2400 seconds and 10 tracks give 1409600a.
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
    // Multiplying first keeps the fraction of a second: 100 sectors give 1333 ms, not 1000.
    return sectors * 1000 / 75;
}

// The handles are obtained in the order disc, drive, paranoia, and a failure frees the later ones
// by hand in reverse; the disc frees itself.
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
    // Full mode contains the never-skip bit and the XOR clears it, so reading is still verified
    // but may give up on a bad spot instead of retrying without end.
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
