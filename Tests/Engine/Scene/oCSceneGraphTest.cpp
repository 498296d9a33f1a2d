/*
 * Google Test cases that build small scene graphs, edit them, run a step and compare the result
 * with values worked out by hand. An edit marks a node dirty and queues its top-level ancestor in
 * the graph's pending list; Run then recomputes the queued branches, applies visibility switches
 * requested by other threads and empties both queues. Nodes and objects come from new and pass to
 * the graph or node that takes them, so a test deletes by hand just what it has removed, detached
 * or kept outside. The helper classes report through pointers to counters or logs in the test
 * body, which must outlive the helpers. The later cases drive the task sets directly and end
 * graphs while nodes, refs and handlers are still attached.
 */
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCNodeListUpdaterTaskSet.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oCTGraphNodeRef.h"
#include "Engine/Scene/oSceneInserterTaskSets.h"

#include "Kernel/Memory/oSNodePool.h"
#include "Kernel/Threads/oThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

namespace
{
// A basic node that counts its transform updates and its destruction.
class oCSgCountingNode : public oCBasic3dGraphNode
{
public:
    // A null pointer turns the counting of destructions off. Otherwise the int must outlive the
    // node, because the destructor writes through it; the tests declare their counters ahead of
    // the graph for that reason.
    explicit oCSgCountingNode(int* a_piDeleted = nullptr) : m_piDeleted(a_piDeleted) {}
    ~oCSgCountingNode() override
    {
        if (m_piDeleted)
            ++*m_piDeleted;
    }
    // Counts the call and then forwards to the base, so the world transform is still computed and
    // a test can check values and counts on the same node.
    void UpdateWorldTransform() override
    {
        ++m_iUpdates;
        oCBasic3dGraphNode::UpdateWorldTransform();
    }
    int m_iUpdates = 0;
    int* m_piDeleted;
};

// An object of a chosen class identifier that counts its destruction.
class oCSgObject : public oI3dObject
{
public:
    // The default identifier 5803 maps to visible list 2, so tests that take the default look for
    // their objects in GetVisibleList(2).
    explicit oCSgObject(uint32_t a_uClass = 5803, int* a_piDeleted = nullptr)
        : m_uClass(a_uClass), m_piDeleted(a_piDeleted)
    {
    }
    // Runs before the base destructor, so the count is already raised when the base takes the
    // object out of its node and lists.
    ~oCSgObject() override
    {
        if (m_piDeleted)
            ++*m_piDeleted;
    }
    uint32_t GetClassHash() const override { return m_uClass; }
    uint32_t m_uClass;
    int* m_piDeleted;
};

// A valid, non-inverted box around the origin. Giving it to an object whose node is in scene is
// what makes the object visible.
const oCBox3 g_b3SgUnit(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));

// Counts the branches that still wait for an update. Removing a queued node leaves a null in its
// slot, so Count() can be higher: after one queued branch is removed, Count() is 1 and this
// returns 0.
uint32_t oSgPendingNonNull(const oCSceneGraph& a_rGraph)
{
    uint32_t uCount = 0;
    for (const oI3dGraphNode* pNode : a_rGraph.GetPending())
        uCount += pNode != nullptr;
    return uCount;
}

// Searches by address, so it finds this very object and not another of the same class.
bool oSgInList(const oCTNodeList<oI3dObject, 1>& a_rList, const oI3dObject* a_pObject)
{
    for (const oI3dObject* pObject : a_rList)
        if (pObject == a_pObject)
            return true;
    return false;
}

// Compares the 16 elements in storage order with an absolute tolerance of 1e-5, since the
// rotations used bring rounding. The translation sits in elements 12 to 14, so a failure there
// points to a wrong position rather than a wrong axis.
void oSgExpectMatrixNear(const oCMatrix4& a_rExpected, const oCMatrix4& a_rActual, const char* a_pWhat)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a_rExpected[i], a_rActual[i], 1e-5f) << a_pWhat << " element " << i;
}
} // namespace

TEST(oCSceneGraph, ARootAndAPlainNodeStartWithTheirFlagsAndStates)
{
    oCSceneGraph oGraph;
    EXPECT_EQ(oGraph.m_iPriority, -20000);
    // The reserved bits are masked out for the root before the comparison, whereas the plain node
    // below is compared with its whole flag word.
    EXPECT_EQ(oGraph.GetRoot().m_uFlags & ~oI3dGraphNode::FlagReserved, 0xB6);
    EXPECT_EQ(oGraph.GetRoot().GetUpdateState(), oI3dGraphNode::StateRoot);
    // Lives on the stack and joins no graph, hence the detached state expected below.
    oCBasic3dGraphNode oNode;
    EXPECT_EQ(oNode.m_uFlags, 0x32);
    EXPECT_EQ(oNode.GetUpdateState(), oI3dGraphNode::StateDetached);
    EXPECT_EQ(oNode.GetClassHash(), 5882u);
    EXPECT_EQ(oGraph.GetRoot().GetClassHash(), 5881u);
}

// Marking and queuing: which node is queued, how often, by what edit.
TEST(oCSceneGraph, MarkingQueuesTheTopLevelAncestorOnce)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iMarks;             // times the deep node is marked after a step
        bool m_bRemoveQueued;     // the branch is removed while queued
        uint32_t m_uExpectPending; // non-null entries before the step
        uint32_t m_uExpectUpdates; // updates of the top node by the step
    };
    // In the second case the deep node is moved twice, to x = 1 and then x = 2. Both calls are
    // real changes, yet one entry and one update of the top node must result, because the branch
    // is already queued at the second mark.
    const oSCase aCases[] = {
        {"nested mark", 1, false, 1, 1},
        {"marked twice", 2, false, 1, 1},
        {"removed while queued", 1, true, 0, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        // A new graph for each case, so the pending list starts empty and the counts below belong
        // to that case alone.
        oCSceneGraph oGraph;
        auto* pTop = new oCSgCountingNode();
        auto* pMid = new oCSgCountingNode();
        auto* pDeep = new oCSgCountingNode();
        ASSERT_TRUE(oGraph.AddNode(pTop));
        EXPECT_EQ(pTop->GetUpdateState(), oI3dGraphNode::StateTopLevel) << rCase.m_pName;
        ASSERT_TRUE(pTop->AddChild(pMid));
        ASSERT_TRUE(pMid->AddChild(pDeep));
        EXPECT_EQ(pMid->GetUpdateState(), oI3dGraphNode::StateNested);
        EXPECT_EQ(pMid->GetUpdateRoot(), pTop);
        EXPECT_EQ(pDeep->GetUpdateRoot(), pTop) << "a deeper node points at the top-level node too";
        EXPECT_EQ(oGraph.GetPending().Count(), 1u) << "adding children queues the branch once";
        // Drains the entry made by adding the nodes. Without this step the branch would already be
        // queued and the marks below would prove nothing.
        oGraph.Run(oSTime());
        EXPECT_TRUE(oGraph.GetPending().IsEmpty());
        EXPECT_FALSE(pTop->IsQueued());
        EXPECT_FALSE(pDeep->IsDirty());
        // The set-up step has already updated the node, so the count restarts here.
        pTop->m_iUpdates = 0;

        // Using i + 1 keeps each value different from the one before it and from the starting
        // zero; setting an equal translation marks nothing, so a plain i would lose the first
        // mark.
        for (int i = 0; i < rCase.m_iMarks; ++i)
            pDeep->SetTranslation(oCVec3(float(i + 1), 0.0f, 0.0f));
        EXPECT_TRUE(pTop->IsQueued()) << rCase.m_pName;
        if (rCase.m_bRemoveQueued)
            ASSERT_TRUE(oGraph.RemoveNode(pTop));
        EXPECT_EQ(oSgPendingNonNull(oGraph), rCase.m_uExpectPending) << rCase.m_pName;
        // The count is 1 in all three cases, since the removed branch keeps its slot as a null.
        // The step has to skip that null and then drop it.
        EXPECT_EQ(oGraph.GetPending().Count(), 1u) << rCase.m_pName << ": removal leaves a null entry";
        oGraph.Run(oSTime());
        // Reading pTop is valid after a removal too, because RemoveNode does not delete the node:
        // it passes back to the test, which deletes it below.
        EXPECT_EQ(pTop->m_iUpdates, int(rCase.m_uExpectUpdates)) << rCase.m_pName;
        EXPECT_TRUE(oGraph.GetPending().IsEmpty()) << rCase.m_pName;
        if (rCase.m_bRemoveQueued)
        {
            EXPECT_EQ(pTop->GetUpdateState(), oI3dGraphNode::StateDetached);
            EXPECT_EQ(pDeep->GetUpdateState(), oI3dGraphNode::StateDetached);
            EXPECT_EQ(pTop->GetGraph(), nullptr);
            // Takes pMid and pDeep along, as they are still its children.
            delete pTop;
        }
    }
}

// A new node already has zero translation, identity rotation and scale 1, so all three setters
// below are given the value the node holds. The first two compare and skip, the scale setter marks
// regardless.
TEST(oCSceneGraph, AnEqualTranslationMarksNothingAndAStepClearsEveryDirtyBit)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    // Clears the mark left by adding the node, so that IsDirty below reflects the setters alone.
    oGraph.Run(oSTime());
    pNode->SetTranslation(oCVec3(0.0f, 0.0f, 0.0f));
    EXPECT_FALSE(pNode->IsDirty());
    EXPECT_TRUE(oGraph.GetPending().IsEmpty());
    // The components are x, y, z, w, so w = 1 with the rest zero is the identity rotation.
    pNode->SetRotation(oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(pNode->IsDirty());
    pNode->SetUniformScale(1.0f);
    EXPECT_TRUE(pNode->IsDirty()) << "a uniform scale always marks";
    oGraph.Run(oSTime());
    EXPECT_FALSE(pNode->IsDirty());
}

