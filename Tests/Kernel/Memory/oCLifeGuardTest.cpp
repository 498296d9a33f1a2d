#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Memory/oCLifeGuardArray.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{
struct oSOwner
{
    oCLifeAnchor m_oLife;
    int m_iValue = 0;
};

enum class oEGuardAct
{
    None,
    DestroyOwner,
    DestroyOther,
    InvalidateOwner,
    NestedDestroyOwner, // a nested guard on the same owner sees the destroy
    DropOtherGuard,     // a guard built later on the same anchor ends first... and one built earlier after
};
} // namespace

// What the handler does while a guard stands on its owner, and what the guard
// must say afterwards.
TEST(oCLifeGuard, GuardLearnsWhetherItsOwnerDied)
{
    struct oSCase
    {
        const char* m_pName;
        oEGuardAct m_eAct;
        bool m_bAlive;
    };
    const oSCase aCases[] = {
        {"handler does nothing", oEGuardAct::None, true},
        {"handler destroys the owner", oEGuardAct::DestroyOwner, false},
        {"handler destroys another owner", oEGuardAct::DestroyOther, true},
        {"handler invalidates the owner's anchor", oEGuardAct::InvalidateOwner, false},
        {"nested guard on the owner sees it destroyed", oEGuardAct::NestedDestroyOwner, false},
        {"other guards on the anchor end in any order", oEGuardAct::DropOtherGuard, true},
    };
    for (const oSCase& rCase : aCases)
    {
        auto pOwner = std::make_unique<oSOwner>();
        auto pOther = std::make_unique<oSOwner>();
        oCLifeGuard oAlive(pOwner->m_oLife);
        oCLifeGuard oOtherAlive(pOther->m_oLife);
        switch (rCase.m_eAct)
        {
        case oEGuardAct::None: break;
        case oEGuardAct::DestroyOwner: pOwner.reset(); break;
        case oEGuardAct::DestroyOther: pOther.reset(); break;
        case oEGuardAct::InvalidateOwner: pOwner->m_oLife.Invalidate(); break;
        case oEGuardAct::NestedDestroyOwner:
        {
            oCLifeGuard oInner(pOwner->m_oLife);
            pOwner.reset();
            EXPECT_FALSE(oInner.IsAlive()) << rCase.m_pName;
            break;
        }
        case oEGuardAct::DropOtherGuard:
        {
            auto pEarly = std::make_unique<oCLifeGuard>(pOwner->m_oLife);
            auto pLate = std::make_unique<oCLifeGuard>(pOwner->m_oLife);
            pEarly.reset(); // out of stack order
            EXPECT_TRUE(pLate->IsAlive()) << rCase.m_pName;
            pLate.reset();
            break;
        }
        }
        EXPECT_EQ(oAlive.IsAlive(), rCase.m_bAlive) << rCase.m_pName;
        EXPECT_EQ(oOtherAlive.IsAlive(), rCase.m_eAct != oEGuardAct::DestroyOther) << rCase.m_pName;
        if (pOwner)
        {
            // Invalidated or not, a fresh guard on a living owner is alive.
            oCLifeGuard oFresh(pOwner->m_oLife);
            EXPECT_TRUE(oFresh.IsAlive()) << rCase.m_pName;
        }
    }
}

// A dead guard no longer links to its anchor: destroying guards after their
// owner (or a new owner at the same address) touches no freed memory.
TEST(oCLifeGuard, GuardsOutliveTheirOwnerSafely)
{
    auto pOwner = std::make_unique<oSOwner>();
    auto pFirst = std::make_unique<oCLifeGuard>(pOwner->m_oLife);
    auto pSecond = std::make_unique<oCLifeGuard>(pOwner->m_oLife);
    pOwner.reset();
    pOwner = std::make_unique<oSOwner>();
    oCLifeGuard oNew(pOwner->m_oLife);
    pFirst.reset();
    pSecond.reset();
    EXPECT_TRUE(oNew.IsAlive());
    EXPECT_TRUE(pOwner->m_oLife.IsGuarded());
}

// Copying or moving an owner gives the copy a fresh anchor: guards stay with
// the object they stand on.
TEST(oCLifeGuard, CopiedOwnerHasItsOwnAnchor)
{
    auto pOwner = std::make_unique<oSOwner>();
    oCLifeGuard oAlive(pOwner->m_oLife);
    auto pCopy = std::make_unique<oSOwner>(*pOwner);
    EXPECT_FALSE(pCopy->m_oLife.IsGuarded());
    *pCopy = *pOwner;
    EXPECT_FALSE(pCopy->m_oLife.IsGuarded());
    oSOwner oMoved(std::move(*pOwner));
    EXPECT_FALSE(oMoved.m_oLife.IsGuarded());
    pCopy.reset();
    EXPECT_TRUE(oAlive.IsAlive());
    pOwner.reset();
    EXPECT_FALSE(oAlive.IsAlive());
}

// A walk over an array of owners whose visits destroy owners of the array
// (the one visited, one ahead, one behind): every owner destroyed before its
// turn is skipped, every other one is visited once, and an entry never
// guarded (null) counts as dead.
TEST(oCLifeGuardArray, AWalkSkipsTheOwnersItsVisitsDestroyed)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iVisitor;  // the visit that destroys
        int m_iVictim;   // the owner it destroys
        const char* m_pVisited;
    };
    const oSCase aCases[] = {
        {"nothing destroyed", -1, -1, "0124"},
        {"the visited owner destroys itself", 1, 1, "0124"},
        {"a visit destroys the next owner", 1, 2, "014"},
        {"a visit destroys the last owner", 0, 4, "012"},
        {"a visit destroys an owner already visited", 2, 0, "0124"},
    };
    for (const oSCase& r : aCases)
    {
        // Entry 3 is null: never guarded.
        std::vector<std::unique_ptr<oSOwner>> vpOwners;
        for (int i = 0; i < 5; ++i)
            vpOwners.push_back(i == 3 ? nullptr : std::make_unique<oSOwner>());
        std::vector<oSOwner*> vpArray;
        for (const std::unique_ptr<oSOwner>& p : vpOwners)
            vpArray.push_back(p.get());
        oCLifeGuardArray oAlive(std::uint32_t(vpArray.size()));
        for (std::uint32_t u = 0; u < vpArray.size(); ++u)
            if (vpArray[u] != nullptr)
                oAlive.Guard(u, vpArray[u]->m_oLife);
        std::string sVisited;
        for (std::uint32_t u = 0; u < vpArray.size(); ++u)
        {
            if (!oAlive.IsAlive(u))
                continue;
            vpArray[u]->m_iValue += 1; // freed memory under ASan if the guard lied
            sVisited += char('0' + u);
            if (int(u) == r.m_iVisitor)
                vpOwners[std::size_t(r.m_iVictim)].reset();
        }
        EXPECT_EQ(sVisited, r.m_pVisited) << r.m_pName;
        EXPECT_FALSE(oAlive.IsAlive(99)) << r.m_pName;
    }
    oCLifeGuardArray oEmpty(0);
    EXPECT_EQ(oEmpty.Count(), 0u);
    EXPECT_FALSE(oEmpty.IsAlive(0));
}
