#include "Legacy/Graphics/Frames/GfxFrame.h"

#include "GfxTestEngine.h"
#include "Legacy/Graphics/Core/GfxMemory.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include "Kernel/Threads/oCCriticalSection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// Roots on the engine's dirty-frame list, front first.
std::vector<GfxFrame*> GfxDirtyRoots()
{
    std::vector<GfxFrame*> vRoots;
    const GfxLink* pHead = &g_pGfxEngine->m_oDirtyFrames;
    for (GfxLink* p = pHead->m_pNext; p != pHead; p = p->m_pNext)
        vRoots.push_back(reinterpret_cast<GfxFrame*>(reinterpret_cast<unsigned char*>(p) - offsetof(GfxFrame, m_oDirtyLink)));
    return vRoots;
}

GfxFrame* GfxFrameAt(const GfxVector3& a_rPosition)
{
    GfxFrame* pFrame = GfxFrameCreate();
    GfxFrameTranslate(pFrame, &a_rPosition);
    return pFrame;
}

std::vector<GfxFrame*> GfxChildren(const GfxFrame* a_pFrame)
{
    std::vector<GfxFrame*> v;
    for (GfxFrame* p = a_pFrame->m_pChild; p; p = p->m_pNext)
        v.push_back(p);
    return v;
}
} // namespace

class GfxFrameTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    GfxStartedEngine m_oEngine;
};

TEST_F(GfxFrameTest, ChangesPutTheRootOnTheDirtyListOnce)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pChild = GfxFrameCreate();
    EXPECT_EQ(0, GfxFrameIsDirty(pRoot));
    EXPECT_TRUE(GfxDirtyRoots().empty());
    GfxFrameAddChild(pRoot, pChild);
    GfxFrameMarkDirty(pRoot);
    GfxFrameMarkDirty(pChild);
    EXPECT_EQ(std::vector<GfxFrame*>{pRoot}, GfxDirtyRoots());
    EXPECT_NE(0, GfxFrameIsDirty(pChild));
    EXPECT_EQ(1, GfxFrameSyncDirty());
    EXPECT_TRUE(GfxDirtyRoots().empty());
    EXPECT_EQ(0, GfxFrameIsDirty(pChild));
    EXPECT_EQ(1, GfxFrameSyncDirty()); // an empty list only resets its head
    GfxFrameDestroyHierarchy(pRoot);
}

// Marking without the epoch puts roots on the list and sets the bits as
// GfxFrameMarkDirty does, whether the root is listed already or not, with
// the lock or without it; only GfxFrameMarkDirty moves the epoch.
TEST_F(GfxFrameTest, MarkingWithoutTheEpochListsAndFlagsAsMarkingDoes)
{
    oCCriticalSection oLock;
    for (oCCriticalSection* pLock : {static_cast<oCCriticalSection*>(nullptr), &oLock})
    {
        GfxFrameDirtyLock = pLock;
        GfxFrame* pRoot = GfxFrameCreate();
        GfxFrame* pChild = GfxFrameCreate();
        GfxFrame* pOther = GfxFrameCreate();
        GfxFrameAddChild(pRoot, pChild);
        ASSERT_EQ(1, GfxFrameSyncDirty());
        ASSERT_EQ(0, GfxFrameIsDirty(pChild));
        const std::uint64_t uEpoch = GfxBoundsEpoch();
        GfxFrameMarkDirtyKeepEpoch(pChild); // the root goes on the list
        GfxFrameMarkDirtyKeepEpoch(pChild); // listed already
        GfxFrameMarkDirtyKeepEpoch(pRoot);
        GfxFrameMarkDirtyKeepEpoch(pOther);
        EXPECT_EQ(uEpoch, GfxBoundsEpoch());
        EXPECT_EQ((std::vector<GfxFrame*>{pOther, pRoot}), GfxDirtyRoots());
        for (GfxFrame* p : {pRoot, pChild, pOther})
            EXPECT_EQ(GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects,
                      p->m_oObject.m_uPrivateFlags & (GfxFrameSubtreeMatrices | GfxFrameSubtreeObjects));
        for (GfxFrame* p : {pRoot, pOther})
            EXPECT_EQ(GfxFrameRootMatrices | GfxFrameRootObjects,
                      p->m_oObject.m_uPrivateFlags & (GfxFrameRootMatrices | GfxFrameRootObjects));
        GfxFrameMarkDirty(pChild);
        EXPECT_NE(uEpoch, GfxBoundsEpoch());
        EXPECT_EQ((std::vector<GfxFrame*>{pOther, pRoot}), GfxDirtyRoots());
        // A root with only its objects pending gets its matrices bit too.
        EXPECT_EQ(1, GfxFrameSyncDirty());
        GfxFrameMarkObjectsPending(pRoot);
        GfxFrameMarkDirtyKeepEpoch(pChild);
        EXPECT_EQ(GfxFrameRootMatrices, pRoot->m_oObject.m_uPrivateFlags & GfxFrameRootMatrices);
        EXPECT_EQ(std::vector<GfxFrame*>{pRoot}, GfxDirtyRoots());
        EXPECT_EQ(1, GfxFrameSyncDirty());
        GfxFrameDestroyHierarchy(pRoot);
        GfxFrameDestroyHierarchy(pOther);
        GfxFrameDirtyLock = nullptr;
    }
}

TEST_F(GfxFrameTest, WorldMatricesFollowOnDemandAndIdentityChildrenCopyTheirParent)
{
    GfxFrame* pRoot = GfxFrameAt({1, 0, 0});
    GfxFrame* pChild = GfxFrameAt({0, 2, 0});
    GfxFrame* pIdentity = GfxFrameCreate();
    GfxFrameAddChild(pRoot, pChild);
    GfxFrameAddChild(pChild, pIdentity);
    const GfxMatrix* pWorld = GfxFrameGetWorldMatrix(pChild);
    EXPECT_EQ(1.0f, pWorld->m_vPos.x);
    EXPECT_EQ(2.0f, pWorld->m_vPos.y);
    EXPECT_EQ(0, std::memcmp(GfxFrameGetWorldMatrix(pIdentity), pWorld, sizeof(GfxMatrix)));
    EXPECT_NE(0, GfxFrameIsDirty(pRoot)); // objects still wait for the pass
    // A clean hierarchy's matrix is returned as stored.
    GfxFrameSyncDirty();
    pChild->m_oWorld.m_vPos.z = 42.0f;
    EXPECT_EQ(42.0f, GfxFrameGetWorldMatrix(pChild)->m_vPos.z);
    const GfxVector3 vAxis{0, 0, 1};
    GfxFrameRotate(pRoot, &vAxis, 90.0f, GfxCombinePost);
    GfxFrameSyncDirty();
    EXPECT_NEAR(-2.0f, pIdentity->m_oWorld.m_vPos.x, 1e-5f);
    EXPECT_NEAR(0.0f, pIdentity->m_oWorld.m_vPos.z, 1e-5f);
    GfxFrameDestroyHierarchy(pRoot);
}

TEST_F(GfxFrameTest, AddingADirtyRootTakesItOffTheListAndPutsItsNewRootOn)
{
    GfxFrame* pOld = GfxFrameCreate();
    GfxFrame* pNew = GfxFrameCreate();
    GfxFrameMarkDirty(pOld);
    EXPECT_EQ(std::vector<GfxFrame*>{pOld}, GfxDirtyRoots());
    GfxFrameAddChild(pNew, pOld);
    EXPECT_EQ(std::vector<GfxFrame*>{pNew}, GfxDirtyRoots());
    EXPECT_EQ(pNew, GfxFrameGetRoot(pOld));
    // Removing it makes it a dirty root of its own again.
    GfxFrameSyncDirty();
    GfxFrameRemoveChild(pOld);
    EXPECT_EQ(std::vector<GfxFrame*>{pOld}, GfxDirtyRoots());
    EXPECT_EQ(pOld, GfxFrameGetRoot(pOld));
    GfxFrameDestroy(pOld);
    GfxFrameDestroy(pNew);
    EXPECT_TRUE(GfxDirtyRoots().empty());
}

