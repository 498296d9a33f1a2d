/*
 * Checks the three hero hooks of the legacy game: how their records load and save, how their state
 * tables run, and how they link into a level's group. Tests that make a bare hero first call
 * oRestoreLegacyCore, then let KHeroObject create it through the legacy factory and release it at
 * scope end. Record bytes pass through an in-memory file in LoadBytes and SaveBytes, where 1 means
 * success and 0 a refused record. State tests write the packed words directly and call the
 * choosers, the table runner or one state handler. The level tests at the end load a small level
 * so that references between objects resolve.
 */
#include "KCharacterTestHelpers.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkWuffel.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/Collision/KCollisionMeshes.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Offsets of the hero hook's record (kinds 1-3, without the per-start-point
// arrays), counted from the field table: the float depth (row 20), the
// slide values (rows 153-173), the three words (rows 174-176).
constexpr std::size_t TrioFloatDepthAt = 70;
constexpr std::size_t TrioSceneSlideAt = 779;
// The 21 slide floats end where the words begin: 779 + 21 * 4 = 863. Another 24 bytes follow up to
// the record's end at 887.
constexpr std::size_t TrioSceneWordsAt = 863;
// A kind 0 record also holds the per-start-point arrays, which lie before the slide values and
// take 540 bytes: 779 + 540 = 1319, just as the whole record grows from 887 to 1427. The float
// depth lies ahead of them, so its offset serves both layouts.
constexpr std::size_t TrioLevelSlideAt = 1319;

// Copies the bytes because the fields are packed: offsets such as 70 or 779 are not multiples of
// four, so a float pointer there would be misaligned. The vector must already reach four bytes
// past the offset; nothing grows it here.
void PutF32(std::vector<std::uint8_t>& a_rBytes, std::size_t a_uAt, float a_f)
{
    std::memcpy(a_rBytes.data() + a_uAt, &a_f, 4);
}

void PutU32(std::vector<std::uint8_t>& a_rBytes, std::size_t a_uAt, std::uint32_t a_u)
{
    std::memcpy(a_rBytes.data() + a_uAt, &a_u, 4);
}

// A hero hook record of a_uSize zero bytes with a sound float depth and the
// slide values 1-21 in file order.
std::vector<std::uint8_t> TrioRecord(std::size_t a_uSize, std::size_t a_uSlideAt)
{
    std::vector<std::uint8_t> v(a_uSize, 0);
    // A record of plain zeros would be refused, since a float depth of 0 is malformed. With 0.5 in
    // place, a failed load points at whatever the test itself changed.
    PutF32(v, TrioFloatDepthAt, 0.5f);
    for (int i = 0; i < 21; ++i)
        PutF32(v, a_uSlideAt + 4u * unsigned(i), float(i + 1));
    return v;
}

// Owns one hero for the length of a scope. The cast gives null if the factory returns nothing or
// another type, and the destructor then does nothing. Objects a test lends to the hero must be
// detached before this destructor calls Clear, above all locals declared after the holder, because
// C++ destroys those first.
template<class T>
struct KHeroObject
{
    KHeroObject() : m_pObject(dynamic_cast<T*>(oGetLegacyFactory()->Create(2, T::ClassId))) {}
    ~KHeroObject()
    {
        if (m_pObject)
        {
            m_pObject->Clear();
            oGetLegacyFactory()->Destroy(m_pObject);
        }
    }
    T* operator->() const { return m_pObject; }
    T* m_pObject;
};

// The file wrapper lives just for this call, so the object has to take what it needs during Load.
// No reader is set on it, so reference words cannot be resolved to objects here; the level tests
// set one where that matters.
int LoadBytes(IKSerializable* a_pObject, const std::vector<std::uint8_t>& a_rBytes, int a_iKind)
{
    KMemBytes oBytes(a_rBytes);
    return a_pObject->Load(&oBytes.m_oFile, a_iKind);
}

// Starts from an empty buffer and returns the part that was written. A failed Save is reported but
// does not stop the test, so the caller still compares whatever bytes came out.
std::vector<std::uint8_t> SaveBytes(IKSerializable* a_pObject, int a_iKind)
{
    KMemBytes oOut({});
    EXPECT_EQ(1, a_pObject->Save(&oOut.m_oFile, a_iKind));
    return oOut.Used();
}
} // namespace

TEST(IKHkTrioRecordTest, TheFactoryMakesTheThreeHeroesWithTheirWordsAndIndices)
{
    oRestoreLegacyCore();
    struct KCase
    {
        int m_iClassId;
        std::uint32_t m_uOwnWord;
        int m_iHeroIndex;
    };
    // Each own word is the class id times 64 plus 2: 28 * 64 + 2 = 1794, 29 * 64 + 2 = 1858 and 30
    // * 64 + 2 = 1922. The hero index simply counts up from the first of these classes.
    for (const KCase& c : {KCase{28, 1794u, 0}, KCase{29, 1858u, 1}, KCase{30, 1922u, 2}})
    {
        IKBaseClass* pObject = oGetLegacyFactory()->Create(2, c.m_iClassId);
        IKHkTrio* pHero = dynamic_cast<IKHkTrio*>(pObject);
        ASSERT_NE(nullptr, pHero) << c.m_iClassId;
        for (std::uint32_t uWord : {c.m_uOwnWord, 1602u, 2u, 12u})
            EXPECT_TRUE(pHero->IsKindOf(uWord)) << c.m_iClassId << " " << uWord;
        // A hero must not pass for one of its siblings: the first is asked for the second's word,
        // the other two for the first's.
        EXPECT_FALSE(pHero->IsKindOf(c.m_uOwnWord == 1794u ? 1858u : 1794u));
        EXPECT_EQ(c.m_iClassId, pHero->GetClassId());
        EXPECT_EQ(c.m_iHeroIndex, pHero->GetHeroIndex());
        for (const CKStateTable* pTable :
             {&pHero->m_oAnimStates, &pHero->m_oFightStates, &pHero->m_oSpecialStates, &pHero->m_oTrackerStates})
        {
            // A new hero has empty tables with no current state. They are filled later, by
            // BuildAnimStates or at the level start.
            EXPECT_EQ(0, pTable->m_uCount);
            EXPECT_EQ(CKStateTable::NoState, pTable->m_uCurrent);
        }
        EXPECT_EQ(-1, pHero->m_ai16PathCells[3]);
        oGetLegacyFactory()->Destroy(pObject);
    }
    KHeroObject<CKHkWuffel> oDog;
    EXPECT_EQ(-1, oDog->m_i16DogIndex);
}

