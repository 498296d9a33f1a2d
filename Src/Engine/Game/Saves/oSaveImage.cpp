#include "Engine/Game/Saves/oSaveImage.h"

#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Kernel/Hash/oHash.h"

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
    const uint32_t uCrcAt = a_rImage.WritePos - 4;
    if (!oSaver.Process(a_pObject, "Object"))
        return false;
    const uint8_t* pBytes = a_rImage.Bytes.Data();
    const uint32_t uCrc = oCrc32Long(pBytes + uCrcAt + 4, a_rImage.Bytes.Count() - (uCrcAt + 4));
    std::memcpy(a_rImage.Bytes.Data() + uCrcAt, &uCrc, 4);
    return true;
}

bool oParseSaveImage(oCMemoryBinaryStream& a_rImage, oISerializable* a_pObject, oCTVector<oSObjectFileFlag>* a_pvFlags)
{
    if (!a_pObject || a_rImage.Bytes.Count() == 0)
        return false;
    a_rImage.Rewind();
    oCBinaryLoader oLoader;
    if (!oLoader.ReadHeader(a_rImage))
        return false;
    if (a_pvFlags)
        *a_pvFlags = oLoader.GetHeaderFlags();
    if (oLoader.GetFormatVersion().m_u16Minor >= oSaveImageVersion)
    {
        uint32_t aCheck[2] = {0, 0};
        if (!a_rImage.Read(aCheck, sizeof(aCheck)) || aCheck[0] != oSaveImageMarker)
            return false;
        const oSByteRange oRest = a_rImage.Remaining();
        if (oCrc32Long(oRest.Data, oRest.Count) != aCheck[1])
            return false;
    }
    return oLoader.Process(a_pObject, "Object");
}
