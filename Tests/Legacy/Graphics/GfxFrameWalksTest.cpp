/*
 * Runs the child walk, the object walk and the dirty pass of frames while the called code unlinks,
 * destroys, rebuilds or adds what is being traversed. For the walks, each table case builds an
 * owner with three members; the first callback performs the case's act and later ones just record
 * an index. A second walk, started with the act marked as done, records the list the change left,
 * and both records are compared with the table. The dirty pass uses a sync hook without user data,
 * which finds the test's state through a global pointer.
 */
#include "Legacy/Graphics/Frames/GfxFrame.h"

#include "GfxTestEngine.h"
#include "GfxWalkCases.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

// The frame's for-all walks and the dirty pass, with callbacks and sync hooks
// that change what is walked.

namespace
{
// The children walk: a parent and three children, first to last 0, 1, 2.
struct SGfxChildWalk
{
    const SGfxWalkCase* m_pCase = nullptr;
    GfxFrame* m_pParent = nullptr;
    std::vector<GfxFrame*> m_vpChildren; // by index; null once destroyed
    std::vector<int> m_viVisited; // at each visit: the index, -1 for one linked meanwhile
    std::size_t m_uInner = 0;
    // Makes the act a one-time event. The test presets it to true before the second walk, which
    // then records without changing anything.
    bool m_bActed = false;

    // Compares addresses without reading through them, so it can be asked about a frame whatever
    // its state. A destroyed child's slot is null, so a frame built at the same address is not
    // mistaken for it and gives -1, as does any frame stored from index 3 on.
    int IndexOf(const void* a_pChild) const
    {
        for (std::size_t u = 0; u < 3; ++u)
            if (m_vpChildren[u] == a_pChild)
                return int(u);
        return -1;
    }
};

GfxFrame* GfxCountChild(GfxFrame* a_pChild, void* a_pData)
{
    ++static_cast<SGfxChildWalk*>(a_pData)->m_uInner;
    return a_pChild;
}

// The visit is recorded before the act because the act may destroy a_pChild. The first call is
// expected to come for child 0: RemoveSelf clears slot 0, and the acts on the next one use slot 1.
GfxFrame* GfxActOnChild(GfxFrame* a_pChild, void* a_pData)
{
    auto& rWalk = *static_cast<SGfxChildWalk*>(a_pData);
    rWalk.m_viVisited.push_back(rWalk.IndexOf(a_pChild));
    if (rWalk.m_bActed)
        return a_pChild;
    rWalk.m_bActed = true;
    GfxFrame* pNext = rWalk.m_vpChildren[1];
    switch (rWalk.m_pCase->m_eAct)
    {
    case EGfxWalkAct::Nothing:
        break;
    case EGfxWalkAct::RemoveSelf:
        GfxFrameRemoveChild(a_pChild);
        GfxFrameDestroy(a_pChild);
        rWalk.m_vpChildren[0] = nullptr;
        break;
    case EGfxWalkAct::RemoveNext:
        GfxFrameRemoveChild(pNext);
        GfxFrameDestroy(pNext);
        rWalk.m_vpChildren[1] = nullptr;
        break;
    case EGfxWalkAct::DestroyNext:
        GfxFrameDestroy(pNext);
        rWalk.m_vpChildren[1] = nullptr;
        break;
    case EGfxWalkAct::RebuildNext:
    {
        GfxFrameDestroy(pNext);
        rWalk.m_vpChildren[1] = nullptr;
        // Created straight after the destruction so that the pool can hand the same storage back.
        // The frame goes into a new slot, 3, while slot 1 stays null, which makes IndexOf report
        // it as -1.
        GfxFrame* pBuilt = GfxFrameCreate();
        GfxFrameAddChild(rWalk.m_pParent, pBuilt);
        rWalk.m_vpChildren.push_back(pBuilt);
        break;
    }
    // Same frame, same slot, new place: adding links at the front, so 0, 1, 2 becomes 1, 0, 2 for
    // the next walk.
    case EGfxWalkAct::RelinkNext:
        GfxFrameRemoveChild(pNext);
        GfxFrameAddChild(rWalk.m_pParent, pNext);
        break;
    case EGfxWalkAct::AddOne:
        rWalk.m_vpChildren.push_back(GfxFrameCreate());
        GfxFrameAddChild(rWalk.m_pParent, rWalk.m_vpChildren.back());
        break;
    // A nested walk over the same parent must see all three children and leave the outer walk's
    // position alone. It uses the counting callback, so m_viVisited gets no entries from it.
    case EGfxWalkAct::WalkAgain:
        EXPECT_EQ(rWalk.m_pParent, GfxFrameForAllChildren(rWalk.m_pParent, &GfxCountChild, &rWalk));
        EXPECT_EQ(3u, rWalk.m_uInner);
        break;
    case EGfxWalkAct::DestroyOwner:
        // Destroys the parent alone; the three children stay alive in their slots, and the test
        // destroys them one by one. The null left in m_pParent is also the answer the test then
        // expects from the walk.
        GfxFrameDestroy(rWalk.m_pParent);
        rWalk.m_pParent = nullptr;
        break;
    case EGfxWalkAct::Stop:
        return nullptr;
    }
    return a_pChild;
}

// The objects walk: a frame and three attached objects the test owns, first
// to last 0, 1, 2 (a "destroyed" one is ended and built again only when the
// case builds another in its storage).
struct SGfxObjectWalk
{
    const SGfxWalkCase* m_pCase = nullptr;
    GfxFrame* m_pFrame = nullptr;
    std::vector<std::unique_ptr<GfxFramedObject>> m_vpObjects;
    std::vector<bool> m_vbAlive;
    bool m_bRebuilt = false; // the storage of 1 holds another object
    std::vector<int> m_viVisited;
    std::size_t m_uInner = 0;
    bool m_bActed = false;

