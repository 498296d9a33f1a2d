/*
 * Exercises the clone extension from building to teardown: a dictionary holds private copies of
 * atomics, a set holds members whose parts name dictionary elements, and materials carry texture
 * and colour overrides for each set. Most tests build these objects by hand or read them from a
 * chunk stream, change them, then check counts, pointers and written bytes. Sets are destroyed
 * before the dictionary they use, because taking a set down also takes its users off the
 * dictionary's elements. The last two tests hook atomic extension callbacks and act through a
 * global probe, changing a dictionary while it is being sized, written or destroyed.
 */
#include "GfxAnimTestEngine.h"

#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Extensions/GfxClone.h"
#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxSkin.h"
#include "Legacy/Graphics/Extensions/GfxWorldMembership.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Graphics/World/GfxWorldLibrary.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxCloneRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
int CloneTestAttach()
{
    // The calls run left to right and stop at the first that returns zero, so a failure in one
    // keeps the later ones from running and the whole attach answers 0.
    return GfxWorldLibraryAttach() && GfxMatFXAttach() && GfxAttachAnimation() && GfxSkinAttach() && GfxCloneAttach();
}

// Base of most tests: a started engine and a current texture dictionary. The engine is a member,
// so it is built before SetUp and torn down after TearDown, and the textures are released while it
// still runs.
struct GfxCloneTest : ::testing::Test
{
    GfxStartedEngine m_oEngine{&CloneTestAttach};
    GfxTexDictionary* m_pTextures = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(m_oEngine.Started());
        m_pTextures = GfxTexDictionaryCreate();
        // Overrides are stored in streams by texture name. With this dictionary current, a name
        // such as "red" resolves to the texture the test itself added, which lets tests compare
        // pointers.
        GfxTexDictionarySetCurrent(m_pTextures);
    }
    void TearDown() override
    {
        // Cleared before the dictionary is destroyed, so the current dictionary does not point at
        // freed memory in between.
        GfxTexDictionarySetCurrent(nullptr);
        GfxTexDictionaryDestroy(m_pTextures);
    }
    // Gives a named texture whose single reference belongs to m_pTextures. The pointer is
    // borrowed: tests must not release it, and a reference count of 2 later means one override
    // entry holds it as well.
    GfxTexture* Texture(const char* a_pName)
    {
        GfxTexture* pTexture = GfxTextureCreate(nullptr);
        GfxTextureSetName(pTexture, a_pName);
        GfxTexDictionaryAddTexture(m_pTextures, pTexture);
        return pTexture;
    }
};

// An atomic of a one-triangle geometry with one material, on a frame of its own.
struct SCloneTestAtomic
{
    GfxAtomic* m_pAtomic = GfxAtomicCreate();
    GfxFrame* m_pFrame = GfxFrameCreate();
    GfxMaterial* m_pMaterial = GfxMaterialCreate();
    SCloneTestAtomic()
    {
        // Three vertices and one triangle, with positions as the one vertex format flag passed in.
        VoRovorive* pGeometry = GfxGeometryCreate(3, 1, GfxGeometryPositions);
        GfxMaterialListAppend(&pGeometry->m_oMaterials, m_pMaterial);
        EXPECT_EQ(GfxAtomicSetGeometry(m_pAtomic, pGeometry), m_pAtomic);
        // Drops the constructor's own hold on the geometry. The atomic keeps it alive from here
        // on, which is why the destructor below does not mention it.
        GfxGeometryDestroy(pGeometry);
        GfxAtomicSetFrame(m_pAtomic, m_pFrame);
    }
    // The atomic goes first, while the frame it is attached to still exists. Copies in a clone
    // dictionary do not depend on this object, so it may die before or after them.
    ~SCloneTestAtomic()
    {
        GfxAtomicDestroy(m_pAtomic);
        GfxFrameDestroy(m_pFrame);
        GfxMaterialDestroy(m_pMaterial);
    }
};

// Finds the first chunk of the type and hands the stream to the reader, which must return a
// pointer. Null can mean either that no such chunk was found or that the reader refused it, so
// tests of refusals also look at the error code where the difference matters. The stream ends with
// this call, and the caller owns what was read.
template <typename Read>
auto CloneTestRead(const std::vector<std::uint8_t>& a_vBytes, std::uint32_t a_uType, Read a_fnRead)
{
    GfxReadStream oStream(a_vBytes);
    return GfxStreamFindChunk(oStream.Get(), a_uType, nullptr, nullptr) ? a_fnRead(oStream.Get()) : nullptr;
}

// The result starts with the chunk's own header, so it is 12 bytes longer than the matching
// StreamSize call reports.
std::vector<std::uint8_t> CloneTestWritten(const GfxCloneDictionary* a_pDictionary)
{
    GfxWriteStream oOut;
    EXPECT_NE(nullptr, GfxCloneDictionaryStreamWrite(a_pDictionary, oOut.Get()));
    return oOut.Take();
}
std::vector<std::uint8_t> CloneTestWritten(const GfxCloneSet* a_pSet)
{
    GfxWriteStream oOut;
    EXPECT_NE(nullptr, GfxCloneSetStreamWrite(a_pSet, oOut.Get()));
    return oOut.Take();
}

// The sample clones: the dictionary, then the set.
struct SCloneTestSample
{
    GfxCloneDictionary* m_pDictionary = nullptr;
    GfxCloneSet* m_pSet = nullptr;
    // Both chunks are read from one stream in file order, the dictionary first, because the set
    // reader needs it. The set is left null when the dictionary fails, so a test that finds m_pSet
    // non-null may use m_pDictionary too.
    explicit SCloneTestSample(const std::vector<std::uint8_t>& a_vBytes)
    {
        GfxReadStream oStream(a_vBytes);
        if (GfxStreamFindChunk(oStream.Get(), GfxChunkCloneDictionary, nullptr, nullptr))
            m_pDictionary = GfxCloneDictionaryStreamRead(oStream.Get());
        if (m_pDictionary && GfxStreamFindChunk(oStream.Get(), GfxChunkCloneSet, nullptr, nullptr))
            m_pSet = GfxCloneSetStreamRead(oStream.Get(), m_pDictionary);
    }
    ~SCloneTestSample()
    {
        // The set goes first: its members are counted as users in the dictionary's elements, and
        // those counts are taken back when the set is destroyed.
        GfxCloneSetDestroy(m_pSet);
        GfxCloneDictionaryDestroy(m_pDictionary);
    }
};
} // namespace

