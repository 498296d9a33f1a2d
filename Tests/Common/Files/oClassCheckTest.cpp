#include "Common/Files/oCClassInfoLoaderHarvester.h"
#include "Common/Files/oCDependencyParser.h"
#include "Common/Files/oCTextLoaderHarvester.h"
#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/oCTapeSerializer.h"
#include "ObjectFileTestClasses.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr std::uint32_t kHookedId = 0x7E580020;
constexpr std::uint32_t kClassCheckSerializableId = oISerializable::ClassId;
} // namespace

// A class whose FixupClassName is set by each test.
class oCTestHooked : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestHooked);

public:
    oMETA_CLASS_VIRTUALS()
    bool FixupClassName(oSClassRenameContext& a_rContext) override
    {
        ++m_iHookCalls;
        return m_fnHook ? m_fnHook(a_rContext) : oISerializable::FixupClassName(a_rContext);
    }

    std::function<bool(oSClassRenameContext&)> m_fnHook;
    int m_iHookCalls = 0;
};

namespace
{

// A loader of hand-made class tables: the checks run against it without a
// file.
class oCCheckLoader : public oCTapeSerializer
{
public:
    oCCheckLoader()
    {
        m_bWriting = false;
        m_bTrackVersions = true;
    }
    void AddClass(const char* a_szName, std::uint32_t a_uId, std::uint16_t a_uMajor, std::uint16_t a_uMinor,
                  std::uint32_t a_uParent)
    {
        oSClassInfo oInfo;
        oInfo.m_sName.AssignCStr(a_szName);
        oInfo.m_uId = a_uId;
        oInfo.m_uVersionMaj = a_uMajor;
        oInfo.m_uVersionMin = a_uMinor;
        oInfo.m_uParentId = a_uParent;
        m_vClassTable.Add(oInfo);
        RebuildClassIndex();
    }
    // Runs the table-based check of a_pObject as a loader does.
    bool Check(oISerializable* a_pObject, std::uint32_t a_uFirstId)
    {
        PushClassVersionLevel();
        oCClassInfoLoaderHarvester oHarvester(*this, a_pObject, a_uFirstId);
        const bool bResult = oHarvestClassChain(a_pObject, oHarvester);
        PopClassVersionLevel();
        return bResult;
    }
    void PushForTest() { PushClassVersionLevel(); }
    // The chain check of old text files on an object line's text.
    bool CheckText(oISerializable* a_pObject, const std::string& a_sChain, oSStoredVersion* a_pVersion = nullptr)
    {
        PushClassVersionLevel();
        oCTextLoaderHarvester oHarvester(*this, a_pObject, a_sChain.data(), a_sChain.data() + a_sChain.size());
        const bool bResult = oHarvestClassChain(a_pObject, oHarvester);
        if (a_pVersion)
            *a_pVersion = GetClassVersion(a_pObject->GetClassId());
        PopClassVersionLevel();
        return bResult;
    }
};

// A saver that only collects tables.
class oCTableSaver : public oCTapeSerializer
{
public:
    bool Collect(oISerializable* a_pRoot) { return RunDependencyPass(a_pRoot); }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTestHooked, kHookedId, oISerializable, oEMetaRoute::Virtual)

TEST(oClassCheckTest, StoredMinorMayBeOlderButNotNewerAndTheMajorMustMatch)
{
    struct oSCase
    {
        std::uint16_t m_uMajor, m_uMinor;
        bool m_bReadable;
    };
    // oCTestNode is registered as 1.2.
    const oSCase aCases[] = {{1, 0, true}, {1, 2, true}, {1, 3, false}, {2, 0, false}, {0, 2, false}};
    for (const oSCase& rCase : aCases)
    {
        oCCheckLoader oLoader;
        oLoader.AddClass("oCTestNode", oObjectFileTestIds::Node, rCase.m_uMajor, rCase.m_uMinor, kClassCheckSerializableId);
        oLoader.AddClass("oISerializable", kClassCheckSerializableId, 1, 0, oSClassInfo::NoParent);
        oCTestNode oNode;
        EXPECT_EQ(oLoader.Check(&oNode, oObjectFileTestIds::Node), rCase.m_bReadable)
            << rCase.m_uMajor << "." << rCase.m_uMinor;
        if (rCase.m_bReadable)
        {
            EXPECT_EQ(oLoader.GetClassVersion(oObjectFileTestIds::Node).m_uMinor, rCase.m_uMinor);
        }
    }
}

TEST(oClassCheckTest, ClassThatGainedABaseFailsAndOneThatLostARootBaseLoads)
{
    {
        // Stored before oCTestNode existed between the leaf and the root.
        oCCheckLoader oLoader;
        oLoader.AddClass("oCTestLeafNode", oObjectFileTestIds::LeafNode, 3, 1, kClassCheckSerializableId);
        oLoader.AddClass("oISerializable", kClassCheckSerializableId, 1, 0, oSClassInfo::NoParent);
        oCTestLeafNode oLeaf;
        EXPECT_FALSE(oLoader.Check(&oLeaf, oObjectFileTestIds::LeafNode));
    }
    {
        // Stored when the root class had a base of its own.
        oCCheckLoader oLoader;
        oLoader.AddClass("oCTestPoint", oObjectFileTestIds::Point, 1, 0, kClassCheckSerializableId);
        oLoader.AddClass("oISerializable", kClassCheckSerializableId, 1, 0, 0x7E58FFFF);
        oLoader.AddClass("oIOldRoot", 0x7E58FFFF, 1, 0, oSClassInfo::NoParent);
        oCTestPoint oPoint;
        EXPECT_TRUE(oLoader.Check(&oPoint, oObjectFileTestIds::Point));
    }
}

TEST(oClassCheckTest, HookThatLeavesTheNamesDifferentEndsTheCheck)
{
    oCCheckLoader oLoader;
    oLoader.AddClass("oCTestGone", 0x7E58FFF0, 1, 0, 0x7E58FFF1);
    // Never compared: the check ended at the first class.
    oLoader.AddClass("oCTestGoneBase", 0x7E58FFF1, 9, 9, oSClassInfo::NoParent);
    oCTestHooked oObject;
    oObject.m_fnHook = [](oSClassRenameContext&) { return true; };
    EXPECT_TRUE(oLoader.Check(&oObject, 0x7E58FFF0));
    EXPECT_EQ(oObject.m_iHookCalls, 1);

    oCTestHooked oRefusing;
    EXPECT_FALSE(oLoader.Check(&oRefusing, 0x7E58FFF0));
}

TEST(oClassCheckTest, RenamedStoredClassGoesOnCheckingTheBases)
{
    oCCheckLoader oLoader;
    oLoader.AddClass("oCTestOldHooked", 0x7E58FFF0, 1, 0, kClassCheckSerializableId);
    oLoader.AddClass("oISerializable", kClassCheckSerializableId, 2, 0, oSClassInfo::NoParent);
    oCTestHooked oObject;
    oObject.m_fnHook = [](oSClassRenameContext& a_rContext)
    { return oSClassAlias{"oCTestOldHooked", "oCTestHooked"}.Match(a_rContext); };
    // The rename made the names and ids equal, so the base is still checked
    // (and its major 2 is refused).
    EXPECT_FALSE(oLoader.Check(&oObject, 0x7E58FFF0));
    EXPECT_EQ(oObject.m_iHookCalls, 1);
}

TEST(oClassCheckTest, RaisedSkipCountPassesTheNextClassUnchecked)
{
    oCCheckLoader oLoader;
    oLoader.AddClass("oCTestOldHooked", 0x7E58FFF0, 1, 0, 0x7E58FFF1);
    oLoader.AddClass("oCTestVanished", 0x7E58FFF1, 7, 0, oSClassInfo::NoParent);
    oCTestHooked oObject;
    oObject.m_fnHook = [](oSClassRenameContext& a_rContext)
    { return oSClassAlias{"oCTestOldHooked", "oCTestHooked"}.MatchAndResetVersion(a_rContext); };
    // oISerializable, the next class of the object's chain, is skipped
    // without consuming the stored "oCTestVanished".
    EXPECT_TRUE(oLoader.Check(&oObject, 0x7E58FFF0));
}

TEST(oClassCheckTest, DefaultHookTakesTheOldObjectRootOfVersionOnePointZero)
{
    oSClassRenameContext oContext;
    oContext.m_sStoredName.AssignCStr("oIObject");
    oContext.m_oStoredVersion = {1, 0};
    oISerializable oObject;
    EXPECT_TRUE(oObject.FixupClassName(oContext));
    EXPECT_STREQ(oContext.m_sStoredName.c_str(), "oIApiObject");

    oContext.m_sStoredName.AssignCStr("oIObject");
    oContext.m_oStoredVersion = {1, 1};
    EXPECT_FALSE(oObject.FixupClassName(oContext));
    oContext.m_sStoredName.AssignCStr("oIOther");
    oContext.m_oStoredVersion = {1, 0};
    EXPECT_FALSE(oObject.FixupClassName(oContext));
}

TEST(oClassCheckTest, AcceptedStoredClassAnswersItsRegisteredVersion)
{
    oCCheckLoader oLoader;
    oLoader.PushForTest();
    oSClassRenameContext oContext;
    oContext.m_pLoader = &oLoader;
    oContext.m_sStoredName.AssignCStr("oCTestNode");
    EXPECT_FALSE(oContext.AcceptStoredClass("oCTestPoint"));
    EXPECT_TRUE(oContext.AcceptStoredClass("oCTestNode"));
    EXPECT_EQ(oLoader.GetClassVersion(oObjectFileTestIds::Node).m_uMinor, 2u);
}

TEST(oClassCheckTest, OldTextChainsAreParsedClassByClass)
{
    struct oSCase
    {
        const char* m_pChain;
        bool m_bReadable;
    };
    const oSCase aCases[] = {
        {"oCTestPoint(1.0),oISerializable(1.0)", true},
        {"oCTestPoint[2119696385](1.0) oISerializable[1941868](1.0)", true},
        {"oCTestPoint[2119696385](1.0)", false},        // chain ends early
        {"oCTestPoint[21x](1.0),oISerializable(1.0)", false},
        {"oCTestPoint[2119696385]1.0),oISerializable(1.0)", false},
        {"oCTestPoint(10),oISerializable(1.0)", false},
        {"oCTestPoint(1.0", false},
        {"oCTestPoint(1.1),oISerializable(1.0)", false}, // newer minor
        {"oCTestPoint[5](1.0),oISerializable(1.0)", false}, // other id, no hook
    };
    for (const oSCase& rCase : aCases)
    {
        oCCheckLoader oLoader;
        oCTestPoint oPoint;
        EXPECT_EQ(oLoader.CheckText(&oPoint, rCase.m_pChain), rCase.m_bReadable) << rCase.m_pChain;
    }
    oCCheckLoader oLoader;
    oCTestNode oNode;
    oSStoredVersion oVersion;
    ASSERT_TRUE(oLoader.CheckText(&oNode, "oCTestNode(1.1),oISerializable(1.0)", &oVersion));
    EXPECT_EQ(oVersion.m_uMinor, 1u);
}

TEST(oClassCheckTest, DependencyPassListsEachClassAndEachReferencedObjectOnce)
{
    oCTestGraph oRoot;
    auto* pA = oNewTestObject<oCTestNode>();
    auto* pB = oNewTestObject<oCTestLeafNode>();
    pA->m_pPeer = pB;
    pB->m_pPeer = &oRoot;
    oRoot.m_vpOwned.Add(pA);
    oRoot.m_vpOwned.Add(pB);
    oRoot.m_pShared = pB;
    oRoot.m_pSelf = &oRoot;
    oCTableSaver oSaver;
    ASSERT_TRUE(oSaver.Collect(&oRoot));
    const oCTVector<oISerializable*>& rObjects = oSaver.GetObjectTable();
    ASSERT_EQ(rObjects.Count(), 2u);
    EXPECT_EQ(rObjects[0], pA);
    EXPECT_EQ(rObjects[1], pB);
    const oCTVector<oSClassInfo>& rClasses = oSaver.GetClassTable();
    ASSERT_EQ(rClasses.Count(), 5u);
    EXPECT_EQ(rClasses[0].m_uId, oObjectFileTestIds::Graph);
    EXPECT_EQ(rClasses[1].m_uId, kClassCheckSerializableId);
    EXPECT_EQ(rClasses[1].m_uParentId, oSClassInfo::NoParent);
    const oSClassInfo* pLeaf = oSaver.FindClassEntry(oObjectFileTestIds::LeafNode);
    ASSERT_NE(pLeaf, nullptr);
    EXPECT_EQ(pLeaf->m_uParentId, oObjectFileTestIds::Node);
    EXPECT_EQ(pLeaf->m_uVersionMaj, 3u);
    EXPECT_EQ(pLeaf->m_uVersionMin, 1u);
    EXPECT_NE(oSaver.FindClassEntry(oObjectFileTestIds::Point), nullptr);
}

TEST(oClassCheckTest, SerializableMetaClassCarriesItsLabel)
{
    oIMetaClass* pClass = oISerializable::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_STREQ(pClass->GetLabelText(), "Serializable");
    EXPECT_EQ(pClass->GetId(), 1941868u);
    oCString sLabel;
    oCTestPoint oPoint;
    oPoint.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.c_str(), "oCTestPoint");
}

