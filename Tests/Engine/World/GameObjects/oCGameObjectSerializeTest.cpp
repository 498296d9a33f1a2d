/*
 * Feeds hand-written value lists to Serialize and checks what the object holds afterwards, so old
 * stored layouts stay readable. A scripted reader hands out its values in order, and the class
 * versions set on it choose the layout that the object reads. Other tests send an object through
 * text and back, or check rules that need no stored data: which flags manager is installed, who
 * owns a cloned event's name, and when a component hears its owner move. The flags manager is
 * shared by the whole process, so the test that replaces it has to put it back.
 */
#include "GameObjectTestAtoms.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/World/GameObjects/oCGameFlagsMgr.h"
#include "Engine/World/GameObjects/oCGameNamedEvent.h"
#include "Engine/World/GameObjects/oITransformedGoCpt.h"
#include "Engine/Render/Resources/Textures/oCScriptedReader.h"

#include <gtest/gtest.h>

namespace
{
using oGoValues = std::vector<oCScriptedReader::Value>;

// A reader of one game object's own values at a stored class version, the
// atom block stored with version 0 (nothing).
oCScriptedReader GoReaderAt(std::uint16_t a_uMinor, const oGoValues& a_rvValues)
{
    // The versions are set apart from the values, so a value list holds just what the layout under
    // test stores.
    oCScriptedReader oReader(a_rvValues);
    oReader.SetClassVersion(oIGameAtom::ClassId, 0);
    oReader.SetClassVersion(oCGameObject::ClassId, a_uMinor);
    return oReader;
}
} // namespace

TEST(oCGameObject, OlderVersionsReadTheirOwnLayout)
{
    struct oSCase
    {
        std::uint16_t m_uMinor;
        oGoValues m_vValues;
        const char* m_szName;
        bool m_bDebugDisplay;
        std::uint32_t m_uFlags;
    };
    // Each row is one stored layout in reading order. Version 10, for example, takes the name, the
    // note, four bools, the 0 word and then 0x66, which is the word expected back as the flags.
    const oSCase aCases[] = {
        {0, {}, "", true, 0},
        {1, {std::string("A")}, "A", true, 0},
        // Version 2 stored one more bool, read and dropped: debug display on.
        {2, {std::string("B"), false}, "B", true, 0},
        {8, {std::string("C"), std::string("note"), true, false, true, false}, "C", false, 0},
        // Version 9: the flags word alone.
        {9, {std::string("D"), std::string(""), false, true, true, true, 0x55u}, "D", true, 0x55},
        // Version 10: a 0 word, then the flags word.
        {10, {std::string("E"), std::string(""), false, true, true, true, 0u, 0x66u}, "E", true, 0x66},
        {11, {std::string("F"), std::string(""), false, true, true, true, 0u, 0x77u, false}, "F", true, 0x77},
    };
    for (const oSCase& rCase : aCases)
    {
        oCScriptedReader oReader = GoReaderAt(rCase.m_uMinor, rCase.m_vValues);
        oCGameObject oObject;
        oObject.SetDebugDisplay(false);
        // Versions 0 and 1 store no bool, so their expected true is this preset left untouched.
        // From version 8 on the object starts at false, so the true expected of version 9 has to
        // come from the data.
        if (rCase.m_uMinor < 8)
            oObject.SetDebugDisplay(true);
        ASSERT_TRUE(oObject.Serialize(oReader)) << rCase.m_uMinor;
        // Nothing may be left over: a layout that reads one value too few could still get the name
        // right, but would shift whatever follows it in a real file.
        EXPECT_EQ(oReader.Left(), 0u) << rCase.m_uMinor;
        EXPECT_EQ(oObject.GetName(), oCString(rCase.m_szName)) << rCase.m_uMinor;
        EXPECT_EQ(oObject.GetDebugDisplay(), rCase.m_bDebugDisplay) << rCase.m_uMinor;
        EXPECT_EQ(oObject.GetGameFlags(), rCase.m_uFlags) << rCase.m_uMinor;
        EXPECT_FALSE(oObject.HasSyncParent()) << rCase.m_uMinor;
    }
}

TEST(oCGameObject, VersionTwoAlwaysEndsWithTheDebugDisplayOn)
{
    // Both stored values must give the same result, and starting from false shows that the read
    // itself turns the display on. The table above cannot show this, since it presets true for
    // version 2.
    for (bool bStored : {false, true})
    {
        oCScriptedReader oReader = GoReaderAt(2, {std::string("X"), bStored});
        oCGameObject oObject;
        oObject.SetDebugDisplay(false);
        ASSERT_TRUE(oObject.Serialize(oReader));
        EXPECT_TRUE(oObject.GetDebugDisplay());
    }
}

