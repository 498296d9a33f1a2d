/*
 * Serves raw reads, writes and seeks from a byte vector that the caller owns, through one cursor
 * shared by all three. Opening resets the cursor but keeps the bytes, so a write stays visible to
 * whoever uses the vector next.
 */
#pragma once

#include "Legacy/Core/IKMCFile.h"

#include <cstring>
#include <vector>

// A card file over a byte vector for the fuzz targets: the raw operations of
// a save image, read-only or growing on writes.
class KFuzzCardFile : public IKMCFile
{
public:
    explicit KFuzzCardFile(std::vector<std::uint8_t>& a_rImage) : m_rImage(a_rImage) {}

    bool Open(const char* a_pPath, int a_iMode, int a_iSize) override { return OpenDevice(a_pPath, a_iMode, a_iSize); }
    int RawRead(void* a_pBuffer, int a_iCount) override
    {
        // A seek may leave the cursor past the end; the test stops the unsigned subtraction from
        // wrapping.
        const std::size_t uLeft = m_uRaw < m_rImage.size() ? m_rImage.size() - m_uRaw : 0;
        // Short reads are allowed: 600 bytes asked at 500 of 512 give 12.
        const std::size_t uCount = a_iCount > 0 && std::size_t(a_iCount) < uLeft ? std::size_t(a_iCount) : uLeft;
        if (a_iCount <= 0)
            return 0;
        if (uCount)
            std::memcpy(a_pBuffer, m_rImage.data() + m_uRaw, uCount);
        m_uRaw += uCount;
        return int(uCount);
    }
    int RawWrite(const void* a_pBuffer, int a_iCount) override
    {
        // A write that would end past 1 MiB is refused whole, with the cursor unmoved.
        if (a_iCount <= 0 || m_uRaw + std::size_t(a_iCount) > (1u << 20))
            return 0;
        // Growing after a seek past the end fills the gap with zeros.
        if (m_rImage.size() < m_uRaw + std::size_t(a_iCount))
            m_rImage.resize(m_uRaw + std::size_t(a_iCount));
        std::memcpy(m_rImage.data() + m_uRaw, a_pBuffer, std::size_t(a_iCount));
        m_uRaw += std::size_t(a_iCount);
        return a_iCount;
    }
    int RawSeek(std::int64_t a_iOffset, int a_iOrigin) override
    {
        // Origin 0 is the start, 1 the cursor, anything else the end.
        const std::int64_t iBase = a_iOrigin == 0 ? 0 : a_iOrigin == 1 ? std::int64_t(m_uRaw) : std::int64_t(m_rImage.size());
        if (iBase + a_iOffset < 0 || iBase + a_iOffset > (1 << 20))
            return -1;
        m_uRaw = std::size_t(iBase + a_iOffset);
        return 0;
    }
    int RawReserved32() override { return 0; }
    int RawFlush() override { return 0; }
    int RawReserved34() override { return 0; }
    bool RawOpen(const char*, int, int) override
    {
        m_uRaw = 0;
        return true;
    }
    int DeviceClose() override { return 0; }

    std::vector<std::uint8_t>& m_rImage;
    std::size_t m_uRaw = 0;
};
