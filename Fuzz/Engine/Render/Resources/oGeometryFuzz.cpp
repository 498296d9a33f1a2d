// Fuzzes an ".ogeo" geometry loaded from bytes (both object-file forms):
// whatever the load answers, every mesh buffer it reached is sound, and the
// geometry activates bottom-up, measures its bounds and saves again.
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
        oCTResourcePtr<oIResource> pHolder;
        oCGeometry::GetLibrary().CreateDynamic(pHolder);
        oCGeometry* pGeometry = static_cast<oCGeometry*>(pHolder.Get());
        oMeshFuzzLoad(a_pData, a_uSize, pGeometry);
        for (oCTResourcePtr<oCMesh>& rpMesh : pGeometry->m_vpMeshes)
            if (rpMesh && rpMesh->m_pMeshBuffer)
                oMeshFuzzCheckBuffer(*rpMesh->m_pMeshBuffer.Get());
        pGeometry->CreateApiObject();
        pGeometry->UpdateBoundingBox();
        oCTVector<std::uint8_t> vSaved;
        SaveToBinaryBuffer(pGeometry, vSaved);
    }
    oMeshFuzzReleaseAll();
    return 0;
}
