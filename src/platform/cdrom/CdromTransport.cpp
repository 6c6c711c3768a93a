/*
 * Keeps one process-wide transport pointer, which it does not own; while that is null, callers
 * share one Linux transport.
 */
#include "platform/cdrom/CdromTransport.h"

#include "platform/cdrom/LinuxCdrom.h"

namespace {
TCdromTransport* installedTransport = nullptr;
}

TCdromTransport& CdromTransport()
{
    static TLinuxCdromTransport linuxTransport;
    return installedTransport ? *installedTransport : linuxTransport;
}

void SetCdromTransport(TCdromTransport* transport)
{
    installedTransport = transport;
}