TEST(IKHkTrioRecordTest, RecordSizesByKindAndTheSlideValuesLandOutOfOrder)
{
    oRestoreLegacyCore();
    // Entry i names the place in m_afSlide where the file's value i lands. The order breaks at
    // index 5: value 6 goes to entry 7, value 12 to entry 8, and values 13 and 14 to entries 5 and
    // 6. Entry 12 is missing because the record does not hold it.
    constexpr int s_aiSlideEntry[21] = {0, 1, 2, 3, 4, 7, 9, 10, 11, 13, 14, 8, 5, 6, 15, 16, 17, 18, 19, 20, 21};
    struct KCase
    {
        int m_iKind;
        std::size_t m_uSize;
        std::size_t m_uSlideAt;
    };
    // Kind 0 starts with the hook's 16 bytes (no life, no node).
    for (const KCase& c : {KCase{1, 887, TrioSceneSlideAt}, KCase{2, 887, TrioSceneSlideAt}, KCase{0, 1427, TrioLevelSlideAt}})
    {
        std::vector<std::uint8_t> v = TrioRecord(c.m_uSize, c.m_uSlideAt);
        if (c.m_iKind != 0)
        {
            PutU32(v, TrioSceneWordsAt, 7);
            PutU32(v, TrioSceneWordsAt + 4, 9);
        }
        else
        {
            // The hook's bytes go in front after the fields have been patched, so the offsets
            // above, which count from the field table, stay valid for kind 0 too.
            const std::vector<std::uint8_t> vHook = oLegacyHookData({});
            v.insert(v.begin(), vHook.begin(), vHook.end());
        }
        // The dog's 37-byte tail.
        v.resize(v.size() + 37, 0);
        KHeroObject<CKHkWuffel> oDog;
        // Marks the one entry the record skips. If the load wrote all entries in a row, or cleared
        // the array first, 42 would be lost.
        oDog->m_afSlide[12] = 42.0f;
        ASSERT_EQ(1, LoadBytes(oDog.m_pObject, v, c.m_iKind)) << c.m_iKind;
        for (int i = 0; i < 21; ++i)
            EXPECT_EQ(float(i + 1), oDog->m_afSlide[s_aiSlideEntry[i]]) << c.m_iKind << " " << i;
        EXPECT_EQ(42.0f, oDog->m_afSlide[12]);
        if (c.m_iKind != 0)
        {
            // The words are stored as integers 7 and 9 and read back as floats 7.0 and 9.0, so the
            // load converts the number rather than copying its bits.
            EXPECT_EQ(7.0f, oDog->m_fUpRate);
            EXPECT_EQ(9.0f, oDog->m_fForwardRate);
        }
        EXPECT_EQ(0.5f, oDog->m_fFloatDepth);
        // One byte short of the tail fails the load.
        v.pop_back();
        KHeroObject<CKHkWuffel> oShort;
        EXPECT_EQ(0, LoadBytes(oShort.m_pObject, v, c.m_iKind)) << c.m_iKind;
    }
}

TEST(IKHkTrioRecordTest, TheFirstHerosTailSwapsItsTenthAndEleventhValues)
{
    oRestoreLegacyCore();
    std::vector<std::uint8_t> v = TrioRecord(887, TrioSceneSlideAt);
    oCLegacyRecordBuilder oTail;
    // The 24 floats hold 100 to 123, so a value tells its place in the file: 109 sits at index 9
    // and must land in entry 10, while 110 from index 10 lands in entry 9. Their neighbours 108
    // and 111 show that just this pair is swapped.
    for (int i = 0; i < 24; ++i)
        oTail.F32(float(100 + i));
    oTail.U32(0xABCD);
    for (int i = 0; i < 4; ++i)
        oTail.U32(0xFFFFFFFFu);
    oTail.U32(5).U32(6);
    for (int i = 0; i < 23; ++i)
        oTail.U32(0xFFFFFFFFu);
    // 24 floats, one word, four words, two words and 23 words make 54 fields of four bytes, which
    // is 216.
    ASSERT_EQ(216u, oTail.Size());
    v.insert(v.end(), oTail.Data().begin(), oTail.Data().end());
    KHeroObject<CKHkTorvik> oHero;
    ASSERT_EQ(1, LoadBytes(oHero.m_pObject, v, 1));
    EXPECT_EQ(108.0f, oHero->m_afTorvikValues[8]);
    EXPECT_EQ(110.0f, oHero->m_afTorvikValues[9]);
    EXPECT_EQ(109.0f, oHero->m_afTorvikValues[10]);
    EXPECT_EQ(111.0f, oHero->m_afTorvikValues[11]);
    EXPECT_EQ(0xABCDu, oHero->m_u32TorvikWord);
    EXPECT_EQ(6u, oHero->m_u32TorvikWordC);
    // The tail is saved back in the file's order, byte for byte (the hook's
    // part writes its references, none here, as -1).
    const std::vector<std::uint8_t> vSaved = SaveBytes(oHero.m_pObject, 1);
    // Compares the size first, since the next check counts 216 bytes back from the end. Saving has
    // to undo the swap of the two values, or the tail would come back with 110 before 109.
    ASSERT_EQ(v.size(), vSaved.size());
    EXPECT_EQ(oTail.Data(), std::vector<std::uint8_t>(vSaved.end() - 216, vSaved.end()));
    // The second hero's tail is 144 bytes.
    std::vector<std::uint8_t> vGrumbo = TrioRecord(887, TrioSceneSlideAt);
    vGrumbo.resize(vGrumbo.size() + 144, 0xFF);
    // The body size is the tail's seventh four-byte field, 24 bytes after the shared part ends at
    // 887. The rest of the tail is 0xFF, which reads as -1 in each word.
    PutF32(vGrumbo, 887 + 24, 1.25f);
    KHeroObject<CKHkGrumbo> oSecond;
    ASSERT_EQ(1, LoadBytes(oSecond.m_pObject, vGrumbo, 1));
    EXPECT_EQ(1.25f, oSecond->m_fBodySize);
    vGrumbo.pop_back();
    KHeroObject<CKHkGrumbo> oCut;
    // The tail's length is part of the format: 143 bytes instead of 144 fail the load, even though
    // the shared part is complete.
    EXPECT_EQ(0, LoadBytes(oCut.m_pObject, vGrumbo, 1));
}

