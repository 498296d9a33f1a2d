/*
 * Keeps bits in a byte buffer whose capacity counts bytes while its count is in bits. Appending,
 * copying and resizing go through Reserve or Shrink before they touch the buffer, and bit ranges
 * are moved by oCopyBitsIn and oCopyBitsOut. Bits past the count may hold leftovers, so
 * SetBitCount clears them when it exposes them.
 */
#include "Kernel/Containers/oCBitsVector.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Containers/oBitCopy.h"
#include "Kernel/Memory/oMemoryManager.h"

#include <cstring>

namespace
{
uint32_t BytesFor(uint32_t a_uBits)
{
    // Widened first, since adding 7 to a count near 2^32 would wrap; 9 bits give 16 / 8 = 2 bytes.
    return static_cast<uint32_t>((uint64_t(a_uBits) + 7) / 8);
}
} // namespace

void oCBitsVector::Release()
{
    if (m_uCapacity != 0)
        oAlignedFree(m_pBuffer);
    m_pBuffer = nullptr;
    m_uCapacity = 0;
    m_uCount = 0;
}

oCBitsVector& oCBitsVector::operator=(const oCBitsVector& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    if (a_rOther.m_uCount != 0)
    {
        const uint32_t uBytes = BytesFor(a_rOther.m_uCount);
        Reserve(uBytes);
        std::memcpy(m_pBuffer, a_rOther.m_pBuffer, uBytes);
        m_uCount = a_rOther.m_uCount;
    }
    else if (m_uCapacity != 0)
    {
        Release();
    }
    else
    {
        m_uCount = 0;
    }
    return *this;
}

oCBitsVector& oCBitsVector::operator=(oCBitsVector&& a_rOther) noexcept
{
    if (this == &a_rOther)
        return *this;
    Release();
    m_pBuffer = a_rOther.m_pBuffer;
    m_uCapacity = a_rOther.m_uCapacity;
    m_uCount = a_rOther.m_uCount;
    // The source must give up the pointer, or its destructor would free the buffer now held here.
    a_rOther.m_pBuffer = nullptr;
    a_rOther.m_uCapacity = 0;
    a_rOther.m_uCount = 0;
    return *this;
}

void oCBitsVector::Reserve(uint32_t a_uBytes)
{
    if (!m_pBuffer)
    {
        m_uCapacity = a_uBytes > 8 ? a_uBytes : 8;
        m_pBuffer = static_cast<uint8_t*>(oAlignedMalloc(m_uCapacity, 1));
        return;
    }
    if (a_uBytes <= m_uCapacity)
        return;
    uint64_t uCapacity = m_uCapacity;
    // From capacity 8, a request for 20 bytes gives 16, then 32. In 32 bits the doubling could
    // wrap to 0 and never end.
    while (uCapacity < a_uBytes)
        uCapacity *= 2;
    if (uCapacity > 0xFFFFFFFFu)
        uCapacity = 0xFFFFFFFFu;
    m_pBuffer = static_cast<uint8_t*>(oAlignedRealloc(m_pBuffer, static_cast<uint32_t>(uCapacity), 1));
    m_uCapacity = static_cast<uint32_t>(uCapacity);
}

void oCBitsVector::Shrink(uint32_t a_uBytes)
{
    if (a_uBytes == 0)
    {
        Release();
        return;
    }
    const uint32_t uSize = a_uBytes > 8 ? a_uBytes : 8;
    if (m_pBuffer && m_uCapacity / 2 >= uSize)
    {
        m_pBuffer = static_cast<uint8_t*>(oAlignedRealloc(m_pBuffer, uSize, 1));
        m_uCapacity = uSize;
    }
}

void oCBitsVector::SetBitCount(uint32_t a_uCount)
{
    const uint32_t uBytes = BytesFor(a_uCount);
    if (uBytes == 0)
    {
        Shrink(0);
        return;
    }
    // Neither call changes the count here, so m_uCount below is still the old one.
    if (uBytes > m_uCapacity)
        Reserve(uBytes);
    else
        Shrink(uBytes);
    if (a_uCount > m_uCount)
    {
        // Bits exposed by the new count read 0.
        const uint32_t uOldBytes = BytesFor(m_uCount);
        // Growing from 10 to 20 bits masks byte 1 with 0x03 and zeroes byte 2. When the old count
        // fills whole bytes, the memset alone covers the new bits.
        if (m_uCount & 7)
            m_pBuffer[m_uCount / 8] &= static_cast<uint8_t>((1u << (m_uCount & 7)) - 1);
        std::memset(m_pBuffer + uOldBytes, 0, uBytes - uOldBytes);
    }
    m_uCount = a_uCount;
}

void oCBitsVector::AppendBits(const uint8_t* a_pSource, uint32_t a_uCount)
{
    if (a_uCount == 0)
        return;
    Reserve(static_cast<uint32_t>((uint64_t(m_uCount) + a_uCount + 7) / 8));
    oCopyBitsIn(m_pBuffer, m_uCount, a_pSource, a_uCount);
    m_uCount += a_uCount;
}

uint32_t oCBitsVector::ReadBits(uint32_t a_uPosition, uint32_t a_uCount) const
{
    // Zeroed because oCopyBitsOut leaves bits outside the requested range as they are.
    uint8_t auBytes[4] = {0, 0, 0, 0};
    oCopyBitsOut(auBytes, m_pBuffer, a_uPosition, a_uCount > 32 ? 32 : a_uCount);
    return uint32_t(auBytes[0]) | uint32_t(auBytes[1]) << 8 | uint32_t(auBytes[2]) << 16 | uint32_t(auBytes[3]) << 24;
}

void oCBitsVector::ReadBits(uint32_t a_uPosition, uint32_t a_uCount, uint8_t* a_pDest) const
{
    oCopyBitsOut(a_pDest, m_pBuffer, a_uPosition, a_uCount);
}

bool oCBitsVector::Serialize(oISerializer& a_rSerializer)
{
    a_rSerializer.Comment("oCBitsVector");
    if (a_rSerializer.IsWriting())
    {
        uint32_t uCount = m_uCount;
        return a_rSerializer.SerializeUInt32(&uCount, "BitsCount") &&
               a_rSerializer.SerializeBytes(m_pBuffer, BytesFor(m_uCount), "Bytes");
    }
    uint32_t uCount = 0;
    // The limit is tested before SetBitCount allocates, which caps the buffer at 2^28 / 8 bytes,
    // or 32 MiB.
    if (!a_rSerializer.SerializeUInt32(&uCount, "BitsCount") || uCount > MaxLoadedBits)
        return false;
    // Loading into a temporary and moving it over last keeps the current bits when the byte read
    // fails.
    oCBitsVector oLoaded;
    oLoaded.SetBitCount(uCount);
    if (!a_rSerializer.SerializeBytes(oLoaded.m_pBuffer, BytesFor(uCount), "Bytes"))
        return false;
    *this = static_cast<oCBitsVector&&>(oLoaded);
    return true;
}
