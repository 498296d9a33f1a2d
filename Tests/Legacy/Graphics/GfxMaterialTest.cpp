#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Core/GfxPipeline.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Graphics/World/GfxMaterial.h"

#include "Tools/LegacyRecords/oGfxGeometryRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
struct GfxMaterialTest : ::testing::Test
{
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

// Reads a material-list chunk (the whole chunk, header included).
bool MaterialTestReadList(const std::vector<std::uint8_t>& a_vBytes, GfxMaterialList* a_pList)
{
    GfxReadStream oStream(a_vBytes);
    return GfxStreamFindChunk(oStream.Get(), GfxChunkMaterialList, nullptr, nullptr)
           && GfxMaterialListStreamRead(oStream.Get(), a_pList);
}

GfxMaterial* MaterialTestRead(const std::vector<std::uint8_t>& a_vBytes, std::uint32_t* a_puEnd = nullptr)
{
    GfxReadStream oStream(a_vBytes);
    GfxMaterial* pMaterial = nullptr;
    if (GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr))
        pMaterial = GfxMaterialStreamRead(oStream.Get());
    if (a_puEnd)
        *a_puEnd = oStream.Position();
    return pMaterial;
}
} // namespace

TEST_F(GfxMaterialTest, MaterialChunkBytesAsTyped)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->m_iRefCount, 1);
    pMaterial->m_oColour = GfxRGBA{10, 20, 30, 40};
    pMaterial->m_oSurface = GfxSurfaceProperties{0.5f, 0.25f, 2.0f};
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxMaterialStreamWrite(pMaterial, oOut.Get()));
    const std::vector<std::uint8_t> vExpected =
        GfxWords({7, 12 + 28 + 12, 0x1C020065, 1, 28, 0x1C020065, 0, 0x281E140A, 0, 0, GfxFloatWord(0.5f),
                  GfxFloatWord(0.25f), GfxFloatWord(2.0f), 3, 0, 0x1C020065});
    EXPECT_EQ(oOut.Take(), vExpected);
    EXPECT_EQ(GfxMaterialStreamGetSize(pMaterial), 52u);
    GfxMaterialDestroy(pMaterial);
}

TEST_F(GfxMaterialTest, ListsWriteEachMaterialOnceAndReadBackTheirReferences)
{
    GfxMaterial* pA = GfxMaterialCreate();
    GfxMaterial* pB = GfxMaterialCreate();
    GfxMaterial* pC = GfxMaterialCreate();
    pA->m_oColour.m_uRed = 1;
    pB->m_oColour.m_uRed = 2;
    pC->m_oColour.m_uRed = 3;
    GfxMaterialList oList;
    GfxMaterialListInit(&oList);
    for (GfxMaterial* p : {pA, pB, pA, pC, pB})
        ASSERT_GE(GfxMaterialListAppend(&oList, p), 0);
    EXPECT_EQ(pA->m_iRefCount, 3);
    EXPECT_EQ(GfxMaterialListFindIndex(&oList, pA), 2); // the last equal entry
    EXPECT_EQ(GfxMaterialListFindIndex(&oList, nullptr), -1);
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxMaterialListStreamWrite(&oList, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    // Struct: count 5, indices -1, -1, 0, -1, 1; then three material chunks.
    const std::vector<std::uint8_t> vHead = GfxWords({8, std::uint32_t(vBytes.size() - 12), 0x1C020065, 1, 24, 0x1C020065, 5,
                                                      0xFFFFFFFFu, 0xFFFFFFFFu, 0, 0xFFFFFFFFu, 1});
    ASSERT_GE(vBytes.size(), vHead.size());
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(vHead.size())), vHead);
    EXPECT_EQ(vBytes.size(), 12 + 16 + 4 * 5 + 3 * (12 + 52u));
    EXPECT_EQ(GfxMaterialListStreamGetSize(&oList) + 12, vBytes.size());
    GfxMaterialListDestroy(&oList);
    for (GfxMaterial* p : {pA, pB, pC})
        GfxMaterialDestroy(p);

    GfxMaterialList oRead{};
    ASSERT_TRUE(MaterialTestReadList(vBytes, &oRead));
    ASSERT_EQ(oRead.m_iCount, 5);
    GfxMaterial** pp = oRead.m_ppMaterials;
    EXPECT_EQ(pp[0], pp[2]);
    EXPECT_EQ(pp[1], pp[4]);
    EXPECT_NE(pp[0], pp[1]);
    EXPECT_EQ(pp[0]->m_iRefCount, 2);
    EXPECT_EQ(pp[1]->m_iRefCount, 2);
    EXPECT_EQ(pp[3]->m_iRefCount, 1);
    EXPECT_EQ(pp[3]->m_oColour.m_uRed, 3);
    GfxMaterialListDestroy(&oRead);
    EXPECT_EQ(oRead.m_iCount, 0);
    EXPECT_EQ(oRead.m_ppMaterials, nullptr);
}

