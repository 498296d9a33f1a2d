#include "Common/Files/oCEventRelay.h"
#include "Kernel/Threads/oSCallbackVector.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
struct oSRelayJournal
{
    std::string m_sText;
};

intptr_t RelayListenerA(void* a_pUserData, void* a_pArgument)
{
    static_cast<oSRelayJournal*>(a_pUserData)->m_sText += "A" + std::to_string(*static_cast<int*>(a_pArgument));
    return 0;
}

intptr_t RelayListenerB(void* a_pUserData, void* a_pArgument)
{
    static_cast<oSRelayJournal*>(a_pUserData)->m_sText += "B" + std::to_string(*static_cast<int*>(a_pArgument));
    return 0;
}

class oCJournalRelay : public oCEventRelay
{
public:
    explicit oCJournalRelay(oSRelayJournal& a_rJournal) : m_rJournal(a_rJournal) {}

protected:
    void OnRelayed(void* a_pArgument) override { m_rJournal.m_sText += "!" + std::to_string(*static_cast<int*>(a_pArgument)); }

private:
    oSRelayJournal& m_rJournal;
};
} // namespace

TEST(oCEventRelay, SourceEventsReachTheListenersInOrderThenTheRelaysNotification)
{
    oCTVector<oSCallback> vSource;
    oSRelayJournal oJournal;
    oSRelayJournal oOther;
    oCJournalRelay oRelay(oJournal);
    oRelay.AddListener(&oJournal, &RelayListenerA);
    oRelay.AddListener(&oOther, &RelayListenerB);
    oRelay.AddListener(&oJournal, &RelayListenerB);
    oRelay.Connect(vSource);
    ASSERT_EQ(1u, vSource.Count());
    EXPECT_EQ(&oRelay, vSource[0].m_pObject);
    EXPECT_TRUE(oRelay.IsConnected());

    int iValue = 7;
    oCallAll(vSource, &iValue);
    EXPECT_EQ("A7B7!7", oJournal.m_sText);
    EXPECT_EQ("B7", oOther.m_sText);

    EXPECT_TRUE(oRelay.RemoveListener(&oJournal, &RelayListenerA));
    EXPECT_FALSE(oRelay.RemoveListener(&oJournal, &RelayListenerA));
    iValue = 8;
    oCallAll(vSource, &iValue);
    EXPECT_EQ("A7B7!7B8!8", oJournal.m_sText);
}

TEST(oCEventRelay, ReconnectingOrDestroyingLeavesTheSource)
{
    oCTVector<oSCallback> vFirst;
    oCTVector<oSCallback> vSecond;
    {
        oSRelayJournal oJournal;
        oCJournalRelay oRelay(oJournal);
        oRelay.Connect(vFirst);
        oRelay.Connect(vSecond);
        EXPECT_EQ(0u, vFirst.Count());
        EXPECT_EQ(1u, vSecond.Count());
    }
    EXPECT_EQ(0u, vSecond.Count());
}
