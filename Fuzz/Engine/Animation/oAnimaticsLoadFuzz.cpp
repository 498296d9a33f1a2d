// Fuzzes animatic sets, groups, external groups and probability records read
// from bytes by the binary or the text object loader. The first byte chooses
// the object (its low two bits: 0 set, 1 group, 2 external group, 3
// probability record; with bit 3 an animatic geometry component, with bit 4
// basic animatic mesh settings instead) and the loader (bit 2: text). Whatever the load
// answered, the object keeps its invariants (one default and one current
// probability per alternate, every alternate naming its group, every group
// its set), picks an alternate in range, activates and deactivates, copies,
// and saves again. A set is then played by an animatics player for 100
// frames on a one-bone skeleton, every alternate holding a clip of one of
// two lengths, with play requests, stops, speed changes, external groups
// and resizes chosen by the bytes. A component registers (its player's set
// activates), plays the same way, and unregisters. Mesh settings save and
// read again to the same values, copy, and make a mesh on a one-bone
// skinned geometry that plays an external group of byte-chosen requests
// for 100 frames (updates, poses, debug text, scales, tints).
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticGeometryGoCpt.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsGroupProbabilities.h"
#include "Engine/Animation/oCAnimaticsPlayer.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCBasicAnimaticMesh.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Animation/oCExternalAnimaticsGroup.h"
#include "Engine/Application/oCrashHandler.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{
void CheckGroup(oCAnimaticsGroup& a_rGroup)
{
    const std::uint32_t n = a_rGroup.GetAlternateCount();
    if (a_rGroup.m_vfDefaultProbabilities.Count() != n || a_rGroup.m_vfProbabilities.Count() != n)
        std::abort();
    for (oCAlternateAnimatic* p : a_rGroup.m_vpAlternates)
        if (!p || p->m_pGroup != &a_rGroup)
            std::abort();
    for (int i = 0; i < 4; ++i)
    {
        const std::int32_t iPick = a_rGroup.Pick();
        if (n == 0 ? iPick != -1 : (iPick < 0 || std::uint32_t(iPick) >= n))
            std::abort();
    }
    oCString sLabel;
    a_rGroup.AppendLabel(sLabel);
    for (oCAlternateAnimatic* p : a_rGroup.m_vpAlternates)
    {
        p->AppendLabel(sLabel);
        p->AppendName(sLabel);
        if (p->_Ui_GetDefaultProbability() != a_rGroup.m_vfDefaultProbabilities[std::uint32_t(a_rGroup.IndexOfAlternate(p))])
            std::abort();
    }
    const oCAnimaticsGroup oCopy(a_rGroup);
    if (oCopy.GetAlternateCount() != n || oCopy.m_vfProbabilities.Count() != n)
        std::abort();
}

void CheckSet(oCAnimaticsSet& a_rSet)
{
    for (oCAnimaticsGroup* p : a_rSet.m_vpInternalGroups)
    {
        if (!p || p->m_pSet != &a_rSet)
            std::abort();
        CheckGroup(*p);
    }
    oCExternalAnimaticsGroup oExternal;
    if (!oExternal.AddAlternate())
        std::abort();
    oExternal.m_iExternalId = a_rSet.AddExternalGroup(&oExternal);
    if (oExternal.m_iExternalId != -2 || a_rSet.GroupAt(-2) != &oExternal)
        std::abort();
    a_rSet.SetContext(reinterpret_cast<oCGameScene*>(std::uintptr_t(16)), nullptr);
    a_rSet.Activate();
    std::uint32_t uCinematics = oExternal.GetAlternateCount();
    for (oCAnimaticsGroup* p : a_rSet.m_vpInternalGroups)
        uCinematics += p->GetAlternateCount();
    if (a_rSet.m_vpCinematics.Count() != uCinematics)
        std::abort();
    for (std::int32_t i = 0; i < std::int32_t(a_rSet.m_vpInternalGroups.Count()); ++i)
        if (a_rSet.IndexOfGroup(a_rSet.GroupAt(i)) != i)
            std::abort();
    a_rSet.Deactivate();
    a_rSet.ClearContext();
    a_rSet.RemoveExternalGroup(&oExternal);
}
void FillClip(oCAnimation& a_rClip, float a_fDuration)
{
    a_rClip.m_fDuration = a_fDuration;
    oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString("root"));
    oSBoneTransform oKey;
    rTrack.AddKey(0.0f, oKey);
    oKey.m_v3Translation = oCVec3(1.0f, 0.0f, 0.0f);
    oKey.m_qRotation.SetFromAngleAxis(0.5f, oCVec3(0.0f, 1.0f, 0.0f));
    rTrack.AddKey(a_fDuration, oKey);
    a_rClip.m_uLoaded = 1;
}

