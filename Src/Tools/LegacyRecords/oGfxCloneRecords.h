#pragma once

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// The graphics library's clone dictionary (0x22) and clone set (0x1C) chunks
// written byte by byte, for tests, fuzz seeds and the sample resource root.
// Counts, masks and indices are written as given.

struct oSGfxCloneSlotRecord
{
    std::uint32_t m_uSlot = 0;
    oSGfxAtomicRecord m_oAtomic; // written alone with its geometry embedded
    std::int32_t m_iNodeId = -1; // written after the atomic for kind 1
};
struct oSGfxCloneElementRecord
{
    std::uint32_t m_uKind = 0;
    std::vector<oSGfxCloneSlotRecord> m_vSlots;
    std::uint32_t m_uMask = ~0u; // ~0: the slots' bits
};
void oGfxWriteCloneDictionaryChunk(oCGfxChunkBuilder& a_rOut, const std::vector<oSGfxCloneElementRecord>& a_vElements,
                                   std::uint32_t a_uCount = ~0u);

struct oSGfxCloneMemberRecord
{
    float m_afSphere[4] = {0, 0, 0, 1};
    std::int32_t m_iFlags = 1;
    std::int32_t m_iLod = 0;
    std::int32_t m_iLodEnable = 0;
    std::vector<std::int32_t> m_vParts;
    std::vector<std::uint8_t> m_vModelChunk; // empty: a model of one bare frame
};
struct oSGfxCloneOverrideRecord
{
    std::uint32_t m_auRecord[5]; // type, element, slot, material index, member
    std::string m_sTexture;      // written as a texture chunk of that name
};
void oGfxWriteCloneSetChunk(oCGfxChunkBuilder& a_rOut, std::uint32_t a_uParts, const std::vector<oSGfxCloneMemberRecord>& a_vMembers,
                            float a_fLodDistance, const std::vector<oSGfxCloneOverrideRecord>& a_vOverrides = {},
                            std::uint32_t a_uMemberCount = ~0u);

// "LegacyGfx\Sample.clones": a dictionary of one skinned element (kind 2:
// the sample model's skinned atomic in slot 0), then a set of two active
// members of one part each showing it, each on its own copy of the sample
// skeleton with its hierarchy, level-of-detail distance 50.
inline constexpr char oGfxSampleClonesPath[] = "LegacyGfx\\Sample.clones";
std::vector<std::uint8_t> oGfxSampleClones();