// One source atomic is stored three times, as a node copy and as skinned copies in a high and a
// low slot, to show which properties a copy keeps. The dictionary is then written, read and
// written again.
TEST_F(GfxCloneTest, DictionariesKeepPrivateCopiesOfTheirAtomics)
{
    SCloneTestAtomic oSource;
    GfxFrameSetNodeId(oSource.m_pFrame, 7);
    // A non-null address is all that is needed here. It is not called; the test checks that the
    // copy does not take the render function over.
    oSource.m_pAtomic->m_pfnRender = reinterpret_cast<GfxAtomicRenderFn>(&GfxAtomicDestroy);
    ZoVararaze* pPipeline = GfxWorldGetCurrentPipeline(GfxWorldPipelineAtomic);
    oSource.m_pAtomic->m_pPipeline = pPipeline;
    GfxCloneDictionary* pDictionary = GfxCloneDictionaryCreate(3);
    ASSERT_NE(nullptr, pDictionary);
    // The first-atomic call fills slot 0 of the element given last. The general call below takes
    // kind, slot and element, so "5, 1" means slot 5 of element 1.
    ASSERT_NE(nullptr, GfxCloneElementSetFirstAtomic(oSource.m_pAtomic, pDictionary, GfxCloneKindNode, 0));
    ASSERT_NE(nullptr, GfxCloneElementSetAtomic(pDictionary, oSource.m_pAtomic, GfxCloneKindSkinned, 5, 1));
    ASSERT_NE(nullptr, GfxCloneElementSetAtomic(pDictionary, oSource.m_pAtomic, GfxCloneKindSkinned, 0, 1));
    GfxAtomic* pNode = GfxCloneElementGetAtomic(pDictionary, 0, 0);
    ASSERT_NE(nullptr, pNode);
    EXPECT_NE(oSource.m_pAtomic, pNode);
    EXPECT_EQ(nullptr, pNode->m_pfnRender);
    EXPECT_EQ(pPipeline, pNode->m_pPipeline); // slots 0 to 4 keep the pipeline
    ASSERT_NE(nullptr, GfxAtomicGetFrame(pNode));
    EXPECT_NE(oSource.m_pFrame, GfxAtomicGetFrame(pNode)); // a frame of its own
    EXPECT_EQ(7, GfxFrameGetNodeId(GfxAtomicGetFrame(pNode)));
    // The counterpart of the slot 0 check: a copy in slot 5 loses the source's pipeline.
    EXPECT_EQ(nullptr, GfxCloneElementGetAtomic(pDictionary, 5, 1)->m_pPipeline);
    // Skinned copies have no frame, unlike the node copy above, whose frame carries the node id it
    // follows.
    EXPECT_EQ(nullptr, GfxAtomicGetFrame(GfxCloneElementGetAtomic(pDictionary, 0, 1)));
    EXPECT_EQ(2, GfxCloneElementCountAtomics(&pDictionary->m_pElements[1]));
    // Two refusals: slot 7 does not exist, and element 3 is one past the end of a dictionary of
    // three. Neither may change the dictionary, which is compared with its written form below.
    EXPECT_EQ(nullptr, GfxCloneElementSetAtomic(pDictionary, oSource.m_pAtomic, 1, 7, 0));
    EXPECT_EQ(nullptr, GfxCloneElementSetAtomic(pDictionary, oSource.m_pAtomic, 1, 0, 3));
    // Discards the error left by the refused calls so that it is not mistaken for one from the
    // steps that follow.
    GfxTakeError();

    // Written and read back: the same bytes; element 2 (no atomics, kind 4) keeps its kind.
    pDictionary->m_pElements[2].m_uKind = GfxCloneKindOther;
    const std::vector<std::uint8_t> vBytes = CloneTestWritten(pDictionary);
    // The size excludes the outer chunk header, hence the added 12.
    ASSERT_EQ(12 + GfxCloneDictionaryStreamSize(pDictionary), vBytes.size());
    GfxCloneDictionary* pRead = CloneTestRead(vBytes, GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead);
    ASSERT_NE(nullptr, pRead);
    ASSERT_EQ(3u, GfxCloneDictionaryGetCount(pRead));
    EXPECT_EQ(GfxCloneKindOther, pRead->m_pElements[2].m_uKind);
    EXPECT_EQ(0, GfxCloneElementCountAtomics(&pRead->m_pElements[2]));
    // The node id survives the stream, so a dictionary read back can still attach its node copies
    // to a skeleton.
    EXPECT_EQ(7, GfxFrameGetNodeId(GfxAtomicGetFrame(GfxCloneElementGetAtomic(pRead, 0, 0))));
    // Read geometry carries its built meshes: from the first read on, the bytes stay.
    const std::vector<std::uint8_t> vAgain = CloneTestWritten(pRead);
    GfxCloneDictionary* pReadAgain = CloneTestRead(vAgain, GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead);
    ASSERT_NE(nullptr, pReadAgain);
    EXPECT_EQ(vAgain, CloneTestWritten(pReadAgain));
    GfxCloneDictionaryDestroy(pReadAgain);
    GfxCloneDictionaryDestroy(pRead);

    // Clearing a slot destroys the copy's frame (the leak check sees it).
    GfxCloneElementClearSlot(&pDictionary->m_pElements[0], 0);
    EXPECT_EQ(0, GfxCloneElementCountAtomics(&pDictionary->m_pElements[0]));
    GfxCloneDictionaryDestroy(pDictionary);

    // No elements: a struct of 8 bytes.
    GfxCloneDictionary* pEmpty = GfxCloneDictionaryCreate(0);
    // 8 bytes of struct plus the 12-byte header of the struct chunk itself. The dictionary chunk's
    // own header is again left out, so the written form would be 32 bytes.
    EXPECT_EQ(8u + 12u, GfxCloneDictionaryStreamSize(pEmpty));
    GfxCloneDictionaryDestroy(pEmpty);
}

// Feeds the reader chunks whose counts, lengths or masks promise more than is there. A false count
// is refused as a whole with a read error, while a break inside the elements gives back what was
// read up to that point.
TEST_F(GfxCloneTest, DamagedDictionariesStopWhereTheyBreak)
{
    // More elements than the struct can hold: refused before anything is claimed.
    oCGfxChunkBuilder oLying;
    oGfxWriteCloneDictionaryChunk(oLying, {}, 0x7FFFFFFF);
    EXPECT_EQ(nullptr, CloneTestRead(oLying.Bytes(), GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead));
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
    // ... also when the struct's length lies: the count must fit the bytes the stream holds.
    oCGfxChunkBuilder oLyingStruct;
    // The struct claims almost 4 GB, room enough for the 0x100000 elements, but its real body is
    // two words, 8 bytes. A check against the declared length alone would let the count through.
    oLyingStruct.Begin(GfxChunkCloneDictionary).Begin(GfxChunkStruct).ForceLength(0xFFFFFF00u).U32(0x100000).U32(7).End().End();
    EXPECT_EQ(nullptr, CloneTestRead(oLyingStruct.Bytes(), GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead));
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);
    // A mask naming an atomic that is not there: the elements before it stay.
    oSGfxCloneElementRecord oFirst;
    oFirst.m_uKind = GfxCloneKindSkinned;
    oFirst.m_vSlots = {oSGfxCloneSlotRecord{}};
    oFirst.m_vSlots[0].m_oAtomic.m_oGeometry = oGfxSampleTwoQuads();
    oSGfxCloneElementRecord oSecond;
    oSecond.m_uKind = GfxCloneKindSkinned;
    // Bits 0 and 1 promise atomics in two slots while m_vSlots stays empty, so the data ends where
    // the first of them should begin.
    oSecond.m_uMask = 0x3;
    oCGfxChunkBuilder oCut;
    oGfxWriteCloneDictionaryChunk(oCut, {oFirst, oSecond});
    GfxCloneDictionary* pRead = CloneTestRead(oCut.Bytes(), GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead);
    // The dictionary is returned despite the break, with both elements present: the first holds
    // its atomic, the second is empty.
    ASSERT_NE(nullptr, pRead);
    EXPECT_EQ(1, GfxCloneElementCountAtomics(&pRead->m_pElements[0]));
    EXPECT_EQ(0, GfxCloneElementCountAtomics(&pRead->m_pElements[1]));
    GfxCloneDictionaryDestroy(pRead);
    GfxTakeError();
}

