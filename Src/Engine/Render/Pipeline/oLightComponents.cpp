/*
 * Keeps the settings of light components and mirrors them into scene-graph light nodes. The kinds
 * hold their nodes as members and set them up in PrepareLightNode; the base points m_pNode at that
 * node from the first showing until GameUnregister, also while the light is hidden. Setters store
 * the value in the component before passing it on, so a node prepared later can be filled from the
 * fields. GameRegister shows or hides the light by its visible flag. Serialize reads the base part
 * before the kind's part, each gated by the minor version of its own class.
 */
#include "Engine/Render/Pipeline/oLightComponents.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Pipeline/oSRenderQuality.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oCGoCptLightBase, oCGoCptLightBase::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptOmniLight, oCGoCptOmniLight::ClassId, oCGoCptLightBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptSpotLight, oCGoCptSpotLight::ClassId, oCGoCptLightBase, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptDirectionnalLight, oCGoCptDirectionnalLight::ClassId, oCGoCptLightBase,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptAmbientLight, oCGoCptAmbientLight::ClassId, oCGoCptLightBase,
                            oEMetaRoute::Virtual)

namespace
{
bool Differs(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    // The comparison is exact, with no tolerance, so the smallest move counts. A coordinate that
    // is not a number differs even from itself, so such a position is set again on each call.
    return a_v3A.m_fX != a_v3B.m_fX || a_v3A.m_fY != a_v3B.m_fY || a_v3A.m_fZ != a_v3B.m_fZ;
}

// The node moves (and is marked dirty) only when the position changes.
void PlaceLight(oC3dLightBase& a_rNode, const oCVec3& a_v3Position)
{
    if (Differs(a_rNode.GetTranslation(), a_v3Position))
        a_rNode.SetTranslation(a_v3Position);
}

// The built-in "Light" switch.
constexpr std::uint32_t LightDrawFlagId = 264442689;

bool IsLightDrawFlagOn()
{
    // The omni, spot and directional drawing asks this switch first; the base's name marker does
    // not depend on it.
    return oCDebugDrawFlagsMgr::IsFlagEnabled(LightDrawFlagId);
}

// Whether the rest of a kind's drawing is due: the owner selected or
// hovered, or its scene's debug display on.
bool IsOwnerShown(const oCGoComponent& a_rComponent, const oSDebugDrawContext& a_rOptions)
{
    if (a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0)
        return true;
    // A component without an owner is not an error here: it simply counts as not shown.
    const oCGameObject* pOwner = a_rComponent.GetOwnerObject();
    return pOwner && pOwner->GetDebugDisplay();
}

// Old files store the two distances: the middle is the radius (or
// distance), half the span the falloff.
void FromDistances(float a_fMin, float a_fMax, float& a_rfCentre, float& a_rfFalloff)
{
    // Distances 4 and 10 give a centre of 7 and a falloff of 3; ApplyRange later turns these back
    // into 7 - 3 = 4 and 7 + 3 = 10.
    a_rfCentre = (a_fMax + a_fMin) * 0.5f;
    a_rfFalloff = (a_fMax - a_fMin) * 0.5f;
}
} // namespace

// --- base

void oCGoCptLightBase::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

// The node is the kind's member: it leaves its tree as it goes.
oCGoCptLightBase::~oCGoCptLightBase() = default;

