/*
 * Checks the message table, which maps a state and a message to a list of responses, each with a
 * code and parameter words. Answer walks the entries of one state and calls a plain function, with
 * an owner pointer, for the responses of every entry that matches; its result says whether an
 * entry matched, not what the responses answered. Entries, responses and words lie in flat lists
 * shared by all states, so a state's part is found by adding up the counts before it. The tests
 * load such tables from records, answer messages, empty or destroy the table during a walk, and
 * feed it counts that its record can't hold.
 */
#include "KFrameworkFixture.h"

#include "Legacy/Gameplay/Framework/CKMsgAction.h"

#include <memory>
#include <vector>

namespace
{
struct SRun
{
    std::uint8_t m_uCode;
    std::vector<std::uintptr_t> m_vWords;
    // What each word holds (CKMsgAction::ParamValue...).
    std::vector<std::uint8_t> m_vKinds = {};
    // Compares code, words and kinds together, so a right word of the wrong kind still fails.
    bool operator==(const SRun&) const = default;
};

// An owner that records every response with the words its count covers
// and answers false for the code it is told to stop at.
struct SOwner
{
    std::vector<SRun> m_vRuns;
    // No code equals -1, as codes are unsigned bytes, so by default every response is answered
    // with true.
    int m_iStopAt = -1;
    // Static, because Answer takes a plain function pointer; the owner comes back through the
    // untyped pointer. The words are copied during the call, so the record of a run doesn't depend
    // on the table afterwards.
    static bool Respond(void* a_pOwner, const CKMsgAction::SResponse& a_rResponse)
    {
        SOwner* pOwner = static_cast<SOwner*>(a_pOwner);
        SRun oRun{a_rResponse.m_uCode, {}};
        for (std::uint8_t i = 0; i < a_rResponse.m_uParameterCount; ++i)
        {
            oRun.m_vWords.push_back(a_rResponse.m_pParameters[i]);
            oRun.m_vKinds.push_back(a_rResponse.Kind(i));
        }
        pOwner->m_vRuns.push_back(oRun);
        return a_rResponse.m_uCode != pOwner->m_iStopAt;
    }
    // Hands over the runs and leaves the list empty, so each check covers what came after the one
    // before.
    std::vector<SRun> Take()
    {
        std::vector<SRun> v;
        v.swap(m_vRuns);
        return v;
    }
};

// State 0: 0x1202 -> (1: 5, dropped 99, 6) (2: the hook H0); 0x1203 -> (3:
// marker -1); 0x1202 again -> (4). State 1: no entry. State 2: 0x1202 -> (9:
// 0xFFFFFFFF).
std::vector<oSLegacyMsgState> MsgTable()
{
    // A parameter is a type and a value. Types 0, 1 and 2 keep the value, 3 is a reference turned
    // into an object, 4 is a marker, and 7 is dropped but still counted by its response.
    return {{{0x1202, {{1, {{0, 5}, {7, 99}, {1, 6}}}, {2, {{3, KFrameworkFixture::Hook(0)}}}}},
             {0x1203, {{3, {{4, 0xFFFFFFFFu}}}}},
             {0x1202, {{4, {}}}}},
            {},
            {{0x1202, {{9, {{2, 0xFFFFFFFFu}}}}}}};
}

class CKMsgActionTest : public KFrameworkTest
{
protected:
    CKMsgAction* LoadTable(const std::vector<std::uint8_t>& a_rRecord)
    {
        // The table is added to a whole framework level, so that its reference to a hook can be
        // resolved.
        std::vector<oSLegacyClassRecords> vClasses = KFrameworkFixture().Classes();
        vClasses.push_back({12, 24, 1, 1, 0, {a_rRecord}});
        if (Load(vClasses) != 1)
            return nullptr;
        return dynamic_cast<CKMsgAction*>(m_pLoader->ResolveObjectRef(oLegacyRef(12, 24)));
    }
};
} // namespace

