/*
 * Copies runs of bits between a packed buffer and one that starts at bit 0, counting bits from the
 * least significant end of each byte. Both public calls only fix one side's start at 0.
 */
#include "Kernel/Containers/oBitCopy.h"

#include <cstring>

namespace
{
// Copies bits [a_uSourceBit, +a_uCount) to [a_uDestBit, +a_uCount), whole
// bytes straight across when both positions are byte-aligned, otherwise in
// pieces that never cross a byte boundary on either side.
void CopyBits(uint8_t* a_pDest, uint64_t a_uDestBit, const uint8_t* a_pSource, uint64_t a_uSourceBit,
              uint32_t a_uCount)
{
    uint32_t uDone = 0;
    if ((a_uDestBit & 7) == 0 && (a_uSourceBit & 7) == 0)
    {
        const uint32_t uBytes = a_uCount / 8;
        std::memmove(a_pDest + a_uDestBit / 8, a_pSource + a_uSourceBit / 8, uBytes);
        // Up to seven bits may remain after the whole bytes; the loop copies them.
        uDone = uBytes * 8;
    }
    while (uDone < a_uCount)
    {
        const uint64_t uDestBit = a_uDestBit + uDone;
        const uint64_t uSourceBit = a_uSourceBit + uDone;
        const uint32_t uDestShift = static_cast<uint32_t>(uDestBit & 7);
        const uint32_t uSourceShift = static_cast<uint32_t>(uSourceBit & 7);
        // Copying 10 bits from source bit 0 to destination bit 5 takes pieces of 3, 5 and 2 bits.
        uint32_t uTake = 8 - (uDestShift > uSourceShift ? uDestShift : uSourceShift);
        if (uTake > a_uCount - uDone)
            uTake = a_uCount - uDone;
        const uint32_t uMask = (1u << uTake) - 1;
        const uint32_t uValue = (static_cast<uint32_t>(a_pSource[uSourceBit / 8]) >> uSourceShift) & uMask;
        uint8_t& rDest = a_pDest[uDestBit / 8];
        // Clears just the target bits before merging, so neighbouring bits in the byte survive.
        rDest = static_cast<uint8_t>((rDest & ~(uMask << uDestShift)) | (uValue << uDestShift));
        uDone += uTake;
    }
}
} // namespace

void oCopyBitsIn(uint8_t* a_pDest, uint32_t a_uDestBit, const uint8_t* a_pSource, uint32_t a_uCount)
{
    CopyBits(a_pDest, a_uDestBit, a_pSource, 0, a_uCount);
}

void oCopyBitsOut(uint8_t* a_pDest, const uint8_t* a_pSource, uint32_t a_uSourceBit, uint32_t a_uCount)
{
    CopyBits(a_pDest, 0, a_pSource, a_uSourceBit, a_uCount);
}