    GfxFramedObject* Add()
    {
        m_vpObjects.push_back(std::make_unique<GfxFramedObject>());
        m_vbAlive.push_back(true);
        GfxFramedObject* pObject = m_vpObjects.back().get();
        GfxLinkInit(&pObject->m_oLink);
        return pObject;
    }
    // An address is not enough here, since a rebuilt object 1 stands at exactly the old one's
    // address; m_bRebuilt turns that match into -1.
    int IndexOf(const void* a_pObject) const
    {
        for (std::size_t u = 0; u < 3; ++u)
            if (m_vbAlive[u] && m_vpObjects[u].get() == a_pObject)
                return u == 1 && m_bRebuilt ? -1 : int(u);
        return -1;
    }
    // Detaches first, because the link that sits in the frame's list is part of the object about
    // to end. The storage is kept, so a later object can be built at the same address.
    void End(std::size_t a_uIndex)
    {
        GfxObjectSetFrame(m_vpObjects[a_uIndex].get(), nullptr);
        m_vpObjects[a_uIndex]->~GfxFramedObject();
        m_vbAlive[a_uIndex] = false;
    }
    void DetachAll()
    {
        for (std::size_t u = 0; u < m_vpObjects.size(); ++u)
            if (m_vbAlive[u])
                GfxObjectSetFrame(m_vpObjects[u].get(), nullptr);
    }
    ~SGfxObjectWalk()
    {
        // Refills ended slots before the members are destroyed; without it, slot 0 after
        // RemoveSelf would have its destructor run twice on one object.
        for (std::size_t u = 0; u < m_vpObjects.size(); ++u)
            if (!m_vbAlive[u])
                new (m_vpObjects[u].get()) GfxFramedObject{}; // unique_ptr ends it again
    }
};

GfxFramedObject* GfxCountObject(GfxFramedObject* a_pObject, void* a_pData)
{
    ++static_cast<SGfxObjectWalk*>(a_pData)->m_uInner;
    return a_pObject;
}

GfxFramedObject* GfxActOnObject(GfxFramedObject* a_pObject, void* a_pData)
{
    auto& rWalk = *static_cast<SGfxObjectWalk*>(a_pData);
    rWalk.m_viVisited.push_back(rWalk.IndexOf(a_pObject));
    if (rWalk.m_bActed)
        return a_pObject;
    rWalk.m_bActed = true;
    GfxFramedObject* pNext = rWalk.m_vpObjects[1].get();
    switch (rWalk.m_pCase->m_eAct)
    {
    case EGfxWalkAct::Nothing:
        break;
    case EGfxWalkAct::RemoveSelf:
        rWalk.End(0);
        break;
    case EGfxWalkAct::RemoveNext:
        GfxObjectSetFrame(pNext, nullptr);
        break;
    case EGfxWalkAct::DestroyNext:
        rWalk.End(1);
        break;
    case EGfxWalkAct::RebuildNext:
        rWalk.End(1);
        // Placement new guarantees the same address, which the frame case leaves to the pool. The
        // new object needs its own link set up before it can be attached.
        new (pNext) GfxFramedObject{};
        GfxLinkInit(&pNext->m_oLink);
        rWalk.m_vbAlive[1] = true;
        rWalk.m_bRebuilt = true;
        GfxObjectSetFrame(pNext, rWalk.m_pFrame);
        break;
    case EGfxWalkAct::RelinkNext:
        GfxObjectSetFrame(pNext, nullptr);
        GfxObjectSetFrame(pNext, rWalk.m_pFrame);
        break;
    case EGfxWalkAct::AddOne:
        GfxObjectSetFrame(rWalk.Add(), rWalk.m_pFrame);
        break;
    case EGfxWalkAct::WalkAgain:
        EXPECT_EQ(rWalk.m_pFrame, GfxFrameForAllObjects(rWalk.m_pFrame, &GfxCountObject, &rWalk));
        EXPECT_EQ(3u, rWalk.m_uInner);
        break;
    case EGfxWalkAct::DestroyOwner:
        // The test owns the objects, so they are let go before the frame disappears and none keeps
        // a link to it.
        rWalk.DetachAll();
        GfxFrameDestroy(rWalk.m_pFrame);
        rWalk.m_pFrame = nullptr;
        break;
    case EGfxWalkAct::Stop:
        return nullptr;
    }
    return a_pObject;
}
} // namespace

class GfxFrameWalksTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_oEngine.Started()); }
    GfxStartedEngine m_oEngine;
};

TEST_F(GfxFrameWalksTest, TheChildrenWalkSurvivesCallbacksThatChangeTheChildren)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        SGfxChildWalk oWalk;
        oWalk.m_pCase = &rCase;
        oWalk.m_pParent = GfxFrameCreate();
        oWalk.m_vpChildren = {GfxFrameCreate(), GfxFrameCreate(), GfxFrameCreate()};
        // Adding links at the front, so the children go in from last to first to give 0, 1, 2.
        for (int i = 2; i >= 0; --i)
            GfxFrameAddChild(oWalk.m_pParent, oWalk.m_vpChildren[std::size_t(i)]);
        GfxFrame* pAnswer = GfxFrameForAllChildren(oWalk.m_pParent, &GfxActOnChild, &oWalk);
        EXPECT_EQ(oWalk.m_pParent, pAnswer); // null once the owner went
        // A frame built in a destroyed one's storage (the pool gives it back
        // first) is another one: not reached.
        EXPECT_EQ(rCase.m_viVisited, oWalk.m_viVisited);
        if (!oWalk.m_pParent)
        {
            for (GfxFrame* pChild : oWalk.m_vpChildren)
            {
                EXPECT_EQ(nullptr, pChild->m_oObject.m_pParent);
                GfxFrameDestroy(pChild);
            }
            continue;
        }
        // The next walk reaches what is linked now, in list order.
        oWalk.m_viVisited.clear();
        oWalk.m_bActed = true;
        EXPECT_EQ(oWalk.m_pParent, GfxFrameForAllChildren(oWalk.m_pParent, &GfxActOnChild, &oWalk));
        EXPECT_EQ(rCase.m_viNextWalk, oWalk.m_viVisited);
        // The children still alive are all linked below the parent in each case that gets here, so
        // one call frees them all.
        GfxFrameDestroyHierarchy(oWalk.m_pParent);
    }
}

TEST_F(GfxFrameWalksTest, TheObjectsWalkSurvivesCallbacksThatChangeTheObjects)
{
    for (const SGfxWalkCase& rCase : GfxWalkCases())
    {
        SCOPED_TRACE(rCase.m_pszName);
        SGfxObjectWalk oWalk;
        oWalk.m_pCase = &rCase;
        oWalk.m_pFrame = GfxFrameCreate();
        for (int i = 0; i < 3; ++i)
            oWalk.Add();
        for (int i = 2; i >= 0; --i)
            GfxObjectSetFrame(oWalk.m_vpObjects[std::size_t(i)].get(), oWalk.m_pFrame);
        GfxFrame* pAnswer = GfxFrameForAllObjects(oWalk.m_pFrame, &GfxActOnObject, &oWalk);
        EXPECT_EQ(oWalk.m_pFrame, pAnswer);
        EXPECT_EQ(rCase.m_viVisited, oWalk.m_viVisited);
        if (!oWalk.m_pFrame)
            continue;
        oWalk.m_viVisited.clear();
        oWalk.m_bActed = true;
        EXPECT_EQ(oWalk.m_pFrame, GfxFrameForAllObjects(oWalk.m_pFrame, &GfxActOnObject, &oWalk));
        EXPECT_EQ(rCase.m_viNextWalk, oWalk.m_viVisited);
        oWalk.DetachAll();
        GfxFrameDestroy(oWalk.m_pFrame);
    }
}