// Follows two kinds of count through a member's life. The user count of an element covers parts of
// active and inactive members alike; the active count covers active members only. It also checks
// which render lists each change makes stale.
TEST_F(GfxCloneTest, MembersCountTheirPartsAndInvalidateTheirLists)
{
    // The count is global to the engine, so the test compares against the value found at the start
    // instead of assuming zero.
    const std::int32_t iBefore = GfxCloneSetGetCount();
    // Two members with two parts each.
    GfxCloneSet* pSet = GfxCloneSetCreate(2, 2);
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(iBefore + 1, GfxCloneSetGetCount());
    EXPECT_EQ(pSet, GfxCloneSetGetFirst());
    GfxCloneSet* pSecond = GfxCloneSetCreate(1, 1);
    EXPECT_EQ(pSecond, GfxCloneSetGetFirst()); // at the head
    GfxCloneSetDestroy(pSecond);
    EXPECT_EQ(iBefore + 1, GfxCloneSetGetCount());

    GfxCloneDictionary* pDictionary = GfxCloneDictionaryCreate(4);
    // Kinds are written straight into the elements. The counting depends on the kind and not on
    // atomics, so the elements can stay empty.
    pDictionary->m_pElements[3].m_uKind = GfxCloneKindSkinned;
    pDictionary->m_pElements[1].m_uKind = GfxCloneKindNode;
    ASSERT_NE(nullptr, GfxCloneSetSetDictionary(pSet, pDictionary));
    // Marks both lists valid and the set ready, so that the invalidation caused by each later step
    // shows up as a change from 1 to 0.
    GfxCloneSetSetListsValid(GfxCloneKindNode | GfxCloneKindSkinned | GfxCloneKindOther, pSet, 1);
    EXPECT_EQ(1, pSet->m_iListsReady);
    GfxCloneMember* pMember = GfxCloneSetGetMember(pSet, 0);
    // A part that has not been given an element reads as -1.
    EXPECT_EQ(-1, GfxCloneMemberGetPart(pMember, 0));
    ASSERT_NE(nullptr, GfxCloneMemberSetActive(pMember, 1));
    // Null reports that nothing changed. It also guards the counts: a second activation must not
    // count the same parts twice.
    EXPECT_EQ(nullptr, GfxCloneMemberSetActive(pMember, 1)); // already active
    // The arguments are part, member, element. GfxCloneMemberSetPart further down takes the member
    // first, so the two are easy to mix up.
    GfxCloneMemberSetPartElement(0, pMember, 3);
    EXPECT_EQ(GfxCloneKindSkinned, pMember->m_uKinds);
    EXPECT_EQ(1, pDictionary->m_pElements[3].m_iUserCount);
    EXPECT_EQ(1, GfxCloneSetGetActiveCount(pSet, 3));
    // A skinned element makes list B stale and leaves list A, which holds node elements, valid.
    // The set stops being ready as soon as one of its lists is stale.
    EXPECT_EQ(0, pSet->m_iListBValid);
    EXPECT_EQ(1, pSet->m_iListAValid);
    EXPECT_EQ(0, pSet->m_iListsReady);
    // Indices outside the dictionary read as none; the counts stay.
    for (const std::int32_t iElement : {4, 1000, -7})
    {
        // With four elements, 4 is the first index past the end. The part was -1 before, so a
        // stored bad index would show in the next line.
        GfxCloneMemberSetPartElement(1, pMember, iElement);
        EXPECT_EQ(-1, GfxCloneMemberGetPart(pMember, 1)) << iElement;
    }
    GfxCloneMemberSetPartElement(1, pMember, 1);
    EXPECT_EQ(GfxCloneKindSkinned | GfxCloneKindNode, pMember->m_uKinds);
    // Part 1 names a node element, so this time list A is the one made stale.
    EXPECT_EQ(0, pSet->m_iListAValid);
    // Deactivating takes the parts out of the active counts; the users stay.
    ASSERT_NE(nullptr, GfxCloneMemberSetActive(pMember, 0));
    EXPECT_EQ(0, GfxCloneSetGetActiveCount(pSet, 3));
    EXPECT_EQ(1, pDictionary->m_pElements[3].m_iUserCount);
    GfxCloneMemberSetPart(pMember, 0, -1);
    EXPECT_EQ(0, pDictionary->m_pElements[3].m_iUserCount);
    // Releasing part 0 of an inactive member lowers the user count alone. The active count already
    // dropped at deactivation and must stay at 0 instead of going to -1.
    EXPECT_EQ(0, GfxCloneSetGetActiveCount(pSet, 3));
    // A new dictionary counts the active members' parts again.
    GfxCloneMemberSetActive(pMember, 1);
    // The same dictionary is set a second time. The member's part 1 survives this, and its element
    // is counted once, giving 1 and not 2.
    ASSERT_NE(nullptr, GfxCloneSetSetDictionary(pSet, pDictionary));
    EXPECT_EQ(1, GfxCloneSetGetActiveCount(pSet, 1));
    GfxCloneSetDestroy(pSet);
    // Destroying the set gives its users back, which is why the dictionary has to outlive it.
    EXPECT_EQ(0, pDictionary->m_pElements[1].m_iUserCount);
    GfxCloneDictionaryDestroy(pDictionary);
}

// A material keeps one entry per set that overrides it. A lookup for a member gives the member's
// own texture, else the set's default, else the texture of the material itself; the first half
// checks that order with two sets on one material.
TEST_F(GfxCloneTest, MaterialsKeepOverridesPerSetAndMember)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    GfxTexture* pOwn = Texture("own");
    GfxTexture* pRed = Texture("red");
    GfxTexture* pBlue = Texture("blue");
    GfxMaterialSetTexture(pMaterial, pOwn);
    GfxCloneSet* pFirst = GfxCloneSetCreate(3, 1);
    GfxCloneSet* pSecond = GfxCloneSetCreate(8, 1);
    GfxCloneMaterialSetDefaultTexture(pFirst, pMaterial, pRed);
    GfxCloneMaterialSetMemberTexture(pMaterial, GfxCloneSetGetMember(pSecond, 1), pBlue);
    // One entry for each set, although pFirst set only a default and pSecond only a member's
    // texture.
    ASSERT_EQ(2, GfxCloneMaterialGetData(pMaterial)->m_iCount);
    EXPECT_EQ(pRed, GfxCloneMaterialGetDefaultTexture(pMaterial, pFirst)); // kept after the second entry came
    // Member 2 of pFirst has no texture of its own and gets the set's default, red.
    EXPECT_EQ(pRed, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pFirst, 2)));
    EXPECT_EQ(pBlue, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pSecond, 1)));
    // pSecond has no default, so its member 0 falls through to the material's own texture.
    EXPECT_EQ(pOwn, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pSecond, 0)));
    EXPECT_EQ(2, pBlue->m_iRefCount); // the dictionary's and the entry's
    const GfxRGBA oGreen{0, 255, 0, 255};
    GfxCloneMaterialSetMemberColor(GfxCloneSetGetMember(pSecond, 4), pMaterial, &oGreen);
    EXPECT_EQ(255, GfxCloneMaterialGetMemberColor(pMaterial, GfxCloneSetGetMember(pSecond, 4))->m_uGreen);
    EXPECT_EQ(0, GfxCloneMaterialGetMemberColor(pMaterial, GfxCloneSetGetMember(pSecond, 4))->m_uRed);
    // Member 3 was given no colour. Storing member 4's colour leaves the others at opaque white,
    // all four channels 255.
    EXPECT_EQ(0xFFFFFFFFu, GfxCloneEntryGetColor(GfxCloneMaterialGetEntry(pMaterial, pSecond), 3));
    // Without the dual-texture effect there is no second half: another member's texture must not change.
    EXPECT_EQ(nullptr, GfxCloneMaterialSetMemberSecondTexture(pMaterial, GfxCloneSetGetMember(pSecond, 6), pRed));
    EXPECT_EQ(pBlue, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pSecond, 1)));

    // With it, eight members have sixteen textures; member 2's second texture is number 13.
    GfxMaterial* pDual = GfxMaterialCreate();
    // The effect has to be set before the second texture is stored, since it decides whether an
    // entry has room for second textures.
    GfxMatFXMaterialSetEffects(pDual, GfxMatFXDual);
    GfxCloneMaterialSetMemberSecondTexture(pDual, GfxCloneSetGetMember(pSecond, 2), pRed);
    const GfxCloneMaterialEntry* pEntry = GfxCloneMaterialGetEntry(pDual, pSecond);
    ASSERT_EQ(16, pEntry->m_iTextureCount);
    // 16 - 1 - 2 = 13: member 2's second texture is counted back from the last place. Counting
    // forward from 8 would give 10.
    EXPECT_EQ(pRed, pEntry->m_ppTextures[13]);
    EXPECT_EQ(pRed, GfxCloneMaterialGetMemberSecondTexture(pDual, GfxCloneSetGetMember(pSecond, 2)));
    // A copy of the material carries the overrides with their references.
    GfxMaterial* pCopy = GfxMaterialClone(pDual);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(pRed, GfxCloneMaterialGetMemberSecondTexture(pCopy, GfxCloneSetGetMember(pSecond, 2)));
    // The copy has references of its own, so destroying it leaves pDual's entry as it was.
    GfxMaterialDestroy(pCopy);
    GfxMaterialDestroy(pDual);
    GfxMaterialDestroy(pMaterial);
    // The material's entry let go of blue when the material was destroyed; the texture
    // dictionary's reference is the one left.
    EXPECT_EQ(1, pBlue->m_iRefCount);
    // The sets go after the materials here, so their destruction has to cope with entries that are
    // gone already.
    GfxCloneSetDestroy(pFirst);
    GfxCloneSetDestroy(pSecond);
}

