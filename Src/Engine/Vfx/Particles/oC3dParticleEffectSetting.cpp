/*
 * Describes a particle effect as data, stores it and names the runtime class that plays it. Three
 * settings groups hold the emitters, effectors and renderers, and the effect setting serializes
 * them followed by its own flags, seed, space and target position. Writing uses the current minor
 * version, while reading follows the minor stored with the class. One process-wide layout choice
 * decides how minor 6 is read, so it has to be set before such data is loaded.
 */
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Vfx/Particles/oC3dParticleEffect.h"
#include "Engine/Vfx/Particles/oC3dParticleEmitter.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"

#include <atomic>

namespace
{
// Indexed by the enumeration's value, so the order must match it: World is 0 and Local is 1. With
// the base identifier 0x4DD7301 registered below, Local gets 0x4DD7302.
const char* const s_apszSimulationSpaces[] = {"World", "Local"};

void RegisterSimulationSpaces(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oS3dParticleEffectSimulationSpace",
                           "3d Particle Effect Simulation Space", 0x4DD7301, s_apszSimulationSpaces);
}
} // namespace

// The enumeration's own identifier is the one before its first value's.
oMETA_ENUM_DEFINE(oS3dParticleEffectSimulationSpace, 0x4DD7300, &RegisterSimulationSpaces)

oMETA_CLASS_DEFINE_CONCRETE(oCParticleEmittersSettings, oCParticleEmittersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCParticleModifiersSettings, oCParticleModifiersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCParticleRenderersSettings, oCParticleRenderersSettings::ClassId, oIRsSettingsGroup,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dParticleEffectSetting, oC3dParticleEffectSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)

namespace
{
// Shared by every setting and atomic, so a load on one thread can read it while another thread
// sets it. A change affects later reads only.
std::atomic<int> s_iMinor6Layout{int(oC3dParticleEffectSetting::EMinor6Layout::BatchableFlag)};
} // namespace

void oCParticleEmittersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Emitters"));
}

void oCParticleModifiersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Effectors"));
}

void oCParticleRenderersSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Renderers"));
}

void oC3dParticleEffectSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Particle setting"));
    // Serialize writes by this same constant; raising it needs a matching branch there, or older
    // data would be read with the new layout.
    a_pClass->SetVersion(1, VersionMinor);
}

void oC3dParticleEffectSetting::SetMinor6Layout(EMinor6Layout a_eLayout)
{
    s_iMinor6Layout.store(int(a_eLayout));
}

oC3dParticleEffectSetting::EMinor6Layout oC3dParticleEffectSetting::GetMinor6Layout()
{
    return EMinor6Layout(s_iMinor6Layout.load());
}

oIMetaClass* oC3dParticleEffectSetting::GetRuntimeMetaClass() const
{
    return oC3dParticleEffect::GetStaticMetaClass();
}

// The values carry no keys, so their order is the format. A member absent from an older minor
// keeps what the object already held, except the simulation space, which is always assigned. A
// failed read returns false with the earlier members already overwritten.
bool oC3dParticleEffectSetting::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting && uMinor == 0)
    {
        // Read only to move the stream past it; without this the effectors would start at the
        // wrong place.
        bool bDropped = false;
        if (!s.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!s.SerializeObject(&m_oModifiers, nullptr) || !s.SerializeObject(&m_oEmitters, nullptr) ||
        !s.SerializeObject(&m_oRenderers, nullptr))
        return false;
    if (uMinor >= 2 && !s.SerializeBool(&m_bOnlyWhenVisible, nullptr))
        return false;
    if (uMinor >= 3 && !s.SerializeUInt32(&m_uRandomSeed, nullptr))
        return false;
    if (uMinor >= 5)
    {
        // Goes through a local so that an out-of-range number is refused before it reaches the
        // enumeration member.
        int32_t iSpace = int32_t(m_eSimulationSpace);
        if (!s.SerializeInt32(&iSpace, nullptr) || (iSpace != 0 && iSpace != 1))
            return false;
        m_eSimulationSpace = oS3dParticleEffectSimulationSpace(iSpace);
    }
    else if (uMinor == 4)
    {
        bool bLocal = true;
        if (!s.SerializeBool(&bLocal, nullptr))
            return false;
        m_eSimulationSpace =
            bLocal ? oS3dParticleEffectSimulationSpace::Local : oS3dParticleEffectSimulationSpace::World;
    }
    else
        m_eSimulationSpace = oS3dParticleEffectSimulationSpace::Local;
    // Minor 6 holds just one of the two last values, so both paths return here and the other
    // member stays unchanged. Writing never gets here, as its minor is 7.
    if (!bWriting && uMinor == 6)
    {
        if (GetMinor6Layout() == EMinor6Layout::BatchableFlag)
            return s.SerializeBool(&m_bBatchable, nullptr);
        return oSerializeVec3(s, m_v3TargetPosition);
    }
    if (uMinor >= 7 && (!s.SerializeBool(&m_bBatchable, nullptr) || !oSerializeVec3(s, m_v3TargetPosition)))
        return false;
    return true;
}

// Adds one emitter and one renderer and leaves the effectors as they are.
void oC3dParticleEffectSetting::CreateDefaultContent()
{
    m_oEmitters.AddSettings(static_cast<oIRsSettings*>(
        oCreateSerializable(oC3dParticleEmitterSettings::GetStaticMetaClass())));
    auto* pBillboard = static_cast<oI3dBillboardParticleRendererSettings*>(
        oCreateSerializable(oI3dBillboardParticleRendererSettings::GetStaticMetaClass()));
    pBillboard->Ui_SetMaterialRef(
        oCResourceRef(oSStringRef("samples"), oSStringRef("Materials\\default_particle.mat.ot"), nullptr));
    m_oRenderers.AddSettings(pBillboard);
}