TEST_F(GfxFrameTest, DestroyingAFrameLeavesItsChildrenAsRoots)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pMiddle = GfxFrameCreate();
    GfxFrame* pA = GfxFrameCreate();
    GfxFrame* pB = GfxFrameCreate();
    GfxFrame* pB1 = GfxFrameCreate();
    GfxFrameAddChild(pRoot, pMiddle);
    GfxFrameAddChild(pMiddle, pA);
    GfxFrameAddChild(pMiddle, pB);
    GfxFrameAddChild(pB, pB1);
    GfxFrameDestroy(pMiddle);
    EXPECT_EQ(nullptr, pRoot->m_pChild);
    for (GfxFrame* pFrame : {pA, pB})
    {
        EXPECT_EQ(nullptr, pFrame->m_oObject.m_pParent);
        EXPECT_EQ(nullptr, pFrame->m_pNext);
        EXPECT_EQ(pFrame, GfxFrameGetRoot(pFrame));
    }
    EXPECT_EQ(pB, GfxFrameGetRoot(pB1));
    for (GfxFrame* pFrame : {pRoot, pA, pB})
        GfxFrameDestroyHierarchy(pFrame);
    EXPECT_TRUE(GfxDirtyRoots().empty());
}

TEST_F(GfxFrameTest, ClonesReverseChildOrderAndRestoreTheSourceRoots)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pA = GfxFrameAt({1, 0, 0});
    GfxFrame* pB = GfxFrameAt({2, 0, 0});
    GfxFrame* pA1 = GfxFrameAt({3, 0, 0});
    GfxFrameAddChild(pRoot, pB); // children are prepended: the list reads A, B
    GfxFrameAddChild(pRoot, pA);
    GfxFrameAddChild(pA, pA1);
    GfxFrameSyncDirty();
    GfxFrame* pCopy = GfxFrameCloneHierarchy(pRoot);
    ASSERT_NE(nullptr, pCopy);
    const std::vector<GfxFrame*> vCopies = GfxChildren(pCopy);
    ASSERT_EQ(2u, vCopies.size());
    EXPECT_EQ(2.0f, vCopies[0]->m_oModel.m_vPos.x); // B'
    EXPECT_EQ(1.0f, vCopies[1]->m_oModel.m_vPos.x); // A'
    ASSERT_NE(nullptr, vCopies[1]->m_pChild);
    EXPECT_EQ(3.0f, vCopies[1]->m_pChild->m_oModel.m_vPos.x);
    EXPECT_EQ(pCopy, GfxFrameGetRoot(vCopies[1]->m_pChild));
    EXPECT_EQ(std::vector<GfxFrame*>{pCopy}, GfxDirtyRoots());
    for (GfxFrame* pFrame : {pRoot, pA, pB, pA1})
        EXPECT_EQ(pRoot, GfxFrameGetRoot(pFrame));

    // The keep-links copy leaves each source frame pointing at its copy.
    GfxFrame* pLinked = GfxFrameCloneHierarchyKeepLinks(pRoot);
    ASSERT_NE(nullptr, pLinked);
    EXPECT_EQ(pLinked, GfxFrameGetRoot(pRoot));
    EXPECT_EQ(3.0f, GfxFrameGetRoot(pA1)->m_oModel.m_vPos.x);
    GfxFrameRestoreRoots(pRoot);
    EXPECT_EQ(pRoot, GfxFrameGetRoot(pA1));
    for (GfxFrame* pFrame : {pRoot, pCopy, pLinked})
        GfxFrameDestroyHierarchy(pFrame);
}

namespace
{
// What a frame copy callback does when the frame it copies is s_pGfxCloneAt.
enum class EGfxCloneAct
{
    Nothing,
    TakeOut,       // takes s_pGfxCloneOther out of its parent
    Destroy,       // destroys s_pGfxCloneOther
    LinkNew,       // links a new frame (s_pGfxCloneNew) under s_pGfxCloneOther
    Rebuild,       // destroys s_pGfxCloneOther and makes s_pGfxCloneNew, in its storage when the pool gives it back
    DestroyCopy,   // destroys the copy of the source root (the source root's root during the clone)
};
EGfxCloneAct s_eGfxCloneAct = EGfxCloneAct::Nothing;
const void* s_pGfxCloneAt = nullptr;
GfxFrame* s_pGfxCloneOther = nullptr;
GfxFrame* s_pGfxCloneNew = nullptr;

void* GfxCloneActCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    if (a_pSource != s_pGfxCloneAt)
        return a_pDest;
    s_pGfxCloneAt = nullptr;
    switch (s_eGfxCloneAct)
    {
    case EGfxCloneAct::Nothing: break;
    case EGfxCloneAct::TakeOut: GfxFrameRemoveChild(s_pGfxCloneOther); break;
    case EGfxCloneAct::Destroy: GfxFrameDestroy(s_pGfxCloneOther); break;
    case EGfxCloneAct::LinkNew:
        s_pGfxCloneNew = GfxFrameCreate();
        GfxFrameAddChild(s_pGfxCloneOther, s_pGfxCloneNew);
        break;
    case EGfxCloneAct::Rebuild:
        GfxFrameDestroy(s_pGfxCloneOther);
        s_pGfxCloneNew = GfxFrameCreate();
        break;
    case EGfxCloneAct::DestroyCopy: GfxFrameDestroy(GfxFrameGetRoot(s_pGfxCloneOther)); break;
    }
    return a_pDest;
}
int GfxAttachCloneAct()
{
    return GfxFrameRegisterExtension(4, 0xF1, nullptr, nullptr, &GfxCloneActCopy) >= 0 ? 1 : 0;
}
} // namespace

// The clone copies R, A, A1, then B; a callback acts while A is copied. A
// frame taken out, destroyed or rebuilt before it is reached is passed over;
// one linked under a frame already copied waits; the source root or the
// copy destroyed fails the clone.
TEST(GfxFrameClone, CopyCallbacksThatChangeTheSourceOrTheCopy)
{
    GfxStartedEngine oEngine(&GfxAttachCloneAct);
    ASSERT_TRUE(oEngine.Started());
    enum class EOther
    {
        A1,
        B,
        Root,
    };
    struct SCase
    {
        const char* m_pszName;
        EGfxCloneAct m_eAct;
        EOther m_eOther;
        bool m_bCopied;
        std::size_t m_uRootChildren; // of the copy
        bool m_bA1Copied;
    };
    const SCase aCases[] = {
        {"nothing", EGfxCloneAct::Nothing, EOther::B, true, 2, true},
        {"take out B", EGfxCloneAct::TakeOut, EOther::B, true, 1, true},
        {"destroy B", EGfxCloneAct::Destroy, EOther::B, true, 1, true},
        {"link a new frame under the root", EGfxCloneAct::LinkNew, EOther::Root, true, 2, true},
        {"rebuild A1", EGfxCloneAct::Rebuild, EOther::A1, true, 2, false},
        {"destroy the source root", EGfxCloneAct::Destroy, EOther::Root, false, 0, false},
        {"destroy the copy", EGfxCloneAct::DestroyCopy, EOther::Root, false, 0, false},
    };
    for (const SCase& c : aCases)
    {
        GfxFrame* pRoot = GfxFrameCreate();
        GfxFrame* pA = GfxFrameAt({1, 0, 0});
        GfxFrame* pB = GfxFrameAt({2, 0, 0});
        GfxFrame* pA1 = GfxFrameAt({3, 0, 0});
        GfxFrameAddChild(pRoot, pB);
        GfxFrameAddChild(pRoot, pA);
        GfxFrameAddChild(pA, pA1);
        GfxFrame* apOther[] = {pA1, pB, pRoot};
        s_eGfxCloneAct = c.m_eAct;
        s_pGfxCloneAt = pA;
        s_pGfxCloneOther = apOther[int(c.m_eOther)];
        s_pGfxCloneNew = nullptr;
        GfxFrame* pCopy = GfxFrameCloneHierarchy(pRoot);
        EXPECT_EQ(nullptr, s_pGfxCloneAt) << c.m_pszName; // the callback acted
        EXPECT_EQ(c.m_bCopied, pCopy != nullptr) << c.m_pszName;
        const bool bRootGone = c.m_eAct == EGfxCloneAct::Destroy && c.m_eOther == EOther::Root;
        if (pCopy)
        {
            const std::vector<GfxFrame*> vCopies = GfxChildren(pCopy);
            EXPECT_EQ(c.m_uRootChildren, vCopies.size()) << c.m_pszName;
            if (!vCopies.empty())
            {
                GfxFrame* pACopy = vCopies.back();
                EXPECT_EQ(1.0f, pACopy->m_oModel.m_vPos.x) << c.m_pszName;
                EXPECT_EQ(c.m_bA1Copied, pACopy->m_pChild != nullptr) << c.m_pszName;
                if (vCopies.size() == 2)
                    EXPECT_EQ(2.0f, vCopies[0]->m_oModel.m_vPos.x) << c.m_pszName;
            }
            GfxFrameDestroyHierarchy(pCopy);
        }
        // The source frames still there have their own roots again.
        if (!bRootGone)
        {
            EXPECT_EQ(pRoot, GfxFrameGetRoot(pA)) << c.m_pszName;
            if (c.m_bA1Copied)
                EXPECT_EQ(pRoot, GfxFrameGetRoot(pA1)) << c.m_pszName;
            GfxFrameDestroyHierarchy(pRoot);
        }
        else
        {
            EXPECT_EQ(pA, GfxFrameGetRoot(pA1)) << c.m_pszName;
            GfxFrameDestroyHierarchy(pA);
            GfxFrameDestroyHierarchy(pB);
        }
        if (c.m_eAct == EGfxCloneAct::TakeOut)
            GfxFrameDestroyHierarchy(pB);
        if (c.m_eAct == EGfxCloneAct::Rebuild)
            GfxFrameDestroyHierarchy(s_pGfxCloneNew);
    }
    s_eGfxCloneAct = EGfxCloneAct::Nothing;
}