// Reads the sample, gives its two members different overrides and writes the set. The bytes are
// then read into a second set on the same dictionary, which must behave alike and write the same
// bytes.
TEST_F(GfxCloneTest, TheSampleClonesReadWithTheirSkeletonsAndWriteBack)
{
    SCloneTestSample oSample(oGfxSampleClones());
    ASSERT_NE(nullptr, oSample.m_pSet);
    GfxCloneSet* pSet = oSample.m_pSet;
    ASSERT_EQ(2u, GfxCloneSetGetMemberCount(pSet));
    EXPECT_FLOAT_EQ(50.0f, GfxCloneSetGetLodDistance(pSet));
    EXPECT_FLOAT_EQ(0.1f, pSet->m_fLodScale);
    const GfxAtomic* pSkinned = GfxCloneElementGetAtomic(oSample.m_pDictionary, 0, 0);
    ASSERT_NE(nullptr, pSkinned);
    // The skin comes with the geometry, and an atomic in a skinned element needs it for drawing.
    EXPECT_NE(nullptr, GfxGeometryGetSkin(pSkinned->m_pGeometry));
    EXPECT_EQ(2, GfxCloneSetGetActiveCount(pSet, 0));
    for (std::int32_t m = 0; m < 2; ++m)
    {
        const GfxCloneMember* pMember = GfxCloneSetGetMember(pSet, m);
        EXPECT_EQ(1, GfxCloneMemberIsActive(pMember));
        EXPECT_EQ(GfxCloneKindSkinned, pMember->m_uKinds);
        // Each member gets a frame with a skeleton of its own, so two members on one model can
        // hold different poses. The check after the loop confirms that the frames differ.
        ASSERT_NE(nullptr, GfxFrameGetHierarchy(GfxCloneMemberGetFrame(pMember)));
        EXPECT_EQ(2, pMember->m_iPaletteCount);
        // The palette must start on a 16-byte boundary.
        EXPECT_EQ(0u, reinterpret_cast<std::uintptr_t>(pMember->m_pPalette) % 16);
    }
    EXPECT_NE(GfxCloneMemberGetFrame(GfxCloneSetGetMember(pSet, 0)), GfxCloneMemberGetFrame(GfxCloneSetGetMember(pSet, 1)));

    // Overrides: member 1 shows "red"; the material's own texture is never written as one.
    GfxMaterial* pMaterial = pSkinned->m_pGeometry->m_oMaterials.m_ppMaterials[0];
    GfxTexture* pOwn = Texture("Checker");
    GfxMaterialSetTexture(pMaterial, pOwn);
    // An override equal to the material's own texture, to see what the writer does with it. Member
    // 1's override differs and has to be written by name.
    GfxCloneMaterialSetMemberTexture(pMaterial, GfxCloneSetGetMember(pSet, 0), pOwn);
    GfxCloneMaterialSetMemberTexture(pMaterial, GfxCloneSetGetMember(pSet, 1), Texture("red"));
    const std::vector<std::uint8_t> vBytes = CloneTestWritten(pSet);
    EXPECT_EQ(12 + GfxCloneSetStreamSize(pSet), vBytes.size());

    GfxReadStream oStream(vBytes);
    ASSERT_EQ(1, GfxStreamFindChunk(oStream.Get(), GfxChunkCloneSet, nullptr, nullptr));
    // Both sets now share the dictionary and so its materials, which carry an entry for each set
    // until pRead is destroyed.
    GfxCloneSet* pRead = GfxCloneSetStreamRead(oStream.Get(), oSample.m_pDictionary);
    ASSERT_NE(nullptr, pRead);
    EXPECT_STREQ("red", GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pRead, 1))->m_acName);
    // No record was written for member 0, so the new set falls back to the material's texture, the
    // same result as in the set that was written.
    EXPECT_EQ(pOwn, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pRead, 0)));
    EXPECT_EQ(vBytes, CloneTestWritten(pRead));
    GfxCloneSetDestroy(pRead);
    // Destroyed sets leave no entry behind on the dictionary's materials.
    EXPECT_EQ(1, GfxCloneMaterialGetData(pMaterial)->m_iCount);
}

// A stream may name elements, slots, materials or members that do not exist. Such records are
// skipped one at a time, the rest are still applied, and the texture looked up for a skipped
// record must not keep an extra reference.
TEST_F(GfxCloneTest, OverridesNamingNothingAreDroppedOnceTheirTextureIsRead)
{
    // Added before the set is read, so the name in the records resolves to this texture and its
    // reference count can be followed.
    GfxTexture* pRed = Texture("red");
    const std::vector<std::uint8_t> vSample = oGfxSampleClones();
    SCloneTestSample oSample(vSample);
    ASSERT_NE(nullptr, oSample.m_pSet);
    GfxMaterial* pMaterial = GfxCloneElementGetAtomic(oSample.m_pDictionary, 0, 0)->m_pGeometry->m_oMaterials.m_ppMaterials[0];
    // Element 5, slot 6, material 3, member 9: none exists; the last record is sound.
    oSGfxCloneMemberRecord oMember;
    oMember.m_vParts = {0};
    // The numbers are record type, element, slot, material and member. Type 2 is a member's
    // texture. Four records each have one index out of range, and the sound one comes last to
    // prove that reading goes on past them.
    const std::vector<oSGfxCloneOverrideRecord> vOverrides = {
        {{2, 5, 0, 0, 0}, "red"}, {{2, 0, 6, 0, 0}, "red"}, {{2, 0, 0, 3, 0}, "red"}, {{2, 0, 0, 0, 9}, "red"}, {{2, 0, 0, 0, 1}, "red"},
    };
    oCGfxChunkBuilder oOut;
    oGfxWriteCloneSetChunk(oOut, 1, {oMember, oMember}, 10.0f, vOverrides);
    GfxCloneSet* pSet = CloneTestRead(oOut.Bytes(), GfxChunkCloneSet,
                                      [&](GfxStream* a_pStream) { return GfxCloneSetStreamRead(a_pStream, oSample.m_pDictionary); });
    ASSERT_NE(nullptr, pSet);
    EXPECT_EQ(pRed, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pSet, 1)));
    EXPECT_EQ(2, pRed->m_iRefCount); // the dictionary's and member 1's: the dropped records kept none
    // A member whose model has no hierarchy data gets the model's root and no palette.
    EXPECT_NE(nullptr, GfxCloneMemberGetFrame(GfxCloneSetGetMember(pSet, 0)));
    EXPECT_EQ(0, GfxCloneSetGetMember(pSet, 0)->m_iPaletteCount);
    GfxCloneSetDestroy(pSet);
    // With the set gone its entry is gone too, and 2 falls back to the texture dictionary's 1.
    EXPECT_EQ(1, pRed->m_iRefCount);
    // More members than the struct holds are refused before the set is made.
    oCGfxChunkBuilder oLying;
    // One member record follows, but the struct claims 0xFFFF.
    oGfxWriteCloneSetChunk(oLying, 1, {oMember}, 10.0f, {}, 0xFFFF);
    EXPECT_EQ(nullptr, CloneTestRead(oLying.Bytes(), GfxChunkCloneSet,
                                     [&](GfxStream* a_pStream) { return GfxCloneSetStreamRead(a_pStream, oSample.m_pDictionary); }));
    GfxTakeError();
}

namespace
{
// Every texture carries a slot of the test's own whose destructor counts the textures destroyed.
constexpr std::uint32_t CloneTestCountingId = 0x7F0124;
// Tests look at differences from a noted value, because textures other than the ones under test
// may be destroyed as well.
std::int32_t s_iCloneTestTexturesDestroyed = 0;
void* CloneTestCountDestroyed(void* a_pObject, std::int32_t, std::int32_t)
{
    ++s_iCloneTestTexturesDestroyed;
    return a_pObject;
}
int CloneTestAttachCounting()
{
    // A negative result is taken as failure, so 0 counts as success. Of the callbacks only the
    // destructor is given; the slot itself holds no data the test reads.
    return CloneTestAttach() && GfxTextureRegisterExtension(4, CloneTestCountingId, nullptr, &CloneTestCountDestroyed, nullptr) >= 0;
}
// Makes every texture asked for, in no dictionary: its only reference is the one returned.
GfxTexture* CloneTestMakeTexture(const char* a_pName, const char*)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    GfxTextureSetName(pTexture, a_pName);
    return pTexture;
}
} // namespace

