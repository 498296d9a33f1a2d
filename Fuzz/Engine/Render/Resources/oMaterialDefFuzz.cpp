// Fuzzes the object files of material definitions, material edition lists
// (inside a level) and the procedural mesh settings: the first byte chooses
// the binary (even) or text (odd) form, the second the root class. Whatever
// the load answers, the object is used as the engine uses it and saved again.
#include "oMeshResourceFuzzCommon.h"

#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/Render/Resources/Materials/oCMaterialDef.h"
#include "Engine/Render/Resources/Materials/oCMaterialEditionList.h"
#include "Engine/Render/Resources/Meshes/oProceduralMeshSettings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oMeshFuzzStart();
    return 0;
}

namespace
{
template <class T>
void MaterialDefFuzzRoot(const uint8_t* a_pData, size_t a_uSize)
{
    T oRoot;
    oMeshFuzzLoad(a_pData, a_uSize, &oRoot);
    if constexpr (std::is_same_v<T, oCMaterialDef>)
    {
        // Binds to a new material and writes the parameters into it.
        oRoot.GetMaterial();
        oRoot.ApplyToMaterial();
    }
    oCTVector<std::uint8_t> vSaved;
    SaveToBinaryBuffer(&oRoot, vSaved);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 2 || a_uSize > (1u << 20))
        return 0;
    // oMeshFuzzLoad reads the form from the first byte and skips it: the
    // class byte goes first here and is skipped in turn.
    const uint8_t uClass = a_pData[0];
    switch (uClass % 5)
    {
    case 0: MaterialDefFuzzRoot<oCMaterialDef>(a_pData + 1, a_uSize - 1); break;
    case 1: MaterialDefFuzzRoot<oCGameLevel>(a_pData + 1, a_uSize - 1); break;
    case 2: MaterialDefFuzzRoot<oCWidthColorMeshSettings>(a_pData + 1, a_uSize - 1); break;
    case 3: MaterialDefFuzzRoot<oCFlatCircleMeshSettings>(a_pData + 1, a_uSize - 1); break;
    default: MaterialDefFuzzRoot<oCArcMeshWithBorderSettings>(a_pData + 1, a_uSize - 1); break;
    }
    oCTexture::GetLibrary().ReleaseAll();
    oCCubeMapTexture::GetLibrary().ReleaseAll();
    oMeshFuzzReleaseAll();
    return 0;
}
