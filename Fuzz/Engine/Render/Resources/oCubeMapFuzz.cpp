// Fuzzes a ".cmap" read from bytes (a binary object file naming six face
// textures). Faces load through the texture library, which gives a missing
// file its placeholder; whatever the read answers, the text form and the
// shape check of the faces hold, and the cube map saves again.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Resources/Textures/oCCubeMapTexture.h"
#include "Engine/Resources/oILibrary.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize > (1u << 16))
        return 0;
    oCTVector<std::uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
    {
        oCCubeMapTexture oCube;
        LoadFromBinaryBuffer(vBytes, &oCube);
        oCubeMapPointerText(&oCube);
        oCube.FacesHaveOneSquareSize();
        oCTVector<std::uint8_t> vSaved;
        if (!SaveToBinaryBuffer(&oCube, vSaved))
            std::abort();
    }
    // The faces loaded are released; nothing stays between inputs.
    oCTexture::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().FreeReleaseQueue();
    return 0;
}