// Uses its own engine instead of the fixture, because the counting extension has to be attached at
// start and no texture dictionary may hold a second reference. Reference counts and the
// destruction counter then show exactly when a default texture is let go.
TEST(GfxCloneSetDefaults, ADefaultTextureLivesWhileTheSetHoldsIt)
{
    s_iCloneTestTexturesDestroyed = 0;
    // Declared before oSample, so the sample's objects are destroyed while the engine is still
    // running.
    GfxStartedEngine oEngine{&CloneTestAttachCounting};
    ASSERT_TRUE(oEngine.Started());
    SCloneTestSample oSample(oGfxSampleClones());
    ASSERT_NE(nullptr, oSample.m_pSet);
    GfxMaterial* pMaterial = GfxCloneElementGetAtomic(oSample.m_pDictionary, 0, 0)->m_pGeometry->m_oMaterials.m_ppMaterials[0];
    // With no current dictionary to search, a name in a stream is resolved by the callback set
    // next. Both are set after the sample was read, so its own textures are not affected.
    GfxTexDictionarySetCurrent(nullptr);
    GfxTextureSetReadCallback(&CloneTestMakeTexture);
    const std::int32_t iDestroyed = s_iCloneTestTexturesDestroyed;

    // A set read with a default texture "made" for the material: the set's reference is the only one.
    oSGfxCloneMemberRecord oMember;
    oMember.m_vParts = {0};
    oCGfxChunkBuilder oOut;
    // Record type 1 is the set's default texture for material 0 of the atomic in element 0, slot
    // 0.
    oGfxWriteCloneSetChunk(oOut, 1, {oMember, oMember}, 10.0f, {{{1, 0, 0, 0, 0}, "made"}});
    GfxCloneSet* pSet = CloneTestRead(oOut.Bytes(), GfxChunkCloneSet,
                                      [&](GfxStream* a_pStream) { return GfxCloneSetStreamRead(a_pStream, oSample.m_pDictionary); });
    ASSERT_NE(nullptr, pSet);
    // Reading has to store the texture before it gives up the reference from the callback. The
    // other order would bring the count to 0 and destroy the texture at once.
    EXPECT_EQ(iDestroyed, s_iCloneTestTexturesDestroyed);
    GfxTexture* pMade = GfxCloneMaterialGetDefaultTexture(pMaterial, pSet);
    ASSERT_NE(pMaterial->m_pTexture, pMade);
    EXPECT_STREQ("made", pMade->m_acName);
    EXPECT_EQ(1, pMade->m_iRefCount);
    // Member 1 has no override, so it shows the default.
    EXPECT_EQ(pMade, GfxCloneMaterialGetMemberTexture(pMaterial, GfxCloneSetGetMember(pSet, 1)));
    // A copy of the material holds a reference of its own; the set writes the default back.
    GfxMaterial* pCopy = GfxMaterialClone(pMaterial);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(2, pMade->m_iRefCount);
    GfxMaterialDestroy(pCopy);
    EXPECT_EQ(1, pMade->m_iRefCount);
    const std::vector<std::uint8_t> vWritten = CloneTestWritten(pSet);
    const std::string sMade = "made";
    // Names are written as plain characters, so a byte search is enough to show that the default
    // was saved.
    EXPECT_NE(vWritten.end(), std::search(vWritten.begin(), vWritten.end(), sMade.begin(), sMade.end()));
    GfxCloneSetDestroy(pSet);
    // The set's entry held the last reference.
    EXPECT_EQ(iDestroyed + 1, s_iCloneTestTexturesDestroyed);

    // Set by hand: replacing or clearing the default releases the one it held.
    GfxCloneSet* pHand = GfxCloneSetCreate(2, 1);
    ASSERT_NE(nullptr, GfxCloneSetSetDictionary(pHand, oSample.m_pDictionary));
    GfxTexture* pFirst = CloneTestMakeTexture("first", nullptr);
    GfxTexture* pSecond = CloneTestMakeTexture("second", nullptr);
    // The count for "first": 1 when made, 2 as the default, 1 once "second" replaces it, 0 after
    // the release below. "second" goes 1, 2, then 1 after its release, and it ends when the
    // default is cleared.
    GfxCloneMaterialSetDefaultTexture(pHand, pMaterial, pFirst);
    GfxCloneMaterialSetDefaultTexture(pHand, pMaterial, pSecond);
    EXPECT_EQ(2, pSecond->m_iRefCount);
    GfxTextureRelease(pSecond);
    GfxTextureRelease(pFirst);
    EXPECT_EQ(iDestroyed + 2, s_iCloneTestTexturesDestroyed); // "first" went with its last reference
    EXPECT_STREQ("second", GfxCloneMaterialGetDefaultTexture(pMaterial, pHand)->m_acName);
    GfxCloneMaterialSetDefaultTexture(pHand, pMaterial, nullptr);
    EXPECT_EQ(iDestroyed + 3, s_iCloneTestTexturesDestroyed);
    // Without a default the lookup falls back to the material's own texture.
    EXPECT_EQ(pMaterial->m_pTexture, GfxCloneMaterialGetDefaultTexture(pMaterial, pHand));
    GfxCloneSetDestroy(pHand);
}

// An update sorts the active members into lists, one entry per element in use: list A for node
// elements, list B for skinned ones. The test checks the entries of the sample, then the lists
// when nobody is active, then the visibility given before drawing.
TEST_F(GfxCloneTest, RenderListsHoldTheActiveMembersOfEachElement)
{
    SCloneTestSample oSample(oGfxSampleClones());
    ASSERT_NE(nullptr, oSample.m_pSet);
    GfxCloneSet* pSet = oSample.m_pSet;
    // Without flag bits 1 and 2 nothing is rebuilt.
    pSet->m_uFlags = 0;
    EXPECT_EQ(nullptr, GfxCloneSetUpdate(pSet));
    EXPECT_EQ(0, pSet->m_iListBValid);
    GfxCloneSetAddFlags(pSet, 0x02);
    ASSERT_EQ(pSet, GfxCloneSetUpdate(pSet));
    EXPECT_EQ(1, pSet->m_iListsReady);
    // Both members use element 0, so there is one entry with two items, not two entries.
    ASSERT_EQ(1, pSet->m_iListBCount);
    const GfxCloneListEntry& rEntry = pSet->m_pListB[0];
    EXPECT_EQ(2, rEntry.m_iCapacity);
    ASSERT_EQ(2, rEntry.m_iCount);
    EXPECT_EQ(&oSample.m_pDictionary->m_pElements[0], rEntry.m_pElement);
    // A skinned item points at its member's palette, which drawing uses as the matrices. The
    // pointer is borrowed, so the member must outlive the list.
    EXPECT_EQ(GfxCloneSetGetMember(pSet, 0)->m_pPalette, rEntry.m_pItems[0].m_pMatrix);
    EXPECT_EQ(GfxCloneSetGetMember(pSet, 1), rEntry.m_pItems[1].m_pMember);
    EXPECT_EQ(GfxGeometryGetSkin(GfxCloneElementGetAtomic(oSample.m_pDictionary, 0, 0)->m_pGeometry), pSet->m_pListBSkin);
    // The sample has no node elements, so list A is empty.
    EXPECT_EQ(0, pSet->m_iListACount);
    // No active member: empty lists that stay valid.
    GfxCloneMemberSetActive(GfxCloneSetGetMember(pSet, 0), 0);
    GfxCloneMemberSetActive(GfxCloneSetGetMember(pSet, 1), 0);
    // Sets bits 1 and 2 together, 0x02 and 0x04, so both may ask for a rebuild.
    GfxCloneSetAddFlags(pSet, 0x06);
    GfxCloneSetUpdate(pSet);
    EXPECT_EQ(0, pSet->m_iListBCount);
    // An empty list counts as built; otherwise a set with no active members would be rebuilt at
    // each update.
    EXPECT_EQ(1, pSet->m_iListBValid);
    // Members before drawing.
    GfxCloneMemberSetActive(GfxCloneSetGetMember(pSet, 1), 1);
    GfxCloneSetGetMember(pSet, 1)->m_uFlags |= GfxCloneMemberClipped;
    GfxCloneSetPrepareMembers(pSet);
    EXPECT_EQ(0, GfxCloneSetGetMember(pSet, 0)->m_iVisibility);
    // Member 0 is inactive and gets 0. Member 1 is active and flagged as clipped, which gives 3,
    // the same value that a sphere crossing a side plane gets in the next test.
    EXPECT_EQ(3, GfxCloneSetGetMember(pSet, 1)->m_iVisibility);
}

