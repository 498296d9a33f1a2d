/*
 * Saves small object graphs to text with oSaveText, loads the text into fresh objects with
 * oLoadText or an oCTextLoader, and compares values, references, post-load hooks and live-object
 * counts. Many cases cut or edit the saved text between the two steps, so the saver's exact output
 * is also the raw material for the damaged and older files. The larger part drives test classes
 * whose Serialize or OnPostLoad destroys, rebuilds or reloads objects in the middle of a load.
 * Those classes take their orders from static members that a test sets before the load, so a test
 * that changes them has to clear them again. Some of these tables also run through the binary
 * reader to hold both formats to the same results.
 */
#include "ObjectFileTestHelpers.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oObjectLoadSave.h"
#include "oFilesTestFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>
#include <limits>

namespace
{
// Replaces the first match only and returns the text unchanged when there is none. A pattern that
// no longer occurs in the saver's output therefore goes unnoticed here, and the caller has to
// check that the text changed where that matters.
std::string oReplace(std::string a_s, const std::string& a_sFind, const std::string& a_sWith)
{
    const std::size_t uPos = a_s.find(a_sFind);
    if (uPos != std::string::npos)
        a_s.replace(uPos, a_sFind.size(), a_sWith);
    return a_s;
}
} // namespace

TEST(oCTextObjectFileTest, BareRootMatchesTheGoldenFileByteForByte)
{
    oISerializable oRoot;
    const std::string sGolden = oReadFixture("ObjectFiles/bare.ot");
    // Stops at once when the fixture yields no text, so that the comparison below is made against
    // real content.
    ASSERT_FALSE(sGolden.empty());
    EXPECT_EQ(oSaveText(&oRoot, "Object"), sGolden);
    oISerializable oLoaded;
    EXPECT_TRUE(oLoadText(sGolden, &oLoaded));
}

TEST(oCTextObjectFileTest, GraphWithEveryMemberKindAndSharedAndSelfReferencesRoundTrips)
{
    oSTestGraphFixture oSaved;
    const std::string sText = oSaveText(&oSaved.oRoot);
    {
        // The inner block ends the life of oLoaded before the objects are counted, so whatever it
        // leaves behind shows up in the count.
        oCTestGraph oLoaded;
        ASSERT_TRUE(oLoadText(sText, &oLoaded)) << sText;
        oExpectSameGraph(oSaved, oLoaded);
        // Saving what was loaded gives the same file.
        EXPECT_EQ(oSaveText(&oLoaded), sText);
    }
    // Root, inline points, and the three nodes are gone with the graphs.
    EXPECT_EQ(oSTestObjectCounter::s_iLive, 1 + 3 * 2);
}

TEST(oCTextObjectFileTest, TablesAreSortedByClassIdAndNameTheParent)
{
    oSTestGraphFixture oSaved;
    const std::string sText = oSaveText(&oSaved.oRoot);
    // The whole block is searched as one string, which checks the order and adjacency of the lines
    // as well as their content. The number after < is the parent's id: oCTestLeafNode names
    // 2119696386, the id of oCTestNode. C2 in the object lines is an index into the class lines,
    // so it picks *Class2.
    EXPECT_NE(sText.find("*Classes=5\n"
                         "*Class0=oISerializable[1941868](1.0)\n"
                         "*Class1=oCTestPoint[2119696385](1.0)<[1941868]\n"
                         "*Class2=oCTestNode[2119696386](1.2)<[1941868]\n"
                         "*Class3=oCTestLeafNode[2119696387](3.1)<[2119696386]\n"
                         "*Class4=oCTestGraph[2119696388](1.0)<[1941868]\n"
                         "*Objects=3\n"
                         "*SingleObject0=C2\n"
                         "*SingleObject1=C2\n"
                         "*SingleObject2=C3\n"),
              std::string::npos)
        << sText;
    // A reference to the root is written as MAIN, because the root has no entry in the object
    // table. Other references are written as & and the index of the entry, so &0 is
    // *SingleObject0.
    EXPECT_NE(sText.find("m_pSelf=MAIN\n"), std::string::npos);
    EXPECT_NE(sText.find("m_pShared=&0\n"), std::string::npos);
}

TEST(oCTextObjectFileTest, PostLoadRunsOncePerObjectPerLoad)
{
    oSTestGraphFixture oSaved;
    oCTestGraph oLoaded;
    ASSERT_TRUE(oLoadText(oSaveText(&oSaved.oRoot), &oLoaded));
    EXPECT_EQ(oLoaded.m_iPostLoads, 1);
    // The owned nodes are also reached through other references of the graph, such as m_pShared.
    // Each must still get a single hook, however often it is named.
    for (uint32_t i = 0; i < oLoaded.m_vpOwned.Count(); ++i)
        EXPECT_EQ(static_cast<oCTestNode*>(oLoaded.m_vpOwned[i])->m_iPostLoads, 1) << i;
}

// An embedded object that counts its post-load hooks and checks, in each,
// that the load lists it.
class oCPostLoadProbe : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPostLoadProbe);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue"); }
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad& a_rSerializer) override
    {
        ++m_iPostLoads;
        // The flag can only go from true to false, so one hook that runs while the load does not
        // list the probe stays visible after later hooks.
        m_bListed = m_bListed && a_rSerializer.IsInPostLoadList(this);
    }

    std::int32_t m_iValue = 0;
    int m_iPostLoads = 0;
    bool m_bListed = true;
};

// Reads (or writes) the probe s_pTarget points at as an embedded object.
class oCProbeForwarder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCProbeForwarder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeObject(s_pTarget, "m_oProbe"); }

    // Not owned. It has to point to a live probe before a forwarder is saved or loaded, since
    // Serialize passes it on unchecked.
    static inline oCPostLoadProbe* s_pTarget = nullptr;
};

// Stores its probe twice; loading, it runs a second load of s_pInner into
// the probe between the two reads.
class oCNestedLoadHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCNestedLoadHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The first read puts the probe on the outer load's post-load list before the nested load
        // gets to see the same object.
        if (!a_rSerializer.SerializeObject(&m_oProbe, "m_oProbe"))
            return false;
        // Saving skips the nested load, so a saved holder is simply two copies of the probe.
        // Loading skips it as well while s_pInner is null.
        if (!a_rSerializer.IsWriting() && s_pInner)
        {
            oCProbeForwarder oForwarder;
            // Aims the nested load at this holder's own probe, so that two loads in progress list
            // one object at the same time.
            oCProbeForwarder::s_pTarget = &m_oProbe;
            if (!oLoadText(*s_pInner, &oForwarder))
                return false;
        }
        // The second read overwrites what the nested load stored. With 3 in the outer file and 7
        // in the inner one the probe goes 3, 7, 3.
        return a_rSerializer.SerializeObject(&m_oProbe, "m_oProbe");
    }

    oCPostLoadProbe m_oProbe;
    // Not owned, and null outside a nested case. It is the switch that turns the nested load on.
    static inline const std::string* s_pInner = nullptr;
};

oMETA_CLASS_DEFINE_CONCRETE(oCPostLoadProbe, 0x7E5A0211, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCProbeForwarder, 0x7E5A0212, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCNestedLoadHolder, 0x7E5A0213, oISerializable, oEMetaRoute::Virtual)

// An object read twice in one load gets one hook from it, also when a load
// run in between listed it too (and got its own hook), and again in the next
// load of the same object.
TEST(oCTextObjectFileTest, PostLoadRunsOncePerLoadForAnObjectReadTwiceAndByANestedLoad)
{
    oCPostLoadProbe oInnerProbe;
    oInnerProbe.m_iValue = 7;
    oCProbeForwarder::s_pTarget = &oInnerProbe;
    oCProbeForwarder oForwarder;
    // The inner file has a forwarder as its root and carries the value 7, which differs from the 3
    // of the outer file, so the final value tells which load wrote last.
    const std::string sInner = oSaveText(&oForwarder);
    oCNestedLoadHolder oSaved;
    oSaved.m_oProbe.m_iValue = 3;
    const std::string sOuter = oSaveText(&oSaved);

    oCNestedLoadHolder oLoaded;
    ASSERT_TRUE(oLoadText(sOuter, &oLoaded));
    // The probe was read twice in this load but is called once.
    EXPECT_EQ(1, oLoaded.m_oProbe.m_iPostLoads);
    // Loads into the same object again. The count must rise from 1 to 2, so having been called in
    // an earlier load must not keep the probe off the list of a new one.
    ASSERT_TRUE(oLoadText(sOuter, &oLoaded));
    EXPECT_EQ(2, oLoaded.m_oProbe.m_iPostLoads);

    oCNestedLoadHolder::s_pInner = &sInner;
    const bool bNested = oLoadText(sOuter, &oLoaded);
    // Cleared before the assertion, because a failed ASSERT leaves the test at once and would
    // leave the static pointing to the local sInner.
    oCNestedLoadHolder::s_pInner = nullptr;
    ASSERT_TRUE(bNested);
    // The outer load's second read comes after the nested load, so its 3 replaces the nested 7.
    EXPECT_EQ(3, oLoaded.m_oProbe.m_iValue);
    EXPECT_EQ(4, oLoaded.m_oProbe.m_iPostLoads); // the nested load's and the outer one's
    EXPECT_TRUE(oLoaded.m_oProbe.m_bListed);
}

