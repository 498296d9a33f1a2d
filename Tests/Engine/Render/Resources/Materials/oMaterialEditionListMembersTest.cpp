/*
 * Checks the registered metadata of one class, from its label and a member found by id to its
 * category and edition, then runs the row check shared by the table classes.
 */
#include "Engine/World/GameObjects/Bindings/GoMemberRowsCheck.h"

#include "Common/Reflection/oCGameObjectEdition.h"
#include "Engine/Render/Resources/Materials/oCMaterialEditionList.h"

// The material edition list is registered from the game-object member
// tables, as every table class this executable links.
TEST(oMaterialEditionListMembers, RegisteredFromTheMemberTables)
{
    oIMetaClass* pClass = oCMaterialEditionListGo::GetStaticMetaClass();
    EXPECT_STREQ(pClass->GetLabelText(), "Material edition list");
    oIMetaMember* pMember = pClass->FindMemberById(0x04DFD381, false);
    // Fatal, unlike the EXPECT checks, because the next line dereferences the pointer.
    ASSERT_NE(pMember, nullptr);
    EXPECT_STREQ(pMember->GetNameText(), "m_vpMaterials");
    EXPECT_STREQ(oGetMetaClassCategory(pClass).m_sName.c_str(), "Render");
    auto* pEdition = oFindMetaUserData<oCGameObjectEdition>(pClass, oMetaUserDataKinds::GameObjectEdition);
    ASSERT_NE(pEdition, nullptr);
    EXPECT_TRUE(pEdition->m_sEdition.EqualsCStr(oGetInternalGameObjectEdition().m_sEdition.c_str()));
    // A lower bound: 8 or more passes, so a larger count does not break the test.
    EXPECT_GE(oCheckBuiltGoClassesAgainstRows(), 8u);
}