// Checks the default callbacks with geometry simple enough to follow by hand: the level from the
// depth in front of the camera, visibility against a box of planes, and a shadow cast by one
// light.
TEST_F(GfxCloneTest, LevelsOfDetailVisibilityAndShadows)
{
    GfxCloneSet* pSet = GfxCloneSetCreate(1, 1);
    GfxCloneSetSetLodDistance(pSet, 10.0f);
    GfxCamera* pCamera = GfxCameraCreate();
    GfxFrame* pEye = GfxFrameCreate();
    GfxCameraSetFrame(pCamera, pEye); // at the origin looking along +z
    GfxCloneSetSetCamera(pSet, pCamera);
    GfxCloneMember* pMember = GfxCloneSetGetMember(pSet, 0);
    GfxFrame* pFrame = GfxFrameCreate();
    // The set destroys its members' frames, so pFrame is not freed by the test. pEye, pLight and
    // pGround stay with the test and are.
    GfxCloneMemberSetFrame(pMember, pFrame);
    // The levels fit depth * 5 / distance, cut to a whole number and held between 0 and 4. With
    // distance 10, 3.9 gives 1.95 and so level 1, 12 gives 6 and is held at 4, and depths at or
    // behind the eye give 0.
    for (const auto& [fDepth, iLevel] : {std::pair{3.9f, 1}, std::pair{12.0f, 4}, std::pair{-5.0f, 0}, std::pair{0.0f, 0}})
    {
        const GfxVector3 vAt{0, 0, fDepth};
        // Translations add up, so the frame is reset before each new depth.
        GfxFrameSetIdentity(pFrame);
        GfxFrameTranslate(pFrame, &vAt);
        EXPECT_EQ(iLevel, GfxCloneSetDefaultLod(pSet, 0, nullptr)) << fDepth;
    }

    // A box of planes: far z = 10, near z = 0, the sides at x and y = +-10 (normals outwards).
    const GfxFrustumPlane aPlanes[6] = {{{0, 0, 1}, 10, {}}, {{0, 0, -1}, 0, {}}, {{1, 0, 0}, 10, {}},
                                        {{-1, 0, 0}, 10, {}}, {{0, 1, 0}, 10, {}}, {{0, -1, 0}, 10, {}}};
    // Overwrites the camera's planes with the box. A point is inside a plane when its dot product
    // with the normal does not exceed the distance.
    std::memcpy(pCamera->m_aPlanes, aPlanes, sizeof(aPlanes));
    // Reset to null before the camera is destroyed at the end.
    g_pGfxEngine->m_pCurrentCamera = pCamera;
    // A unit sphere at the member's origin: once the frame is moved, its world centre is the
    // case's centre and matches the sphere passed in directly.
    pMember->m_oSphere = GfxSphere{{0, 0, 0}, 1.0f};
    struct SCase
    {
        GfxVector3 m_vCentre;
        // 0 is not visible, 1 crosses a side plane, 2 is fully inside. The class below it is the
        // member's result for the same sphere: 0, 3 and 1 in that order.
        std::int32_t m_iVisible;
        std::int32_t m_iClass;
    };
    // Crossing the far or near plane counts as invisible: at z = 9.5 the sphere reaches 10.5,
    // beyond 10, and at z = 0.5 it reaches -0.5, in front of 0. At x = 9.5 it also reaches 10.5,
    // but past a side plane, so it is kept and marked as clipped.
    for (const SCase& rCase : {SCase{{0, 0, 9.5f}, 0, 0}, SCase{{0, 0, 0.5f}, 0, 0}, SCase{{9.5f, 0, 5}, 1, 3}, SCase{{0, 0, 5}, 2, 1},
                               SCase{{0, 0, 20}, 0, 0}})
    {
        const GfxSphere oSphere{rCase.m_vCentre, 1.0f};
        EXPECT_EQ(rCase.m_iVisible, GfxCloneSetDefaultVisibility(pSet, 0, pCamera, &oSphere, nullptr));
        GfxFrameSetIdentity(pFrame);
        GfxFrameTranslate(pFrame, &rCase.m_vCentre);
        EXPECT_EQ(rCase.m_iClass, GfxCloneMemberEvaluate(pMember)) << rCase.m_vCentre.x << " " << rCase.m_vCentre.z;
    }

    // One light 4 units above a lit member whose centre is 1 unit above the plane y = 0: the
    // shadow falls straight down (world projection (0, 1, 0)) and stays inside the box.
    GfxFrame* pLight = GfxFrameCreate();
    const GfxVector3 vLight{0, 5, 5};
    GfxFrameTranslate(pLight, &vLight);
    // Left where it was created, at the origin, so it stands for the plane y = 0.
    GfxFrame* pGround = GfxFrameCreate();
    GfxCloneLightList oLights{};
    oLights.m_apLightFrames[0] = pLight;
    oLights.m_pShadowPlane = pGround;
    oLights.m_iCount = 1;
    GfxCloneSetSetLightList(pSet, &oLights);
    GfxCloneMemberSetLit(pMember);
    const GfxVector3 vCentre{0, 1, 5};
    GfxFrameSetIdentity(pFrame);
    GfxFrameTranslate(pFrame, &vCentre);
    // The centre is 1 above the plane, so with radius 0.5 the sphere stays clear of it.
    pMember->m_oSphere.m_fRadius = 0.5f;
    // 1 for a member fully inside, plus 1 for the one light kept.
    EXPECT_EQ(1 + 1, GfxCloneMemberEvaluate(pMember));
    EXPECT_EQ(1, pMember->m_iKeptLights);
    EXPECT_EQ(0u, pMember->m_uLightMask);
    EXPECT_NEAR(1.0f, pMember->m_avWorldProjections[0].y, 1e-6f);
    // The ground is at y = 0 and the member at y = 1, so in the member's space the plane lies at
    // -1.
    EXPECT_NEAR(-1.0f, pMember->m_vPlanePoint.y, 1e-6f); // the plane's point in member space
    g_pGfxEngine->m_pCurrentCamera = nullptr;
    GfxFrameDestroy(pLight);
    GfxFrameDestroy(pGround);
    GfxCloneSetDestroy(pSet);
    GfxCameraDestroy(pCamera);
    GfxFrameDestroy(pEye);
}

TEST_F(GfxCloneTest, NodeElementsFollowTheirNodeAndDrawingIsBracketed)
{
    // Element 0 rides node 1 of the member's skeleton; element 1 names node 99, which the
    // skeleton does not have: it takes the member frame's world matrix.
    SCloneTestAtomic oSource;
    GfxCloneDictionary* pDictionary = GfxCloneDictionaryCreate(2);
    // The copy takes the node id its source frame has at that moment, so one source can serve both
    // elements if the id is changed between the two calls.
    GfxFrameSetNodeId(oSource.m_pFrame, 1);
    GfxCloneElementSetFirstAtomic(oSource.m_pAtomic, pDictionary, GfxCloneKindNode, 0);
    GfxFrameSetNodeId(oSource.m_pFrame, 99);
    GfxCloneElementSetFirstAtomic(oSource.m_pAtomic, pDictionary, GfxCloneKindNode, 1);
    GfxCloneSet* pSet = GfxCloneSetCreate(1, 2);
    GfxCloneSetSetDictionary(pSet, pDictionary);
    GfxCloneMember* pMember = GfxCloneSetGetMember(pSet, 0);
    GfxFrame* pRoot = GfxFrameCreate();
    GfxHierarchy* pSkeleton = GfxHierarchyCreate(2, 0, 48);
    pSkeleton->m_pNodes[0] = GfxHierarchyNode{0, 0, 0, nullptr};
    pSkeleton->m_pNodes[1] = GfxHierarchyNode{1, 1, GfxHierarchyPop, nullptr};
    GfxFrameSetHierarchy(pRoot, pSkeleton);
    // The skeleton is attached to the root before this call, because the palette is sized from it
    // here: two nodes give two matrices.
    ASSERT_NE(nullptr, GfxCloneMemberSetFrame(pMember, pRoot));
    EXPECT_EQ(2, pMember->m_iPaletteCount);
    GfxCloneMemberSetPartElement(0, pMember, 0);
    GfxCloneMemberSetPartElement(1, pMember, 1);
    GfxCloneMemberSetActive(pMember, 1);
    GfxCloneSetAddFlags(pSet, 0x02);
    ASSERT_EQ(pSet, GfxCloneSetUpdate(pSet));
    ASSERT_EQ(2, pSet->m_iListACount);
    // The item points into the skeleton's matrix array and is no copy. Later changes to the node
    // show without a rebuild, but the skeleton must stay alive as long as the list is used.
    EXPECT_EQ(&GfxHierarchyGetMatrices(pSkeleton)[1], pSet->m_pListA[0].m_pItems[0].m_pMatrix);
    EXPECT_EQ(GfxFrameGetWorldMatrix(pRoot), pSet->m_pListA[1].m_pItems[0].m_pMatrix);
    // Maps an element to its place in its list: element 1 is the second entry of list A.
    EXPECT_EQ(1, pDictionary->m_piListPositions[1]);

    // Drawing: the after-draw callback runs only when the before-draw one gave non-zero.
    struct SCalls
    {
        std::int32_t m_iBefore = 0;
        std::int32_t m_iAfter = 0;
        std::int32_t m_iResult = 0;
    } oCalls;
    GfxCloneMemberSetDrawCallbacks(
        pMember,
        [](void*, std::int32_t, GfxAtomic*, void* a_pData) {
            auto* p = static_cast<SCalls*>(a_pData);
            ++p->m_iBefore;
            return p->m_iResult;
        },
        [](void*, std::int32_t, GfxAtomic*, void* a_pData) {
            ++static_cast<SCalls*>(a_pData)->m_iAfter;
            return 1;
        },
        &oCalls);
    GfxAtomic* pAtomic = GfxCloneElementGetAtomic(pDictionary, 0, 0);
    // Gives the copy a known pipeline, so that the last pipeline used can be compared with it.
    pAtomic->m_pPipeline = GfxWorldGetCurrentPipeline(GfxWorldPipelineAtomic);
    // The first draw runs with m_iResult at 0: the before-draw callback is called and the
    // after-draw one is not. The second runs with 1 and calls both, which makes 2 and 1 in total.
    GfxCloneMemberDrawAtomic(nullptr, pAtomic, pMember);
    oCalls.m_iResult = 1;
    GfxCloneMemberDrawAtomic(nullptr, pAtomic, pMember);
    EXPECT_EQ(2, oCalls.m_iBefore);
    EXPECT_EQ(1, oCalls.m_iAfter);
    EXPECT_EQ(pAtomic->m_pPipeline, GfxCloneGetLastPipeline());
    GfxCloneSetDestroy(pSet); // destroys the member's frames and skeleton
    GfxCloneDictionaryDestroy(pDictionary);
}