// Reading and writing share one fixed order of fields. Writing opens the gate of each kept field,
// so the minor version matters only for reading, where a field the file does not hold keeps its
// present value unless a default is set below. A new field needs a gate of its own, or older files
// would be read out of step. The first failing call returns false and leaves the fields read
// before it changed.
bool oCGoCptLightBase::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer) || !oSerializeVec4(a_rSerializer, m_cColor) ||
        !a_rSerializer.SerializeBool(&m_bLightVisible, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fAmbientIntensity, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fDiffuseIntensity, nullptr))
        return false;
    if ((bWriting || uMinor >= 2) && !a_rSerializer.SerializeBool(&m_bCastShadows, nullptr))
        return false;
    if (bWriting || uMinor >= 3)
    {
        if (!a_rSerializer.SerializeFloat(&m_fSpecularPower, nullptr) ||
            !a_rSerializer.SerializeFloat(&m_fSpecularIntensity, nullptr))
            return false;
    }
    else
    {
        // Files below minor 3 hold no specular values, so both are set here instead of keeping
        // what the object held before the read.
        m_fSpecularPower = 10.0f;
        m_fSpecularIntensity = 0.0f;
    }
    if ((bWriting || uMinor >= 4) && !a_rSerializer.SerializeUInt32(&m_uLightParamD, nullptr))
        return false;
    // Minors 5 and 6 hold an integer here that no field takes. It must still be read, or
    // everything after it would be shifted. Minor 6 also holds the boolean below and so drops
    // both, while minor 5 drops only the integer and minors 7 to 11 only the boolean.
    if (!bWriting && (uMinor == 5 || uMinor == 6))
    {
        std::int32_t iDropped = 0;
        if (!a_rSerializer.SerializeInt32(&iDropped, nullptr))
            return false;
    }
    if (!bWriting && uMinor >= 6 && uMinor <= 11)
    {
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if ((bWriting || uMinor > 7) && !a_rSerializer.SerializeBool(&m_bKeepLightParam, nullptr))
        return false;
    if ((bWriting || uMinor > 8) && !a_rSerializer.SerializeString(&m_sLayerName, nullptr))
        return false;
    if ((bWriting || uMinor > 9) && !a_rSerializer.SerializeFloat(&m_fLightParamB, nullptr))
        return false;
    // This is deliberately not the else of the read above. Minors 10 to 12 do store a value, which
    // is consumed to keep the stream in step and then replaced by 0; from minor 13 on the stored
    // value stands.
    if (!bWriting && uMinor <= 12)
        m_fLightParamB = 0.0f;
    if ((bWriting || uMinor > 10) && !a_rSerializer.SerializeInt32(&m_iLightParamC, nullptr))
        return false;
    if ((bWriting || uMinor >= 14) && !a_rSerializer.SerializeUInt32(&m_uShadowMinLevel, nullptr))
        return false;
    if ((bWriting || uMinor >= 15) && !a_rSerializer.SerializeBool(&m_bRefreshFlag, nullptr))
        return false;
    // Minor 16 alone carries this extra word; it is read past and forgotten.
    if (!bWriting && uMinor == 16)
    {
        std::uint32_t uDropped = 0;
        if (!a_rSerializer.SerializeUInt32(&uDropped, nullptr))
            return false;
    }
    return true;
}

// Brings the node in line with the visible flag once the base has registered. A light that starts
// hidden gets no node yet, since HideLightNode only acts on an existing one; the first
// ShowLightNode makes it. That is why the pointer is tested again before the render state is set.
void oCGoCptLightBase::GameRegister()
{
    oCGoComponent::GameRegister();
    if (m_bLightVisible)
        ShowLightNode();
    else
        HideLightNode();
    if (m_pNode)
        m_pNode->m_uRenderState = 2;
}

void oCGoCptLightBase::GameUnregister()
{
    if (oC3dLightBase* pNode = m_pNode)
    {
        (void)pNode->RemoveFromParent(); // a teardown goes on
        // The kind's own clean-up runs after the node has left its parent and while the pointer is
        // still valid. Nothing is freed, as the node is a member. Clearing m_pNode makes the next
        // ShowLightNode prepare and fill the node afresh, and overrides still in the list are
        // applied again then.
        ReleaseLightNode(pNode);
        m_pNode = nullptr;
    }
    oCGoComponent::GameUnregister();
}

