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
    using T = GfxAtomic;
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
    using T = GfxLight;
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

template <typename M>
struct SGfxModelWalk
{
    using T = typename M::T;
    const SGfxWalkCase* m_pCase = nullptr;
    GfxModel* m_pModel = nullptr;
    std::vector<T*> m_vpMembers; // the first three by index, then the ones linked; null once destroyed
    std::vector<int> m_viVisited;
    std::size_t m_uInner = 0;
    bool m_bActed = false;

    int IndexOf(const T* a_pMember) const
    {
        for (std::size_t u = 0; u < 3; ++u)
            if (m_vpMembers[u] == a_pMember)
                return int(u);
        return -1;
    }

    static T* Count(T* a_pMember, void* a_pData)
    {
        ++static_cast<SGfxModelWalk*>(a_pData)->m_uInner;
        return a_pMember;
    }

    static T* Act(T* a_pMember, void* a_pData)
    {
        auto& rWalk = *static_cast<SGfxModelWalk*>(a_pData);
        rWalk.m_viVisited.push_back(rWalk.IndexOf(a_pMember));
        if (rWalk.m_bActed)
            return a_pMember;
        rWalk.m_bActed = true;
        T* pNext = rWalk.m_vpMembers[1];
        switch (rWalk.m_pCase->m_eAct)
        {
        case EGfxWalkAct::Nothing:
            break;
        case EGfxWalkAct::RemoveSelf:
            M::Remove(rWalk.m_pModel, a_pMember);
            M::Destroy(a_pMember);
            rWalk.m_vpMembers[0] = nullptr;
            break;
        case EGfxWalkAct::RemoveNext:
            M::Remove(rWalk.m_pModel, pNext);
            M::Destroy(pNext);
            rWalk.m_vpMembers[1] = nullptr;
            break;
        case EGfxWalkAct::DestroyNext:
            M::Destroy(pNext);
            rWalk.m_vpMembers[1] = nullptr;
            break;
        case EGfxWalkAct::RebuildNext:
            M::Destroy(pNext);
            rWalk.m_vpMembers[1] = nullptr;
            rWalk.m_vpMembers.push_back(M::Create());
            M::Add(rWalk.m_pModel, rWalk.m_vpMembers.back());
            break;
        case EGfxWalkAct::RelinkNext:
            M::Remove(rWalk.m_pModel, pNext);
            M::Add(rWalk.m_pModel, pNext);
            break;
        case EGfxWalkAct::AddOne:
            rWalk.m_vpMembers.push_back(M::Create());
            M::Add(rWalk.m_pModel, rWalk.m_vpMembers.back());
            break;
        case EGfxWalkAct::WalkAgain:
            EXPECT_EQ(rWalk.m_pModel, M::Walk(rWalk.m_pModel, &Count, &rWalk));
            EXPECT_EQ(3u, rWalk.m_uInner);
            break;
        case EGfxWalkAct::DestroyOwner:
            GfxModelDestroy(rWalk.m_pModel); // its members with it
            rWalk.m_pModel = nullptr;
            break;
        case EGfxWalkAct::Stop:
            return nullptr;
        }
        return a_pMember;
    }

    void Run(const SGfxWalkCase& a_rCase)
    {
        m_pCase = &a_rCase;
        m_pModel = GfxModelCreate();
        ASSERT_NE(nullptr, m_pModel);
        m_vpMembers = {M::Create(), M::Create(), M::Create()};
        for (int i = 2; i >= 0; --i)
            M::Add(m_pModel, m_vpMembers[std::size_t(i)]);
        GfxModel* pAnswer = M::Walk(m_pModel, &Act, this);
        EXPECT_EQ(m_pModel, pAnswer); // null once the model went
        // One built in a destroyed one's storage (the pool gives it back
        // first) is another one: not reached.
        EXPECT_EQ(a_rCase.m_viVisited, m_viVisited);
        if (!m_pModel)
            return;
        m_viVisited.clear();
        m_bActed = true;
        EXPECT_EQ(m_pModel, M::Walk(m_pModel, &Act, this));
        EXPECT_EQ(a_rCase.m_viNextWalk, m_viVisited);
        GfxModelDestroy(m_pModel);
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
            SGfxModelWalk<SGfxAtomicMembers>().Run(rCase);
        }
        {
            SCOPED_TRACE("lights");
            SGfxModelWalk<SGfxLightMembers>().Run(rCase);
        }
    }
}