TEST(oCGameObject, AFailedFlagsWordFailsTheRead)
{
    // Version 10 with the 0 word missing (a string where it should be).
    oCScriptedReader oReader =
        GoReaderAt(10, {std::string("E"), std::string(""), false, true, true, true, std::string("x")});
    oCGameObject oObject;
    // A nonzero start value makes a partial write visible: the read stops at the string in seventh
    // place, and the flags must still be 3.
    oObject.SetGameFlags(3);
    EXPECT_FALSE(oObject.Serialize(oReader));
    EXPECT_EQ(oObject.GetGameFlags(), 3u);
}

TEST(oCGameObject, SurvivesATextRoundTripWithItsSynchronisationList)
{
    oCGoTestObject oObject{"Crate"};
    oObject.GetNote() = oCString("heavy");
    oObject.SetLevelOwned(true);
    oObject.SetPlayVisibility(false);
    oObject.SetDebugDisplay(false);
    oObject.SetGameFlags(0xA5);
    oObject.SetDefaultMode(oISynchronizable::oEMode::Desync);
    oObject.SetSynchronized(true);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oObject, sText));

    // Built without a name or settings, so what the checks below find was either read from the
    // text or is a default.
    oCGoTestObject oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead));
    EXPECT_EQ(oRead.GetName(), oCString("Crate"));
    EXPECT_EQ(oRead.GetNote(), oCString("heavy"));
    EXPECT_TRUE(oRead.IsLevelOwned());
    EXPECT_FALSE(oRead.GetPlayVisibility());
    // The stopped visibility was not changed above; it must stay true although the play visibility
    // was stored as false, which shows the two are kept apart.
    EXPECT_TRUE(oRead.GetStoppedVisibility());
    EXPECT_FALSE(oRead.GetDebugDisplay());
    EXPECT_EQ(oRead.GetGameFlags(), 0xA5u);
    EXPECT_TRUE(oRead.IsSynchronized());
    EXPECT_EQ(oRead.GetDefaultMode(), oISynchronizable::oEMode::Desync);
    EXPECT_EQ(oRead.GetSyncFields().Count(), oObject.GetSyncFields().Count());
}

TEST(oCGameFlagsMgr, InstallsOnlyWhenAskedAndClearsOnlyItself)
{
    oCGameFlagsMgr* pBefore = oCGameFlagsMgr::GetInstance();
    // The test relies on the default manager being the installed one at entry.
    ASSERT_EQ(pBefore, &oCGameFlagsMgr::GetDefault());
    {
        // With a manager already present, IfNone installs nothing, and the end of this scope must
        // not clear an instance that is not its own.
        oCGameFlagsMgr oSecond(oCGameFlagsMgr::oEInstall::IfNone);
        EXPECT_EQ(oCGameFlagsMgr::GetInstance(), pBefore);
    }
    EXPECT_EQ(oCGameFlagsMgr::GetInstance(), pBefore);
    {
        oCGameFlagsMgr oThird(oCGameFlagsMgr::oEInstall::Always);
        EXPECT_EQ(oCGameFlagsMgr::GetInstance(), &oThird);
    }
    // Destroying the installed manager leaves null; it does not bring back the one it replaced.
    EXPECT_EQ(oCGameFlagsMgr::GetInstance(), nullptr);
    // Puts the default manager back by hand, or later tests in the same process would find none.
    pBefore->SetInstance();
}

TEST(oCGameFlagsMgr, WritesAZeroThenTheFlags)
{
    oCScriptedReader oReader({0u, 0x1234u});
    std::uint32_t uFlags = 0;
    EXPECT_TRUE(oCGameFlagsMgr::SerializeGameFlags(oReader, nullptr, uFlags));
    EXPECT_EQ(uFlags, 0x1234u);
    // A bool where the first word belongs fails the read, and the caller's 9 must survive.
    oCScriptedReader oBad({false});
    uFlags = 9;
    EXPECT_FALSE(oCGameFlagsMgr::SerializeGameFlags(oBad, nullptr, uFlags));
    EXPECT_EQ(uFlags, 9u);
}

TEST(oCGameNamedEvent, ACloneKeepsItsNameAfterTheOriginalGoes)
{
    auto* pOriginal = new oCGameNamedEvent(oCString::Format("%s_%d", "Open", 3));
    oCGameNamedEvent* pClone = pOriginal->Clone();
    // The original goes before the name is read, so a clone that merely pointed at its text would
    // show here. Each of the two objects has to be deleted separately.
    delete pOriginal;
    EXPECT_EQ(pClone->GetName(), oCString("Open_3"));
    delete pClone;
}

