#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Application/oProgress.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"
#include "States/GoStateTestObjects.h"
#include "LevelTestObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace oMultiGameObjectTest
{
// A stored game object with a transform; counts the positions it is given.
class oCPrefabTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCPrefabTestGo);

public:
    static constexpr std::uint32_t ClassId = 0x7E57E001;
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override
    {
        return oCGameObject::Serialize(a_rSerializer) && a_rSerializer.SerializeFloat(&m_v3Position.m_fX, nullptr) &&
               a_rSerializer.SerializeFloat(&m_v3Position.m_fY, nullptr) &&
               a_rSerializer.SerializeFloat(&m_v3Position.m_fZ, nullptr);
    }
    const oCVec3& GetPosition() const override { return m_v3Position; }
    void SetPosition(const oCVec3& a_rPosition) override
    {
        m_v3Position = a_rPosition;
        ++m_iMoves;
    }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    void SetRotation(const oCQuaternion& a_rRotation) override { m_qRotation = a_rRotation; }
    void SetWorldPosition(const oCVec3& a_rPosition) override { SetPosition(a_rPosition); }
    void SetVisible(bool a_bVisible) override
    {
        oCGameObject::SetVisible(a_bVisible);
        // Last: the object may be gone when it returns.
        if (m_fnOnVisible)
        {
            const std::function<void()> fn = m_fnOnVisible;
            fn();
        }
    }
    // Called by SetVisible (tests acting while the prefab shows or hides).
    std::function<void()> m_fnOnVisible;

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    int m_iMoves = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCPrefabTestGo, oCPrefabTestGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

    // A resource root whose "Prefabs" archive holds the prefab files a test
    // writes, and a scene with one level "L".
    class oCPrefabFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.MakeFolder("Prefabs");
        // Box: A at (1, 0, 0), B at (0, 2, 0) and level-owned, a state object V.
        oCGameLevel oBox;
        AddTo(oBox, "A", oCVec3(1.0f, 0.0f, 0.0f), false);
        AddTo(oBox, "B", oCVec3(0.0f, 2.0f, 0.0f), true);
        auto* pValue = static_cast<oCGoTestStateObject*>(oCreateSerializable(oCGoTestStateObject::GetStaticMetaClass()));
        pValue->SetName(oCString("V"));
        oBox.AddObject(pValue);
        Save(oBox, "Box");
        // Self holds a prefab of itself; Outer holds Inner, which holds Outer.
        for (const auto& [pszFile, pszHeld] : {std::pair{"Self", "Self"}, std::pair{"Outer", "Inner"},
                                               std::pair{"Inner", "Outer"}})
        {
            oCGameLevel oLevel;
            oLevel.AddObject(NewPrefab(pszHeld, "Held"));
            AddTo(oLevel, pszFile, oCVec3(0.0f, 0.0f, 0.0f), false);
            Save(oLevel, pszFile);
        }
        // Pair: two state objects, P then Q, and a plain object R.
        oCGameLevel oPair;
        for (const char* pszName : {"P", "Q"})
        {
            auto* p = static_cast<oCGoTestStateObject*>(oCreateSerializable(oCGoTestStateObject::GetStaticMetaClass()));
            p->SetName(oCString(pszName));
            oPair.AddObject(p);
        }
        AddTo(oPair, "R", oCVec3(0.0f, 0.0f, 0.0f), false);
        Save(oPair, "Pair");
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        m_pScene = std::make_unique<oCGameScene>();
        m_pLevel = m_pScene->GetLevelManager().CreateEmptyLevel();
        m_pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    }
    void TearDown() override
    {
        m_pScene.reset();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }

    static void AddTo(oCGameLevel& a_rLevel, const char* a_pszName, const oCVec3& a_rv3Position, bool a_bLevelOwned)
    {
        auto* pObject = static_cast<oCPrefabTestGo*>(oCreateSerializable(oCPrefabTestGo::GetStaticMetaClass()));
        pObject->SetName(oCString(a_pszName));
        pObject->m_v3Position = a_rv3Position;
        pObject->SetLevelOwned(a_bLevelOwned);
        a_rLevel.AddObject(pObject);
    }
    void Save(oCGameLevel& a_rLevel, const char* a_pszName)
    {
        const std::string sPath = m_oTree.m_oFolder.Engine(std::string("Prefabs/") + a_pszName + ".level.ot");
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(a_rLevel.SaveLevelText(oCString(sPath.c_str()), 0, &oIdentifier, &oLinks));
    }
    static oCMultiGameObject* NewPrefab(const char* a_pszFile, const char* a_pszName)
    {
        auto* pPrefab = static_cast<oCMultiGameObject*>(oCreateSerializable(oCMultiGameObject::GetStaticMetaClass()));
        pPrefab->SetName(oCString(a_pszName));
        const std::string sPath = std::string(a_pszFile) + ".level.ot";
        pPrefab->m_oPrefab.Set(oSStringRef("Prefabs"), oSStringRef(sPath.c_str()));
        return pPrefab;
    }
    // A prefab of the file placed in level L (so registered and, unless its
    // flags say otherwise, instantiated and in the scene).
    oCMultiGameObject* Place(const char* a_pszFile, const oCVec3& a_rv3Position = oCVec3(0.0f, 0.0f, 0.0f))
    {
        oCMultiGameObject* pPrefab = NewPrefab(a_pszFile, "Prefab");
        pPrefab->SetPosition(a_rv3Position);
        m_pLevel->m_oLevel.AddObject(pPrefab);
        return pPrefab;
    }
    static oCPrefabTestGo* Child(oCMultiGameObject* a_pPrefab, const char* a_pszName)
    {
        return static_cast<oCPrefabTestGo*>(a_pPrefab->Sc_FindGo(a_pszName));
    }

    oCResourcesTestTree m_oTree;
    std::unique_ptr<oCGameScene> m_pScene;
    oSLoadedLevel* m_pLevel = nullptr;
};

