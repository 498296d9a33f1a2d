#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"

#include "Common/Kernel/Diagnostics/oCDebugDrawFlagsMgr.h"
#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLineOfSightSettings, oCEntityCpntLineOfSightSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLineOfSight, oCEntityCpntLineOfSight::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
constexpr float s_fSqrt2 = 1.41421356f;
} // namespace

void oCEntityCpntLineOfSightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetLineOfSightMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Line of sight"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntLineOfSightSettings::oCEntityCpntLineOfSightSettings()
{
    m_oRadius.m_oDefaultValue.SetFloat(10.0f);
    m_oLocator.SetOwner(this);
}

bool oCEntityCpntLineOfSightSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeBool(&m_bCastInTree, nullptr))
        return false;
    if (uVersion <= 4)
    {
        float fDropped = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (uVersion >= 1 && !a_rSerializer.SerializeFloat(&m_fRayAngleOffset, nullptr))
        return false;
    if (uVersion >= 4 && !a_rSerializer.SerializeBool(&m_bUpdateEachFrame, nullptr))
        return false;
    if (uVersion >= 2 && !m_rMaterial.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 5 && !a_rSerializer.SerializeObject(&m_oRadius, nullptr))
        return false;
    if (uVersion >= 7)
        return a_rSerializer.SerializeObject(&m_oLocator, nullptr);
    if (uVersion == 6)
    {
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    return true;
}

oIMetaClass* oCEntityCpntLineOfSightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntLineOfSight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntLineOfSightSettings::CreateCpnt() const
{
    return new oCEntityCpntLineOfSight(this);
}

void oCEntityCpntLineOfSightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oRadius.m_pOwner = this;
    m_oRadius.ResolveRefs();
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    if (!m_rMaterial.IsEmpty() && !m_rMaterial.GetResource())
        m_rMaterial.Resolve();
}

void oCEntityCpntLineOfSightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_rMaterial.ReleaseResource();
    m_oRadius.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntLineOfSight::oCEntityCpntLineOfSight(const oCEntityCpntLineOfSightSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
}

oCEntityCpntLineOfSight::~oCEntityCpntLineOfSight()
{
    if (m_bSubscribed && m_pEntity)
        m_pEntity->m_oTeleportListeners.Disconnect(this, &oCEntityCpntLineOfSight::OnTeleported);
    m_oSegmentTraverser.DetachFromTree();
    m_oRayTraverser.DetachFromTree();
    m_oRadiusListener.Unbind();
    m_oMesh.Destroy();
    if (m_pNode)
    {
        if (oI3dGraphNode* pParent = m_pNode->GetParent())
            pParent->RemoveChild(m_pNode);
        delete m_pNode;
    }
}

oCLosSceneContext* oCEntityCpntLineOfSight::FindContext() const
{
    oIGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    if (!pScene)
        return nullptr;
    const _oCTKindOfTypeTester<oCLosSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCLosSceneContext*>(pScene->FindContext(oTester));
}

void oCEntityCpntLineOfSight::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    if (!m_pNode)
        m_pNode = new oCBasic3dGraphNode();
    if (oI3dGraphNode* pRoot = a_rEntity.m_pSceneContext ? a_rEntity.m_pSceneContext->GetRootNode() : nullptr;
        pRoot && !m_pNode->GetParent())
        pRoot->AddChild(m_pNode);
    m_oMesh.Create(m_pNode, Settings().m_rMaterial.GetResource());
    m_pNode->SetTranslation(a_rEntity.GetPosition());
}

void oCEntityCpntLineOfSight::_OnDespawn()
{
    m_oMesh.Destroy();
    if (m_pNode)
        if (oI3dGraphNode* pParent = m_pNode->GetParent())
            pParent->RemoveChild(m_pNode);
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntLineOfSight::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntLineOfSightSettings& rSettings = Settings();
    m_oRadiusListener.BindWithHandler(m_pEntity, this, &oCEntityCpntLineOfSight::OnRadius, rSettings.m_oRadius);
    m_fRadius = m_oRadiusListener.GetFloat();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    if (oCLosSceneContext* pContext = FindContext())
    {
        m_oSegmentTraverser.m_fRange = m_fRadius;
        m_oSegmentTraverser.UpdateQueryBox();
        m_oSegmentTraverser.AttachToTree(&pContext->GetTree());
        m_oRayTraverser.m_fSpread = rSettings.m_fRayAngleOffset;
        m_oRayTraverser.UpdateQueryBox();
        m_oRayTraverser.AttachToTree(&pContext->GetTree());
        m_bAttached = true;
    }
}