// What a post-load hook of the table below does, once (the next hook it
// reaches, nested loads included, does nothing).
enum class oEPostLoadDeed
{
    Nothing,
    DestroySelf,
    DestroyNext,
    RebuildNext, // destroys the next child and builds another in its storage
    DestroyLoader,
    NestedLoad, // loads another crowd from the same text
    DestroyPrevious,
    RebuildPrevious, // destroys the previous child and builds another in its storage
    DestroyRoot,     // the crowd, with its children (it must be on the heap: s_pRoot)
};

// The child needs the crowd's type for its back pointer, and the crowd builds children. The bodies
// of the child's Serialize and OnPostLoad therefore follow the crowd's definition.
class oCPostLoadCrowd;

// A child read inline that logs its hook and, when it is the actor, acts.
class oCPostLoadDoer : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPostLoadDoer);

public:
    oMETA_CLASS_VIRTUALS()
        // While read, the child whose id is s_iReadActor does s_eReadDeed once.
        bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override;

    // The slot number 0 to 3 for a child built by the crowd's constructor, and 20 plus the slot
    // for one rebuilt by a deed. A hook wrongly run on a rebuilt child would thus log a number
    // that no expected list contains.
    std::int32_t m_iId = 0;
    // Back pointer, not owned. A deed is carried out by the crowd, since it changes the crowd's
    // slots.
    oCPostLoadCrowd* m_pCrowd = nullptr;
};

// A root owning children built by its constructor; its own hook logs -1 and
// acts when the actor is -1 (its next child is the first).
class oCPostLoadCrowd : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPostLoadCrowd);

public:
    oMETA_CLASS_VIRTUALS()
    static constexpr int Children = 4;
    oCPostLoadCrowd()
    {
        for (int i = 0; i < Children; ++i)
        {
            // The children exist before the load starts and are read in place, so the loader does
            // not create them and the crowd stays their owner.
            m_apChildren[i] = new oCPostLoadDoer;
            m_apChildren[i]->m_iId = i;
            m_apChildren[i]->m_pCrowd = this;
        }
    }
    // The crowd deletes its children through raw pointers, so a copy would delete the same ones a
    // second time.
    oCPostLoadCrowd(const oCPostLoadCrowd&) = delete;
    ~oCPostLoadCrowd() override
    {
        // A deed that deletes a child sets its slot to null, and deleting null does nothing, so a
        // child already gone is not deleted again here.
        for (oCPostLoadDoer* pChild : m_apChildren)
            delete pChild;
    }
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // Each slot is looked at when the loop reaches it. When the last child's read destroys
        // this crowd, no further slot is left to fetch once control comes back.
        for (oCPostLoadDoer* pChild : m_apChildren)
            if (pChild && !a_rSerializer.SerializeObject(pChild, "m_oChild"))
                return false;
        return true;
    }
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override
    {
        // Logged before acting, because the deed may delete this crowd. The log is static and
        // outlives it.
        s_viCalled.push_back(-1);
        if (s_iActor == -1)
            Act(-1);
    }

    // The deed of the child at a_iAt (-1: the root).
    void Act(int a_iAt)
    {
        // The deed is taken and cleared before it is carried out. In the NestedLoad case the inner
        // crowd also has a child 1 that matches s_iActor; it finds Nothing, and so the loads do
        // not nest without end.
        const oEPostLoadDeed eDeed = s_eDeed;
        s_eDeed = oEPostLoadDeed::Nothing;
        Do(a_iAt, eDeed);
    }
    void ActOnRead(int a_iAt)
    {
        // The read has a deed of its own, so one case can act both during the read and in a hook:
        // child 2's read destroys child 1, and later its hook destroys child 3.
        const oEPostLoadDeed eDeed = s_eReadDeed;
        s_eReadDeed = oEPostLoadDeed::Nothing;
        Do(a_iAt, eDeed);
    }
    void Do(int a_iAt, oEPostLoadDeed a_eDeed)
    {
        // For the root, a_iAt is -1 and its next child is slot 0. No bounds are checked, so a case
        // must pick an actor that has the neighbour its deed names: no Next for child 3, no
        // Previous for child 0 or the root.
        const int iNext = a_iAt + 1;
        const int iPrevious = a_iAt - 1;
        switch (a_eDeed)
        {
        case oEPostLoadDeed::Nothing:
            break;
        case oEPostLoadDeed::DestroySelf:
            // Deletes the child whose method is still running. That works only because the child
            // touches none of its members after Act or ActOnRead returns. The root cannot use this
            // deed, since -1 is no slot.
            delete m_apChildren[a_iAt];
            m_apChildren[a_iAt] = nullptr;
            break;
        case oEPostLoadDeed::DestroyNext:
            delete m_apChildren[iNext];
            m_apChildren[iNext] = nullptr;
            break;
        case oEPostLoadDeed::RebuildNext:
        {
            oCPostLoadDoer* pNext = m_apChildren[iNext];
            // Ends the old child and builds another at the same address, so the slot still holds a
            // usable pointer but the object the load knew is gone. An address alone cannot tell
            // the two apart. From child 1 the new child gets id 22, and the expected log shows
            // neither 2 nor 22.
            pNext->~oCPostLoadDoer();
            ::new (pNext) oCPostLoadDoer;
            pNext->m_iId = 20 + iNext;
            pNext->m_pCrowd = this;
            break;
        }
        case oEPostLoadDeed::DestroyLoader:
            // Deletes the loader while its own Process call is still on the stack. The pointer is
            // then cleared so that the test's delete afterwards has nothing to do.
            delete s_pLoader;
            s_pLoader = nullptr;
            break;
        case oEPostLoadDeed::NestedLoad:
        {
            // The inner crowd's hooks append to the same static log, in the middle of the outer
            // pass.
            oCPostLoadCrowd oInner;
            s_bNestedLoaded = oLoadText(*s_pText, &oInner);
            break;
        }
        case oEPostLoadDeed::DestroyPrevious:
            delete m_apChildren[iPrevious];
            m_apChildren[iPrevious] = nullptr;
            break;
        case oEPostLoadDeed::RebuildPrevious:
        {
            oCPostLoadDoer* pPrevious = m_apChildren[iPrevious];
            // The same rebuild as for the next child, but on a slot that the read has already
            // passed and listed. From child 2 the new child gets id 21.
            pPrevious->~oCPostLoadDoer();
            ::new (pPrevious) oCPostLoadDoer;
            pPrevious->m_iId = 20 + iPrevious;
            pPrevious->m_pCrowd = this;
            break;
        }
        case oEPostLoadDeed::DestroyRoot:
            // this is s_pRoot: nothing of it is touched after.
            delete s_pRoot;
            // The pointer is static, so it can be cleared after the crowd is gone. The test reads
            // the null as proof that the deed was carried out.
            s_pRoot = nullptr;
            break;
        }
    }

    // Owned. A null slot means that a deed destroyed the child.
    oCPostLoadDoer* m_apChildren[Children] = {};
    static inline std::vector<int> s_viCalled;
    // The id whose hook acts: a child's id, or -1 for the root.
    static inline int s_iActor = 0;
    static inline oEPostLoadDeed s_eDeed = oEPostLoadDeed::Nothing;
    // Owned by the running test case and placed on the heap, so that a hook can delete it.
    static inline oCTextLoader* s_pLoader = nullptr;
    static inline const std::string* s_pText = nullptr;
    static inline bool s_bNestedLoaded = false;
    // The default of -100 matches no child id, so no read acts.
    static inline int s_iReadActor = -100;
    static inline oEPostLoadDeed s_eReadDeed = oEPostLoadDeed::Nothing;
    // Has to be the very crowd being loaded, on the heap, for DestroyRoot to do what its cases
    // expect.
    static inline oCPostLoadCrowd* s_pRoot = nullptr;
};

