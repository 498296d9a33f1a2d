/*
 * Checks flag managers on three fronts: saving a flag word through a serializer, the global list
 * that holds live managers, and the shutdown broadcast over that list. The tape serializer records
 * what is written, then StartReading lets the same call load it back, so one function is tested in
 * both directions. The manager list is process-wide state, and the tests rely on each local
 * manager leaving it on destruction.
 */
#include "Kernel/Diagnostics/oIFlagsMgr.h"

#include "Kernel/Containers/_oCTBitField.h"
#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Borrowed pointer to a vector local to the broadcast test, which sets it back to null before the
// vector dies. While it is null, Shutdown records nothing.
std::vector<int>* g_paShutdowns = nullptr;

class oCTestFlagsMgr : public oCTFlagsMgr<oCTestFlagsMgr>
{
public:
    explicit oCTestFlagsMgr(int a_iId = 0) : m_iId(a_iId) {}
    void Shutdown() override
    {
        if (g_paShutdowns)
            g_paShutdowns->push_back(m_iId);
    }
    int m_iId;
};

class oCOtherFlagsMgr : public oCTFlagsMgr<oCOtherFlagsMgr>
{
};

TEST(oIFlagsMgr, SaveAndLoadAFlagSet)
{
    oCTestFlagsMgr oMgr;
    oCTapeSerializer oTape;
    uint32_t uFlags = 5;
    // One call puts four values on the tape, with the flag word at index 1 between zeros.
    ASSERT_TRUE(oMgr.SerializeFlags(oTape, &uFlags));
    ASSERT_EQ(oTape.m_vTape.size(), 4u);
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[1].m_dValue, 5.0);
    EXPECT_EQ(oTape.m_vTape[1].m_sKey, "");
    EXPECT_EQ(oTape.m_vTape[2].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vTape[3].m_dValue, 0.0);
    EXPECT_EQ(oTape.m_vComments, (std::vector<std::string>{"typeof(_oCTBitField)", "typeof(_oCTBitField)"}));

    // The zeros around the value are ignored when read.
    oTape.m_vTape[0].m_dValue = 77;
    oTape.m_vTape[2].m_dValue = 88;
    oTape.StartReading();
    uint32_t uLoaded = 0;
    ASSERT_TRUE(oMgr.SerializeFlags(oTape, &uLoaded));
    EXPECT_EQ(uLoaded, 5u);
}

TEST(oIFlagsMgr, FailedLoadKeepsTheStoredValue)
{
    oCTestFlagsMgr oMgr;
    oCTapeSerializer oTape;
    uint32_t uFlags = 5;
    ASSERT_TRUE(oMgr.SerializeFlags(oTape, &uFlags));
    for (int iFailAt = 0; iFailAt < 4; ++iFailAt)
    {
        oTape.StartReading();
        // Set after each rewind, so call 0, 1, 2 or 3 of that load fails.
        oTape.m_iFailAtCall = iFailAt;
        uint32_t uStored = 0xF0;
        EXPECT_FALSE(oMgr.SerializeFlags(oTape, &uStored)) << iFailAt;
        // The flag word is stored as soon as call 1 succeeds. A failure at call 2 or 3 therefore
        // still returns false, but the caller's 0xF0 has already become 5.
        EXPECT_EQ(uStored, iFailAt <= 1 ? 0xF0u : 5u) << iFailAt;
    }
}

TEST(oIFlagsMgr, BitFieldSerializeWritesCommentAndValue)
{
    oCTapeSerializer oTape;
    _oCTBitField oField(0x80000001u);
    ASSERT_TRUE(oSerializeBitField(oTape, oField));
    oTape.StartReading();
    _oCTBitField oLoaded;
    ASSERT_TRUE(oSerializeBitField(oTape, oLoaded));
    EXPECT_EQ(oLoaded.GetValue(), 0x80000001u);
    oTape.StartReading();
    oTape.m_iFailAtCall = 0;
    _oCTBitField oKept(3);
    EXPECT_FALSE(oSerializeBitField(oTape, oKept));
    EXPECT_EQ(oKept.GetValue(), 3u);
}

TEST(oIFlagsMgr, ManagersAreSingletonsInTheGlobalList)
{
    // Holds only if no manager is alive when the test starts.
    ASSERT_EQ(oIFlagsMgr::GetManagers(), nullptr);
    {
        oCTestFlagsMgr oFirst(1);
        EXPECT_EQ(oCTestFlagsMgr::GetInstance(), &oFirst);
        ASSERT_NE(oIFlagsMgr::GetManagers(), nullptr);
        {
            oCOtherFlagsMgr oSecond;
            EXPECT_EQ(oCOtherFlagsMgr::GetInstance(), &oSecond);
            EXPECT_EQ(oIFlagsMgr::GetManagers()->GetCount(), 2u);
            // A new manager goes to the head of the list, which is also why the broadcast reaches
            // it first.
            EXPECT_EQ(oIFlagsMgr::GetManagers()->GetFirst(), static_cast<oIFlagsMgr*>(&oSecond));
        }
        EXPECT_FALSE(oCOtherFlagsMgr::HasInstance());
        EXPECT_EQ(oIFlagsMgr::GetManagers()->GetCount(), 1u);
    }
    // Destroying the only manager leaves the list uninitialised; a new one
    // initialises it again.
    EXPECT_EQ(oIFlagsMgr::GetManagers(), nullptr);
    EXPECT_FALSE(oCTestFlagsMgr::HasInstance());
    oCTestFlagsMgr oAgain;
    ASSERT_NE(oIFlagsMgr::GetManagers(), nullptr);
    EXPECT_EQ(oIFlagsMgr::GetManagers()->GetCount(), 1u);
}

TEST(oIFlagsMgr, ShutdownBroadcastRunsNewestFirst)
{
    std::vector<int> aShutdowns;
    g_paShutdowns = &aShutdowns;
    oIFlagsMgr::ShutdownAll(); // no manager: nothing happens
    {
        oCTestFlagsMgr oOld(1);
        // Two managers of one type may be alive together, and both are in the broadcast.
        oCTestFlagsMgr oNew(2);
        oIFlagsMgr::ShutdownAll();
    }
    g_paShutdowns = nullptr;
    EXPECT_EQ(aShutdowns, (std::vector<int>{2, 1}));
}
} // namespace
