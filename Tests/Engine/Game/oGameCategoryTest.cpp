/*
 * Checks which classes a game tags with its own category in the class registry. Four small classes
 * are registered through the meta class macros, one of them gets a category beforehand, and a game
 * with the prefix "T1" then runs RegisterGameCategory. The categories read back afterwards show
 * which classes were changed.
 */
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <gtest/gtest.h>

// Stand-ins for classes of a game whose prefix is "T1".
class oCT1Walker : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCT1Walker);
};
class oCT1Tagged : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCT1Tagged);
};
class oCT1NotAGameObject
{
    oMETA_CLASS_DECLARE(oCT1NotAGameObject);
};
class oCT2Walker : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCT2Walker);
};

oMETA_CLASS_DEFINE_CONCRETE(oCT1Walker, 0x7E571002, oCGameObject, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCT1Tagged, 0x7E571003, oCGameObject, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCT1NotAGameObject, 0x7E571004, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCT2Walker, 0x7E571005, oCGameObject, oEMetaRoute::Static)

namespace
{
class oCT1TestGame : public oIGame
{
public:
    const char* GetClassPrefix() const override { return "T1"; }
    const char* GetCategoryName() const override { return "T1 game"; }
};
} // namespace

TEST(oIGame, RegisterGameCategoryTagsOnlyTheGamesUncategorisedObjectClasses)
{
    // A category that differs from the default only in its icon is kept.
    const oCMetaClassCategory oOwn(oSStringRef("Default"), oSStringRef("Editor\\Icon\\other.png"));
    // Has to come before RegisterGameCategory: the name is still "Default", so the differing icon
    // path alone must stop the game from replacing this category.
    oSetMetaClassCategory(oCT1Tagged::GetStaticMetaClass(), oOwn);

    oCT1TestGame oGame;
    oGame.RegisterGameCategory(oSTime());
    EXPECT_STREQ(oGetMetaClassCategory(oCT1Walker::GetStaticMetaClass()).m_sName.GetText(), "T1 game");
    EXPECT_STREQ(oGetMetaClassCategory(oCT1Walker::GetStaticMetaClass()).m_sIconPath.GetText(), "");
    EXPECT_STREQ(oGetMetaClassCategory(oCT1Tagged::GetStaticMetaClass()).m_sIconPath.GetText(),
                 "Editor\\Icon\\other.png");
    // The first class has the prefix but does not derive from oCGameObject; the second derives
    // from it but carries "T2". Both conditions must hold before a class is tagged.
    for (oIMetaClass* pUntouched : {oCT1NotAGameObject::GetStaticMetaClass(), oCT2Walker::GetStaticMetaClass()})
        EXPECT_STREQ(oGetMetaClassCategory(pUntouched).m_sName.GetText(), "Default") << pUntouched->GetNameText();
}