TEST_F(GfxMaterialTest, ListsGrowByTwentyAndCopyTheirReferences)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    GfxMaterialList oList;
    GfxMaterialListInit(&oList);
    for (int i = 0; i < 20; ++i)
        GfxMaterialListAppend(&oList, pMaterial);
    EXPECT_EQ(oList.m_iCapacity, 20);
    EXPECT_EQ(GfxMaterialListAppend(&oList, pMaterial), 20);
    EXPECT_EQ(oList.m_iCapacity, 40);
    GfxMaterialList oCopy{};
    ASSERT_TRUE(GfxMaterialListCopy(&oCopy, &oList));
    EXPECT_EQ(oCopy.m_iCount, 21);
    EXPECT_EQ(oCopy.m_iCapacity, 40);
    EXPECT_EQ(pMaterial->m_iRefCount, 43);
    GfxMaterialListDestroy(&oCopy);
    GfxMaterialListDestroy(&oList);
    EXPECT_EQ(pMaterial->m_iRefCount, 1);
    // A second reference keeps the material alive.
    GfxMaterialAddRef(pMaterial);
    EXPECT_EQ(GfxMaterialDestroy(pMaterial), 1);
    EXPECT_EQ(pMaterial->m_iRefCount, 1);
    GfxMaterialDestroy(pMaterial);
}

TEST_F(GfxMaterialTest, StructsShorterOrLongerThanTheRecordReadWhatTheyHold)
{
    // A struct of 40 bytes: its first 28 are read, the reader goes on after the 40.
    oSGfxMaterialRecord oLong;
    oLong.m_auColour[0] = 7;
    oLong.m_afSurface[2] = 3.0f;
    oLong.m_uStructSize = 40;
    oCGfxChunkBuilder oOut;
    oGfxWriteMaterialChunk(oOut, oLong);
    std::uint32_t uEnd = 0;
    GfxMaterial* pMaterial = MaterialTestRead(oOut.Bytes(), &uEnd);
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->m_oColour.m_uRed, 7);
    EXPECT_EQ(pMaterial->m_oSurface.m_fDiffuse, 3.0f);
    EXPECT_EQ(uEnd, oOut.Size());
    GfxMaterialDestroy(pMaterial);
    // A struct of 16 bytes leaves the surface properties 0.
    oSGfxMaterialRecord oShort;
    oShort.m_uStructSize = 16;
    oCGfxChunkBuilder oShortOut;
    oGfxWriteMaterialChunk(oShortOut, oShort);
    pMaterial = MaterialTestRead(oShortOut.Bytes());
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->m_oSurface.m_fAmbient, 0.0f);
    GfxMaterialDestroy(pMaterial);
    // The struct reader alone gives such a struct unit surface properties.
    GfxReadStream oStream(oShortOut.Bytes());
    ASSERT_TRUE(GfxStreamFindChunk(oStream.Get(), GfxChunkMaterial, nullptr, nullptr));
    GfxMaterialStruct oStruct;
    std::uint32_t uConsumed = 0;
    ASSERT_TRUE(GfxMaterialStreamReadStruct(oStream.Get(), &oStruct, &uConsumed));
    EXPECT_EQ(uConsumed, 28u);
    EXPECT_EQ(oStruct.m_oSurface.m_fSpecular, 1.0f);
}