TEST(IKHkTrioRecordTest, AFloatDepthThatIsNotAboveZeroIsAMalformedRecord)
{
    oRestoreLegacyCore();
    // The four values cover different ways to fail. NaN compares false with everything, so a check
    // written as "depth <= 0" would let it through, and infinity is above zero yet still refused.
    for (float fDepth : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
    {
        // The record has its full length, tail included, so the depth is the one thing that can
        // make the load fail.
        std::vector<std::uint8_t> v = TrioRecord(887 + 37, TrioSceneSlideAt);
        PutF32(v, TrioFloatDepthAt, fDepth);
        KHeroObject<CKHkWuffel> oDog;
        EXPECT_EQ(0, LoadBytes(oDog.m_pObject, v, 1)) << fDepth;
    }
}

TEST(IKHkTrioRecordTest, SaveKindsHoldOnlyTheHeldObjectWhichMustBeAHook)
{
    oRestoreLegacyCore();
    for (int iKind : {KSaveCheckpoint, KSaveProgress, KSaveOptions})
    {
        KHeroObject<CKHkTorvik> oHero;
        // These two values are set before the load and must still be there after it, because a
        // save of these kinds does not touch the hero's level data.
        oHero->m_afTorvikValues[3] = 4.0f;
        oHero->m_fGravity = -9.0f;
        // Without a reader the word names nothing; the record is one word.
        const std::vector<std::uint8_t> vHeld = {0x02, 0x00, 0x00, 0x00};
        ASSERT_EQ(1, LoadBytes(oHero.m_pObject, vHeld, iKind));
        EXPECT_EQ(nullptr, oHero->m_pHeld);
        EXPECT_EQ(4.0f, oHero->m_afTorvikValues[3]);
        EXPECT_EQ(-9.0f, oHero->m_fGravity);
        // None is written as -1: four bytes, nothing else of the hero.
        const std::vector<std::uint8_t> vNone = {0xFF, 0xFF, 0xFF, 0xFF};
        EXPECT_EQ(vNone, SaveBytes(oHero.m_pObject, iKind));
        // Cut short, the save fails.
        EXPECT_EQ(0, LoadBytes(oHero.m_pObject, {0x02, 0x00}, iKind));
    }
}

TEST(IKHkTrioRecordTest, ThePerHeroChoosersKeepTheirPrecedence)
{
    oRestoreLegacyCore();
    KHeroObject<CKHkTorvik> oHero;
    // Sets the current fight state and puts the phase into bits 16 to 21 of the fight word,
    // leaving its other bits alone. Phase 1, for example, becomes 0x10000. The choosers read both,
    // so they are set together.
    auto Fight = [&](int a_iState, int a_iPhase) {
        oHero->m_oFightStates.m_uCurrent = std::uint8_t(a_iState);
        oHero->m_u32Fight = (oHero->m_u32Fight & ~(0x3Fu << 16)) | (std::uint32_t(a_iPhase) << 16);
    };
    // A fight state of step 2 wins over the cable car and everything after.
    Fight(7, 1);
    // Both bits stay set while fight state 7 is active, so the answer 5 proves that this fight
    // state is asked about before either of them.
    oHero->m_u32Input = 1u << 17;
    oHero->m_u32Move = 1u << 17;
    EXPECT_EQ(5, oHero->ChooseAnimStateOnFoot());
    // Fight state 1 comes after the hit reactions.
    Fight(1, 1);
    // With the input gone, move bit 17 is still set and gives 7 although fight state 1 is active.
    // Once that bit is cleared as well, fight state 1 gets its turn and gives 12.
    oHero->m_u32Input = 0;
    EXPECT_EQ(7, oHero->ChooseAnimStateOnFoot());
    oHero->m_u32Move = 0;
    EXPECT_EQ(12, oHero->ChooseAnimStateOnFoot());
    // Dying wins over all.
    oHero->m_oSpecialStates.m_uCurrent = 14;
    EXPECT_EQ(37, oHero->ChooseAnimStateOnFoot());
    // Without a special state, and with fight state 0 at phase 0, the chooser falls through to the
    // idle state 22. Air bit 0 alone then changes the answer to 14.
    oHero->m_oSpecialStates.m_uCurrent = CKStateTable::NoState;
    Fight(0, 0);
    EXPECT_EQ(22, oHero->ChooseAnimStateOnFoot());
    oHero->m_u32Air = 1u;
    EXPECT_EQ(14, oHero->ChooseAnimStateOnFoot());

    // Mode 6: the rejoin flight (move bits 21-22) before impact and landing.
    KHeroObject<CKHkGrumbo> oSecond;
    KHeroObject<CKHkWuffel> oDog;
    struct KCase
    {
        std::uint32_t m_uMove, m_uAir;
        int m_iTorvik, m_iGrumbo, m_iWuffel;
    };
    // The rows go down the order of precedence. Move bit 22 wins with both air bits set, then air
    // bit 22 wins over air bit 23, then air bit 23 counts alone, and the last row has none. The
    // three heroes answer alike within their own numbering: the second hero's state is the first's
    // minus 5, the dog's is the first's minus 19.
    for (const KCase& c : {KCase{1u << 22, (1u << 22) | (1u << 23), 27, 22, 8}, KCase{0, (1u << 22) | (1u << 23), 30, 25, 11},
                           KCase{0, 1u << 23, 29, 24, 10}, KCase{0, 0, 28, 23, 9}})
    {
        oHero->m_u32Move = oSecond->m_u32Move = oDog->m_u32Move = c.m_uMove;
        oHero->m_u32Air = oSecond->m_u32Air = oDog->m_u32Air = c.m_uAir;
        EXPECT_EQ(c.m_iTorvik, oHero->ChooseAnimStateMode6());
        EXPECT_EQ(c.m_iGrumbo, oSecond->ChooseAnimStateMode6());
        EXPECT_EQ(c.m_iWuffel, oDog->ChooseAnimStateMode6());
    }
    // A follower of the first hero with tracker flag 2 rides its own set.
    oHero->m_u8Control = 1;
    oHero->m_uTrackFlags = 1u << 2;
    oHero->m_u32Air = 1u << 23;
    // The same air bit 23 gave 29 in the table above. Control bit 0 together with the tracker flag
    // turns it into 32.
    EXPECT_EQ(32, oHero->ChooseAnimStateMode6());
    oHero->m_uTorvikFlags = 4;
    EXPECT_EQ(24, oHero->ChooseAnimStateMode4());
    EXPECT_EQ(35, oHero->ChooseAnimStateMode2());
    EXPECT_EQ(27, oSecond->ChooseAnimStateMode2());
    EXPECT_EQ(6, oDog->ChooseAnimStateMode4());
}

namespace
{
// A table of three states that records its calls and answers as told.
struct KRecordingTable
{
    std::vector<std::string> m_vCalls;
    int m_aiAnswers[3] = {0, 1, 2};
    CKStateTable m_oTable;

    // The handler is not told its own state number, so the template makes one function per state.
    // Only the update phase gives the prepared answer. Enter and leave return 0, which the runner
    // must ignore: otherwise entering state 1 would switch to state 0 at once.
    template<int TState>
    static int Entry(void* a_pOwner, int a_iPhase, int a_iArgument)
    {
        KRecordingTable* pThis = static_cast<KRecordingTable*>(a_pOwner);
        pThis->m_vCalls.push_back(std::to_string(TState) + ":" + std::to_string(a_iPhase) + ":" + std::to_string(a_iArgument));
        return a_iPhase == CKStateTable::PhaseUpdate ? pThis->m_aiAnswers[TState] : 0;
    }
    static constexpr KStateEntry s_aEntries[3] = {{&Entry<0>, 0}, {&Entry<1>, 0}, {&Entry<2>, 0}};

    KRecordingTable()
    {
        m_oTable.m_pOwner = this;
        m_oTable.m_pEntries = s_aEntries;
        m_oTable.m_uCount = 3;
    }
};
} // namespace

TEST(IKHkTrioStateTest, ATableRunEntersLeavesAndUpdatesInOrder)
{
    // Entering from no state passes 255; an own answer stays without calls.
    KRecordingTable o;
    IKHkTrio::RunStateTable(o.m_oTable, 1);
    // The enter call gets the state that was left, 255 for none, and the update call gets the
    // current state itself.
    EXPECT_EQ((std::vector<std::string>{"1:1:255", "1:0:1"}), o.m_vCalls);
    o.m_vCalls.clear();
    IKHkTrio::RunStateTable(o.m_oTable, 1);
    EXPECT_EQ((std::vector<std::string>{"1:0:1"}), o.m_vCalls);
    // Two changes in a frame: the chooser's, then the handler's answer.
    o.m_vCalls.clear();
    o.m_aiAnswers[2] = 0;
    IKHkTrio::RunStateTable(o.m_oTable, 2);
    // The chooser's change leaves 1 towards 2, enters 2 coming from 1 and updates it. Its answer 0
    // then leaves 2 towards 0 and enters 0 coming from 2. State 0 is not updated in this run, so
    // one frame makes at most these two changes and a table cannot loop.
    EXPECT_EQ((std::vector<std::string>{"1:2:2", "2:1:1", "2:0:2", "2:2:0", "0:1:2"}), o.m_vCalls);
    EXPECT_EQ(0, o.m_oTable.m_uCurrent);
    // An answer at or past the count keeps the state.
    for (int iAnswer : {3, 200})
    {
        o.m_vCalls.clear();
        o.m_aiAnswers[0] = iAnswer;
        // State 0 is already current, so the choice causes no change and just the handler's answer
        // is tested: 3 is the first number past the table, 200 is far past it but still not 255.
        IKHkTrio::RunStateTable(o.m_oTable, 0);
        EXPECT_EQ((std::vector<std::string>{"0:0:0"}), o.m_vCalls) << iAnswer;
        EXPECT_EQ(0, o.m_oTable.m_uCurrent);
    }
    // 255 leaves the table without a state; nothing runs after.
    o.m_vCalls.clear();
    o.m_aiAnswers[0] = CKStateTable::NoState;
    IKHkTrio::RunStateTable(o.m_oTable, 0);
    EXPECT_EQ((std::vector<std::string>{"0:0:0", "0:2:255"}), o.m_vCalls);
    EXPECT_EQ(CKStateTable::NoState, o.m_oTable.m_uCurrent);
}

TEST(IKHkTrioStateTest, TheAnimationTablesHaveTheirSizesAndModesTenToFifteenKeepTheState)
{
    oRestoreLegacyCore();
    KHeroObject<CKHkTorvik> oHero;
    KHeroObject<CKHkGrumbo> oSecond;
    KHeroObject<CKHkWuffel> oDog;
    oHero->BuildAnimStates();
    oSecond->BuildAnimStates();
    oDog->BuildAnimStates();
    // The counts bound the state numbers used elsewhere here: the first hero's highest is 38 of
    // 39, the dog's highest is 12 of 14.
    EXPECT_EQ(39, oHero->m_oAnimStates.m_uCount);
    EXPECT_EQ(29, oSecond->m_oAnimStates.m_uCount);
    EXPECT_EQ(14, oDog->m_oAnimStates.m_uCount);
    // Mode 1 (on foot, follower): the first hero's idle state is 22.
    oHero->m_u8Control = 1u << 1;
    oHero->RunAnimStates();
    EXPECT_EQ(22, oHero->m_oAnimStates.m_uCurrent);
    // Modes 10-15 keep it whatever the words say.
    oHero->m_u32Air = 1u;
    for (int iMode = 10; iMode <= 15; ++iMode)
    {
        // The mode sits above bit 0 of the control byte, so mode 10 is stored as 20 and mode 15 as
        // 30.
        oHero->m_u8Control = std::uint8_t(iMode << 1);
        oHero->RunAnimStates();
        EXPECT_EQ(22, oHero->m_oAnimStates.m_uCurrent) << iMode;
    }
    // Mode 0 goes back to the on-foot chooser. Air bit 0 has been set since before the loop, so
    // state 14 appears now, which shows that modes 10 to 15 really did skip the choice.
    oHero->m_u8Control = 0;
    oHero->RunAnimStates();
    EXPECT_EQ(14, oHero->m_oAnimStates.m_uCurrent);
    // The swim chooser: the dog's entry 12.
    oDog->m_u8Control = 8u << 1;
    oDog->RunAnimStates();
    EXPECT_EQ(12, oDog->m_oAnimStates.m_uCurrent);
    // Release empties the tables.
    oHero->Clear();
    EXPECT_EQ(0, oHero->m_oAnimStates.m_uCount);
    EXPECT_EQ(CKStateTable::NoState, oHero->m_oAnimStates.m_uCurrent);
}

TEST(IKHkTrioStateTest, AnAnimationPastTheDictionaryPlaysNothing)
{
    oRestoreLegacyCore();
    KHeroObject<CKHkGrumbo> oHero;
    IKBaseClass* pObject = oGetLegacyFactory()->Create(9, 1);
    CAnimationDictionary* pDictionary = dynamic_cast<CAnimationDictionary*>(pObject);
    ASSERT_NE(nullptr, pDictionary);
    // Three entries that name no clip: enough to test the index range, where 2 is the last valid
    // index and 3 the first one past the end.
    ASSERT_EQ(1, LoadBytes(pDictionary, oLegacyAnimationDictionaryData({{-1, -1}, {-1, -1}, {-1, -1}}), 0));
    oHero->m_pAnimDict = pDictionary;
    // Bits 8 to 10 hold the current speed class and bits 11 to 13 the class the clip was started
    // with. Starting a clip copies the first into the second, so 3 must appear in both.
    oHero->m_u32Air = 3u << 8;
    oHero->PlayAnim(0.0f, 0.12f, 2);
    EXPECT_EQ(2u, oHero->m_u32AnimIndex);
    EXPECT_EQ(3u, (oHero->m_u32Air >> 11) & 7u);
    EXPECT_NE(0u, oHero->m_u32Misc & (1u << 5));
    // Prepares values that an accepted call would change: the started class would go from 3 to 5
    // and misc bit 5 would be set. A refused index has to leave the old clip, the flags and the
    // started class as they are.
    oHero->m_u32Misc = 1u << 9;
    oHero->m_u32Air = (5u << 8) | (3u << 11);
    for (int iIndex : {3, 101, -1})
    {
        oHero->PlayAnim(0.0f, 0.12f, iIndex);
        EXPECT_EQ(2u, oHero->m_u32AnimIndex) << iIndex;
        EXPECT_EQ(1u << 9, oHero->m_u32Misc) << iIndex;
        EXPECT_EQ(3u, (oHero->m_u32Air >> 11) & 7u) << iIndex;
    }
    // The dictionary is destroyed on the next line, while the hero lives until the end of the
    // test, so the pointer has to go first.
    oHero->m_pAnimDict = nullptr;
    oGetLegacyFactory()->Destroy(pObject);
}

TEST(IKHkTrioStateTest, TheRunClipOfAClassWithoutSpeedPlaysAtRealTime)
{
    // The on-foot clip advances by speed / class speed of the frame, held
    // within the rate spread (50 % here); a class whose speed is 0 plays at
    // real time instead of dividing by it.
    struct KCase
    {
        float m_fClassSpeed, m_fSpeed, m_fRate;
    };
    // The second and third numbers follow from the spread of 50 %, which allows rates from 0.5 to
    // 1.5: 4.5 / 6 = 0.75 lies inside, while 30 / 6 = 5 is cut to 1.5. The first two rows have
    // class speed 0, and there the rate is 1 whether or not the hero moves.
    const KCase aCases[] = {
        {0.0f, 3.0f, 1.0f}, {0.0f, 0.0f, 1.0f}, {6.0f, 6.0f, 1.0f}, {6.0f, 4.5f, 0.75f}, {6.0f, 30.0f, 1.5f},
    };
    oRestoreLegacyCore();
    // The frame time function belongs to the global game layer, so it is kept here and put back at
    // the end. Later tests would otherwise run on this fixed 0.02.
    float (*pfnOldFrameTime)() = KGetLegacyGameLayer().m_pfnFrameTime;
    KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Start();
    oTime.Update();
    oTime.Update();
    // The expected clip times are multiples of this delta, so it is checked before it is used.
    ASSERT_FLOAT_EQ(0.02f, oTime.GetDelta());
    KHeroObject<CKHkTorvik> oHero;
    oHero->BuildAnimStates();
    CAnimatedNode oNode;
    oHero->m_pNode = &oNode;
    oHero->m_pTime = &oTime;
    oHero->m_fRunAnimRateSpread = 50.0f;
    constexpr std::uint8_t OnFootState = 17;
    for (const KCase& c : aCases)
    {
        SCOPED_TRACE(c.m_fClassSpeed);
        SCOPED_TRACE(c.m_fSpeed);
        // Class 2 started as class 2: the clip goes on rather than restarts.
        oHero->m_u32Air = (2u << 8) | (2u << 11);
        oHero->m_aafSpeedByClass[0][2] = c.m_fClassSpeed;
        oHero->m_fSpeed = c.m_fSpeed;
        // Starting from 0, the clip time after one update is exactly the rate times the delta, for
        // example 0.75 * 0.02 = 0.015.
        oNode.m_fAnimationTime = 0.0f;
        oHero->RunAnimState(OnFootState, CKStateTable::PhaseUpdate, 0);
        EXPECT_FLOAT_EQ(c.m_fRate * 0.02f, oNode.m_fAnimationTime);
    }
    // Node and clock are locals declared after the hero and are destroyed before it, so the hero
    // must let go of them here.
    oHero->m_pNode = nullptr;
    oHero->m_pTime = nullptr;
    KGetLegacyGameLayer().m_pfnFrameTime = pfnOldFrameTime;
}

// The heroes' own animation states. Clips without keys end on every frame:
// the first hero's ballista loading runs 97, 98, 99 and waits there, its
// firing clip ends and clears its running bit, its aiming clip follows the
// flag bits, its last entry marks its end; the dog's clip 90 hands on to
// 91, which loops until flag bit 0 asks for 92; the second hero's run clip
// changes with the speed class. A clip of a second keeps playing: the
// loading skips from 98 to 99 at fight phase 30, the run clip keeps its
// phase into the new class's clip.
TEST(IKHkTrioStateTest, TheHeroesOwnAnimationStatesRunTheirClips)
{
    oRestoreLegacyCore();
    float (*pfnOldFrameTime)() = KGetLegacyGameLayer().m_pfnFrameTime;
    KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.02f; };
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Start();
    oTime.Update();
    oTime.Update();
    IKBaseClass* pObject = oGetLegacyFactory()->Create(9, 1);
    auto* pDictionary = dynamic_cast<CAnimationDictionary*>(pObject);
    ASSERT_NE(nullptr, pDictionary);
    // 120 entries without clips, so that the highest index played below, 109, is still inside the
    // dictionary and PlayAnim accepts it.
    ASSERT_EQ(1, LoadBytes(pDictionary, oLegacyAnimationDictionaryData(std::vector<std::pair<std::int32_t, std::int32_t>>(120, {-1, -1})), 0));
    KHeroObject<CKHkTorvik> oTorvik;
    KHeroObject<CKHkGrumbo> oGrumbo;
    KHeroObject<CKHkWuffel> oDog;
    CAnimatedNode aoNodes[3];
    IKHkTrio* apHeroes[3] = {oTorvik.m_pObject, oGrumbo.m_pObject, oDog.m_pObject};
    for (int i = 0; i < 3; ++i)
    {
        apHeroes[i]->m_pAnimDict = pDictionary;
        apHeroes[i]->m_pNode = &aoNodes[i];
        apHeroes[i]->m_pTime = &oTime;
        apHeroes[i]->BuildAnimStates();
    }
    // Calls one state's handler directly, past the chooser and the table runner, and returns the
    // clip index it left. The table's current state is not needed, so the phases can be stepped
    // one at a time.
    const auto Run = [](IKHkTrio* a_pHero, std::uint8_t a_uState, int a_iPhase) {
        a_pHero->RunAnimState(a_uState, a_iPhase, 0);
        return a_pHero->m_u32AnimIndex;
    };
    CKHkTorvik& t = *oTorvik.m_pObject;
    EXPECT_EQ(97u, Run(&t, 25, CKStateTable::PhaseEnter));
    EXPECT_EQ(98u, Run(&t, 25, CKStateTable::PhaseUpdate));
    EXPECT_EQ(99u, Run(&t, 25, CKStateTable::PhaseUpdate));
    EXPECT_EQ(99u, Run(&t, 25, CKStateTable::PhaseUpdate));
    // Flags 1 and 4 give 5. Entering the firing state swaps bit 2 for its running bit 3, giving 9,
    // and the end of the clip clears that bit, leaving 1. Bit 0 has to survive both steps.
    t.m_uTorvikFlags = 1u | 4u;
    EXPECT_EQ(96u, Run(&t, 24, CKStateTable::PhaseEnter));
    EXPECT_EQ(1u | 8u, t.m_uTorvikFlags);
    Run(&t, 24, CKStateTable::PhaseUpdate);
    EXPECT_EQ(1u, t.m_uTorvikFlags);
    EXPECT_EQ(93u, Run(&t, 23, CKStateTable::PhaseEnter));
    t.m_uTorvikFlags = 3u;
    EXPECT_EQ(94u, Run(&t, 23, CKStateTable::PhaseUpdate));
    EXPECT_EQ(90u, Run(&t, 2, CKStateTable::PhaseEnter));
    EXPECT_EQ(100u, Run(&t, 36, CKStateTable::PhaseEnter));
    // Cleared first, so that move bit 14 can only come from the update of state 38.
    t.m_u32Move = 0;
    EXPECT_EQ(109u, Run(&t, 38, CKStateTable::PhaseEnter));
    Run(&t, 38, CKStateTable::PhaseUpdate);
    EXPECT_NE(0u, t.m_u32Move & (1u << 14));

    CKHkWuffel& d = *oDog.m_pObject;
    EXPECT_EQ(90u, Run(&d, 7, CKStateTable::PhaseEnter));
    EXPECT_EQ(91u, Run(&d, 7, CKStateTable::PhaseUpdate));
    EXPECT_EQ(91u, Run(&d, 7, CKStateTable::PhaseUpdate));
    d.m_uDogFlags = 1u;
    d.m_u32Move = 0;
    EXPECT_EQ(92u, Run(&d, 7, CKStateTable::PhaseUpdate));
    // The end mark must wait for the closing clip: bit 14 is still clear in the update that starts
    // clip 92 and is set by the next one, when 92 has ended.
    EXPECT_EQ(0u, d.m_u32Move & (1u << 14));
    EXPECT_EQ(92u, Run(&d, 7, CKStateTable::PhaseUpdate));
    EXPECT_NE(0u, d.m_u32Move & (1u << 14));

    CKHkGrumbo& g = *oGrumbo.m_pObject;
    // Speed class 2 plays clip 92 and class 3 plays 93. While the class stays the same, the update
    // keeps the clip; replacing bits 8 to 10 below leaves the started class at 2, and that
    // difference triggers the change.
    g.m_u32Air = 2u << 8;
    EXPECT_EQ(92u, Run(&g, 20, CKStateTable::PhaseEnter));
    EXPECT_EQ(92u, Run(&g, 20, CKStateTable::PhaseUpdate));
    g.m_u32Air = (g.m_u32Air & ~(7u << 8)) | (3u << 8);
    EXPECT_EQ(93u, Run(&g, 20, CKStateTable::PhaseUpdate));
    EXPECT_EQ(0.0f, aoNodes[1].m_fAnimationTime);

    // Clips of a second.
    GfxAnimation oClip{};
    // With a current clip of one second, a step of 0.02 no longer reaches the end. The handlers
    // now have to hold their clip, which the clips that end on every frame could not show.
    oClip.m_fDuration = 1.0f;
    aoNodes[0].m_pCurrent = &oClip;
    aoNodes[0].m_fAnimationTime = 0.5f;
    t.m_u32AnimIndex = 98;
    t.m_u32Fight = 0;
    EXPECT_EQ(98u, Run(&t, 25, CKStateTable::PhaseUpdate));
    EXPECT_FLOAT_EQ(0.52f, aoNodes[0].m_fAnimationTime);
    // The fight phase sits in bits 16 to 21. At 30 the loading moves on to 99 although clip 98 is
    // only about half played.
    t.m_u32Fight = 30u << 16;
    EXPECT_EQ(99u, Run(&t, 25, CKStateTable::PhaseUpdate));
    aoNodes[1].m_pCurrent = &oClip;
    aoNodes[1].m_fAnimationTime = 0.25f;
    g.m_fSpeed = 0.0f;
    // Current and started class are both 3, so clip 93 goes on from where it is: 0.25 + 0.02 =
    // 0.27.
    g.m_u32Air = (3u << 8) | (3u << 11);
    EXPECT_EQ(93u, Run(&g, 20, CKStateTable::PhaseUpdate));
    EXPECT_FLOAT_EQ(0.27f, aoNodes[1].m_fAnimationTime);

    // The nodes are destroyed before the heroes, and the dictionary right after this loop, so no
    // hero may still point at them when its holder calls Clear.
    for (IKHkTrio* p : apHeroes)
    {
        p->m_pAnimDict = nullptr;
        p->m_pNode = nullptr;
        p->m_pTime = nullptr;
    }
    oGetLegacyFactory()->Destroy(pObject);
    KGetLegacyGameLayer().m_pfnFrameTime = pfnOldFrameTime;
}