TEST(oClassCheckTest, AClassAliasRenamesOnlyTheStoredNameItNamesForTheClassItNames)
{
    // The context as a loader hands it over: stored "oCTestOldHooked"
    // (id 0x7E58FFF0, version 3.4) where "oCTestHooked" is expected.
    struct oSCase
    {
        const char* m_pName;
        oSClassAlias m_oAlias;
        bool m_bResetVersion;
        bool m_bKeepChecking;
        bool m_bMatches;
        const char* m_pStoredNameAfter;
        std::uint32_t m_uStoredIdAfter;
        std::uint32_t m_uMajorAfter;
        std::int32_t m_iSkipCountAfter;
    };
    const oSCase aCases[] = {
        {"rename", {"oCTestOldHooked", "oCTestHooked"}, false, false, true, "oCTestHooked", kHookedId, 3, 0},
        {"rename and reset", {"oCTestOldHooked", "oCTestHooked"}, true, false, true, "oCTestHooked", kHookedId, 1, 1},
        {"reset, keep checking", {"oCTestOldHooked", "oCTestHooked"}, true, true, true, "oCTestHooked", kHookedId, 1,
         0},
        {"another stored name", {"oCTestOlderHooked", "oCTestHooked"}, true, false, false, "oCTestOldHooked",
         0x7E58FFF0, 3, 0},
        {"a stored name's prefix", {"oCTestOld", "oCTestHooked"}, true, false, false, "oCTestOldHooked", 0x7E58FFF0, 3,
         0},
        {"another current class", {"oCTestOldHooked", "oCTestNode"}, true, false, false, "oCTestOldHooked", 0x7E58FFF0,
         3, 0},
        {"no stored name", {nullptr, "oCTestHooked"}, true, false, false, "oCTestOldHooked", 0x7E58FFF0, 3, 0},
        {"no current name", {"oCTestOldHooked", nullptr}, true, false, false, "oCTestOldHooked", 0x7E58FFF0, 3, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSClassRenameContext oContext;
        oContext.m_sStoredName.AssignCStr("oCTestOldHooked");
        oContext.m_sCurrentName.AssignCStr("oCTestHooked");
        oContext.m_uStoredId = 0x7E58FFF0;
        oContext.m_uCurrentId = kHookedId;
        oContext.m_oStoredVersion = {3, 4};
        const bool bMatched = rCase.m_bResetVersion
                                  ? rCase.m_oAlias.MatchAndResetVersion(oContext, rCase.m_bKeepChecking)
                                  : rCase.m_oAlias.Match(oContext);
        EXPECT_EQ(bMatched, rCase.m_bMatches);
        EXPECT_STREQ(oContext.m_sStoredName.c_str(), rCase.m_pStoredNameAfter);
        EXPECT_EQ(oContext.m_uStoredId, rCase.m_uStoredIdAfter);
        EXPECT_EQ(oContext.m_oStoredVersion.m_uMajor, rCase.m_uMajorAfter);
        EXPECT_EQ(oContext.m_oStoredVersion.m_uMinor, rCase.m_uMajorAfter == 1 ? 0u : 4u);
        EXPECT_EQ(oContext.m_iSkipCount, rCase.m_iSkipCountAfter);
    }
}

TEST(oClassCheckTest, AClassAliasTakesTheRegisteredIdOfTheNameItGives)
{
    // The stored id becomes the registered class's, not the expected id the
    // loader passed; without a class of that name, the expected id.
    oSClassRenameContext oContext;
    oContext.m_sStoredName.AssignCStr("oCTestOldNode");
    oContext.m_sCurrentName.AssignCStr("oCTestNode");
    oContext.m_uStoredId = 0x7E58FFF0;
    oContext.m_uCurrentId = 0x7E58FFF2;
    ASSERT_TRUE((oSClassAlias{"oCTestOldNode", "oCTestNode"}.Match(oContext)));
    EXPECT_EQ(oContext.m_uStoredId, oObjectFileTestIds::Node);

    oContext.m_sStoredName.AssignCStr("oCTestOldUnknown");
    oContext.m_sCurrentName.AssignCStr("oCTestUnknownClass");
    ASSERT_TRUE((oSClassAlias{"oCTestOldUnknown", "oCTestUnknownClass"}.Match(oContext)));
    EXPECT_EQ(oContext.m_uStoredId, 0x7E58FFF2u);
}
