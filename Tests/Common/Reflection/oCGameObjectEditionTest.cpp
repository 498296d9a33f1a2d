#include "TestMetaMembers.h"

#include "Common/Reflection/oCGameObjectEdition.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oERunMode.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

#include <gtest/gtest.h>

namespace
{
class oCRunModeScope
{
public:
    explicit oCRunModeScope(oERunMode a_eMode) : m_eSaved(oGetRunMode()) { oSetRunMode(a_eMode); }
    ~oCRunModeScope() { oSetRunMode(m_eSaved); }

private:
    oERunMode m_eSaved;
};
} // namespace

TEST(oCGameObjectEdition, InternalTextIsEmptyOnlyInDevelopmentRuns)
{
    {
        oCRunModeScope oScope(oERunMode::Default);
        EXPECT_EQ(oTestText(oGetInternalGameObjectEdition().m_sEdition), "Internal");
    }
    {
        oCRunModeScope oScope(oERunMode::Development);
        EXPECT_EQ(oTestText(oGetInternalGameObjectEdition().m_sEdition), "");
    }
}

TEST(oCGameObjectEdition, ListingPassesOverRestrictedAbstractAndHiddenClasses)
{
    oCMetaClass oPlain, oAbstract, oHidden, oEmptyEdition;
    oAbstract.SetFlag(oEMetaItemFlag::Abstract, true);
    oHidden.SetFlag(oEMetaItemFlag::Hidden, true);
    oAddMetaUserData(&oEmptyEdition, oMetaUserDataKinds::GameObjectEdition, oCGameObjectEdition());
    EXPECT_TRUE(oIsMetaClassListed(&oPlain));
    EXPECT_FALSE(oIsMetaClassListed(&oAbstract));
    EXPECT_FALSE(oIsMetaClassListed(&oHidden));
    EXPECT_TRUE(oIsMetaClassListed(&oEmptyEdition));

    for (oERunMode eMode : {oERunMode::Default, oERunMode::Development})
    {
        oCRunModeScope oScope(eMode);
        oCMetaClass oInternal;
        oAddMetaUserData(&oInternal, oMetaUserDataKinds::GameObjectEdition, oGetInternalGameObjectEdition());
        EXPECT_EQ(oIsMetaClassListed(&oInternal), eMode == oERunMode::Development);
    }
}