namespace
{
// The frames of the roots test: the source R{A{A1}, B} and P outside it.
enum class EGfxRootsFrame
{
    R,
    A,
    A1,
    B,
    P,
};
enum class EGfxRootsAct
{
    TakeOut,       // takes the frame out of its parent
    LinkUnderP,    // links the frame under P
    DestroyRootOf, // destroys the frame's root (a copy while the clone runs)
};
struct SGfxRootsStep
{
    EGfxRootsFrame m_eAt; // the step runs while this frame is copied
    EGfxRootsAct m_eAct;
    EGfxRootsFrame m_eOn;
};
GfxFrame* s_apGfxRootsFrames[5] = {};
std::vector<SGfxRootsStep> s_vGfxRootsSteps;

void* GfxRootsActCopy(void* a_pDest, const void* a_pSource, std::int32_t, std::int32_t)
{
    for (auto it = s_vGfxRootsSteps.begin(); it != s_vGfxRootsSteps.end(); ++it)
    {
        if (s_apGfxRootsFrames[int(it->m_eAt)] != a_pSource)
            continue;
        GfxFrame* pOn = s_apGfxRootsFrames[int(it->m_eOn)];
        const EGfxRootsAct eAct = it->m_eAct;
        s_vGfxRootsSteps.erase(it);
        switch (eAct)
        {
        case EGfxRootsAct::TakeOut: GfxFrameRemoveChild(pOn); break;
        case EGfxRootsAct::LinkUnderP: GfxFrameAddChild(s_apGfxRootsFrames[int(EGfxRootsFrame::P)], pOn); break;
        case EGfxRootsAct::DestroyRootOf: GfxFrameDestroy(GfxFrameGetRoot(pOn)); break;
        }
        break;
    }
    return a_pDest;
}
int GfxAttachRootsAct()
{
    return GfxFrameRegisterExtension(4, 0xF4, nullptr, nullptr, &GfxRootsActCopy) >= 0 ? 1 : 0;
}
} // namespace

// The clone copies R, A, A1, then B. A frame a callback takes out or links
// elsewhere while it is copied is passed over (with what hangs below it) and
// names no copy as its root, whether the clone answers or fails; a copy
// destroyed once its frames are copied fails the clone, and every source
// frame has its own root again.
TEST(GfxFrameClone, NoSourceFrameNamesACopyThatIsNotItsRoot)
{
    GfxStartedEngine oEngine(&GfxAttachRootsAct);
    ASSERT_TRUE(oEngine.Started());
    using F = EGfxRootsFrame;
    struct SCase
    {
        const char* m_pszName;
        std::vector<SGfxRootsStep> m_vSteps;
        bool m_bKeepLinks;
        std::int32_t m_iCopied; // frames of the copy; -1: no copy
        F m_eRootOfA;           // A's (and A1's) root afterwards
    };
    const SCase aCases[] = {
        {"take A out while it is copied", {{F::A, EGfxRootsAct::TakeOut, F::A}}, false, 2, F::A},
        {"take A out while it is copied, keep links", {{F::A, EGfxRootsAct::TakeOut, F::A}}, true, 2, F::A},
        {"link A under P while it is copied", {{F::A, EGfxRootsAct::LinkUnderP, F::A}}, false, 2, F::P},
        {"take A out, then destroy the copy",
         {{F::A, EGfxRootsAct::TakeOut, F::A}, {F::B, EGfxRootsAct::DestroyRootOf, F::R}},
         false,
         -1,
         F::A},
        {"destroy A's copy once A1 is copied", {{F::B, EGfxRootsAct::DestroyRootOf, F::A}}, false, -1, F::R},
    };
    for (const SCase& c : aCases)
    {
        GfxFrame* pR = GfxFrameCreate();
        GfxFrame* pA = GfxFrameAt({1, 0, 0});
        GfxFrame* pB = GfxFrameAt({2, 0, 0});
        GfxFrame* pA1 = GfxFrameAt({3, 0, 0});
        GfxFrame* pP = GfxFrameCreate();
        GfxFrameAddChild(pR, pB);
        GfxFrameAddChild(pR, pA);
        GfxFrameAddChild(pA, pA1);
        GfxFrame* const apFrames[] = {pR, pA, pA1, pB, pP};
        std::copy(std::begin(apFrames), std::end(apFrames), s_apGfxRootsFrames);
        s_vGfxRootsSteps = c.m_vSteps;
        GfxFrame* pCopy = c.m_bKeepLinks ? GfxFrameCloneHierarchyKeepLinks(pR) : GfxFrameCloneHierarchy(pR);
        EXPECT_TRUE(s_vGfxRootsSteps.empty()) << c.m_pszName; // every step ran
        EXPECT_EQ(c.m_iCopied, pCopy ? GfxFrameCount(pCopy) : -1) << c.m_pszName;
        GfxFrame* pRootOfA = apFrames[int(c.m_eRootOfA)];
        EXPECT_EQ(pRootOfA, GfxFrameGetRoot(pA)) << c.m_pszName;
        EXPECT_EQ(pRootOfA, GfxFrameGetRoot(pA1)) << c.m_pszName;
        if (!c.m_bKeepLinks)
            for (GfxFrame* pFrame : {pR, pB})
                EXPECT_EQ(pR, GfxFrameGetRoot(pFrame)) << c.m_pszName;
        if (c.m_bKeepLinks)
            GfxFrameRestoreRoots(pR);
        GfxFrameDestroyHierarchy(pCopy);
        // The frames left are whole: marking them reads their roots.
        for (GfxFrame* pFrame : apFrames)
            EXPECT_EQ(pFrame, GfxFrameMarkDirty(pFrame)) << c.m_pszName;
        if (GfxFrameGetRoot(pA) == pA)
            GfxFrameDestroyHierarchy(pA);
        GfxFrameDestroyHierarchy(pP); // with A when A hangs on it
        GfxFrameDestroyHierarchy(pR);
    }
    s_vGfxRootsSteps.clear();
}