TEST_F(CKMsgActionTest, AStateRunsTheResponsesOfEveryMatchingEntryUntilOneAnswersFalse)
{
    CKMsgAction* pTable = LoadTable(oLegacyMsgActionData(MsgTable()));
    ASSERT_NE(nullptr, pTable);
    const auto uHook = reinterpret_cast<std::uintptr_t>(m_pLoader->ResolveObjectRef(KFrameworkFixture::Hook(0)));
    ASSERT_NE(0u, uHook);
    SOwner oOwner;
    EXPECT_TRUE(pTable->Answer(0, 0x1202, &SOwner::Respond, &oOwner));
    // The dropped parameter leaves no word: response 1 owns 5 and 6, and its
    // third counted word is the next response's.
    // Each word keeps what it holds, the borrowed one too.
    constexpr std::uint8_t V = CKMsgAction::ParamValue, O = CKMsgAction::ParamObject, M = CKMsgAction::ParamMarker;
    EXPECT_EQ((std::vector<SRun>{{1, {5, 6, uHook}, {V, V, O}}, {2, {uHook}, {O}}, {4, {}}}), oOwner.Take());
    oOwner.m_iStopAt = 1;
    // The false from response 1 ends its own entry, so 2 is skipped, but the later entry for the
    // same message still runs 4. The answer stays true because an entry matched.
    EXPECT_TRUE(pTable->Answer(0, 0x1202, &SOwner::Respond, &oOwner));
    EXPECT_EQ((std::vector<SRun>{{1, {5, 6, uHook}, {V, V, O}}, {4, {}}}), oOwner.Take());
    EXPECT_TRUE(pTable->Answer(0, 0x1203, &SOwner::Respond, &oOwner));
    // The marker -1 leads to no object here, so its word is 0; the kind still says that it is a
    // marker.
    EXPECT_EQ((std::vector<SRun>{{3, {0}, {M}}}), oOwner.Take());
    // An object or a marker is answered only for a word that holds one.
    const CKMsgAction::SResponse* pFirst = pTable->GetResponse(0, 0);
    const CKMsgAction::SResponse* pSecond = pTable->GetResponse(0, 1);
    ASSERT_TRUE(pFirst && pSecond);
    // This word holds the number 5. Asked for as an object or a marker it gives null, so a plain
    // number is never used as a pointer.
    EXPECT_EQ(nullptr, pFirst->Object(0));
    EXPECT_EQ(nullptr, pFirst->Marker(0));
    EXPECT_EQ(5, pFirst->Int(0));
    EXPECT_EQ(reinterpret_cast<IKBaseClass*>(uHook), pFirst->Object(2));
    EXPECT_EQ(reinterpret_cast<IKBaseClass*>(uHook), pSecond->Object(0));
    EXPECT_EQ(nullptr, pSecond->Marker(0));
    // This response counts one parameter, so index 1 is out of range and gives null or 0 instead
    // of a neighbour's word.
    EXPECT_EQ(nullptr, pSecond->Object(1));
    EXPECT_EQ(0u, pSecond->Word(1));
    // A state without entries matches nothing; the later state's responses
    // are found behind it; the 32-bit value is kept zero-extended.
    EXPECT_FALSE(pTable->Answer(1, 0x1202, &SOwner::Respond, &oOwner));
    EXPECT_TRUE(pTable->Answer(2, 0x1202, &SOwner::Respond, &oOwner));
    EXPECT_EQ((std::vector<SRun>{{9, {0xFFFFFFFFu}, {V}}}), oOwner.Take());
    // States below zero or past the last one match nothing.
    for (int iState : {-1, 3, 1000})
        EXPECT_FALSE(pTable->Answer(iState, 0x1202, &SOwner::Respond, &oOwner)) << iState;
    EXPECT_FALSE(pTable->Answer(0, 0x1204, &SOwner::Respond, &oOwner));
    EXPECT_TRUE(oOwner.Take().empty());

    // The lookups.
    EXPECT_EQ(3, pTable->GetStateCount());
    // State 0 has three entries and state 1 none, so states 1 and 2 both begin at entry 3. State
    // 2's responses begin at 2 + 1 + 1 = 4.
    EXPECT_EQ(3u, pTable->GetFirstEntry(1));
    EXPECT_EQ(3u, pTable->GetFirstEntry(2));
    EXPECT_EQ(4u, pTable->GetFirstResponse(2));
    ASSERT_NE(nullptr, pTable->GetEntry(0, 1));
    EXPECT_EQ(0x1203u, pTable->GetEntry(0, 1)->m_uMessage);
    EXPECT_EQ(nullptr, pTable->GetEntry(1, 0));
    ASSERT_NE(nullptr, pTable->GetResponse(2, 0));
    EXPECT_EQ(9, pTable->GetResponse(2, 0)->m_uCode);
    // State 0 has responses 0 to 3. Index 4 exists in the flat list but belongs to state 2, so it
    // is refused.
    EXPECT_EQ(nullptr, pTable->GetResponse(0, 4));
    // The lists are allocated to the exact size: four entries and three states.
    EXPECT_EQ(4u, pTable->m_Entries.capacity());
    EXPECT_EQ(3u, pTable->m_EntryCounts.capacity());
}