// Hangs three node types under one turned, scaled and moved parent and compares how each combines
// its local transform with the parent's. All edits come before the single Run, which works from
// the parent down.
TEST(oCSceneGraph, TheStepComposesLocalTransformsTopDown)
{
    oCSceneGraph oGraph;
    auto* pParent = new oCBasic3dGraphNode();
    auto* pChild = new oCBasic3dGraphNode();
    auto* pFollower = new oCLocalRotation3dGraphNode();
    auto* pMatrix = new oCMatrix3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pParent));
    ASSERT_TRUE(pParent->AddChild(pChild));
    ASSERT_TRUE(pParent->AddChild(pFollower));
    ASSERT_TRUE(pParent->AddChild(pMatrix));
    // Parent: a quarter turn about z (x -> y), scale 2, at (10, 0, 0).
    const float fHalf = 0.70710678f;
    // With z and w both at sin 45° = cos 45°, the quaternion is a turn of 90 degrees about z.
    pParent->SetRotation(oCQuaternion(0.0f, 0.0f, fHalf, fHalf));
    pParent->SetUniformScale(2.0f);
    pParent->SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
    pChild->SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
    pFollower->SetTranslation(oCVec3(1.0f, 0.0f, 0.0f));
    // This node is edited through its matrix instead of separate parts. Just the translation is
    // set, so its local axes stay those of the identity.
    pMatrix->EditRotation().SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
    oGraph.Run(oSTime());

    // In the expected arrays each group of four holds the image of one axis: x goes to (0, 2, 0),
    // y to (-2, 0, 0), z to (0, 0, 2), and the last group is the position.
    const oCMatrix4& rParent = pParent->GetWorldTransform();
    const float afParent[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 0, 0, 1};
    oSgExpectMatrixNear(oCMatrix4(afParent), rParent, "parent");
    // The child's point (0, 0, 0) lands at its translation through the
    // parent: (1, 0, 0) -> rotated to (0, 1, 0), scaled to (0, 2, 0), moved.
    const float afChild[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 10, 2, 0, 1};
    oSgExpectMatrixNear(oCMatrix4(afChild), pChild->GetWorldTransform(), "child");
    // The follower keeps its own axes and only takes the parent's position.
    const float afFollower[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 11, 0, 0, 1};
    // The position is the plain sum 10 + 1 = 11. The parent's turn and scale of 2 affect neither
    // the offset nor the axes, otherwise the result would be (10, 2, 0) as for the child.
    oSgExpectMatrixNear(oCMatrix4(afFollower), pFollower->GetWorldTransform(), "follower");
    // The offset (0, 1, 0) turns to (-1, 0, 0), scales to (-2, 0, 0) and moves by 10 to x = 8. The
    // axes equal the parent's because the local ones are the identity.
    const float afMatrix[16] = {0, 2, 0, 0, -2, 0, 0, 0, 0, 0, 2, 0, 8, 0, 0, 1};
    oSgExpectMatrixNear(oCMatrix4(afMatrix), pMatrix->GetWorldTransform(), "matrix node");
}

TEST(oCSceneGraph, SetFromMatrixSplitsScaleRotationAndTranslation)
{
    oCBasic3dGraphNode oNode;
    const float afWorld[16] = {0, 2, 0, 0, -3, 0, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1};
    // The scale is the length of each axis group: (0, 2, 0) gives 2, (-3, 0, 0) gives 3 and (0, 0,
    // 4) gives 4. What remains after dividing is a quarter turn about z, and the last group gives
    // the position.
    oNode.SetFromMatrix(oCMatrix4(afWorld));
    EXPECT_NEAR(oNode.GetScale().m_fX, 2.0f, 1e-6f);
    EXPECT_NEAR(oNode.GetScale().m_fY, 3.0f, 1e-6f);
    EXPECT_NEAR(oNode.GetScale().m_fZ, 4.0f, 1e-6f);
    EXPECT_EQ(oNode.GetTranslation(), oCVec3(5.0f, 6.0f, 7.0f));
    oCMatrix4 m4Local;
    // Putting the parts together again checks the rotation, which is not compared on its own: a
    // wrong quaternion would show up as a different matrix.
    oNode.BuildLocalMatrix(m4Local);
    oSgExpectMatrixNear(oCMatrix4(afWorld), m4Local, "rebuilt");
    // The node belongs to no graph, so the mark is kept on the node itself and nothing is queued.
    EXPECT_TRUE(oNode.IsDirty());
}

// Covers reading a node between steps: RefreshDirtyChain brings the ancestors and the node up to
// date at once, without waiting for Run.
TEST(oCSceneGraph, RefreshDirtyChainRecomputesOnlyWhatIsStale)
{
    oCSceneGraph oGraph;
    auto* pTop = new oCSgCountingNode();
    auto* pNode = new oCSgCountingNode();
    auto* pLeaf = new oCSgCountingNode();
    ASSERT_TRUE(oGraph.AddNode(pTop));
    ASSERT_TRUE(pTop->AddChild(pNode));
    ASSERT_TRUE(pNode->AddChild(pLeaf));
    oGraph.Run(oSTime());
    // The set-up step updated all three nodes, so the counts restart from zero.
    pTop->m_iUpdates = pNode->m_iUpdates = pLeaf->m_iUpdates = 0;

    EXPECT_FALSE(pNode->RefreshDirtyChain()) << "a clean chain computes nothing";
    EXPECT_EQ(pTop->m_iUpdates + pNode->m_iUpdates + pLeaf->m_iUpdates, 0);

    // Only the top node is moved, but the two nodes below inherit the change, which the refresh of
    // pNode has to notice.
    pTop->SetTranslation(oCVec3(0.0f, 3.0f, 0.0f));
    EXPECT_TRUE(pNode->RefreshDirtyChain());
    EXPECT_EQ(pTop->m_iUpdates, 1);
    EXPECT_EQ(pNode->m_iUpdates, 2) << "once below its parent, once more as the refreshed node";
    // The leaf lies below both walks: it follows the top node's subtree once and pNode's subtree
    // once.
    EXPECT_EQ(pLeaf->m_iUpdates, 2);
    EXPECT_EQ(pLeaf->GetWorldTransform().GetTranslation(), oCVec3(0.0f, 3.0f, 0.0f));
    // The refresh does not take the branch out of the queue and does not clear its marks, so the
    // values it computed are recomputed by the next Run.
    EXPECT_TRUE(pTop->IsQueued()) << "the next step recomputes the branch again";
    EXPECT_FALSE(oGraph.GetRoot().RefreshDirtyChain()) << "the root has nothing to compute";
}

// Below a node of many children, each marked in turn as an object's
// bounds change marks it (which marks the branch's head), a read of each
// child's chain recomputes the head and that child, never the siblings;
// once the head moves, a read brings every child along.
TEST(oCSceneGraph, ReadsBelowAHeadMarkedForAChildLeaveTheSiblingsAlone)
{
    oCSceneGraph oGraph;
    auto* pHead = new oCSgCountingNode();
    ASSERT_TRUE(oGraph.AddNode(pHead));
    constexpr int kiChildren = 50;
    std::vector<oCSgCountingNode*> vpChildren;
    for (int i = 0; i < kiChildren; ++i)
    {
        vpChildren.push_back(new oCSgCountingNode());
        ASSERT_TRUE(pHead->AddChild(vpChildren.back()));
    }
    oGraph.Run(oSTime());
    // The head's count is left as it is, because only the children's updates are added up below.
    for (oCSgCountingNode* p : vpChildren)
        p->m_iUpdates = 0;
    for (oCSgCountingNode* p : vpChildren)
    {
        // Marks the child without moving anything. The mark climbs to the head, so the head is
        // dirty although its world transform will come out the same.
        p->MarkDirtyNode();
        EXPECT_TRUE(pHead->IsDirty());
        // The head is recomputed, found unmoved, and its other children are therefore left out of
        // the walk.
        p->RefreshDirtyChain();
    }
    int iTotal = 0;
    for (oCSgCountingNode* p : vpChildren)
        iTotal += p->m_iUpdates;
    // One update for each of the 50 children. If each read walked the whole branch, the total
    // would grow with the square of the number of children.
    EXPECT_EQ(iTotal, kiChildren) << "each child recomputed for its own read only";

    // Now the head really moves. Reading child 7 alone must bring all 50 along, since their world
    // transforms are all stale.
    pHead->SetTranslation(oCVec3(0.0f, 2.0f, 0.0f));
    EXPECT_TRUE(vpChildren[7]->RefreshDirtyChain());
    for (oCSgCountingNode* p : vpChildren)
        EXPECT_EQ(p->GetWorldTransform().GetTranslation(), oCVec3(0.0f, 2.0f, 0.0f));
}