// 100 frames of requests read from the tail of the input.
void Play(oCAnimaticsPlayer& a_rPlayer, const uint8_t* a_pOps, size_t a_uOps)
{
    static oCSkeleton* const s_pSkeleton = [] {
        auto* p = new oCSkeleton;
        p->AddBone(oCString("root"));
        p->Rebuild();
        return p;
    }();
    static oCAnimation s_aoClips[2];
    static const bool s_bFilled = [] {
        FillClip(s_aoClips[0], 1.0f);
        FillClip(s_aoClips[1], 0.1f);
        return true;
    }();
    (void)s_bFilled;
    oCAnimaticsSet& rSet = a_rPlayer.GetSet();
    a_rPlayer.GetBlendNode().SetSkeleton(s_pSkeleton);
    oCExternalAnimaticsGroup oExternal;
    if (!oExternal.AddAlternate())
        std::abort();
    a_rPlayer.Activate();
    // Activation found no clip library: every alternate gets a clip.
    std::uint32_t uClip = 0;
    auto Hold = [&](oCAnimaticsGroup& r) {
        for (oCAlternateAnimatic* p : r.m_vpAlternates)
            p->m_rAnimation.HoldResource(&s_aoClips[uClip++ & 1]);
    };
    for (oCAnimaticsGroup* p : rSet.m_vpInternalGroups)
        Hold(*p);
    Hold(oExternal);
    const std::int32_t iGroups = std::int32_t(rSet.m_vpInternalGroups.Count());
    for (int iFrame = 0; iFrame < 100; ++iFrame)
    {
        const uint8_t u = a_uOps ? a_pOps[std::size_t(iFrame) % a_uOps] : uint8_t(iFrame);
        oSAnimaticPlayParams oParams;
        oParams.m_bLoop = (u & 8) == 0;
        oParams.m_eRootMotion = oSRootMotion(std::int32_t(u >> 6) % 3);
        oParams.m_fStartTime = float(u & 7) * 0.1f;
        switch (u % 13)
        {
        case 0:
            a_rPlayer.PlayGroup(std::int32_t(u >> 4) % (iGroups + 2) - 1, oParams);
            break;
        case 1:
            a_rPlayer.ReplayCurrentGroup(oParams, float(u & 3) * 0.1f);
            break;
        case 2:
            a_rPlayer.PlayNextInCurrentGroup();
            break;
        case 3:
            a_rPlayer.Stop();
            break;
        case 4:
            a_rPlayer.SetSpeedFactor(float(std::int32_t(u >> 4) - 8) * 0.5f);
            break;
        case 5:
            if (oExternal.m_iExternalId == -1)
                a_rPlayer.AddExternalGroup(&oExternal);
            a_rPlayer.PlayExternalGroup(&oExternal, oParams);
            break;
        case 6:
            a_rPlayer.RemoveAllExternalGroups();
            break;
        case 7:
            if (iGroups > 0 && rSet.m_vpInternalGroups.Count() > 0)
                a_rPlayer.SetAnimaticNow(rSet.m_vpInternalGroups[0]->GetAlternate(0), oParams);
            break;
        case 8:
            if (rSet.m_vpInternalGroups.Count() > 0)
                a_rPlayer.StartAnimaticNow(rSet.m_vpInternalGroups[0]->GetAlternate(0), oParams);
            break;
        case 9:
            if (rSet.m_vpInternalGroups.Count() > 0)
                a_rPlayer.PickAndStart(rSet.m_vpInternalGroups[0], 0.05f);
            break;
        case 10:
            a_rPlayer.RemoveExternalGroup(&oExternal);
            break;
        case 11:
            a_rPlayer.ResizeGroups(rSet.m_vpInternalGroups.Count() / 2);
            break;
        default:
            a_rPlayer.WillReachEnd(0.1f);
            a_rPlayer.GetCurrentTime();
            break;
        }
        a_rPlayer.Advance(oSTime{float(u & 3) * 0.03f, 0.0f});
        const oSAnimPose& rPose = a_rPlayer.GetBlendNode().GetResult();
        if (rPose.m_vBones.Count() > 1)
            std::abort();
    }
    a_rPlayer.RemoveAllExternalGroups();
    a_rPlayer.Stop();
    a_rPlayer.Deactivate();
}
// A mesh over the loaded settings on a skinned geometry of one bone, driven
// for 100 frames by the tail of the input.
void DriveMesh(oCBasicAnimaticMeshSettings& a_rSettings, const uint8_t* a_pOps, size_t a_uOps)
{
    static oCAnimation s_oClip;
    static oCGeometry* const s_pGeometry = [] {
        FillClip(s_oClip, 0.5f);
        auto* pSkeleton = new oCSkeleton;
        pSkeleton->AddBone(oCString("root"));
        pSkeleton->Rebuild();
        auto* p = new oCGeometry;
        p->m_pSkeleton.Assign(pSkeleton);
        // A reference of its own for the whole run: the mesh's object and
        // the settings come and go, and must never release it to zero.
        static oCTResourcePtr<oCGeometry> s_pHeld;
        s_pHeld.Assign(p);
        return p;
    }();
    // The stored references name files nobody loads here: the geometry is
    // the skinned one, the materials none.
    a_rSettings.m_rGeometryRef.Set(oSStringRef("Meshes"), oSStringRef("fuzz.ogeo"));
    a_rSettings.m_rGeometryRef.HoldResource(s_pGeometry);
    a_rSettings.m_rFirstMaterialRef.Clear();
    a_rSettings.m_rSecondMaterialRef.Clear();
    std::unique_ptr<oCBasicAnimaticMesh> pMesh(a_rSettings.CreateMesh());
    if (!pMesh->Create(nullptr, nullptr) || !pMesh->IsAnimated() || !dynamic_cast<oCAnimGraphic3dObject*>(pMesh->GetGraphicObject()))
        std::abort();
    oCExternalAnimaticsGroup oGroup;
    if (!oGroup.AddAlternate())
        std::abort();
    oGroup.m_vpAlternates[0]->m_rAnimation.HoldResource(&s_oClip);
    pMesh->AddExternalGroup(&oGroup);
    oCString sText;
    for (int iFrame = 0; iFrame < 100; ++iFrame)
    {
        const uint8_t u = a_uOps ? a_pOps[std::size_t(iFrame) % a_uOps] : uint8_t(iFrame);
        oSAnimaticPlayParams oParams;
        oParams.m_bLoop = (u & 8) == 0;
        oParams.m_fStartTime = float(u & 7) * 0.1f;
        switch (u % 7)
        {
        case 0:
            pMesh->PlayExternalGroup(&oGroup, oParams);
            break;
        case 1:
            pMesh->SetAnimSpeed(float(std::int32_t(u >> 4) - 8) * 0.5f);
            break;
        case 2:
            pMesh->SetRelativeScale(float(u >> 4) * 0.25f);
            break;
        case 3:
            pMesh->SetColor(float(u >> 4) / 15.0f, 0.5f, 0.5f, 1.0f);
            break;
        case 4:
            pMesh->m_bSecondPose = !pMesh->m_bSecondPose;
            break;
        case 5:
            if (pMesh->WillGroupReachEnd(&oGroup, 0.1f) && !pMesh->IsPlayingGroup(&oGroup))
                std::abort();
            break;
        default:
            pMesh->GetPlayer().Stop();
            break;
        }
        pMesh->Update(float(u & 3) * 0.03f);
        pMesh->ApplyPose();
        pMesh->BuildDebugText(sText);
        if (pMesh->GetScale().m_fX < 0.001f && (u % 7) == 2)
            std::abort();
    }
    pMesh->RemoveExternalGroup(&oGroup);
    pMesh->Release();
    a_rSettings.m_rGeometryRef.ReleaseResource();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    const bool bText = (a_pData[0] & 4) != 0;
    oCTVector<uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData + 1, static_cast<uint32_t>(a_uSize - 1));
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData + 1), uint32_t(a_uSize - 1), false, false), 0,
                      uint32_t(a_uSize - 1));
    auto Load = [&](oISerializable* a_pRoot) {
        return bText ? LoadFromText(sText, a_pRoot) : LoadFromBinaryBuffer(vBytes, a_pRoot);
    };
    oCTVector<uint8_t> vSaved;
    const size_t uOps = a_uSize > 9 ? 8 : 0;
    if (a_pData[0] & 16)
    {
        oCBasicAnimaticMeshSettings oSettings;
        Load(&oSettings);
        oCBasicAnimaticMeshSettings oCopy(oSettings);
        SaveToBinaryBuffer(&oSettings, vSaved);
        oCBasicAnimaticMeshSettings oAgain;
        if (!LoadFromBinaryBuffer(vSaved, &oAgain) || oAgain.m_bFlag != oSettings.m_bFlag ||
            oCopy.m_bFlag != oSettings.m_bFlag ||
            std::memcmp(&oAgain.m_fUniformScale, &oSettings.m_fUniformScale, sizeof(float)) != 0 ||
            !oAgain.m_rSecondMaterialRef.GetPath().Equals(oSettings.m_rSecondMaterialRef.GetPath()))
            std::abort();
        DriveMesh(oSettings, a_pData + a_uSize - uOps, uOps);
        return 0;
    }
    if (a_pData[0] & 8)
    {
        oCAnimaticGeometryGoCpt oComponent;
        Load(&oComponent);
        CheckSet(oComponent.m_oPlayer.GetSet());
        oComponent.GameRegister();
        Play(oComponent.m_oPlayer, a_pData + a_uSize - uOps, uOps);
        oComponent.ApplyPose();
        oComponent.GameUnregister();
        SaveToBinaryBuffer(&oComponent, vSaved);
        oCAnimaticGeometryGoCpt oAgain;
        if (!LoadFromBinaryBuffer(vSaved, &oAgain))
            std::abort();
        return 0;
    }
    switch (a_pData[0] & 3)
    {
    case 0:
    {
        oCAnimaticsSet oSet;
        Load(&oSet);
        CheckSet(oSet);
        SaveToBinaryBuffer(&oSet, vSaved);
        oCAnimaticsSet oAgain;
        if (!LoadFromBinaryBuffer(vSaved, &oAgain) || oAgain.m_vpInternalGroups.Count() != oSet.m_vpInternalGroups.Count())
            std::abort();
        // The ops: the last eight bytes (the file loads as it is).
        oCAnimaticsPlayer oPlayer;
        Load(&oPlayer.GetSet());
        Play(oPlayer, a_pData + a_uSize - uOps, uOps);
        break;
    }
    case 1:
    case 2:
    {
        oCAnimaticsGroup oGroup;
        oCExternalAnimaticsGroup oExternal;
        oCAnimaticsGroup& r = (a_pData[0] & 3) == 1 ? oGroup : oExternal;
        Load(&r);
        CheckGroup(r);
        r.Activate();
        r.Deactivate();
        oCAnimaticsGroupProbabilities oRecord;
        oRecord.AttachToGroupWithDefaults(&r);
        if (!oRecord.ApplyToGroup())
            std::abort();
        SaveToBinaryBuffer(&r, vSaved);
        break;
    }
    default:
    {
        oCAnimaticsGroupProbabilities oRecord;
        Load(&oRecord);
        for (std::uint32_t i = 0; i < oRecord.m_vfValues.Count(); ++i)
            oRecord.GetNormalizedValue(i);
        oCAnimaticsGroup oGroup;
        oRecord.AttachToGroup(&oGroup);
        oRecord.ApplyToGroup();
        oRecord.DetachFromGroup();
        SaveToBinaryBuffer(&oRecord, vSaved);
        break;
    }
    }
    return 0;
}
