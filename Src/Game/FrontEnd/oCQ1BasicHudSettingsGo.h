#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"
#include "Game/World/oQ1DataDescriptions.h"

#include <cstdint>

// The HUD's data, an object of the HUD's UI level: textures, localised
// texts, colours, timings, the skins' HUD pictures and the combo pictures
// per level. Its members have no reflected names: it is stored only through
// its own Serialize, by position, each value from the stored minor number
// that brought it (values older files carried and later ones dropped are
// read and forgotten). While registered it holds the resources of its
// references and texts.
class oCQ1BasicHudSettingsGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCQ1BasicHudSettingsGo);

public:
    static constexpr std::uint32_t ClassId = 0x116cb0bb;
    static constexpr std::uint16_t VersionMinor = 25;
    static constexpr std::uint32_t SkinCount = 3;
    static constexpr std::uint32_t TextureCount = 15;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1BasicHudSettingsGo();
    oCQ1BasicHudSettingsGo(const oCQ1BasicHudSettingsGo&) = delete;
    oCQ1BasicHudSettingsGo& operator=(const oCQ1BasicHudSettingsGo&) = delete;

    // The game object, then the values in stored order (see the source).
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base, then every non-empty texture, the four texts, the skins'
    // and the combo items' pictures are resolved.
    void GameRegister() override;
    // Everything GameRegister holds is released, then the base.
    void GameUnregister() override;

    // The picture of an index (0 to 9) of a level's combo item; a level
    // beyond the list takes item 0. An empty reference for an index outside
    // 0 to 9 or without items.
    const oCTResourceRef<oCTexture>& GetComboPicture(std::int32_t a_iLevel, std::int32_t a_iIndex) const;
    // A skin of the three; outside 0 to 2 an item of empty references.
    const oCQ1HudSkinItemDesc& GetHudSkin(std::int32_t a_iIndex) const;

    std::uint32_t m_uCount1 = 12;
    oCTResourceRef<oCTexture> m_rTexture1;
    oCTResourceRef<oCTexture> m_rTexture2;
    oCTResourceRef<oCTexture> m_rTexture3;
    oCTResourceRef<oCTexture> m_rTexture4;
    oCTResourceRef<oCTexture> m_rTexture5;
    oCTResourceRef<oCTexture> m_rTexture6;
    float m_fScale1 = 1.0f;
    float m_fScale2 = 1.0f;
    float m_fScale3 = 1.0f;
    float m_fScale4 = 1.0f;
    float m_fValue1 = 0.5f;
    float m_fValue2 = 0.5f;
    float m_fValue3 = 0.5f;
    std::uint32_t m_uCount2 = 30;
    oCTVector<oCQ1ComboLevelItemDesc> m_vComboLevelItems;
    oCFloatRamp m_oRamp;
    float m_fTime1 = 2.0f;
    float m_fTime2 = 3.0f;
    float m_fTime3 = 0.5f;
    float m_fTime4 = 15.0f;
    float m_fTime5 = 3.0f;
    oCLocalSentence m_oText1;
    oCLocalSentence m_oText2;
    oCLocalSentence m_oText3;
    oCLocalSentence m_oText4;
    oCString m_sText1;
    oCString m_sText2;
    oCString m_sText3;
    oCColor m_oColor1 = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    oCColor m_oColor2 = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    oCColor m_oColor3 = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    oCColor m_oColor4 = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    oCTResourceRef<oCTexture> m_rTexture7;
    oCTResourceRef<oCTexture> m_rTexture8;
    oCTResourceRef<oCTexture> m_rTexture9;
    oCTResourceRef<oCTexture> m_rTexture10;
    oCTResourceRef<oCTexture> m_rTexture11;
    oCTResourceRef<oCTexture> m_rTexture12;
    oCTResourceRef<oCTexture> m_rTexture13;
    oCTResourceRef<oCTexture> m_rTexture14;
    oCTResourceRef<oCTexture> m_rTexture15;
    oCQ1HudSkinItemDesc m_aHudSkins[SkinCount];

private:
    template <class F> void ForEachTexture(F&& a_fn);
    template <class F> void ForEachText(F&& a_fn);
};
