#pragma once

#include "Common/Files/oCFloatPerformanceProfileValue.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Game/Texts/oCGameCredits.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"
#include "Game/World/oQ1DataDescriptions.h"

#include <cstdint>

// The game-wide tuning of the game layer, read from the root settings level:
// credits, front-end pictures and texts, the entity settings handed to the
// legacy heroes, enemies, shadow spots and lights, values per difficulty,
// completion weights, analog multipliers and two distances per performance
// profile. While it is registered the root game state holds it
// (oIQ1RootSettingsHolder); every other reader reaches it from there.
//
// The four pictures: m_rTexture1 and m_rTexture2 are the gauge bars of
// focused and unfocused gauges, m_rTexture3 the default loading picture,
// m_rTexture4 the default in-game menu picture (also behind the system
// message).

class oCQ1RootSettingsGo;

// What holds the registered root settings: the root game state.
class oIQ1RootSettingsHolder
{
public:
    virtual ~oIQ1RootSettingsHolder() = default;
    virtual void SetRootSettings(oCQ1RootSettingsGo* a_pSettings) = 0;
    virtual oCQ1RootSettingsGo* GetRootSettings() const = 0;
};

// The current performance-profile index (1 at start); readers of
// per-profile values take that entry.
std::int32_t oGetQ1PerformanceProfile();
void oSetQ1PerformanceProfile(std::int32_t a_iProfile);

