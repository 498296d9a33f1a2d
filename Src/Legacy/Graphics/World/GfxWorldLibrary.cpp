#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxLight.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxMesh.h"

#include <cstdint>

namespace
{
struct SGfxWorldModule
{
    std::uint32_t m_uId;
    std::int32_t m_iSize;
    GfxPluginConstructFn m_pfnOpen;
    GfxPluginConstructFn m_pfnClose;
};

// Opens run in this order at engine start, closes in reverse at stop.
const SGfxWorldModule s_aGfxWorldModules[] = {
    {0x501, sizeof(void*), &GfxMaterialModuleOpen, &GfxMaterialModuleClose},
    {0x502, sizeof(GfxMeshModule), &GfxMeshModuleOpen, &GfxMeshModuleClose},
    {0x503, 4, &GfxGeometryModuleOpen, &GfxGeometryModuleClose},
    {0x504, 2 * sizeof(void*), &GfxAtomicModuleOpen, &GfxAtomicModuleClose},
    {0x505, sizeof(void*), &GfxLightModuleOpen, &GfxLightModuleClose},
};
} // namespace

int GfxWorldLibraryAttach()
{
    for (const SGfxWorldModule& rModule : s_aGfxWorldModules)
        if (GfxEngineRegisterModule(rModule.m_iSize, rModule.m_uId, rModule.m_pfnOpen, rModule.m_pfnClose) < 0)
            return 0;
    return GfxGeometryAttachMeshExtension() && GfxMaterialAttachPipelineExtension() && GfxAtomicAttachExtensions();
}