void oCGoCptLightBase::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    // The drawer has no text: the name is marked by a small sphere at the
    // owner (the label itself is the component's debug label).
    if ((a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0) && !m_sLayerName.IsEmpty())
        if (const oCGameObject* pOwner = GetOwnerObject())
            a_rDrawer.DrawSphere(pOwner->GetWorldPosition(), 0.05f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

// Needs a non-null m_pNode. It carries over everything that was loaded or set while there was no
// node, so a new field that the node mirrors belongs both here and in its setter.
void oCGoCptLightBase::CopyValuesToNode()
{
    m_pNode->m_cColor = m_cColor;
    m_pNode->m_fAmbientIntensity = m_fAmbientIntensity;
    m_pNode->m_fDiffuseIntensity = m_fDiffuseIntensity;
    m_pNode->m_fSpecularPower = m_fSpecularPower;
    m_pNode->m_fSpecularIntensity = m_fSpecularIntensity;
    m_pNode->m_afShadowParams[0] = m_fLightParamA;
    m_pNode->m_afShadowParams[1] = m_fLightParamB;
    m_pNode->m_uShadowDepthSetting = std::uint32_t(m_iLightParamC);
    m_pNode->m_uFurtherSetting = m_uLightParamD;
    m_pNode->m_bCastsShadows = CastsShadowsNow();
    m_pNode->m_sLayerFilter = m_sLayerName;
}

// Can be called repeatedly. The first call prepares the node, copies the shared values, enables it
// and applies the overrides; later calls only enable it again, because the setters have kept it up
// to date. Each call also retries the attachment, so a node that found no scene the first time
// gets its parent on a later call.
void oCGoCptLightBase::ShowLightNode()
{
    if (!m_pNode)
    {
        m_pNode = PrepareLightNode();
        if (!m_pNode)
            return;
        CopyValuesToNode();
        m_pNode->SetEnabled(true);
        ApplyOverrides();
    }
    else if (!m_pNode->IsEnabled())
        m_pNode->SetEnabled(true);
    // A node made before its owner joined a scene joins the scene's root
    // once there is one.
    if (!m_pNode->GetParent())
        if (oCGameScene* pScene = GetScene())
            if (!pScene->GetSceneGraph().AddNode(m_pNode))
                return;
}

void oCGoCptLightBase::HideLightNode()
{
    if (m_pNode && m_pNode->IsEnabled())
        m_pNode->SetEnabled(false);
}

void oCGoCptLightBase::SetLightVisible(bool a_bVisible)
{
    m_bLightVisible = a_bVisible;
    // Before registration only the flag is stored; GameRegister acts on it later.
    if (!IsRegistered())
        return;
    if (a_bVisible)
        ShowLightNode();
    else
        HideLightNode();
}

// This setter and the ones like it below work with or without a node: the field is written in
// either case, and CopyValuesToNode hands it over when the node is made.
void oCGoCptLightBase::SetColor(const oCColor& a_cColor)
{
    m_cColor = a_cColor;
    if (m_pNode)
        m_pNode->m_cColor = a_cColor;
}

void oCGoCptLightBase::SetAmbientIntensity(float a_fIntensity)
{
    m_fAmbientIntensity = a_fIntensity;
    if (m_pNode)
        m_pNode->m_fAmbientIntensity = a_fIntensity;
}

void oCGoCptLightBase::SetDiffuseIntensity(float a_fIntensity)
{
    m_fDiffuseIntensity = a_fIntensity;
    if (m_pNode)
        m_pNode->m_fDiffuseIntensity = a_fIntensity;
}

void oCGoCptLightBase::SetSpecularIntensity(float a_fIntensity)
{
    m_fSpecularIntensity = a_fIntensity;
    if (m_pNode)
        m_pNode->m_fSpecularIntensity = a_fIntensity;
}

void oCGoCptLightBase::SetSpecularPower(float a_fPower)
{
    m_fSpecularPower = a_fPower;
    if (m_pNode)
        m_pNode->m_fSpecularPower = a_fPower;
}

bool oCGoCptLightBase::CastsShadowsNow() const
{
    // Both conditions must hold. With a minimum level of 2, a light set to cast shadows does so at
    // quality levels 2 and 3 but not at 1.
    return m_bCastShadows && oSRenderQuality::GetShadowLevel() >= m_uShadowMinLevel;
}

// The node holds the result of the test, not the test itself. A change of the render quality
// therefore reaches an existing node only when this method is called again.
void oCGoCptLightBase::RefreshShadowSwitch()
{
    if (m_pNode)
        m_pNode->m_bCastsShadows = CastsShadowsNow();
}

void oCGoCptLightBase::SetCastShadows(bool a_bCast)
{
    m_bCastShadows = a_bCast;
    RefreshShadowSwitch();
}

void oCGoCptLightBase::SetShadowMinLevel(std::uint32_t a_uLevel)
{
    m_uShadowMinLevel = a_uLevel;
    RefreshShadowSwitch();
}

void oCGoCptLightBase::SetLayerName(const oCString& a_rsName)
{
    if (m_sLayerName == a_rsName)
        return;
    m_sLayerName = a_rsName;
    if (m_pNode)
        m_pNode->m_sLayerFilter = a_rsName;
}

void oCGoCptLightBase::SetRefreshFlag(bool a_bRefresh)
{
    m_bRefreshFlag = a_bRefresh;
    if (m_pNode)
        m_pNode->m_uRenderState = 2;
}

// The entries form a stack on which the last one counts. Pushing from A, then B, then A again
// leaves B, A: the repeated push moves A to the top, and removing A afterwards brings B back into
// effect. Owners are told apart by address only and are not dereferenced here.
void oCGoCptLightBase::PushOverride(const oSLightShadowOverride& a_rEntry, const void* a_pOwner)
{
    oSLightShadowOverride oEntry = a_rEntry;
    oEntry.m_pOwner = a_pOwner;
    // An owner pushing again replaces its entry: one entry per owner, so
    // that one removal takes the owner's override away.
    for (std::uint32_t i = 0; i < m_vOverrides.Count(); ++i)
        if (m_vOverrides[i].m_pOwner == a_pOwner)
        {
            m_vOverrides.RemoveAt(i);
            break;
        }
    m_vOverrides.Add(oEntry);
    ApplyOverrides();
}

// An owner without an entry is harmless: nothing is removed and the present top is applied again.
void oCGoCptLightBase::RemoveOverride(const void* a_pOwner)
{
    for (std::uint32_t i = 0; i < m_vOverrides.Count(); ++i)
        if (m_vOverrides[i].m_pOwner == a_pOwner)
        {
            m_vOverrides.RemoveAt(i);
            break;
        }
    ApplyOverrides();
}

// Copies the last entry to the node, or switches the override off when the list is empty. Without
// a node it does nothing, since ShowLightNode calls it again after making one.
void oCGoCptLightBase::ApplyOverrides()
{
    if (!m_pNode)
        return;
    if (m_vOverrides.Count() == 0)
    {
        m_pNode->m_bShadowProjectionOverride = false;
        return;
    }
    const oSLightShadowOverride& rTop = m_vOverrides[m_vOverrides.Count() - 1];
    m_pNode->m_v3ShadowOverrideDirection = rTop.m_v3Direction;
    m_pNode->m_v3ShadowOverrideOrigin = rTop.m_v3Origin;
    m_pNode->m_fShadowOverrideHalfAngle = rTop.m_fHalfAngle;
    m_pNode->m_bShadowProjectionOverride = true;
}

// --- omni

void oCGoCptOmniLight::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptOmniLight;
    // The identity comes first because the row it returns is needed by each property registered
    // below.
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableProperty<C>(pRow, "GetTranslation/SetTranslation", &C::GetTranslation, &C::SetTranslation);
    oAddGoTableProperty<C>(pRow, "GetRadius/SetRadius", &C::GetRadius, &C::SetRadius);
    oAddGoTableProperty<C>(pRow, "GetFalloff/SetFalloff", &C::GetFalloff, &C::SetFalloff);
    oAddGoTableProperty<C>(pRow, "GetPosOffset/SetPosOffset", &C::GetPosOffset, &C::SetPosOffset);
}