// Chains around and past the depth the refresh and the subtree walks keep
// in place (32): a read at the bottom after the top moved brings every node
// of the chain and every side leaf along (a node is recomputed once for
// each moved chain node at or above it, as the refresh walks each moved
// node's subtree), and deleting the chain deletes every node once.
TEST(oCSceneGraph, DeepChainsRefreshAndDeleteEveryNodeOnce)
{
    // The depths lie on both sides of 32 and of 64, and 1 covers a chain with no second node and
    // no last leaf.
    for (const int iDepth : {1, 2, 31, 32, 33, 64, 65, 200})
    {
        SCOPED_TRACE(iDepth);
        // Declared outside the inner block, so that it outlives the graph and can be checked once
        // the graph has gone.
        int iDeleted = 0;
        {
            oCSceneGraph oGraph;
            std::vector<oCSgCountingNode*> vpChain, vpLeaves;
            // Starting at the root makes the first chain node a top-level node; each later one is
            // added to the node before it.
            oI3dGraphNode* pAbove = &oGraph.GetRoot();
            for (int i = 0; i < iDepth; ++i)
            {
                auto* pNode = new oCSgCountingNode(&iDeleted);
                pNode->SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
                ASSERT_TRUE(pAbove->AddChild(pNode));
                // A side leaf before and after the chain's next node: the
                // walk goes on past a child it came back from.
                auto* pLeaf = new oCSgCountingNode(&iDeleted);
                pLeaf->SetTranslation(oCVec3(0.0f, 0.0f, 0.5f));
                ASSERT_TRUE(pNode->AddChild(pLeaf));
                vpChain.push_back(pNode);
                vpLeaves.push_back(pLeaf);
                pAbove = pNode;
            }
            // Adds a second leaf to all chain nodes but the bottom one. This needs a loop of its
            // own, because the leaf has to follow the next chain node in the child list. vpLeaves
            // then holds iDepth first leaves followed by iDepth - 1 last leaves.
            for (int i = 0; i + 1 < iDepth; ++i)
            {
                auto* pLeaf = new oCSgCountingNode(&iDeleted);
                pLeaf->SetTranslation(oCVec3(0.0f, 0.0f, -0.5f));
                ASSERT_TRUE(vpChain[i]->AddChild(pLeaf));
                vpLeaves.push_back(pLeaf);
            }
            oGraph.Run(oSTime());
            for (oCSgCountingNode* p : vpChain)
                p->m_iUpdates = 0;
            for (oCSgCountingNode* p : vpLeaves)
                p->m_iUpdates = 0;

            // Changes x from 0 to 2 and keeps y at 1. Each chain node adds 1 in y, so node i must
            // end up at (2, i + 1, 0), with its leaves half a unit to either side in z.
            vpChain[0]->SetTranslation(oCVec3(2.0f, 1.0f, 0.0f));
            EXPECT_TRUE(vpChain.back()->RefreshDirtyChain());
            for (int i = 0; i < iDepth; ++i)
            {
                EXPECT_EQ(vpChain[i]->GetWorldTransform().GetTranslation(), oCVec3(2.0f, float(i + 1), 0.0f))
                    << "chain node " << i;
                // Node i is recomputed by the subtree walks of chain nodes 0 to i, which makes i +
                // 1 updates. In a chain of 3 the bottom node is updated three times and the top
                // node once.
                EXPECT_EQ(vpChain[i]->m_iUpdates, i + 1) << "chain node " << i;
                EXPECT_EQ(vpLeaves[i]->GetWorldTransform().GetTranslation(), oCVec3(2.0f, float(i + 1), 0.5f))
                    << "first leaf of node " << i;
                EXPECT_EQ(vpLeaves[i]->m_iUpdates, i + 1) << "first leaf of node " << i;
            }
            for (int i = 0; i + 1 < iDepth; ++i)
            {
                // Last leaves start at index iDepth, behind the first leaves, so the one belonging
                // to chain node i is at iDepth + i.
                const oCSgCountingNode* pLeaf = vpLeaves[iDepth + i];
                EXPECT_EQ(pLeaf->GetWorldTransform().GetTranslation(), oCVec3(2.0f, float(i + 1), -0.5f))
                    << "last leaf of node " << i;
                EXPECT_EQ(pLeaf->m_iUpdates, i + 1) << "last leaf of node " << i;
            }
            // A read of the bottom leaf again: its chain is still marked
            // (the step clears it) but nothing moved, so no subtree is walked.
            for (oCSgCountingNode* p : vpLeaves)
                p->m_iUpdates = 0;
            // vpLeaves[iDepth - 1] is the first leaf of the bottom chain node. The call still
            // returns true, as marked nodes are recomputed, but the leaves beside the chain must
            // stay at zero.
            EXPECT_TRUE(vpLeaves[iDepth - 1]->RefreshDirtyChain());
            for (int i = 0; i + 1 < iDepth; ++i)
                EXPECT_EQ(vpLeaves[i]->m_iUpdates, 0) << "first leaf of node " << i;
            EXPECT_EQ(vpLeaves[iDepth - 1]->m_iUpdates, 1);

            // The branch has 3 * iDepth - 1 nodes: iDepth in the chain, iDepth first leaves and
            // iDepth - 1 last leaves. The top one stays here, so 3 * iDepth - 2 are deleted; for
            // depth 1 that is the single leaf.
            ASSERT_TRUE(vpChain[0]->DeleteAllChildren());
            EXPECT_EQ(iDeleted, 3 * iDepth - 2) << "every node below the top deleted once";
            // The top node is deleted while still linked and has to unlink itself, or the graph's
            // end would delete it a second time and raise the count checked below.
            delete vpChain[0];
        }
        EXPECT_EQ(iDeleted, 3 * iDepth - 1);
    }
}

// In scene: enabled and the parent in scene.
TEST(oCSceneGraph, InSceneFollowsTheEnabledChain)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bParentEnabled;
        bool m_bChildEnabled;
        bool m_bExpectParent;
        bool m_bExpectChild;
    };
    const oSCase aCases[] = {
        {"both enabled", true, true, true, true},
        {"disabled parent", false, true, false, false},
        {"disabled child", true, false, true, false},
        {"both disabled", false, false, false, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCSceneGraph oGraph;
        auto* pParent = new oCBasic3dGraphNode();
        auto* pChild = new oCBasic3dGraphNode();
        // The child is linked while the parent is still free, so entering the graph has to work
        // out the scene state for the whole subtree and not just for the added node.
        ASSERT_TRUE(pParent->AddChild(pChild));
        pParent->SetEnabled(rCase.m_bParentEnabled);
        pChild->SetEnabled(rCase.m_bChildEnabled);
        EXPECT_FALSE(pChild->IsInScene()) << rCase.m_pName << ": a free subtree is in no scene";
        ASSERT_TRUE(oGraph.AddNode(pParent));
        EXPECT_EQ(pParent->IsInScene(), rCase.m_bExpectParent) << rCase.m_pName;
        EXPECT_EQ(pChild->IsInScene(), rCase.m_bExpectChild) << rCase.m_pName;
        // Switching both on afterwards always puts both in scene.
        pParent->SetEnabled(true);
        pChild->SetEnabled(true);
        EXPECT_TRUE(pChild->IsInScene()) << rCase.m_pName;
    }
    // Disabling the child first keeps it out when the parent comes back.
    oCSceneGraph oGraph;
    auto* pParent = new oCBasic3dGraphNode();
    auto* pChild = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pParent));
    ASSERT_TRUE(pParent->AddChild(pChild));
    // The child's own flag is off before the parent goes off and on again. The parent's return may
    // change the inherited part only, so the child must stay out.
    pChild->SetEnabled(false);
    pParent->SetEnabled(false);
    pParent->SetEnabled(true);
    EXPECT_TRUE(pParent->IsInScene());
    EXPECT_FALSE(pChild->IsInScene());
}

TEST(oCSceneGraph, MovingInsideTheGraphUnderADisabledParentTakesTheSubtreeOutOfScene)
{
    oCSceneGraph oGraph;
    auto* pOn = new oCBasic3dGraphNode();
    auto* pOff = new oCBasic3dGraphNode();
    auto* pChild = new oCBasic3dGraphNode();
    auto* pObject = new oCSgObject();
    ASSERT_TRUE(oGraph.AddNode(pOn));
    ASSERT_TRUE(oGraph.AddNode(pOff));
    // The target is disabled while it has no children, so the move itself has to take the subtree
    // out of scene.
    pOff->SetEnabled(false);
    ASSERT_TRUE(pOn->AddChild(pChild));
    ASSERT_NE(pChild->AttachObject(pObject), nullptr);
    // The bounds make the object visible first. Without them it would be hidden all along and the
    // check after the move would prove nothing.
    pObject->SetLocalBounds(g_b3SgUnit);
    EXPECT_TRUE(pObject->m_bAppliedVisible);
    // MoveToParent is called on the new parent and takes the node to move: pChild leaves pOn and
    // ends up under pOff.
    ASSERT_TRUE(pOff->MoveToParent(pChild));
    EXPECT_EQ(pChild->GetParent(), pOff);
    EXPECT_FALSE(pChild->IsInScene());
    EXPECT_FALSE(pObject->m_bAppliedVisible);
    // The branch the node is updated with changes as well, from pOn to pOff. A stale update root
    // would queue the wrong branch at the next mark.
    EXPECT_EQ(pChild->GetUpdateRoot(), pOff);
}

TEST(oCSceneGraph, ObjectsJoinTheVisibleListOfTheirClassOnceTheyHaveBounds)
{
    struct oSCase
    {
        uint32_t m_uClass;
        uint32_t m_uList;
    };
    // The neighbours 7864455, 7864456 and 7864457 map to lists 2, 3 and 4, so close identifiers
    // need not share a list. The last case, the highest 32-bit value, expects list 4.
    const oSCase aCases[] = {{4803, 0},        {82212200, 0},   {5632, 1},      {5803, 2},       {5884, 2},
                             {7864455, 2},     {7864456, 3},    {7864457, 4},   {315327458, 4},  {307215880, 5},
                             {0xFFFFFFFFu, 4}};
    for (const oSCase& rCase : aCases)
    {
        EXPECT_EQ(oSSceneVisibilityLists::ListOfClass(rCase.m_uClass), rCase.m_uList) << rCase.m_uClass;
        oCSceneGraph oGraph;
        auto* pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(oGraph.AddNode(pNode));
        auto* pObject = new oCSgObject(rCase.m_uClass);
        // Attached without bounds, so the object starts in the hidden list even though its node is
        // in scene.
        ASSERT_NE(pNode->AttachObject(pObject), nullptr);
        EXPECT_TRUE(oSgInList(oGraph.GetHiddenList(), pObject)) << "no bounds yet";
        pObject->SetLocalBounds(g_b3SgUnit);
        EXPECT_TRUE(oSgInList(oGraph.GetVisibleList(rCase.m_uList), pObject)) << rCase.m_uClass;
        EXPECT_EQ(oGraph.GetHiddenList().GetCount(), 0u);
        // Taking the bounds away moves the object back to the hidden list straight away, as the
        // call is made on the main thread; no step is run in between.
        pObject->ClearLocalBounds();
        EXPECT_TRUE(oSgInList(oGraph.GetHiddenList(), pObject));
        EXPECT_TRUE(pObject->GetWorldBounds().IsInverted()) << "world bounds emptied at once";
    }
}