TEST_F(GfxFrameTest, FrameListsPutEveryFrameAfterItsParent)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pA = GfxFrameAt({1, 0, 0});
    GfxFrame* pB = GfxFrameAt({2, 0, 0});
    GfxFrame* pA1 = GfxFrameAt({3, 0, 0});
    GfxFrame* pB1 = GfxFrameAt({4, 0, 0});
    GfxFrameAddChild(pRoot, pB);
    GfxFrameAddChild(pRoot, pA);
    GfxFrameAddChild(pA, pA1);
    GfxFrameAddChild(pB, pB1);
    GfxFrameList oList{};
    ASSERT_NE(nullptr, GfxFrameListBuild(&oList, pRoot));
    EXPECT_EQ((std::vector<GfxFrame*>{pRoot, pA, pB, pB1, pA1}),
              std::vector<GfxFrame*>(oList.m_ppFrames, oList.m_ppFrames + oList.m_iCount));
    GfxWriteStream oWrite;
    ASSERT_NE(nullptr, GfxFrameListStreamWrite(&oList, oWrite.Get()));
    const std::vector<std::uint8_t> vBytes = oWrite.Take();
    EXPECT_EQ(12u + GfxFrameListStreamGetSize(&oList), vBytes.size());
    // The records after the two headers and the count, 56 bytes each: the
    // matrix, the parent's place in the list (-1 the root), the flags.
    const std::int32_t aiParents[5] = {-1, 0, 0, 2, 1};
    const GfxFrame* const apFrames[5] = {pRoot, pA, pB, pB1, pA1};
    for (int i = 0; i < 5; ++i)
    {
        const std::uint8_t* pRecord = vBytes.data() + 28 + 56 * i;
        std::int32_t iParent = 0;
        std::uint32_t uFlags = 0;
        float fPositionX = 0.0f;
        std::memcpy(&fPositionX, pRecord + 36, 4);
        std::memcpy(&iParent, pRecord + 48, 4);
        std::memcpy(&uFlags, pRecord + 52, 4);
        EXPECT_EQ(aiParents[i], iParent) << i;
        EXPECT_EQ(apFrames[i]->m_oModel.m_uFlags, uFlags) << i;
        EXPECT_EQ(apFrames[i]->m_oModel.m_vPos.x, fPositionX) << i;
    }
    GfxFrameListDeinit(&oList);
    GfxFrameDestroyHierarchy(pRoot);

    GfxReadStream oRead(vBytes);
    ASSERT_EQ(1, GfxStreamFindChunk(oRead.Get(), GfxChunkFrameList, nullptr, nullptr));
    GfxFrameList oBack{};
    ASSERT_NE(nullptr, GfxFrameListStreamRead(oRead.Get(), &oBack));
    ASSERT_EQ(5, oBack.m_iCount);
    GfxFrame* pReadRoot = oBack.m_ppFrames[0];
    const std::vector<GfxFrame*> vChildren = GfxChildren(pReadRoot);
    ASSERT_EQ(2u, vChildren.size());
    EXPECT_EQ(1.0f, vChildren[1]->m_oModel.m_vPos.x); // linked in list order, so A comes last now
    EXPECT_EQ(4.0f, GfxFrameGetWorldMatrix(oBack.m_ppFrames[4])->m_vPos.x); // A1 under A
    EXPECT_EQ(std::vector<GfxFrame*>{pReadRoot}, GfxDirtyRoots());
    GfxFrameDestroyHierarchy(pReadRoot);
    GfxFrameListDeinit(&oBack);
}

