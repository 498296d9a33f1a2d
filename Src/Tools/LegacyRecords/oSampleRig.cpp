/*
 * Turns one rig description into the chunk bytes of the legacy graphics library and builds the
 * heroes' rig that can feed it. The skeleton writer and the clip writer both go by bone index: a
 * bone's place in m_vBones is also its frame number, its hierarchy node id and its row of keys.
 * Reordering bones therefore means renumbering parents, parts and tracks together. Neither writer
 * changes the rig, so they can be called in either order.
 */
#include "Tools/LegacyRecords/oSampleRig.h"

#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"

#include <cmath>

std::string oSampleRigBoneName(std::uint32_t a_uBone)
{
    return "Bone" + std::to_string(a_uBone);
}

std::vector<std::array<float, 3>> oSampleRigBindPositions(const oSSampleRig& a_rRig)
{
    std::vector<std::array<float, 3>> vAt(a_rRig.m_vBones.size());
    for (std::size_t i = 0; i < a_rRig.m_vBones.size(); ++i)
    {
        const oSSampleRigBone& rBone = a_rRig.m_vBones[i];
        vAt[i] = rBone.m_afOffset;
        if (rBone.m_iParent >= 0 && std::size_t(rBone.m_iParent) < i)
            for (int k = 0; k < 3; ++k)
                vAt[i][std::size_t(k)] += vAt[std::size_t(rBone.m_iParent)][std::size_t(k)];
    }
    return vAt;
}

bool oGfxRigSkeleton(const oSSampleRig& a_rRig, std::vector<std::uint8_t>& a_rOut)
{
    const std::size_t uCount = a_rRig.m_vBones.size();
    // The count is tested first, so bone 0 is read only when it exists.
    if (uCount == 0 || a_rRig.m_vBones[0].m_iParent != -1)
        return false;
    // The hierarchy walks the bones in their order: a bone with children
    // hands the next one itself as its parent (pushing its own parent when
    // a sibling follows its subtree), a leaf keeps the parent for its next
    // sibling (push and pop) or gives back the one pushed last (pop).
    std::vector<oSGfxHierarchyNodeRecord> vNodes;
    for (std::size_t i = 0; i < uCount; ++i)
    {
        const int iParent = a_rRig.m_vBones[i].m_iParent;
        // A second root, or a parent that comes later in the list, ends the call before a_rOut is
        // touched.
        if (i > 0 && (iParent < 0 || std::size_t(iParent) >= i))
            return false;
        bool bChildren = false, bSibling = false;
        for (std::size_t j = i + 1; j < uCount; ++j)
        {
            // Children and later siblings are found by scanning the bones that follow. The root is
            // kept out of the sibling test, as its parent is -1.
            bChildren = bChildren || a_rRig.m_vBones[j].m_iParent == int(i);
            bSibling = bSibling || (i > 0 && a_rRig.m_vBones[j].m_iParent == iParent);
        }
        // The walk above holds for bones in depth-first order; only bones
        // whose parent is the root or the bone before them are written.
        if (i > 0 && iParent != 0 && iParent != int(i) - 1)
            return false;
        // Bit 1 marks a leaf (pop) and bit 2 a later sibling (push). The hero rig's parents -1, 0,
        // 0, 0, 0 give flags 0, 3, 3, 3, 1; parents -1, 0, 1, 0 give 0, 2, 1, 1.
        const std::int32_t iFlags = bChildren ? (bSibling ? 2 : 0) : (bSibling ? 3 : 1);
        vNodes.push_back({std::int32_t(i), std::int32_t(i), iFlags});
    }
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x0E).Begin(1).I32(std::int32_t(uCount));
    for (const oSSampleRigBone& rBone : a_rRig.m_vBones)
    {
        // The first nine numbers are the identity rotation and the last three the translation, so
        // the offset has to stay at the end.
        const float afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, rBone.m_afOffset[0], rBone.m_afOffset[1], rBone.m_afOffset[2]};
        for (float f : afRows)
            oOut.F32(f);
        oOut.I32(rBone.m_iParent).U32(3);
    }
    oOut.End();
    // Extensions follow in frame order, one per bone. The root's comes first and alone carries the
    // node list; the loop below gives the others just their id.
    oOut.Extension({{0x11E, oGfxHierarchyFrameData(0, vNodes, 0x7000)}});
    for (std::size_t i = 1; i < uCount; ++i)
        oOut.Extension({{0x11E, oGfxHierarchyFrameData(std::int32_t(i))}});
    oOut.End();
    a_rOut = oOut.Bytes();
    return true;
}