TEST_F(GfxMaterialTest, ListIndicesMustNameAnEarlierEntry)
{
    struct SCase
    {
        const char* m_pName;
        std::vector<std::int32_t> m_vIndices;
        std::size_t m_uMaterials;
        bool m_bReads;
    };
    const SCase aCases[] = {
        {"sound", {-1, 0, -1, 1}, 2, true},
        {"itself", {-1, 1}, 1, false},
        {"later entry", {2, -1, -1}, 2, false},
        {"below -1", {-1, -2}, 1, false},
        {"far away", {-1, 1000000}, 1, false},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGfxChunkBuilder oOut;
        oGfxWriteMaterialListChunk(oOut, rCase.m_vIndices, std::vector<oSGfxMaterialRecord>(rCase.m_uMaterials));
        GfxMaterialList oList{};
        const bool bRead = MaterialTestReadList(oOut.Bytes(), &oList);
        EXPECT_EQ(bRead, rCase.m_bReads);
        if (bRead)
        {
            EXPECT_EQ(oList.m_iCount, std::int32_t(rCase.m_vIndices.size()));
            GfxMaterialListDestroy(&oList);
        }
        GfxTakeError();
    }
    // A count beyond the struct's bytes is refused before anything is claimed.
    oCGfxChunkBuilder oHuge;
    oHuge.Begin(0x08).Begin(0x01).I32(0x7FFFFFFF).End().End();
    GfxMaterialList oList{};
    EXPECT_FALSE(MaterialTestReadList(oHuge.Bytes(), &oList));
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_READ);
}

TEST_F(GfxMaterialTest, TexturesThatCannotBeFoundLeaveTheMaterialUntextured)
{
    oSGfxMaterialRecord oRecord;
    oRecord.m_sTexture = "Missing";
    oCGfxChunkBuilder oOut;
    oGfxWriteMaterialChunk(oOut, oRecord);
    std::uint32_t uEnd = 0;
    GfxMaterial* pMaterial = MaterialTestRead(oOut.Bytes(), &uEnd);
    ASSERT_NE(pMaterial, nullptr);
    EXPECT_EQ(pMaterial->m_pTexture, nullptr);
    EXPECT_EQ(uEnd, oOut.Size());
    GfxMaterialDestroy(pMaterial);
}

