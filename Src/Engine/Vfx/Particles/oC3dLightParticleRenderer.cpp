/*
 * Places pooled omni lights on live particles and reads and writes the settings that shape them.
 * After a step, OnStepDone grows the pool as needed, hands its lights in order to the particles
 * that qualify and takes the rest off the graph. The scene graph can delete a light too, so each
 * light points back to its renderer and blanks its pool slot when it dies. ReleaseLights cuts that
 * link before it deletes, and the stop, empty-tank and destruction paths all go through it.
 */
#include "Engine/Vfx/Particles/oC3dLightParticleRenderer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dLightParticleRendererSettings, oC3dLightParticleRendererSettings::ClassId,
                            oI3dParticleRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dLightParticleRenderer, oC3dLightParticleRenderer::ClassId, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

void oC3dLightParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Point light"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIMetaClass* oC3dLightParticleRendererSettings::GetRuntimeMetaClass() const
{
    return oC3dLightParticleRenderer::GetStaticMetaClass();
}

bool oC3dLightParticleRendererSettings::Serialize(oISerializer& a_rSerializer)
{
    // Reads and writes share this one path, so the order of the calls is the stored layout. A
    // failed read returns at once and leaves the values read so far in the members.
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleRendererSetting::Serialize(s))
        return false;
    // Writing uses the current layout; reading follows the version found in the data. Minor 0
    // holds a bool, four floats and the count; from minor 1 on it is four floats, the count and
    // the flag.
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!bWriting && uMinor == 0)
    {
        // The value is not kept, but it must be consumed, or the floats after it would be read
        // from the wrong place.
        bool bDropped = false;
        if (!s.SerializeBool(&bDropped, nullptr))
            return false;
    }
    float* apf[] = {&m_fDiffuseIntensity, &m_fAmbientIntensity, &m_fRadiusFactor, &m_fInnerRadiusRatio};
    for (float* pf : apf)
        // Light values go to the lighting as they are: no number is no light.
        if (!s.SerializeFloat(pf, nullptr) || !std::isfinite(*pf))
            return false;
    if (!s.SerializeInt32(&m_iMaxLights, nullptr))
        return false;
    if (uMinor >= 1 && !s.SerializeBool(&m_bFlag, nullptr))
        return false;
    return true;
}

// An omni light of a renderer's pool: tells the renderer when something else
// (its node's deletion) destroys it.
class oCParticleOmniLight final : public oC3dOmniLight
{
public:
    explicit oCParticleOmniLight(oC3dLightParticleRenderer* a_pOwner) : m_pOwner(a_pOwner) {}
    ~oCParticleOmniLight() override
    {
        // Null while ReleaseLights destroys the light, which has already blanked the slot itself.
        if (m_pOwner)
            m_pOwner->OnLightDeleted(this);
    }
    oC3dLightParticleRenderer* m_pOwner;
};

// The light pool starts empty on purpose: each light has one owner to report to, and two renderers
// holding the same light would both delete it.
oC3dLightParticleRenderer::oC3dLightParticleRenderer(const oC3dLightParticleRenderer& a_rOther)
    : oI3dParticleRenderer(a_rOther)
{
}

oC3dLightParticleRenderer::~oC3dLightParticleRenderer()
{
    ReleaseLights();
}

void oC3dLightParticleRenderer::OnLightDeleted(oC3dOmniLight* a_pLight)
{
    // The slot is blanked, not removed, so the other lights keep their index; OnStepDone fills it
    // again when it needs it.
    for (oC3dOmniLight*& rp : m_vpLights)
        if (rp == a_pLight)
            rp = nullptr;
}

void oC3dLightParticleRenderer::ReleaseLights()
{
    for (oC3dOmniLight*& rp : m_vpLights)
    {
        // The cast holds because the pool is only ever filled with oCParticleOmniLight.
        auto* pLight = static_cast<oCParticleOmniLight*>(rp);
        rp = nullptr;
        if (pLight == nullptr)
            continue;
        // Owner first, then off the node, then deletion: with the owner cleared, the destructor
        // does not call back into the list being walked.
        pLight->m_pOwner = nullptr;
        (void)pLight->RemoveFromParent(); // a teardown goes on
        delete pLight;
    }
    m_vpLights.Clear();
}