bool oCPostLoadDoer::Serialize(oISerializer& a_rSerializer)
{
    // The result is kept in a local because the deed below may delete this child, after which no
    // member can be read.
    const bool bRead = a_rSerializer.SerializeInt32(&m_iId, "m_iId");
    // The id compared here is the one just read from the file, not the one the constructor gave.
    if (!a_rSerializer.IsWriting() && m_iId == oCPostLoadCrowd::s_iReadActor)
        m_pCrowd->ActOnRead(m_iId);
    return bRead;
}

void oCPostLoadDoer::OnPostLoad(oISerializerPostLoad&)
{
    // Logged first, since the deed may delete this child. Nothing after Act touches the object.
    oCPostLoadCrowd::s_viCalled.push_back(m_iId);
    if (m_iId == oCPostLoadCrowd::s_iActor)
        m_pCrowd->Act(m_iId);
}

oMETA_CLASS_DEFINE_CONCRETE(oCPostLoadDoer, 0x7E5A0214, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPostLoadCrowd, 0x7E5A0215, oISerializable, oEMetaRoute::Virtual)

// The hooks of a load run in list order while they destroy objects of the
// load (one not reached is passed over, and so is one built again in its
// storage), the loader (the load ends, failed) or run a load of their own.
TEST(oCTextObjectFileTest, PostLoadPassSurvivesHooksThatDestroyWhatItWalks)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iActor;
        oEPostLoadDeed m_eDeed;
        // The ids in the order their hooks ran, with -1 for the root.
        std::vector<int> m_viCalled;
        bool m_bLoaded;
    };
    using D = oEPostLoadDeed;
    // In the nested case child 1 logs 1, its own load then logs -1, 0, 1, 2, 3, and the outer pass
    // goes on with 2 and 3, which gives the ten entries. When the root destroys its next child,
    // that is child 0, so the log goes from -1 straight to 1.
    const oSCase aCases[] = {
        {"nothing", 1, D::Nothing, {-1, 0, 1, 2, 3}, true},
        {"a child destroys itself", 1, D::DestroySelf, {-1, 0, 1, 2, 3}, true},
        {"a child destroys the next", 1, D::DestroyNext, {-1, 0, 1, 3}, true},
        {"the root destroys the first child", -1, D::DestroyNext, {-1, 1, 2, 3}, true},
        {"the last child destroys itself", 3, D::DestroySelf, {-1, 0, 1, 2, 3}, true},
        {"a child rebuilds the next in its storage", 1, D::RebuildNext, {-1, 0, 1, 3}, true},
        {"a child destroys the loader", 1, D::DestroyLoader, {-1, 0, 1}, false},
        {"the root destroys the loader", -1, D::DestroyLoader, {-1}, false},
        {"a child runs a load of its own", 1, D::NestedLoad, {-1, 0, 1, -1, 0, 1, 2, 3, 2, 3}, true},
    };
    std::string sText;
    {
        // Saved once from an untouched crowd with ids 0 to 3. The text then serves all cases, and
        // this crowd is gone before the first of them runs.
        oCPostLoadCrowd oSaved;
        sText = oSaveText(&oSaved);
    }
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCPostLoadCrowd::s_viCalled.clear();
        oCPostLoadCrowd::s_iActor = rCase.m_iActor;
        oCPostLoadCrowd::s_eDeed = rCase.m_eDeed;
        oCPostLoadCrowd::s_pText = &sText;
        oCPostLoadCrowd::s_bNestedLoaded = false;
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(sText.data(), uint32_t(sText.size()), false, true));
        oCPostLoadCrowd oLoaded;
        // DestroyLoader needs the loader's address and needs to delete it, so the case makes its
        // own loader on the heap. The stream is a local of the loop body and outlives the loader.
        oCPostLoadCrowd::s_pLoader = new oCTextLoader;
        const bool bLoaded = oCPostLoadCrowd::s_pLoader->ReadHeader(oStream) &&
                             oCPostLoadCrowd::s_pLoader->Process(&oLoaded, "Object");
        // Null when a hook has already deleted the loader.
        delete oCPostLoadCrowd::s_pLoader;
        oCPostLoadCrowd::s_pLoader = nullptr;
        EXPECT_EQ(rCase.m_bLoaded, bLoaded);
        EXPECT_EQ(rCase.m_viCalled, oCPostLoadCrowd::s_viCalled);
        // The flag holds the result of the inner load, so this checks that the nested load
        // succeeded as well as that it ran in that case alone.
        EXPECT_EQ(rCase.m_eDeed == D::NestedLoad, oCPostLoadCrowd::s_bNestedLoaded);
    }
    // The text is a local of this test, so the static pointer must not outlive it.
    oCPostLoadCrowd::s_pText = nullptr;
}

// Objects of a load destroyed while the file is read (by a Serialize body, a
// setter) are not called after the read, nor is one built in a destroyed
// one's storage; a root destroyed by the read or by a hook fails the load.
// Both readers, each case on a new crowd on the heap.
TEST(oCTextObjectFileTest, PostLoadPassesOverWhatTheReadOrAHookDestroyed)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iReadActor; // whose read acts (-100: none)
        oEPostLoadDeed m_eReadDeed;
        int m_iActor; // whose hook acts
        oEPostLoadDeed m_eDeed;
        std::vector<int> m_viCalled;
        bool m_bLoaded;
    };
    using D = oEPostLoadDeed;
    // In the last case the read of child 2 destroys child 1, and then the hook of child 2 destroys
    // child 3, so that only -1, 0 and 2 are logged. When the last child's read destroys the root,
    // no hook runs at all; when a hook does it, the hooks that ran before it stay in the log.
    const oSCase aCases[] = {
        {"a child's read destroys one read before",
         2,
         D::DestroyPrevious,
         0,
         D::Nothing,
         {-1, 0, 2, 3},
         true},
        {"the last child's read destroys the root", 3, D::DestroyRoot, 0, D::Nothing, {}, false},
        {"a child's read rebuilds one read before in its storage",
         2,
         D::RebuildPrevious,
         0,
         D::Nothing,
         {-1, 0, 2, 3},
         true},
        {"a child's read destroys itself", 1, D::DestroySelf, 0, D::Nothing, {-1, 0, 2, 3}, true},
        {"the root's hook destroys the root", -100, D::Nothing, -1, D::DestroyRoot, {-1}, false},
        {"a child's hook destroys the root", -100, D::Nothing, 1, D::DestroyRoot, {-1, 0, 1}, false},
        {"a child's read destroys one read before, a hook destroys the next",
         2,
         D::DestroyPrevious,
         2,
         D::DestroyNext,
         {-1, 0, 2},
         true},
    };
    std::string sText;
    std::vector<uint8_t> vBytes;
    {
        oCPostLoadCrowd oSaved;
        sText = oSaveText(&oSaved);
        // Both formats are saved from the same crowd, so one table of expected results holds for
        // both readers.
        vBytes = oSaveBinary(&oSaved);
    }
    ASSERT_FALSE(vBytes.empty());
    for (const bool bBinary : {false, true})
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bBinary ? " (binary)" : " (text)"));
            oCPostLoadCrowd::s_viCalled.clear();
            oCPostLoadCrowd::s_iReadActor = rCase.m_iReadActor;
            oCPostLoadCrowd::s_eReadDeed = rCase.m_eReadDeed;
            oCPostLoadCrowd::s_iActor = rCase.m_iActor;
            oCPostLoadCrowd::s_eDeed = rCase.m_eDeed;
            // On the heap, so that DestroyRoot can delete it during the load. The children come
            // with it, fresh for each case.
            oCPostLoadCrowd::s_pRoot = new oCPostLoadCrowd;
            const bool bLoaded = bBinary ? oLoadBinary(vBytes, oCPostLoadCrowd::s_pRoot)
                                         : oLoadText(sText, oCPostLoadCrowd::s_pRoot);
            EXPECT_EQ(rCase.m_bLoaded, bLoaded);
            EXPECT_EQ(rCase.m_viCalled, oCPostLoadCrowd::s_viCalled);
            // The root must be gone in exactly the cases that order it, whether by a read or by a
            // hook.
            EXPECT_EQ(rCase.m_eReadDeed != D::DestroyRoot && rCase.m_eDeed != D::DestroyRoot,
                      oCPostLoadCrowd::s_pRoot != nullptr);
            delete oCPostLoadCrowd::s_pRoot;
            oCPostLoadCrowd::s_pRoot = nullptr;
        }
    // Puts the statics back so that a crowd loaded later does not act on a leftover order.
    oCPostLoadCrowd::s_iReadActor = -100;
    oCPostLoadCrowd::s_eReadDeed = D::Nothing;
    oCPostLoadCrowd::s_eDeed = D::Nothing;
}