std::vector<std::uint8_t> oGfxRigClip(const oSSampleRig& a_rRig, std::size_t a_uClip)
{
    // A clip index past the end yields an empty byte vector, not an empty animation chunk.
    if (a_uClip >= a_rRig.m_vClips.size())
        return {};
    const oSSampleRigClip& rClip = a_rRig.m_vClips[a_uClip];
    std::vector<std::vector<oSGfxNodeKey>> vNodes(a_rRig.m_vBones.size());
    for (std::size_t b = 0; b < vNodes.size(); ++b)
    {
        const std::array<float, 3>& rAt = a_rRig.m_vBones[b].m_afOffset;
        const oSSampleRigTrack* pTrack = nullptr;
        // The search does not stop at a match, so if two tracks name the same bone, the last one
        // wins.
        for (const oSSampleRigTrack& rTrack : rClip.m_vTracks)
            if (rTrack.m_iBone == int(b))
                pTrack = &rTrack;
        // A track with fewer than two times counts as no track. The bone then gets two equal keys,
        // at 0 and at the clip's duration, so that every bone has at least two.
        if (pTrack == nullptr || pTrack->m_vfTimes.size() < 2)
        {
            vNodes[b] = {{0.0f, {0, 0, 0, 1}, {rAt[0], rAt[1], rAt[2]}},
                         {rClip.m_fDuration, {0, 0, 0, 1}, {rAt[0], rAt[1], rAt[2]}}};
            continue;
        }
        for (std::size_t k = 0; k < pTrack->m_vfTimes.size(); ++k)
        {
            // A unit quaternion holds the sine and cosine of half the angle, so the axis must have
            // length 1. A turn of 0.9 rad about x gives (0.435, 0, 0, 0.900). Missing angles or
            // rises count as 0, so a track may leave either list short.
            const float fHalf = 0.5f * (k < pTrack->m_vfAngles.size() ? pTrack->m_vfAngles[k] : 0.0f);
            const float fSin = std::sin(fHalf);
            const float fRise = k < pTrack->m_vfRise.size() ? pTrack->m_vfRise[k] : 0.0f;
            vNodes[b].push_back({pTrack->m_vfTimes[k],
                                 {pTrack->m_afAxis[0] * fSin, pTrack->m_afAxis[1] * fSin, pTrack->m_afAxis[2] * fSin,
                                  std::cos(fHalf)},
                                 {rAt[0], rAt[1] + fRise, rAt[2]}});
        }
    }
    return oGfxAnimationChunk(oGfxAnimKeyOrder(vNodes), rClip.m_fDuration);
}

