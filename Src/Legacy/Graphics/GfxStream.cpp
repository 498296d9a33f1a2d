/*
 * Serves named streams through one installable device: opening checks the access and the name
 * prefix, picks up the current device and lets its open handler fill a heap-allocated stream. The
 * stream keeps that device pointer, so later reads, writes and the close go to the device it was
 * opened on, even after another one is installed.
 */
#include "Legacy/Graphics/GfxStream.h"

#include <atomic>
#include <cstring>
#include <new>

namespace
{
// Atomic, so that installing a device and opening a stream may happen on different threads.
std::atomic<const GfxStreamDevice*> s_pGfxLegacyDevice{nullptr};

bool GfxIsLegacyName(const char* a_pName)
{
    return a_pName && std::strncmp(a_pName, GfxLegacyDevicePrefix, GfxLegacyDevicePrefixLength) == 0;
}
} // namespace

void GfxSetLegacyFileDevice(const GfxStreamDevice* a_pDevice)
{
    s_pGfxLegacyDevice.store(a_pDevice);
}

const GfxStreamDevice* GfxGetLegacyFileDevice()
{
    return s_pGfxLegacyDevice.load();
}

GfxStream* GfxStreamOpen(int a_iAccess, const char* a_pName)
{
    if (a_iAccess < GfxStreamRead || a_iAccess > GfxStreamAppend || !GfxIsLegacyName(a_pName))
        return nullptr;
    // Loaded once, so the null test and the open call see the same device even if it is replaced
    // meanwhile.
    const GfxStreamDevice* pDevice = s_pGfxLegacyDevice.load();
    if (!pDevice || !pDevice->m_pfnOpen)
        return nullptr;
    GfxStream* pStream = new (std::nothrow) GfxStream();
    if (!pStream)
        return nullptr;
    // Access and device are set before the handler runs, so it receives a stream that already has
    // both.
    pStream->m_iAccess = a_iAccess;
    pStream->m_pDevice = pDevice;
    if (!pDevice->m_pfnOpen(pStream, a_pName, a_iAccess))
    {
        // A refused open frees the stream without calling the close handler.
        delete pStream;
        return nullptr;
    }
    return pStream;
}

void GfxStreamClose(GfxStream* a_pStream)
{
    if (!a_pStream)
        return;
    if (a_pStream->m_pDevice && a_pStream->m_pDevice->m_pfnClose)
        a_pStream->m_pDevice->m_pfnClose(a_pStream);
    delete a_pStream;
}

std::uint32_t GfxStreamReadBytes(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uCount)
{
    if (!a_pStream || !a_pStream->m_pDevice || !a_pStream->m_pDevice->m_pfnRead)
        return 0;
    const std::uint32_t uRead = a_pStream->m_pDevice->m_pfnRead(a_pStream, a_pBuffer, a_uCount);
    // The position advances by the count the device reports, so a short read moves it only that
    // far.
    a_pStream->m_uPosition += uRead;
    return uRead;
}

std::uint32_t GfxStreamWriteBytes(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uCount)
{
    if (!a_pStream || !a_pStream->m_pDevice || !a_pStream->m_pDevice->m_pfnWrite)
        return 0;
    const std::uint32_t uWritten = a_pStream->m_pDevice->m_pfnWrite(a_pStream, a_pBuffer, a_uCount);
    a_pStream->m_uPosition += uWritten;
    return uWritten;
}

bool GfxStreamExists(const char* a_pName)
{
    const GfxStreamDevice* pDevice = s_pGfxLegacyDevice.load();
    return GfxIsLegacyName(a_pName) && pDevice && pDevice->m_pfnExists && pDevice->m_pfnExists(a_pName);
}