TEST_F(GfxFrameTest, ReadRecordsAreClassifiedByTheirAxesNotTheirStoredFlags)
{
    const struct
    {
        const char* m_pName;
        oCGfxChunkBuilder::SFrame m_oFrame;
        std::uint32_t m_uFlags;
    } aCases[] = {
        {"orthonormal", {{0, 1, 0, -1, 0, 0, 0, 0, 1, 5, 5, 5}, -1, 0}, 3},
        {"scaled", {{2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, -1, 3}, 0},
        {"sheared", {{1, 0, 0, 0.5f, 1, 0, 0, 0, 1, 0, 0, 0}, -1, 3}, 0},
        {"mirrored", {{1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}, -1, 3}, 0},
    };
    for (const auto& rCase : aCases)
    {
        oCGfxChunkBuilder oBuilder;
        oBuilder.FrameList({rCase.m_oFrame});
        GfxReadStream oRead(oBuilder.Bytes());
        ASSERT_EQ(1, GfxStreamFindChunk(oRead.Get(), GfxChunkFrameList, nullptr, nullptr));
        GfxFrameList oList{};
        ASSERT_NE(nullptr, GfxFrameListStreamRead(oRead.Get(), &oList)) << rCase.m_pName;
        EXPECT_EQ(rCase.m_uFlags, oList.m_ppFrames[0]->m_oModel.m_uFlags) << rCase.m_pName;
        GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
        GfxFrameListDeinit(&oList);
    }
    // Zero frames: a 4-byte struct and no extension chunks.
    GfxFrameList oEmpty{nullptr, 0};
    GfxWriteStream oWrite;
    ASSERT_NE(nullptr, GfxFrameListStreamWrite(&oEmpty, oWrite.Get()));
    EXPECT_EQ(GfxWords({0x0E, 16, 0x1C020065, 1, 4, 0x1C020065, 0}), oWrite.Take());
}

TEST_F(GfxFrameTest, DamagedFrameListsFailAndLeaveNothingBehind)
{
    const std::vector<oCGfxChunkBuilder::SFrame> vSkeleton = oGfxTwoFrameSkeleton();
    auto vSelf = vSkeleton;
    vSelf[1].m_iParent = 1; // its own parent
    auto vLater = vSkeleton;
    vLater[0].m_iParent = 1; // a parent that comes later
    auto vThird = vSkeleton; // a root with a child, then a bad record: the discard frees the child with its root
    vThird.push_back(vSkeleton[1]);
    vThird[2].m_iParent = 5;
    const float afRows[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    oCGfxChunkBuilder oCountTooBig;
    oCountTooBig.Begin(0x0E).Begin(1).I32(3).Raw(afRows, sizeof(afRows)).I32(-1).U32(0).End().End();
    oCGfxChunkBuilder oNegative;
    oNegative.Begin(0x0E).Begin(1).I32(-1).End().End();
    oCGfxChunkBuilder oNoExtension;
    oNoExtension.Begin(0x0E).Begin(1).I32(1).Raw(afRows, sizeof(afRows)).I32(-1).U32(0).End().End();
    oCGfxChunkBuilder oSelf, oLater, oThird;
    oSelf.FrameList(vSelf);
    oLater.FrameList(vLater);
    oThird.FrameList(vThird);
    const struct
    {
        const char* m_pName;
        const oCGfxChunkBuilder* m_pBuilder;
    } aCases[] = {
        {"own parent", &oSelf}, {"later parent", &oLater}, {"bad record after a child", &oThird}, {"count past the struct", &oCountTooBig},
        {"negative count", &oNegative}, {"extension chunk missing", &oNoExtension},
    };
    for (const auto& rCase : aCases)
    {
        GfxReadStream oRead(rCase.m_pBuilder->Bytes());
        ASSERT_EQ(1, GfxStreamFindChunk(oRead.Get(), GfxChunkFrameList, nullptr, nullptr));
        GfxFrameList oList{};
        EXPECT_EQ(nullptr, GfxFrameListStreamRead(oRead.Get(), &oList)) << rCase.m_pName;
        EXPECT_NE(E_GFX_NOERROR, GfxTakeError().m_uCode) << rCase.m_pName;
        EXPECT_TRUE(GfxDirtyRoots().empty()) << rCase.m_pName;
    }
    oCGfxChunkBuilder oGood;
    oGood.FrameList(vSkeleton);
    GfxReadStream oRead(oGood.Bytes());
    ASSERT_EQ(1, GfxStreamFindChunk(oRead.Get(), GfxChunkFrameList, nullptr, nullptr));
    GfxFrameList oList{};
    ASSERT_NE(nullptr, GfxFrameListStreamRead(oRead.Get(), &oList));
    EXPECT_EQ(1.0f, GfxFrameGetWorldMatrix(oList.m_ppFrames[1])->m_vPos.y);
    GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
    GfxFrameListDeinit(&oList);
}

TEST_F(GfxFrameTest, ADeepChainFromAStreamIsWalkedWithoutRecursion)
{
    constexpr std::int32_t iDepth = 100000;
    std::vector<oCGfxChunkBuilder::SFrame> vChain(iDepth, oCGfxChunkBuilder::SFrame{{1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}, 0, 3});
    for (std::int32_t i = 0; i < iDepth; ++i)
        vChain[std::size_t(i)].m_iParent = i - 1;
    oCGfxChunkBuilder oBuilder;
    oBuilder.FrameList(vChain);
    GfxReadStream oRead(oBuilder.Bytes());
    ASSERT_EQ(1, GfxStreamFindChunk(oRead.Get(), GfxChunkFrameList, nullptr, nullptr));
    GfxFrameList oList{};
    ASSERT_NE(nullptr, GfxFrameListStreamRead(oRead.Get(), &oList));
    EXPECT_EQ(iDepth, GfxFrameCount(oList.m_ppFrames[0]));
    EXPECT_FLOAT_EQ(float(iDepth), GfxFrameGetWorldMatrix(oList.m_ppFrames[iDepth - 1])->m_vPos.y);
    EXPECT_EQ(1, GfxFrameSyncDirty());
    GfxFrame* pCopy = GfxFrameCloneHierarchy(oList.m_ppFrames[0]);
    ASSERT_NE(nullptr, pCopy);
    EXPECT_EQ(iDepth, GfxFrameCount(pCopy));
    GfxFrameDestroyHierarchy(pCopy);
    GfxFrameDestroyHierarchy(oList.m_ppFrames[0]);
    GfxFrameListDeinit(&oList);
}

namespace
{
struct SGfxTestObject
{
    GfxFramedObject m_oHead;
    int m_iSyncs;
};
std::vector<int> s_vGfxSyncOrder;
} // namespace

TEST_F(GfxFrameTest, TheDirtyPassSyncsAttachedObjects)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pChild = GfxFrameCreate();
    GfxFrameAddChild(pRoot, pChild);
    SGfxTestObject aObjects[3] = {};
    s_vGfxSyncOrder.clear();
    for (int i = 0; i < 3; ++i)
    {
        aObjects[i].m_oHead.m_pfnSync = [](GfxFramedObject* a_pObject) -> void* {
            auto* pObject = reinterpret_cast<SGfxTestObject*>(a_pObject);
            ++pObject->m_iSyncs;
            s_vGfxSyncOrder.push_back(int(pObject->m_oHead.m_oObject.m_uSubType));
            return a_pObject;
        };
        aObjects[i].m_oHead.m_oObject.m_uSubType = std::uint8_t(i);
        GfxObjectSetFrame(&aObjects[i].m_oHead, i == 2 ? pChild : pRoot);
    }
    GfxFrameSyncDirty();
    EXPECT_EQ((std::vector<int>{1, 0, 2}), s_vGfxSyncOrder); // front of each frame's list first, root first
    GfxObjectSetFrame(&aObjects[2].m_oHead, pRoot);
    EXPECT_EQ(&pChild->m_oObjects, pChild->m_oObjects.m_pNext);
    GfxFrameSyncDirty();
    EXPECT_EQ(2, aObjects[2].m_iSyncs);
    for (auto& rObject : aObjects)
        GfxObjectUnlinkFromFrame(&rObject.m_oHead);
    GfxFrameDestroyHierarchy(pRoot);
}

TEST_F(GfxFrameTest, EditsUnderTheLockMeetDirtyPassesOnAnotherThread)
{
    oCCriticalSection oLock;
    GfxFrameDirtyLock = &oLock;
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pChild = GfxFrameCreate();
    GfxFrameAddChild(pRoot, pChild);
    constexpr int iEdits = 2000;
    std::atomic<bool> bDone{false};
    std::thread oEditor([&] {
        const GfxVector3 vStep{0, 1, 0};
        for (int i = 0; i < iEdits; ++i)
        {
            oLock.Enter();
            GfxFrameTranslate(pChild, &vStep);
            oLock.Leave();
        }
        bDone = true;
    });
    while (!bDone)
        GfxFrameSyncDirty();
    oEditor.join();
    GfxFrameSyncDirty();
    EXPECT_FLOAT_EQ(float(iEdits), pChild->m_oWorld.m_vPos.y);
    EXPECT_EQ(0, GfxFrameIsDirty(pChild));
    GfxFrameDestroyHierarchy(pRoot);
    GfxFrameDirtyLock = nullptr;
}

namespace
{
GfxFrame* s_pGfxMarkedDuringPass = nullptr;
} // namespace

TEST_F(GfxFrameTest, ARootMarkedDirtyDuringThePassWaitsForTheNextOne)
{
    GfxFrame* pFirst = GfxFrameCreate();
    GfxFrame* pSecond = GfxFrameCreate();
    SGfxTestObject oObject{};
    oObject.m_oHead.m_pfnSync = [](GfxFramedObject* a_pObject) -> void* {
        GfxFrameMarkDirty(s_pGfxMarkedDuringPass);
        return a_pObject;
    };
    s_pGfxMarkedDuringPass = pFirst;
    GfxObjectSetFrame(&oObject.m_oHead, pSecond);
    GfxFrameMarkDirty(pFirst); // the list reads pFirst, pSecond: pFirst is done before pSecond's object marks it
    GfxFrameSyncDirty();
    EXPECT_EQ(std::vector<GfxFrame*>{pFirst}, GfxDirtyRoots());
    EXPECT_NE(0, GfxFrameIsDirty(pFirst));
    GfxObjectUnlinkFromFrame(&oObject.m_oHead);
    GfxFrameSyncDirty();
    EXPECT_TRUE(GfxDirtyRoots().empty());
    GfxFrameDestroy(pFirst);
    GfxFrameDestroy(pSecond);
}

TEST_F(GfxFrameTest, AFrameCannotBecomeItsOwnAncestor)
{
    GfxFrame* pRoot = GfxFrameCreate();
    GfxFrame* pChild = GfxFrameCreate();
    GfxFrameAddChild(pRoot, pChild);
    EXPECT_EQ(nullptr, GfxFrameAddChild(pChild, pRoot));
    EXPECT_EQ(E_GFX_BADPARAM, GfxTakeError().m_uCode);
    EXPECT_EQ(nullptr, GfxFrameAddChild(pChild, pChild));
    EXPECT_EQ(pRoot, GfxFrameGetRoot(pChild));
    EXPECT_EQ(2, GfxFrameCount(pRoot));
    GfxFrameDestroyHierarchy(pRoot);
    GfxTakeError();
}

namespace
{
// What the first slot destructor run by a hierarchy's destruction (A1's, of
// R{A{A1}, B}) does to the hierarchy, or with the lone frame P.
enum class EGfxTeardownAct
{
    TakeOutA,
    LinkPUnderA,
    LinkAUnderP,
    DestroyA,
    DestroyAAndBuildAnother, // a frame built at once, in A's storage if A was freed
    FreeA,                   // given back to the pool: its life ends, nothing else is undone
    FreeAAndBuildAnother,
    DestroyA1, // the frame being destructed
    DestroyTheHierarchyAgain,
    ReleaseA, // its slot destructors run by a release: the destruction under way runs them
    DestroyP,
};
struct SGfxTeardown
{
    EGfxTeardownAct m_eAct = EGfxTeardownAct::TakeOutA;
    GfxFrame* m_apFrames[5] = {};         // R, A, A1, B, P
    std::vector<GfxFrame*> m_vDestructed; // every slot destructor's frame, in order
    bool m_bActed = false;
    GfxFrame* m_pLinkAnswer = reinterpret_cast<GfxFrame*>(1);
    int m_iDestroyAnswer = -1;
    GfxFrame* m_pBuilt = nullptr;
    bool m_bBuiltInPlace = false;
    int m_iSeen = 0; // frames the destructors read below them and beside them
};
SGfxTeardown* s_pGfxTeardown = nullptr;

void* GfxTeardownDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxTeardown* p = s_pGfxTeardown;
    if (!p)
        return a_pObject;
    auto* const pFrame = static_cast<GfxFrame*>(a_pObject);
    p->m_vDestructed.push_back(pFrame);
    // Every destructor reads its children and its parent's: none of them is
    // a frame already freed.
    p->m_iSeen += GfxFrameCount(pFrame);
    if (auto* pParent = reinterpret_cast<GfxFrame*>(pFrame->m_oObject.m_pParent))
        p->m_iSeen += int(GfxChildren(pParent).size());
    if (p->m_bActed)
        return a_pObject;
    p->m_bActed = true;
    GfxFrame* const pR = p->m_apFrames[0];
    GfxFrame* const pA = p->m_apFrames[1];
    GfxFrame* const pA1 = p->m_apFrames[2];
    GfxFrame* const pP = p->m_apFrames[4];
    switch (p->m_eAct)
    {
    case EGfxTeardownAct::TakeOutA:
        p->m_pLinkAnswer = GfxFrameRemoveChild(pA);
        break;
    case EGfxTeardownAct::LinkPUnderA:
        p->m_pLinkAnswer = GfxFrameAddChild(pA, pP);
        break;
    case EGfxTeardownAct::LinkAUnderP:
        p->m_pLinkAnswer = GfxFrameAddChild(pP, pA);
        break;
    case EGfxTeardownAct::DestroyA:
        p->m_iDestroyAnswer = GfxFrameDestroy(pA);
        break;
    case EGfxTeardownAct::DestroyAAndBuildAnother:
        p->m_iDestroyAnswer = GfxFrameDestroy(pA);
        p->m_pBuilt = GfxFrameCreate();
        break;
    case EGfxTeardownAct::FreeA:
        GfxFrameFree(pA);
        break;
    case EGfxTeardownAct::FreeAAndBuildAnother:
        GfxFrameFree(pA);
        p->m_pBuilt = GfxFrameCreate();
        p->m_bBuiltInPlace = p->m_pBuilt == pA;
        break;
    case EGfxTeardownAct::DestroyA1:
        p->m_iDestroyAnswer = GfxFrameDestroy(pA1);
        break;
    case EGfxTeardownAct::DestroyTheHierarchyAgain:
        p->m_iDestroyAnswer = GfxFrameDestroyHierarchy(pR);
        break;
    case EGfxTeardownAct::ReleaseA:
        p->m_iDestroyAnswer = GfxFrameReleaseExtensions(pA);
        break;
    case EGfxTeardownAct::DestroyP:
        p->m_iDestroyAnswer = GfxFrameDestroy(pP);
        break;
    }
    return a_pObject;
}
// Plain free lists (each frame its own allocation, so ASan sees a freed one
// used) or pooled ones (a freed frame's storage is the next one made),
// installed after the engine's init made entries the plain way.
bool s_bGfxTeardownPooled = false;
GfxFreeList* GfxTeardownFreeEither(GfxFreeList* a_pList, void* a_pEntry)
{
    if (!GfxFreeListFreePooled(a_pList, a_pEntry))
        GfxFree(a_pEntry);
    return a_pList;
}
int GfxAttachTeardownAct()
{
    if (s_bGfxTeardownPooled)
    {
        g_pGfxEngine->m_pfnFreeListAlloc = &GfxFreeListAllocPooled;
        g_pGfxEngine->m_pfnFreeListFree = &GfxTeardownFreeEither;
    }
    return GfxFrameRegisterExtension(4, 0xF5, nullptr, &GfxTeardownDestruct, nullptr) >= 0 ? 1 : 0;
}
} // namespace