// What the read of a stored object of the table below does, once.
enum class oETableDeed
{
    Nothing,
    Destroy, // destroys the object built s_iTarget-th
    Rebuild, // destroys it and builds another in its storage (s_pRebuilt)
    DestroyRoot,
};

// An object of the object table: a chain, each naming the next by a weak
// reference; built (by the loader) in table order, the chain's order.
class oCTableDoer : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTableDoer);

public:
    // The position in s_vpBuilt is what s_iTarget refers to. A test clears the list before it
    // builds or loads anything, so index 0 is the first object built after that. An object rebuilt
    // in place is entered again at the end.
    oMETA_CLASS_VIRTUALS() oCTableDoer()
    {
        ++s_iLive;
        s_vpBuilt.push_back(this);
    }
    oCTableDoer(const oCTableDoer&) = delete;
    // Counting down here shows both errors of ownership: an object left over keeps the count above
    // the expected one, and one destroyed twice brings it below.
    ~oCTableDoer() override { --s_iLive; }
    bool Serialize(oISerializer& a_rSerializer) override;
    bool NeedsPostLoad() const override { return true; }
    void OnPostLoad(oISerializerPostLoad&) override { s_viCalled.push_back(m_iId); }

    std::int32_t m_iId = 0;
    oISerializable* m_pNext = nullptr; // weak

    static inline int s_iLive = 0;
    // Entries stay when their object is destroyed, so an entry may only be used for an object
    // known to be alive.
    static inline std::vector<oCTableDoer*> s_vpBuilt;
    static inline std::vector<int> s_viCalled;
    static inline int s_iActor = -1;
    static inline int s_iTarget = -1;
    static inline oETableDeed s_eDeed = oETableDeed::Nothing;
    static inline oCTableDoer* s_pRebuilt = nullptr;
    // Typed as the base class because the root is an oCTableHolder, which is defined further down.
    static inline oISerializable* s_pRoot = nullptr;
};

// The root names the chain's head and gives the reference back when read:
// after a load it holds nothing, so the end of a good load destroys every
// stored object that still lives.
class oCTableHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTableHolder);

public:
    oMETA_CLASS_VIRTUALS() bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!a_rSerializer.SerializeReference(&m_pHead, "m_pHead"))
            return false;
        // Only a load gives the reference back. When saving, the pointer belongs to the test and
        // has to stay as it was.
        if (!a_rSerializer.IsWriting())
        {
            a_rSerializer.ReturnReference(m_pHead);
            m_pHead = nullptr;
        }
        return true;
    }

    oISerializable* m_pHead = nullptr; // weak
};

bool oCTableDoer::Serialize(oISerializer& a_rSerializer)
{
    // The deed comes last: an object that destroys itself touches nothing
    // of it after.
    if (!a_rSerializer.SerializeInt32(&m_iId, "m_iId") ||
        !a_rSerializer.SerializeReference(&m_pNext, "m_pNext"))
        return false;
    // The id has just been read, so the actor is chosen by the file's content and not by the order
    // in which objects were built.
    if (!a_rSerializer.IsWriting() && m_iId == s_iActor)
    {
        const oETableDeed eDeed = s_eDeed;
        s_eDeed = oETableDeed::Nothing;
        // The pointer is copied out of the list before the deed, because a rebuild adds an entry
        // to s_vpBuilt and may move its storage. An index of -1 gives null, which suits the deeds
        // that need no target.
        oCTableDoer* pTarget =
            s_iTarget >= 0 && s_iTarget < int(s_vpBuilt.size()) ? s_vpBuilt[s_iTarget] : nullptr;
        switch (eDeed)
        {
        case oETableDeed::Nothing:
            break;
        case oETableDeed::Destroy:
            oDestroySerializable(pTarget);
            break;
        case oETableDeed::Rebuild:
            // The old destructor and the new constructor cancel out in s_iLive. The id 99 would
            // appear in the hook log if the load took the new object for the old one.
            pTarget->~oCTableDoer();
            s_pRebuilt = ::new (pTarget) oCTableDoer;
            s_pRebuilt->m_iId = 99;
            break;
        case oETableDeed::DestroyRoot:
            delete s_pRoot;
            s_pRoot = nullptr;
            break;
        }
    }
    // True is returned even when this object has just destroyed itself. The body gives the loader
    // no sign of it, so the loader has to notice the loss on its own and fail the load.
    return true;
}

oMETA_CLASS_DEFINE_CONCRETE(oCTableDoer, 0x7E5A0216, oISerializable, oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCTableHolder, 0x7E5A0217, oISerializable, oEMetaRoute::Virtual)

    // Stored objects of the table destroyed by the read of another (one read
    // before, one not read yet, one built again in its storage, the root) are
    // neither read, called, handed out nor destroyed again; both readers.
    TEST(oCTextObjectFileTest, ObjectTableSurvivesReadsThatDestroyItsObjects)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iActor;
        oETableDeed m_eDeed;
        int m_iTarget;
        bool m_bLoaded;
        std::vector<int> m_viCalled; // the post-load hooks, in order
        bool m_bRebuiltLives;        // the rebuilt object outlives the load
    };
    using D = oETableDeed;
    // Destroying the middle object after it was read leaves a good load with hooks 0 and 2, as
    // only the weak reference of object 0 named it. The case where object 0 destroys object 2
    // relies on the loader having built the later objects before it reads the first. Losing the
    // head that the root names fails the load.
    const oSCase aCases[] = {
        {"nothing", 2, D::Nothing, -1, true, {0, 1, 2}, false},
        {"the last destroys one read before", 2, D::Destroy, 1, true, {0, 2}, false},
        {"the last rebuilds one read before in its storage", 2, D::Rebuild, 1, true, {0, 2}, true},
        {"the first destroys one not read yet", 0, D::Destroy, 2, false, {}, false},
        {"the last destroys the head the root names", 2, D::Destroy, 0, false, {}, false},
        {"the second destroys the root", 1, D::DestroyRoot, -1, false, {}, false},
    };
    std::string sText;
    std::vector<uint8_t> vBytes;
    {
        oCTableDoer aSaved[3];
        for (int i = 0; i < 3; ++i)
        {
            aSaved[i].m_iId = i;
            // Builds the chain 0 to 1 to 2 and ends it with null. The holder names object 0 alone;
            // the other two are reached through the chain.
            aSaved[i].m_pNext = i + 1 < 3 ? &aSaved[i + 1] : nullptr;
        }
        oCTableHolder oHolder;
        oHolder.m_pHead = &aSaved[0];
        sText = oSaveText(&oHolder);
        vBytes = oSaveBinary(&oHolder);
    }
    // Each case below expects an absolute count of live objects, so the saved ones must be gone by
    // now.
    ASSERT_EQ(0, oCTableDoer::s_iLive);
    ASSERT_FALSE(vBytes.empty());
    for (const bool bBinary : {false, true})
        for (const oSCase& rCase : aCases)
        {
            SCOPED_TRACE(std::string(rCase.m_pName) + (bBinary ? " (binary)" : " (text)"));
            // Makes the indices of s_iTarget start again at 0 for the objects of this load.
            oCTableDoer::s_vpBuilt.clear();
            oCTableDoer::s_viCalled.clear();
            oCTableDoer::s_iActor = rCase.m_iActor;
            oCTableDoer::s_iTarget = rCase.m_iTarget;
            oCTableDoer::s_eDeed = rCase.m_eDeed;
            oCTableDoer::s_pRebuilt = nullptr;
            oCTableDoer::s_pRoot = new oCTableHolder;
            const bool bLoaded =
                bBinary ? oLoadBinary(vBytes, oCTableDoer::s_pRoot) : oLoadText(sText, oCTableDoer::s_pRoot);
            EXPECT_EQ(rCase.m_bLoaded, bLoaded);
            EXPECT_EQ(rCase.m_viCalled, oCTableDoer::s_viCalled);
            // The holder keeps no reference after its read, so a load leaves no stored object
            // alive, whether it succeeds or fails. The object built in a destroyed one's storage
            // is the sole exception.
            EXPECT_EQ(rCase.m_bRebuiltLives ? 1 : 0, oCTableDoer::s_iLive);
            // The rebuilt object is not the load's to destroy, so the test does it. It does so
            // only when the count confirms that the object is still alive.
            if (rCase.m_bRebuiltLives && oCTableDoer::s_iLive == 1)
                oDestroySerializable(oCTableDoer::s_pRebuilt);
            EXPECT_EQ(rCase.m_eDeed != D::DestroyRoot, oCTableDoer::s_pRoot != nullptr);
            delete oCTableDoer::s_pRoot;
            oCTableDoer::s_pRoot = nullptr;
        }
    oCTableDoer::s_iActor = -1;
    oCTableDoer::s_eDeed = oETableDeed::Nothing;
}

