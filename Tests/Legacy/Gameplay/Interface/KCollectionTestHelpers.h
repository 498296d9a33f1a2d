#pragma once

#include "KInterfaceTestHelpers.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Tools/LegacyRecords/oLegacyLocRecords.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// What the collection screens (shop, gallery, evolution, outfits, chapter
// select) are tested with, beside the front end's fixture: a localisation
// manager with a few text variables, the game layer's achievement entry
// recorded as "Achieve(<n>)", picture buttons in a menu, pictures and
// picture lists that record what they were asked to show.

// A picture list recording the picture each cell was last given.
class KTestPictureList : public CBillboardList2d
{
public:
    explicit KTestPictureList(std::uint32_t a_uCells = 1) : m_vPictures(a_uCells, -1) { SetItemCount(a_uCells); }
    bool SetItemTexture(std::uint32_t a_uTexture, std::uint32_t a_uItem) override
    {
        if (a_uItem < m_vPictures.size())
            m_vPictures[a_uItem] = std::int32_t(a_uTexture);
        return true;
    }
    std::vector<std::int32_t> m_vPictures;
};

// A picture recording the names it was asked to load.
class KTestPicture : public CBillboard2d
{
public:
    bool LoadPicture(const char* a_pName) override
    {
        m_vNames.emplace_back(a_pName ? a_pName : "");
        return true;
    }
    std::vector<std::string> m_vNames;
};

class KCollectionTest : public KInterfaceTest
{
protected:
    static constexpr int VariableCount = 8;

    void SetUp() override
    {
        KInterfaceTest::SetUp();
        oSLegacyLocGame oLoc;
        oLoc.m_vLanguages = {{1, 1}};
        for (int i = 0; i < VariableCount; ++i)
            oLoc.m_vVariables.push_back({0, "var" + std::to_string(i)});
        // The outfit screen's two named variables: 8 and 9.
        oLoc.m_vVariables.push_back({0, "laurier_pays"});
        oLoc.m_vVariables.push_back({0, "max_laurier_pays"});
        KMemBytes oBytes(oLegacyLocGameData(oLoc));
        ASSERT_EQ(1, m_oLoc.Load(&oBytes.m_oFile, KSaveGame));
        oGetLegacyYellowPages()->SetLocManager(&m_oLoc);
        KGetSceneGameLayer().m_pfnAchieveValue = [](int a_iEntry) { KRecordCall("Achieve(" + std::to_string(a_iEntry) + ")"); };
        m_pPlayer = m_oGame.GetCurrentPlayer();
        ASSERT_NE(nullptr, m_pPlayer);
    }
    void TearDown() override
    {
        KGetSceneGameLayer().m_pfnAchieveValue = nullptr;
        oGetLegacyYellowPages()->SetLocManager(nullptr);
        KInterfaceTest::TearDown();
    }

    // A picture button of a menu (kind 2), shown.
    CBillboardButton2d* PictureButton(CContainer2d* a_pMenu)
    {
        m_vPictureButtons.push_back(std::make_unique<CBillboardButton2d>());
        CBillboardButton2d* p = m_vPictureButtons.back().get();
        p->SetKind(IKNode2d::KindButton);
        p->Show();
        if (a_pMenu)
            a_pMenu->AddNode(p);
        return p;
    }
    // The calls recorded since the last call that name an achievement.
    static std::vector<std::string> Achievements()
    {
        std::vector<std::string> v;
        for (const std::string& r : KTakeRecordedCalls())
            if (r.rfind("Achieve(", 0) == 0)
                v.push_back(r);
        return v;
    }

    // The record loads into a fresh screen (with the table's references),
    // sets the screen id, saves back byte for byte, and (unless the record
    // ends in an optional part) a record one byte short fails. Answers the
    // loaded screen for further checks.
    template<class TScreen>
    std::unique_ptr<TScreen> CheckRecordRoundTrip(const std::vector<std::uint8_t>& a_rRecord,
                                                 KInterfaceTestReferences& a_rTable, std::uint8_t a_uScreenId,
                                                 bool a_bShortFails = true)
    {
        auto pLoaded = std::make_unique<TScreen>();
        {
            KMemBytes oBytes(a_rRecord);
            oBytes.m_oFile.SetReader(&a_rTable);
            oBytes.m_oFile.SetRecordEnd(std::int64_t(a_rRecord.size()));
            EXPECT_EQ(1, pLoaded->Load(&oBytes.m_oFile, KSaveLevel));
        }
        EXPECT_EQ(a_uScreenId, pLoaded->m_u8ScreenId);
        KInterfaceTestWriter oWriter(&a_rTable);
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        EXPECT_EQ(1, pLoaded->Save(&oOut.m_oFile, KSaveLevel));
        EXPECT_EQ(a_rRecord, oOut.Used());
        TScreen oCut;
        KMemBytes oShort(std::vector<std::uint8_t>(a_rRecord.begin(), a_rRecord.end() - 1));
        oShort.m_oFile.SetReader(&a_rTable);
        EXPECT_EQ(a_bShortFails ? 0 : 1, oCut.Load(&oShort.m_oFile, KSaveLevel));
        // Another kind reads nothing but still names the screen.
        TScreen oOther;
        KMemBytes oEmpty({});
        EXPECT_EQ(1, oOther.Load(&oEmpty.m_oFile, KSaveGame));
        EXPECT_EQ(a_uScreenId, oOther.m_u8ScreenId);
        return pLoaded;
    }
    // Whether a record that names the wrong kind of object is refused.
    template<class TScreen>
    static int LoadWith(const std::vector<std::uint8_t>& a_rRecord, KInterfaceTestReferences& a_rTable)
    {
        TScreen oScreen;
        KMemBytes oBytes(a_rRecord);
        oBytes.m_oFile.SetReader(&a_rTable);
        return oScreen.Load(&oBytes.m_oFile, KSaveLevel);
    }

    CLocManager m_oLoc;
    CKTorvikPlayer* m_pPlayer = nullptr;
    std::vector<std::unique_ptr<CBillboardButton2d>> m_vPictureButtons;
};