// A slot destructor run by a hierarchy's destruction can neither take a frame
// of it out, link one elsewhere or link a frame under one (null), nor destroy
// or release one again (0): each frame of the hierarchy is destructed and
// freed once, by the destruction under way, and a frame outside it (P, or one
// built then) is left alone or destroyed as asked. Every destructor reads the
// frames below and beside its own: none of them is freed.
TEST(GfxFrameTeardown, SlotDestructorsThatChangeTheHierarchyBeingDestroyed)
{
    for (const bool bPooled : {false, true})
    {
        s_bGfxTeardownPooled = bPooled;
        GfxStartedEngine oEngine(&GfxAttachTeardownAct);
        ASSERT_TRUE(oEngine.Started());
        using A = EGfxTeardownAct;
        struct SCase
        {
            const char* m_pszName;
            A m_eAct;
            bool m_bLink;  // else a destroy
            int m_iAnswer; // the destroy's (-1: none)
        };
        const SCase aCases[] = {
            {"take A out", A::TakeOutA, true, 0},
            {"link P under A", A::LinkPUnderA, true, 0},
            {"link A under P", A::LinkAUnderP, true, 0},
            {"destroy A", A::DestroyA, false, 0},
            {"destroy A and build another", A::DestroyAAndBuildAnother, false, 0},
            {"free A", A::FreeA, false, -1},
            {"free A and build another in its storage", A::FreeAAndBuildAnother, false, -1},
            {"destroy A1, being destructed", A::DestroyA1, false, 0},
            {"destroy the hierarchy again", A::DestroyTheHierarchyAgain, false, 0},
            {"release A's extensions", A::ReleaseA, false, 0},
            {"destroy P", A::DestroyP, false, 1},
        };
        for (const SCase& c : aCases)
        {
            SCOPED_TRACE(std::string(c.m_pszName) + (bPooled ? ", pooled" : ", plain"));
            SGfxTeardown oTeardown;
            oTeardown.m_eAct = c.m_eAct;
            GfxFrame* const pR = GfxFrameCreate();
            GfxFrame* const pA = GfxFrameCreate();
            GfxFrame* const pA1 = GfxFrameCreate();
            GfxFrame* const pB = GfxFrameCreate();
            GfxFrame* const pP = GfxFrameCreate();
            ASSERT_TRUE(pR && pA && pA1 && pB && pP);
            GfxFrameAddChild(pR, pA);
            GfxFrameAddChild(pR, pB);
            GfxFrameAddChild(pA, pA1);
            GfxFrame* const apFrames[] = {pR, pA, pA1, pB, pP};
            std::copy(std::begin(apFrames), std::end(apFrames), oTeardown.m_apFrames);

            s_pGfxTeardown = &oTeardown;
            EXPECT_EQ(1, GfxFrameDestroyHierarchy(pR));
            s_pGfxTeardown = nullptr;
            ASSERT_FALSE(oTeardown.m_vDestructed.empty());
            EXPECT_EQ(pA1, oTeardown.m_vDestructed.front()); // the case acts where it says
            if (c.m_bLink)
                EXPECT_EQ(nullptr, oTeardown.m_pLinkAnswer);
            else
                EXPECT_EQ(c.m_iAnswer, oTeardown.m_iDestroyAnswer);
            // R, A, A1 and B each once, children first; P when it was destroyed;
            // A not when it was freed (its life ended: passed over).
            std::vector<GfxFrame*> vExpected{pA1, pA, pB, pR};
            if (c.m_eAct == A::DestroyP)
                vExpected.insert(vExpected.begin() + 1, pP);
            if (c.m_eAct == A::FreeA || c.m_eAct == A::FreeAAndBuildAnother)
                vExpected.erase(vExpected.begin() + 1);
            if (c.m_eAct == A::FreeAAndBuildAnother && bPooled)
                EXPECT_TRUE(oTeardown.m_bBuiltInPlace); // the case is what it says
            EXPECT_EQ(vExpected, oTeardown.m_vDestructed);
            if (c.m_eAct != A::DestroyP)
            {
                EXPECT_EQ(pP, GfxFrameGetRoot(pP));
                EXPECT_EQ(1, GfxFrameCount(pP));
                EXPECT_EQ(1, GfxFrameDestroy(pP));
            }
            if (oTeardown.m_pBuilt)
            {
                EXPECT_EQ(oTeardown.m_pBuilt, GfxFrameGetRoot(oTeardown.m_pBuilt));
                EXPECT_EQ(1, GfxFrameDestroy(oTeardown.m_pBuilt));
            }
            EXPECT_TRUE(GfxDirtyRoots().empty());
            GfxTakeError();
        }
    }
    s_bGfxTeardownPooled = false;
}