void ExpectNear(const oCVec3& a_rv3Actual, float a_fX, float a_fY, float a_fZ)
{
    EXPECT_NEAR(a_rv3Actual.m_fX, a_fX, 1e-5f);
    EXPECT_NEAR(a_rv3Actual.m_fY, a_fY, 1e-5f);
    EXPECT_NEAR(a_rv3Actual.m_fZ, a_fZ, 1e-5f);
}

TEST_F(oCPrefabFixture, PrefabPlacesItsObjectsInTheSceneRelativeToItself)
{
    oCMultiGameObject* pPrefab = Place("Box", oCVec3(10.0f, 0.0f, 0.0f));
    ASSERT_TRUE(pPrefab->IsInstantiated());
    ASSERT_TRUE(pPrefab->IsInScene());
    EXPECT_TRUE(pPrefab->IsListening());
    oCPrefabTestGo* pA = Child(pPrefab, "A");
    oCPrefabTestGo* pB = Child(pPrefab, "B");
    ASSERT_NE(pA, nullptr);
    ASSERT_NE(pB, nullptr);
    EXPECT_EQ(m_pScene->FindGoByName(oCString("A")), pA);
    EXPECT_EQ(pA->GetLevel()->GetOwningObject(), pPrefab);
    ExpectNear(pA->GetPosition(), 11.0f, 0.0f, 0.0f);
    // Level-owned objects keep their own placement.
    ExpectNear(pB->GetPosition(), 0.0f, 2.0f, 0.0f);

    // A quarter turn about z: A's (1, 0, 0) becomes (0, 1, 0).
    const float fHalf = std::sqrt(0.5f);
    pPrefab->SetRotation(oCQuaternion(0.0f, 0.0f, fHalf, fHalf));
    ExpectNear(pA->GetPosition(), 10.0f, 1.0f, 0.0f);
    EXPECT_NEAR(pA->GetRotation().m_fZ, fHalf, 1e-5f);

    // The same transform again moves nothing; a forced one places again.
    const int iMoves = pA->m_iMoves;
    pPrefab->SetPosition(oCVec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(pA->m_iMoves, iMoves);
    pPrefab->ForcePosition(oCVec3(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(pA->m_iMoves, iMoves + 1);

    // Taken out of the scene and back.
    pPrefab->Sc_RemoveFromScene();
    EXPECT_FALSE(pPrefab->IsInScene());
    EXPECT_EQ(m_pScene->FindGoByName(oCString("A")), nullptr);
    pPrefab->Sc_AddToScene();
    EXPECT_EQ(m_pScene->FindGoByName(oCString("A")), pA);

    // Unregistering the prefab takes its objects with it.
    m_pLevel->m_oLevel.RemoveObject(pPrefab);
    EXPECT_FALSE(pPrefab->IsInstantiated());
    EXPECT_FALSE(pPrefab->IsListening());
    EXPECT_EQ(m_pScene->FindGoByName(oCString("A")), nullptr);
    oDestroySerializable(pPrefab);
}

// Bounds count the objects shown while stopped that are not level-owned.
TEST_F(oCPrefabFixture, BoundsFollowTheCountedObjects)
{
    oCMultiGameObject* pPrefab = Place("Box", oCVec3(10.0f, 0.0f, 0.0f));
    oCPrefabTestGo* pA = Child(pPrefab, "A");
    ASSERT_NE(pA, nullptr);
    // V keeps no transform of its own: hidden from the count.
    pPrefab->Sc_FindGo("V")->SetStoppedVisibility(false);
    oCBox3 oBounds;
    pPrefab->GetBounds(oBounds);
    oCBox3 oOnlyA;
    pA->GetBounds(oOnlyA);
    ExpectNear(oBounds.m_v3Min, oOnlyA.m_v3Min.m_fX, oOnlyA.m_v3Min.m_fY, oOnlyA.m_v3Min.m_fZ);
    ExpectNear(oBounds.m_v3Max, oOnlyA.m_v3Max.m_fX, oOnlyA.m_v3Max.m_fY, oOnlyA.m_v3Max.m_fZ);
    pA->SetStoppedVisibility(false);
    pPrefab->GetBounds(oBounds);
    EXPECT_TRUE(oBounds.m_v3Min.m_fX > oBounds.m_v3Max.m_fX);
}

// The objects of a hidden prefab stay hidden when the game starts.
TEST_F(oCPrefabFixture, ObjectsOfAHiddenPrefabStayHiddenAtStart)
{
    oCMultiGameObject* pPrefab = Place("Box");
    ASSERT_NE(Child(pPrefab, "A"), nullptr);
    pPrefab->SetPlayVisibility(false);
    pPrefab->SetVisible(false);
    EXPECT_EQ(Child(pPrefab, "A")->GetLevel()->GetOwningObject(), pPrefab);
    m_pScene->Start();
    EXPECT_FALSE(Child(pPrefab, "A")->IsVisible());
    m_pScene->Stop();
}

TEST_F(oCPrefabFixture, PrefabOfAMissingFileStaysEmptyButListens)
{
    oCMultiGameObject* pPrefab = Place("Missing");
    EXPECT_TRUE(pPrefab->GetPrefabLevel().GetObjects().IsEmpty());
    EXPECT_TRUE(pPrefab->IsListening());
}

// A prefab that holds itself, directly or through another prefab, stops
// where its file would repeat instead of instantiating without end.
TEST_F(oCPrefabFixture, PrefabContainingItselfAtAnyDepthStopsWhereItRepeats)
{
    struct oSCase
    {
        const char* m_pszFile;
        int m_iLevelsWithObjects;
    };
    for (const oSCase& rCase : {oSCase{"Self", 1}, oSCase{"Outer", 2}})
    {
        SCOPED_TRACE(rCase.m_pszFile);
        oCMultiGameObject* pPrefab = Place(rCase.m_pszFile);
        int iLevels = 0;
        for (oCMultiGameObject* pAt = pPrefab; pAt;)
        {
            if (pAt->GetPrefabLevel().GetObjects().IsEmpty())
                break;
            ++iLevels;
            pAt = dynamic_cast<oCMultiGameObject*>(pAt->Sc_FindGo("Held"));
        }
        EXPECT_EQ(iLevels, rCase.m_iLevelsWithObjects);
        m_pLevel->m_oLevel.RemoveObject(pPrefab);
        oDestroySerializable(pPrefab);
    }
}

TEST_F(oCPrefabFixture, StateKeepsNamedObjectsAndWhetherThePrefabIsInTheScene)
{
    oCMultiGameObject* pPrefab = Place("Box");
    auto* pValue = static_cast<oCGoTestStateObject*>(pPrefab->Sc_FindGo("V"));
    ASSERT_NE(pValue, nullptr);
    pValue->m_iValue = 5;
    oCMultiGameObjectState oState;
    pPrefab->SaveState(&oState);
    EXPECT_TRUE(oState.m_bAddedToScene);
    ASSERT_EQ(oState.m_vNames.Count(), 1u);
    EXPECT_STREQ(oState.m_vNames[0].GetText(), "V");

    // Through its stored form.
    oCString sText;
    ASSERT_TRUE(SaveToText(&oState, sText));
    oCMultiGameObjectState oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    pValue->m_iValue = 9;
    pPrefab->LoadState(&oRead);
    EXPECT_EQ(pValue->m_iValue, 5);

    // A renamed object keeps its condition.
    pValue->SetName(oCString("W"));
    pValue->m_iValue = 9;
    pPrefab->LoadState(&oRead);
    EXPECT_EQ(pValue->m_iValue, 9);

    // A state saved out of the scene takes the objects out.
    pPrefab->Sc_RemoveFromScene();
    oCMultiGameObjectState oOut;
    pPrefab->SaveState(&oOut);
    EXPECT_FALSE(oOut.m_bAddedToScene);
    EXPECT_TRUE(oOut.m_vNames.IsEmpty());
    pPrefab->Sc_AddToScene();
    pPrefab->LoadState(&oOut);
    EXPECT_FALSE(pPrefab->IsInScene());
    pPrefab->LoadState(&oRead);
    EXPECT_TRUE(pPrefab->IsInScene());
}

// Every progress step reported while the test runs; the step whose number
// (from 1) equals StopAt is answered with a stop.
struct oSPrefabProgress
{
    static std::vector<oSProgressReport>& Steps()
    {
        static std::vector<oSProgressReport> s_vSteps;
        return s_vSteps;
    }
    static std::size_t& StopAt()
    {
        static std::size_t s_uStopAt = 0;
        return s_uStopAt;
    }
    static std::int32_t Report(std::int32_t a_iKind, const oSProgressReport& a_rReport)
    {
        if (a_iKind != oEProgress_Step)
            return 0;
        Steps().push_back(a_rReport);
        return Steps().size() == StopAt() ? oProgressAnswerStop : 0;
    }
};

// A prefab with a reference reports one step of its own before its level
// is read (which reports another), even when its file is missing; a stop
// answer to its step leaves it instantiated, listening and empty.
TEST_F(oCPrefabFixture, PrefabReportsAProgressStepAndStopsWhenAsked)
{
    struct oSCase
    {
        const char* m_pszFile; // null: no reference
        std::size_t m_uStopAt;
        std::size_t m_uSteps; // kNotCounted: the level read adds its own
        bool m_bFilled;
    };
    constexpr std::size_t kNotCounted = ~std::size_t(0);
    const oSCase aCases[] = {{"Box", 0, kNotCounted, true},
                             {"Box", 1, 1, false},
                             {"Missing", 0, 1, false},
                             {nullptr, 0, 0, false}};
    const oFnProgressCallback pfnBefore = oProgressGetCallback();
    oProgressSetCallback(&oSPrefabProgress::Report);
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pszFile ? rCase.m_pszFile : "(none)");
        oSPrefabProgress::Steps().clear();
        oSPrefabProgress::StopAt() = rCase.m_uStopAt;
        oCMultiGameObject* pPrefab = NewPrefab(rCase.m_pszFile ? rCase.m_pszFile : "Box", "Prefab");
        if (!rCase.m_pszFile)
            pPrefab->m_oPrefab.Clear();
        m_pLevel->m_oLevel.AddObject(pPrefab);
        if (rCase.m_uSteps != kNotCounted)
            EXPECT_EQ(oSPrefabProgress::Steps().size(), rCase.m_uSteps);
        for (const oSProgressReport& rStep : oSPrefabProgress::Steps())
            EXPECT_EQ(rStep.m_fAmount, 1.0f);
        EXPECT_TRUE(pPrefab->IsInstantiated());
        EXPECT_EQ(pPrefab->IsListening(), rCase.m_pszFile != nullptr);
        EXPECT_EQ(Child(pPrefab, "A") != nullptr, rCase.m_bFilled);
        m_pLevel->m_oLevel.RemoveObject(pPrefab);
        oDestroySerializable(pPrefab);
    }
    oProgressSetCallback(pfnBefore);
}

TEST_F(oCPrefabFixture, ReloadedStreamRebuildsThePrefab)
{
    oCMultiGameObject* pPrefab = Place("Box");
    ASSERT_NE(Child(pPrefab, "A"), nullptr);
    oCGameLevel oSmaller;
    AddTo(oSmaller, "C", oCVec3(0.0f, 0.0f, 3.0f), false);
    Save(oSmaller, "Box");
    ASSERT_TRUE(oGetGameStreamLibrary().Reload(pPrefab->m_oPrefab.GetResource()));
    EXPECT_TRUE(pPrefab->IsListening());
    EXPECT_EQ(Child(pPrefab, "A"), nullptr);
    ASSERT_NE(Child(pPrefab, "C"), nullptr);
    EXPECT_EQ(m_pScene->FindGoByName(oCString("C")), Child(pPrefab, "C"));
}

TEST(oCMultiGameObjectState, NameLookupFindsTheFirstEqualName)
{
    oCMultiGameObjectState oState;
    std::uint32_t uIndex = 77;
    EXPECT_FALSE(oState.FindName(oCString(), uIndex));
    EXPECT_EQ(uIndex, 77u);
    oState.m_vNames.Add(oCString("a"));
    oState.m_vNames.Add(oCString("b"));
    oState.m_vNames.Add(oCString("b"));
    EXPECT_TRUE(oState.FindName(oCString("b"), uIndex));
    EXPECT_EQ(uIndex, 1u);
    EXPECT_FALSE(oState.FindName(oCString("B"), uIndex));
}
// Every stored version reads: before 4 without the game object, before 3
// with a name that becomes a "dungeon_prefab" reference, in 1 with three
// dropped floats, and the flags from 5, 6 and 7 on.
TEST(oCMultiGameObjectFile, EveryStoredVersionReads)
{
    oCMultiGameObject oCurrent;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oCurrent, sText));
    const std::string sWritten(sText.GetText());
    const std::size_t uBody = sWritten.find("Object=C0\n{\n");
    ASSERT_NE(uBody, std::string::npos) << sWritten;
    const std::size_t uBlockStart = uBody + std::string("Object=C0\n{\n").size();
    // The game object's block ends with its two dropped bools.
    const std::size_t uBlockEnd = sWritten.find("b|=0\nb|=0\n", uBlockStart) + std::string("b|=0\nb|=0\n").size();
    const std::string sHead = sWritten.substr(0, uBlockStart);
    const std::string sGameObject = sWritten.substr(uBlockStart, uBlockEnd - uBlockStart);
    const std::string sPlace = "f|(null)=2\nf|(null)=3\nf|(null)=4\nf|(null)=0\nf|(null)=0\nf|(null)=0\nf|(null)=1\n";
    const std::string sName = "s|(null)=Old\n";
    const std::string sRef = "s|(null)=Prefabs\ns|(null)=Box.level.ot\n";
    struct oSCase
    {
        int m_iVersion;
        std::string m_sBody;
        const char* m_pszCategory;
        const char* m_pszPath;
        bool m_bInstantiate;
        bool m_bAddToScene;
        bool m_bIgnoreMerge;
    };
    const oSCase aCases[] = {
        {1, sName + sPlace + "f|(null)=9\nf|(null)=9\nf|(null)=9\n", "dungeon_prefab", "Old.level.ot", true, true, false},
        {2, sName + sPlace, "dungeon_prefab", "Old.level.ot", true, true, false},
        {3, sPlace + sRef, "Prefabs", "Box.level.ot", true, true, false},
        {4, sGameObject + sPlace + sRef, "Prefabs", "Box.level.ot", true, true, false},
        {5, sGameObject + sPlace + sRef + "b|(null)=0\n", "Prefabs", "Box.level.ot", false, true, false},
        {6, sGameObject + sPlace + sRef + "b|(null)=0\nb|(null)=0\n", "Prefabs", "Box.level.ot", false, false, false},
        {7, sGameObject + sPlace + sRef + "b|(null)=0\nb|(null)=0\nb|(null)=1\n", "Prefabs", "Box.level.ot", false, false,
         true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iVersion);
        std::string sFile = sHead + rCase.m_sBody + "}\n";
        const std::string sClass = "oCMultiGameObject[5720](1.7)";
        const std::size_t uClass = sFile.find(sClass);
        ASSERT_NE(uClass, std::string::npos);
        sFile.replace(uClass + sClass.size() - 2, 1, std::to_string(rCase.m_iVersion));
        oCMultiGameObject oRead;
        ASSERT_TRUE(LoadFromText(oCString(sFile.c_str()), &oRead)) << sFile;
        EXPECT_STREQ(oRead.m_oPrefab.GetCategory().GetText(), rCase.m_pszCategory);
        EXPECT_STREQ(oRead.m_oPrefab.GetPath().GetText(), rCase.m_pszPath);
        ExpectNear(oRead.GetPosition(), 2.0f, 3.0f, 4.0f);
        EXPECT_EQ(oRead.GetRotation().m_fW, 1.0f);
        EXPECT_EQ(oRead.m_bInstantiateAtRegister, rCase.m_bInstantiate);
        EXPECT_EQ(oRead.m_bAddToSceneWhenInstantiated, rCase.m_bAddToScene);
        EXPECT_EQ(oRead.m_bIgnoreMerge, rCase.m_bIgnoreMerge);
    }
}

