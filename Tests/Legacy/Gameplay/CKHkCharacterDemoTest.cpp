/*
 * Loads a character viewer from records built in memory and checks which names and counts its
 * record accepts, how the previous and next buttons move between characters, when a chosen
 * animation ends, and how its input map is looked up. ViewerRecord makes the bytes and the
 * fixture's Load turns them into a CKHkCharacterDemo. LoadThree then attaches two nodes and a text
 * by hand, which m_vMade keeps until TearDown. The selection and animation tests write button
 * masks straight into the viewer and call its steps directly, so they need no input module.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Gameplay/Characters/CKHkCharacterDemo.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyInputRecords.h"

#include <string>

namespace
{
constexpr std::uint32_t ViewerRef = oLegacyRef(2, 204);

// One character entry as it goes into the record. The length is kept apart from the name, so an
// entry can state a length such as -5 that does not match its bytes.
struct SViewerEntry
{
    std::int16_t m_iLength;
    std::string m_sName;
    std::uint32_t m_uFirstNode;
};

// The viewer's record: the hook, five references, the count and entries
// whose first part is a node (or none) and whose other parts are none.
std::vector<std::uint8_t> ViewerRecord(const std::vector<SViewerEntry>& a_rEntries, std::int64_t a_iCount = -1)
{
    oCLegacyRecordBuilder o;
    o.Bytes(oLegacyHookData({oLegacyNoRef, 0, oLegacyNoRef, oLegacyRef(11, 8)}));
    for (int i = 0; i < 5; ++i)
        o.U32(oLegacyNoRef);
    // A negative a_iCount writes the real number of entries. Any other value is written as it
    // stands, so a record can claim 0x7FFFFFFF entries and hold one.
    o.U32(a_iCount < 0 ? std::uint32_t(a_rEntries.size()) : std::uint32_t(a_iCount));
    for (const SViewerEntry& r : a_rEntries)
    {
        // A length of -5 goes out as the 16-bit pattern 0xFFFB.
        o.U16(std::uint16_t(r.m_iLength));
        o.Bytes(r.m_sName.data(), r.m_sName.size());
        // Four parts of two references each make eight references, or 32 bytes, after every name.
        for (int i = 0; i < 4; ++i)
            o.U32(i == 0 ? r.m_uFirstNode : oLegacyNoRef).U32(oLegacyNoRef);
    }
    return o.Take();
}

// Keeps the low byte of each character, which is enough for the ASCII names used here. A null
// pointer gives an empty string.
std::string Narrow(const char16_t* a_pText)
{
    std::string s;
    for (; a_pText && *a_pText; ++a_pText)
        s.push_back(char(*a_pText));
    return s;
}

class CKHkCharacterDemoTest : public KCharacterTest
{
protected:
    // Three characters, Ann and Cid on animated nodes, Bob without a node;
    // a 2D text shows the names.
    CKHkCharacterDemo* LoadThree()
    {
        const std::vector<SViewerEntry> vEntries = {{3, "Ann", oLegacyNoRef}, {3, "Bob", oLegacyNoRef}, {3, "Cid", oLegacyNoRef}};
        CKHkCharacterDemo* pViewer = Load(ViewerRecord(vEntries));
        if (!pViewer)
            return nullptr;
        // The record names no nodes, so entries 0 and 2 get theirs here and entry 1 stays without
        // one.
        for (std::size_t i : {0u, 2u})
        {
            m_vMade.push_back(oGetLegacyFactory()->Create(11, 21));
            pViewer->m_vCharacters[i].m_apNodes[0] = dynamic_cast<CSGLeaf*>(m_vMade.back());
        }
        m_vMade.push_back(oGetLegacyFactory()->Create(13, 23));
        pViewer->m_pNameText = m_vMade.back();
        return pViewer;
    }
    CKHkCharacterDemo* Load(const std::vector<std::uint8_t>& a_rViewer)
    {
        // The base class's Load has to be named in full because this Load hides it. The leaf (11,
        // 8) is loaded too, since the viewer's hook refers to it.
        if (KFrameworkTest::Load({{2, 204, 1, 1, 0, {a_rViewer}}, {11, 8, 1, 2, 0, {Leaf()}}}) != 1)
            return nullptr;
        return At<CKHkCharacterDemo>(ViewerRef);
    }
    void TearDown() override
    {
        // These objects were created outside the loaded records, so they are destroyed here,
        // before the base class takes down the rest.
        for (IKBaseClass* p : m_vMade)
            oGetLegacyFactory()->Destroy(p);
        KCharacterTest::TearDown();
    }
    std::vector<IKBaseClass*> m_vMade;
    // Gives null for an entry without a node. Hidden needs a real node, so after LoadThree ask for
    // entries 0 and 2.
    CAnimatedNode* Part(CKHkCharacterDemo* a_pViewer, std::size_t a_uEntry)
    {
        return dynamic_cast<CAnimatedNode*>(a_pViewer->m_vCharacters[a_uEntry].m_apNodes[0]);
    }
    static bool Hidden(const CSGLeaf* a_pNode) { return (a_pNode->m_uFlags & CSGLeaf::FlagHidden) != 0; }
    std::string ShownName(CKHkCharacterDemo* a_pViewer)
    {
        return Narrow(dynamic_cast<IKText2d*>(a_pViewer->m_pNameText)->GetCharacters());
    }
};
} // namespace

TEST_F(CKHkCharacterDemoTest, NamesUpTo31BytesAreKeptAndLongerOnesOrUnheldCountsFailTheRecord)
{
    // The longest name that still leaves index 31 for the closing zero.
    const std::string s31(31, 'x');
    CKHkCharacterDemo* pViewer =
        Load(ViewerRecord({{0, "", oLegacyNoRef}, {-5, "", oLegacyNoRef}, {31, s31, oLegacyNoRef}, {3, "Bob", oLegacyNoRef}}));
    ASSERT_NE(nullptr, pViewer);
    ASSERT_EQ(4u, pViewer->m_vCharacters.size());
    EXPECT_STREQ("", pViewer->m_vCharacters[0].m_szName);
    EXPECT_STREQ("", pViewer->m_vCharacters[1].m_szName);
    EXPECT_EQ(s31, pViewer->m_vCharacters[2].m_szName);
    EXPECT_EQ('\0', pViewer->m_vCharacters[2].m_szName[31]);
    EXPECT_STREQ("Bob", pViewer->m_vCharacters[3].m_szName);
    // Saved back with the negative length as 0.
    EXPECT_EQ(ViewerRecord({{0, "", oLegacyNoRef}, {0, "", oLegacyNoRef}, {31, s31, oLegacyNoRef}, {3, "Bob", oLegacyNoRef}}),
              Saved(pViewer));

    struct SCase
    {
        const char* m_pWhat;
        std::vector<std::uint8_t> m_vRecord;
    };
    // Each record breaks one rule: a length one above the limit, a count far beyond the single
    // entry present, and an entry whose eighth reference lacks its last byte.
    const SCase aCases[] = {
        {"a 32-byte name", ViewerRecord({{32, std::string(32, 'y'), oLegacyNoRef}})},
        {"a count past the record", ViewerRecord({{3, "Bob", oLegacyNoRef}}, 0x7FFFFFFF)},
        {"an entry cut short", [] {
             std::vector<std::uint8_t> v = ViewerRecord({{3, "Bob", oLegacyNoRef}});
             v.pop_back();
             return v;
         }()},
    };
    for (const SCase& r : aCases)
    {
        // Each case loads a new viewer directly, so that the result of its own Load can be read; 0
        // means failure. It is not in m_vMade and has to be destroyed here.
        IKBaseClass* pFresh = oGetLegacyFactory()->Create(2, 204);
        KMemBytes oBytes(r.m_vRecord);
        EXPECT_EQ(0, dynamic_cast<IKSerializable*>(pFresh)->Load(&oBytes.m_oFile, KSaveLevel)) << r.m_pWhat;
        oGetLegacyFactory()->Destroy(pFresh);
    }
}

TEST_F(CKHkCharacterDemoTest, PreviousAndNextSkipCharactersWithoutANodeAndWrapRound)
{
    CKHkCharacterDemo* pViewer = LoadThree();
    ASSERT_NE(nullptr, pViewer);
    pViewer->ResetViewer();
    EXPECT_EQ(0, pViewer->m_u8Current);
    EXPECT_FALSE(Hidden(Part(pViewer, 0)));
    EXPECT_TRUE(Hidden(Part(pViewer, 2)));
    EXPECT_EQ("Ann", ShownName(pViewer));
    EXPECT_EQ(9u, pViewer->m_u32Animation);
    // Bit 0x8 is next and 0x4 is previous. Each step starts where the one before ended: 0 to 2, 2
    // to 0, 0 to 2, 2 to 0. With both bits set the selection ends at 0, where it was.
    struct SStep
    {
        std::uint16_t m_uButtons;
        int m_iCurrent;
        const char* m_pName;
    };
    // Next skips Bob (no node); previous from Ann wraps to Cid.
    const SStep aSteps[] = {{0x8, 2, "Cid"}, {0x8, 0, "Ann"}, {0x4, 2, "Cid"}, {0x4, 0, "Ann"}, {0xC, 0, "Ann"}, {0x0, 0, "Ann"}};
    for (const SStep& r : aSteps)
    {
        pViewer->m_u16Buttons = r.m_uButtons;
        pViewer->SelectCharacter();
        EXPECT_EQ(r.m_iCurrent, pViewer->m_u8Current) << r.m_uButtons;
        EXPECT_EQ(r.m_pName, ShownName(pViewer)) << r.m_uButtons;
        // Of the two nodes only the current character's is visible: at 2, node 0 is hidden and
        // node 2 is shown.
        EXPECT_EQ(r.m_iCurrent != 0, Hidden(Part(pViewer, 0)));
        EXPECT_EQ(r.m_iCurrent != 2, Hidden(Part(pViewer, 2)));
    }
    // With a single character the buttons do nothing.
    pViewer->m_vCharacters.resize(1);
    for (std::uint16_t u : {0x4, 0x8})
    {
        pViewer->m_u16Buttons = u;
        pViewer->SelectCharacter();
        EXPECT_EQ(0, pViewer->m_u8Current);
    }
    // Stop hides them all.
    pViewer->HideAll();
    EXPECT_TRUE(Hidden(Part(pViewer, 0)));
}

TEST_F(CKHkCharacterDemoTest, AnimationZeroStopsOnReleaseAndTheOthersAtTheirCycleEnd)
{
    CKHkCharacterDemo* pViewer = LoadThree();
    ASSERT_NE(nullptr, pViewer);
    pViewer->ResetViewer();
    CAnimatedNode* pNode = Part(pViewer, 0);
    // The record names no animation, so the node is handed this one. Its length decides when
    // StepAnimations meets the end of the cycle.
    GfxAnimation oCycle{};
    oCycle.m_fDuration = 0.09f;
    // Buttons 4-7 start animation 0; it runs while held and stops at once
    // when released.
    pViewer->m_u16AnimButtons = 0x1;
    pViewer->ChooseAnimation();
    EXPECT_EQ(0u, pViewer->m_u32Animation);
    pNode->m_pCurrent = &oCycle;
    // Eight steps of 0.02 s make 0.16 s, well past the 0.09 s cycle, so a held animation 0 is seen
    // to outlast its end.
    for (int i = 0; i < 8; ++i)
    {
        pViewer->ChooseAnimation();
        pViewer->StepAnimations(Step);
    }
    EXPECT_EQ(0u, pViewer->m_u32Animation);
    pViewer->m_u16AnimButtons = 0;
    // The release takes effect in ChooseAnimation itself; no StepAnimations call is needed to get
    // back to 9.
    pViewer->ChooseAnimation();
    EXPECT_EQ(9u, pViewer->m_u32Animation);

    // Button 10 (bit 3) starts animation 3, which runs to the end of its
    // cycle even released, and ends there unless held at that moment.
    struct SCase
    {
        bool m_bHeldAtEnd;
        std::uint32_t m_uAfter;
    };
    for (const SCase& r : {SCase{false, 9u}, SCase{true, 3u}})
    {
        pViewer->SetCharacterAnimation(9);
        pViewer->m_u16AnimButtons = 0x8;
        pViewer->ChooseAnimation();
        ASSERT_EQ(3u, pViewer->m_u32Animation);
        pNode->m_pCurrent = &oCycle;
        pViewer->m_u16AnimButtons = 0;
        // 0.02 s steps in a 0.09 s cycle: the fifth step passes its end.
        for (int i = 0; i < 4; ++i)
        {
            pViewer->ChooseAnimation();
            pViewer->StepAnimations(Step);
            EXPECT_EQ(3u, pViewer->m_u32Animation) << i;
        }
        // Four steps reach 0.08 s and the fifth 0.10 s, so the button state set here is the one
        // that counts. The button was up during the first four steps in both cases.
        pViewer->m_u16AnimButtons = r.m_bHeldAtEnd ? 0x8 : 0;
        pViewer->ChooseAnimation();
        pViewer->StepAnimations(Step);
        EXPECT_EQ(r.m_uAfter, pViewer->m_u32Animation) << r.m_bHeldAtEnd;
    }
    // The first set bit of 0-8 wins.
    pViewer->SetCharacterAnimation(9);
    // 0x1FE has bits 1 to 8 set and bit 0 clear, which makes 1 the lowest.
    pViewer->m_u16AnimButtons = 0x1FE;
    pViewer->ChooseAnimation();
    EXPECT_EQ(1u, pViewer->m_u32Animation);
}

TEST_F(CKHkCharacterDemoTest, TheInputMapIsFoundByItsWindows1252Name)
{
    // "é" is the one byte 0xE9: the UTF-8 form names another map.
    CKInput oInput;
    oInput.Init(nullptr);
    oSLegacyInputConfig oConfig;
    // The wanted map comes second, so a hit gives 1 and cannot be confused with a plain 0. The
    // escape \xE9 ends before the m, which is no hex digit.
    oConfig.m_vDictionaries = {"Camera", "D\xE9mo de personnages"};
    oConfig.m_uGroups = 1;
    oConfig.m_vCells = {{{0, 0}}, {{0, 0}}};
    oConfig.m_vGroupActions = {{}};
    oConfig.m_vGroupCombos = {{}};
    KMemBytes oBytes(oLegacyInputConfigData(oConfig));
    ASSERT_EQ(1, oInput.LoadConfiguration(&oBytes.m_oFile));
    EXPECT_EQ(1, oInput.FindActionByName(CKHkCharacterDemo::InputMapName));
    EXPECT_EQ(-1, oInput.FindActionByName("D\xC3\xA9mo de personnages"));
    // Without an input module no button is pressed.
    CKHkCharacterDemo oViewer;
    // Both masks start full, so the zeros below show that ReadButtons clears old buttons.
    oViewer.m_u16Buttons = 0xF;
    oViewer.m_u16AnimButtons = 0x1FF;
    oViewer.ReadButtons();
    EXPECT_EQ(0, oViewer.m_u16Buttons);
    EXPECT_EQ(0, oViewer.m_u16AnimButtons);
    oInput.Shutdown();
}