class oCQ1RootSettingsGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCQ1RootSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 298738325;
    static constexpr std::uint16_t VersionMinor = 22;
    static constexpr std::uint32_t EnemyKindCount = 27;
    static constexpr std::uint32_t LevelCount = 6;
    static constexpr std::uint32_t SkinCount = 3;
    static constexpr std::uint32_t CompletionWeightCount = 11;
    static constexpr float DefaultDistance = 100.0f;

    // The hero a legacy hero hook stands for.
    enum class oEHero
    {
        First,
        Second,
        Dog,
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1RootSettingsGo();
    oCQ1RootSettingsGo(const oCQ1RootSettingsGo&) = delete;
    oCQ1RootSettingsGo& operator=(const oCQ1RootSettingsGo&) = delete;
    ~oCQ1RootSettingsGo() override;

    // The base, then every value by position, each only when the stored
    // minor number brings it (see the source for the order).
    bool Serialize(oISerializer& a_rSerializer) override;
    // Resolves textures, sentences, credits and items, links the game-object
    // pointers and becomes the root game state's root settings.
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // The holder goes first (the root state leaves while the object is
    // still registered): it is forgotten, not told at unregistration.
    void ForgetHolder(const oIQ1RootSettingsHolder* a_pHolder)
    {
        if (m_pHolder == a_pHolder)
            m_pHolder = nullptr;
    }

    // --- Queries ---------------------------------------------------------
    // The current difficulty is the current game scene's (Medium without
    // one); the forms with a difficulty take it as given.
    static std::int32_t GetCurrentDifficulty();
    std::int32_t GetEnemyLimit(std::int32_t a_iDifficulty) const;
    std::int32_t GetEnemyLimit() const { return GetEnemyLimit(GetCurrentDifficulty()); }
    float GetHeroFactor(std::int32_t a_iDifficulty) const;
    float GetHeroFactor() const { return GetHeroFactor(GetCurrentDifficulty()); }
    std::int32_t GetDifficulty3(std::int32_t a_iDifficulty) const;
    // Difficulty4 is the heroes' gauge drain factor (oSetQ1GaugeDrain).
    float GetDifficulty4(std::int32_t a_iDifficulty) const;
    float GetDifficulty5(std::int32_t a_iDifficulty) const;
    float GetDifficulty6(std::int32_t a_iDifficulty) const;
    float GetDifficulty7(std::int32_t a_iDifficulty) const;
    std::int32_t GetDifficulty3() const { return GetDifficulty3(GetCurrentDifficulty()); }
    float GetDifficulty4() const { return GetDifficulty4(GetCurrentDifficulty()); }
    float GetDifficulty5() const { return GetDifficulty5(GetCurrentDifficulty()); }
    float GetDifficulty6() const { return GetDifficulty6(GetCurrentDifficulty()); }
    float GetDifficulty7() const { return GetDifficulty7(GetCurrentDifficulty()); }
    // False for a kind outside 0 to 26.
    bool IsLimitedEnemyKind(std::int32_t a_iKind) const;
    // True only at Extreme, for a listed kind (false outside 0 to 26).
    bool IsExtremeOnlyEnemyKind(std::int32_t a_iKind, std::int32_t a_iDifficulty) const;
    bool IsExtremeOnlyEnemyKind(std::int32_t a_iKind) const
    {
        return IsExtremeOnlyEnemyKind(a_iKind, GetCurrentDifficulty());
    }
    // The linked settings object of the kind's entry, else the default
    // enemy settings' (also for a kind outside 0 to 26), else null.
    oCGameObject* GetEnemySettings(std::int32_t a_iKind) const;
    oCGameObject* GetHeroSettings(oEHero a_eHero) const;
    oCGameObject* GetShadowSpotSettings() const { return m_pShadowSpotSettings.GetTarget(); }
    oCGameObject* GetLightSettings() const { return m_pLightSettings.GetTarget(); }
    // Levels count from 1 to 6, challenges from 0 to 2; outside them null
    // and false.
    const oCLocalSentence* GetLevelChallengeName(std::int32_t a_iLevel, std::int32_t a_iChallenge) const;
    bool IsMarkedLevelChallenge(std::int32_t a_iLevel, std::int32_t a_iChallenge) const;
    // The entry of a profile; DefaultDistance for a profile outside 0 to 9.
    float GetBonusDistance(std::int32_t a_iProfile) const;
    float GetViewDistance(std::int32_t a_iProfile) const;
    float GetBonusDistance() const { return GetBonusDistance(oGetQ1PerformanceProfile()); }
    float GetViewDistance() const { return GetViewDistance(oGetQ1PerformanceProfile()); }
    // The first extra material item in list order whose resolved geometry
    // is this one (null: none, or a null geometry).
    oCQ1RemasterExtraMaterialItemDesc* FindExtraMaterial(const oCGeometry* a_pGeometry);
    // Null level: the default loading picture. Otherwise the loading picture
    // of the first loading-level item whose level is not empty and equals
    // the level (category and path), else the default.
    const oCTResourceRef<oCTexture>& GetLoadingPicture(const oCResourceRef* a_pLevel) const;
    // The in-game menu picture of the first loading-level item whose level
    // is loaded in the current game scene, else the default one.
    const oCTResourceRef<oCTexture>& GetCurrentMenuPicture() const;
    // A skin item of the three; outside 0 to 2 an item of empty references.
    const oCQ1SkinItemDesc& GetSkin(std::int32_t a_iIndex) const;
    // Enemy kind names, "NB" for 27, empty otherwise.
    static const char* GetEnemyKindName(std::int32_t a_iKind);

    // --- Values (in stored order where it matters) ------------------------
    oCGameCredits m_oCredits;
    oCTResourceRef<oCTexture> m_rTexture1;
    oCTResourceRef<oCTexture> m_rTexture2;
    oCTResourceRef<oCTexture> m_rTexture3;
    oCTResourceRef<oCTexture> m_rTexture4;
    oCLocalSentence m_aoSentences[7];
    oCTGoPtrImpl<oCGameObject> m_pHeroSettings1;
    oCTGoPtrImpl<oCGameObject> m_pHeroSettings2;
    oCTGoPtrImpl<oCGameObject> m_pDogSettings;
    oCTGoPtrImpl<oCGameObject> m_pShadowSpotSettings;
    oCTGoPtrImpl<oCGameObject> m_pLightSettings;
    oCTVector<oCQ1LoadingLevelItemDesc> m_vLoadingLevelItems;
    oCQ1SkinItemDesc m_aoSkinItems[SkinCount];
    oCTVector<oCQ1RemasterExtraMaterialItemDesc> m_vExtraMaterialItems;
    oCTGoPtrImpl<oCGameObject> m_pDefaultEnemySettings;
    oCTGoPtrImpl<oCGameObject> m_apEnemySettingsByKind[EnemyKindCount];
    oCQ1DifficultyValue m_oDifficulty1;
    bool m_abLimitedEnemyKinds[EnemyKindCount] = {};
    oCQ1DifficultyValue m_oDifficulty2;
    oCQ1DifficultyValue m_oDifficulty3;
    oCQ1DifficultyValue m_oDifficulty4;
    bool m_abExtremeOnlyEnemyKinds[EnemyKindCount] = {};
    oCQ1DifficultyValue m_oDifficulty5;
    oCQ1DifficultyValue m_oDifficulty6;
    oCQ1DifficultyValue m_oDifficulty7;
    oCQ1LevelChallengeNames m_aoLevelChallengeNames[LevelCount];
    float m_fAutoSaveInterval = 20.0f;
    float m_fHeroFactorInterval = 0.1f;
    float m_fScaleA1 = 1.0f;
    float m_fScaleA2 = 2.0f;
    float m_fScaleB1 = 1.0f;
    float m_fScaleB2 = 2.0f;
    float m_afCompletionWeights[CompletionWeightCount];
    oCFloatPerformanceProfileValue m_oBonusDistance;
    oCFloatPerformanceProfileValue m_oViewDistance;

private:
    // Every game-object pointer: the five single ones, the default enemy
    // settings and the 27 by kind.
    template <class F> void ForEachPointer(F&& a_fn);
    oIQ1RootSettingsHolder* FindHolder() const;

    oIQ1RootSettingsHolder* m_pHolder = nullptr;
};