// Data of class version 1.0 has no flag: it reads as false.
TEST(oCMultiGameObjectState, OldStateReadsWithoutTheFlag)
{
    oCMultiGameObjectState oState;
    oState.m_bAddedToScene = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oState, sText));
    std::string sOld(sText.GetText());
    const std::string sClass = "oCMultiGameObjectState[" + std::to_string(oCMultiGameObjectState::ClassId) + "](1.1)";
    const std::size_t uClass = sOld.find(sClass);
    ASSERT_NE(uClass, std::string::npos) << sOld;
    sOld.replace(uClass + sClass.size() - 2, 1, "0");
    const std::size_t uFlag = sOld.find("b|(null)=1\n");
    ASSERT_NE(uFlag, std::string::npos) << sOld;
    sOld.erase(uFlag, std::string("b|(null)=1\n").size());
    oCMultiGameObjectState oRead;
    oRead.m_bAddedToScene = true;
    ASSERT_TRUE(LoadFromText(oCString(sOld.c_str()), &oRead)) << sOld;
    EXPECT_FALSE(oRead.m_bAddedToScene);
    EXPECT_TRUE(oRead.m_vNames.IsEmpty());
}

// Names and states pair by index: stored arrays of different lengths fail.
TEST(oCMultiGameObjectState, UnpairedNamesFailTheRead)
{
    oCMultiGameObjectState oState;
    oState.m_bAddedToScene = true;
    oState.m_vNames.Add(oCString("V"));
    oState.m_vpStates.Add(oCreateGoState(oCGoTestState::GetStaticMetaClass()));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oState, sText));
    oCMultiGameObjectState oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_TRUE(oRead.m_bAddedToScene);
    ASSERT_EQ(oRead.m_vpStates.Count(), 1u);

    // A second name without its state.
    std::string sUnpaired(sText.GetText());
    const std::size_t uNames = sUnpaired.rfind("Vector.Length=1");
    ASSERT_NE(uNames, std::string::npos);
    sUnpaired.replace(uNames, std::string("Vector.Length=1").size(), "Vector.Length=2");
    const std::size_t uFirstName = sUnpaired.find("=V\n", uNames);
    ASSERT_NE(uFirstName, std::string::npos) << sUnpaired;
    const std::size_t uLineStart = sUnpaired.rfind('\n', uFirstName) + 1;
    std::string sSecond = sUnpaired.substr(uLineStart, uFirstName + 3 - uLineStart);
    sSecond.replace(sSecond.find("[0]"), 3, "[1]");
    sSecond.replace(sSecond.size() - 2, 1, "W");
    sUnpaired.insert(uFirstName + 3, sSecond);
    oCMultiGameObjectState oUnpaired;
    EXPECT_FALSE(LoadFromText(oCString(sUnpaired.c_str()), &oUnpaired)) << sUnpaired;
    // A copy owns clones of the states.
    const oCMultiGameObjectState oCopy(oState);
    ASSERT_EQ(oCopy.m_vpStates.Count(), 1u);
    EXPECT_NE(oCopy.m_vpStates[0], oState.m_vpStates[0]);
}

