#pragma once
// Audio CD tracks read digitally through libcdio and libcdio-paranoia. The drive is opened at
// each call, so a missing drive or disc shows when a track is asked for, not at start-up.
#include "platform/audiolib/Decoder.h"

#include <string>

namespace audiolib {

class TCDAudio {
public:
    // drive empty: the system's default drive. A cue sheet's path opens that disc image.
    void Init(const std::string& drive) { drive_ = drive; }
    bool InDrive() const;
    // The disc's CD database identifier, its track count, offsets and length in seconds.
    std::string CDDBId() const;
    // Milliseconds; -1 with the library error code set on failure.
    std::int64_t TrackLengthMs(int track) const;
    // A 44100 Hz stereo decoder over the track; null with the error code set on failure.
    std::unique_ptr<TDecoder> OpenTrack(int track) const;

private:
    std::string drive_;
};

}  // namespace audiolib
