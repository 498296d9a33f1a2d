#include "GfxWalkCases.h"
#include "GfxWorldTestEngine.h"

#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxLight.h"

#include <gtest/gtest.h>

#include <vector>

// The model's member walks with callbacks that change the members.

namespace
{
// How a member kind is made, linked and ended.
struct SGfxAtomicMembers
{
    using Owner = GfxModel;
    using T = GfxAtomic;
    static GfxModel* CreateOwner() { return GfxModelCreate(); }
    static void DestroyOwner(GfxModel* a_pModel) { GfxModelDestroy(a_pModel); }
    static GfxAtomic* Create() { return GfxAtomicCreate(); }
    static void Add(GfxModel* a_pModel, GfxAtomic* a_p) { GfxModelAddAtomic(a_pModel, a_p); }
    static void Remove(GfxModel* a_pModel, GfxAtomic* a_p) { GfxModelRemoveAtomic(a_pModel, a_p); }
    static void Destroy(GfxAtomic* a_p) { GfxAtomicDestroy(a_p); }
    static GfxModel* Walk(GfxModel* a_pModel, GfxAtomic* (*a_pfn)(GfxAtomic*, void*), void* a_pData)
    {
        return GfxModelForAllAtomics(a_pModel, a_pfn, a_pData);
    }
};

struct SGfxLightMembers
{
    using Owner = GfxModel;
    using T = GfxLight;
    static GfxModel* CreateOwner() { return GfxModelCreate(); }
    static void DestroyOwner(GfxModel* a_pModel) { GfxModelDestroy(a_pModel); }
    static GfxLight* Create() { return GfxLightCreate(2); }
    static void Add(GfxModel* a_pModel, GfxLight* a_p) { GfxModelAddLight(a_pModel, a_p); }
    static void Remove(GfxModel* a_pModel, GfxLight* a_p) { GfxModelRemoveLight(a_pModel, a_p); }
    // A light destroyed while on its model leaves it.
    static void Destroy(GfxLight* a_p) { GfxLightDestroy(a_p); }
    static GfxModel* Walk(GfxModel* a_pModel, GfxLight* (*a_pfn)(GfxLight*, void*), void* a_pData)
    {
        return GfxModelForAllLights(a_pModel, a_pfn, a_pData);
    }
};

} // namespace

class GfxModelWalksTest : public ::testing::Test
{
protected:
    GfxWorldEngine m_oEngine;
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
};

TEST_F(GfxModelWalksTest, TheMemberWalksSurviveCallbacksThatChangeTheMembers)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        {
            SCOPED_TRACE("atomics");
            SGfxListWalk<SGfxAtomicMembers>().Run(rCase);
        }
        {
            SCOPED_TRACE("lights");
            SGfxListWalk<SGfxLightMembers>().Run(rCase);
        }
    }
}