// What a handler reached from inside one of the prefab's walks does to the
// prefab (P is the first object walked, Q the next).
struct oSPrefabWalkCase
{
    const char* m_szName;
    std::function<void(oCMultiGameObject*& a_rpPrefab, oSLoadedLevel& a_rLevel)> m_fnAct;
    bool m_bPrefabLives;
    // Whether Q (still in the prefab) heard the walk.
    bool m_bQHears;
};

std::vector<oSPrefabWalkCase> PrefabWalkCases()
{
    auto DestroyQ = [](oCMultiGameObject*& a_rpPrefab, oSLoadedLevel&) {
        oCGameObject* pQ = a_rpPrefab->Sc_FindGo("Q");
        a_rpPrefab->GetPrefabLevel().RemoveObject(pQ);
        oDestroySerializable(pQ);
    };
    auto DestroyPrefab = [](oCMultiGameObject*& a_rpPrefab, oSLoadedLevel& a_rLevel) {
        a_rLevel.m_oLevel.RemoveObject(a_rpPrefab);
        oDestroySerializable(a_rpPrefab);
        a_rpPrefab = nullptr;
    };
    auto AddOne = [](oCMultiGameObject*& a_rpPrefab, oSLoadedLevel&) {
        auto* p = static_cast<oCGoTestStateObject*>(oCreateSerializable(oCGoTestStateObject::GetStaticMetaClass()));
        p->SetName(oCString("Q"));
        a_rpPrefab->GetPrefabLevel().AddObject(p);
    };
    return {
        {"nothing", [](oCMultiGameObject*&, oSLoadedLevel&) {}, true, true},
        {"destroy the next object", DestroyQ, true, false},
        {"destroy the prefab", DestroyPrefab, false, false},
        {"add one (it waits)", AddOne, true, true},
    };
}