// An object an old file builds inline whose own read destroys it is not
// handed out, nor destroyed a second time.
TEST(oCTextObjectFileTest, OldFileObjectThatItsReadDestroysIsNotHandedOut)
{
    oCMemoryTextStream oStream;
    // A 1.9 file names class and version on the object's own line instead of through a class
    // table. The id 7 in the text is what makes the object the actor.
    oStream.Text.AssignCStr("//HALBERON oCTextSaver\n//V1.9\n//FLAGS=0\n"
                            "Item=oCTableDoer(1.0),oISerializable(1.0)\n{\ni|m_iId=7\nm_pNext=NULL\n}\n");
    oCTableDoer::s_vpBuilt.clear();
    oCTableDoer::s_iActor = 7;
    oCTableDoer::s_iTarget = 0; // itself, the first built
    oCTableDoer::s_eDeed = oETableDeed::Destroy;
    oCTextLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oStream));
    oISerializable* pObject = nullptr;
    // The object's Serialize returns true here, so the failure must come from the loader noticing
    // that the object is gone.
    EXPECT_FALSE(oLoader.ReadNewObject(&pObject, "Item"));
    EXPECT_EQ(nullptr, pObject);
    EXPECT_EQ(1u, oCTableDoer::s_vpBuilt.size());
    // A second destruction of the same object would make this -1.
    EXPECT_EQ(0, oCTableDoer::s_iLive);
    EXPECT_EQ(oETableDeed::Nothing, oCTableDoer::s_eDeed); // the deed was done
    oCTableDoer::s_iActor = -1;
    oCTableDoer::s_eDeed = oETableDeed::Nothing;
}

// A clone, a state copy or a text load whose object's own read destroys it,
// or builds another object in its storage: the call fails, the object is
// neither touched nor destroyed again, and the one built in its storage is
// left to whoever built it.
TEST(oCTextObjectFileTest, LoadsWhoseObjectItsReadDestroysLeaveItAlone)
{
    enum class ECall { Clone, CopyState, TextVector };
    struct oSCase
    {
        ECall m_eCall;
        oETableDeed m_eDeed;
        bool m_bDone;
    };
    using D = oETableDeed;
    const oSCase aCases[] = {
        {ECall::Clone, D::Nothing, true},         {ECall::Clone, D::Destroy, false},
        {ECall::Clone, D::Rebuild, false},        {ECall::CopyState, D::Nothing, true},
        {ECall::CopyState, D::Destroy, false},    {ECall::CopyState, D::Rebuild, false},
        {ECall::TextVector, D::Nothing, true},    {ECall::TextVector, D::Destroy, false},
        {ECall::TextVector, D::Rebuild, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(std::to_string(int(rCase.m_eCall)) + " " + std::to_string(int(rCase.m_eDeed)));
        // Clears the list before the source is built, so that the source is entry 0 and the object
        // the call reads is entry 1.
        oCTableDoer::s_vpBuilt.clear();
        oCTableDoer::s_pRebuilt = nullptr;
        auto* pSource = static_cast<oCTableDoer*>(oCreateSerializable(oCTableDoer::GetStaticMetaClass()));
        ASSERT_NE(nullptr, pSource);
        pSource->m_iId = 7;
        oCString sText;
        // The text is taken before the actor is set. It carries the id 7, so an object read from
        // it or copied from the source becomes the actor.
        ASSERT_TRUE(SaveObjectToText(pSource, sText));
        // The object read is the second built (the source is the first).
        oCTableDoer::s_iActor = 7;
        oCTableDoer::s_iTarget = 1;
        oCTableDoer::s_eDeed = rCase.m_eDeed;
        bool bDone = false;
        oISerializable* pMade = nullptr;
        switch (rCase.m_eCall)
        {
        case ECall::Clone: bDone = CloneObject(pSource, &pMade); break;
        case ECall::CopyState:
        {
            // The target is built for the copy: the one its read acts on.
            auto* pSecond = static_cast<oCTableDoer*>(oCreateSerializable(oCTableDoer::GetStaticMetaClass()));
            bDone = CopyObjectState(pSecond, pSource);
            // In the other two cases pSecond no longer points to the object built above, so it is
            // not passed on to the clean-up below.
            if (rCase.m_eDeed == D::Nothing)
                pMade = pSecond;
            break;
        }
        case ECall::TextVector: bDone = LoadObjectFromText(sText, &pMade); break;
        }
        oCTableDoer::s_iActor = -1;
        EXPECT_EQ(oETableDeed::Nothing, oCTableDoer::s_eDeed); // the deed was done
        EXPECT_EQ(rCase.m_bDone, bDone);
        EXPECT_EQ(rCase.m_bDone, pMade != nullptr);
        // The source, what the call made, and the object built in the
        // storage of the one read.
        const int iExpected = 1 + (pMade != nullptr ? 1 : 0) + (rCase.m_eDeed == D::Rebuild ? 1 : 0);
        EXPECT_EQ(iExpected, oCTableDoer::s_iLive);
        oDestroySerializable(pMade);
        // In the Rebuild cases the call must have left this object alone, and the test that
        // ordered it also ends it.
        if (oCTableDoer::s_pRebuilt != nullptr)
            oDestroySerializable(oCTableDoer::s_pRebuilt);
        oDestroySerializable(pSource);
        EXPECT_EQ(0, oCTableDoer::s_iLive);
    }
    oCTableDoer::s_eDeed = oETableDeed::Nothing;
}

TEST(oCTextObjectFileTest, CookedFlagIsWrittenAndReadBack)
{
    oISerializable oRoot;
    const std::string sText = oSaveText(&oRoot, "Object", true);
    // The flag count and the flag line are searched as one string, so the count of 1 must be
    // followed directly by its flag.
    EXPECT_NE(sText.find("//FLAGS=1\n//FLAG:Cooked=1\n"), std::string::npos);
    bool bCooked = false;
    oISerializable oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded, &bCooked));
    EXPECT_TRUE(bCooked);
}