// The version tested here is that of the omni class, independent of the one the base tests. Minor
// 0 holds two distances, minor 1 adds the position offset, and from minor 2 the radius and falloff
// are stored directly. Only fields are filled; the node receives them in PrepareLightNode.
bool oCGoCptOmniLight::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoCptLightBase::Serialize(a_rSerializer))
        return false;
    if (bWriting || uMinor >= 2)
    {
        if (!a_rSerializer.SerializeFloat(&m_fRadius, nullptr) || !a_rSerializer.SerializeFloat(&m_fFalloff, nullptr))
            return false;
    }
    else
    {
        float fMin = 0.0f;
        float fMax = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fMin, nullptr) || !a_rSerializer.SerializeFloat(&fMax, nullptr))
            return false;
        FromDistances(fMin, fMax, m_fRadius, m_fFalloff);
    }
    // A file of minor 0 ends here successfully and leaves the offset as it was.
    return !(bWriting || uMinor >= 1) || oSerializeVec3(a_rSerializer, m_v3PosOffset);
}

bool oCGoCptOmniLight::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oCGoCptLightBase::FixupClassName(a_rContext) ||
           oSClassAlias{"oCGoCptLight", "oCGoCptOmniLight"}.Match(a_rContext);
}

// Writes straight to the member node without a null test, as that node lives as long as the
// component, shown or not.
void oCGoCptOmniLight::ApplyRange()
{
    m_oNode.SetDistances(m_fRadius - m_fFalloff, m_fRadius + m_fFalloff);
}

