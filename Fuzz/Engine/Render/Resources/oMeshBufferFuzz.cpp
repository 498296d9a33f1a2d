// Fuzzes a mesh buffer loaded from bytes (both object-file forms): whatever
// the load answers, its meshes hold only valid indices and layers of their
// vertex count, and the buffer flattens, describes itself and saves again.
#include "oMeshResourceFuzzCommon.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oMeshFuzzStart();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    {
        oCTResourcePtr<oCMeshBuffer> pBuffer = oLoadMeshBuffer(oCResourceRef::GetDynamic(), oRESOURCE_KEEP_SOURCE);
        oMeshFuzzLoad(a_pData, a_uSize, pBuffer.Get());
        oMeshFuzzCheckBuffer(*pBuffer.Get());
        pBuffer->UpdateBounds();
        pBuffer->Flatten();
        oMeshFuzzCheckBuffer(*pBuffer.Get());
        oCString sInfo;
        pBuffer->GetInfo(sInfo);
        oCTVector<std::uint8_t> vSaved;
        SaveToBinaryBuffer(pBuffer.Get(), vSaved);
    }
    oMeshFuzzReleaseAll();
    return 0;
}