// Whatever float a member holds, the file the saver writes loads again
// and gives the same float (a not-a-number value keeps its sign).
TEST(oCTextObjectFileTest, EveryFloatTheSaverWritesReadsBack)
{
    using oLimits = std::numeric_limits<float>;
    const float afValues[] = {oLimits::infinity(), -oLimits::infinity(), oLimits::quiet_NaN(),
                              -oLimits::quiet_NaN(), oLimits::signaling_NaN(), oLimits::denorm_min(),
                              -oLimits::denorm_min(), 1.0e-40f, oLimits::min(), oLimits::max(), oLimits::lowest(),
                              -0.0f, 0.0f, -1.17549435e-38f, 0.1f};
    for (float fValue : afValues)
    {
        oCTestPoint oSaved;
        oSaved.m_fX = fValue;
        // The second member is stored with an ordinary value to show that an odd text for the
        // first one does not disturb what is read after it.
        oSaved.m_fY = 2.5f;
        const std::string sText = oSaveText(&oSaved);
        oCTestPoint oLoaded;
        ASSERT_TRUE(oLoadText(sText, &oLoaded)) << fValue << "\n" << sText;
        if (std::isnan(fValue))
        {
            // A NaN compares unequal to itself, so it is checked by kind and sign. The other
            // values are compared byte by byte, which also tells -0.0 from 0.0.
            EXPECT_TRUE(std::isnan(oLoaded.m_fX)) << sText;
            EXPECT_EQ(std::signbit(fValue), std::signbit(oLoaded.m_fX)) << sText;
        }
        else
            EXPECT_EQ(std::memcmp(&oLoaded.m_fX, &oSaved.m_fX, 4), 0) << fValue;
        EXPECT_EQ(2.5f, oLoaded.m_fY) << sText;
        // Saving what was loaded gives the same file.
        EXPECT_EQ(oSaveText(&oLoaded), sText);
    }
}

TEST(oCTextObjectFileTest, FloatTextsTooSmallReadAsTheNearestFloatAndNonFiniteOnesOnlyInTheSaversForm)
{
    struct oSCase
    {
        const char* m_pText;
        bool m_bLoads;
        float m_fExpected;
    };
    // 1e-45 lies nearer to the smallest denormal, about 1.4e-45, than to zero and reads as that
    // denormal, while 1e-50 goes to zero and keeps its sign. 3.5e38 is just above the largest
    // float, about 3.4e38, and is refused instead of becoming infinity.
    const oSCase aCases[] = {
        {"1e-50", true, 0.0f},
        {"-1e-50", true, -0.0f},
        {"1e-45", true, std::numeric_limits<float>::denorm_min()},
        {"2.5", true, 2.5f},
        {"inf", true, std::numeric_limits<float>::infinity()},
        {"-inf", true, -std::numeric_limits<float>::infinity()},
        {"infinity", false, 0.0f},
        {"INF", false, 0.0f},
        {"nan(1)", false, 0.0f},
        {"1e50", false, 0.0f},
        {"-1e50", false, 0.0f},
        {"3.5e38", false, 0.0f},
    };
    oCTestPoint oSaved;
    oSaved.m_fX = 1.25f;
    const std::string sSaved = oSaveText(&oSaved);
    const std::size_t uAt = sSaved.find("=1.25\n");
    ASSERT_NE(std::string::npos, uAt) << sSaved;
    for (const oSCase& rCase : aCases)
    {
        std::string sText = sSaved;
        // uAt is the position of the equals sign, so the four characters after it, 1.25, are
        // swapped for the text under test and the line break stays.
        sText.replace(uAt + 1, 4, rCase.m_pText);
        oCTestPoint oLoaded;
        EXPECT_EQ(rCase.m_bLoads, oLoadText(sText, &oLoaded)) << rCase.m_pText;
        if (rCase.m_bLoads)
        {
            // Compared as bytes, because -0.0f == 0.0f would let a lost sign pass.
            EXPECT_EQ(std::memcmp(&oLoaded.m_fX, &rCase.m_fExpected, 4), 0) << rCase.m_pText << " " << oLoaded.m_fX;
        }
    }
}

TEST(oCTextObjectFileTest, LinesOf65000BytesAndMoreReadWhole)
{
    // The lengths lie just below 65000, on it and far above it. A line cut at a fixed size would
    // shorten the name or leave its rest to be taken for another line, so a second member is
    // checked too.
    for (uint32_t uLength : {64990u, 65000u, 200000u})
    {
        oCTestNode oSaved;
        oSaved.m_sName.Assign(oSStringRef(std::string(uLength, 'x')));
        oSaved.m_iDelta = 12345;
        oCTestNode oLoaded;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oLoaded)) << uLength;
        EXPECT_EQ(oLoaded.m_sName.Length(), uLength);
        EXPECT_EQ(oLoaded.m_iDelta, 12345);
    }
}

TEST(oCTextObjectFileTest, EscapedTextsReadBackExactly)
{
    // The third text holds a backslash followed by the letter n, not a line break. It must not
    // become one on reading, which works only if the saver also escapes the backslash itself.
    const char* apTexts[] = {"a\\b", "line\nbreak", "\\n is not a break", "ends with \\", "", "\\\\n"};
    for (const char* pText : apTexts)
    {
        oCTestNode oSaved;
        oSaved.m_sName.AssignCStr(pText);
        // The tag is a fixed buffer and snprintf cuts a text that is too long. The loaded tag is
        // therefore compared with the saved one and not with pText.
        std::snprintf(oSaved.m_acTag, sizeof(oSaved.m_acTag), "%s", pText);
        oCTestNode oLoaded;
        ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oLoaded)) << pText;
        EXPECT_STREQ(oLoaded.m_sName.c_str(), pText);
        EXPECT_STREQ(oLoaded.m_acTag, oSaved.m_acTag);
    }
}

TEST(oCTextObjectFileTest, ByteBlocksAreCutInChunksOf2048)
{
    struct oSCase
    {
        uint32_t m_uSize;
        const char* m_pHeader;
        int m_iChunkLines;
    };
    // 2048 bytes fill one chunk exactly and 2049 need a second one for a single byte. An empty
    // block has its header line and no chunk.
    const oSCase aCases[] = {{0, "m_au8Blob(bin)=LEN 0 CHUNKS 0 CHUNKSIZE 2048\n", 0},
                             {2048, "m_au8Blob(bin)=LEN 2048 CHUNKS 1 CHUNKSIZE 2048\n", 1},
                             {2049, "m_au8Blob(bin)=LEN 2049 CHUNKS 2 CHUNKSIZE 2048\n", 2}};
    for (const oSCase& rCase : aCases)
    {
        oCTestNode oSaved;
        oFillNode(oSaved, 4);
        oSaved.m_uBlobSize = rCase.m_uSize;
        const std::string sText = oSaveText(&oSaved);
        EXPECT_NE(sText.find(rCase.m_pHeader), std::string::npos) << sText;
        // Chunks are numbered from 0, so with two chunks Chunk2= must be absent, and with none
        // Chunk0= must be.
        EXPECT_EQ(sText.find("Chunk" + std::to_string(rCase.m_iChunkLines) + "="), std::string::npos);
        if (rCase.m_iChunkLines == 2)
        {
            // The second chunk holds one byte, which base64 writes as four characters with two of
            // them padding.
            EXPECT_NE(sText.find("Chunk1=" + std::string("BA==") + "\n"), std::string::npos) << sText;
        }
        oCTestNode oLoaded;
        ASSERT_TRUE(oLoadText(sText, &oLoaded));
        EXPECT_TRUE(oSameNodeValues(oSaved, oLoaded));
    }
}

TEST(oCTextObjectFileTest, LeadingTabsCommentsAndMissingBracesChangeNothing)
{
    oCTestPoint oSaved;
    oSaved.m_fX = 2.5f;
    oSaved.m_fY = -1.0f;
    std::string sText = oSaveText(&oSaved);
    // Puts a comment line and an indented m_fX line where the opening brace was. The original m_fX
    // line still follows, so for the moment the text has that member twice.
    sText = oReplace(sText, "{\n", "// a comment\n\t\tf|m_fX=2.5\n");
    // Matches the original m_fX line, since only that one stands directly before m_fY, and drops
    // it. The indented copy is then the sole source of the value.
    sText = oReplace(sText, "f|m_fX=2.5\nf|m_fY", "f|m_fY");
    sText = oReplace(sText, "}\n", "");
    oCTestPoint oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded)) << sText;
    EXPECT_EQ(oLoaded.m_fX, 2.5f);
    EXPECT_EQ(oLoaded.m_fY, -1.0f);
}

