#include "MemberTestClasses.h"
#include "TestClasses.h"
#include "TestMetaMembers.h"

#include "Common/Reflection/oICollectionBase.h"
#include "Common/Reflection/oICollectionMetaClass.h"
#include "Common/Reflection/oIPairMetaClass.h"

#include <gtest/gtest.h>

TEST(oIPairMetaClass, LabelFallsBackToTheNameOfAnUnlabelledType)
{
    oCMetaClass oLabelled;
    oLabelled.SetName("oCFirst");
    oLabelled.SetLabel("First thing");
    oCMetaClass oPlain;
    oPlain.SetName("oCSecond");
    oIPairMetaClass oPair(&oLabelled, &oPlain);
    EXPECT_EQ(oTestText(oPair.GetName()), "oCTPair<oCFirst, oCSecond>");
    EXPECT_EQ(oTestText(oPair.GetLabel()), "Pair of First thing and oCSecond");
    EXPECT_EQ(oPair.GetId(), 17615399u);
    EXPECT_EQ(oPair.GetBase(), nullptr);
    EXPECT_EQ(oPair.GetSizeAlign()->m_uSize, 0u);
}

TEST(oICollectionMetaClass, MapNodeListAndTinyNodeListSetUps)
{
    oCMetaClass oKey;
    oKey.SetName("oCKey");
    oCMetaClass oValue;
    oValue.SetName("oCValue");
    oValue.SetLabel("Value");

    oICollectionMetaClass oMap;
    oSetupMapMetaClass(&oMap, &oKey, &oValue);
    EXPECT_EQ(oTestText(oMap.GetName()), "oCTMap<oCKey, oCValue>");
    EXPECT_EQ(oTestText(oMap.GetLabel()), "Map of oCKey to Value");
    EXPECT_EQ(oMap.GetId(), 17615400u);
    EXPECT_EQ(oMap.GetBase(), oGetCollectionBaseMetaClass());

    oICollectionMetaClass oList;
    oSetupNodeListMetaClass(&oList);
    EXPECT_EQ(oTestText(oList.GetName()), "oCTNodeList<>");
    EXPECT_EQ(oTestText(oList.GetLabel()), "Node list");
    EXPECT_EQ(oList.GetId(), 17615401u);
    EXPECT_EQ(oList.GetBase(), oGetCollectionBaseMetaClass());

    oICollectionMetaClass oTiny;
    oSetupTinyNodeListMetaClass(&oTiny, &oValue, 4);
    EXPECT_EQ(oTestText(oTiny.GetName()), "oCTTinyNodeList<oCValue, 4>");
    EXPECT_EQ(oTestText(oTiny.GetLabel()), "Tiny node list of Value");
    EXPECT_EQ(oTiny.GetId(), 17615497u);
    EXPECT_EQ(oTiny.GetSizeAlign()->m_uSize, 4u);
    EXPECT_EQ(oTiny.GetBase(), nullptr);
    oTiny.Reset();
    EXPECT_TRUE(oTiny.m_sGeneratedName.IsEmpty());
}
