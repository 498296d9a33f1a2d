#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Engine/Entities/Perception/oCEntityCpntGpn.h"
#include "Engine/Entities/Perception/oCEntityGpnLosFilter.h"
#include "Engine/Entities/Perception/oCGpnSceneContext.h"
#include "Engine/Entities/Perception/oEntityGpnTraverserKinds.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTraverserSettings, oCEntityCpntGpnTraverserSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnTraverser, oCEntityCpntGpnTraverser::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

oCEntityCpntGpn* oGetEntityGpnOwner(const oSGpnNode* a_pNode)
{
    if (a_pNode == nullptr || a_pNode->m_pOwner == nullptr || a_pNode->m_pOwnerClass == nullptr)
        return nullptr;
    // The GPN component's own class, the common case, without the walk up
    // the class tree.
    oIMetaClass* pGpnClass = oCEntityCpntGpn::GetStaticMetaClass();
    if (a_pNode->m_pOwnerClass != pGpnClass && !a_pNode->m_pOwnerClass->IsKindOf(pGpnClass))
        return nullptr;
    return static_cast<oCEntityCpntGpn*>(a_pNode->m_pOwner);
}

void oCEntityCpntGpnTraverserSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Traverser"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnTraverserSettings::oCEntityCpntGpnTraverserSettings() { m_oCommon.SetOwner(this); }

oCEntityCpntGpnTraverserSettings::~oCEntityCpntGpnTraverserSettings() { DeleteAll(); }

void oCEntityCpntGpnTraverserSettings::DeleteAll()
{
    for (oIEntityGpnTraverserSettings* p : m_vpTraversers)
        oDestroySerializable(p);
    m_vpTraversers.Clear();
    for (oIEntityGpnFilterSettings* p : m_vpFilters)
        oDestroySerializable(p);
    m_vpFilters.Clear();
}

void oCEntityCpntGpnTraverserSettings::ConvertLegacyLineOfSight()
{
    const oCEntityCpntValuePicker& rOld = m_oCommon.m_oLegacyLineOfSight;
    if (!rOld.m_oDefaultValue.AsBool() && !rOld.NamesOutput())
        return;
    auto* pFilter = oTCreateSerializable<oCEntityGpnLosFilterSettings>();
    if (pFilter == nullptr)
        return;
    pFilter->m_oEnabled.CopyFrom(rOld);
    m_vpFilters.Add(pFilter);
}

bool oCEntityCpntGpnTraverserSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (!bWriting)
        DeleteAll();
    if (!bWriting && uMinor < 15)
        return SerializeOldLayout(a_rSerializer, uMinor);
    if (!a_rSerializer.SerializeObject(&m_oCommon, nullptr) ||
        !oTSerializeOwnedVector(a_rSerializer, m_vpTraversers, nullptr))
        return false;
    if (!bWriting && uMinor == 15)
        for (oIEntityGpnTraverserSettings* p : m_vpTraversers)
            if (p != nullptr)
                p->ConvertLegacyOrigin(m_oCommon.m_oLegacyOriginNode, m_oCommon.m_oLegacyOriginValue);
    if (!bWriting && uMinor <= 16)
    {
        ConvertLegacyLineOfSight();
        return true;
    }
    return oTSerializeOwnedVector(a_rSerializer, m_vpFilters, nullptr);
}

