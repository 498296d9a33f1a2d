/*
 * Accepts or refuses GPN candidates by casting a ray through the scene's tree of sight occluders.
 * The settings hold the locator of the viewing point and create a filter bound to it. Bind looks
 * up the line-of-sight context and attaches the ray cast to its tree, and Unbind detaches it. A
 * null m_pTree marks the unattached state, in which Accept lets everything through.
 */
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityGpnLosFilterSettings, oCEntityGpnLosFilterSettings::ClassId,
                            oIEntityGpnFilterSettings, oEMetaRoute::Virtual)

void oCEntityGpnLosFilterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Detector Los Filter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityGpnLosFilterSettings::Serialize(oISerializer& a_rSerializer)
{
    return oIEntityGpnFilterSettings::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oLocator, nullptr);
}

bool oCEntityGpnLosFilterSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The base class is asked only when the old name does not match.
    return oSClassAlias{"oCGpnDetectorLosFilterSettings", "oCEntityGpnLosFilterSettings"}.Match(a_rContext) ||
           oIEntityGpnFilterSettings::FixupClassName(a_rContext);
}

void oCEntityGpnLosFilterSettings::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    oIEntityGpnFilterSettings::SetOwner(a_pOwner);
    m_oLocator.SetOwner(a_pOwner);
}

void oCEntityGpnLosFilterSettings::ResolveRefs()
{
    oIEntityGpnFilterSettings::ResolveRefs();
    m_oLocator.ResolveRefs();
}

void oCEntityGpnLosFilterSettings::ReleaseRefs()
{
    oIEntityGpnFilterSettings::ReleaseRefs();
    m_oLocator.ReleaseRefs();
}

oIEntityGpnFilter* oCEntityGpnLosFilterSettings::CreateFilter(oCEntity* a_pEntity) const
{
    auto* pFilter = new oCEntityGpnLosFilter();
    pFilter->Bind(a_pEntity, this);
    return pFilter;
}

void oCEntityGpnLosFilter::Bind(oCEntity* a_pEntity, const oIEntityGpnFilterSettings* a_pSettings)
{
    oIEntityGpnFilter::Bind(a_pEntity, a_pSettings);
    // Bound before the early returns below, so GetOrigin has its locator even when no tree is
    // found.
    m_oLocator.Bind(a_pEntity, &static_cast<const oCEntityGpnLosFilterSettings*>(a_pSettings)->m_oLocator);
    oIGameScene* pScene = a_pEntity && a_pEntity->m_pSceneContext ? a_pEntity->m_pSceneContext->GetScene() : nullptr;
    if (pScene == nullptr)
        return;
    const _oCTKindOfTypeTester<oCLosSceneContext, oIGameSceneContext> oTester;
    auto* pContext = static_cast<oCLosSceneContext*>(pScene->FindContext(oTester));
    if (pContext == nullptr)
        return;
    m_oRayCast.m_fSpread = 0.0f;
    // Set only once a context is found; Unbind relies on it to know that there is something to
    // detach.
    m_pTree = &pContext->GetTree();
    m_oRayCast.AttachToTree(m_pTree);
}

void oCEntityGpnLosFilter::Unbind()
{
    // Clearing the pointer lets Unbind run again, as the destructor does after an explicit call,
    // without detaching twice.
    if (m_pTree != nullptr)
    {
        m_oRayCast.DetachFromTree();
        m_pTree = nullptr;
    }
    m_oLocator.Reset();
    oIEntityGpnFilter::Unbind();
}

oCVec3 oCEntityGpnLosFilter::GetOrigin() const
{
    // Worked out on each call, so the origin follows the locator from one candidate to the next
    // with no preparing step.
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    return m4.GetTranslation();
}

bool oCEntityGpnLosFilter::Accept(oCEntityCpntGpn* a_pCandidate)
{
    // A null candidate passes as well, so this filter never refuses for want of data.
    if (m_pTree == nullptr || a_pCandidate == nullptr)
        return true;
    const oCVec3 v3Origin = GetOrigin();
    const oCVec3& v3Node = a_pCandidate->GetNode().m_v3Position;
    m_oRayCast.m_fOriginX = v3Node.m_fX;
    m_oRayCast.m_fOriginZ = v3Node.m_fZ;
    // The vector is not normalised: it spans the whole way to the origin. A node at x 2, z 5 and
    // an origin at x 6, z 2 give (4, -3).
    m_oRayCast.m_fSightX = v3Origin.m_fX - v3Node.m_fX;
    m_oRayCast.m_fSightZ = v3Origin.m_fZ - v3Node.m_fZ;
    // Must follow the four assignments above, or the query box would still be that of the previous
    // candidate.
    m_oRayCast.UpdateQueryBox();
    // The call needs somewhere to put the hit point, but only whether there was a hit counts here.
    float fHitX = 0.0f, fHitZ = 0.0f;
    return !m_oRayCast.RayCast(fHitX, fHitZ);
}

void oCEntityGpnLosFilter::DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor&, float, float, float)
{
    // Drawn whether or not a tree is attached, since the origin needs only the locator.
    a_rDrawer.DrawNamedIcon("Editor\\Icon\\rss-target.png", GetOrigin(), oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}
