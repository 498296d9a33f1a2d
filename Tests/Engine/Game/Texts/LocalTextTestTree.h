#pragma once

#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Engine texts from standard strings (one column of a text table).
inline oCTVector<oCString> oLocalTextTestArray(const std::vector<std::string>& a_rvTexts)
{
    oCTVector<oCString> vTexts;
    for (const std::string& rs : a_rvTexts)
        vTexts.Add(oCString(oSStringRef(rs.c_str(), uint32_t(rs.size()), false, false)));
    return vTexts;
}

// Text tables resolved through their library: a "Texts" archive in a
// resource root, "SYS" offering every language with English selected and
// "GAM" offering French and German with French selected. A test writes its
// columns (WriteColumn), then Start mounts the root.
class oCLocalTextTreeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        uint32_t auAll[kLanguageCount];
        for (uint32_t u = 0; u < kLanguageCount; ++u)
            auAll[u] = u;
        oRegisterLanguageSlot("SYS", auAll, kLanguageCount, oELanguage_EN);
        const uint32_t auGame[] = {oELanguage_FR, oELanguage_DE};
        oRegisterLanguageSlot("GAM", auGame, 2, oELanguage_FR);
        m_oTree.MakeFolder("Texts");
    }
    void TearDown() override
    {
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        oUnregisterLanguageSlot("GAM");
        oUnregisterLanguageSlot("SYS");
    }
    void Start()
    {
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
    }
    void WriteColumn(const std::string& a_sFile, const std::vector<std::string>& a_rvTexts)
    {
        const std::string sPath = m_oTree.m_oFolder.Native("Texts/" + a_sFile);
        ASSERT_TRUE(oCLocalText::SaveTextArray(oSStringRef(sPath.c_str()), oLocalTextTestArray(a_rvTexts)));
    }

    oCResourcesTestTree m_oTree;
};