bool oCEntityCpntGpnTraverserSettings::SerializeOldLayout(oISerializer& a_rSerializer, std::uint32_t a_uMinor)
{
    oCEntityCpntValuePicker oA, oB, oC, oD, oDropped;
    oCEntity3dNodeCpntLocatorSettings oDroppedNode;
    oCEntityCpntPicker oDroppedCpnt;
    bool bUseHeight = false, bLineOfSight = false, bIgnoreRadius = false;
    std::int32_t iKind = 0;
    float fE = 1.0f, fG = 1.0f;
    oCGpnFilter& rFilter = m_oCommon.m_oGpnFilter;
    if (!a_rSerializer.SerializeInt32(&rFilter.m_iGpnId, nullptr))
        return false;
    if (a_uMinor >= 8 && !a_rSerializer.SerializeObject(&oA, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&oB, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oCommon.m_oLegacyOriginNode, nullptr))
        return false;
    if (a_uMinor >= 12 && !a_rSerializer.SerializeObject(&oDroppedNode, nullptr))
        return false;
    if (a_uMinor <= 4 && (!a_rSerializer.SerializeObject(&oDroppedCpnt, nullptr) ||
                          !a_rSerializer.SerializeObject(&oDroppedCpnt, nullptr)))
        return false;
    if (a_uMinor >= 2 && !a_rSerializer.SerializeBool(&bUseHeight, nullptr))
        return false;
    oResetToBoolPicker(m_oCommon.m_oUseHeightRange, bUseHeight);
    if (a_uMinor >= 1 && (!a_rSerializer.SerializeFloat(&m_oCommon.m_fMaxHeight, nullptr) ||
                          !a_rSerializer.SerializeFloat(&m_oCommon.m_fMinHeight, nullptr)))
        return false;
    if (a_uMinor >= 3 && !a_rSerializer.SerializeBool(&m_oCommon.m_bIgnoreOwnEntity, nullptr))
        return false;
    if (a_uMinor >= 14 && !a_rSerializer.SerializeBool(&bLineOfSight, nullptr))
        return false;
    oResetToBoolPicker(m_oCommon.m_oLegacyLineOfSight, bLineOfSight);
    if (a_uMinor >= 13 && !a_rSerializer.SerializeBool(&bIgnoreRadius, nullptr))
        return false;
    if (a_uMinor >= 4 && !a_rSerializer.SerializeInt32(&iKind, nullptr))
        return false;
    if (iKind < 0 || iKind > LastOldKind)
        return false;
    if (a_uMinor >= 6 && !a_rSerializer.SerializeObject(&oC, nullptr))
        return false;
    if (a_uMinor >= 7 && !a_rSerializer.SerializeObject(&oD, nullptr))
        return false;
    if (a_uMinor >= 9 && (!a_rSerializer.SerializeFloat(&fE, nullptr) || !a_rSerializer.SerializeFloat(&fG, nullptr)))
        return false;
    if (a_uMinor >= 10 && (!a_rSerializer.SerializeObject(&oDropped, nullptr) ||
                           !a_rSerializer.SerializeObject(&oDropped, nullptr)))
        return false;
    if (a_uMinor >= 11 && (!oTSerializeVector(a_rSerializer, rFilter.m_vAnyConditions, nullptr) ||
                           !oTSerializeVector(a_rSerializer, rFilter.m_vAllConditions, nullptr)))
        return false;

    oIEntityGpnTraverserSettings* pTraverser = nullptr;
    switch (iKind)
    {
    case 0:
    {
        auto* p = oTCreateSerializable<oCEntityGpnAroundPositionTraverserSettings>();
        if (p != nullptr)
        {
            p->m_oMinRadius.CopyFrom(oA);
            p->m_oMaxRadius.CopyFrom(oB);
        }
        pTraverser = p;
        break;
    }
    case 1:
    {
        auto* p = oTCreateSerializable<oCEntityGpnInConeTraverserSettings>();
        if (p != nullptr)
        {
            p->m_oMinDistance.CopyFrom(oA);
            p->m_oMaxDistance.CopyFrom(oB);
            p->m_oAngle.CopyFrom(oC);
        }
        pTraverser = p;
        break;
    }
    case 2:
    {
        auto* p = oTCreateSerializable<oCEntityGpnInLineTraverserSettings>();
        if (p != nullptr)
        {
            p->m_oWidth.CopyFrom(oB);
            p->m_oLength.CopyFrom(oD);
        }
        pTraverser = p;
        break;
    }
    case 3:
    {
        auto* p = oTCreateSerializable<oCEntityGpnClosestTraverserSettings>();
        if (p != nullptr)
            p->m_oMaxDistance.CopyFrom(oB);
        pTraverser = p;
        break;
    }
    default:
    {
        auto* p = oTCreateSerializable<oCEntityGpnBestFacingTraverserSettings>();
        if (p != nullptr)
        {
            p->m_oMaxDistance.CopyFrom(oB);
            p->m_oAngle.CopyFrom(oC);
            p->m_fAngleWeight = fG;
            p->m_fDistanceWeight = fE;
        }
        pTraverser = p;
        break;
    }
    }
    if (pTraverser == nullptr)
        return false;
    pTraverser->m_bIgnoreGpnRadius = bIgnoreRadius;
    // The old origin was a node reference only.
    pTraverser->ConvertLegacyOrigin(m_oCommon.m_oLegacyOriginNode, oCEntityCpntValuePicker());
    m_vpTraversers.Add(pTraverser);
    ConvertLegacyLineOfSight();
    return true;
}

bool oCEntityCpntGpnTraverserSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCEntityCpntGpnDetectorSettings", "oCEntityCpntGpnTraverserSettings"}.Match(a_rContext) ||
           oIEntityCpntSettings::FixupClassName(a_rContext);
}

oIMetaClass* oCEntityCpntGpnTraverserSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnTraverser::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnTraverserSettings::CreateCpnt() const { return new oCEntityCpntGpnTraverser(this); }

void oCEntityCpntGpnTraverserSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oCommon.SetOwner(this);
    for (oIEntityGpnTraverserSettings* p : m_vpTraversers)
        if (p != nullptr)
        {
            p->SetOwner(this);
            p->ResolveRefs();
        }
    for (oIEntityGpnFilterSettings* p : m_vpFilters)
        if (p != nullptr)
        {
            p->SetOwner(this);
            p->ResolveRefs();
        }
}

void oCEntityCpntGpnTraverserSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oCommon.m_oGpnFilter.SetOwner(nullptr);
    for (oIEntityGpnTraverserSettings* p : m_vpTraversers)
        if (p != nullptr)
            p->ReleaseRefs();
    for (oIEntityGpnFilterSettings* p : m_vpFilters)
        if (p != nullptr)
            p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGpnTraverser::~oCEntityCpntGpnTraverser() { DestroyAll(); }

void oCEntityCpntGpnTraverser::DestroyAll()
{
    for (oIEntityGpnTraverser* p : m_vpTraversers)
    {
        p->GetEngineTraverser().Detach();
        p->Unbind();
        delete p;
    }
    m_vpTraversers.Clear();
    for (oIEntityGpnFilter* p : m_vpFilters)
    {
        p->Unbind();
        delete p;
    }
    m_vpFilters.Clear();
}

bool oCEntityCpntGpnTraverser::OnNode(void* a_pThis, oSGpnNode* a_pNode)
{
    return static_cast<oCEntityCpntGpnTraverser*>(a_pThis)->AcceptNode(a_pNode);
}

void oCEntityCpntGpnTraverser::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    DestroyAll();
    const oCEntityCpntGpnTraverserSettings& rSettings = Settings();
    for (const oIEntityGpnTraverserSettings* p : rSettings.m_vpTraversers)
        if (p != nullptr)
        {
            oIEntityGpnTraverser* pTraverser = p->CreateTraverser(m_pEntity, &rSettings.m_oCommon);
            pTraverser->SetNodeCallback(this, &OnNode);
            m_vpTraversers.Add(pTraverser);
        }
    for (const oIEntityGpnFilterSettings* p : rSettings.m_vpFilters)
        if (p != nullptr)
            m_vpFilters.Add(p->CreateFilter(m_pEntity));
}