namespace
{
// What a frame slot destructor does the first time it runs for F, the frame
// whose extensions are released, in R{F{C}} with the lone frame P.
enum class EGfxReleaseAct
{
    DestroyF,
    DeinitF,
    ReleaseFAgain,
    DestroyTheHierarchyOfF,
    DestroyTheHierarchyOfR,
    TakeFOut,
    LinkPUnderF,
    DestroyC, // a child destroyed: F stays
    DestroyR, // the parent destroyed: F is left a root
    DestroyCAndBuildAnother,
};
struct SGfxRelease
{
    EGfxReleaseAct m_eAct = EGfxReleaseAct::DestroyF;
    GfxFrame* m_apFrames[4] = {}; // R, F, C, P
    int m_iCallsOnF = 0;
    int m_iAnswer = -1;
    GfxFrame* m_pLinkAnswer = reinterpret_cast<GfxFrame*>(1);
    GfxFrame* m_pBuilt = nullptr;
};
SGfxRelease* s_pGfxRelease = nullptr;

void* GfxReleaseDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    SGfxRelease* p = s_pGfxRelease;
    if (!p || a_pObject != p->m_apFrames[1] || p->m_iCallsOnF++ > 0)
        return a_pObject;
    GfxFrame* const pR = p->m_apFrames[0];
    GfxFrame* const pF = p->m_apFrames[1];
    GfxFrame* const pC = p->m_apFrames[2];
    GfxFrame* const pP = p->m_apFrames[3];
    using A = EGfxReleaseAct;
    switch (p->m_eAct)
    {
    case A::DestroyF:
        p->m_iAnswer = GfxFrameDestroy(pF);
        break;
    case A::DeinitF:
        p->m_iAnswer = GfxFrameDeinit(pF);
        break;
    case A::ReleaseFAgain:
        p->m_iAnswer = GfxFrameReleaseExtensions(pF);
        break;
    case A::DestroyTheHierarchyOfF:
        p->m_iAnswer = GfxFrameDestroyHierarchy(pF);
        break;
    case A::DestroyTheHierarchyOfR:
        p->m_iAnswer = GfxFrameDestroyHierarchy(pR);
        break;
    case A::TakeFOut:
        p->m_pLinkAnswer = GfxFrameRemoveChild(pF);
        break;
    case A::LinkPUnderF:
        p->m_pLinkAnswer = GfxFrameAddChild(pF, pP);
        break;
    case A::DestroyC:
        p->m_iAnswer = GfxFrameDestroy(pC);
        break;
    case A::DestroyR:
        p->m_iAnswer = GfxFrameDestroy(pR);
        break;
    case A::DestroyCAndBuildAnother:
        p->m_iAnswer = GfxFrameDestroy(pC);
        p->m_pBuilt = GfxFrameCreate();
        break;
    }
    return a_pObject;
}
int GfxAttachReleaseAct()
{
    return GfxFrameRegisterExtension(4, 0xF6, nullptr, &GfxReleaseDestruct, nullptr) >= 0 ? 1 : 0;
}
} // namespace

// While a frame's extensions are released its slot destructors run once: a
// destructor cannot destroy, deinitialise or release it again, nor destroy a
// hierarchy holding it (0, nothing done); it may link, take out or destroy
// other frames, and the frame stays, to be destroyed after.
TEST(GfxFrameRelease, SlotDestructorsThatChangeTheFrameBeingReleased)
{
    GfxStartedEngine oEngine(&GfxAttachReleaseAct);
    ASSERT_TRUE(oEngine.Started());
    using A = EGfxReleaseAct;
    struct SCase
    {
        const char* m_pszName;
        A m_eAct;
        int m_iAnswer;   // the destroy's or release's (-1: a link act)
        bool m_bFIsRoot; // after the release
        std::int32_t m_iFCount;
    };
    const SCase aCases[] = {
        {"destroy F", A::DestroyF, 0, false, 2},
        {"deinit F", A::DeinitF, 0, false, 2},
        {"release F again", A::ReleaseFAgain, 0, false, 2},
        {"destroy the hierarchy of F", A::DestroyTheHierarchyOfF, 0, false, 2},
        {"destroy the hierarchy of R", A::DestroyTheHierarchyOfR, 0, false, 2},
        {"take F out", A::TakeFOut, -1, true, 2},
        {"link P under F", A::LinkPUnderF, -1, false, 3},
        {"destroy C", A::DestroyC, 1, false, 1},
        {"destroy R", A::DestroyR, 1, true, 2},
        {"destroy C and build another", A::DestroyCAndBuildAnother, 1, false, 1},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        SGfxRelease oRelease;
        oRelease.m_eAct = c.m_eAct;
        GfxFrame* const pR = GfxFrameCreate();
        GfxFrame* const pF = GfxFrameCreate();
        GfxFrame* const pC = GfxFrameCreate();
        GfxFrame* const pP = GfxFrameCreate();
        ASSERT_TRUE(pR && pF && pC && pP);
        GfxFrameAddChild(pR, pF);
        GfxFrameAddChild(pF, pC);
        GfxFrame* const apFrames[] = {pR, pF, pC, pP};
        std::copy(std::begin(apFrames), std::end(apFrames), oRelease.m_apFrames);

        s_pGfxRelease = &oRelease;
        EXPECT_EQ(1, GfxFrameReleaseExtensions(pF));
        s_pGfxRelease = nullptr;
        EXPECT_EQ(1, oRelease.m_iCallsOnF);
        if (c.m_iAnswer >= 0)
            EXPECT_EQ(c.m_iAnswer, oRelease.m_iAnswer);
        else
            EXPECT_NE(nullptr, oRelease.m_pLinkAnswer);
        EXPECT_EQ(c.m_bFIsRoot, GfxFrameGetRoot(pF) == pF);
        EXPECT_EQ(c.m_iFCount, GfxFrameCount(pF));

        // Each frame left is destroyed once.
        const bool bRGone = c.m_eAct == A::DestroyR;
        if (!bRGone)
            EXPECT_EQ(1, GfxFrameDestroyHierarchy(pR));
        if (bRGone || c.m_eAct == A::TakeFOut)
            EXPECT_EQ(1, GfxFrameDestroyHierarchy(pF));
        if (c.m_eAct != A::LinkPUnderF)
            EXPECT_EQ(1, GfxFrameDestroy(pP));
        if (oRelease.m_pBuilt)
        {
            EXPECT_EQ(oRelease.m_pBuilt, GfxFrameGetRoot(oRelease.m_pBuilt));
            EXPECT_EQ(1, GfxFrameDestroy(oRelease.m_pBuilt));
        }
        EXPECT_TRUE(GfxDirtyRoots().empty());
        GfxTakeError();
    }
}

namespace
{
// What each frame slot destructor run by a hierarchy's destruction sees of
// the frames around its frame, through the for-all walk.
struct SGfxTeardownView
{
    GfxFrame* m_pFrame = nullptr;
    std::vector<GfxFrame*> m_vChildren;
    std::vector<GfxFrame*> m_vSiblings; // its parent's children, itself among them
};
std::vector<SGfxTeardownView>* s_pGfxTeardownViews = nullptr;

GfxFrame* GfxCollectChild(GfxFrame* a_pChild, void* a_pData)
{
    static_cast<std::vector<GfxFrame*>*>(a_pData)->push_back(a_pChild);
    return a_pChild;
}
void* GfxTeardownViewDestruct(void* a_pObject, std::int32_t, std::int32_t)
{
    if (!s_pGfxTeardownViews)
        return a_pObject;
    SGfxTeardownView oView;
    oView.m_pFrame = static_cast<GfxFrame*>(a_pObject);
    EXPECT_NE(nullptr, GfxFrameForAllChildren(oView.m_pFrame, &GfxCollectChild, &oView.m_vChildren));
    if (auto* pParent = reinterpret_cast<GfxFrame*>(oView.m_pFrame->m_oObject.m_pParent))
        EXPECT_NE(nullptr, GfxFrameForAllChildren(pParent, &GfxCollectChild, &oView.m_vSiblings));
    s_pGfxTeardownViews->push_back(oView);
    return a_pObject;
}
int GfxAttachTeardownView()
{
    return GfxFrameRegisterExtension(4, 0xF4, nullptr, &GfxTeardownViewDestruct, nullptr) >= 0 ? 1 : 0;
}
} // namespace

