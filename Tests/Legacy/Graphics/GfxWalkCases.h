#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

// The cases every for-all walk of the library is tried with: a list of three
// elements (first to last 0, 1, 2) whose callback acts once, at the first
// element it gets.
enum class EGfxWalkAct
{
    Nothing,
    RemoveSelf, // and destroy it
    RemoveNext,
    DestroyNext,
    RebuildNext, // destroy the next one, build another in its storage, link it
    RelinkNext,  // take the next one out and link it again
    AddOne,
    WalkAgain,
    DestroyOwner,
    Stop,
};

struct SGfxWalkCase
{
    const char* m_pszName;
    EGfxWalkAct m_eAct;
    std::vector<int> m_viVisited;  // the elements the walk reached, -1 for one linked during it
    std::vector<int> m_viNextWalk; // those the next walk reaches
};

inline const std::vector<SGfxWalkCase>& GfxWalkCases()
{
    static const std::vector<SGfxWalkCase> s_vCases = {
        {"nothing", EGfxWalkAct::Nothing, {0, 1, 2}, {0, 1, 2}},
        {"remove itself", EGfxWalkAct::RemoveSelf, {0, 1, 2}, {1, 2}},
        {"remove the next", EGfxWalkAct::RemoveNext, {0, 2}, {0, 2}},
        {"destroy the next", EGfxWalkAct::DestroyNext, {0, 2}, {0, 2}},
        {"rebuild the next in its storage", EGfxWalkAct::RebuildNext, {0, 2}, {-1, 0, 2}},
        {"take the next out and link it again", EGfxWalkAct::RelinkNext, {0, 2}, {1, 0, 2}},
        {"link one", EGfxWalkAct::AddOne, {0, 1, 2}, {-1, 0, 1, 2}},
        {"walk again", EGfxWalkAct::WalkAgain, {0, 1, 2}, {0, 1, 2}},
        {"destroy the owner", EGfxWalkAct::DestroyOwner, {0}, {}},
        {"stop", EGfxWalkAct::Stop, {0}, {0, 1, 2}},
    };
    return s_vCases;
}

// Runs one case over a list that M describes: M::Owner and M::T, the owner's
// CreateOwner and DestroyOwner (its members go with it), the members' Create,
// Add(owner, member) (at the front), Remove(owner, member) and Destroy, and
// Walk(owner, callback, data), which answers the owner or null.
template <typename M>
struct SGfxListWalk
{
    using T = typename M::T;
    const SGfxWalkCase* m_pCase = nullptr;
    typename M::Owner* m_pModel = nullptr; // the list's owner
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
        ++static_cast<SGfxListWalk*>(a_pData)->m_uInner;
        return a_pMember;
    }

    static T* Act(T* a_pMember, void* a_pData)
    {
        auto& rWalk = *static_cast<SGfxListWalk*>(a_pData);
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
            M::DestroyOwner(rWalk.m_pModel); // its members with it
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
        m_pModel = M::CreateOwner();
        ASSERT_NE(nullptr, m_pModel);
        m_vpMembers = {M::Create(), M::Create(), M::Create()};
        for (int i = 2; i >= 0; --i)
            M::Add(m_pModel, m_vpMembers[std::size_t(i)]);
        typename M::Owner* pAnswer = M::Walk(m_pModel, &Act, this);
        EXPECT_EQ(m_pModel, pAnswer); // null once the owner went
        // One built in a destroyed one's storage (the pool gives it back
        // first) is another one: not reached.
        EXPECT_EQ(a_rCase.m_viVisited, m_viVisited);
        if (!m_pModel)
            return;
        m_viVisited.clear();
        m_bActed = true;
        EXPECT_EQ(m_pModel, M::Walk(m_pModel, &Act, this));
        EXPECT_EQ(a_rCase.m_viNextWalk, m_viVisited);
        M::DestroyOwner(m_pModel);
    }
};