void oC3dLightParticleRenderer::OnStep(oCParticleTank& a_rTank, const oSTime& /*a_rTime*/)
{
    if (a_rTank.GetLiveCount() == 0)
        ReleaseLights();
}

void oC3dLightParticleRenderer::OnEffectStop(bool a_bClear)
{
    // After a soft stop the particles live on, and so do their lights, until OnStep finds the tank
    // empty.
    if (a_bClear)
        ReleaseLights();
}

bool oC3dLightParticleRenderer::OnStepDone(oCPartHolder3dObject& a_rHolder)
{
    const auto* pSetting = static_cast<const oC3dLightParticleRendererSettings*>(GetRendererSetting());
    oI3dGraphNode* pNode = a_rHolder.GetNode();
    if (pSetting == nullptr)
        return true;
    const oCParticleTank& rTank = a_rHolder.GetTank();
    // The maximum is stored signed and counts as unsigned.
    const uint32_t uMax = uint32_t(pSetting->m_iMaxLights);
    // A stored maximum of -1 becomes 4294967295, which leaves the live count as the only limit; 0
    // asks for no light. With 25 live particles and a maximum of 10, 10 are wanted.
    const uint32_t uWanted = std::min(rTank.GetLiveCount(), uMax);
    while (m_vpLights.Count() < uWanted)
        m_vpLights.Add(new oCParticleOmniLight(this));

    uint32_t k = 0;
    const oSParticle* pParticles = rTank.GetParticles();
    // k counts the lights in use and i the slots looked at. The test against uMax matters when the
    // maximum was lowered: a pool of 10 with a maximum of 4 lights only four particles. Without a
    // node nothing is placed, and all lights are taken off below.
    for (uint32_t i = 0; i < rTank.GetSlotCount() && k < m_vpLights.Count() && k < uMax && pNode; ++i)
    {
        const oSParticle& p = pParticles[i];
        const float fWidth = p.m_v2Size.m_fX * p.m_v2SizeFactor.m_fX;
        // Written as negated comparisons so that a NaN life or width fails as well and never
        // reaches a light.
        if (!(p.m_fLife > 0.0f) || !(fWidth > 0.0f) ||
            !(p.m_oColor.m_fR > 0.0f || p.m_oColor.m_fG > 0.0f || p.m_oColor.m_fB > 0.0f))
            continue;
        oC3dOmniLight* pLight = m_vpLights[k];
        if (pLight == nullptr)
            m_vpLights[k] = pLight = new oCParticleOmniLight(this);
        // A light stays under its parent from step to step and is moved only when the holder's
        // node changed. If either call fails, the method ends without touching the pool again.
        if (pLight->GetParent() != pNode)
        {
            if (!pLight->RemoveFromParent())
                return true;
            if (!pNode->AddChild(pLight))
                return true;
        }
        if (!(pLight->GetTranslation() == p.m_v3Position))
            pLight->SetTranslation(p.m_v3Position);
        pLight->m_fDiffuseIntensity = pSetting->m_fDiffuseIntensity;
        pLight->m_fAmbientIntensity = pSetting->m_fAmbientIntensity;
        // A size of 0.5 with a size factor of 2 gives a width of 1; a radius factor of 3 makes the
        // radius 3, and an inner ratio of 0.5 the inner distance 1.5.
        const float fRadius = pSetting->m_fRadiusFactor * fWidth;
        pLight->SetDistances(pSetting->m_fInnerRadiusRatio * fRadius, fRadius);
        pLight->m_cColor = p.m_oColor;
        // Deferred only: the forward passes would count a light per particle.
        pLight->m_uPipelineMask = 2;
        ++k;
    }
    // Lights from k on found no particle. With 3 of 10 in use, slots 3 to 9 leave the graph but
    // stay allocated for later steps.
    for (uint32_t u = k; u < m_vpLights.Count(); ++u)
        if (m_vpLights[u] != nullptr && m_vpLights[u]->GetParent() != nullptr)
            if (!m_vpLights[u]->RemoveFromParent())
                return true;
    return true;
}
