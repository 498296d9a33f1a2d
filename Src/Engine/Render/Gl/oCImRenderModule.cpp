#include "Engine/Render/Gl/oCImRenderModule.h"

#include "Engine/Render/Gl/oCNullImRenderer.h"

namespace
{
// The process's instance: constructed during static initialisation, so it is
// the singleton before the entry point runs.
oCImRenderModule s_oImRenderModule;
} // namespace

oCImRenderModule::~oCImRenderModule() = default;

void oCImRenderModule::AddAnimatedSphere(const oCVec3& a_v3Start, const oCVec3& a_v3End, float a_fStartRadius,
                                         float a_fEndRadius, float a_fDuration, const oCColor& a_cColor)
{
    oSImAnimatedSphere oSphere;
    oSphere.m_v3Start = a_v3Start;
    oSphere.m_v3End = a_v3End;
    oSphere.m_fStartRadius = a_fStartRadius;
    oSphere.m_fEndRadius = a_fEndRadius;
    oSphere.m_fDuration = a_fDuration;
    oSphere.m_cColor = a_cColor;
    m_vSpheres.Add(oSphere);
}

void oCImRenderModule::DrawAnimatedSpheres(oCImRenderer& a_rRenderer) const
{
    for (uint32_t u = 0; u < m_vSpheres.Count(); ++u)
    {
        const oSImAnimatedSphere& rSphere = m_vSpheres[u];
        // A sphere without a duration (zero, negative or not a number) shows its end.
        const float fT = rSphere.m_fDuration > 0.0f ? rSphere.m_fElapsed / rSphere.m_fDuration : 1.0f;
        const oCVec3 v3Position = rSphere.m_v3Start * (1.0f - fT) + rSphere.m_v3End * fT;
        const float fRadius = rSphere.m_fStartRadius * (1.0f - fT) + rSphere.m_fEndRadius * fT;
        const oSImDrawState oState(oSImDrawState::Default, rSphere.m_cColor);
        a_rRenderer.DrawSphere(&v3Position, fRadius, &oState);
    }
}

void oCImRenderModule::AdvanceAnimatedSpheres(float a_fDelta)
{
    for (uint32_t u = m_vSpheres.Count(); u-- > 0;)
    {
        m_vSpheres[u].m_fElapsed += a_fDelta;
        if (m_vSpheres[u].m_fElapsed > m_vSpheres[u].m_fDuration)
            m_vSpheres.RemoveAt(u);
    }
}

bool oCImRenderModule::CallDrawCallbacks(void* a_pArgument) const
{
    return m_vCallbacks.ForEach([a_pArgument](const oSCallback& a_rCallback) {
        // A copy: the entry is the callback's own, which it may remove.
        const oSCallback oCallback = a_rCallback;
        oCallback.Invoke(a_pArgument);
    });
}

oCNullImRenderer& oCImRenderModule::GetNullRenderer()
{
    return oCNullImRenderer::GetNullRenderer();
}