TEST(oCTextObjectFileTest, HeaderAcceptsOnlyVersionsUpTo1Point15)
{
    // In order: a minor above 15, another major, a version line without its V, no version line at
    // all, and a flag line without a value.
    const char* apRefused[] = {"//HALBERON oCTextSaver\n//V1.16\n//FLAGS=0\n", "//HALBERON oCTextSaver\n//V2.0\n",
                               "//HALBERON oCTextSaver\n//1.15\n", "//HALBERON oCTextSaver\n",
                               "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=1\n//FLAG:Cooked\n"};
    for (const char* pText : apRefused)
    {
        oCMemoryTextStream oStream;
        oStream.Text.AssignCStr(pText);
        oCTextLoader oLoader;
        EXPECT_FALSE(oLoader.ReadHeader(oStream)) << pText;
    }
    oCMemoryTextStream oStream;
    // A flag with an unknown name is accepted and leaves the cooked state off. Version 1.15 is the
    // newest one taken.
    oStream.Text.AssignCStr("//HALBERON oCTextSaver\n//V1.15\n//FLAGS=1\n//FLAG:Other=1\n");
    oCTextLoader oLoader;
    EXPECT_TRUE(oLoader.ReadHeader(oStream));
    EXPECT_EQ(oLoader.GetFormatVersion().m_u16Minor, 15);
    EXPECT_FALSE(oLoader.IsCooked());
}

TEST(oCTextObjectFileTest, ClassVersionsAreCheckedAndOlderMinorsBranch)
{
    oCTestNode oSaved;
    oFillNode(oSaved, 5);
    const std::string sText = oSaveText(&oSaved);
    // Stored by minor 1: the field of minor 2 was not there yet.
    std::string sOlder = oReplace(sText, "oCTestNode[2119696386](1.2)", "oCTestNode[2119696386](1.1)");
    // The line goes together with the lowered minor: a reader that ignored the stored version
    // would look for m_iLate and not find it.
    sOlder = oReplace(sOlder, "i|m_iLate=82\n", "");
    oCTestNode oLoaded;
    ASSERT_TRUE(oLoadText(sOlder, &oLoaded)) << sOlder;
    // The member keeps its initial value, as a 1.1 file has nothing to offer for it.
    EXPECT_EQ(oLoaded.m_iLate, 0);
    EXPECT_EQ(oLoaded.m_iDelta, oSaved.m_iDelta);

    // The class stands at 1.2, so a newer minor is refused just as another major is.
    for (const char* pStored : {"oCTestNode[2119696386](1.3)", "oCTestNode[2119696386](2.0)"})
    {
        oCTestNode oRefused;
        EXPECT_FALSE(oLoadText(oReplace(sText, "oCTestNode[2119696386](1.2)", pStored), &oRefused)) << pStored;
    }
}

TEST(oCTextObjectFileTest, RenamedClassIsMappedByItsHook)
{
    oCTestRenamed oSaved;
    oSaved.m_iValue = 31;
    std::string sText = oSaveText(&oSaved);
    // Both the name and the id are changed, so neither of them leads to the class and only its
    // hook can.
    sText = oReplace(sText, "oCTestRenamed[2119696390]", "oCTestOldName[123]");
    oCTestRenamed oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded)) << sText;
    EXPECT_EQ(oLoaded.m_iValue, 31);

    oCTestPoint oPoint;
    // Here the id is still right and only the name differs. A class without a mapping hook is
    // refused in that case.
    EXPECT_FALSE(oLoadText(oReplace(oSaveText(&oPoint), "oCTestPoint[2119696385]", "oCTestOther[2119696385]"),
                           &oPoint));
}

TEST(oCTextObjectFileTest, NestingDeeperThanThirtyObjectsFails)
{
    for (int iDepth : {30, 31})
    {
        oCTestChain oSaved;
        oCTestChain* pLast = &oSaved;
        // The root counts as the first level, so the loop adds iDepth - 1 children: 29 for the
        // depth that still loads and 30 for the one that fails.
        for (int i = 1; i < iDepth; ++i)
        {
            pLast->m_pChild = oNewTestObject<oCTestChain>();
            pLast = pLast->m_pChild;
            pLast->m_iDepth = i;
        }
        oCTestChain oLoaded;
        EXPECT_EQ(oLoadText(oSaveText(&oSaved), &oLoaded), iDepth == 30) << iDepth;
    }
}

TEST(oCTextObjectFileTest, FileSaveAndLoadGoThroughTheirOwnStreams)
{
    oCFilesTestFolder oFolder;
    oSTestGraphFixture oSaved;
    {
        // The block ends the saver's life before the loader opens the same path.
        oCTextSaver oSaver;
        ASSERT_TRUE(oSaver.OpenFile(oFolder.Engine("graph.ot").c_str()));
        ASSERT_TRUE(oSaver.Process(&oSaved.oRoot, "Object"));
    }
    oCTestGraph oLoaded;
    oCTextLoader oLoader;
    ASSERT_TRUE(oLoader.OpenFile(oFolder.Engine("graph.ot").c_str()));
    ASSERT_TRUE(oLoader.Process(&oLoaded, "Object"));
    oExpectSameGraph(oSaved, oLoaded);
}

TEST(oCTextObjectFileTest, StreamNamesForMessages)
{
    oCTextLoader oLoader;
    // Neither object has opened a stream, and each must still give a name that a message can show.
    // The two names differ.
    EXPECT_STREQ(oLoader.GetStreamName().c_str(), "<Null Text Stream>");
    oCTextSaver oSaver;
    EXPECT_STREQ(oSaver.GetStreamName().c_str(), "<Unknown>");
    EXPECT_EQ(oSaver.GetFormatVersion().m_u16Minor, 15);
}

TEST(oCTextObjectFileTest, MalformedFilesFailCleanly)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sFind;
        std::string m_sWith;
    };
    // One character more than the 255 that a flag name may have.
    const std::string sLongFlag = "//FLAGS=1\n//FLAG:" + std::string(256, 'n') + "=1\n";
    // Each entry damages a single spot. The table has five classes and three objects, so C5 and &3
    // are the first indices out of range. The leading line break in "\nSingleObject0" picks the
    // object's block and not its table line, which starts with an asterisk. Entries that end at
    // the equals sign put digits or characters in front of the stored value, which makes it too
    // large or too long.
    const oSCase aCases[] = {
        {"class index of the object table out of range", "*SingleObject0=C2", "*SingleObject0=C5"},
        {"negative class index", "*SingleObject0=C2", "*SingleObject0=C-1"},
        {"class index of an object block out of range", "\nSingleObject0=C2", "\nSingleObject0=C77"},
        {"object block without its class", "\nSingleObject0=C2", "\nSingleObject0=2"},
        {"reference beyond the object table", "m_pShared=&0", "m_pShared=&3"},
        {"negative reference", "m_pShared=&0", "m_pShared=&-1"},
        {"unknown reference form", "m_pShared=&0", "m_pShared=OTHER"},
        {"text longer than its buffer", "s|m_acTag=tag1\n", "s|m_acTag=0123456789abcdefg\n"},
        {"flag name beyond 255 characters", "//FLAGS=0\n", sLongFlag},
        {"class that is not serialisable", "*Class2=oCTestNode[2119696386]", "*Class2=oCTestNode[2119696392]"},
        {"abstract class", "*Class2=oCTestNode[2119696386]", "*Class2=oCTestNode[2119696391]"},
        {"unknown class", "*Class2=oCTestNode[2119696386]", "*Class2=oCTestNode[5]"},
        {"class line without '['", "*Class1=oCTestPoint[2119696385]", "*Class1=oCTestPoint2119696385]"},
        {"class line without '.'", "oCTestPoint[2119696385](1.0)", "oCTestPoint[2119696385](10)"},
        {"class count beyond the file", "*Classes=5", "*Classes=999999999"},
        {"object count beyond the file", "*Objects=3", "*Objects=2000000000"},
        {"bool of 2", "b|m_bFlag=1", "b|m_bFlag=2"},
        {"unsigned 8-bit of 256", "uc|m_u8Small=201", "uc|m_u8Small=256"},
        {"unsigned 32-bit of -1", "u|m_uCount=4000000001", "u|m_uCount=-1"},
        {"unsigned 32-bit beyond 32 bits", "u|m_uCount=4000000001", "u|m_uCount=4294967296"},
        {"signed 32-bit beyond 32 bits", "i|m_iDelta=-1999999999", "i|m_iDelta=-2147483649"},
        {"unsigned 64-bit beyond 64 bits", "u|m_u64Big=", "u|m_u64Big=99999999999999999999"},
        {"float that is no number", "f|m_fValue=-3.6500001", "f|m_fValue=abc"},
        {"float beyond the float range", "f|m_fValue=-3.6500001", "f|m_fValue=1e99"},
        {"wide string length beyond its units", "u|length=6", "u|length=60000000"},
        {"wide string unit beyond 16 bits", "u|char=116", "u|char=65536"},
        {"wide string of another version", "ver=0", "ver=1"},
        {"byte block with too few chunks", "LEN 2049 CHUNKS 2", "LEN 2049 CHUNKS 1"},
        {"byte block longer than its buffer", "LEN 2049 CHUNKS 2", "LEN 4097 CHUNKS 3"},
        {"byte chunk of the wrong size", "Chunk1=", "Chunk1=AAAA"},
        {"class stored by a newer minor", "oCTestNode[2119696386](1.2)", "oCTestNode[2119696386](1.9)"},
    };
    oSTestGraphFixture oSaved;
    const std::string sText = oSaveText(&oSaved.oRoot);
    // Taken while the saved graph is alive, so equality later means that a failed load has
    // destroyed everything it built.
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const oSCase& rCase : aCases)
    {
        const std::string sDamaged = oReplace(sText, rCase.m_sFind, rCase.m_sWith);
        // oReplace returns the text unchanged when the pattern is missing. This reports an
        // outdated pattern as such, before it could look like a damaged file that loaded.
        ASSERT_NE(sDamaged, sText) << rCase.m_pWhat;
        {
            oCTestGraph oLoaded;
            EXPECT_FALSE(oLoadText(sDamaged, &oLoaded)) << rCase.m_pWhat;
        }
        EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore) << rCase.m_pWhat;
    }
    // Every cut of the file fails without leaving anything behind.
    for (std::size_t uCut = 0; uCut < sText.size(); uCut += 97)
    {
        {
            oCTestGraph oLoaded;
            // The cuts are at 0, 97, 194 and so on. The loop stops below the full length, so the
            // intact text is not among them.
            EXPECT_FALSE(oLoadText(sText.substr(0, uCut), &oLoaded)) << uCut;
        }
        EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore) << uCut;
    }
}

