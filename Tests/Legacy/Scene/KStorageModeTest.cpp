#include "KSceneTestHelpers.h"

#include "Legacy/Core/IKBaseClass.h"

namespace
{
using KStorageModeTest = KSceneTest;
} // namespace

// How the loading manager stores each class's objects in a level: found by
// query (0), level-wide first with each sector's after (1), or in the slots
// all sectors share (2); a level file must list each class so.
TEST_F(KStorageModeTest, ClonesAnimationTexturesChainsAndShadowsAnswerTheirStorageModes)
{
    struct SCase
    {
        const char* m_pName;
        std::uint32_t m_uCategory, m_uClassId;
        int m_iMode;
    };
    const SCase aCases[] = {
        {"clone", 11, 12, KStorageSectorsShare},
        {"animated node", 11, 21, KStorageSectorsShare},
        {"animated clone", 11, 22, KStorageSectorsShare},
        {"texture dictionary", 9, 2, KStorageSectorsShare},
        {"animation dictionary", 9, 1, KStorageSectorsFollow},
        {"IK chain", 13, 5, KStorageSectorsFollow},
        {"animated chain", 13, 6, KStorageSectorsFollow},
        {"clone manager", 13, 3, KStorageFoundByQuery},
        {"animation manager", 13, 8, KStorageFoundByQuery},
        {"shadow component", 6, 18, KStorageSectorsFollow},
        {"shadow service", 1, 12, KStorageFoundByQuery},
    };
    for (const SCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        IKBaseClass* pObject = oGetLegacyFactory()->Create(rCase.m_uCategory, rCase.m_uClassId);
        auto* pSerializable = dynamic_cast<IKSerializable*>(pObject);
        ASSERT_NE(nullptr, pSerializable);
        EXPECT_EQ(rCase.m_iMode, pSerializable->GetStorageMode());
        EXPECT_EQ(int(rCase.m_uCategory), pObject->GetClassCategory());
        EXPECT_EQ(int(rCase.m_uClassId), pObject->GetClassId());
        oGetLegacyFactory()->Destroy(pObject);
    }
}