TEST_F(GfxMaterialTest, TexturesAreReferencedOnceAndWrittenInTheChunk)
{
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    ASSERT_NE(pTexture, nullptr);
    GfxTextureSetName(pTexture, "Checker");
    GfxMaterial* pMaterial = GfxMaterialCreate();
    GfxMaterialSetTexture(pMaterial, pTexture);
    GfxMaterialSetTexture(pMaterial, pTexture); // the same texture again is safe
    EXPECT_EQ(pTexture->m_iRefCount, 2);
    GfxMaterial* pClone = GfxMaterialClone(pMaterial);
    ASSERT_NE(pClone, nullptr);
    EXPECT_EQ(pTexture->m_iRefCount, 3);
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxMaterialStreamWrite(pMaterial, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    EXPECT_EQ(vBytes.size(), 12 + GfxMaterialStreamGetSize(pMaterial));
    EXPECT_EQ(vBytes[12 + 12 + 12], 1); // textured
    EXPECT_EQ(vBytes[12 + 40], 0x06);   // the texture chunk follows the struct
    GfxMaterialDestroy(pClone);
    GfxMaterialDestroy(pMaterial);
    EXPECT_EQ(pTexture->m_iRefCount, 1);
    GfxTextureRelease(pTexture);
}

TEST_F(GfxMaterialTest, PipelineExtensionOnlyForPipelinesWithAPluginId)
{
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ZoVararaze* pPipeline = GfxPipelineCreate();
    pMaterial->m_pPipeline = pPipeline;
    EXPECT_EQ(GfxMaterialStreamGetSize(pMaterial), 52u); // plugin id 0: no entry
    pPipeline->m_uPluginId = 0x116;
    pPipeline->m_uPluginData = 4;
    EXPECT_EQ(GfxMaterialStreamGetSize(pMaterial), 52u + 20);
    GfxWriteStream oOut;
    ASSERT_TRUE(GfxMaterialStreamWrite(pMaterial, oOut.Get()));
    const std::vector<std::uint8_t> vBytes = oOut.Take();
    const std::vector<std::uint8_t> vTail = GfxWords({3, 20, 0x1C020065, 0x1F, 8, 0x1C020065, 0x116, 4});
    ASSERT_GE(vBytes.size(), vTail.size());
    EXPECT_EQ(std::vector<std::uint8_t>(vBytes.end() - std::ptrdiff_t(vTail.size()), vBytes.end()), vTail);
    // Read back: the words reach the rights callback, the material keeps no pipeline.
    GfxMaterial* pRead = MaterialTestRead(vBytes);
    ASSERT_NE(pRead, nullptr);
    EXPECT_EQ(pRead->m_pPipeline, nullptr);
    GfxMaterialDestroy(pRead);
    GfxMaterialDestroy(pMaterial);
    GfxPipelineDestroy(pPipeline);
}

TEST_F(GfxMaterialTest, RefusedVersionsAndTruncations)
{
    oCGfxChunkBuilder oOut;
    oOut.Begin(0x07).Begin(0x01, 0x0C00FFFF).Zeros(28).End().Extension().End();
    EXPECT_EQ(MaterialTestRead(oOut.Bytes()), nullptr);
    EXPECT_EQ(GfxTakeError().m_uCode, E_GFX_BADVERSION);
    oCGfxChunkBuilder oGood;
    oGfxWriteMaterialChunk(oGood, oSGfxMaterialRecord{});
    for (std::size_t uCut = 0; uCut < oGood.Size(); ++uCut)
    {
        std::vector<std::uint8_t> vCut(oGood.Bytes().begin(), oGood.Bytes().begin() + std::ptrdiff_t(uCut));
        EXPECT_EQ(MaterialTestRead(vCut), nullptr) << uCut;
        GfxTakeError();
    }
}

namespace
{
// A material slot destructor registered after the world library's slots: it
// acts once, on the material named, while its last reference is destroyed.
enum class EGfxDyingMaterialAct
{
    DestroyAgain,
    TakeAReference,
    SetAnotherTexture,
    TakeItsTextureOff,
    DestroyTheList, // the list it is an entry of
    AppendToTheList,
    DestroyTheLastEntry, // drops the list's reference to it
    CopyIntoTheList,     // another list copied into it
    ReadIntoTheList,     // another list's chunk read into it
};
struct SGfxDyingMaterial
{
    GfxMaterial* m_pMaterial = nullptr;
    GfxTexture* m_pOther = nullptr;
    EGfxDyingMaterialAct m_eAct = EGfxDyingMaterialAct::DestroyAgain;
    int m_iCalls = 0;
    int m_iAnswer = -1; // the nested call's answer (1 for a non-null pointer)
    GfxMaterialList* m_pList = nullptr;
    GfxMaterial* m_pAppended = nullptr;
    const GfxMaterialList* m_pSource = nullptr; // what is copied in
    std::vector<std::uint8_t> m_vSourceBytes;   // what is read in
    std::uint32_t m_uError = 0;                 // the nested call's error code
    std::vector<const void*> m_vDestructed; // every material destructed, in order
};
SGfxDyingMaterial* s_pGfxDyingMaterial = nullptr;

void* GfxDyingMaterialDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxDyingMaterial* p = s_pGfxDyingMaterial;
    if (p)
        p->m_vDestructed.push_back(a_pObject);
    if (!p || a_pObject != p->m_pMaterial || p->m_iCalls++ > 0)
        return a_pObject;
    using A = EGfxDyingMaterialAct;
    switch (p->m_eAct)
    {
    case A::DestroyAgain:
        p->m_iAnswer = GfxMaterialDestroy(p->m_pMaterial);
        break;
    case A::TakeAReference:
        p->m_iAnswer = GfxMaterialAddRef(p->m_pMaterial) ? 1 : 0;
        break;
    case A::SetAnotherTexture:
        p->m_iAnswer = GfxMaterialSetTexture(p->m_pMaterial, p->m_pOther) ? 1 : 0;
        break;
    case A::TakeItsTextureOff:
        p->m_iAnswer = GfxMaterialSetTexture(p->m_pMaterial, nullptr) ? 1 : 0;
        break;
    case A::DestroyTheList:
        p->m_iAnswer = GfxMaterialListDestroy(p->m_pList) ? 1 : 0;
        break;
    case A::DestroyTheLastEntry:
        p->m_iAnswer = GfxMaterialDestroy(p->m_pList->m_ppMaterials[p->m_pList->m_iCount - 1]);
        break;
    case A::AppendToTheList:
        p->m_iAnswer = GfxMaterialListAppend(p->m_pList, p->m_pAppended) >= 0 ? 1 : 0;
        break;
    case A::CopyIntoTheList:
        p->m_iAnswer = GfxMaterialListCopy(p->m_pList, p->m_pSource) ? 1 : 0;
        p->m_uError = GfxTakeError().m_uCode;
        break;
    case A::ReadIntoTheList:
        p->m_iAnswer = MaterialTestReadList(p->m_vSourceBytes, p->m_pList) ? 1 : 0;
        p->m_uError = GfxTakeError().m_uCode;
        break;
    }
    return a_pObject;
}

int GfxAttachDyingMaterialSlot()
{
    return GfxWorldLibraryAttach() &&
           GfxMaterialRegisterExtension(4, 0xFA, nullptr, &GfxDyingMaterialDestruct, nullptr) >= 0;
}
} // namespace

