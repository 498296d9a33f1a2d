// Fuzzes a material loaded from bytes (both object-file forms): whatever the
// load answers, the material copies, saves and activates.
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
        oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
        oMeshFuzzLoad(a_pData, a_uSize, pMaterial.Get());
        pMaterial->m_eShadowMode = 1;
        pMaterial->CreateApiObject();
        oCTResourcePtr<oCMaterial> pCopy = oCreateMaterialCopy(pMaterial.Get());
        oCTVector<std::uint8_t> vSaved;
        SaveToBinaryBuffer(pMaterial.Get(), vSaved);
    }
    oMeshFuzzReleaseAll();
    return 0;
}
