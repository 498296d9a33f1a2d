/*
 * Builds save images in memory and checks them before they are loaded. oBuildSaveImage writes a
 * zero in the checksum's place and fills it in once the object's bytes are known.
 * ReadCheckedHeader does the checks for both oParseSaveImage and oCheckSaveImage.
 */
#include "Engine/Game/Saves/oSaveImage.h"

#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Hash/oHash.h"

#include <cstring>

bool oBuildSaveImage(oISerializable* a_pObject, oCMemoryBinaryStream& a_rImage)
{
    a_rImage.Clear();
    if (!a_pObject)
        return false;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(a_rImage))
        return false;
    const uint32_t aCheck[2] = {oSaveImageMarker, 0};
    if (a_rImage.Write(aCheck, sizeof(aCheck)) != int(sizeof(aCheck)))
        return false;
    // An offset and not a pointer, because writing the object can make the buffer grow and move.
    // If the header took 20 bytes, the marker is at 20, the checksum at 24, and the CRC covers
    // everything from 28.
    const uint32_t uCrcAt = a_rImage.WritePos - 4;
    if (!oSaver.Process(a_pObject, "Object"))
        return false;
    const uint8_t* pBytes = a_rImage.Bytes.Data();
    const uint32_t uCrc = oCrc32Long(pBytes + uCrcAt + 4, a_rImage.Bytes.Count() - (uCrcAt + 4));
    std::memcpy(a_rImage.Bytes.Data() + uCrcAt, &uCrc, 4);
    return true;
}

namespace oSaveImageDetail
{
// The header, then (1.16 and later) the marker and the checksum, which must
// match the rest of the image. The stream is left at the object.
bool ReadCheckedHeader(oCMemoryBinaryStream& a_rImage, oCBinaryLoader& a_rLoader,
                       oCTVector<oSObjectFileFlag>* a_pvFlags)
{
    if (a_rImage.Bytes.Count() == 0)
        return false;
    a_rImage.Rewind();
    if (!a_rLoader.ReadHeader(a_rImage))
        return false;
    if (a_pvFlags)
        *a_pvFlags = a_rLoader.GetHeaderFlags();
    if (a_rLoader.GetFormatVersion().m_u16Minor < oSaveImageVersion)
        return true;
    uint32_t aCheck[2] = {0, 0};
    if (!a_rImage.Read(aCheck, sizeof(aCheck)) || aCheck[0] != oSaveImageMarker)
        return false;
    // The read position is just past the checksum word, so this is the same range the builder
    // summed.
    const oSByteRange oRest = a_rImage.Remaining();
    return oCrc32Long(oRest.Data, oRest.Count) == aCheck[1];
}
} // namespace oSaveImageDetail

bool oParseSaveImage(oCMemoryBinaryStream& a_rImage, oISerializable* a_pObject, oCTVector<oSObjectFileFlag>* a_pvFlags)
{
    if (!a_pObject)
        return false;
    oCBinaryLoader oLoader;
    // The order matters: the object is not touched until the header and checksum have passed.
    return oSaveImageDetail::ReadCheckedHeader(a_rImage, oLoader, a_pvFlags) && oLoader.Process(a_pObject, "Object");
}

bool oCheckSaveImage(oCMemoryBinaryStream& a_rImage)
{
    oCBinaryLoader oLoader;
    return oSaveImageDetail::ReadCheckedHeader(a_rImage, oLoader, nullptr);
}