TEST(IKHkTrioStateTest, TheSecondHeroTouchesOnlyTheSoundEntriesItsListHas)
{
    oRestoreLegacyCore();
    // The list lengths vary while the expectation stays the same for each entry: it is attached
    // exactly when its index is below HeroSounds. A list shorter than that must not be read past
    // its end, and extra entries of a longer one stay untouched.
    for (std::uint32_t uCount : {0u, 3u, 34u, 40u})
    {
        KHeroObject<CKHkGrumbo> oHero;
        CKSoundDictionaryID oSounds;
        oSounds.Resize(uCount);
        oHero->m_pSoundDict = &oSounds;
        oHero->AttachNodes();
        for (std::uint32_t i = 0; i < uCount; ++i)
            EXPECT_EQ(i < CKHkGrumbo::HeroSounds, (oSounds.GetObject(i)->m_uFlags & CSSoundObject::FlagAttached) != 0)
                << uCount << " " << i;
        oHero->m_pSoundDict = nullptr;
    }
    // The dog's does nothing.
    KHeroObject<CKHkWuffel> oDog;
    CKSoundDictionaryID oSounds;
    oSounds.Resize(2);
    oDog->m_pSoundDict = &oSounds;
    oDog->AttachNodes();
    EXPECT_EQ(0u, oSounds.GetObject(0)->m_uFlags & CSSoundObject::FlagAttached);
    oDog->m_pSoundDict = nullptr;
}

