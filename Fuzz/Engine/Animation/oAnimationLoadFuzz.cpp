// Fuzzes skeletons, animation clips and skinning layers read from bytes by
// the binary object loader, and the settings of basic animated meshes. The
// first byte chooses the object (0 skeleton, 1 clip, 2 skinning layer, 3
// mesh settings, 4 animated mesh state, 5 animated mesh); the rest is the
// file. Mesh settings that load save and load again to the same scale and
// dictionary names, and build, play and release a runtime (references are
// not resolved: no file is opened). An animated mesh state that loads is
// restored onto an animated mesh showing a one-bone animated object (a
// reference that leaves the resource root is refused, one under it names
// no file) and saved again; an animated mesh that loads saves again and
// reads back. A skeleton that loads has
// a forest of bones every one of which its evaluation order lists after its
// parent; a clip that loads samples every track at any time, looping or not,
// in range, packs to the same bytes whole or key by key, plays through a
// cross-fading player (on a skeleton named after its tracks, and in direct
// mode, looping or not, both ways, with every root-motion mode, fades to
// itself and from a frozen pose), and saves and
// loads again in both track formats; whatever the load answered, the object
// saves again.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCAnimatedMeshGo.h"
#include "Engine/Animation/oCBasicAnimatedMesh.h"
#include "Engine/Animation/oSAnimKeyQuantizer.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCVertexLayers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace
{
void CheckSkeleton(const oCSkeleton& a_rSkeleton)
{
    const uint32_t uCount = a_rSkeleton.GetBoneCount();
    const oCTVector<int32_t>& rOrder = a_rSkeleton.GetOrder().m_viEvaluationOrder;
    if (rOrder.Count() != uCount)
        std::abort();
    std::vector<uint8_t> vSeen(uCount, 0);
    for (int32_t iBone : rOrder)
    {
        if (iBone < 0 || uint32_t(iBone) >= uCount || vSeen[uint32_t(iBone)])
            std::abort();
        const int32_t iParent = a_rSkeleton.GetBone(uint32_t(iBone)).m_iParentIndex;
        if (iParent != -1 && (iParent < 0 || uint32_t(iParent) >= uCount || !vSeen[uint32_t(iParent)]))
            std::abort();
        vSeen[uint32_t(iBone)] = 1;
    }
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const oCBone& rBone = a_rSkeleton.GetBone(i);
        if (rBone.m_pSkeleton != &a_rSkeleton)
            std::abort();
        const int32_t iFound = a_rSkeleton.FindBoneIndex(rBone.m_sName);
        if (!rBone.m_sName.IsEmpty() && (iFound < 0 || uint32_t(iFound) > i))
            std::abort();
        if (rBone.IsDescendantOf(rBone))
            std::abort();
    }
    oCTVector<oCMatrix4> vPose;
    a_rSkeleton.GetBindPose(vPose);
    if (vPose.Count() != uCount)
        std::abort();
}

void PlayClip(oCAnimation& a_rClip)
{
    // A chain of bones named after the tracks (a few at most), the first
    // a root; a name used twice is skipped as a skeleton would refuse it.
    oCSkeleton oSkeleton;
    for (uint32_t i = 0; i < a_rClip.GetTrackCount() && oSkeleton.GetBoneCount() < 16; ++i)
    {
        const oCString& rsName = a_rClip.m_vTracks[i].m_sName;
        if (oSkeleton.FindBoneIndex(rsName) >= 0)
            continue;
        const int32_t iParent = int32_t(oSkeleton.GetBoneCount()) - 1;
        oSkeleton.AddBone(rsName).m_iParentIndex = iParent;
    }
    const int32_t iLast = int32_t(oSkeleton.GetBoneCount()) - 1;
    oSkeleton.AddBone(oCString("fuzz:unmatched")).m_iParentIndex = iLast;
    oSkeleton.Rebuild();
    const uint32_t uLoaded = a_rClip.m_uLoaded;
    a_rClip.m_uLoaded = 1;
    oCAnimation* pClip = &a_rClip;
    static const float s_afSteps[] = {0.1f, 0.0f, 0.37f, 1e30f, -0.2f, 2.5f, NAN, 1.0f / 60.0f};
    for (uint32_t uMode = 0; uMode < 3; ++uMode)
        for (bool bLoop : {true, false})
        {
            oCAnimBlendNode oPlayer;
            oPlayer.SetSkeleton(&oSkeleton);
            oSAnimClipDesc oDesc;
            oDesc.m_ppClip = &pClip;
            oDesc.m_bLoop = bLoop;
            oDesc.m_eRootMotion = oSRootMotion(uMode);
            oDesc.m_fSpeed = uMode == 1 ? -1.0f : 1.0f;
            oDesc.m_fNotifyTime = uMode == 2 ? -0.1f : 0.2f;
            // No end delegate: the player cannot go.
            if (!oPlayer.Play(0.0f, oDesc))
                std::abort();
            oSAnimPose oPose;
            for (uint32_t i = 0; i < 8; ++i)
            {
                oSTime oTime;
                oTime.m_fDelta = s_afSteps[i];
                int32_t iWraps = 0;
                oPlayer.Advance(oTime, iWraps);
                if (!bLoop && iWraps != 0)
                    std::abort();
                oPlayer.Evaluate(oPose);
                if (!oPose.IsEmpty() && oPose.m_vBones.Count() != oSkeleton.GetBoneCount())
                    std::abort();
                const float fDuration = a_rClip.GetDuration();
                const float fTime = oPlayer.GetCurrentTime();
                if (std::isfinite(fDuration) && fDuration > 1e-7f && !(fTime >= 0.0f && fTime <= fDuration))
                    std::abort();
                if (i == 3 && !oPlayer.Play(0.25f, oDesc))
                    std::abort();
                if (i == 5 && !oPlayer.PlayFromFrozenPose(0.25f, oDesc))
                    std::abort();
            }
            oSAnimModelPose oModel;
            oSAnimPose::ToModelSpace(oPose, oSkeleton, oModel);
            if (!oPlayer.Stop())
                std::abort();
        }
    // Direct mode: one entry per track.
    oCAnimPlayNode oDirect;
    oDirect.SetDirectMode(true);
    oDirect.SetAnimation(&a_rClip);
    oDirect.Advance(0.3f);
    oSAnimPose oPose;
    oDirect.Evaluate(oPose);
    if (oPose.m_vBones.Count() != a_rClip.GetTrackCount())
        std::abort();
    a_rClip.m_uLoaded = uLoaded;
}