oSSampleRig oSampleHeroRig(const char* a_pName, float a_fWidth, float a_fHeight, float a_fDepth,
                           const std::array<float, 3>& a_afColour)
{
    oSSampleRig oRig;
    oRig.m_sName = a_pName;
    const float fHips = 0.5f * a_fHeight, fShoulder = 0.85f * a_fHeight;
    // These widths are half extents in x. The constant 0.04 keeps the limbs from vanishing on a
    // very narrow character.
    const float fBody = 0.3f * a_fWidth, fLimb = 0.12f * a_fWidth + 0.04f, fHalfDepth = 0.5f * a_fDepth;
    const float fLeg = 0.5f * fBody;
    // 0 body (at the hips), 1 left arm, 2 right arm (at the shoulders), 3 left
    // leg, 4 right leg (at the hips); the left on -x.
    oRig.m_vBones = {{-1, {0.0f, fHips, 0.0f}},
                     {0, {-(fBody + fLimb), fShoulder - fHips, 0.0f}},
                     {0, {fBody + fLimb, fShoulder - fHips, 0.0f}},
                     {0, {-fLeg, 0.0f, 0.0f}},
                     {0, {fLeg, 0.0f, 0.0f}}};
    const std::array<float, 3> afLimb = {0.7f * a_afColour[0], 0.7f * a_afColour[1], 0.7f * a_afColour[2]};
    const float fArmX = fBody + fLimb;
    // Boxes are in the character's frame while bone offsets are in the parent's: an arm's box tops
    // out at fShoulder, but its bone's offset is fShoulder - fHips. An arm's inner side falls
    // exactly on the body's side, since fArmX - fLimb is fBody.
    oRig.m_vParts = {
        {0, {-fBody, fHips, -fHalfDepth}, {fBody, a_fHeight, fHalfDepth}, a_afColour},
        {1, {-fArmX - fLimb, fHips * 1.1f, -0.5f * fLimb}, {-fArmX + fLimb, fShoulder, 0.5f * fLimb}, afLimb},
        {2, {fArmX - fLimb, fHips * 1.1f, -0.5f * fLimb}, {fArmX + fLimb, fShoulder, 0.5f * fLimb}, afLimb},
        {3, {-fLeg - fLimb, 0.0f, -0.5f * fLimb}, {-fLeg + fLimb, fHips, 0.5f * fLimb}, afLimb},
        {4, {fLeg - fLimb, 0.0f, -0.5f * fLimb}, {fLeg + fLimb, fHips, 0.5f * fLimb}, afLimb}};
    const std::array<float, 3> afX = {1.0f, 0.0f, 0.0f}, afZ = {0.0f, 0.0f, 1.0f};
    // A swing of the limbs over a step: out, back, out the other way, back.
    const auto Swing = [&](float a_fDuration, float a_fAngle, float a_fBob) {
        const std::vector<float> vfTimes = {0.0f, 0.25f * a_fDuration, 0.5f * a_fDuration, 0.75f * a_fDuration,
                                            a_fDuration};
        const std::vector<float> vfOut = {0.0f, a_fAngle, 0.0f, -a_fAngle, 0.0f};
        const std::vector<float> vfBack = {0.0f, -a_fAngle, 0.0f, a_fAngle, 0.0f};
        // Each arm moves with the leg of the opposite side: bones 1 and 4 share one curve, 2 and 3
        // the other.
        std::vector<oSSampleRigTrack> vTracks = {{1, afX, vfTimes, vfBack, {}},
                                                 {2, afX, vfTimes, vfOut, {}},
                                                 {3, afX, vfTimes, vfOut, {}},
                                                 {4, afX, vfTimes, vfBack, {}}};
        // The body rises twice in a cycle, at each extreme of the swing. Without a bob the root
        // gets no track and oGfxRigClip holds it in place.
        if (a_fBob != 0.0f)
            vTracks.push_back({0, afX, vfTimes, {0, 0, 0, 0, 0}, {0.0f, a_fBob, 0.0f, a_fBob, 0.0f}});
        return vTracks;
    };
    oRig.m_vClips.resize(std::size_t(oESampleHeroRigClip::Count));
    // Indexes the clips, names and durations by the same enum value, so m_vClips must already be
    // resized.
    const auto Clip = [&](oESampleHeroRigClip a_eClip, std::vector<oSSampleRigTrack> a_vTracks) {
        oSSampleRigClip& rClip = oRig.m_vClips[std::size_t(a_eClip)];
        rClip.m_sName = oSampleHeroRigClipNames[std::size_t(a_eClip)];
        rClip.m_fDuration = oSampleHeroRigClipDurations[std::size_t(a_eClip)];
        rClip.m_vTracks = std::move(a_vTracks);
    };
    Clip(oESampleHeroRigClip::Idle,
         {{1, afZ, {0.0f, 1.0f, 2.0f}, {0.0f, -0.12f, 0.0f}, {}}, {2, afZ, {0.0f, 1.0f, 2.0f}, {0.0f, 0.12f, 0.0f}, {}}});
    Clip(oESampleHeroRigClip::Walk, Swing(oSampleHeroRigClipDurations[1], 0.45f, 0.0f));
    Clip(oESampleHeroRigClip::Run, Swing(oSampleHeroRigClipDurations[2], 0.9f, 0.04f * a_fHeight));
    // The last key equals the clip's duration in the header's table, so the two must change
    // together. The equal middle keys hold the pose from 0.2 to 0.4 s.
    const std::vector<float> vfJump = {0.0f, 0.2f, 0.4f, 0.6f};
    Clip(oESampleHeroRigClip::Jump,
         {{1, afZ, vfJump, {0.0f, -2.4f, -2.4f, 0.0f}, {}},
          {2, afZ, vfJump, {0.0f, 2.4f, 2.4f, 0.0f}, {}},
          {3, afX, vfJump, {0.0f, -0.6f, -0.6f, 0.0f}, {}},
          {4, afX, vfJump, {0.0f, -0.6f, -0.6f, 0.0f}, {}}});
    // Turning a hanging arm by -1.8 rad about x takes its direction from (0, -1, 0) to about (0,
    // 0.23, 0.97), forward and slightly above the shoulder.
    Clip(oESampleHeroRigClip::Strike, {{2, afX, {0.0f, 0.15f, 0.25f, 0.4f}, {0.0f, -1.8f, -1.8f, 0.0f}, {}}});
    const std::vector<float> vfHit = {0.0f, 0.15f, 0.35f, 0.5f};
    Clip(oESampleHeroRigClip::Hit,
         {{0, afX, vfHit, {0.0f, -0.35f, -0.35f, 0.0f}, {}},
          {1, afZ, vfHit, {0.0f, -0.9f, -0.9f, 0.0f}, {}},
          {2, afZ, vfHit, {0.0f, 0.9f, 0.9f, 0.0f}, {}}});
    return oRig;
}