void oCGoCptOmniLight::PlaceNode()
{
    PlaceLight(m_oNode, m_v3Position + m_v3PosOffset);
}

oC3dLightBase* oCGoCptOmniLight::PrepareLightNode()
{
    ApplyRange();
    // The owner's position replaces whatever SetPosition gave earlier; only without an owner does
    // the earlier value stay.
    if (const oCGameObject* pOwner = GetOwnerObject())
        m_v3Position = pOwner->GetPosition();
    PlaceNode();
    return &m_oNode;
}

void oCGoCptOmniLight::SetRadius(float a_fRadius)
{
    m_fRadius = a_fRadius;
    ApplyRange();
}

void oCGoCptOmniLight::SetFalloff(float a_fFalloff)
{
    m_fFalloff = a_fFalloff;
    ApplyRange();
}

void oCGoCptOmniLight::SetPosOffset(const oCVec3& a_v3Offset)
{
    m_v3PosOffset = a_v3Offset;
    // The position is fetched again so that the new offset is added to where the owner is now, not
    // to where it was when the light was last placed.
    if (const oCGameObject* pOwner = GetOwnerObject())
        m_v3Position = pOwner->GetPosition();
    PlaceNode();
}

void oCGoCptOmniLight::SetPosition(const oCVec3& a_v3Position)
{
    m_v3Position = a_v3Position;
    PlaceNode();
}

void oCGoCptOmniLight::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCGoCptLightBase::DebugDraw(a_rDrawer, a_rOptions);
    if (!IsLightDrawFlagOn() || !IsOwnerShown(*this, a_rOptions))
        return;
    const oCVec3 v3Centre = m_v3Position + m_v3PosOffset;
    a_rDrawer.DrawSphere(v3Centre, 0.1f, m_cColor);
    // The outer and inner spheres show the same two distances that ApplyRange gives the node. With
    // no falloff they would coincide, so the inner one is left out.
    a_rDrawer.DrawSphere(v3Centre, m_fRadius + m_fFalloff, m_cColor);
    if (m_fFalloff != 0.0f)
        a_rDrawer.DrawSphere(v3Centre, m_fRadius - m_fFalloff, m_cColor);
}