// A response that empties its table (Clear, as a level let go does) or
// destroys it ends the walk: no later response runs, nothing of the table is
// read after, and the answer still says an entry matched.
TEST(CKMsgActionWalkTest, AResponseThatEmptiesOrDestroysTheTableEndsTheWalk)
{
    enum class EDoes
    {
        Nothing,
        Stops,
        Empties,
        Destroys,
    };
    struct SCase
    {
        EDoes m_eDoes;
        std::vector<int> m_vRun;
    };
    const SCase aCases[] = {
        {EDoes::Nothing, {1, 2, 3}},
        {EDoes::Stops, {1, 3}},
        {EDoes::Empties, {1}},
        {EDoes::Destroys, {1}},
    };
    for (const SCase& rCase : aCases)
    {
        // State 0: 0x1202 -> (1) (2); 0x1202 again -> (3).
        auto pTable = std::make_unique<CKMsgAction>();
        // Built by hand: one state with two entries, of which the first owns responses 1 and 2 and
        // the second owns 3.
        pTable->m_EntryCounts = {2};
        pTable->m_Entries = {{0x1202, 2}, {0x1202, 1}};
        pTable->m_Responses.resize(3);
        for (std::uint8_t i = 0; i < 3; ++i)
            pTable->m_Responses[i].m_uCode = std::uint8_t(i + 1);
        struct SWalker
        {
            EDoes m_eDoes;
            // Points to the test's own smart pointer, so a response can destroy the table in the
            // middle of the walk.
            std::unique_ptr<CKMsgAction>* m_ppTable;
            std::vector<int> m_vRun;
            static bool Respond(void* a_pOwner, const CKMsgAction::SResponse& a_rResponse)
            {
                auto& rWalker = *static_cast<SWalker*>(a_pOwner);
                rWalker.m_vRun.push_back(a_rResponse.m_uCode);
                if (a_rResponse.m_uCode != 1)
                    return true;
                if (rWalker.m_eDoes == EDoes::Empties)
                    (*rWalker.m_ppTable)->Clear();
                else if (rWalker.m_eDoes == EDoes::Destroys)
                    rWalker.m_ppTable->reset();
                // Emptying and destroying both answer true, so the walk must end because the table
                // is gone and not because of a false. The response may no longer exist here, so
                // its code isn't read again.
                return rWalker.m_eDoes != EDoes::Stops;
            }
        } oWalker{rCase.m_eDoes, &pTable, {}};
        // Taken beforehand, because pTable is null once a response has destroyed the table.
        CKMsgAction* pAnswering = pTable.get();
        EXPECT_TRUE(pAnswering->Answer(0, 0x1202, &SWalker::Respond, &oWalker)) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_vRun, oWalker.m_vRun) << int(rCase.m_eDoes);
        EXPECT_EQ(rCase.m_eDoes == EDoes::Destroys, pTable == nullptr);
    }
}

TEST_F(CKMsgActionTest, ReleaseLeavesNoResponsePointingIntoTheFreedBlock)
{
    CKMsgAction* pTable = LoadTable(oLegacyMsgActionData(MsgTable()));
    ASSERT_NE(nullptr, pTable);
    pTable->Clear();
    EXPECT_EQ(nullptr, pTable->m_pParameters);
    EXPECT_EQ(nullptr, pTable->m_pParameterKinds);
    SOwner oOwner;
    // With no states left, the message that matched before finds nothing and no response runs.
    EXPECT_FALSE(pTable->Answer(0, 0x1202, &SOwner::Respond, &oOwner));
    EXPECT_TRUE(oOwner.Take().empty());
    EXPECT_EQ(1u, pTable->m_EntryCounts.capacity());
}