TEST(IKHkTrioStateTest, TheLevelStartTakesTheStartPointOfTheGameLayersLevel)
{
    oRestoreLegacyCore();
    // The level index picks the start point, so everything the hero should take over is written at
    // index 2 of its start arrays.
    KGetSceneGameLayer().m_pfnLegacyLevelIndex = [] { return 2; };
    KHeroObject<CKHkTorvik> oHero;
    oHero->m_au8StartControl[2] = 0x13;
    oHero->m_au8StartTracker[2] = 4;
    oHero->m_abStartKeepPlacement[2] = 1;
    oHero->m_avStartPos[2] = {1.0f, 2.0f, 3.0f};
    oHero->m_avStartDir[2] = {0.0f, 0.0f, 0.0f};
    // The control byte keeps its top three bits and takes the start point's 0x13 below them: 0xE0
    // and 0x13 give 0xF3. Heading and state words get values other than their start values, so
    // that the checks prove a reset.
    oHero->m_u8Control = 0xE0;
    oHero->m_fHeading = 1.0f;
    oHero->m_u32Air = oHero->m_u32Move = oHero->m_u32Fight = oHero->m_u32Misc = 0xFFFFFFFFu;
    oHero->m_fGravity = -20.0f;
    oHero->m_fCollisionHeight = 1.5f;
    oHero->m_oAnimStates.m_uCurrent = 3;
    oHero->InitAtLevelStart();
    KGetSceneGameLayer().m_pfnLegacyLevelIndex = nullptr;
    EXPECT_EQ(0xF3, oHero->m_u8Control);
    EXPECT_EQ(4, oHero->m_u8TrackerRequest);
    EXPECT_EQ(1, oHero->m_bKeepPlacement);
    EXPECT_EQ(2.0f, oHero->m_vPosition.y);
    // A zero start direction gives heading 0.
    EXPECT_EQ(0.0f, oHero->m_fHeading);
    EXPECT_EQ(0.0f, oHero->m_fTargetHeading);
    // One check for four words: the combined value is zero only if each of them was cleared.
    EXPECT_EQ(0u, oHero->m_u32Air | oHero->m_u32Move | oHero->m_u32Fight | oHero->m_u32Misc);
    EXPECT_EQ(1u, oHero->m_u32Swim);
    EXPECT_EQ(IKHkTrio::Never, oHero->m_fPunchPressTime);
    EXPECT_EQ(IKHkTrio::Never, oHero->m_afAttackerTimes[4]);
    EXPECT_EQ(CKStateTable::NoState, oHero->m_oAnimStates.m_uCurrent);
    // The working gravity is taken from the record's value, and the shadow starts with the
    // collision height, at the start position, with a normal that points straight up.
    EXPECT_EQ(-20.0f, oHero->m_fGravityNow);
    EXPECT_EQ(1.5f, oHero->m_oShadowCpnt.m_fHeight);
    EXPECT_EQ(3.0f, oHero->m_oShadowCpnt.m_afGroundPoint[2]);
    EXPECT_EQ(1.0f, oHero->m_oShadowCpnt.m_afGroundNormal[1]);
    // The fight table is built here, once, with no state running.
    ASSERT_EQ(IKHkTrio::FightStateCount, int(oHero->m_oFightStates.m_uCount));
    EXPECT_EQ(CKStateTable::NoState, oHero->m_oFightStates.m_uCurrent);
    const KStateEntry* pEntries = oHero->m_oFightStates.m_pEntries;
    // A second start must reuse the fight table. Rebuilding it would hand out another entry
    // pointer while a state might be using the old one.
    oHero->InitAtLevelStart();
    EXPECT_EQ(pEntries, oHero->m_oFightStates.m_pEntries);
}

