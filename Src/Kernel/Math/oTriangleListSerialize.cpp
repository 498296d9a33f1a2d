/*
 * Saves and loads a triangle list as a count and one byte block, with a single routine behind the
 * three index widths. Writing packs the indices into a temporary block before handing it to the
 * serializer; reading fills the block first and unpacks it only once it has arrived in full. The
 * block is freed on success and on failure.
 */
#include "Kernel/Math/oTriangleListSerialize.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Memory/oMemoryManager.h"

namespace
{
bool SerializeTriangles(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles, uint32_t a_uWidth)
{
    const bool bWriting = a_rSerializer.IsWriting();
    uint32_t uCount = a_rvTriangles.Count();
    // Tested before the count is passed on, so a list that is too long writes nothing at all.
    if (bWriting && uCount > oTRIANGLE_LIST_MAX)
        return false;
    if (!a_rSerializer.SerializeUInt32(&uCount, nullptr))
        return false;
    if (uCount > oTRIANGLE_LIST_MAX)
        return false;
    // The block of a count the rest of the file cannot hold is refused
    // before anything is claimed.
    const uint32_t uValues = 3 * uCount;
    // Fits 32 bits thanks to the limit above: 16777216 triangles x 3 x 4 bytes is 201326592.
    const uint32_t uSize = uValues * a_uWidth;
    if (!bWriting && uSize > a_rSerializer.GetBytesLeft())
        return false;
    if (uCount != a_rvTriangles.Count())
        a_rvTriangles.Resize(uCount);
    // An empty list ends with its count, in both directions; no block follows it.
    if (uCount == 0)
        return true;

    uint8_t* pBlock = static_cast<uint8_t*>(oAlignedMalloc(uSize, a_uWidth));
    oSTriangle* pTriangles = a_rvTriangles.Data();
    if (bWriting)
    {
        for (uint32_t i = 0; i < uValues; ++i)
        {
            const uint32_t uIndex = pTriangles[i / 3].m_au32[i % 3];
            // Shifting makes the stored order independent of the processor: index 300 at width 2
            // becomes the bytes 44, 1.
            for (uint32_t b = 0; b < a_uWidth; ++b)
                pBlock[i * a_uWidth + b] = static_cast<uint8_t>(uIndex >> (8 * b));
        }
    }
    // A reader may store fewer bytes than the block holds: such a list would
    // keep indices the file never gave, so it is refused.
    const bool bOk =
        a_rSerializer.SerializeBytes(pBlock, uSize, "Tris") && (bWriting || a_rSerializer.GetByteBlockRead() == uSize);
    if (bOk && !bWriting)
    {
        for (uint32_t i = 0; i < uValues; ++i)
        {
            uint32_t uIndex = 0;
            for (uint32_t b = 0; b < a_uWidth; ++b)
                uIndex |= uint32_t(pBlock[i * a_uWidth + b]) << (8 * b);
            pTriangles[i / 3].m_au32[i % 3] = uIndex;
        }
    }
    oAlignedFree(pBlock);
    return bOk;
}
} // namespace

bool oSerializeTrianglesU8(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles)
{
    return SerializeTriangles(a_rSerializer, a_rvTriangles, 1);
}

bool oSerializeTrianglesU16(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles)
{
    return SerializeTriangles(a_rSerializer, a_rvTriangles, 2);
}

bool oSerializeTrianglesU32(oISerializer& a_rSerializer, oCTVector<oSTriangle>& a_rvTriangles)
{
    return SerializeTriangles(a_rSerializer, a_rvTriangles, 4);
}