TEST_F(CKMsgActionTest, ResetRegistersExceptForKindsFourToSixAndSaveWritesNothing)
{
    CKMsgAction oTable;
    CKOneMsgResponse oResponse;
    KFwRefWriter oSaving(nullptr);
    oGetLegacyYellowPages()->SetSavingManager(&oSaving);
    KTakeRecordedCalls();
    for (int iKind : {0, 1, 2, 3, 4, 5, 6})
    {
        // Kinds 4 to 6 also return 1, so the result doesn't tell whether anything was registered;
        // the recorded calls do.
        EXPECT_EQ(1, oTable.DeclareSave(iKind));
        EXPECT_EQ(1, oResponse.DeclareSave(iKind));
    }
    const std::string sTable = "Register(1548,self)", sResponse = "Register(1612,self)";
    // Four pairs, for kinds 0 to 3. The numbers follow the class word pattern: 24 x 64 + 12 = 1548
    // and 25 x 64 + 12 = 1612.
    EXPECT_EQ((KSceneStrings{sTable, sResponse, sTable, sResponse, sTable, sResponse, sTable, sResponse}), KTakeRecordedCalls());
    KMemBytes oOut({});
    EXPECT_EQ(1, oTable.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_EQ(1, oResponse.Save(&oOut.m_oFile, KSaveLevel));
    EXPECT_TRUE(oOut.Used().empty());
    // A new response has room for ten words at once, and Clear gives that room back.
    EXPECT_EQ(10u, oResponse.m_vWords.capacity());
    oResponse.Clear();
    EXPECT_EQ(0u, oResponse.m_vWords.capacity());
}

TEST(CKMsgActionRecord, CountsTheRecordCannotHoldFailAndLeaveTheTableEmpty)
{
    // Appends the lowest byte first, so 0x1202 becomes 02 12 00 00.
    const auto U32 = [](std::vector<std::uint8_t>& a_rv, std::uint32_t a_u) {
        for (int i = 0; i < 4; ++i)
            a_rv.push_back(std::uint8_t(a_u >> (8 * i)));
    };
    std::vector<std::uint8_t> vGood = oLegacyMsgActionData(MsgTable());
    std::vector<std::uint8_t> vManyStates;
    U32(vManyStates, 0x7FFFFFFF);
    // Sixty bytes follow the count, far fewer than the states it claims. The count has to be
    // checked against the bytes left before anything is allocated for it.
    vManyStates.resize(64, 1);
    // One state of 255 entries, with bytes for 3.
    std::vector<std::uint8_t> vManyEntries;
    U32(vManyEntries, 1);
    vManyEntries.push_back(255);
    // An entry takes five bytes, a four-byte message and a one-byte response count, so 15 bytes
    // hold three.
    vManyEntries.resize(vManyEntries.size() + 15, 0);
    // One entry of 255 responses, with bytes for 4.
    std::vector<std::uint8_t> vManyResponses;
    U32(vManyResponses, 1);
    vManyResponses.push_back(1);
    U32(vManyResponses, 0x1202);
    vManyResponses.push_back(255);
    // A response takes two bytes, its code and its parameter count, so 8 bytes hold four.
    vManyResponses.resize(vManyResponses.size() + 8, 0);
    // One response of 255 parameters, with bytes for 2.
    std::vector<std::uint8_t> vManyParameters;
    U32(vManyParameters, 1);
    vManyParameters.push_back(1);
    U32(vManyParameters, 0x1202);
    vManyParameters.push_back(1);
    vManyParameters.push_back(7);
    vManyParameters.push_back(255);
    // A parameter takes eight bytes, so 16 hold two.
    vManyParameters.resize(vManyParameters.size() + 16, 0);
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vRecord;
        int m_iResult;
        int m_iStates;
    };
    // A table without states, or with states that have no entries, is valid. Every failing row
    // expects 0 states, including the last, where all but one byte was readable.
    const SCase aCases[] = {
        {"whole", vGood, 1, 3},
        {"no state", {0, 0, 0, 0}, 1, 0},
        {"states without entries", {2, 0, 0, 0, 0, 0}, 1, 2},
        {"empty", {}, 0, 0},
        {"cut inside the state count", {1, 0}, 0, 0},
        {"more states than bytes", vManyStates, 0, 0},
        {"more entries than bytes", vManyEntries, 0, 0},
        {"more responses than bytes", vManyResponses, 0, 0},
        {"more parameters than bytes", vManyParameters, 0, 0},
        {"cut inside the last parameter", std::vector<std::uint8_t>(vGood.begin(), vGood.end() - 1), 0, 0},
    };
    for (const SCase& rCase : aCases)
    {
        CKMsgAction oTable;
        KMemBytes oBytes(rCase.m_vRecord);
        EXPECT_EQ(rCase.m_iResult, oTable.Load(&oBytes.m_oFile, KSaveLevel)) << rCase.m_pName;
        EXPECT_EQ(rCase.m_iStates, oTable.GetStateCount()) << rCase.m_pName;
        if (!rCase.m_iResult)
        {
            EXPECT_EQ(nullptr, oTable.m_pParameters) << rCase.m_pName;
            EXPECT_EQ(nullptr, oTable.m_pParameterKinds) << rCase.m_pName;
        }
    }
    // Other kinds read nothing and keep the table.
    CKMsgAction oTable;
    KMemBytes oBytes(vGood);
    ASSERT_EQ(1, oTable.Load(&oBytes.m_oFile, KSaveLevel));
    for (int iKind : {1, 4, 5, 6})
    {
        // These bytes would be a valid table of one state. A position still at 0 and a count still
        // at 3 show that they were not read.
        KMemBytes oOther({1, 0, 0, 0, 0});
        EXPECT_EQ(1, oTable.Load(&oOther.m_oFile, iKind));
        EXPECT_EQ(0, oOther.m_oFile.Tell());
        EXPECT_EQ(3, oTable.GetStateCount());
    }
    // Without a reader a reference parameter keeps its word.
    SOwner oOwner;
    EXPECT_TRUE(oTable.Answer(0, 0x1202, &SOwner::Respond, &oOwner));
    // The second response run is the one with the reference. Its word is still the number from the
    // record, since nothing was there to resolve it.
    EXPECT_EQ(std::uintptr_t(KFrameworkFixture::Hook(0)), oOwner.Take().at(1).m_vWords.at(0));
}