TEST_F(oCPrefabFixture, ALoadStateThatDestroysALaterObjectOrThePrefabEndsTheWalkSafely)
{
    for (const oSPrefabWalkCase& rCase : PrefabWalkCases())
    {
        SCOPED_TRACE(rCase.m_szName);
        oCMultiGameObject* pPrefab = Place("Pair");
        auto* pP = static_cast<oCGoTestStateObject*>(pPrefab->Sc_FindGo("P"));
        auto* pQ = static_cast<oCGoTestStateObject*>(pPrefab->Sc_FindGo("Q"));
        ASSERT_NE(pP, nullptr);
        ASSERT_NE(pQ, nullptr);
        oCMultiGameObjectState oState;
        pPrefab->SaveState(&oState);
        ASSERT_EQ(oState.m_vNames.Count(), 2u);
        const std::uint32_t uObjects = pPrefab->GetPrefabLevel().GetObjects().Count();
        pQ->m_iLoads = 0;
        pP->m_fnOnLoad = [&](oCGoTestStateObject& a_rP) {
            a_rP.m_fnOnLoad = nullptr;
            rCase.m_fnAct(pPrefab, *m_pLevel);
        };
        GoStateLoadLog().clear();
        oCMultiGameObject* pLoaded = pPrefab;
        pLoaded->LoadState(&oState);
        EXPECT_EQ(pPrefab != nullptr, rCase.m_bPrefabLives);
        EXPECT_EQ(GoStateLoadLog(), rCase.m_bQHears ? "P Q " : "P ") << "an added object is not restored by this walk";
        if (pPrefab && rCase.m_bQHears)
            EXPECT_EQ(pQ->m_iLoads, 1);
        if (pPrefab)
        {
            if (std::string(rCase.m_szName).rfind("add", 0) == 0)
                EXPECT_EQ(pPrefab->GetPrefabLevel().GetObjects().Count(), uObjects + 1);
            m_pLevel->m_oLevel.RemoveObject(pPrefab);
            oDestroySerializable(pPrefab);
        }
    }
}