TEST(oCTextObjectFileTest, OlderVersionsStillLoad)
{
    {
        oCTestPoint oLoaded;
        ASSERT_TRUE(oLoadText(oReadFixture("ObjectFiles/v1_0_point.ot"), &oLoaded));
        EXPECT_EQ(oLoaded.m_fX, 1.5f);
        EXPECT_EQ(oLoaded.m_fY, 2.0f);
    }
    for (const char* pFixture :
         {"ObjectFiles/v1_2_graph.ot", "ObjectFiles/v1_9_graph.ot", "ObjectFiles/v1_12_graph.ot"})
    {
        const std::string sText = oReadFixture(pFixture);
        ASSERT_FALSE(sText.empty()) << pFixture;
        oCTestGraph oLoaded;
        ASSERT_TRUE(oLoadText(sText, &oLoaded)) << pFixture;
        EXPECT_EQ(oLoaded.m_iTag, 9);
        ASSERT_EQ(oLoaded.m_vpOwned.Count(), 1u) << pFixture;
        auto* pNode = dynamic_cast<oCTestNode*>(oLoaded.m_vpOwned[0]);
        ASSERT_NE(pNode, nullptr);
        // Compares addresses: the shared reference must be the owned node itself, not a second
        // object with equal values.
        EXPECT_EQ(oLoaded.m_pShared, pNode);
        EXPECT_EQ(oLoaded.m_pSelf, &oLoaded);
        EXPECT_EQ(pNode->m_pPeer, &oLoaded);
        EXPECT_EQ(pNode->m_u8Small, 7);
        EXPECT_TRUE(pNode->m_bFlag);
        EXPECT_EQ(pNode->m_fValue, 0.25f);
        // Larger than a signed 64-bit number can hold, so it reads correctly only through an
        // unsigned conversion.
        EXPECT_EQ(pNode->m_u64Big, 18000000000000000000ull);
        EXPECT_EQ(pNode->m_i64Big, -5);
        EXPECT_EQ(pNode->m_uCount, 42u);
        EXPECT_EQ(pNode->m_iDelta, -42);
        EXPECT_STREQ(pNode->m_sName.c_str(), "old\nnode");
        EXPECT_EQ(pNode->m_wsTitle.Length(), 2u);
        EXPECT_EQ(pNode->m_wsTitle.GetText()[1], u'i');
        EXPECT_STREQ(pNode->m_acTag, "tag");
        EXPECT_EQ(pNode->m_au8Blob[0], 0x12);
        EXPECT_EQ(pNode->m_au8Blob[1], 0xAB);
        EXPECT_EQ(pNode->m_oPoint.m_fY, -2.0f);
        // Stored by minor 1 of the node class, before m_iLate.
        EXPECT_EQ(pNode->m_iLate, 0);
        EXPECT_EQ(pNode->m_iPostLoads, 1);
    }
}

TEST(oCTextObjectFileTest, CarriageReturnsInTextsAreDroppedNotSplitTheLine)
{
    oCTestNode oSaved;
    // This text does not come back as it was: the carriage return is lost and the two letters
    // join. What counts is that the line stays whole, which the next member shows.
    oSaved.m_sName.AssignCStr("a\rb");
    oSaved.m_iDelta = 5;
    oCTestNode oLoaded;
    ASSERT_TRUE(oLoadText(oSaveText(&oSaved), &oLoaded));
    EXPECT_STREQ(oLoaded.m_sName.c_str(), "ab");
    EXPECT_EQ(oLoaded.m_iDelta, 5);
}

TEST(oCTextObjectFileTest, OldFilesCanCreateTheObjectTheyName)
{
    const std::string sHeader = "//HALBERON oCTextSaver\n//V1.9\n//FLAGS=0\n";
    struct oSCase
    {
        const char* m_pBlock;
        bool m_bRead;
    };
    // The third block fails on its second member, when an object has already been created and
    // partly filled, so that object has to be destroyed by the loader. The fourth asks for version
    // 1.1 of a class that stands at 1.0, and the fifth names no version.
    const oSCase aCases[] = {
        {"Item=oCTestPoint(1.0),oISerializable(1.0)\n{\nf|m_fX=1.5\nf|m_fY=2\n}\n", true},
        {"Item=oCTestPoint[2119696385](1.0),oISerializable[1941868](1.0)\n{\nf|m_fX=1.5\nf|m_fY=2\n}\n", true},
        {"Item=oCTestPoint(1.0),oISerializable(1.0)\n{\nf|m_fX=1.5\nf|m_fY=nothing\n}\n", false},
        {"Item=oCTestPoint(1.1),oISerializable(1.0)\n{\nf|m_fX=1.5\nf|m_fY=2\n}\n", false},
        {"Item=oCTestPoint\n{\n}\n", false},
        {"Item=oSTestNotSerializable(1.0)\n{\n}\n", false},
        {"Item=oITestAbstractSerializable(1.0),oISerializable(1.0)\n{\n}\n", false},
    };
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const oSCase& rCase : aCases)
    {
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(sHeader + rCase.m_pBlock));
        oCTextLoader oLoader;
        ASSERT_TRUE(oLoader.ReadHeader(oStream));
        oISerializable* pObject = nullptr;
        EXPECT_EQ(oLoader.ReadNewObject(&pObject, "Item"), rCase.m_bRead) << rCase.m_pBlock;
        // A failed call must leave the pointer null, so the caller is not given an object that is
        // half read.
        EXPECT_EQ(pObject != nullptr, rCase.m_bRead);
        // For the failed cases pObject is null, and dynamic_cast then gives null, so the value is
        // checked only where an object was made.
        if (auto* pPoint = dynamic_cast<oCTestPoint*>(pObject))
        {
            EXPECT_EQ(pPoint->m_fY, 2.0f);
        }
        oDestroySerializable(pObject);
        EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore) << rCase.m_pBlock;
    }
    // Files from 1.10 name classes by index only.
    oCMemoryTextStream oStream;
    // The header is accepted, but the file has no class table, so C0 refers to nothing and the
    // object cannot be made.
    oStream.Text.AssignCStr("//HALBERON oCTextSaver\n//V1.10\n//FLAGS=0\nItem=C0\n{\n}\n");
    oCTextLoader oLoader;
    ASSERT_TRUE(oLoader.ReadHeader(oStream));
    oISerializable* pObject = nullptr;
    EXPECT_FALSE(oLoader.ReadNewObject(&pObject, "Item"));
}