// The shadow record follows the ground under the hero frame by frame (the
// shadow service draws it there): a contact on or just below the surface
// gives its point and normal, and the hero's own position where the
// contact has no ground object; a contact without ground keeps the last
// place. The size is the frame's height in every case.
TEST(IKHkTrioStateTest, TheShadowRecordFollowsTheGroundUnderTheHero)
{
    oRestoreLegacyCore();
    KHeroObject<CKHkTorvik> oHero;
    oHero->m_fCollisionHeight = 1.5f;
    oHero->m_vPosition = {20.0f, 0.0f, 0.0f};
    oHero->InitAtLevelStart();
    CGround oGround;
    // The order of the rows matters. The last two have no usable contact and expect the place left
    // by the third row, (11, 0.5, -1) with the upright normal, and not their own position.
    const struct
    {
        const char* m_pName;
        int m_iState;
        bool m_bMesh;
        KV3d m_vPosition, m_vExpectedPoint, m_vExpectedNormal;
    } aCases[] = {
        {"on a ground", CSGroundContact::OnSurface, true, {14.0f, 0.3f, 2.0f}, {13.5f, 0.25f, 2.5f}, {0.0f, 0.8f, 0.6f}},
        {"just below", CSGroundContact::Below, true, {12.0f, 0.3f, 1.0f}, {13.5f, 0.25f, 2.5f}, {0.0f, 0.8f, 0.6f}},
        {"no ground object", CSGroundContact::OnSurface, false, {11.0f, 0.5f, -1.0f}, {11.0f, 0.5f, -1.0f}, {0.0f, 1.0f, 0.0f}},
        {"no ground", CSGroundContact::NoGround, true, {30.0f, 9.0f, 4.0f}, {11.0f, 0.5f, -1.0f}, {0.0f, 1.0f, 0.0f}},
        {"not probed", CSGroundContact::NotProbed, true, {31.0f, 9.0f, 4.0f}, {11.0f, 0.5f, -1.0f}, {0.0f, 1.0f, 0.0f}},
    };
    // The height grows by 0.25 per row, so a row that keeps the last place still has to show its
    // own new height.
    float fHeight = 0.5f;
    for (const auto& c : aCases)
    {
        oHero->m_vPosition = c.m_vPosition;
        oHero->m_oGround.m_iState = c.m_iState;
        oHero->m_oGround.m_pMesh = c.m_bMesh ? &oGround : nullptr;
        oHero->m_oGround.m_vPoint = {13.5f, 0.25f, 2.5f};
        oHero->m_oGround.m_vNormal = {0.0f, 0.8f, 0.6f};
        oHero->m_fFrameHeight = fHeight;
        oHero->KeepPrevious();
        const KSShadowRequest& r = oHero->m_oShadowCpnt;
        EXPECT_EQ(c.m_vExpectedPoint.x, r.m_afGroundPoint[0]) << c.m_pName;
        EXPECT_EQ(c.m_vExpectedPoint.y, r.m_afGroundPoint[1]) << c.m_pName;
        EXPECT_EQ(c.m_vExpectedPoint.z, r.m_afGroundPoint[2]) << c.m_pName;
        EXPECT_EQ(c.m_vExpectedNormal.y, r.m_afGroundNormal[1]) << c.m_pName;
        EXPECT_EQ(c.m_vExpectedNormal.z, r.m_afGroundNormal[2]) << c.m_pName;
        EXPECT_EQ(fHeight, r.m_fHeight) << c.m_pName;
        fHeight += 0.25f;
    }
    // The ground object is destroyed before the hero, so the contact must stop pointing at it.
    oHero->m_oGround.m_pMesh = nullptr;
}

