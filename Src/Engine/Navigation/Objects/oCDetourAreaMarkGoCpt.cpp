/*
 * Keeps an area mark in the scene's path-finding world and writes its flags into navigation
 * polygons. GameRegister stores the scene context, and that pointer then decides whether
 * ApplyFlags, SetUseOwnerRotation and the destructor have anything to do. ResetTransform and
 * UpdateMarkBox work as a pair: one sets the frame, the other the box, and both run at
 * registration, on a change of rotation mode and on an owner's move. Those steps and
 * ChooseAreaType change only the record; polygons change through ApplyFlags, called directly or by
 * ApplyCurrentChoice, which also runs after a rebuild.
 */
#include "Engine/Navigation/Objects/oCDetourAreaMarkGoCpt.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Navigation/oCDetourNavMeshByTiles.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCDetourAreaMarkGoCpt, oCDetourAreaMarkGoCpt::ClassId, oCGoComponent, oEMetaRoute::Virtual)

void oCDetourAreaMarkGoCpt::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Detour area mark"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCDetourAreaMarkGoCpt::oCDetourAreaMarkGoCpt() = default;

// Inside a destructor the virtual call runs this class's own GameUnregister, which also drops the
// owner listeners.
oCDetourAreaMarkGoCpt::~oCDetourAreaMarkGoCpt()
{
    // The world's list and its rebuild listeners must not keep a record or
    // a callback of a component that is gone.
    if (IsInWorld())
        GameUnregister();
}

bool oCDetourAreaMarkGoCpt::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // When writing, the number is the largest possible, so each minimum-version test passes and
    // the steps for old forms are left out.
    const std::uint32_t uMinor = bWriting ? ~0u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer) || !m_oMark.Serialize(a_rSerializer))
        return false;
    bool bDropped = false;
    if (uMinor >= 1 &&
        (!oSerializeVec3(a_rSerializer, m_oExtent.m_v3Min) || !oSerializeVec3(a_rSerializer, m_oExtent.m_v3Max)))
        return false;
    if (uMinor >= 9 && !oSerializeMatrix4(a_rSerializer, m_oTransform))
        return false;
    // The value is unused, but it must be read to keep the following fields aligned in the stream.
    if (!bWriting && uMinor == 8 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
        return false;
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bMoveNotify, nullptr))
        return false;
    if (!bWriting && uMinor <= 6)
    {
        // The old switches, in the order the versions added them.
        const struct
        {
            int m_iSwitch;
            std::uint32_t m_uFrom;
        } aOld[] = {{0, 1}, {2, 1}, {1, 2}, {3, 3}, {4, 3}};
        // The stream order is the table's, not the index order: a minor 2 file gives switches 0, 2
        // and 1, and leaves 3 and 4 as they were.
        for (const auto& rOld : aOld)
            if (uMinor >= rOld.m_uFrom && !a_rSerializer.SerializeBool(&m_abLegacy[rOld.m_iSwitch], nullptr))
                return false;
    }
    if (!bWriting && uMinor >= 4 && uMinor <= 8 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
        return false;
    if (uMinor >= 4 && !a_rSerializer.SerializeBool(&m_bDrawBox, nullptr))
        return false;
    if (uMinor >= 5 && !a_rSerializer.SerializeBool(&m_bContainedOnly, nullptr))
        return false;
    // Older files leave m_bDrawAffectedZone at its current value.
    if (uMinor < 6)
        return true;
    return a_rSerializer.SerializeBool(&m_bDrawAffectedZone, nullptr);
}

// The frame carries the owner's placement only in oriented mode. Otherwise it is the identity,
// because UpdateMarkBox already adds the position to the box and a second shift would move it
// twice.
void oCDetourAreaMarkGoCpt::ResetTransform()
{
    oCGameObject* pOwner = GetOwnerObject();
    if (m_bUseOwnerRotation && pOwner != nullptr)
        m_oTransform.SetRotationTranslation(pOwner->GetPosition(), pOwner->GetRotation());
    else
        m_oTransform.SetIdentity();
}

void oCDetourAreaMarkGoCpt::UpdateMarkBox()
{
    m_oMark.m_pTransform = &m_oTransform;
    if (m_bUseOwnerRotation)
    {
        m_oMark.m_oBox = m_oExtent;
        return;
    }
    // With the default extent of -1 to 1 and an owner at (10, 0, 5), the box runs from (9, -1, 4)
    // to (11, 1, 6). Without an owner it stays at the origin.
    oCVec3 v3Position(0, 0, 0);
    if (const oCGameObject* pOwner = GetOwnerObject())
        v3Position = pOwner->IsStarted() ? pOwner->GetWorldPosition() : pOwner->GetPosition();
    m_oMark.m_oBox = oCBox3(m_oExtent.m_v3Min + v3Position, m_oExtent.m_v3Max + v3Position);
}

