#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/Game/KGameTestHelpers.h"
#include "Legacy/Core/IKGameManager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

// The game manager's level objects (the groups the level's record names)
// go with the level: after an unload, and after a load that fails once the
// manager's record was read, none of them points at a freed group.
class KSampleLevelObjectsTest : public KLegacySampleTest
{
};

TEST_F(KSampleLevelObjectsTest, TheLevelGroupsGoWithTheLevelUnloadedOrFailingToLoad)
{
    WriteSample();
    ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
    auto* pManager = dynamic_cast<IKGameManager*>(oGetLegacyYellowPages()->GetGameManager());
    ASSERT_NE(nullptr, pManager);
    const auto Named = [pManager] {
        int n = 0;
        for (int i = 0; i < IKGameManager::LevelObjectCount; ++i)
            n += pManager->GetLevelObject(i) != nullptr;
        return n;
    };
    ASSERT_GT(Named(), 0);
    EXPECT_TRUE(pManager->UnloadLevel());
    EXPECT_EQ(0, Named());

    // The sample level cut short at its end: its game-manager record names
    // the groups before the load fails.
    std::ifstream oIn(Root() + "LVL001/LVL01.KWN", std::ios::binary);
    std::vector<std::uint8_t> vLevel(std::istreambuf_iterator<char>(oIn), {});
    ASSERT_GT(vLevel.size(), 64u);
    pManager->SetNextLevel(1);
    ASSERT_TRUE(pManager->ChangeLevel());
    ASSERT_GT(Named(), 0);
    vLevel.resize(vLevel.size() - 16);
    WriteFile("LVL005\\LVL05.KWN", vLevel);
    pManager->SetNextLevel(5);
    EXPECT_FALSE(pManager->ChangeLevel());
    EXPECT_FALSE(Loader()->IsLevelLoaded());
    EXPECT_EQ(0, Named());
}