TEST(oCSceneGraph, WorldBoundsFollowTheNodeAndObjectsOnTheRootAreRefreshed)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pObject = new oCSgObject();
    ASSERT_NE(pNode->AttachObject(pObject), nullptr);
    pObject->SetLocalBounds(oCBox3(oCVec3(0.0f, 0.0f, 0.0f), oCVec3(1.0f, 2.0f, 3.0f)));
    pNode->SetRotation(oCQuaternion(0.0f, 0.0f, 0.70710678f, 0.70710678f)); // x -> y, y -> -x
    pNode->SetTranslation(oCVec3(10.0f, 0.0f, 0.0f));
    oGraph.Run(oSTime());
    // The box spans x 0 to 1 and y 0 to 2. The quarter turn sends x to y, giving y 0 to 1, and y
    // to -x, giving x -2 to 0; the move by 10 makes that x 8 to 10. The z range stays 0 to 3.
    EXPECT_NEAR(pObject->GetWorldBounds().m_v3Min.m_fX, 8.0f, 1e-5f);
    EXPECT_NEAR(pObject->GetWorldBounds().m_v3Max.m_fX, 10.0f, 1e-5f);
    EXPECT_NEAR(pObject->GetWorldBounds().m_v3Min.m_fY, 0.0f, 1e-5f);
    EXPECT_NEAR(pObject->GetWorldBounds().m_v3Max.m_fY, 1.0f, 1e-5f);
    EXPECT_NEAR(pObject->GetWorldBounds().m_v3Max.m_fZ, 3.0f, 1e-5f);

    auto* pOnRoot = new oCSgObject();
    ASSERT_NE(oGraph.GetRoot().AttachObject(pOnRoot), nullptr);
    // The fields are written directly instead of through SetLocalBounds, so no node is queued. The
    // step has to find the dirty object on the root by itself.
    pOnRoot->m_b3LocalBounds = g_b3SgUnit;
    pOnRoot->m_bNoBounds = false;
    pOnRoot->m_bBoundsDirty = true;
    oGraph.Run(oSTime());
    EXPECT_FALSE(pOnRoot->m_bBoundsDirty);
    // The root adds no movement, so the world box equals the local one.
    EXPECT_EQ(pOnRoot->GetWorldBounds().m_v3Max, oCVec3(1.0f, 1.0f, 1.0f)) << "refreshed without a queued node";
}

TEST(oCSceneGraph, VisibilityChangedOnAWorkerIsAppliedByTheStep)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pMoved = new oCSgObject();
    auto* pBack = new oCSgObject();
    ASSERT_NE(pNode->AttachObject(pMoved), nullptr);
    ASSERT_NE(pNode->AttachObject(pBack), nullptr);
    // Visible before the worker starts, so that hiding and showing it again ends in the state it
    // began with.
    pBack->SetLocalBounds(g_b3SgUnit);
    ASSERT_TRUE(pBack->m_bAppliedVisible);
    std::thread oWorker(
        [&]
        {
            pMoved->SetLocalBounds(g_b3SgUnit); // shown off the main thread
            pBack->ClearLocalBounds();          // hidden ...
            pBack->SetLocalBounds(g_b3SgUnit);  // ... and shown again before the step
        });
    // The join comes before any check, so the worker's writes are complete and visible to this
    // thread.
    oWorker.join();
    EXPECT_FALSE(pMoved->m_bAppliedVisible) << "lists change on the main thread only";
    EXPECT_TRUE(oSgInList(oGraph.GetHiddenList(), pMoved));
    // Three calls were made on the worker, two of them on pBack. A request marks the object rather
    // than recording each change, so pBack is entered once.
    EXPECT_EQ(oGraph.GetLists().m_vpSwitchRequests.Count(), 2u) << "each object once";
    EXPECT_TRUE(oGraph.IsSwitchRequested(pBack));
    oGraph.Run(oSTime());
    EXPECT_TRUE(oSgInList(oGraph.GetVisibleList(2), pMoved));
    // The step applies the state the object has by then. pBack was shown last and so stays in its
    // visible list.
    EXPECT_TRUE(oSgInList(oGraph.GetVisibleList(2), pBack));
    EXPECT_FALSE(pMoved->m_bSwitchRequested);
    EXPECT_TRUE(oGraph.GetLists().m_vpSwitchRequests.IsEmpty());
    EXPECT_EQ(oGraph.GetHiddenList().GetCount(), 0u);
}

TEST(oCSceneGraph, AnObjectLeavingWithARequestLeavesTheRequests)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pObject = new oCSgObject();
    ASSERT_NE(pNode->AttachObject(pObject), nullptr);
    // The join on the temporary thread waits for it to end. The call made there can only leave a
    // request, since lists are changed on the main thread.
    std::thread([&] { pObject->SetLocalBounds(g_b3SgUnit); }).join();
    ASSERT_TRUE(oGraph.IsSwitchRequested(pObject));
    // Detaching must also withdraw the request. If it stayed queued, the Run at the end would
    // reach the deleted object.
    ASSERT_TRUE(pNode->DetachObject(pObject));
    EXPECT_FALSE(oGraph.IsSwitchRequested(pObject));
    EXPECT_EQ(pObject->GetGraph(), nullptr);
    delete pObject;
    oGraph.Run(oSTime());
}

TEST(oCSceneGraph, MarksFromWorkerThreadsQueueEachBranchOnce)
{
    oCSceneGraph oGraph;
    std::vector<oCBasic3dGraphNode*> vpTops;
    std::vector<oCBasic3dGraphNode*> vpLeaves;
    for (int i = 0; i < 8; ++i)
    {
        auto* pTop = new oCBasic3dGraphNode();
        auto* pLeaf = new oCBasic3dGraphNode();
        ASSERT_TRUE(oGraph.AddNode(pTop));
        ASSERT_TRUE(pTop->AddChild(pLeaf));
        vpTops.push_back(pTop);
        vpLeaves.push_back(pLeaf);
    }
    // Empties the entries made by adding the nodes, so the eight expected below come from the
    // workers' marks.
    oGraph.Run(oSTime());
    std::vector<std::thread> vWorkers;
    // Thread t takes the leaves for which i + t is even: threads 0 and 2 the even ones, 1 and 3
    // the odd ones. Two threads thus mark the same leaf, 400 times in all, while the other pair
    // fills the same pending list.
    for (int t = 0; t < 4; ++t)
        vWorkers.emplace_back(
            [&, t]
            {
                for (int r = 0; r < 200; ++r)
                    for (size_t i = 0; i < vpLeaves.size(); ++i)
                        if ((i + size_t(t)) % 2 == 0)
                            vpLeaves[i]->EditWorldTransform();
            });
    for (std::thread& rWorker : vWorkers)
        rWorker.join();
    // One entry for each of the eight top nodes, however many marks were made; a race in the test
    // for already queued would show as a higher count.
    EXPECT_EQ(oGraph.GetPending().Count(), vpTops.size());
    for (oCBasic3dGraphNode* pTop : vpTops)
    {
        ASSERT_TRUE(pTop->IsQueued());
        // The node's stored index must lead back to its own slot, because a removal uses it to
        // null the right entry.
        EXPECT_EQ(oGraph.GetPending()[uint32_t(pTop->GetPendingIndex())], pTop);
    }
    oGraph.Run(oSTime());
    EXPECT_TRUE(oGraph.GetPending().IsEmpty());
}

TEST(oCSceneGraph, DestroyingANodeDeletesItsSubtreeAndEmptiesTheLists)
{
    int iNodes = 0;
    int iObjects = 0;
    oCSceneGraph oGraph;
    auto* pTop = new oCSgCountingNode(&iNodes);
    ASSERT_TRUE(oGraph.AddNode(pTop));
    for (int i = 0; i < 2; ++i)
    {
        auto* pChild = new oCSgCountingNode(&iNodes);
        ASSERT_TRUE(pTop->AddChild(pChild));
        ASSERT_TRUE(pChild->AddChild(new oCSgCountingNode(&iNodes)));
        // Visits the child and its only child, the grandchild. The cast gives both list elements
        // the same type, which the braces need. Two children with a grandchild each make four
        // objects with bounds.
        for (oI3dGraphNode* pAt : {static_cast<oI3dGraphNode*>(pChild), pChild->GetChildren().GetFirst()})
        {
            auto* pObject = new oCSgObject(5803, &iObjects);
            ASSERT_NE(pAt->AttachObject(pObject), nullptr);
            pObject->SetLocalBounds(g_b3SgUnit);
        }
    }
    // Has no bounds, so this fifth object is in the hidden list and covers deletion from there.
    ASSERT_NE(pTop->AttachObject(new oCSgObject(5803, &iObjects)), nullptr);
    EXPECT_EQ(oGraph.GetVisibleList(2).GetCount(), 4u);
    EXPECT_EQ(oGraph.GetHiddenList().GetCount(), 1u);
    delete pTop;
    // One top node, two children and two grandchildren make five nodes. The objects are the four
    // with bounds and the hidden one on the top node.
    EXPECT_EQ(iNodes, 5);
    EXPECT_EQ(iObjects, 5);
    EXPECT_EQ(oGraph.GetVisibleList(2).GetCount(), 0u);
    EXPECT_EQ(oGraph.GetHiddenList().GetCount(), 0u);
    EXPECT_EQ(oGraph.GetRoot().GetChildren().GetCount(), 0u);
    EXPECT_EQ(oSgPendingNonNull(oGraph), 0u);
    // The pending list may still hold the null left by the deleted branch, and the step must pass
    // over it.
    oGraph.Run(oSTime());
}