// A hierarchy's destruction frees children before their parents, and a
// sibling later in its parent's list before the one ahead of it: each frame's
// slot destructor sees its parent and the siblings ahead of it, and neither a
// child nor a later sibling (all freed already).
TEST(GfxFrameTeardown, EachSlotDestructorSeesOnlyTheFramesNotFreedYet)
{
    GfxStartedEngine oEngine(&GfxAttachTeardownView);
    ASSERT_TRUE(oEngine.Started());
    GfxFrame* const pR = GfxFrameCreate();
    GfxFrame* const pA = GfxFrameCreate();
    GfxFrame* const pA1 = GfxFrameCreate();
    GfxFrame* const pA2 = GfxFrameCreate();
    GfxFrame* const pB = GfxFrameCreate();
    ASSERT_TRUE(pR && pA && pA1 && pA2 && pB);
    GfxFrameAddChild(pR, pA);
    GfxFrameAddChild(pR, pB);
    GfxFrameAddChild(pA, pA1);
    GfxFrameAddChild(pA, pA2);
    ASSERT_EQ((std::vector<GfxFrame*>{pB, pA}), GfxChildren(pR)); // a child is linked at the front
    ASSERT_EQ((std::vector<GfxFrame*>{pA2, pA1}), GfxChildren(pA));

    std::vector<SGfxTeardownView> vViews;
    s_pGfxTeardownViews = &vViews;
    EXPECT_EQ(1, GfxFrameDestroyHierarchy(pR));
    s_pGfxTeardownViews = nullptr;

    using V = std::vector<GfxFrame*>;
    struct SSeen
    {
        GfxFrame* m_pFrame;
        V m_vChildren;
        V m_vSiblings;
    };
    const SSeen aExpected[] = {
        {pA1, {}, {pA2, pA1}}, {pA2, {}, {pA2}}, {pA, {}, {pB, pA}}, {pB, {}, {pB}}, {pR, {}, {}},
    };
    ASSERT_EQ(std::size(aExpected), vViews.size());
    for (std::size_t u = 0; u < vViews.size(); ++u)
    {
        SCOPED_TRACE(u);
        EXPECT_EQ(aExpected[u].m_pFrame, vViews[u].m_pFrame);
        EXPECT_EQ(aExpected[u].m_vChildren, vViews[u].m_vChildren);
        EXPECT_EQ(aExpected[u].m_vSiblings, vViews[u].m_vSiblings);
    }
}

namespace
{
// What the middle one of three frame slot destructors does to the frame it
// tears down (F), once. The others write their slot, so one run over freed
// storage is seen.
enum class EGfxFrameEndAct
{
    Nothing,
    Frees,    // GfxFrameFree
    Destroys, // GfxFrameDestroy, nested
};
EGfxFrameEndAct s_eGfxFrameEndAct = EGfxFrameEndAct::Nothing;
GfxFrame* s_pGfxFrameEnding = nullptr;
std::vector<int> s_viGfxFrameEndCalls;

template <int Index>
void* GfxFrameEndDestruct(void* a_pObject, std::int32_t a_iOffset, std::int32_t a_iSize)
{
    if (a_pObject != s_pGfxFrameEnding)
        return a_pObject;
    s_viGfxFrameEndCalls.push_back(Index);
    std::memset(static_cast<std::uint8_t*>(a_pObject) + a_iOffset, 0, std::size_t(a_iSize));
    if (Index == 2 && s_eGfxFrameEndAct != EGfxFrameEndAct::Nothing)
    {
        auto* pFrame = static_cast<GfxFrame*>(a_pObject);
        const EGfxFrameEndAct eAct = std::exchange(s_eGfxFrameEndAct, EGfxFrameEndAct::Nothing);
        if (eAct == EGfxFrameEndAct::Frees)
            GfxFrameFree(pFrame);
        else
            GfxFrameDestroy(pFrame);
    }
    return a_pObject;
}
int GfxAttachFrameEnd()
{
    return GfxFrameRegisterExtension(4, 0xF5, nullptr, &GfxFrameEndDestruct<1>, nullptr) >= 0
               && GfxFrameRegisterExtension(4, 0xF6, nullptr, &GfxFrameEndDestruct<2>, nullptr) >= 0
               && GfxFrameRegisterExtension(4, 0xF7, nullptr, &GfxFrameEndDestruct<3>, nullptr) >= 0
           ? 1
           : 0;
}
} // namespace

// A slot destructor that frees the frame it tears down, or destroys it
// again, ends that frame's teardown: the slots left are not called over the
// freed storage and the frame is not freed again, whether the frame is
// destroyed alone, with its hierarchy (the root goes on after it) or has
// its extensions released. A destruction asked of a frame of a hierarchy
// being destroyed, or of one whose extensions are being released, is
// refused: the call under way goes on and the frame's slots run once.
TEST(GfxFrameTeardown, ASlotDestructorThatFreesTheFrameEndsItsTeardown)
{
    GfxStartedEngine oEngine(&GfxAttachFrameEnd);
    ASSERT_TRUE(oEngine.Started());
    enum class EHow
    {
        Destroy,
        DestroyHierarchy,
        ReleaseExtensions,
    };
    struct SCase
    {
        const char* m_pszName;
        EHow m_eHow;
        EGfxFrameEndAct m_eAct;
        std::vector<int> m_viCalls;
    };
    const SCase aCases[] = {
        {"destroy, nothing", EHow::Destroy, EGfxFrameEndAct::Nothing, {3, 2, 1}},
        {"destroy, frees it", EHow::Destroy, EGfxFrameEndAct::Frees, {3, 2}},
        {"destroy, destroys it", EHow::Destroy, EGfxFrameEndAct::Destroys, {3, 2, 3, 2, 1}},
        {"hierarchy, nothing", EHow::DestroyHierarchy, EGfxFrameEndAct::Nothing, {3, 2, 1}},
        {"hierarchy, frees it", EHow::DestroyHierarchy, EGfxFrameEndAct::Frees, {3, 2}},
        {"hierarchy, destroys it", EHow::DestroyHierarchy, EGfxFrameEndAct::Destroys, {3, 2, 1}},
        {"release, nothing", EHow::ReleaseExtensions, EGfxFrameEndAct::Nothing, {3, 2, 1}},
        {"release, frees it", EHow::ReleaseExtensions, EGfxFrameEndAct::Frees, {3, 2}},
        {"release, destroys it", EHow::ReleaseExtensions, EGfxFrameEndAct::Destroys, {3, 2, 1}},
    };
    for (const SCase& c : aCases)
    {
        SCOPED_TRACE(c.m_pszName);
        GfxFrame* pRoot = GfxFrameCreate();
        GfxFrame* pFrame = GfxFrameCreate();
        ASSERT_NE(nullptr, pRoot);
        ASSERT_NE(nullptr, pFrame);
        GfxFrameAddChild(pRoot, pFrame);
        s_pGfxFrameEnding = pFrame;
        s_eGfxFrameEndAct = c.m_eAct;
        s_viGfxFrameEndCalls.clear();
        switch (c.m_eHow)
        {
        case EHow::Destroy: EXPECT_EQ(1, GfxFrameDestroy(pFrame)); break;
        case EHow::DestroyHierarchy: EXPECT_EQ(1, GfxFrameDestroyHierarchy(pRoot)); break;
        case EHow::ReleaseExtensions: GfxFrameReleaseExtensions(pFrame); break;
        }
        EXPECT_EQ(c.m_viCalls, s_viGfxFrameEndCalls);
        s_eGfxFrameEndAct = EGfxFrameEndAct::Nothing;
        const bool bFrameLeft = c.m_eHow == EHow::ReleaseExtensions && c.m_eAct != EGfxFrameEndAct::Frees;
        s_pGfxFrameEnding = nullptr;
        if (bFrameLeft)
            EXPECT_EQ(1, GfxFrameDestroy(pFrame));
        if (c.m_eHow != EHow::DestroyHierarchy)
        {
            // The root still stands; a freed child was left named by it.
            if (c.m_eAct == EGfxFrameEndAct::Frees)
                pRoot->m_pChild = nullptr;
            EXPECT_EQ(nullptr, pRoot->m_pChild);
            EXPECT_EQ(1, GfxFrameDestroy(pRoot));
        }
    }
}
