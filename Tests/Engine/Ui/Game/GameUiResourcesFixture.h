#pragma once

#include "Engine/Resources/ResourcesTestTree.h"
#include "Engine/Resources/oILibrary.h"

#include <gtest/gtest.h>

// References resolve through a started resource manager over an empty
// root: a named file that no archive holds gives a texture that waits for
// its file.
class oCGameUiResourcesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.MakeFolder("Ui");
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    oCResourcesTestTree m_oTree;
};