void oCDetourAreaMarkGoCpt::SetUseOwnerRotation(bool a_bUse)
{
    if (a_bUse == m_bUseOwnerRotation)
        return;
    m_bUseOwnerRotation = a_bUse;
    // Outside a world storing the switch is enough: GameRegister computes the frame and the box
    // from it.
    if (!IsInWorld())
        return;
    ResetTransform();
    UpdateMarkBox();
}

void oCDetourAreaMarkGoCpt::SetListeners(bool a_bAdd)
{
    // This test makes repeated calls harmless, so GameUnregister can ask for removal even when
    // m_bFollowOwner was off.
    if (a_bAdd == m_bListening)
        return;
    const oSGoTransformListener oListener{this, &OnOwnerMoved};
    SetOwnerListeners(oListener, oListener, a_bAdd);
    m_bListening = a_bAdd;
}

void oCDetourAreaMarkGoCpt::OnOwnerMoved(void* a_pContext, std::uint32_t /*a_uFlags*/)
{
    auto* pThis = static_cast<oCDetourAreaMarkGoCpt*>(a_pContext);
    pThis->ResetTransform();
    pThis->UpdateMarkBox();
}

// The mesh argument is ignored: the choice is applied through the world again, not to the rebuilt
// mesh alone.
void oCDetourAreaMarkGoCpt::OnRebuilt(void* a_pUser, oCDetourNavMeshByTiles* /*a_pMesh*/)
{
    static_cast<oCDetourAreaMarkGoCpt*>(a_pUser)->ApplyCurrentChoice();
}

void oCDetourAreaMarkGoCpt::GameRegister()
{
    oCGoComponent::GameRegister();
    oCGameObject* pOwner = GetOwnerObject();
    m_pSceneContext = pOwner ? oFindDetourSceneContext(*pOwner) : nullptr;
    if (m_pSceneContext == nullptr)
        return;
    // The switch is read here, so changing it later has no effect until the next registration.
    if (m_bFollowOwner)
        SetListeners(true);
    oCDetourWorld& rWorld = m_pSceneContext->GetWorld();
    rWorld.AddAreaMark(&m_oMark);
    rWorld.AddRebuildListener(oSDetourWorldListener{this, &OnRebuilt});
    ResetTransform();
    UpdateMarkBox();
    // A fresh registration starts from the plain value, so a rebuild does not bring back an
    // inversion chosen earlier.
    m_bInvertedApplied = false;
    // Scenes here have no folders: the owner's label names the mark.
    oCString sLabel;
    pOwner->AppendLabel(sLabel);
    m_oMark.m_sName = oCString(("/" + std::string(sLabel.GetText()) + " [GO]").c_str());
    m_oMark.m_pOwner = pOwner;
}

void oCDetourAreaMarkGoCpt::GameUnregister()
{
    if (m_pSceneContext != nullptr)
    {
        m_oMark.m_sName = oCString();
        m_oMark.m_pOwner = nullptr;
        SetListeners(false);
        oCDetourWorld& rWorld = m_pSceneContext->GetWorld();
        // The listener is the same pair of object and function as the one given at registration.
        rWorld.RemoveRebuildListener(oSDetourWorldListener{this, &OnRebuilt});
        rWorld.RemoveAreaMark(&m_oMark);
        // Cleared last, since the world is reached through it; from here IsInWorld is false and
        // the destructor does not unregister again.
        m_pSceneContext = nullptr;
    }
    oCGoComponent::GameUnregister();
}

// The arguments are not stored: after the next rebuild, ApplyCurrentChoice writes the mark's own
// value, whatever was passed here.
void oCDetourAreaMarkGoCpt::ApplyFlags(std::uint8_t a_u8Value, std::uint8_t a_u8Mask)
{
    if (m_pSceneContext == nullptr)
        return;
    oSDetourFlagApplyParams oParams;
    oParams.m_bContainedOnly = m_bContainedOnly;
    oParams.m_bIncludeDisabledMeshes = false;
    oParams.m_bExpandByAgentRadius = m_oMark.m_bExpandByAgentRadius;
    oParams.m_oValue = oCDetourFlagSet(a_u8Value);
    // 0xFF is taken as a request for the mark's mask, so it cannot be used to ask for all eight
    // bits.
    oParams.m_oMask = a_u8Mask == 0xFF ? m_oMark.m_oMask : oCDetourFlagSet(a_u8Mask);
    oCDetourWorld& rWorld = m_pSceneContext->GetWorld();
    if (m_bUseOwnerRotation)
    {
        rWorld.ApplyFlagsInOrientedBox(m_oTransform, m_oMark.m_oBox, oParams);
        return;
    }
    // ResetTransform leaves an identity in this mode, so the shift is then zero and the box is
    // used where it stands.
    const oCVec3 v3Shift = m_oTransform.GetRow(3);
    rWorld.ApplyFlagsInBox(oCBox3(m_oMark.m_oBox.m_v3Min + v3Shift, m_oMark.m_oBox.m_v3Max + v3Shift), oParams);
}