namespace
{
// These words name objects by the same number pairs that open the rows in Level, such as 2 and 28
// for the hero. If one side changes, the other has to follow, or the references no longer resolve.
constexpr std::uint32_t HeroRef = oLegacyRef(2, 28);
constexpr std::uint32_t HeroLeafRef = oLegacyRef(11, 8);
constexpr std::uint32_t HeroTrioRef = oLegacyRef(4, 12);

// Builds a minimal level for the tests below: one hero, its group and two leaf nodes' class entry.
// Hero gives a valid record that a test can alter before passing it to Level, so each test shows
// just its own difference. Only start point 1 is filled in, which is the one the checks read.
class IKHkTrioLevelTest : public KCharacterTest
{
protected:
    oSLegacyHeroRecord Hero() const
    {
        oSLegacyHeroRecord o;
        o.m_oHook = {oLegacyNoRef, 0, oLegacyNoRef, HeroLeafRef};
        o.m_uGroup = HeroTrioRef;
        o.m_fCollisionHeight = 1.75f;
        o.m_aafStartPos[1] = {4.0f, 5.0f, 6.0f};
        o.m_auStartControl[1] = 3;
        return o;
    }
    // The group names the one hero in its three places.
    std::vector<oSLegacyClassRecords> Level(const oSLegacyHeroRecord& a_rHero) const
    {
        oSLegacyTrioRecord oTrio;
        oTrio.m_auHeroes = {HeroRef, HeroRef, HeroRef};
        return {
            {2, 28, 1, 1, 0, {oLegacyTorvikData(a_rHero, oSLegacyTorvikTail())}},
            {4, 12, 1, 1, 0, {oLegacyTrioData(oTrio)}},
            {11, 8, 1, 2, 0, {Leaf()}},
        };
    }
};
} // namespace

