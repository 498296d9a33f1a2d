#pragma once

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"

#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCRenderPass;
struct oSForwardLightList;

// Lets one drawn object change how one of its parts is drawn without
// touching the shared material: another material, per-object parameters for
// the vertex, geometry and pixel stages, a render pass and a light set. Not a
// resource: the owner (a graphic component, a decal, ...) keeps it alive.
// Owns its three sets and one reference on the material; the pass and the
// light set are not owned.
//
// A copy is a valid, empty override (sets are not copyable): arrays grown
// from a source array receive no content from it.
class oCMaterialOverride
{
    oMETA_CLASS_DECLARE(oCMaterialOverride);

public:
    static constexpr uint32_t ClassId = 40143663;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMaterialOverride() = default;
    oCMaterialOverride(const oCMaterialOverride&) : oCMaterialOverride() {}
    oCMaterialOverride& operator=(const oCMaterialOverride&) = delete;
    virtual ~oCMaterialOverride() { m_pMaterial.Release(); }

    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual uint32_t GetClassHash() const { return ClassId; }

    // Clears the pass and the light set, empties the three sets and drops
    // the material. Harmless twice.
    void Reset();
    // The material drawn instead of the part's own (null keeps the part's).
    void SetMaterial(oCMaterial* a_pMaterial) { m_pMaterial.Assign(a_pMaterial); }
    oCMaterial* GetMaterial() const { return m_pMaterial.Get(); }

    // Whether a batch must bind its material again after an item drawn with
    // this override: geometry or pixel parameters were uploaded.
    bool NeedsMaterialRebind() const { return m_oGsParams.GetCount() != 0 || m_oPxParams.GetCount() != 0; }

    oCRenderPass* m_pRenderPass = nullptr;
    oSForwardLightList* m_pLightSet = nullptr;
    oCShaderParamSet m_oVxParams;
    oCShaderParamSet m_oGsParams;
    oCShaderParamSet m_oPxParams;
    oCTResourcePtr<oCMaterial> m_pMaterial;
};

// What a drawn part is collected with, from its own material, its override
// and the collector's defaults: the override's material when set, else the
// part's, else the default; the override's light set (even null) when an
// override is present, else the collector's.
struct oSMaterialOverrideChoice
{
    oCMaterial* m_pMaterial = nullptr;
    oSForwardLightList* m_pLightSet = nullptr;
};
oSMaterialOverrideChoice oChooseDrawMaterial(const oCMaterialOverride* a_pOverride, oCMaterial* a_pPartMaterial,
                                             oCMaterial* a_pDefaultMaterial, oSForwardLightList* a_pCollectorLights);