namespace
{
// A dictionary of three elements, an atomic copy in slot 0 of each, sized or
// written while an extension callback of its atomics changes what it holds:
// it acts once, at the first call of its phase.
enum class ECloneHeldAct
{
    Nothing,
    ClearsTheNext,       // clears element 1's slot (its copy destroyed)
    FillsOne,            // stores a copy in slot 1 of element 2
    RebuildsTheNext,     // stores a new copy in element 1's slot (it may take the old one's storage)
    DestroysTheDictionary,
};
// Tells the extension callbacks what to do and to which dictionary. m_bArmed makes the act happen
// once, and m_pDictionary turns null when the act destroyed the dictionary.
struct SCloneHeldProbe
{
    ECloneHeldAct m_eAct = ECloneHeldAct::Nothing;
    bool m_bInWrite = false; // acts in the write callback, else in the size callback
    bool m_bArmed = false;
    GfxCloneDictionary* m_pDictionary = nullptr;
    GfxAtomic* m_pSource = nullptr;
};
// The callbacks get no pointer to the test's data, so they find the probe here. It is set just
// around the call under test, and at other times they only do their plain work.
SCloneHeldProbe* g_pCloneHeldProbe = nullptr;
constexpr std::uint32_t CloneHeldId = 0xE7;

void CloneHeldAct()
{
    SCloneHeldProbe* p = g_pCloneHeldProbe;
    // Disarmed before acting, so callbacks set off by the act itself cannot start it again.
    if (!p || !std::exchange(p->m_bArmed, false))
        return;
    switch (p->m_eAct)
    {
    case ECloneHeldAct::Nothing: break;
    case ECloneHeldAct::ClearsTheNext: GfxCloneElementClearSlot(&p->m_pDictionary->m_pElements[1], 0); break;
    // Kind 0, slot 1, element 2: the walk has yet to reach this element, whose mask now gains a
    // bit.
    case ECloneHeldAct::FillsOne: EXPECT_NE(GfxCloneElementSetAtomic(p->m_pDictionary, p->m_pSource, 0, 1, 2), nullptr); break;
    case ECloneHeldAct::RebuildsTheNext:
        EXPECT_NE(GfxCloneElementSetAtomic(p->m_pDictionary, p->m_pSource, 0, 0, 1), nullptr);
        break;
    case ECloneHeldAct::DestroysTheDictionary:
        // The pointer is nulled in the probe too, which tells the test that there is nothing left
        // to write or free.
        GfxCloneDictionaryDestroy(std::exchange(p->m_pDictionary, nullptr));
        break;
    }
}

std::int32_t CloneHeldSize(const void*, std::int32_t, std::int32_t)
{
    if (g_pCloneHeldProbe && !g_pCloneHeldProbe->m_bInWrite)
        CloneHeldAct();
    // Must equal the bytes CloneHeldWrite puts out, or the chunk sizes would not match their
    // contents.
    return 4;
}

GfxStream* CloneHeldWrite(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    if (g_pCloneHeldProbe && g_pCloneHeldProbe->m_bInWrite)
        CloneHeldAct();
    const std::uint32_t uWord = 0x5A5A5A5A;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

GfxStream* CloneHeldRead(GfxStream* a_pStream, std::int32_t, void*, std::int32_t, std::int32_t)
{
    std::uint32_t uWord = 0;
    // Takes the 4 bytes back off the stream so that the next chunk begins in the right place; a
    // short read is reported as failure.
    return GfxStreamRead(a_pStream, &uWord, 4) == 4 ? a_pStream : nullptr;
}

int CloneHeldAttach()
{
    return CloneTestAttach() && GfxAtomicRegisterExtension(4, CloneHeldId, nullptr, nullptr, nullptr) >= 0
           && GfxAtomicSetStreamCallbacks(CloneHeldId, &CloneHeldRead, &CloneHeldWrite, &CloneHeldSize) >= 0;
}

// Totals the atomics over all elements, the figure compared before and after a trip through the
// stream.
std::int32_t CloneHeldCount(const GfxCloneDictionary* a_pDictionary)
{
    std::int32_t iCount = 0;
    for (std::uint32_t e = 0; e < GfxCloneDictionaryGetCount(a_pDictionary); ++e)
        iCount += GfxCloneElementCountAtomics(&a_pDictionary->m_pElements[e]);
    return iCount;
}
} // namespace

// A callback of a dictionary's size or write that changes the atomics it
// holds or destroys it: the size is none and the write fails, nothing of a
// destroyed dictionary touched after, so no chunk is answered as written whose
// slot masks lie about the atomics that follow.
TEST(GfxCloneDictionaryWalk, ACallbackThatChangesTheAtomicsHeldFailsTheSizeAndTheWrite)
{
    GfxStartedEngine oEngine{&CloneHeldAttach};
    ASSERT_TRUE(oEngine.Started());
    const std::pair<const char*, ECloneHeldAct> aActs[] = {
        {"nothing", ECloneHeldAct::Nothing},
        {"clears the next", ECloneHeldAct::ClearsTheNext},
        {"fills one", ECloneHeldAct::FillsOne},
        {"rebuilds the next", ECloneHeldAct::RebuildsTheNext},
        {"destroys the dictionary", ECloneHeldAct::DestroysTheDictionary},
    };
    // A write measures the dictionary before it puts bytes out. Size and WriteSizing both act in
    // the size callback and differ in which call is made; Write acts once bytes are going out.
    enum class EPhase
    {
        Size,
        WriteSizing,
        Write
    };
    const std::pair<const char*, EPhase> aPhases[] = {
        {"size", EPhase::Size}, {"write, in its sizing", EPhase::WriteSizing}, {"write", EPhase::Write}};
    for (const auto& [pszPhase, ePhase] : aPhases)
        for (const auto& [pszAct, eAct] : aActs)
        {
            SCOPED_TRACE(std::string(pszPhase) + ": " + pszAct);
            SCloneTestAtomic oSource;
            SCloneHeldProbe oProbe;
            oProbe.m_eAct = eAct;
            oProbe.m_bInWrite = ePhase == EPhase::Write;
            oProbe.m_pSource = oSource.m_pAtomic;
            oProbe.m_pDictionary = GfxCloneDictionaryCreate(3);
            ASSERT_NE(oProbe.m_pDictionary, nullptr);
            for (std::int32_t e = 0; e < 3; ++e)
                ASSERT_NE(GfxCloneElementSetAtomic(oProbe.m_pDictionary, oSource.m_pAtomic, 0, 0, e), nullptr);
            // Armed after the three copies are stored, so that nothing done while building can use
            // up the act.
            oProbe.m_bArmed = true;
            g_pCloneHeldProbe = &oProbe;
            GfxWriteStream oOut;
            bool bDone = false;
            if (ePhase == EPhase::Size)
                bDone = GfxCloneDictionaryStreamSize(oProbe.m_pDictionary) != 0;
            else
                bDone = GfxCloneDictionaryStreamWrite(oProbe.m_pDictionary, oOut.Get()) != nullptr;
            g_pCloneHeldProbe = nullptr;
            GfxTakeError();
            // Shows that the callback did run, which matters most for "nothing", where no other
            // trace is left.
            EXPECT_FALSE(oProbe.m_bArmed);
            // Only the act that changes nothing may succeed. A rebuilt copy fails too, although
            // the number of atomics is still 3, so comparing counts would not be enough to notice
            // it.
            EXPECT_EQ(bDone, eAct == ECloneHeldAct::Nothing);
            if (bDone && ePhase != EPhase::Size)
            {
                GfxCloneDictionary* pRead = CloneTestRead(oOut.Take(), GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead);
                EXPECT_NE(pRead, nullptr);
                // The -1 makes a failed read show up as a wrong count instead of following a null
                // pointer.
                EXPECT_EQ(pRead ? CloneHeldCount(pRead) : -1, 3);
                GfxCloneDictionaryDestroy(pRead);
            }
            if (!oProbe.m_pDictionary)
                continue;
            // What the dictionary holds now writes whole.
            const std::vector<std::uint8_t> vAgain = CloneTestWritten(oProbe.m_pDictionary);
            GfxCloneDictionary* pAgain = CloneTestRead(vAgain, GfxChunkCloneDictionary, &GfxCloneDictionaryStreamRead);
            EXPECT_NE(pAgain, nullptr);
            // Expected are 3 after "nothing", 2 after a cleared slot, 4 after a filled one and 3
            // after a rebuild. The failed call must have left the dictionary usable.
            EXPECT_EQ(pAgain ? CloneHeldCount(pAgain) : -1, CloneHeldCount(oProbe.m_pDictionary));
            GfxCloneDictionaryDestroy(pAgain);
            GfxCloneDictionaryDestroy(oProbe.m_pDictionary);
        }
}

namespace
{
enum class ECloneDestroyAct
{
    DestroysTheDictionaryAgain,
    ClearsItsOwnSlot, // the slot of the copy being destroyed
    ClearsTheNext,    // element 1's slot 0
    FillsOne,         // stores a copy in element 0's slot 1
    RebuildsTheNext,  // stores a new copy in element 1's slot 0
    DestroysTheNext,  // destroys element 1's copy, its slot left as it is
};
// As the probe above, for destruction. It also keeps what the act was answered, since the test
// cannot see that from outside the destructor callback.
struct SCloneDestroyProbe
{
    ECloneDestroyAct m_eAct = ECloneDestroyAct::DestroysTheDictionaryAgain;
    bool m_bArmed = false;
    GfxCloneDictionary* m_pDictionary = nullptr;
    GfxAtomic* m_pSource = nullptr;
    bool m_bAnswer = false; // what the act was answered
};
SCloneDestroyProbe* g_pCloneDestroyProbe = nullptr;
constexpr std::uint32_t CloneDestroyId = 0xE8;

void* CloneDestroyDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SCloneDestroyProbe* p = g_pCloneDestroyProbe;
    // The source atomic has this extension as well. When it is destroyed at the end of a round the
    // probe is null, and the callback just returns the object.
    if (!p || !std::exchange(p->m_bArmed, false))
        return a_pObject;
    switch (p->m_eAct)
    {
    // Called from inside the first destruction of the same dictionary, so it has to be refused
    // with 0 and free nothing.
    case ECloneDestroyAct::DestroysTheDictionaryAgain: p->m_bAnswer = GfxCloneDictionaryDestroy(p->m_pDictionary) != 0; break;
    case ECloneDestroyAct::ClearsItsOwnSlot:
        p->m_bAnswer = GfxCloneElementClearSlot(&p->m_pDictionary->m_pElements[0], 0) != nullptr;
        break;
    case ECloneDestroyAct::ClearsTheNext:
        p->m_bAnswer = GfxCloneElementClearSlot(&p->m_pDictionary->m_pElements[1], 0) != nullptr;
        break;
    case ECloneDestroyAct::FillsOne:
        p->m_bAnswer = GfxCloneElementSetAtomic(p->m_pDictionary, p->m_pSource, 0, 1, 0) != nullptr;
        break;
    case ECloneDestroyAct::RebuildsTheNext:
        p->m_bAnswer = GfxCloneElementSetAtomic(p->m_pDictionary, p->m_pSource, 0, 0, 1) != nullptr;
        break;
    case ECloneDestroyAct::DestroysTheNext:
        // The slot still points at the destroyed copy, and the outer destruction has yet to come
        // to element 1. It must not destroy that copy a second time.
        p->m_bAnswer = GfxAtomicDestroy(p->m_pDictionary->m_pElements[1].m_apAtomics[0]) != 0;
        break;
    }
    return a_pObject;
}

int CloneDestroyAttach()
{
    return CloneTestAttach() && GfxAtomicRegisterExtension(4, CloneDestroyId, nullptr, &CloneDestroyDestruct, nullptr) >= 0;
}
} // namespace