// While a material's last reference destroys it, a slot destructor's drop of
// it drops nothing (0) and its reference is refused (null): nothing is left
// holding the freed material, and it is destructed once. The texture it holds
// then is released once, also one the destructor set.
TEST(GfxMaterialTeardown, SlotDestructorsThatChangeTheMaterialBeingDestroyed)
{
    GfxStartedEngine oEngine(&GfxAttachDyingMaterialSlot);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxDyingMaterialAct;
    struct SCase
    {
        const char* m_pszName;
        A m_eAct;
        int m_iAnswer;
    };
    const SCase aCases[] = {
        {"destroy it again", A::DestroyAgain, 0},
        {"take a reference", A::TakeAReference, 0},
        {"set another texture", A::SetAnotherTexture, 1},
        {"take its texture off", A::TakeItsTextureOff, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxDyingMaterial oDying;
        oDying.m_eAct = c.m_eAct;
        oDying.m_pMaterial = GfxMaterialCreate();
        GfxTexture* pTexture = GfxTextureCreate(nullptr);
        oDying.m_pOther = GfxTextureCreate(nullptr);
        ASSERT_TRUE(oDying.m_pMaterial && pTexture && oDying.m_pOther);
        GfxMaterialSetTexture(oDying.m_pMaterial, pTexture);
        ASSERT_NE(nullptr, GfxMaterialAddRef(oDying.m_pMaterial));
        EXPECT_EQ(1, GfxMaterialDestroy(oDying.m_pMaterial)); // not the last: nothing called
        EXPECT_EQ(0, oDying.m_iCalls);

        s_pGfxDyingMaterial = &oDying;
        EXPECT_EQ(1, GfxMaterialDestroy(oDying.m_pMaterial));
        s_pGfxDyingMaterial = nullptr;
        EXPECT_EQ(1, oDying.m_iCalls);
        EXPECT_EQ(c.m_iAnswer, oDying.m_iAnswer);
        // Each texture is back to the one reference the test holds.
        EXPECT_EQ(1, pTexture->m_iRefCount);
        EXPECT_EQ(1, oDying.m_pOther->m_iRefCount);
        EXPECT_EQ(1, GfxTextureDestroy(pTexture));
        EXPECT_EQ(1, GfxTextureDestroy(oDying.m_pOther));
        GfxTakeError();
    }
}

// A list's destruction lets each entry go once while an entry's slot
// destructor destroys the list again (nothing more done), appends to it (the
// new entry's reference dropped with the rest), destroys a later entry (it
// is passed over) or fills it again by a copy or a read (refused: the entries
// another list holds keep their counts), and leaves the list empty.
TEST(GfxMaterialTeardown, ListDestructionWhileAnEntryDestructorChangesTheList)
{
    GfxStartedEngine oEngine(&GfxAttachDyingMaterialSlot);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxDyingMaterialAct;
    struct SCase
    {
        const char* m_pszName;
        A m_eAct;
        int m_iAnswer;
    };
    const SCase aCases[] = {
        {"the middle entry's destructor destroys the list again", A::DestroyTheList, 1},
        {"the middle entry's destructor appends a material", A::AppendToTheList, 1},
        {"the middle entry's destructor destroys the last entry", A::DestroyTheLastEntry, 1},
        {"the middle entry's destructor copies another list into it", A::CopyIntoTheList, 0},
        {"the middle entry's destructor reads another list into it", A::ReadIntoTheList, 0},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxMaterialList oList;
        GfxMaterialListInit(&oList);
        std::vector<const void*> vEntries;
        for (int i = 0; i < 3; ++i)
        {
            GfxMaterial* pMaterial = GfxMaterialCreate();
            ASSERT_NE(nullptr, pMaterial);
            ASSERT_EQ(i, GfxMaterialListAppend(&oList, pMaterial));
            EXPECT_EQ(1, GfxMaterialDestroy(pMaterial)); // the list holds the only reference
            vEntries.push_back(pMaterial);
        }
        SGfxDyingMaterial oDying;
        oDying.m_eAct = c.m_eAct;
        oDying.m_pMaterial = oList.m_ppMaterials[1];
        oDying.m_pList = &oList;
        oDying.m_pAppended = GfxMaterialCreate();
        ASSERT_NE(nullptr, oDying.m_pAppended);
        // Another list whose one entry it alone holds, and its chunk.
        GfxMaterialList oSource;
        GfxMaterialListInit(&oSource);
        GfxMaterial* pSourceEntry = GfxMaterialCreate();
        ASSERT_NE(nullptr, pSourceEntry);
        ASSERT_EQ(0, GfxMaterialListAppend(&oSource, pSourceEntry));
        EXPECT_EQ(1, GfxMaterialDestroy(pSourceEntry));
        GfxWriteStream oSourceOut;
        ASSERT_TRUE(GfxMaterialListStreamWrite(&oSource, oSourceOut.Get()));
        oDying.m_pSource = &oSource;
        oDying.m_vSourceBytes = oSourceOut.Take();

        s_pGfxDyingMaterial = &oDying;
        EXPECT_EQ(&oList, GfxMaterialListDestroy(&oList));
        EXPECT_EQ(1, oDying.m_iCalls);
        EXPECT_EQ(c.m_iAnswer, oDying.m_iAnswer);
        if (c.m_iAnswer == 0)
            EXPECT_EQ(E_GFX_RANGE, oDying.m_uError);
        EXPECT_EQ(1, pSourceEntry->m_iRefCount); // the other list's, no more
        EXPECT_EQ(0, oList.m_iCount);
        EXPECT_EQ(nullptr, oList.m_ppMaterials);
        EXPECT_EQ(1, oDying.m_pAppended->m_iRefCount); // the test's own, whatever the list took
        EXPECT_EQ(1, GfxMaterialDestroy(oDying.m_pAppended));
        s_pGfxDyingMaterial = nullptr;
        EXPECT_EQ(vEntries.size() + 1, oDying.m_vDestructed.size());
        for (const void* pEntry : vEntries)
            EXPECT_EQ(1, std::count(oDying.m_vDestructed.begin(), oDying.m_vDestructed.end(), pEntry));
        // The list is usable again.
        ASSERT_EQ(0, GfxMaterialListAppend(&oList, oDying.m_pAppended = GfxMaterialCreate()));
        EXPECT_EQ(1, GfxMaterialDestroy(oDying.m_pAppended));
        GfxMaterialListDestroy(&oList);
        GfxMaterialListDestroy(&oSource);
        GfxTakeError();
    }
}

namespace
{
// A size callback of a material (or of its texture) that ends a material:
// the one it sizes, the one before or after it in a list, or one it builds
// again in the freed storage.
struct SGfxSizeEnding
{
    const void* m_pSized = nullptr; // the object whose size callback acts
    GfxMaterial* m_pVictim = nullptr;
    bool m_bRebuild = false;
    GfxMaterial* m_pRebuilt = nullptr;
    int m_iAt = 1; // the call of the callback that acts
    bool m_bOnWrite = false; // the write callback acts instead
    int m_iCalls = 0;
    int m_iActs = 0;
};
SGfxSizeEnding* s_pGfxSizeEnding = nullptr;

std::int32_t GfxSizeEndingSize(const void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxSizeEnding* p = s_pGfxSizeEnding;
    if (p && !p->m_bOnWrite && a_pObject == p->m_pSized && ++p->m_iCalls == p->m_iAt)
    {
        ++p->m_iActs;
        EXPECT_EQ(GfxMaterialDestroy(p->m_pVictim), 1);
        if (p->m_bRebuild)
            p->m_pRebuilt = GfxMaterialCreate();
    }
    return 4;
}

GfxStream* GfxSizeEndingWrite(GfxStream* a_pStream, std::int32_t, void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxSizeEnding* p = s_pGfxSizeEnding;
    if (p && p->m_bOnWrite && a_pObject == p->m_pSized && p->m_iActs++ == 0)
        EXPECT_EQ(GfxMaterialDestroy(p->m_pVictim), 1);
    const std::uint32_t uWord = 0;
    return GfxStreamWrite(a_pStream, &uWord, 4);
}

int GfxAttachSizeEnding()
{
    return GfxWorldLibraryAttach() && GfxMaterialRegisterExtension(4, 0xFB, nullptr, nullptr, nullptr) >= 0
           && GfxMaterialSetStreamCallbacks(0xFB, nullptr, &GfxSizeEndingWrite, &GfxSizeEndingSize) >= 0
           && GfxTextureRegisterExtension(4, 0xFB, nullptr, nullptr, nullptr) >= 0
           && GfxTextureSetExtensionStreamCallbacks(0xFB, nullptr, &GfxSizeEndingWrite, &GfxSizeEndingSize) >= 0;
}
} // namespace

// A texture size callback that destroys the material holding the texture
// gives the material no size, and its write writes nothing.
TEST(GfxMaterialSizeEnding, ATextureSizeCallbackThatDestroysTheMaterialEndsItsWrite)
{
    GfxStartedEngine oEngine(&GfxAttachSizeEnding);
    ASSERT_TRUE(oEngine.Started());
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    ASSERT_NE(pTexture, nullptr);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ASSERT_NE(pMaterial, nullptr);
    ASSERT_NE(nullptr, GfxMaterialSetTexture(pMaterial, pTexture));
    SGfxSizeEnding oEnding;
    oEnding.m_pSized = pTexture;
    oEnding.m_pVictim = pMaterial;
    s_pGfxSizeEnding = &oEnding;
    GfxWriteStream oOut;
    EXPECT_EQ(nullptr, GfxMaterialStreamWrite(pMaterial, oOut.Get()));
    s_pGfxSizeEnding = nullptr;
    EXPECT_EQ(oEnding.m_iActs, 1);
    EXPECT_TRUE(oOut.Take().empty());
    GfxTextureRelease(pTexture); // the test's reference: the material's went with it
}

// A texture write callback that destroys the material holding the texture
// ends the material's write with null; nothing of the material is touched
// after.
TEST(GfxMaterialSizeEnding, ATextureWriteCallbackThatDestroysTheMaterialEndsItsWrite)
{
    GfxStartedEngine oEngine(&GfxAttachSizeEnding);
    ASSERT_TRUE(oEngine.Started());
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    ASSERT_NE(pTexture, nullptr);
    GfxMaterial* pMaterial = GfxMaterialCreate();
    ASSERT_NE(pMaterial, nullptr);
    ASSERT_NE(nullptr, GfxMaterialSetTexture(pMaterial, pTexture));
    SGfxSizeEnding oEnding;
    oEnding.m_pSized = pTexture;
    oEnding.m_pVictim = pMaterial;
    oEnding.m_bOnWrite = true;
    s_pGfxSizeEnding = &oEnding;
    GfxWriteStream oOut;
    EXPECT_EQ(nullptr, GfxMaterialStreamWrite(pMaterial, oOut.Get()));
    s_pGfxSizeEnding = nullptr;
    EXPECT_EQ(oEnding.m_iActs, 1);
    GfxTextureRelease(pTexture);
}

// A material's size callback that destroys another material of its list
// (the next, the previous, or one built again in its storage) gives the
// list no size, and no freed material is touched.
TEST(GfxMaterialSizeEnding, AMaterialSizeCallbackThatDestroysAnotherOfTheListGivesTheListNoSize)
{
    GfxStartedEngine oEngine(&GfxAttachSizeEnding);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pName;
        int m_iSized; // the entry whose size callback acts
        int m_iVictim;
        bool m_bRebuild;
    };
    const SCase aCases[] = {
        {"destroys the next", 0, 1, false},
        {"destroys the previous", 1, 0, false},
        {"destroys the next and builds one again", 0, 1, true},
        {"destroys the last", 1, 2, false},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        GfxMaterialList oList{};
        ASSERT_NE(nullptr, GfxMaterialListInit(&oList));
        GfxMaterial* apMaterials[3] = {};
        for (GfxMaterial*& pMaterial : apMaterials)
        {
            pMaterial = GfxMaterialCreate();
            ASSERT_NE(pMaterial, nullptr);
            ASSERT_GE(GfxMaterialListAppend(&oList, pMaterial), 0);
            EXPECT_EQ(GfxMaterialDestroy(pMaterial), 1); // the list holds the only reference
        }
        SGfxSizeEnding oEnding;
        oEnding.m_pSized = apMaterials[c.m_iSized];
        oEnding.m_pVictim = apMaterials[c.m_iVictim];
        oEnding.m_bRebuild = c.m_bRebuild;
        s_pGfxSizeEnding = &oEnding;
        EXPECT_EQ(GfxMaterialListStreamGetSize(&oList), 0u);
        s_pGfxSizeEnding = nullptr;
        EXPECT_EQ(oEnding.m_iActs, 1);
        // What is left: the entries not destroyed and the one built again.
        for (int i = 0; i < 3; ++i)
            if (i != c.m_iVictim)
                EXPECT_EQ(GfxMaterialDestroy(oList.m_ppMaterials[i]), 1);
        if (oEnding.m_pRebuilt)
            EXPECT_EQ(GfxMaterialDestroy(oEnding.m_pRebuilt), 1);
        oList.m_iCount = 0;
        GfxMaterialListDestroy(&oList);
    }
}