// --- spot

void oCGoCptSpotLight::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

// Files below minor 3 hold the two distances and a vector in place of the distance and falloff.
// The two kind switches come last, the first from minor 1 and the second from minor 2, so a file
// of minor 0 has neither.
bool oCGoCptSpotLight::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoCptLightBase::Serialize(a_rSerializer) || !a_rSerializer.SerializeFloat(&m_fAngleMin, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fAngleMax, nullptr))
        return false;
    if (bWriting || uMinor >= 3)
    {
        if (!a_rSerializer.SerializeFloat(&m_fDistance, nullptr) ||
            !a_rSerializer.SerializeFloat(&m_fDistanceFalloff, nullptr))
            return false;
    }
    else
    {
        float fMin = 0.0f;
        float fMax = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fMin, nullptr) || !a_rSerializer.SerializeFloat(&fMax, nullptr))
            return false;
        FromDistances(fMin, fMax, m_fDistance, m_fDistanceFalloff);
        // The vector belongs to the older layout only. It is read so that the switches after it
        // are found at the right place.
        oCVec3 v3Dropped;
        if (!oSerializeVec3(a_rSerializer, v3Dropped))
            return false;
    }
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&m_bSpotKind1, nullptr))
        return false;
    return !(bWriting || uMinor >= 2) || a_rSerializer.SerializeBool(&m_bSpotKind2, nullptr);
}

bool oCGoCptSpotLight::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The omni light matches this same name, so the name alone does not tell the two kinds apart.
    // The alias is tried only when the base finds no match.
    return oCGoCptLightBase::FixupClassName(a_rContext) ||
           oSClassAlias{"oCGoCptLight", "oCGoCptSpotLight"}.Match(a_rContext);
}

void oCGoCptSpotLight::ApplyRange()
{
    // The inner range (where the spot's falloff begins).
    m_oNode.m_fUnused = m_fDistance - m_fDistanceFalloff;
    m_oNode.m_fRange = m_fDistance + m_fDistanceFalloff;
}

// Fills the node with what the base does not know: range, angle, placement and kind. The position
// is taken from the owner, but the rotation is not; it comes from m_qRotation, which SetRotation
// changes.
oC3dLightBase* oCGoCptSpotLight::PrepareLightNode()
{
    ApplyRange();
    m_oNode.m_fHalfAngle = m_fAngleMax;
    if (const oCGameObject* pOwner = GetOwnerObject())
        m_v3Position = pOwner->GetPosition();
    PlaceLight(m_oNode, m_v3Position);
    m_oNode.SetRotation(m_qRotation);
    m_oNode.SetEnabled(true);
    // The second switch wins when both are set: the pair gives 2 whenever m_bSpotKind2 is true, 1
    // for m_bSpotKind1 alone and 0 for neither.
    m_oNode.m_iSpotKind = m_bSpotKind2 ? 2 : (m_bSpotKind1 ? 1 : 0);
    return &m_oNode;
}

void oCGoCptSpotLight::ReleaseLightNode(oC3dLightBase* a_pNode)
{
    a_pNode->SetEnabled(false);
}

void oCGoCptSpotLight::SetDistanceFalloff(float a_fFalloff)
{
    // Keeps the falloff in 0..distance, so that the inner range cannot fall below zero for a
    // distance that is not negative. With a distance of 6, a falloff of 8 becomes 6 and one of -1
    // becomes 0.
    m_fDistanceFalloff = a_fFalloff <= 0.0f ? 0.0f : std::fmin(a_fFalloff, m_fDistance);
    ApplyRange();
}

