// Reply bodies of every request kind through the CDDB component's line parsers.
#include "cdinfo/Cddb.h"
#include "platform/cdrom/CdromTransport.h"

namespace {

// Lists no devices and fails Open with ENOENT, so a run never depends on the machine's drives.
class TNoDrives : public TCdromTransport {
public:
    std::vector<std::string> CdromDevices() override { return {}; }
    std::unique_ptr<TCdromDevice> Open(const std::string&, int& error) override
    {
        error = ENOENT;
        return nullptr;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static TNoDrives noDrives;
    SetCdromTransport(&noDrives);
    // Byte 0 picks the parser and byte 1 the match choice; the body starts at byte 2.
    if (size < 2)
        return 0;
    TCddb cddb;
    // Read as signed, so negative choices occur too: 0xFF gives -1.
    const std::int32_t choice = static_cast<std::int8_t>(data[1]);
    cddb.OnMatch = [choice](TCddb&, const TMatchArray&, std::int32_t& rightOne) { rightOne = choice; };
    const std::string_view body(reinterpret_cast<const char*>(data + 2), size - 2);
    // One component takes the lines of a body in order, so state kept between lines is exercised
    // as well.
    for (const std::string& line : StreamToLines(body)) {
        switch (data[0] % 4) {
        case 0:
            cddb.ParseQueryLine(line);
            break;
        case 1:
            cddb.ParseReadLine(line);
            break;
        case 2:
            cddb.ParseSitesLine(line);
            break;
        default:
            cddb.ParseSubmitReply(line);
        }
    }
    return 0;
}
