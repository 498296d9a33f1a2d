/*
 * Writes a dictionary of shareable elements and a set of members that use them, and joins both
 * into one sample stream. Geometry and atomics come from the geometry writers, while a member's
 * skeleton arrives as ready model bytes. Both writers append to the caller's builder, so the order
 * of calls is the order in the stream; the sample puts the dictionary first.
 */
#include "Tools/LegacyRecords/oGfxCloneRecords.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxSkinRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"

void oGfxWriteCloneDictionaryChunk(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfxCloneElementRecord>& a_vElements,
                                   std::uint32_t a_uCount)
{
    a_rOut.Begin(0x22).Begin(0x01);
    a_rOut.U32(a_uCount != ~0u ? a_uCount : std::uint32_t(a_vElements.size())).U32(7);
    for (const oSGfxCloneElementRecord& rElement : a_vElements)
    {
        // The slot number itself is not stored, only its bit: slots 0 and 2 give mask 5. The & 31
        // keeps the shift within the 32-bit word.
        std::uint32_t uMask = 0;
        for (const oSGfxCloneSlotRecord& rSlot : rElement.m_vSlots)
            uMask |= 1u << (rSlot.m_uSlot & 31);
        a_rOut.U32(rElement.m_uMask != ~0u ? rElement.m_uMask : uMask);
    }
    // This is a second loop because the masks of all elements come before the first element's
    // data.
    for (const oSGfxCloneElementRecord& rElement : a_vElements)
    {
        a_rOut.U32(rElement.m_uKind);
        for (const oSGfxCloneSlotRecord& rSlot : rElement.m_vSlots)
        {
            // Works on a copy, so the caller's record keeps its own embed flag.
            oSGfxAtomicRecord oAtomic = rSlot.m_oAtomic;
            oAtomic.m_bEmbedGeometry = true;
            oGfxWriteAtomicChunk(a_rOut, oAtomic);
            if (rElement.m_uKind == 1)
                a_rOut.I32(rSlot.m_iNodeId);
        }
    }
    a_rOut.End().End();
}

void oGfxWriteCloneSetChunk(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uParts, const std::vector<oSGfxCloneMemberRecord>& a_vMembers,
                            float a_fLodDistance, const std::vector<oSGfxCloneOverrideRecord>& a_vOverrides,
                            std::uint32_t a_uMemberCount)
{
    a_rOut.Begin(0x1C).Begin(0x01);
    a_rOut.U32(a_uParts).U32(a_uMemberCount != ~0u ? a_uMemberCount : std::uint32_t(a_vMembers.size()));
    // The second value is derived by division, so the distance must not be 0; 50 gives 0.1.
    a_rOut.F32(a_fLodDistance).F32(5.0f / a_fLodDistance);
    for (const oSGfxCloneMemberRecord& rMember : a_vMembers)
    {
        for (float f : rMember.m_afSphere)
            a_rOut.F32(f);
        a_rOut.I32(rMember.m_iFlags).I32(rMember.m_iLod).I32(rMember.m_iLodEnable);
        // No count is written per member, so a sound chunk needs exactly a_uParts entries here.
        for (std::int32_t iPart : rMember.m_vParts)
            a_rOut.I32(iPart);
        if (!rMember.m_vModelChunk.empty())
            a_rOut.Raw(rMember.m_vModelChunk.data(), rMember.m_vModelChunk.size());
        else
        {
            oSGfxModelRecord oModel;
            oModel.m_vFrames = {oGfxTwoFrameSkeleton()[0]};
            oGfxWriteModelChunk(a_rOut, oModel);
        }
    }
    for (const oSGfxCloneOverrideRecord& rOverride : a_vOverrides)
    {
        for (std::uint32_t u : rOverride.m_auRecord)
            a_rOut.U32(u);
        oGfxWriteTextureChunk(a_rOut, 0x11102, rOverride.m_sTexture, "");
    }
    // The overrides have no count either; an all-zero record of the same five words follows the
    // last one.
    a_rOut.Zeros(20);
    a_rOut.End().End();
}

std::vector<std::uint8_t> oGfxSampleClones()
{
    oSGfxCloneSlotRecord oSlot;
    oSlot.m_oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    // The skin goes on the geometry, not on the atomic, so it travels inside the embedded geometry
    // chunk.
    oSlot.m_oAtomic.m_oGeometry.m_vExtensions = {{0x116, oGfxSkinEntry(oGfxSampleSkin())}};
    oSGfxCloneElementRecord oElement;
    oElement.m_uKind = 2;
    oElement.m_vSlots = {oSlot};
    oCGfxChunkBuilder oOut;
    oGfxWriteCloneDictionaryChunk(oOut, {oElement});

    oSGfxModelRecord oSkeleton;
    oSkeleton.m_vFrameListChunk = oGfxSampleSkeleton();
    oCGfxChunkBuilder oModel;
    oGfxWriteModelChunk(oModel, oSkeleton);
    oSGfxCloneMemberRecord oMember;
    // The two quads' bounds: centre (1, 0.5, 0), the corners sqrt(1.25) away.
    oMember.m_afSphere[0] = 1.0f;
    oMember.m_afSphere[1] = 0.5f;
    oMember.m_afSphere[3] = 1.1191f;
    oMember.m_iLodEnable = 1;
    // One entry, to match the part count of 1 passed to the set below.
    oMember.m_vParts = {0};
    oMember.m_vModelChunk = oModel.Bytes();
    // The same member is passed twice, so its model bytes are written twice and each member has
    // its own skeleton.
    oGfxWriteCloneSetChunk(oOut, 1, {oMember, oMember}, 50.0f);
    return oOut.Bytes();
}
