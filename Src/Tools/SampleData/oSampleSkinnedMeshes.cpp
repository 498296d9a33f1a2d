/*
 * Turns a sample rig, a plain description of bones, box parts and clips, into the engine's
 * skeleton, skinned mesh and animation. The three are tied together by bone names, which all come
 * from oSampleRigEngineBoneName, and by bone order, which is the rig's own. Changing the names or
 * the order in one place alone would break the binding. The model writer builds the skeleton first
 * and then has the mesh filled while it is written.
 */
#include "oSampleSkinnedMeshes.h"

#include "oSampleRemasterMeshes.h"
#include "oSampleStandardObjects.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <algorithm>

// Joins the rig's name and the bone's with a colon: rig "Hero" and bone "Head" would give
// "Hero:Head".
std::string oSampleRigEngineBoneName(const oSSampleRig& a_rRig, std::uint32_t a_uBone)
{
    return a_rRig.m_sName + ":" + oSampleRigBoneName(a_uBone);
}

void oSampleBuildRigSkeleton(const oSSampleRig& a_rRig, oCSkeleton& a_rSkeleton)
{
    for (std::uint32_t i = 0; i < a_rRig.m_vBones.size(); ++i)
    {
        const oSSampleRigBone& rRigBone = a_rRig.m_vBones[i];
        const oCString sName(oSStringRef(oSampleRigEngineBoneName(a_rRig, i).c_str()));
        oCBone& rBone = a_rSkeleton.AddBone(sName);
        // The same text as the mesh's entry in m_vsBoneNames, so that skin and skeleton can be
        // matched by name.
        rBone.m_sSkinBindingName = sName;
        // Parent indices are taken over unchanged, which is right just because the bones are added
        // in the rig's order, to a skeleton that starts empty.
        rBone.m_iParentIndex = rRigBone.m_iParent;
        oCMatrix4 m4Local;
        m4Local.SetTranslation(oCVec3(rRigBone.m_afOffset[0], rRigBone.m_afOffset[1], rRigBone.m_afOffset[2]));
        rBone.SetLocalMatrix(m4Local);
    }
    // Runs after the loop, when all bones and their parents are in place.
    oSampleFinishSkeleton(a_rSkeleton);
}

void oSampleFillRigMesh(const oSSampleRig& a_rRig, float a_fBrightness, oSTriangleMesh& a_rMesh)
{
    const float fBright = a_fBrightness;
    std::vector<std::uint8_t> vBones;
    for (const oSSampleRigPart& rPart : a_rRig.m_vParts)
    {
        // Each channel is held at 1 after brightening: 0.8 * 1.5 = 1.2 becomes 1. Alpha is not
        // scaled.
        a_rMesh.AddFacetedBox(oCVec3(rPart.m_afMin[0], rPart.m_afMin[1], rPart.m_afMin[2]),
                              oCVec3(rPart.m_afMax[0], rPart.m_afMax[1], rPart.m_afMax[2]),
                              oCColor(std::min(rPart.m_afColour[0] * fBright, 1.0f),
                                      std::min(rPart.m_afColour[1] * fBright, 1.0f),
                                      std::min(rPart.m_afColour[2] * fBright, 1.0f), 1.0f),
                              nullptr);
        // resize fills just the new entries, so each box's vertices get its own bone and earlier
        // ones keep theirs. If a box takes the count from 24 to 48, entries 24 to 47 get its bone.
        // The mesh must start empty, and bone indices must fit in 0 to 255.
        vBones.resize(a_rMesh.GetNbVertices(), std::uint8_t(rPart.m_iBone));
    }
    // The position in this list is the index that SetSingleBone stores below.
    for (std::uint32_t i = 0; i < a_rRig.m_vBones.size(); ++i)
        a_rMesh.m_vsBoneNames.Add(oCString(oSStringRef(oSampleRigEngineBoneName(a_rRig, i).c_str())));
    oCSkinningVertexLayer* pSkinning = a_rMesh.GetSkinningLayer();
    // Without a skinning layer the loop does not run and the mesh keeps just its boxes.
    for (std::uint32_t i = 0; pSkinning && i < a_rMesh.GetNbVertices() && i < vBones.size(); ++i)
        pSkinning->m_vElements[i].SetSingleBone(vBones[i]);
}

void oSampleBuildRigClip(const oSSampleRig& a_rRig, std::size_t a_uClip, oCAnimation& a_rClip)
{
    a_rClip.m_vTracks.Clear();
    // An index past the last clip leaves the animation without tracks, its name and duration as
    // they were.
    if (a_uClip >= a_rRig.m_vClips.size())
        return;
    const oSSampleRigClip& rClip = a_rRig.m_vClips[a_uClip];
    a_rClip.m_sDisplayName = oCString(oSStringRef(rClip.m_sName.c_str()));
    a_rClip.m_fDuration = rClip.m_fDuration;
    for (std::uint32_t b = 0; b < a_rRig.m_vBones.size(); ++b)
    {
        const std::array<float, 3>& rAt = a_rRig.m_vBones[b].m_afOffset;
        const oSSampleRigTrack* pTrack = nullptr;
        // The search does not stop at a match, so the last track for a bone wins.
        for (const oSSampleRigTrack& rTrack : rClip.m_vTracks)
            if (rTrack.m_iBone == int(b))
                pTrack = &rTrack;
        oCAnimationTrack& rTrack = a_rClip.AddTrack(oCString(oSStringRef(oSampleRigEngineBoneName(a_rRig, b).c_str())));
        oSBoneTransform oKey;
        oKey.m_v3Translation = oCVec3(rAt[0], rAt[1], rAt[2]);
        // A bone without a track, or with fewer than two times, still gets two equal keys, at 0
        // and at the end, which hold it at its rest offset.
        if (pTrack == nullptr || pTrack->m_vfTimes.size() < 2)
        {
            rTrack.AddKey(0.0f, oKey);
            rTrack.AddKey(rClip.m_fDuration, oKey);
            continue;
        }
        const oCVec3 v3Axis(pTrack->m_afAxis[0], pTrack->m_afAxis[1], pTrack->m_afAxis[2]);
        for (std::size_t k = 0; k < pTrack->m_vfTimes.size(); ++k)
        {
            oKey.m_qRotation.SetFromAngleAxis(k < pTrack->m_vfAngles.size() ? pTrack->m_vfAngles[k] : 0.0f, v3Axis);
            // Each key starts again from the rest offset, so rises do not add up: a height of 0.9
            // with a rise of 0.05 gives 0.95. A missing angle or rise counts as 0.
            oKey.m_v3Translation =
                oCVec3(rAt[0], rAt[1] + (k < pTrack->m_vfRise.size() ? pTrack->m_vfRise[k] : 0.0f), rAt[2]);
            rTrack.AddKey(pTrack->m_vfTimes[k], oKey);
        }
    }
}

bool oSampleWriteRigModel(const std::string& a_sRoot, const std::string& a_sEntry, const oSSampleRig& a_rRig,
                          float a_fBrightness)
{
    // The resource pointer keeps the skeleton alive until the mesh is written.
    oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
    if (!pSkeleton)
        return false;
    oSampleBuildRigSkeleton(a_rRig, *pSkeleton.Get());
    // The lambda refers to this function's parameters, so it may be called just while this call
    // runs.
    return oSampleWriteLookMesh(
        a_sRoot, a_sEntry, [&](oSTriangleMesh& a_rMesh) { oSampleFillRigMesh(a_rRig, a_fBrightness, a_rMesh); },
        pSkeleton.Get());
}