void oCEntityCpntLineOfSight::_UnresolveLinks()
{
    m_oSegmentTraverser.DetachFromTree();
    m_oRayTraverser.DetachFromTree();
    m_bAttached = false;
    m_oLocator.Reset();
    m_oRadiusListener.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntLineOfSight::_OnActivate()
{
    m_oMesh.Show();
    Rebuild();
    if (Settings().m_bUpdateEachFrame)
    {
        _RegisterLastUpdate(LastOrder);
        m_bScheduled = true;
    }
    else if (m_pEntity && !m_bSubscribed)
    {
        m_pEntity->m_oTeleportListeners.Connect(this, &oCEntityCpntLineOfSight::OnTeleported);
        m_bSubscribed = true;
    }
}

void oCEntityCpntLineOfSight::_OnDeactivate()
{
    if (m_bScheduled)
    {
        _UnregisterLastUpdate();
        m_bScheduled = false;
    }
    if (m_bSubscribed && m_pEntity)
        m_pEntity->m_oTeleportListeners.Disconnect(this, &oCEntityCpntLineOfSight::OnTeleported);
    m_bSubscribed = false;
    m_oMesh.Hide();
}

void oCEntityCpntLineOfSight::OnLastUpdate(const oSTime&)
{
    Rebuild();
}

void oCEntityCpntLineOfSight::OnRadius(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntLineOfSight*>(a_pThis);
    p->m_fRadius = a_rValue.AsFloat();
    if (p->IsActive() && !p->m_bScheduled)
        p->Rebuild();
}

void oCEntityCpntLineOfSight::OnTeleported(void* a_pThis, oCEntity&)
{
    static_cast<oCEntityCpntLineOfSight*>(a_pThis)->Rebuild();
}

void oCEntityCpntLineOfSight::Rebuild()
{
    m_v3Viewpoint = m_oLocator.IsBound() ? m_oLocator.GetWorldPosition()
                                         : (m_pEntity ? m_pEntity->GetPosition() : oCVec3());
    if (m_pNode)
        m_pNode->SetTranslation(m_v3Viewpoint);
    m_vv2Area.Clear();
    const float fRadius = m_fRadius;
    if (m_bAttached)
    {
        m_oSegmentTraverser.m_fOriginX = m_v3Viewpoint.m_fX;
        m_oSegmentTraverser.m_fOriginZ = m_v3Viewpoint.m_fZ;
        m_oSegmentTraverser.m_fRange = fRadius;
        m_oSegmentTraverser.UpdateQueryBox();
        m_vSegments.Clear();
        m_oSegmentTraverser.Collect(m_vSegments);

        // Each distinct end point once (exact equality), in segment order.
        m_vv2EndPoints.Clear();
        const auto fnAddEnd = [this](float a_fX, float a_fZ) {
            const oCVec2 v2(a_fX, a_fZ);
            for (std::uint32_t i = 0; i < m_vv2EndPoints.Count(); ++i)
                if (m_vv2EndPoints[i].m_fX == v2.m_fX && m_vv2EndPoints[i].m_fY == v2.m_fY)
                    return;
            m_vv2EndPoints.Add(v2);
        };
        for (std::uint32_t i = 0; i < m_vSegments.Count(); ++i)
        {
            const oSLosSegment& r = m_vSegments[i];
            fnAddEnd(r.m_fStartX, r.m_fStartZ);
            fnAddEnd(r.m_fStartX + r.m_fVectorX, r.m_fStartZ + r.m_fVectorZ);
        }
        for (std::uint32_t i = 0; i < m_vv2EndPoints.Count(); ++i)
            CastToward(m_vv2EndPoints[i].m_fX - m_v3Viewpoint.m_fX, m_vv2EndPoints[i].m_fY - m_v3Viewpoint.m_fZ);
        const float fCorner = fRadius * s_fSqrt2;
        for (float fAngle : {0.78539816f, 2.35619449f, 3.92699082f, 5.49778714f})
            CastToward(fCorner * std::cos(fAngle), fCorner * std::sin(fAngle));
    }
    // Largest angle first; equal angles keep their order.
    std::stable_sort(m_vv2Area.Data(), m_vv2Area.Data() + m_vv2Area.Count(), [](const oCVec2& a_rA, const oCVec2& a_rB) {
        return std::atan2(a_rA.m_fY, a_rA.m_fX) > std::atan2(a_rB.m_fY, a_rB.m_fX);
    });
    // The texture coordinates divide by 2r: a radius of (nearly) zero is
    // raised to 1e-7 for them.
    m_oMesh.BuildFan(m_vv2Area.Data(), m_vv2Area.Count(), std::max(fRadius, 1e-7f));
}

void oCEntityCpntLineOfSight::CastToward(float a_fX, float a_fY)
{
    const float fSquared = a_fX * a_fX + a_fY * a_fY;
    if (fSquared < 4e-12f)
        return;
    const float fRadius = m_fRadius;
    const float fLength = std::sqrt(fSquared);
    const float fUx = fLength > 1e-4f ? a_fX / fLength : 0.0f;
    const float fUy = fLength > 1e-4f ? a_fY / fLength : 0.0f;
    const float fM = std::max(fLength, fRadius * s_fSqrt2);
    const float fRayX = fUx * fM, fRayY = fUy * fM;
    const float fTheta = std::atan2(fRayY, fRayX);
    const float fDelta = Settings().m_fRayAngleOffset;
    const float fAx = fM * std::cos(fTheta + fDelta), fAy = fM * std::sin(fTheta + fDelta);
    const float fBx = fM * std::cos(fTheta - fDelta), fBy = fM * std::sin(fTheta - fDelta);
    float fTA = 1.0f, fTB = 1.0f;
    if (!Settings().m_bCastInTree)
    {
        const float fOx = m_v3Viewpoint.m_fX, fOz = m_v3Viewpoint.m_fZ;
        for (std::uint32_t i = 0; i < m_vSegments.Count(); ++i)
        {
            const oSLosSegment& r = m_vSegments[i];
            float fT = 1.0f;
            if (oCLosRayCastTraverser::IntersectRay(fOx, fOz, fAx, fAy, r.m_fStartX, r.m_fStartZ, r.m_fVectorX,
                                                    r.m_fVectorZ, fT))
                fTA = std::min(fTA, fT);
            if (oCLosRayCastTraverser::IntersectRay(fOx, fOz, fBx, fBy, r.m_fStartX, r.m_fStartZ, r.m_fVectorX,
                                                    r.m_fVectorZ, fT))
                fTB = std::min(fTB, fT);
        }
    }
    else
    {
        m_oRayTraverser.m_fOriginX = m_v3Viewpoint.m_fX;
        m_oRayTraverser.m_fOriginZ = m_v3Viewpoint.m_fZ;
        m_oRayTraverser.m_fSightX = fRayX;
        m_oRayTraverser.m_fSightZ = fRayY;
        m_oRayTraverser.m_fSpread = fDelta;
        m_oRayTraverser.UpdateQueryBox();
        float fHitX = 0.0f, fHitZ = 0.0f;
        (void)m_oRayTraverser.RayCast(fHitX, fHitZ);
        fTA = m_oRayTraverser.m_fTA;
        fTB = m_oRayTraverser.m_fTB;
    }
    const float fT = std::max(fTA, fTB);
    // The end point counts as nearer only by more than rounding: a corner
    // at r x sqrt(2), or an end point where the farther ray stops, gives
    // one point.
    if (fLength / fM < fT * (1.0f - 1e-5f))
    {
        m_vv2Area.Add(oCVec2(a_fX, a_fY));
        if (fTA >= fTB)
            m_vv2Area.Add(oCVec2(fAx * fT, fAy * fT));
        else
            m_vv2Area.Add(oCVec2(fBx * fT, fBy * fT));
    }
    else
        m_vv2Area.Add(oCVec2(fRayX * fT, fRayY * fT));
}

void oCEntityCpntLineOfSight::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (!a_bOptionA && !a_bOptionB && !Settings().m_bDebugDraw &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCLosSceneContext::DebugDrawFlagId))
        return;
    const oCVec3 v3Centre = m_v3Viewpoint;
    const oCColor cColor(1.0f, 1.0f, 0.0f, 1.0f);
    a_rDrawer.DrawCircleAbout(v3Centre, m_fRadius, oCVec3(0.0f, 1.0f, 0.0f), cColor);
    for (std::uint32_t i = 0; i < m_vSegments.Count(); ++i)
        a_rDrawer.DrawSphere(oCVec3(m_vSegments[i].m_fStartX, v3Centre.m_fY, m_vSegments[i].m_fStartZ), 0.2f, cColor);
    const std::uint32_t uCount = m_vv2Area.Count();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oCVec2& r = m_vv2Area[i];
        const oCVec2& rPrevious = m_vv2Area[i == 0 ? uCount - 1 : i - 1];
        const oCVec3 v3Point(v3Centre.m_fX + r.m_fX, v3Centre.m_fY, v3Centre.m_fZ + r.m_fY);
        a_rDrawer.DrawSphere(v3Point, 0.1f, cColor);
        a_rDrawer.DrawLine(v3Centre, v3Point, cColor, 1.0f);
        a_rDrawer.DrawLine(oCVec3(v3Centre.m_fX + rPrevious.m_fX, v3Centre.m_fY, v3Centre.m_fZ + rPrevious.m_fY),
                           v3Point, cColor, 1.0f);
    }
}
