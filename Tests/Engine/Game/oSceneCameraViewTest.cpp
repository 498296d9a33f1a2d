#include "Engine/Game/Saves/oCSavesSceneContext.h"
#include "Engine/World/Scene/oISceneCameraView.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

// A scene whose contexts hold no camera view answers none: the walk stops at
// the context list's end (a basic hero asks every frame).
TEST(oISceneCameraView, AScenesContextsWithoutAViewAnswerNone)
{
    oCGameScene oScene;
    EXPECT_EQ(oISceneCameraView::Find(&oScene), nullptr);
    EXPECT_EQ(oISceneCameraView::Find(nullptr), nullptr);
    oCSavesSceneContext oSaves;
    ASSERT_TRUE(oScene.AddContext(&oSaves));
    EXPECT_EQ(oISceneCameraView::Find(&oScene), nullptr);
    oScene.RemoveContext(&oSaves);
}