// A move listener of the first object acts while the prefab translates its
// objects.
struct oSPrefabMoveHandler
{
    static void OnMoved(void* a_pThis, std::uint32_t)
    {
        auto* pThis = static_cast<oSPrefabMoveHandler*>(a_pThis);
        if (pThis->m_bFired)
            return;
        pThis->m_bFired = true;
        pThis->m_fnAct();
    }
    std::function<void()> m_fnAct;
    bool m_bFired = false;
};

TEST_F(oCPrefabFixture, ATranslateWhoseMoveListenerDestroysALaterObjectOrThePrefabEndsTheWalkSafely)
{
    for (const oSPrefabWalkCase& rCase : PrefabWalkCases())
    {
        SCOPED_TRACE(rCase.m_szName);
        oCMultiGameObject* pPrefab = Place("Pair");
        oCGameObject* pP = pPrefab->Sc_FindGo("P");
        auto* pR = static_cast<oCPrefabTestGo*>(pPrefab->Sc_FindGo("R"));
        ASSERT_NE(pR, nullptr);
        oSPrefabMoveHandler oHandler;
        oHandler.m_fnAct = [&] { rCase.m_fnAct(pPrefab, *m_pLevel); };
        const oSGoTransformListener oListener{&oHandler, &oSPrefabMoveHandler::OnMoved};
        pP->SetTransformListener(oListener, oListener, true);
        const int iMoves = pR->m_iMoves;
        pPrefab->Translate(oCVec3(1.0f, 0.0f, 0.0f));
        EXPECT_TRUE(oHandler.m_bFired);
        EXPECT_EQ(pPrefab != nullptr, rCase.m_bPrefabLives);
        if (pPrefab)
        {
            EXPECT_EQ(pR->m_iMoves, iMoves + 1) << "the objects after the handler move";
            m_pLevel->m_oLevel.RemoveObject(pPrefab);
            oDestroySerializable(pPrefab);
        }
    }
}
// A hidden prefab entering the scene hides its objects; one that destroys
// the prefab then leaves no level of it in the scene and nothing of it is
// touched, whether the entry comes from the script call or a restored state.
TEST_F(oCPrefabFixture, AnObjectThatDestroysAHiddenPrefabEnteringTheSceneLeavesNoLevelBehind)
{
    for (const bool bByState : {false, true})
    {
        SCOPED_TRACE(bByState ? "restored state" : "script call");
        oCMultiGameObject* pPrefab = Place("Pair");
        oCMultiGameObjectState oInScene;
        pPrefab->SaveState(&oInScene);
        ASSERT_TRUE(oInScene.m_bAddedToScene);
        pPrefab->Sc_RemoveFromScene();
        pPrefab->SetVisible(false);
        auto* pR = static_cast<oCPrefabTestGo*>(pPrefab->Sc_FindGo("R"));
        ASSERT_NE(pR, nullptr);
        pR->m_fnOnVisible = [&] {
            m_pLevel->m_oLevel.RemoveObject(pPrefab);
            oDestroySerializable(pPrefab);
            pPrefab = nullptr;
        };
        if (bByState)
            pPrefab->LoadState(&oInScene);
        else
            pPrefab->Sc_AddToScene();
        EXPECT_EQ(pPrefab, nullptr);
        // A level of the prefab left in the scene would be read here.
        m_pScene->RunPostRegisterPass();
    }
}

