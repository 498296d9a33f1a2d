/*
 * Fits two kinds of dictionary to one shared set of walk cases, and tests the walk over the
 * texture dictionaries themselves separately. The two member structs offer SGfxListWalk the same
 * set of names, so one case runs unchanged on textures and on named data; differences in ownership
 * and callback type are settled inside the structs. The fixtures hold a started engine, which the
 * dictionaries are created in, and the one for named data attaches further libraries to it.
 */
#include "GfxWalkCases.h"
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/Extensions/GfxMatFX.h"
#include "Legacy/Graphics/Extensions/GfxNamedData.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// The texture and named-data dictionaries' walks with callbacks that change
// what is walked.

namespace
{
struct SGfxTextureMembers
{
    using Owner = GfxTexDictionary;
    using T = GfxTexture;
    static GfxTexDictionary* CreateOwner() { return GfxTexDictionaryCreate(); }
    static void DestroyOwner(GfxTexDictionary* a_pDictionary) { GfxTexDictionaryDestroy(a_pDictionary); }
    static GfxTexture* Create() { return GfxTextureCreate(nullptr); }
    static void Add(GfxTexDictionary* a_pDictionary, GfxTexture* a_p) { GfxTexDictionaryAddTexture(a_pDictionary, a_p); }
    // The texture alone is enough to find its dictionary, so the first parameter is there just to
    // match the other struct's signature.
    static void Remove(GfxTexDictionary*, GfxTexture* a_p) { GfxTextureRemoveFromDictionary(a_p); }
    static void Destroy(GfxTexture* a_p) { GfxTextureDestroy(a_p); }
    static GfxTexDictionary* Walk(GfxTexDictionary* a_pDictionary, GfxTexture* (*a_pfn)(GfxTexture*, void*), void* a_pData)
    {
        return GfxTexDictionaryForAllTextures(a_pDictionary, a_pfn, a_pData);
    }
};

// The list holds the only reference to what is on it.
struct SGfxNamedDataMembers
{
    using Owner = GfxNamedDataDictionary;
    using T = GfxNamedData;
    static GfxNamedDataDictionary* CreateOwner() { return GfxNamedDataDictionaryCreate(); }
    static void DestroyOwner(GfxNamedDataDictionary* a_pDictionary) { GfxNamedDataDictionaryDestroy(a_pDictionary); }
    static GfxNamedData* Create() { return GfxNamedDataCreate(); }
    // Dropping the creator's reference after the add leaves the list's as the last one. The order
    // matters: a release before the add would give up the sole reference to the new entry.
    static void Add(GfxNamedDataDictionary* a_pDictionary, GfxNamedData* a_p)
    {
        GfxNamedDataDictionaryAdd(a_pDictionary, a_p);
        GfxNamedDataRelease(a_p);
    }
    // The extra reference is taken first, because removal gives up the list's and the entry would
    // go with it. The caller ends up owning one reference, which Destroy gives back.
    static void Remove(GfxNamedDataDictionary*, GfxNamedData* a_p)
    {
        GfxNamedDataAddRef(a_p);
        GfxNamedDataDictionaryRemove(a_p);
    }
    // Releases the one reference there is: the list's while the entry is on it, or the one Remove
    // took.
    static void Destroy(GfxNamedData* a_p) { GfxNamedDataRelease(a_p); }
    static GfxNamedDataDictionary* Walk(GfxNamedDataDictionary* a_pDictionary, GfxNamedData* (*a_pfn)(GfxNamedData*, void*),
                                        void* a_pData)
    {
        // The walk's callbacks answer non-zero to go on.
        struct SCall
        {
            GfxNamedData* (*m_pfn)(GfxNamedData*, void*);
            void* m_pData;
        } oCall{a_pfn, a_pData};
        // A lambda without captures converts to a plain function pointer, so the real callback and
        // its data travel together through the data pointer. oCall is on the stack, which is
        // enough as it is used only during the walk. A null answer from the callback becomes 0 and
        // ends the walk.
        return GfxNamedDataDictionaryForAll(
            a_pDictionary,
            [](GfxNamedData* a_pEntry, void* a_pCall) {
                auto* pCall = static_cast<SCall*>(a_pCall);
                return pCall->m_pfn(a_pEntry, pCall->m_pData) ? 1 : 0;
            },
            &oCall);
    }
};

// MatFX is attached only when the world library was; a failure of either makes the answer 0.
int GfxNamedDataWalksAttach()
{
    return GfxWorldLibraryAttach() && GfxMatFXAttach();
}

// The dictionaries walk: the callback at the first of a test's dictionaries
// destroys the next one and creates another (likely in its storage).
struct SGfxDictionaryWalk
{
    // In the order the walk is expected to meet them; slot 1 becomes null once its dictionary is
    // destroyed.
    std::vector<GfxTexDictionary*> m_vpMine;
    std::vector<GfxTexDictionary*> m_vpVisited;
    GfxTexDictionary* m_pCreated = nullptr;
    // Keeps a second walk with the same record from destroying slot 1 and creating another
    // dictionary again.
    bool m_bActed = false;
};

int GfxActOnDictionary(GfxTexDictionary* a_pDictionary, void* a_pData)
{
    auto& rWalk = *static_cast<SGfxDictionaryWalk*>(a_pData);
    rWalk.m_vpVisited.push_back(a_pDictionary);
    // The walk may also meet dictionaries that are not the test's, so the action is tied to the
    // first of its own.
    if (!rWalk.m_bActed && a_pDictionary == rWalk.m_vpMine[0])
    {
        rWalk.m_bActed = true;
        GfxTexDictionaryDestroy(rWalk.m_vpMine[1]);
        rWalk.m_vpMine[1] = nullptr;
        rWalk.m_pCreated = GfxTexDictionaryCreate();
    }
    return 1;
}
} // namespace

class GfxTextureWalksTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running without an engine.
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    GfxStartedEngine m_oEngine;
};

TEST_F(GfxTextureWalksTest, TheTexturesWalkSurvivesCallbacksThatChangeTheDictionary)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        SGfxListWalk<SGfxTextureMembers>().Run(rCase);
    }
}

TEST_F(GfxTextureWalksTest, TheDictionariesWalkPassesOverOneDestroyedAndLetsOneCreatedWait)
{
    SGfxDictionaryWalk oWalk;
    // Created in reverse: the module's list is most recent first.
    for (int i = 0; i < 3; ++i)
        oWalk.m_vpMine.insert(oWalk.m_vpMine.begin(), GfxTexDictionaryCreate());
    EXPECT_EQ(1, GfxTexDictionaryForAll(&GfxActOnDictionary, &oWalk));
    // Dictionaries that are not the test's are left out. The created one is let through, so a
    // wrong early visit to it would show in the comparison.
    std::vector<GfxTexDictionary*> vpMineVisited;
    for (GfxTexDictionary* p : oWalk.m_vpVisited)
        if (p == oWalk.m_vpMine[0] || p == oWalk.m_vpMine[2] || p == oWalk.m_pCreated)
            vpMineVisited.push_back(p);
    // The one built in the destroyed one's storage is not the one it held.
    EXPECT_EQ((std::vector<GfxTexDictionary*>{oWalk.m_vpMine[0], oWalk.m_vpMine[2]}), vpMineVisited);
    // The second walk only records, as m_bActed is set, and by now the created dictionary must be
    // met.
    oWalk.m_vpVisited.clear();
    EXPECT_EQ(1, GfxTexDictionaryForAll(&GfxActOnDictionary, &oWalk));
    EXPECT_NE(oWalk.m_vpVisited.end(), std::find(oWalk.m_vpVisited.begin(), oWalk.m_vpVisited.end(), oWalk.m_pCreated));
    // Slot 1 was destroyed in the callback, which leaves these three to clean up.
    GfxTexDictionaryDestroy(oWalk.m_vpMine[0]);
    GfxTexDictionaryDestroy(oWalk.m_vpMine[2]);
    GfxTexDictionaryDestroy(oWalk.m_pCreated);
}

class GfxNamedDataWalksTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    GfxStartedEngine m_oEngine{&GfxNamedDataWalksAttach};
};

TEST_F(GfxNamedDataWalksTest, TheEntriesWalkSurvivesCallbacksThatChangeTheDictionary)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        SGfxListWalk<SGfxNamedDataMembers>().Run(rCase);
    }
}
