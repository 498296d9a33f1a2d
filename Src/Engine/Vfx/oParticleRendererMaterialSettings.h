#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// The material part of the trail renderer's settings record, with the
// accessor pair through which the editor shows and sets the material. Its
// other settings and stored form belong to the trail effect, which builds on
// this record. (The billboard renderer's settings are in
// Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h.)

// Settings of trail particle renderers ("Trail Fx").
class oC3dTrailParticleRendererSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oC3dTrailParticleRendererSettings);

public:
    static constexpr std::uint32_t ClassId = 0x7ED8831;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    const oCTResourceRef<oCMaterial>& Ui_GetMaterial() const { return m_rMaterial; }
    // Assigns the reference (the old material released first); unless it
    // is empty, the material library then finds or creates the material.
    void Ui_SetMaterial(const oCTResourceRef<oCMaterial>& a_rRef);

    oCTResourceRef<oCMaterial> m_rMaterial;
    float m_fSegmentLengthMax = 0.0f;
    oCVec3 m_v3TrailFront{0.0f, 0.0f, 0.0f};
    float m_fPersistence = 0.0f;
    float m_fSizeFactor = 0.0f;
};

// What both setters do after taking the reference: resolve it unless empty.
void oResolveMaterialRefUnlessEmpty(oCTResourceRef<oCMaterial>& a_rRef);
