#pragma once
// CD-ROM drives of Linux: the /dev/sr* devices that answer CDROM_GET_CAPABILITY.
#include "platform/cdrom/CdromTransport.h"

class TLinuxCdromTransport : public TCdromTransport {
public:
    std::vector<std::string> CdromDevices() override;
    std::unique_ptr<TCdromDevice> Open(const std::string& device, int& error) override;
};