// An atomic's destructor run by the dictionary's destruction that destroys
// it again, clears a slot or stores a copy: the second destruction is
// refused and the first finishes it, each copy is destroyed once, and no
// copy is stored where nothing would free it.
TEST(GfxCloneDictionaryWalk, AnAtomicDestructorThatChangesTheDictionaryBeingDestroyedLetsTheDestructionFinish)
{
    GfxStartedEngine oEngine{&CloneDestroyAttach};
    ASSERT_TRUE(oEngine.Started());
    // The last value is the answer the act should get. Clearing or destroying a copy is allowed
    // while the dictionary goes down; storing a new one and a second destruction are refused.
    const std::tuple<const char*, ECloneDestroyAct, bool> aActs[] = {
        {"destroys the dictionary again", ECloneDestroyAct::DestroysTheDictionaryAgain, false},
        {"clears its own slot", ECloneDestroyAct::ClearsItsOwnSlot, true},
        {"clears the next", ECloneDestroyAct::ClearsTheNext, true},
        {"fills one", ECloneDestroyAct::FillsOne, false},
        {"rebuilds the next", ECloneDestroyAct::RebuildsTheNext, false},
        {"destroys the next", ECloneDestroyAct::DestroysTheNext, true},
    };
    for (const auto& [pszAct, eAct, bAnswer] : aActs)
    {
        SCOPED_TRACE(pszAct);
        SCloneTestAtomic oSource;
        SCloneDestroyProbe oProbe;
        oProbe.m_eAct = eAct;
        oProbe.m_pSource = oSource.m_pAtomic;
        oProbe.m_pDictionary = GfxCloneDictionaryCreate(3);
        ASSERT_NE(oProbe.m_pDictionary, nullptr);
        for (std::int32_t e = 0; e < 3; ++e)
            ASSERT_NE(GfxCloneElementSetAtomic(oProbe.m_pDictionary, oSource.m_pAtomic, 0, 0, e), nullptr);
        // Armed last, so the first copy destroyed by the call below sets off the act.
        oProbe.m_bArmed = true;
        g_pCloneDestroyProbe = &oProbe;
        const int iDestroyed = GfxCloneDictionaryDestroy(oProbe.m_pDictionary);
        g_pCloneDestroyProbe = nullptr;
        GfxTakeError();
        EXPECT_FALSE(oProbe.m_bArmed);
        // The outer destruction reports success whatever the act did.
        EXPECT_EQ(iDestroyed, 1);
        EXPECT_EQ(oProbe.m_bAnswer, bAnswer);
    }
}