void oCEntityCpntGpnTraverser::_UnresolveLinks()
{
    DestroyAll();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntGpnTraverser::_OnActivate()
{
    oIGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    oCGpnSceneContext* pContext = pScene ? pScene->m_pGpnContext : nullptr;
    oCGlobalPositioningNodeRoot* pWorld =
        pContext ? pContext->GetWorld(Settings().m_oCommon.m_oGpnFilter.m_iGpnId) : nullptr;
    if (pWorld == nullptr)
        return;
    for (oIEntityGpnTraverser* p : m_vpTraversers)
    {
        p->Prepare();
        p->GetEngineTraverser().Attach(pWorld);
    }
}

void oCEntityCpntGpnTraverser::_OnDeactivate()
{
    for (oIEntityGpnTraverser* p : m_vpTraversers)
        if (p->GetEngineTraverser().IsAttached())
            p->GetEngineTraverser().Detach();
}

void oCEntityCpntGpnTraverser::Traverse(oCGpnNodeArray& a_rvpList, const oIEntityCpnt*)
{
    m_pvpList = &a_rvpList;
    for (oIEntityGpnFilter* p : m_vpFilters)
        p->Prepare();
    for (oIEntityGpnTraverser* p : m_vpTraversers)
    {
        oIGpnTraverser& rEngine = p->GetEngineTraverser();
        if (!p->IsEnabled() || !rEngine.IsAttached())
            continue;
        if (p->Prepare())
        {
            rEngine.UpdateBounds();
            rEngine.Traverse(a_rvpList);
        }
    }
    m_pvpList = nullptr;
}

bool oCEntityCpntGpnTraverser::AcceptNode(oSGpnNode* a_pNode)
{
    oCEntityCpntGpn* pOwner = oGetEntityGpnOwner(a_pNode);
    if (pOwner != nullptr && Settings().m_oCommon.m_bIgnoreOwnEntity && pOwner->GetEntity() == m_pEntity)
        return false;
    if (m_pvpList != nullptr && m_pvpList->Find(a_pNode))
        return false;
    if (pOwner == nullptr)
        return true;
    for (oIEntityGpnFilter* p : m_vpFilters)
        if (p->IsEnabled() && !p->Accept(pOwner))
            return false;
    return true;
}

void oCEntityCpntGpnTraverser::DrawTraversers(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor)
{
    const oCEntityGpnTraverserCommonSettings& rCommon = Settings().m_oCommon;
    for (oIEntityGpnTraverser* p : m_vpTraversers)
    {
        if (p->UsesHeightRange())
        {
            p->DebugDraw(a_rDrawer, a_cColor, 0.0f, rCommon.m_fMinHeight, 0.0f);
            p->DebugDraw(a_rDrawer, a_cColor, 0.0f, rCommon.m_fMaxHeight, 0.0f);
        }
        else
            p->DebugDraw(a_rDrawer, a_cColor, 0.0f, 0.0f, 0.0f);
    }
    for (oIEntityGpnFilter* p : m_vpFilters)
        p->DebugDraw(a_rDrawer, a_cColor, 0.0f, 0.0f, 0.0f);
}

void oCEntityCpntGpnTraverser::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (IsDebugDrawOn() || a_bOptionA || a_bOptionB)
        DrawTraversers(a_rDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
}

void oCEntityCpntGpnTraverser::GetOriginTransform(oCMatrix4& a_rm4Out) const
{
    if (m_vpTraversers.Count() == 1)
    {
        m_vpTraversers[0]->GetOriginTransform(a_rm4Out);
        return;
    }
    if (m_pEntity == nullptr)
        return;
    const oCQuaternion& q = m_pEntity->GetOrientation();
    const float x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
    a_rm4Out.SetRow(0, oCVec3(1.0f - 2.0f * (y * y + z * z), 2.0f * (x * y + w * z), 2.0f * (x * z - w * y)));
    a_rm4Out.SetRow(1, oCVec3(2.0f * (x * y - w * z), 1.0f - 2.0f * (x * x + z * z), 2.0f * (y * z + w * x)));
    a_rm4Out.SetRow(2, oCVec3(2.0f * (x * z + w * y), 2.0f * (y * z - w * x), 1.0f - 2.0f * (x * x + y * y)));
    a_rm4Out.SetTranslationPart(m_pEntity->GetPosition());
}