TEST(oCSceneGraph, ListenersHearAttachAndDetachAndNotTheGraphsEnd)
{
    struct oSLog
    {
        std::vector<int> m_vEvents;
    } oLog;
    // The lambda captures nothing, so it converts to a plain function pointer; the log reaches it
    // through the receiver pointer given to AddListener.
    const auto Listen = [](void* a_pReceiver, const oSGraphObjectEvent& a_rEvent)
    { static_cast<oSLog*>(a_pReceiver)->m_vEvents.push_back(a_rEvent.m_uAttached); };
    {
        oCSceneGraph oGraph;
        oGraph.AddListener(&oLog, Listen);
        auto* pNode = new oCBasic3dGraphNode();
        ASSERT_NE(pNode->AttachObject(new oCSgObject()), nullptr);
        ASSERT_TRUE(oGraph.AddNode(pNode)); // the subtree enters with its object
        auto* pObject = new oCSgObject();
        ASSERT_NE(pNode->AttachObject(pObject), nullptr);
        ASSERT_TRUE(pNode->DetachObject(pObject));
        delete pObject;
    }
    // The first attach happens on a free node and is not reported. Then follow 1 as the node
    // enters with its object, 1 for the second attach and 0 for the detach. The first object is
    // still attached when the graph ends, and no further 0 arrives.
    EXPECT_EQ(oLog.m_vEvents, (std::vector<int>{1, 1, 0}));
}

TEST(oCSceneGraph, TheNestedSchedulerRunsBeforeTheUpdateOnlyWhenItIsTheStepHost)
{
    struct oCSgProbeStep : oIScheduleStep
    {
        // Reads the node's mark at the moment the step runs. Dirty means the graph's own update
        // has not come yet.
        void Run(const oSTime&) override { m_bSawDirty = m_pNode->IsDirty(); ++m_iRuns; }
        oI3dGraphNode* m_pNode = nullptr;
        bool m_bSawDirty = false;
        int m_iRuns = 0;
    };
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    oCSgProbeStep oProbe;
    oProbe.m_pNode = pNode;
    oGraph.GetNestedScheduler().AddStep(&oProbe);
    oGraph.Run(oSTime());
    EXPECT_EQ(oProbe.m_iRuns, 0) << "another host: the graph runs no steps";
    // The first Run cleared the node, so it has to be marked again for the probe to see a dirty
    // node.
    pNode->SetUniformScale(2.0f);
    // Makes the nested scheduler the host, which is the condition for the graph to run the steps
    // added to it.
    oGraph.SetStepHost(&oGraph.GetNestedScheduler());
    oGraph.Run(oSTime());
    EXPECT_EQ(oProbe.m_iRuns, 1);
    EXPECT_TRUE(oProbe.m_bSawDirty) << "the nested steps run before the node updates";
    EXPECT_FALSE(pNode->IsDirty());
    // The probe is declared after the graph and is destroyed first, so it is taken out before the
    // scheduler is left holding a dangling pointer.
    oGraph.GetNestedScheduler().RemoveStep(&oProbe);
}

TEST(oCSceneGraph, ContentChangesQueueEveryTopLevelNode)
{
    oCSceneGraph oGraph;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(oGraph.AddNode(new oCBasic3dGraphNode()));
    // Clears the queue from adding the nodes, so the three entries below come from
    // OnContentChanged.
    oGraph.Run(oSTime());
    oGraph.OnContentChanged();
    EXPECT_EQ(oSgPendingNonNull(oGraph), 3u);
}

TEST(oCSceneGraph, TheFourTaskFormSplitsThePendingRunsEvenly)
{
    oCSceneGraph oGraph;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(oGraph.AddNode(new oCBasic3dGraphNode()));
    oCNodeListUpdaterTaskSet oSet(oGraph);
    // There is no Run before this, so all ten added nodes are pending. 10 = 4 * 2 + 2, and the
    // first two runs take the two left over: sizes 3, 3, 2, 2. The ends are exclusive, and each
    // run begins where the one before it ended.
    const uint32_t auBegin[4] = {0, 3, 6, 8};
    const uint32_t auEnd[4] = {3, 6, 8, 10};
    for (uint32_t u = 0; u < 4; ++u)
    {
        uint32_t uBegin = 0, uEnd = 0;
        oSet.GetRun(u, uBegin, uEnd);
        EXPECT_EQ(uBegin, auBegin[u]) << u;
        EXPECT_EQ(uEnd, auEnd[u]) << u;
    }
}

TEST(oCSceneGraph, TheFourTaskFormOnThreadsMatchesTheSerialStep)
{
    // Two graphs of the same shape: one stepped serially, one through the
    // task set with each task on a thread of its own.
    oCSceneGraph aGraphs[2];
    std::vector<oCBasic3dGraphNode*> avpNodes[2];
    // Each of the 37 branches appends its top node and five descendants, so branch b starts at
    // index 6 * b. 37 does not divide by four, so the runs differ in length.
    for (int g = 0; g < 2; ++g)
        for (int b = 0; b < 37; ++b)
        {
            auto* pTop = new oCBasic3dGraphNode();
            ASSERT_TRUE(aGraphs[g].AddNode(pTop));
            pTop->SetTranslation(oCVec3(float(b), 0.0f, 0.0f));
            avpNodes[g].push_back(pTop);
            oCBasic3dGraphNode* pParent = pTop;
            for (int d = 0; d < 5; ++d)
            {
                auto* pChild = new oCBasic3dGraphNode();
                ASSERT_TRUE(pParent->AddChild(pChild));
                // A turn about y whose angle depends on branch and depth. The squares of sine and
                // cosine add up to 1, so the quaternion has unit length, and a mix-up between
                // nodes would change a result.
                pChild->SetRotation(oCQuaternion(0.0f, std::sin(0.1f * float(b + d)), 0.0f, std::cos(0.1f * float(b + d))));
                pChild->SetTranslation(oCVec3(0.0f, 1.0f, float(d)));
                auto* pObject = new oCSgObject();
                ASSERT_NE(pChild->AttachObject(pObject), nullptr);
                pObject->SetLocalBounds(g_b3SgUnit);
                avpNodes[g].push_back(pChild);
                pParent = pChild;
            }
        }
    // Index 6 is the top of the second branch, queued since it was added. The same branch leaves
    // both graphs, so the rest stays comparable index by index.
    ASSERT_TRUE(aGraphs[1].RemoveNode(avpNodes[1][6])); // a null entry in one run
    ASSERT_TRUE(aGraphs[0].RemoveNode(avpNodes[0][6]));
    aGraphs[0].Run(oSTime());
    {
        oCNodeListUpdaterTaskSet oSet(aGraphs[1]);
        // The tasks are executed here directly and not through Run, so the test itself sets the
        // updating state around them and releases the pending list afterwards.
        aGraphs[1].SetUpdating(true);
        std::vector<std::thread> vThreads;
        // Thread u executes the one-task range from u to u + 1 under its own thread number. u is
        // captured by value because the loop changes it while the threads run.
        for (uint32_t u = 0; u < oCNodeListUpdaterTaskSet::TaskCount; ++u)
            vThreads.emplace_back([&oSet, u] { oSet.Execute(u, u + 1, int32_t(u) + 1); });
        // All four tasks must have ended before the updating state is cleared and the pending list
        // is released, as they read that list.
        for (std::thread& rThread : vThreads)
            rThread.join();
        aGraphs[1].SetUpdating(false);
        aGraphs[1].ReleasePending();
    }
    for (size_t n = 0; n < avpNodes[0].size(); ++n)
    {
        if (n >= 6 && n < 12)
            continue; // the removed branch
        // Compared exactly and without a tolerance: the same products in the same order are
        // expected in both forms, whichever thread does them.
        EXPECT_EQ(avpNodes[0][n]->GetWorldTransform(), avpNodes[1][n]->GetWorldTransform()) << n;
        EXPECT_EQ(avpNodes[0][n]->IsQueued(), avpNodes[1][n]->IsQueued()) << n;
        EXPECT_FALSE(avpNodes[1][n]->IsDirty()) << n;
        for (oI3dObject* pObject : avpNodes[1][n]->GetObjects())
            EXPECT_FALSE(pObject->GetWorldBounds().IsInverted()) << n;
    }
    // The removed branches belong to the test; deleting each top node takes its five descendants
    // along.
    delete avpNodes[0][6];
    delete avpNodes[1][6];
}

namespace
{
// Records the primitives handed to it.
class oCSgBatchHandler : public oIDrawPrimitiveHandler
{
public:
    // Keeps a copy, so the primitives can be checked after the submit has returned. The pointers
    // inside still refer to the batch's own data. The other overrides are stubs that return a
    // fixed value.
    bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) override
    {
        m_vHandled.push_back(a_rPrimitive);
        return true;
    }
    bool InsertPrimitive(const oSDrawPrimitive&) override { return true; }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
    std::vector<oSDrawPrimitive> m_vHandled;
};
} // namespace