void oCGoCptSpotLight::SetDistance(float a_fDistance)
{
    // The distance cannot go below the present falloff, so the order of the two setters matters.
    // Going from 10 and 4 to 3 and 1, setting the distance first stops it at 4; setting the
    // falloff first gives 3 and 1. When growing, set the distance first, or the falloff is cut to
    // the old distance.
    m_fDistance = std::fmax(a_fDistance, m_fDistanceFalloff);
    ApplyRange();
}

void oCGoCptSpotLight::SetAngleMax(float a_fRadians)
{
    m_fAngleMax = a_fRadians;
    m_oNode.m_fHalfAngle = a_fRadians;
}

void oCGoCptSpotLight::SetPosition(const oCVec3& a_v3Position)
{
    m_v3Position = a_v3Position;
    PlaceLight(m_oNode, a_v3Position);
}

void oCGoCptSpotLight::SetRotation(const oCQuaternion& a_qRotation)
{
    m_qRotation = a_qRotation;
    m_oNode.SetRotation(a_qRotation);
}

void oCGoCptSpotLight::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (!IsLightDrawFlagOn() || !IsOwnerShown(*this, a_rOptions))
        return;
    const oCVec3 v3Axis = m_qRotation.GetAxisZ();
    const float fMax = m_fDistance + m_fDistanceFalloff;
    const float fMin = m_fDistance - m_fDistanceFalloff;
    const oCVec3 v3End = m_v3Position + v3Axis * fMax;
    a_rDrawer.DrawHeadedArrow(m_v3Position, v3End, 0.3f, m_cColor, 1.0f);
    // The cone's radius at a distance is that distance times the tangent of the half angle. With
    // distance 6, falloff 4 and a half angle of 45 degrees, the far circle lies at 10 with radius
    // 10 and the near one at 2 with radius 2.
    a_rDrawer.DrawCircleAbout(v3End, fMax * std::tan(m_fAngleMax), v3Axis, m_cColor);
    if (m_fDistanceFalloff != 0.0f)
        a_rDrawer.DrawCircleAbout(m_v3Position + v3Axis * fMin, fMin * std::tan(m_fAngleMax), v3Axis, m_cColor);
    // Four directions across the axis give the lines from the light to the rim of the far circle.
    const oCVec3 av3Sides[4] = {m_qRotation.GetAxisX(), m_qRotation.GetAxisY(), m_qRotation.GetAxisX() * -1.0f,
                                m_qRotation.GetAxisY() * -1.0f};
    for (const oCVec3& v3Side : av3Sides)
        a_rDrawer.DrawLine(m_v3Position, v3End + v3Side * (fMax * std::tan(m_fAngleMax)), m_cColor, 1.0f);
    a_rDrawer.DrawSphere(m_v3Position, 0.1f, m_cColor);
}

// --- directional

void oCGoCptDirectionnalLight::RegisterMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}

// Minor 0 holds only the base part, minor 1 adds the shadow size, and minor 2 adds near and far.
// Values missing from the file keep what the object had.
bool oCGoCptDirectionnalLight::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoCptLightBase::Serialize(a_rSerializer))
        return false;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeFloat(&m_fShadowSize, nullptr))
        return false;
    return !(bWriting || uMinor >= 2) || (a_rSerializer.SerializeFloat(&m_fShadowNear, nullptr) &&
                                          a_rSerializer.SerializeFloat(&m_fShadowFar, nullptr));
}

void oCGoCptDirectionnalLight::ApplyBox()
{
    // A size of zero or less reaches the node as 1, while the member keeps the value that was set
    // and is stored that way. The box is square, so one size serves both width and height.
    const float fSize = m_fShadowSize <= 0.0f ? 1.0f : m_fShadowSize;
    m_oNode.m_fShadowWidth = fSize;
    m_oNode.m_fShadowHeight = fSize;
    m_oNode.m_fShadowNear = m_fShadowNear;
    m_oNode.m_fShadowFar = m_fShadowFar;
}