TEST(oIGameLeaf, CarriesItsWordWhereOtherAtomsAnswerZero)
{
    oCGoTestAtom oLeaf{"L"};
    oLeaf.SetLeafWord(42);
    EXPECT_EQ(oLeaf.GetLeafWord(), 42u);
    oLeaf.ClearLeafWord();
    EXPECT_EQ(oLeaf.GetLeafWord(), 0u);
    oCGoTestComponent oComponent;
    // Called through the base type: a component accepts the 5 without keeping it and goes on
    // answering 0.
    oIGameAtom& rAtom = oComponent;
    rAtom.SetLeafWord(5);
    EXPECT_EQ(rAtom.GetLeafWord(), 0u);
    EXPECT_FALSE(rAtom.WantsGameUpdate());
}

TEST(oCGoComponent, VersionsOneAndTwoHoldASettingsReferenceThatIsDropped)
{
    struct oSCase
    {
        std::uint16_t m_uMinor;
        oGoValues m_vValues;
        bool m_bRead;
    };
    const oSCase aCases[] = {
        {0, {}, true},
        {1, {std::string("Settings"), std::string("a.ot")}, true},
        {2, {std::string("Settings"), std::string("b.ot")}, true},
        {3, {}, true},
        // A version-2 reference cut short fails the component.
        {2, {std::string("Settings")}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        oCScriptedReader oReader(rCase.m_vValues);
        oReader.SetClassVersion(oIGameAtom::ClassId, 0);
        oReader.SetClassVersion(oCGoComponent::ClassId, rCase.m_uMinor);
        oCGoComponent oComponent;
        EXPECT_EQ(oComponent.Serialize(oReader), rCase.m_bRead) << rCase.m_uMinor;
        // Holds for the failing row too: its single string is consumed before the missing second
        // one ends the read.
        EXPECT_EQ(oReader.Left(), 0u) << rCase.m_uMinor;
    }
}

TEST(oITransformedGoCpt, AFollowingComponentListensToItsOwnerWhileRegistered)
{
    class oCFollower : public oITransformedGoCpt
    {
    public:
        void OnOwnerTransformChanged(std::uint32_t a_uFlags, bool a_bTransform) override
        {
            // Writes each call as the flags in decimal plus T or M for the bool, so one comparison
            // checks the count, order and arguments.
            m_vsCalls.push_back(std::to_string(a_uFlags) + (a_bTransform ? "T" : "M"));
        }
        std::vector<std::string> m_vsCalls;
    };
    oCGameObject oOwner;
    oCFollower oFollower;
    oCFollower oStill;
    oFollower.SetFollowTransform(true);
    oOwner.AddComponent(&oFollower, oCString("F"));
    oOwner.AddComponent(&oStill, oCString("S"));
    // Notifying before registration still returns true, but the follower hears nothing.
    EXPECT_TRUE(oOwner.NotifyTransformListeners(oCGameObject::PositionChanged));
    EXPECT_TRUE(oFollower.m_vsCalls.empty());
    oOwner.GameRegister();
    EXPECT_TRUE(oOwner.NotifyTransformListeners(oCGameObject::RotationChanged));
    oOwner.Translate(oCVec3(1.0f, 0.0f, 0.0f));
    // 56T comes from the explicit rotation notice and 7M from Translate, so a real move passes
    // false for the bool.
    EXPECT_EQ(oFollower.m_vsCalls, (std::vector<std::string>{"56T", "7M"}));
    EXPECT_TRUE(oStill.m_vsCalls.empty());
    oOwner.GameUnregister();
    EXPECT_TRUE(oOwner.NotifyTransformListeners(oCGameObject::TransformChanged));
    EXPECT_EQ(oFollower.m_vsCalls.size(), 2u);

    // The flag is stored after the component's part.
    oCScriptedReader oReader({true});
    oReader.SetClassVersion(oIGameAtom::ClassId, 0);
    // Component version 3 stores nothing of its own, so the single true is left for the follow
    // flag.
    oReader.SetClassVersion(oCGoComponent::ClassId, 3);
    oReader.SetClassVersion(oITransformedGoCpt::ClassId, 1);
    oCFollower oRead;
    ASSERT_TRUE(oRead.Serialize(oReader));
    EXPECT_TRUE(oRead.GetFollowTransform());
}