// A prefab in a started scene (no stream: its objects are added one by one)
// whose object acts from its start or stop while the prefab gains an object,
// leaves the scene, leaves its level, or the scene stops; the act destroys
// the prefab, destroys the other object, or takes the prefab out of the
// scene. Nothing freed is read, the prefab lives unless destroyed, every
// object is stopped once for each start, and the scene holds only objects of
// its levels.
TEST(oCMultiGameObjectInScene, ObjectsThatEndThePrefabOrAnotherFromTheirStartOrStop)
{
    enum class oEOp
    {
        AddAnObject,
        TakeOutOfTheScene,
        RemoveFromItsLevel,
        StopTheScene,
    };
    enum class oEAct
    {
        DestroyThePrefab,
        DestroyTheOther,
        TakeThePrefabOut,
    };
    struct oSCase
    {
        const char* m_pName;
        oEOp m_eOp;
        oEAct m_eAct;
    };
    const oSCase aCases[] = {
        {"an added object's start destroys the prefab", oEOp::AddAnObject, oEAct::DestroyThePrefab},
        {"an added object's start destroys another", oEOp::AddAnObject, oEAct::DestroyTheOther},
        {"an added object's start takes the prefab out", oEOp::AddAnObject, oEAct::TakeThePrefabOut},
        {"leaving the scene, a stop destroys the prefab", oEOp::TakeOutOfTheScene, oEAct::DestroyThePrefab},
        {"leaving the scene, a stop destroys another", oEOp::TakeOutOfTheScene, oEAct::DestroyTheOther},
        {"leaving the scene, a stop takes the prefab out", oEOp::TakeOutOfTheScene, oEAct::TakeThePrefabOut},
        {"leaving its level, a stop destroys the prefab", oEOp::RemoveFromItsLevel, oEAct::DestroyThePrefab},
        {"leaving its level, a stop destroys another", oEOp::RemoveFromItsLevel, oEAct::DestroyTheOther},
        {"leaving its level, a stop takes the prefab out", oEOp::RemoveFromItsLevel, oEAct::TakeThePrefabOut},
        {"the scene stopping, a stop destroys the prefab", oEOp::StopTheScene, oEAct::DestroyThePrefab},
        {"the scene stopping, a stop destroys another", oEOp::StopTheScene, oEAct::DestroyTheOther},
        {"the scene stopping, a stop takes the prefab out", oEOp::StopTheScene, oEAct::TakeThePrefabOut},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        LevelTestLog().clear();
        auto pScene = std::make_unique<oCGameScene>();
        oSLoadedLevel* pLevel = pScene->GetLevelManager().CreateEmptyLevel();
        pScene->Start();
        auto* pPrefab = static_cast<oCMultiGameObject*>(oCreateSerializable(oCMultiGameObject::GetStaticMetaClass()));
        pPrefab->SetName(oCString("Prefab"));
        pLevel->m_oLevel.AddObject(pPrefab);
        ASSERT_TRUE(pPrefab->IsInScene());
        const oCLifeGuard oPrefab(pPrefab->GetObjectLife());
        const auto fnMake = [](const char* a_pName) {
            auto* p = static_cast<oCLevelTestGo*>(oCreateSerializable(oCLevelTestGo::GetStaticMetaClass()));
            p->SetName(oCString(a_pName));
            return p;
        };
        oCLevelTestGo* pA = fnMake("A");
        pPrefab->GetPrefabLevel().AddObject(pA);
        oCLevelTestGo* pB = fnMake("B");
        pPrefab->GetPrefabLevel().AddObject(pB);
        const oCLifeGuard oB(pB->GetObjectLife());
        const std::function<void(oCLevelTestGo&)> fnAct = [&](oCLevelTestGo& a_rSelf) {
            a_rSelf.m_fnOnStart = nullptr;
            a_rSelf.m_fnOnStop = nullptr;
            switch (r.m_eAct)
            {
            case oEAct::DestroyThePrefab:
                // As the prefab's owner does: out of its level, then gone
                // (unless its leaving destroyed it).
                if (oPrefab.IsAlive() && pPrefab->GetLevel() != nullptr)
                    pLevel->m_oLevel.RemoveObject(pPrefab);
                if (oPrefab.IsAlive())
                    oDestroySerializable(pPrefab);
                break;
            case oEAct::DestroyTheOther:
                if (oB.IsAlive() && pB->GetLevel() != nullptr)
                    pB->GetLevel()->RemoveObject(pB);
                if (oB.IsAlive())
                    oDestroySerializable(pB);
                break;
            case oEAct::TakeThePrefabOut:
                if (oPrefab.IsAlive())
                    pPrefab->Sc_RemoveFromScene();
                break;
            }
        };
        bool bPrefabOwned = false; // out of its level: the test's to destroy
        switch (r.m_eOp)
        {
        case oEOp::AddAnObject:
        {
            oCLevelTestGo* pC = fnMake("C");
            pC->m_fnOnStart = fnAct;
            pPrefab->GetPrefabLevel().AddObject(pC);
            break;
        }
        case oEOp::TakeOutOfTheScene:
            pA->m_fnOnStop = fnAct;
            pPrefab->Sc_RemoveFromScene();
            break;
        case oEOp::RemoveFromItsLevel:
            pA->m_fnOnStop = fnAct;
            pLevel->m_oLevel.RemoveObject(pPrefab);
            bPrefabOwned = true;
            break;
        case oEOp::StopTheScene:
            pA->m_fnOnStop = fnAct;
            pScene->Stop();
            break;
        }
        EXPECT_EQ(oPrefab.IsAlive(), r.m_eAct != oEAct::DestroyThePrefab);
        if (oPrefab.IsAlive())
            EXPECT_EQ(pPrefab->IsInScene(), r.m_eAct != oEAct::TakeThePrefabOut &&
                                                (r.m_eOp == oEOp::AddAnObject || r.m_eOp == oEOp::StopTheScene))
                << "the prefab stays in the scene unless taken out";
        // Every object the scene holds is one of a registered level's.
        std::uint32_t uInLevels = 0;
        for (const oCGameLevel* pRegistered : pScene->GetLevels())
            uInLevels += pRegistered->GetObjects().Count();
        EXPECT_EQ(pScene->GetObjects().Count(), uInLevels);
        for (const oCGameObject* pObject : pScene->GetObjects())
        {
            EXPECT_EQ(pObject->GetScene(), pScene.get()) << pObject->GetName().GetText();
            ASSERT_NE(pObject->GetLevel(), nullptr) << pObject->GetName().GetText();
            EXPECT_EQ(pObject->GetLevel()->GetScene(), pScene.get()) << pObject->GetName().GetText();
        }
        if (bPrefabOwned && oPrefab.IsAlive())
            oDestroySerializable(pPrefab);
        if (pScene->IsStarted())
            pScene->Stop();
        pScene.reset();
        // Every object was stopped once after each start and none is left
        // started.
        EXPECT_EQ(LevelTestLifeCycleFaults(), "");
    }
}