TEST_F(IKHkTrioLevelTest, ALevelHeroLinksItsGroupAndSavesItsRecordBackByteForByte)
{
    const oSLegacyHeroRecord oRecord = Hero();
    ASSERT_EQ(1, Load(Level(oRecord)));
    CKHkTorvik* pHero = At<CKHkTorvik>(HeroRef);
    ASSERT_NE(nullptr, pHero);
    EXPECT_EQ(At<CKGrpTrio>(HeroTrioRef), pHero->m_pGroup);
    EXPECT_EQ(1.75f, pHero->m_fCollisionHeight);
    EXPECT_EQ(5.0f, pHero->m_avStartPos[1].y);
    EXPECT_EQ(3, pHero->m_au8StartControl[1]);
    const std::vector<std::uint8_t> vData = oLegacyTorvikData(oRecord, oSLegacyTorvikTail());
    // The kind 0 layout in full: 16 bytes of hook, 1427 of shared hero fields and 216 of the first
    // hero's tail, 1659 together.
    EXPECT_EQ(16u + 1427u + 216u, vData.size());
    EXPECT_EQ(vData, Saved(pHero));
    // A group word that names the leaf is refused.
    oSLegacyHeroRecord oWrong = Hero();
    // The leaf exists in the level, so the reference itself resolves. The load has to fail because
    // the object is of the wrong type.
    oWrong.m_uGroup = HeroLeafRef;
    EXPECT_NE(1, Load(Level(oWrong)));
}

TEST_F(IKHkTrioLevelTest, AHeldReferenceThatIsNotAHookFailsTheSave)
{
    ASSERT_EQ(1, Load(Level(Hero())));
    CKHkTorvik* pHero = At<CKHkTorvik>(HeroRef);
    ASSERT_NE(nullptr, pHero);
    struct KCase
    {
        std::uint32_t m_uWord;
        int m_iAnswer;
    };
    // The hero may hold itself, since it is a hook, and holding nothing is valid too. The leaf and
    // the group are real objects of the level but not hooks, so the load answers 0 for them.
    for (const KCase& c : {KCase{HeroRef, 1}, KCase{HeroLeafRef, 0}, KCase{HeroTrioRef, 0}, KCase{oLegacyNoRef, 1}})
    {
        oCLegacyRecordBuilder oSave;
        oSave.U32(c.m_uWord);
        KMemBytes oBytes(oSave.Data());
        // Gives the file the level's loader, through which the word is turned into an object.
        // Without it the word would name nothing and the wrong types could not be told apart.
        oBytes.m_oFile.SetReader(m_pLoader.get());
        pHero->m_pHeld = nullptr;
        EXPECT_EQ(c.m_iAnswer, pHero->Load(&oBytes.m_oFile, KSaveCheckpoint)) << c.m_uWord;
        if (c.m_iAnswer == 1)
        {
            EXPECT_EQ(c.m_uWord == HeroRef ? pHero : nullptr, pHero->m_pHeld);
        }
    }
    pHero->m_pHeld = nullptr;
}

TEST_F(IKHkTrioLevelTest, AReleasedHeroLeavesItsGroupsHookList)
{
    // The group lists the first hero, then the second; each release (in
    // either order) leaves the other one listed alone.
    constexpr std::uint32_t SecondRef = oLegacyRef(2, 29);
    for (bool bFirstGoesFirst : {true, false})
    {
        oSLegacyHeroRecord oFirst = Hero();
        // The list runs from the group to the first hero and from there to the second, whose own
        // next reference stays empty. The group's third hero place repeats the first, as this
        // level has just two heroes.
        oFirst.m_oHook.m_uNextHook = SecondRef;
        oSLegacyHeroRecord oSecond = Hero();
        oSLegacyTrioRecord oTrio;
        oTrio.m_oGroup.m_uFirstHook = HeroRef;
        oTrio.m_auHeroes = {HeroRef, SecondRef, HeroRef};
        std::vector<oSLegacyClassRecords> vLevel = {
            {2, 28, 1, 1, 0, {oLegacyTorvikData(oFirst, oSLegacyTorvikTail())}},
            {2, 29, 1, 1, 0, {oLegacyGrumboData(oSecond, oSLegacyGrumboTail())}},
            {4, 12, 1, 1, 0, {oLegacyTrioData(oTrio)}},
            {11, 8, 1, 2, 0, {Leaf()}},
        };
        ASSERT_EQ(1, Load(vLevel));
        CKGrpTrio* pGroup = At<CKGrpTrio>(HeroTrioRef);
        IKHkTrio* pFirst = At<CKHkTorvik>(HeroRef);
        IKHkTrio* pSecond = At<CKHkGrumbo>(SecondRef);
        ASSERT_NE(nullptr, pGroup);
        ASSERT_NE(nullptr, pFirst);
        ASSERT_NE(nullptr, pSecond);
        ASSERT_EQ(pFirst, pGroup->GetFirstHook());
        ASSERT_EQ(pSecond, pFirst->m_pNextHook);
        IKHkTrio* pGone = bFirstGoesFirst ? pFirst : pSecond;
        IKHkTrio* pKept = bFirstGoesFirst ? pSecond : pFirst;
        // Clear unlinks the hero but does not free it, which is why its pointers can still be
        // checked below. If the first goes, the group's head has to move to the second; if the
        // second goes, the first's next pointer has to become null.
        pGone->Clear();
        EXPECT_EQ(pKept, pGroup->GetFirstHook()) << bFirstGoesFirst;
        EXPECT_EQ(nullptr, pKept->m_pNextHook) << bFirstGoesFirst;
        EXPECT_EQ(nullptr, pGone->m_pNextHook) << bFirstGoesFirst;
        EXPECT_EQ(nullptr, pGone->m_pGroup) << bFirstGoesFirst;
        // A second release changes nothing.
        pGone->Clear();
        EXPECT_EQ(pKept, pGroup->GetFirstHook()) << bFirstGoesFirst;
        // Releasing the last hero leaves the list empty, so the group keeps no pointer to a
        // released hook.
        pKept->Clear();
        EXPECT_EQ(nullptr, pGroup->GetFirstHook()) << bFirstGoesFirst;
    }
}