TEST(oCSceneGraph, ActiveBatchesAreSubmittedAsOnePrimitiveEachAndRemovedOnesAreReused)
{
    oCSceneGraph oGraph;
    oCSgBatchHandler oHandler;
    // Its m_pSource stays unset, which keeps it out of the submit: three batches are listed, two
    // are submitted.
    oSPrimitiveBatch* pInactive = oGraph.AddPrimitiveBatch();
    oSPrimitiveBatch* pFirst = oGraph.AddPrimitiveBatch();
    oSPrimitiveBatch* pSecond = oGraph.AddPrimitiveBatch();
    int iSource = 0;
    // An invented address that is compared and never dereferenced; it shows that the pointer is
    // passed on unchanged.
    oCMaterial* pMaterial = reinterpret_cast<oCMaterial*>(uintptr_t(0x40));
    pFirst->m_pSource = &iSource;
    pFirst->m_pMaterial = pMaterial;
    pFirst->m_uBatchValue = 7;
    pFirst->m_fMaxDistance = 50.0f;
    pFirst->m_bCastsShadows = true;
    pFirst->m_b3Bounds = oCBox3(oCVec3(0, 0, 0), oCVec3(1, 2, 3));
    pFirst->m_vpItems.Add(&iSource);
    // This batch gets no items and is submitted all the same, so it is the source and not the item
    // count that makes a batch active.
    pSecond->m_pSource = &iSource;
    pSecond->m_bUnlit = true;
    EXPECT_EQ(oGraph.SubmitPrimitiveBatches(oHandler), 2u);
    ASSERT_EQ(oHandler.m_vHandled.size(), 2u);
    const oSDrawPrimitive& rSecond = oHandler.m_vHandled[0]; // newest first
    EXPECT_TRUE(rSecond.m_bUnlit);
    const oSDrawPrimitive& rFirst = oHandler.m_vHandled[1];
    EXPECT_EQ(rFirst.m_pParticleData, &iSource);
    EXPECT_EQ(rFirst.m_pMaterial, pMaterial);
    EXPECT_EQ(rFirst.m_uBatchValue, 7u);
    EXPECT_EQ(rFirst.m_fMaxDistance, 50.0f);
    EXPECT_TRUE(rFirst.m_bCastsShadows);
    EXPECT_FALSE(rFirst.m_bUnlit);
    EXPECT_EQ(rFirst.m_pBounds, &pFirst->m_b3Bounds);
    ASSERT_NE(rFirst.m_pTransform, nullptr);
    // A batch is submitted with a transform equal to a default-constructed matrix.
    EXPECT_TRUE(*static_cast<const oCMatrix4*>(rFirst.m_pTransform) == oCMatrix4());
    // A reset empties the items and the box, keeping the storage.
    const void* const* pStorage = pFirst->m_vpItems.begin();
    oGraph.ResetPrimitiveBatches();
    // Storage that stays put lets a batch be filled again without a new allocation, so the items'
    // address is compared as well as their count.
    EXPECT_EQ(pFirst->m_vpItems.Count(), 0u);
    EXPECT_EQ(pFirst->m_vpItems.begin(), pStorage);
    EXPECT_TRUE(pFirst->m_b3Bounds.IsInverted());
    // A removed batch waits as a spare and comes back inactive.
    oGraph.RemovePrimitiveBatch(pFirst);
    EXPECT_EQ(oGraph.GetPrimitiveBatches().GetCount(), 2u);
    EXPECT_EQ(oGraph.GetSpareBatches().GetCount(), 1u);
    oSPrimitiveBatch* pAgain = oGraph.AddPrimitiveBatch();
    // The spare is used before a new batch is taken. Its old source, material and shadow flag must
    // be gone, or the reused batch would be submitted with the previous owner's data.
    EXPECT_EQ(pAgain, pFirst);
    EXPECT_EQ(pAgain->m_pSource, nullptr);
    EXPECT_EQ(pAgain->m_pMaterial, nullptr);
    EXPECT_FALSE(pAgain->m_bCastsShadows);
    EXPECT_EQ(oGraph.GetPrimitiveBatches().GetFirst(), pAgain);
    // Leaves two listed batches and one spare, so the clearing below has to handle both lists.
    oGraph.RemovePrimitiveBatch(pInactive);
    // The graph gives every batch, listed or spare, back to its pool.
    oSNodePool* pPool = oMapNodePoolGet(sizeof(oSPrimitiveBatch));
    // The pool is found by size and may serve other users, so the test compares the number of
    // nodes handed out before and after, not absolute values.
    const uint32_t uOut = pPool->m_uTotal - pPool->m_uFreeCount;
    oGraph.ClearPrimitiveBatches();
    // The three batches are the two listed and the one spare.
    EXPECT_EQ(pPool->m_uTotal - pPool->m_uFreeCount, uOut - 3);
    EXPECT_EQ(oGraph.GetPrimitiveBatches().GetCount() + oGraph.GetSpareBatches().GetCount(), 0u);
}

TEST(oCSceneGraph, NodesCreateGraphicObjectsThroughTheFactorySetFromAbove)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    EXPECT_EQ(pNode->CreateGraphicObject(), nullptr); // no factory set
    // The factory is static and so shared by all nodes of all graphs. The lambda names its return
    // type because the created object is of a derived class.
    oI3dGraphNode::SetGraphicObjectFactory([]() -> oI3dObject* { return new oCSgObject(5803); });
    oI3dObject* pObject = pNode->CreateGraphicObject();
    // Reset before the first assertion that can leave the test, so a failure here does not leave
    // the factory set for the tests that follow.
    oI3dGraphNode::SetGraphicObjectFactory(nullptr);
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->m_pNode, pNode);
    EXPECT_EQ(pNode->GetObjects().GetFirst(), pObject);
    // The created object is attached at once but has no bounds yet, hence the hidden list.
    EXPECT_EQ(oGraph.GetHiddenList().GetFirst(), pObject);
}

namespace
{
// An object that notes each visit of a view's parser.
class oCSgVisitedObject : public oCSgObject
{
public:
    oCSgVisitedObject(uint32_t a_uClass, std::vector<const oI3dObject*>* a_pvpVisits)
        : oCSgObject(a_uClass), m_pvpVisits(a_pvpVisits)
    {
    }
    // Draws nothing and notes its own address, so the vector shows both which objects were visited
    // and in what order.
    void InsertPrimitives(oIDrawPrimitiveHandler&) override { m_pvpVisits->push_back(this); }
    std::vector<const oI3dObject*>* m_pvpVisits;
};
} // namespace

// An object deleted while attached leaves its list from the base
// destructor, where its class identifier is already the base's: it still
// leaves the list of its own kind, and the other lists keep theirs.
TEST(oCSceneGraph, AnObjectDeletedWhileAttachedLeavesTheListOfItsKind)
{
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pGraphic = new oCSgObject(5803);
    // The two objects sit in different lists, so taking the instance out of the wrong one would
    // show in the graphic list's count or first entry.
    auto* pInstance = new oCSgObject(315327458);
    ASSERT_NE(pNode->AttachObject(pGraphic), nullptr);
    ASSERT_NE(pNode->AttachObject(pInstance), nullptr);
    pGraphic->SetLocalBounds(g_b3SgUnit);
    pInstance->SetLocalBounds(g_b3SgUnit);
    ASSERT_TRUE(oSgInList(oGraph.GetVisibleList(oSSceneVisibilityLists::ListInstances), pInstance));
    delete pInstance;
    EXPECT_EQ(oGraph.GetVisibleList(oSSceneVisibilityLists::ListInstances).GetCount(), 0u);
    EXPECT_EQ(oGraph.GetVisibleList(oSSceneVisibilityLists::ListGraphic).GetCount(), 1u);
    EXPECT_EQ(oGraph.GetVisibleList(oSSceneVisibilityLists::ListGraphic).GetFirst(), pGraphic);
    // Hidden and deleted: it leaves the hidden list.
    auto* pHidden = new oCSgObject(307215880);
    // Attached without bounds, so it is deleted from the hidden list while the graphic list must
    // stay unchanged.
    ASSERT_NE(pNode->AttachObject(pHidden), nullptr);
    delete pHidden;
    EXPECT_EQ(oGraph.GetHiddenList().GetCount(), 0u);
    EXPECT_EQ(oGraph.GetVisibleList(oSSceneVisibilityLists::ListGraphic).GetCount(), 1u);
}