void CheckClip(oCAnimation& a_rClip)
{
    PlayClip(a_rClip);
    static const float s_afTimes[] = {-1e30f, -2.5f, -0.0f, 0.0f, 0.25f, 1.0f, 2.0f, 2.5f, 1e7f, 1e30f, INFINITY, NAN};
    for (const oCAnimationTrack& rTrack : a_rClip.m_vTracks)
    {
        if (rTrack.m_vfTimes.Count() != rTrack.m_vKeys.Count())
            std::abort();
        for (uint32_t i = 1; i < rTrack.GetKeyCount(); ++i)
            if (!(rTrack.m_vfTimes[i] >= rTrack.m_vfTimes[i - 1]))
                std::abort();
        for (float fTime : s_afTimes)
            for (bool bLoop : {false, true})
            {
                oSBoneTransform oOut;
                if (rTrack.Sample(fTime, oOut, bLoop) != (rTrack.GetKeyCount() != 0))
                    std::abort();
                const float fWrapped = rTrack.WrapTime(fTime, bLoop);
                const float fDuration = rTrack.GetDuration();
                if (std::isfinite(fDuration) && fDuration > 0.0f && !(fWrapped >= 0.0f && fWrapped <= fDuration))
                    std::abort();
            }
        // Packing a whole track gives the bytes that packing key by key
        // gives, and decoding the block gives the keys one by one.
        const uint32_t uKeys = rTrack.GetKeyCount();
        std::vector<uint8_t> vPacked(size_t(uKeys) * oAnimPackedKeySize);
        oSAnimKeyQuantizer oQuantizer;
        oQuantizer.SetupAndPack(rTrack.m_vfTimes.Data(), rTrack.m_vKeys.Data(), uKeys, rTrack.GetDuration(),
                                vPacked.data());
        std::vector<float> vfTimes(uKeys);
        std::vector<oSBoneTransform> vKeys(uKeys);
        oQuantizer.DecodeKeys(vPacked.data(), uKeys, vfTimes.data(), vKeys.data());
        for (uint32_t i = 0; i < uKeys; ++i)
        {
            uint8_t au8[oAnimPackedKeySize];
            oQuantizer.Encode(rTrack.m_vfTimes[i], rTrack.m_vKeys[i], au8);
            if (std::memcmp(au8, vPacked.data() + size_t(i) * oAnimPackedKeySize, oAnimPackedKeySize) != 0)
                std::abort();
            float fTime = 0.0f;
            oSBoneTransform oOne;
            oQuantizer.Decode(au8, fTime, oOne);
            if (std::memcmp(&fTime, &vfTimes[i], sizeof(float)) != 0 ||
                std::memcmp(&oOne.m_v3Translation, &vKeys[i].m_v3Translation, sizeof(oCVec3)) != 0)
                std::abort();
        }
        oCAnimationTrack oCopy = rTrack;
        oCopy.Simplify(0.01f, 0.01f);
        if (oCopy.GetKeyCount() > rTrack.GetKeyCount())
            std::abort();
    }
    oCString sInfo;
    a_rClip.GetInfo(sInfo);
    for (uint32_t uFormat : {uint32_t(oEAnimTrackFormat_Plain), uint32_t(oEAnimTrackFormat_F2A2)})
    {
        a_rClip.SetTracksFormat(uFormat);
        oCTVector<uint8_t> vSaved;
        if (!SaveToBinaryBuffer(&a_rClip, vSaved))
            std::abort();
        oCAnimation oAgain;
        if (!LoadFromBinaryBuffer(vSaved, &oAgain) || oAgain.GetTrackCount() != a_rClip.GetTrackCount())
            std::abort();
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1 || a_uSize > (1u << 20))
        return 0;
    oCTVector<uint8_t> vBytes;
    vBytes.InsertCopies(0, a_pData + 1, static_cast<uint32_t>(a_uSize - 1));
    oCTVector<uint8_t> vSaved;
    switch (a_pData[0] % 6)
    {
    case 0:
    {
        oCSkeleton oSkeleton;
        if (LoadFromBinaryBuffer(vBytes, &oSkeleton))
            CheckSkeleton(oSkeleton);
        SaveToBinaryBuffer(&oSkeleton, vSaved);
        break;
    }
    case 1:
    {
        oCAnimation oClip;
        if (LoadFromBinaryBuffer(vBytes, &oClip))
            CheckClip(oClip);
        SaveToBinaryBuffer(&oClip, vSaved);
        break;
    }
    case 3:
    {
        oCBasicAnimatedMeshSettings oSettings;
        if (LoadFromBinaryBuffer(vBytes, &oSettings))
        {
            SaveToBinaryBuffer(&oSettings, vSaved);
            oCBasicAnimatedMeshSettings oAgain;
            if (!LoadFromBinaryBuffer(vSaved, &oAgain) ||
                oAgain.m_oAnimDictionary.m_vEntries.Count() != oSettings.m_oAnimDictionary.m_vEntries.Count() ||
                std::memcmp(&oAgain.m_fUniformScale, &oSettings.m_fUniformScale, sizeof(float)) != 0)
                std::abort();
            for (uint32_t i = 0; i < oAgain.m_oAnimDictionary.m_vEntries.Count(); ++i)
                if (!(oAgain.m_oAnimDictionary.m_vEntries[i].m_sName == oSettings.m_oAnimDictionary.m_vEntries[i].m_sName))
                    std::abort();
            oCBasicAnimatedMesh* pMesh = oSettings.CreateMesh();
            pMesh->Create(nullptr);
            pMesh->PlayDefault();
            pMesh->Update(0.25f);
            pMesh->ApplyPose();
            pMesh->Release();
            delete pMesh;
        }
        vSaved.Clear();
        SaveToBinaryBuffer(&oSettings, vSaved);
        break;
    }
    case 4:
    {
        oCAnimatedMeshGoState oState;
        if (LoadFromBinaryBuffer(vBytes, &oState))
        {
            oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
            if (!pSkeleton)
                std::abort();
            pSkeleton->AddBone(oCString("root"));
            pSkeleton->Rebuild();
            oCAnimGraphic3dObject oObject;
            oObject.m_pSkeleton.Assign(pSkeleton.Get());
            {
                oCAnimatedMeshGo oMesh;
                oMesh.GetGeometry().m_pObject = &oObject;
                oMesh.LoadState(&oState);
                oCAnimatedMeshGoState oAgain;
                oMesh.SaveState(&oAgain);
                SaveToBinaryBuffer(&oAgain, vSaved);
                oMesh.GetGeometry().m_pObject = nullptr;
            }
            oObject.m_pSkeleton.Release();
            pSkeleton.Release();
            oCAnimation::GetLibrary().ReleaseAll();
        }
        vSaved.Clear();
        SaveToBinaryBuffer(&oState, vSaved);
        break;
    }
    case 5:
    {
        oCAnimatedMeshGo oMesh;
        if (LoadFromBinaryBuffer(vBytes, &oMesh))
        {
            SaveToBinaryBuffer(&oMesh, vSaved);
            oCAnimatedMeshGo oAgain;
            if (!LoadFromBinaryBuffer(vSaved, &oAgain) || oAgain.m_bPlayOnStart != oMesh.m_bPlayOnStart ||
                !(oAgain.m_rAnimation == oMesh.m_rAnimation))
                std::abort();
        }
        break;
    }
    default:
    {
        oCSkinningVertexLayer oLayer;
        LoadFromBinaryBuffer(vBytes, &oLayer);
        for (const oSSkinningWeights& rWeights : oLayer.m_vElements)
        {
            uint32_t uEmpty = 0;
            if (rWeights.GetInfluenceKind(uEmpty) > 2 || uEmpty > 3)
                std::abort();
        }
        SaveToBinaryBuffer(&oLayer, vSaved);
        break;
    }
    }
    return 0;
}