// The list's write asks each material's size again as it writes it: a size
// callback that then destroys a later material of the list ends the write
// with null, and the material gone is not written.
TEST(GfxMaterialSizeEnding, ASizeCallbackOfTheListsWriteThatDestroysALaterMaterialEndsTheWrite)
{
    GfxStartedEngine oEngine(&GfxAttachSizeEnding);
    ASSERT_TRUE(oEngine.Started());
    struct SCase
    {
        const char* m_pName;
        int m_iVictim;
        bool m_bRebuild;
    };
    const SCase aCases[] = {
        {"destroys the next", 1, false},
        {"destroys the last", 2, false},
        {"destroys the next and builds one again", 1, true},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pName);
        GfxMaterialList oList{};
        ASSERT_NE(nullptr, GfxMaterialListInit(&oList));
        GfxMaterial* apMaterials[3] = {};
        for (GfxMaterial*& pMaterial : apMaterials)
        {
            pMaterial = GfxMaterialCreate();
            ASSERT_NE(pMaterial, nullptr);
            ASSERT_GE(GfxMaterialListAppend(&oList, pMaterial), 0);
            EXPECT_EQ(GfxMaterialDestroy(pMaterial), 1); // the list holds the only reference
        }
        SGfxSizeEnding oEnding;
        oEnding.m_pSized = apMaterials[0];
        oEnding.m_pVictim = apMaterials[c.m_iVictim];
        oEnding.m_bRebuild = c.m_bRebuild;
        oEnding.m_iAt = 2; // the first is the list's size, the second the material's write
        s_pGfxSizeEnding = &oEnding;
        GfxWriteStream oOut;
        EXPECT_EQ(nullptr, GfxMaterialListStreamWrite(&oList, oOut.Get()));
        s_pGfxSizeEnding = nullptr;
        EXPECT_EQ(oEnding.m_iActs, 1);
        for (int i = 0; i < 3; ++i)
            if (i != c.m_iVictim)
                EXPECT_EQ(GfxMaterialDestroy(oList.m_ppMaterials[i]), 1);
        if (oEnding.m_pRebuilt)
            EXPECT_EQ(GfxMaterialDestroy(oEnding.m_pRebuilt), 1);
        oList.m_iCount = 0;
        GfxMaterialListDestroy(&oList);
    }
}