// The parser's visit reads the visible objects from an array rebuilt after
// the lists change: on a scene changed at random (objects attached with and
// without bounds, shown, hidden, detached, deleted, their nodes taken out of
// the scene and back), every visit meets exactly the visible objects, once
// each, in the lists' order (trails, skinned, instances, graphic, particles,
// beams; each list first to last).
TEST(oCSceneGraph, TheVisitMeetsTheVisibleListsInOrderWhateverChanged)
{
    // One class identifier for each of the visible lists 0 to 5, in that order.
    const uint32_t auClasses[] = {4803, 5632, 5803, 7864456, 7864457, 307215880};
    // The lists are not visited by number: list 4, the instances, comes before lists 2 and 3.
    const uint32_t auVisitOrder[] = {0, 1, 4, 2, 3, 5};
    std::vector<const oI3dObject*> vpVisits;
    oCSceneGraph oGraph;
    oCSgBatchHandler oHandler;
    std::vector<oCBasic3dGraphNode*> vpNodes;
    for (int i = 0; i < 8; ++i)
    {
        vpNodes.push_back(new oCBasic3dGraphNode());
        ASSERT_TRUE(oGraph.AddNode(vpNodes.back()));
    }
    // Belongs to no graph and serves as a parking place: nodes moved under it are out of scene,
    // along with their objects.
    auto* pOffScene = new oCBasic3dGraphNode();
    std::vector<oCSgVisitedObject*> vpObjects;
    // A fixed seed gives the same sequence of changes in each run, so a failing round can be
    // repeated.
    uint32_t uSeed = 12345;
    const auto fnNext = [&uSeed](uint32_t a_uRange) {
        // The unsigned product wraps around, which this generator relies on. The low eight bits
        // are dropped before the remainder is taken, because in such a generator they repeat after
        // short periods.
        uSeed = uSeed * 1664525u + 1013904223u;
        return (uSeed >> 8) % a_uRange;
    };
    for (int iRound = 0; iRound < 200; ++iRound)
    {
        // Some rounds change nothing: the array from the last visit serves.
        const uint32_t uChanges = iRound % 5 == 4 ? 0 : 1 + fnNext(6);
        // Rounds 4, 9, 14 and so on make no change; the others make 1 to 6.
        for (uint32_t c = 0; c < uChanges; ++c)
        {
            // With no objects left, the choice is forced to 0 so that one is created; the other
            // actions need an object to pick. Otherwise the value runs from 0 to 6.
            const uint32_t uWhat = vpObjects.empty() ? 0 : fnNext(7);
            if (uWhat <= 1)
            {
                auto* pObject = new oCSgVisitedObject(auClasses[fnNext(6)], &vpVisits);
                ASSERT_NE(vpNodes[fnNext(uint32_t(vpNodes.size()))]->AttachObject(pObject), nullptr);
                // Choice 0 gives bounds at once, choice 1 leaves the object hidden until a later
                // change shows it.
                if (uWhat == 0)
                    pObject->SetLocalBounds(g_b3SgUnit);
                vpObjects.push_back(pObject);
                continue;
            }
            const uint32_t uIndex = fnNext(uint32_t(vpObjects.size()));
            oCSgVisitedObject* pObject = vpObjects[uIndex];
            switch (uWhat)
            {
            case 2: pObject->SetLocalBounds(g_b3SgUnit); break;
            case 3: pObject->ClearLocalBounds(); break;
            case 4:
                // Deleted: an attached object detaches first.
                delete pObject;
                // The pointer is dead after the delete, and later rounds pick from this vector and
                // read it, so it has to go at once.
                vpObjects.erase(vpObjects.begin() + uIndex);
                break;
            case 5: {
                // Its node leaves the scene, or comes back.
                oCBasic3dGraphNode* pNode = vpNodes[fnNext(uint32_t(vpNodes.size()))];
                // Each of these nodes hangs either under the root or under pOffScene, so its
                // parent tells which way to move it.
                if (pNode->GetParent() == pOffScene)
                    ASSERT_TRUE(oGraph.GetRoot().MoveToParent(pNode));
                else
                    ASSERT_TRUE(pOffScene->MoveToParent(pNode));
                break;
            }
            default: {
                // Moved to another node.
                oI3dGraphNode* pFrom = pObject->m_pNode;
                // The node the object leaves and the one it joins are picked without regard to
                // being in scene, so the object may gain or lose its visibility by the move.
                ASSERT_TRUE(pFrom->DetachObject(pObject));
                ASSERT_NE(vpNodes[fnNext(uint32_t(vpNodes.size()))]->AttachObject(pObject), nullptr);
                break;
            }
            }
        }
        // Run comes before the comparison so that both sides see the state after the step.
        oGraph.Run(oSTime());
        std::vector<const oI3dObject*> vpExpected;
        for (uint32_t uList : auVisitOrder)
            for (const oI3dObject* pObject : oGraph.GetVisibleList(uList))
                vpExpected.push_back(pObject);
        // A second count from the objects' own flags. It catches an object missing from the lists,
        // which comparing the visit with the same lists could not show.
        uint32_t uVisible = 0;
        for (const oCSgVisitedObject* pObject : vpObjects)
            uVisible += pObject->m_bAppliedVisible ? 1 : 0;
        ASSERT_EQ(vpExpected.size(), uVisible) << iRound;
        vpVisits.clear();
        oGraph.InsertVisibleObjects(oHandler);
        ASSERT_EQ(vpVisits, vpExpected) << iRound;
    }
    // Brings the parked nodes back under the root, so the graph deletes them and their objects
    // when it ends.
    for (oCBasic3dGraphNode* pNode : vpNodes)
        if (pNode->GetParent() == pOffScene)
            ASSERT_TRUE(oGraph.GetRoot().MoveToParent(pNode));
    ASSERT_TRUE(pOffScene->DeleteAllObjects());
    // Stands outside the graph, so nobody else deletes it. Its children have been moved away by
    // now.
    delete pOffScene;
}

namespace
{
// Logs the two insertion steps by the primitives' batch values ("s1" shared,
// "i1" inserted); sharing primitive 2 queues primitive 9.
class oCSgPhaseHandler : public oCSgBatchHandler
{
public:
    bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) override
    {
        m_vsLog.push_back("i" + std::to_string(a_rPrimitive.m_uBatchValue));
        return true;
    }
    bool ShareWithDependants(const oSDrawPrimitive& a_rPrimitive) override
    {
        // Logged before anything is added: growing the array can move its elements, and the
        // argument may be one of them, so it is not read after the Add.
        m_vsLog.push_back("s" + std::to_string(a_rPrimitive.m_uBatchValue));
        // Grows the array while the share task is walking it. The new value is 9 and not 2, so
        // sharing it adds nothing further and the walk ends.
        if (a_rPrimitive.m_uBatchValue == 2)
        {
            oSDrawPrimitive oMore;
            oMore.m_uBatchValue = 9;
            m_vPrimitives.Add(oMore);
        }
        return false;
    }
    void Queue(std::initializer_list<uint32_t> a_luValues)
    {
        // Starts from an empty array, so the queue holds exactly the values given.
        m_vPrimitives.SetCount(0);
        for (uint32_t uValue : a_luValues)
        {
            oSDrawPrimitive oPrimitive;
            oPrimitive.m_uBatchValue = uValue;
            m_vPrimitives.Add(oPrimitive);
        }
    }
    std::vector<std::string> m_vsLog;
};
} // namespace

TEST(oSceneInserterTaskSets, EveryPrimitiveIsSharedBeforeAnyIsInsertedAndWhatASharerQueuesIsHandledToo)
{
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uBegin;
        uint32_t m_uEnd;
        std::vector<std::string> m_vsLog;
    };
    // The range is half open and cut to the two tasks: 1 to 5 runs just the insert task, 2 to 4
    // runs none. With both tasks s9 comes before i1, so what the sharing adds is shared too before
    // the first insert. The insert task alone has no i9, because nothing was shared to queue it.
    const oSCase aCases[] = {
        {"both tasks", 0, 2, {"s1", "s2", "s3", "s9", "i1", "i2", "i3", "i9"}},
        {"the share task", 0, 1, {"s1", "s2", "s3", "s9"}},
        {"the insert task", 1, 2, {"i1", "i2", "i3"}},
        {"past the two tasks", 1, 5, {"i1", "i2", "i3"}},
        {"no task", 2, 4, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCSgPhaseHandler oHandler;
        oHandler.Queue({1, 2, 3});
        oCPrimimiveInserterTaskSet oSet(oHandler);
        EXPECT_EQ(oSet.m_uCount, 2u);
        oSet.Execute(rCase.m_uBegin, rCase.m_uEnd, 0);
        EXPECT_EQ(oHandler.m_vsLog, rCase.m_vsLog);
    }
}

TEST(oSceneInserterTaskSets, TheObjectTaskVisitsTheObjectsInOrderOnce)
{
    std::vector<const oI3dObject*> vpVisits;
    // These objects are attached to no node, so the test owns them through the unique pointers
    // while vpOrder holds plain pointers for the task set.
    std::vector<std::unique_ptr<oCSgVisitedObject>> vpObjects;
    std::vector<oI3dObject*> vpOrder;
    for (uint32_t i = 0; i < 7; ++i)
    {
        vpObjects.push_back(std::make_unique<oCSgVisitedObject>(i % 3, &vpVisits));
        vpOrder.push_back(vpObjects.back().get());
    }
    // Makes the order differ from that of creation, so a task that sorted or grouped the objects
    // would fail the comparison.
    std::swap(vpOrder[1], vpOrder[5]);
    oCSgBatchHandler oHandler;
    oCObjectInserterTaskSet oSet(vpOrder.data(), uint32_t(vpOrder.size()), oHandler);
    EXPECT_EQ(oSet.m_uCount, 1u);
    oSet.Execute(0, 1, 0);
    EXPECT_EQ(vpVisits, std::vector<const oI3dObject*>(vpOrder.begin(), vpOrder.end()));
    // Only task 0 exists.
    oSet.Execute(1, 2, 0);
    EXPECT_EQ(vpVisits.size(), vpOrder.size());
    // A null array is accepted with a count of zero: task 0 runs and visits nothing.
    oCObjectInserterTaskSet oNone(nullptr, 0, oHandler);
    oNone.Execute(0, 1, 0);
    EXPECT_EQ(vpVisits.size(), vpOrder.size());
}