// An object whose visibility its start or stop changes (its play visibility
// differs from its stopped one) and whose SetVisible takes it out of its
// level and destroys it: the start or stop ends with it, and the scene keeps
// nothing of it.
TEST(oCMultiGameObjectInScene, AStartOrStopWhoseVisibilityChangeDestroysTheObjectEndsWithIt)
{
    for (const bool bOnStop : {false, true})
    {
        SCOPED_TRACE(bOnStop ? "stop" : "start");
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        auto* pObject = static_cast<oCPrefabTestGo*>(oCreateSerializable(oCPrefabTestGo::GetStaticMetaClass()));
        pObject->SetName(oCString("Shy"));
        pObject->SetPlayVisibility(false);
        pLevel->m_oLevel.AddObject(pObject);
        const oCLifeGuard oAlive(pObject->GetObjectLife());
        const auto fnDestroy = [&] {
            pObject->m_fnOnVisible = nullptr;
            pLevel->m_oLevel.RemoveObject(pObject);
            if (oAlive.IsAlive())
                oDestroySerializable(pObject);
        };
        if (!bOnStop)
            pObject->m_fnOnVisible = fnDestroy;
        oScene.Start();
        if (bOnStop)
        {
            ASSERT_TRUE(oAlive.IsAlive());
            EXPECT_FALSE(pObject->IsVisible()) << "hidden while it plays";
            pObject->m_fnOnVisible = fnDestroy;
            oScene.Stop();
        }
        EXPECT_FALSE(oAlive.IsAlive());
        EXPECT_TRUE(oScene.GetObjects().IsEmpty());
        EXPECT_TRUE(oScene.GetUpdateList().IsEmpty());
        EXPECT_TRUE(pLevel->m_oLevel.GetObjects().IsEmpty());
        if (oScene.IsStarted())
            oScene.Stop();
    }
}
} // namespace oMultiGameObjectTest