void oCDetourAreaMarkGoCpt::ApplyCurrentChoice()
{
    const std::uint8_t u8Value = m_oMark.m_oValue.m_u8Value;
    // The inversion keeps the low six bits: 0x05 becomes 0x3A.
    ApplyFlags(m_bInvertedApplied ? std::uint8_t(~u8Value & 0x3F) : u8Value, m_oMark.m_oMask.m_u8Value);
}

void oCDetourAreaMarkGoCpt::ListAreaTypes(oCTVector<std::int32_t>& a_rvOut)
{
    for (const oSDetourAreaType& rType : oGetDetourFlagsMgr().GetAreaTypes())
        a_rvOut.Add(rType.m_iId);
    a_rvOut.Add(-1);
}

oCString oCDetourAreaMarkGoCpt::AreaTypeLabel(std::int32_t a_iAreaType)
{
    if (a_iAreaType == -1)
        return oCString("Custom");
    for (const oSDetourAreaType& rType : oGetDetourFlagsMgr().GetAreaTypes())
        if (rType.m_iId == a_iAreaType)
            return rType.m_sName;
    return oCString(("Unknown (" + std::to_string(a_iAreaType) + ")").c_str());
}

// An identifier that is neither -1 nor a preset leaves the mark unchanged. Choosing -1 keeps the
// present value and mask as the starting point for custom flags.
void oCDetourAreaMarkGoCpt::ChooseAreaType(std::int32_t a_iAreaType)
{
    if (a_iAreaType == m_oMark.m_iAreaType)
        return;
    if (a_iAreaType == -1)
    {
        m_oMark.m_iAreaType = -1;
        return;
    }
    for (const oSDetourAreaType& rType : oGetDetourFlagsMgr().GetAreaTypes())
        if (rType.m_iId == a_iAreaType)
        {
            m_oMark.m_iAreaType = a_iAreaType;
            m_oMark.m_oValue = rType.m_oValue;
            m_oMark.m_oMask = rType.m_oMask;
            return;
        }
}

void oCDetourAreaMarkGoCpt::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& /*a_rOptions*/)
{
    if (!oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::EnvironmentDrawFlagId))
        return;
    const int iPasses = m_bDrawSecondPass ? 2 : 1;
    for (int iPass = 0; iPass < iPasses; ++iPass)
    {
        // The second pass is drawn fainter, by its factor.
        const float fFade = iPass == 0 ? 1.0f : m_fSecondPassFactor;
        if (m_bDrawBox)
        {
            oCColor cColor;
            oGetDetourFlagsMgr().GetFlagsColor(cColor, m_oMark.m_oValue, m_oMark.m_oMask.m_u8Value);
            cColor.m_fA *= fFade;
            a_rDrawer.DrawPlacedBox(m_oMark.m_oBox.m_v3Min, m_oMark.m_oBox.m_v3Max, *m_oMark.m_pTransform, cColor);
        }
        // An inverted box has no volume to grow, and the mesh search below needs both the world
        // and the owner's position.
        if (!m_oMark.m_bExpandByAgentRadius || !m_bDrawAffectedZone || m_oMark.m_oBox.IsInverted() ||
            m_pSceneContext == nullptr || GetOwnerObject() == nullptr)
            continue;
        const oCVec3 v3Centre = GetOwnerObject()->GetWorldPosition();
        const oCVec3 v3Half = m_oMark.m_oBox.GetExtent() * 0.5f;
        const oCDetourWorld& rWorld = m_pSceneContext->GetWorld();
        for (std::uint32_t i = 0; i < rWorld.GetNavMeshCount(); ++i)
        {
            const oCDetourNavMeshByTiles* pMesh = rWorld.GetNavMesh(i);
            if (pMesh == nullptr || !pMesh->m_bEnabled)
                continue;
            const oCBox3 b3Mesh = pMesh->GetWorldBounds();
            bool bMeets = true;
            // Two boxes meet when their ranges overlap on all three axes; touching counts. A
            // centre of 10 with half size 1 meets a mesh starting at 10.5, since 11 is not below
            // it.
            for (int iAxis = 0; iAxis < 3; ++iAxis)
                bMeets = bMeets && v3Centre[iAxis] + v3Half[iAxis] >= b3Mesh.m_v3Min[iAxis] &&
                         v3Centre[iAxis] - v3Half[iAxis] <= b3Mesh.m_v3Max[iAxis];
            if (!bMeets)
                continue;
            // A cell size of 0.3 and a walkable radius of 0.6 push each face out by 0.9, so a box
            // 2 wide is drawn 3.8 wide.
            const float fGrow = pMesh->GetConfig().GetRecastConfig().cs + pMesh->GetConfig().GetWalkableRadius();
            const oCVec3 v3Grow(fGrow, fGrow, fGrow);
            a_rDrawer.DrawPlacedBox(m_oMark.m_oBox.m_v3Min - v3Grow, m_oMark.m_oBox.m_v3Max + v3Grow, m_oTransform,
                                    oCColor(1, 1, 1, 0.5f * fFade));
            // The first enabled mesh that meets the box decides the growth, so each pass draws at
            // most one grown box.
            break;
        }
    }
}