// A ref to an object a node carries goes dead when the object is deleted
// (by its holder, by its node's end, by the graph's end), not when it only
// leaves its node; an object built in a deleted one's storage is another.
TEST(oCSceneGraph, AnObjectRefEndsWithTheObjectAndNotWithItsPlace)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bStands;
    };
    const oSCase aCases[] = {
        {"detached from its node", true},
        {"attached to another node", true},
        {"deleted", false},
        {"deleted with its node", false},
        {"deleted with the graph", false},
        {"rebuilt in its storage", false},
    };
    for (const oSCase& rCase : aCases)
    {
        // Held as a string so that the comparisons below compare text; with plain pointers they
        // would compare addresses.
        const std::string sWhat = rCase.m_pWhat;
        auto* pGraph = new oCSceneGraph();
        auto* pNode = new oCBasic3dGraphNode();
        ASSERT_TRUE(pGraph->AddNode(pNode));
        auto* pObject = new oCSgObject();
        ASSERT_NE(pNode->AttachObject(pObject), nullptr);
        oCTGraphNodeRef<oCSgObject> oRef(pObject);
        ASSERT_EQ(oRef.Get(), pObject);
        // Takes the object in the second case. The object is deleted through the ref before this
        // node ends with the loop pass, so it is not deleted twice.
        oCBasic3dGraphNode oOther;
        if (sWhat == "detached from its node")
            EXPECT_TRUE(pNode->DetachObject(pObject));
        else if (sWhat == "attached to another node")
        {
            EXPECT_TRUE(pNode->DetachObject(pObject));
            EXPECT_NE(oOther.AttachObject(pObject), nullptr);
        }
        else if (sWhat == "deleted")
            delete pObject;
        else if (sWhat == "deleted with its node")
        {
            delete pNode;
            pNode = nullptr;
        }
        else if (sWhat == "deleted with the graph")
        {
            delete pGraph;
            pGraph = nullptr;
            // The node went with the graph. Setting it to null turns the delete at the end of the
            // pass into a no-op.
            pNode = nullptr;
        }
        else
        {
            // Detached first, so the node does not keep a link to the object while it is
            // destroyed. The new object then has the same address and type, so a ref that compared
            // addresses alone would wrongly count as alive.
            EXPECT_TRUE(pNode->DetachObject(pObject));
            pObject->~oCSgObject();
            new (pObject) oCSgObject();
        }
        // Get and IsGone must agree: either the pointer is there and the ref is not gone, or the
        // reverse.
        EXPECT_EQ(oRef.Get() != nullptr, rCase.m_bStands) << sWhat;
        EXPECT_EQ(oRef.IsGone(), !rCase.m_bStands) << sWhat;
        // The ref is dead here although an object stands at that address, so the rebuilt one has
        // to be deleted through the plain pointer.
        if (sWhat == "rebuilt in its storage")
            delete pObject;
        else if (rCase.m_bStands)
            delete oRef.Get();
        delete pNode;
        delete pGraph;
    }
}

namespace
{
// An owner that holds its node as a member, with an object on it whose
// leaving of the graph runs a chosen handler.
class oCSgHookedObject : public oCSgObject
{
public:
    // Calls the base first, so the handler runs after the base has done its own work for the
    // leaving object. No member is touched once the handler has been called.
    void OnDetachFromGraph() override
    {
        oCSgObject::OnDetachFromGraph();
        // Once, and from a copy: the handler may delete this object.
        const std::function<void()> fnOnLeave = std::move(m_fnOnLeave);
        // A moved-from std::function has an unspecified content, so it is emptied explicitly;
        // otherwise a second leaving might call the handler again.
        m_fnOnLeave = nullptr;
        if (fnOnLeave)
            fnOnLeave();
    }
    std::function<void()> m_fnOnLeave;
};

struct oSSgMemberOwner
{
    // The Member tag marks a node whose storage belongs to its owner. A graph or parent that ends
    // must unlink such a node and leave the deleting to the owner.
    oCBasic3dGraphNode m_oNode{oCBasic3dGraphNode::Member};
};

// Checks the marks of a node that has been taken out completely: no parent, no graph, detached and
// not in scene. A leftover in one of them could lead to a graph that no longer exists.
void oSgExpectFrameless(const oI3dGraphNode& a_rNode, const std::string& a_sWhat)
{
    EXPECT_EQ(a_rNode.GetParent(), nullptr) << a_sWhat;
    EXPECT_EQ(a_rNode.GetGraph(), nullptr) << a_sWhat;
    EXPECT_EQ(a_rNode.GetUpdateState(), oI3dGraphNode::StateDetached) << a_sWhat;
    EXPECT_FALSE(a_rNode.IsInScene()) << a_sWhat;
}
} // namespace

TEST(oCSceneGraph, AGraphThatEndsTakesOutTheNodesOwnedByMembersAndDeletesTheRest)
{
    // root - owner A's node - heap node H1 - owner B's node - heap node H2
    //      - heap node H3 - owner C's node
    oSSgMemberOwner oA, oB, oC;
    int iDeleted = 0;
    auto* pGraph = new oCSceneGraph();
    auto* pH1 = new oCSgCountingNode(&iDeleted);
    auto* pH2 = new oCSgCountingNode(&iDeleted);
    auto* pH3 = new oCSgCountingNode(&iDeleted);
    // Members and heap nodes alternate along the branch, so the ending graph has to go on below a
    // member to reach H2 and below a heap node to reach B and C.
    ASSERT_TRUE(pGraph->AddNode(&oA.m_oNode));
    ASSERT_TRUE(oA.m_oNode.AddChild(pH1));
    ASSERT_TRUE(pH1->AddChild(&oB.m_oNode));
    ASSERT_TRUE(oB.m_oNode.AddChild(pH2));
    ASSERT_TRUE(pGraph->AddNode(pH3));
    ASSERT_TRUE(pH3->AddChild(&oC.m_oNode));
    auto* pObject = new oCSgObject();
    ASSERT_NE(oB.m_oNode.AttachObject(pObject), nullptr);
    // The ref tells whether the object outlives the graph, without reading through a pointer that
    // might be dead.
    const oCTGraphNodeRef<oCSgObject> oObject(pObject);
    delete pGraph;
    // H1, H2 and H3. H2 hangs under B's node, so it is deleted even though its parent is kept.
    EXPECT_EQ(iDeleted, 3);
    oSgExpectFrameless(oA.m_oNode, "A");
    oSgExpectFrameless(oB.m_oNode, "B");
    oSgExpectFrameless(oC.m_oNode, "C");
    EXPECT_EQ(oA.m_oNode.GetChildren().m_uCount, 0u);
    EXPECT_EQ(oB.m_oNode.GetChildren().m_uCount, 0u);
    // The owner keeps what is attached to its node, out of the graph.
    ASSERT_EQ(oObject.Get(), pObject);
    EXPECT_EQ(pObject->GetNode(), &oB.m_oNode);
    EXPECT_EQ(pObject->GetGraph(), nullptr);
    // A heap node deleted with a member below it takes it out too.
    auto* pH4 = new oCSgCountingNode(&iDeleted);
    // The graph is gone by now, so this covers the same rule for a free subtree whose heap node is
    // deleted.
    ASSERT_TRUE(pH4->AddChild(&oC.m_oNode));
    delete pH4;
    oSgExpectFrameless(oC.m_oNode, "C under a deleted node");
}

// Each case runs a different handler in the middle of the graph's destruction, at the moment A's
// object leaves. The ending graph must cope with nodes being removed, added, rebuilt or destroyed
// under it.
TEST(oCSceneGraph, WhatAHandlerDoesAsAMemberNodeLeavesTheEndingGraphIsWeighed)
{
    // Owner A's node carries the hooked object; sibling S (a member, or a heap
    // node to rebuild) hangs under the root too.
    const char* const apWhat[] = {"removes the sibling", "adds a node below", "rebuilds a heap node in place",
                                  "destroys the owner"};
    for (const char* pWhat : apWhat)
    {
        const std::string sWhat = pWhat;
        int iDeleted = 0;
        auto* pGraph = new oCSceneGraph();
        // On the heap, unlike the sibling, because one of the handlers deletes it.
        auto* pA = new oSSgMemberOwner();
        oSSgMemberOwner oSibling;
        auto* pHeap = new oCSgCountingNode(&iDeleted);
        ASSERT_TRUE(pGraph->AddNode(pHeap));
        ASSERT_TRUE(pGraph->AddNode(&oSibling.m_oNode));
        ASSERT_TRUE(pGraph->AddNode(&pA->m_oNode));
        auto* pObject = new oCSgHookedObject();
        ASSERT_NE(pA->m_oNode.AttachObject(pObject), nullptr);
        const oCTGraphNodeRef<oCSgCountingNode> oHeap(pHeap);
        oCSgCountingNode* pAdded = nullptr;
        bool bOwnerGone = false;
        // Called from inside the delete of the graph below. It captures by reference, so pAdded
        // and bOwnerGone carry the outcome back to the checks.
        pObject->m_fnOnLeave = [&]
        {
            if (sWhat == "removes the sibling")
                (void)oSibling.m_oNode.RemoveFromParent();
            else if (sWhat == "adds a node below")
            {
                pAdded = new oCSgCountingNode(&iDeleted);
                (void)pA->m_oNode.AddChild(pAdded);
            }
            else if (sWhat == "rebuilds a heap node in place")
            {
                // The graph may have taken the node out already, in which case there is no parent
                // to remove it from.
                oI3dGraphNode* const pParent = pHeap->GetParent();
                if (pParent)
                    (void)pParent->RemoveChild(pHeap);
                // Destroyed and built again at the same address. A graph that had merely
                // remembered the address would take the new node for its own and delete it.
                pHeap->~oCSgCountingNode();
                new (pHeap) oCSgCountingNode(&iDeleted);
            }
            else
            {
                // Ends A's node and with it the object whose handler is running. That works
                // because the handler is called from a local copy.
                delete pA;
                bOwnerGone = true;
            }
        };
        delete pGraph;
        oSgExpectFrameless(oSibling.m_oNode, sWhat);
        // When the owner is gone, pA and pObject both dangle, so neither is read.
        if (!bOwnerGone)
        {
            oSgExpectFrameless(pA->m_oNode, sWhat);
            EXPECT_EQ(pObject->GetGraph(), nullptr) << sWhat;
        }
        if (sWhat == "adds a node below")
        {
            // Linked once the node had left: it is the owner's now.
            ASSERT_NE(pAdded, nullptr);
            // The added node is not deleted by the graph; it goes with A's node when the owner is
            // deleted at the end of the pass.
            EXPECT_EQ(pAdded->GetParent(), &pA->m_oNode) << sWhat;
        }
        if (sWhat == "rebuilds a heap node in place")
        {
            // The rebuilt node is another, outside the tree: the graph leaves it.
            EXPECT_TRUE(oHeap.IsGone()) << sWhat;
            EXPECT_EQ(pHeap->GetParent(), nullptr) << sWhat;
            // The graph left the rebuilt node alone and it has no parent, so the test has to
            // delete it.
            delete pHeap;
        }
        if (!bOwnerGone)
            delete pA;
    }
}
