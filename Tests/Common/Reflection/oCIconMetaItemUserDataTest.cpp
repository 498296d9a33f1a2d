#include "TestMetaMembers.h"

#include "Kernel/Memory/oCRefCountObject.h"
#include "Kernel/Memory/oIRefCountOwner.h"
#include "Common/Reflection/oCIconMetaItemUserData.h"
#include "Common/Reflection/oCIconMetaItemUserDataApi.h"
#include "Common/Reflection/oCMetaClass.h"

#include <gtest/gtest.h>

namespace
{
class oCTestIconOwner : public oIRefCountOwner
{
public:
    void OnNoReference(oCRefCountObject*) override { ++m_iReleased; }
    int m_iReleased = 0;
};
} // namespace

TEST(oCIconMetaItemUserData, FactoryAppendsAnEmptyIconRecordFoundUnderKind14860)
{
    oCMetaClass oItem;
    oIIconMetaItemUserDataApi& rApi = oGetIconMetaItemUserDataApi();
    oCIconMetaItemUserDataBase* pRecord = rApi.CreateIcon(&oItem);
    EXPECT_EQ(pRecord->GetKindId(), 14860u);
    EXPECT_EQ(oItem.GetIconUserData(), pRecord);
    EXPECT_TRUE(rApi.GetIconName(pRecord)->IsEmpty());
    rApi.SetIcon(pRecord, "Editor\\Icon\\16-script.png");
    EXPECT_EQ(oTestText(*rApi.GetIconName(pRecord)), "Editor\\Icon\\16-script.png");
    EXPECT_EQ(rApi.GetIconName(pRecord), &pRecord->m_sIconName);
}

TEST(oCIconMetaItemUserData, EveryLiveRecordIsOnTheGlobalList)
{
    oCIconMetaItemUserData oFirst;
    oCIconMetaItemUserData oSecond;
    std::uint32_t uFound = 0;
    for (oCIconMetaItemUserData* pRecord : *oCIconMetaItemUserData::GetGlobalList())
        uFound += (pRecord == &oFirst || pRecord == &oSecond) ? 1 : 0;
    EXPECT_EQ(uFound, 2u);
}

TEST(oCIconMetaItemUserData, SetIconReleasesTheLoadedIconBeforeTheNewNameTakesEffect)
{
    oCTestIconOwner oOwner;
    oCRefCountObject oLoaded(&oOwner);
    oLoaded.AddReference();
    oCIconMetaItemUserData oRecord;
    oRecord.SetIcon("old.png");
    oRecord.SetLoadedIcon(&oLoaded);
    oRecord.SetIcon("new.png");
    EXPECT_EQ(oOwner.m_iReleased, 1);
    EXPECT_EQ(oRecord.GetLoadedIcon(), nullptr);
    EXPECT_EQ(oTestText(oRecord.GetIconName()), "new.png");
}