namespace
{
enum class EGfxSyncAct
{
    Nothing,
    DestroyOwnFrame,
    DestroyStackedSibling, // a frame the pass holds to visit later
    RebuildStackedSibling, // the same, another frame built in its storage and linked
    LinkChild,
    DestroyRoot,
};

// A hierarchy R (A (A0), B) and a second dirty root Q, one object on each
// frame; the hook of A0's object acts once, the first time it is called.
struct SGfxSyncPass
{
    EGfxSyncAct m_eAct = EGfxSyncAct::Nothing;
    struct SNode
    {
        GfxFrame* m_pFrame = nullptr;
        std::unique_ptr<GfxFramedObject> m_pObject;
        int m_iSyncs = 0;
        GfxVector3 m_vWorld{}; // where the frame must stand after the passes
    };
    std::vector<SNode> m_vNodes; // R, A, A0, B, Q, then any linked by the hook
    bool m_bActed = false;

    // Creates an unlinked frame moved by a_vAt with one hooked object on it; the caller links it.
    // a_vWorld is the sum of the translations from the root down: for A0, (1,0,0) + (0,1,0) +
    // (0,0,1) gives (1,1,1). The nodes may move in memory as the vector grows, so callers keep the
    // returned index rather than a reference.
    std::size_t Add(GfxVector3 a_vAt, GfxVector3 a_vWorld)
    {
        SNode oNode;
        oNode.m_pFrame = GfxFrameCreate();
        GfxFrameTranslate(oNode.m_pFrame, &a_vAt);
        oNode.m_pObject = std::make_unique<GfxFramedObject>();
        GfxLinkInit(&oNode.m_pObject->m_oLink);
        oNode.m_pObject->m_pfnSync = &Hook;
        oNode.m_vWorld = a_vWorld;
        GfxObjectSetFrame(oNode.m_pObject.get(), oNode.m_pFrame);
        m_vNodes.push_back(std::move(oNode));
        return m_vNodes.size() - 1;
    }
    void Destroy(std::size_t a_uNode)
    {
        GfxObjectSetFrame(m_vNodes[a_uNode].m_pObject.get(), nullptr);
        GfxFrameDestroy(m_vNodes[a_uNode].m_pFrame);
        m_vNodes[a_uNode].m_pFrame = nullptr;
    }
    static void* Hook(GfxFramedObject* a_pObject);
};

SGfxSyncPass* g_pGfxSyncPass = nullptr;

// Finds the node by its object's address; the loop has no end test, so each object with this hook
// must be in m_vNodes. Every call is counted, but the acts wait for node 2, which is A0.
void* SGfxSyncPass::Hook(GfxFramedObject* a_pObject)
{
    SGfxSyncPass& rPass = *g_pGfxSyncPass;
    std::size_t uNode = 0;
    while (rPass.m_vNodes[uNode].m_pObject.get() != a_pObject)
        ++uNode;
    ++rPass.m_vNodes[uNode].m_iSyncs;
    if (uNode != 2 || rPass.m_bActed)
        return a_pObject;
    rPass.m_bActed = true;
    switch (rPass.m_eAct)
    {
    case EGfxSyncAct::Nothing:
        break;
    case EGfxSyncAct::DestroyOwnFrame:
        rPass.Destroy(2);
        break;
    case EGfxSyncAct::DestroyStackedSibling:
        rPass.Destroy(3);
        break;
    case EGfxSyncAct::RebuildStackedSibling:
    {
        rPass.Destroy(3);
        // Takes a new node, 5, and leaves node 3 without a frame. Below R at (1,0,0) the local
        // (0,5,0) must end at (1,5,0).
        const std::size_t uBuilt = rPass.Add({0, 5, 0}, {1, 5, 0});
        GfxFrameAddChild(rPass.m_vNodes[0].m_pFrame, rPass.m_vNodes[uBuilt].m_pFrame);
        break;
    }
    case EGfxSyncAct::LinkChild:
    {
        const std::size_t uLinked = rPass.Add({0, 0, 3}, {1, 1, 4});
        GfxFrameAddChild(rPass.m_vNodes[2].m_pFrame, rPass.m_vNodes[uLinked].m_pFrame);
        break;
    }
    // Nodes 0 to 3 are the whole hierarchy of R. Q, node 4, is left alone and must still be synced
    // by the running pass.
    case EGfxSyncAct::DestroyRoot:
        for (std::size_t u = 0; u < 4; ++u)
            GfxObjectSetFrame(rPass.m_vNodes[u].m_pObject.get(), nullptr);
        GfxFrameDestroyHierarchy(rPass.m_vNodes[0].m_pFrame);
        for (std::size_t u = 0; u < 4; ++u)
            rPass.m_vNodes[u].m_pFrame = nullptr;
        break;
    }
    return a_pObject;
}
} // namespace