// The box is applied here because loading fills only the fields. As for the spot light, the
// position follows the owner and the rotation comes from m_qRotation.
oC3dLightBase* oCGoCptDirectionnalLight::PrepareLightNode()
{
    if (const oCGameObject* pOwner = GetOwnerObject())
        m_v3Position = pOwner->GetPosition();
    PlaceLight(m_oNode, m_v3Position);
    m_oNode.SetRotation(m_qRotation);
    ApplyBox();
    return &m_oNode;
}

void oCGoCptDirectionnalLight::SetShadowSize(float a_fSize)
{
    m_fShadowSize = a_fSize;
    ApplyBox();
}

void oCGoCptDirectionnalLight::SetShadowNear(float a_fNear)
{
    m_fShadowNear = a_fNear;
    ApplyBox();
}

void oCGoCptDirectionnalLight::SetShadowFar(float a_fFar)
{
    m_fShadowFar = a_fFar;
    ApplyBox();
}

// Moves the member node at once, whether or not it has been shown. The value lasts until the next
// PrepareLightNode, which takes the owner's position if there is one.
void oCGoCptDirectionnalLight::SetPosition(const oCVec3& a_v3Position)
{
    m_v3Position = a_v3Position;
    PlaceLight(m_oNode, a_v3Position);
}

void oCGoCptDirectionnalLight::SetRotation(const oCQuaternion& a_qRotation)
{
    m_qRotation = a_qRotation;
    m_oNode.SetRotation(a_qRotation);
}

void oCGoCptDirectionnalLight::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (!IsLightDrawFlagOn() || !IsOwnerShown(*this, a_rOptions))
        return;
    const oCVec3 v3Axis = m_qRotation.GetAxisZ();
    a_rDrawer.DrawHeadedArrow(m_v3Position, m_v3Position + v3Axis, 0.3f, m_cColor, 1.0f);
    a_rDrawer.DrawSphere(m_v3Position, 0.1f, m_cColor);
    // The rest shows the shadow box. It depends on the light's own setting, not on
    // CastsShadowsNow, so it is drawn even when the quality level keeps the shadows off.
    if (!m_bCastShadows)
        return;
    const oCVec3 v3Near = m_v3Position + v3Axis * m_fShadowNear;
    a_rDrawer.DrawLine(m_v3Position, v3Near, m_cColor, 1.0f);
    // The box is centred on the light's axis: a size of 20 puts its sides 10 to each side along
    // the light's X and Y axes.
    const float fHalf = m_fShadowSize * 0.5f;
    const oCVec3 v3X = m_qRotation.GetAxisX() * fHalf;
    const oCVec3 v3Y = m_qRotation.GetAxisY() * fHalf;
    const oCVec3 av3Corners[4] = {v3Near - v3X - v3Y, v3Near + v3X - v3Y, v3Near + v3X + v3Y, v3Near - v3X + v3Y};
    for (const oCVec3& v3Corner : av3Corners)
        a_rDrawer.DrawLine(v3Near, v3Corner, m_cColor, 1.0f);
    // The box is given in the light's own space, with depth along Z from near to far. The frame
    // turns it by the light's rotation, and its row 3 moves it to the light's position.
    oCMatrix4 m4Frame;
    m4Frame.SetRotation(m_qRotation);
    m4Frame.SetRow(3, m_v3Position);
    a_rDrawer.DrawPlacedBox(oCVec3(-fHalf, -fHalf, m_fShadowNear), oCVec3(fHalf, fHalf, m_fShadowFar), m4Frame,
                            m_cColor);
}

// --- ambient

void oCGoCptAmbientLight::RegisterMembers(oCMetaClass* a_pClass)
{
    // Only the class identity is registered; unlike the omni light, this kind adds no properties
    // here.
    oRegisterGoClassIdentity(a_pClass);
}
