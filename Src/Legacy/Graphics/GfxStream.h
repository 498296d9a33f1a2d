#pragma once

#include <cstdint>

// The graphics library's streams, as far as the legacy engine uses them:
// file-name streams whose names start with the legacy device prefix are
// served by the device the legacy engine registers (its file layer); the
// library's readers then see the legacy engine's own file objects. Other
// names open nothing yet.

// The prefix that routes a stream name to the legacy file device.
inline constexpr char GfxLegacyDevicePrefix[] = "QZV:";
inline constexpr unsigned GfxLegacyDevicePrefixLength = sizeof(GfxLegacyDevicePrefix) - 1;

enum EGfxStreamAccess : int
{
    GfxStreamNone = 0,
    GfxStreamRead = 1,
    GfxStreamWrite = 2,
    GfxStreamAppend = 3
};

struct GfxStreamDevice;

struct GfxStream
{
    int m_iAccess = GfxStreamNone;
    const GfxStreamDevice* m_pDevice = nullptr;
    void* m_pDeviceData = nullptr; // the device's object behind the stream
    std::uint32_t m_uLength = 0;    // set by the device's open
    std::uint32_t m_uPosition = 0;
};

// The handlers of a device. Open fills the stream's device data and length
// and answers whether it opened; Close ends what Open made. Seek takes the
// library's origins (1 start, 2 current, 3 end) and answers the new position
// or a negative value.
struct GfxStreamDevice
{
    bool (*m_pfnOpen)(GfxStream* a_pStream, const char* a_pName, int a_iAccess);
    void (*m_pfnClose)(GfxStream* a_pStream);
    std::uint32_t (*m_pfnRead)(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uCount);
    std::uint32_t (*m_pfnWrite)(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uCount);
    std::int32_t (*m_pfnSeek)(GfxStream* a_pStream, std::int32_t a_iOffset, int a_iOrigin);
    bool (*m_pfnExists)(const char* a_pName);
};

// Installs (or, with null, removes) the legacy file device. The device must
// outlive every stream opened on it.
void GfxSetLegacyFileDevice(const GfxStreamDevice* a_pDevice);
const GfxStreamDevice* GfxGetLegacyFileDevice();

// Opens a file-name stream: access 1 read, 2 write, 3 append; any other
// access, a null name, a name the library cannot serve or a failed device
// open give null.
GfxStream* GfxStreamOpen(int a_iAccess, const char* a_pName);
// Closes the stream through its device and frees it. Null is ignored.
void GfxStreamClose(GfxStream* a_pStream);
// Transfers through the stream's device; the count transferred.
std::uint32_t GfxStreamReadBytes(GfxStream* a_pStream, void* a_pBuffer, std::uint32_t a_uCount);
std::uint32_t GfxStreamWriteBytes(GfxStream* a_pStream, const void* a_pBuffer, std::uint32_t a_uCount);
// Whether the device knows a file of that name.
bool GfxStreamExists(const char* a_pName);