TEST_F(GfxFrameWalksTest, TheDirtyPassSurvivesSyncHooksThatChangeTheHierarchy)
{
    const struct
    {
        const char* m_pszName;
        EGfxSyncAct m_eAct;
    } aCases[] = {
        {"nothing", EGfxSyncAct::Nothing},
        {"destroy its own frame", EGfxSyncAct::DestroyOwnFrame},
        {"destroy a frame the pass holds", EGfxSyncAct::DestroyStackedSibling},
        {"destroy a frame the pass holds and build one in its storage", EGfxSyncAct::RebuildStackedSibling},
        {"link a child", EGfxSyncAct::LinkChild},
        {"destroy the hierarchy", EGfxSyncAct::DestroyRoot},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszName);
        SGfxSyncPass oPass;
        oPass.m_eAct = rCase.m_eAct;
        g_pGfxSyncPass = &oPass;
        oPass.Add({1, 0, 0}, {1, 0, 0}); // R
        oPass.Add({0, 1, 0}, {1, 1, 0}); // A
        oPass.Add({0, 0, 1}, {1, 1, 1}); // A0
        oPass.Add({0, 2, 0}, {1, 2, 0}); // B
        oPass.Add({7, 0, 0}, {7, 0, 0}); // Q
        // B is linked before A, which puts A first in R's list and leaves B waiting while the hook
        // of A0 runs.
        GfxFrameAddChild(oPass.m_vNodes[0].m_pFrame, oPass.m_vNodes[3].m_pFrame);
        GfxFrameAddChild(oPass.m_vNodes[0].m_pFrame, oPass.m_vNodes[1].m_pFrame);
        GfxFrameAddChild(oPass.m_vNodes[1].m_pFrame, oPass.m_vNodes[2].m_pFrame);
        ASSERT_EQ(1, GfxFrameSyncDirty());
        ASSERT_TRUE(oPass.m_bActed);
        // The other root is brought up to date in the same pass.
        EXPECT_EQ(1, oPass.m_vNodes[4].m_iSyncs);
        // A frame the hook linked, or what its change left, waits at most a pass.
        ASSERT_EQ(1, GfxFrameSyncDirty());
        for (const SGfxSyncPass::SNode& rNode : oPass.m_vNodes)
        {
            if (!rNode.m_pFrame)
                continue;
            EXPECT_LE(1, rNode.m_iSyncs);
            EXPECT_EQ(0, GfxFrameIsDirty(rNode.m_pFrame));
            EXPECT_EQ(rNode.m_vWorld.x, rNode.m_pFrame->m_oWorld.m_vPos.x);
            EXPECT_EQ(rNode.m_vWorld.y, rNode.m_pFrame->m_oWorld.m_vPos.y);
            EXPECT_EQ(rNode.m_vWorld.z, rNode.m_pFrame->m_oWorld.m_vPos.z);
        }
        // Nothing the pass did twice: one sync a pass, the hook's change aside.
        if (rCase.m_eAct == EGfxSyncAct::Nothing)
            for (const SGfxSyncPass::SNode& rNode : oPass.m_vNodes)
                EXPECT_EQ(1, rNode.m_iSyncs);
        // Objects let go of the frames first; a frame the hook linked goes with R's hierarchy,
        // while Q is a root of its own and needs its own call.
        for (SGfxSyncPass::SNode& rNode : oPass.m_vNodes)
            GfxObjectSetFrame(rNode.m_pObject.get(), nullptr);
        if (oPass.m_vNodes[0].m_pFrame)
            GfxFrameDestroyHierarchy(oPass.m_vNodes[0].m_pFrame);
        GfxFrameDestroyHierarchy(oPass.m_vNodes[4].m_pFrame);
        g_pGfxSyncPass = nullptr;
    }
}
