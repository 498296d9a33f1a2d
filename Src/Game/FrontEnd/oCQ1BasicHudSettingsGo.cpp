/*
 * Stores the HUD settings as a bare sequence of values and keeps the textures and texts they refer
 * to resolved while the object is registered. Serialize fills the members, with the stored minor
 * number deciding which steps run. GameRegister then resolves what those members refer to, and
 * GameUnregister releases the same set through the same two member lists and loops. The two
 * getters hand out references into the skin and combo data, or to a shared empty object when there
 * is nothing to give.
 */
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1BasicHudSettingsGo, oCQ1BasicHudSettingsGo::ClassId, oIImmaterialGo,
                            oEMetaRoute::Virtual)

void oCQ1BasicHudSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 basic HUD settings"));
    // The version checks in Serialize compare against this minor number, so a value added there
    // needs a higher number and a From step of its own.
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1BasicHudSettingsGo::oCQ1BasicHudSettingsGo()
{
    // This ramp, with its keys at (0, 0) and (1, 1), is what remains after loading data older than
    // minor 3, which carries none.
    m_oRamp.SetKey(0.0f, 0.0f);
    m_oRamp.SetKey(1.0f, 1.0f);
    m_oRamp.SetRange(0.0f, 1.0f);
}

// Registering and unregistering both walk this hand-written list. A texture member left out of it
// would be neither resolved nor released.
template <class F> void oCQ1BasicHudSettingsGo::ForEachTexture(F&& a_fn)
{
    for (oCTResourceRef<oCTexture>* pTexture :
         {&m_rTexture1, &m_rTexture2, &m_rTexture3, &m_rTexture4, &m_rTexture5, &m_rTexture6, &m_rTexture7,
          &m_rTexture8, &m_rTexture9, &m_rTexture10, &m_rTexture11, &m_rTexture12, &m_rTexture13, &m_rTexture14,
          &m_rTexture15})
        a_fn(*pTexture);
}

template <class F> void oCQ1BasicHudSettingsGo::ForEachText(F&& a_fn)
{
    for (oCLocalSentence* pText : {&m_oText1, &m_oText2, &m_oText3, &m_oText4})
        a_fn(*pText);
}

// Data has no names or markers, so the order of the steps is the format: moving one shifts every
// value after it. A new object loaded from minor 6 runs the steps up to 6 and keeps its
// constructed values for the rest. After a failure the remaining steps are skipped, but members
// already read keep their new values.
bool oCQ1BasicHudSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // A value is written always and read from the minor number that brought
    // it; values of a range of old versions are read and dropped, never
    // written.
    const auto From = [&](std::uint32_t a_uFirst) { return bWriting || v >= a_uFirst; };
    // False when writing, which matches reading back at minor 25: that lies outside both dropped
    // ranges, 1 to 13 and 6 alone.
    const auto Only = [&](std::uint32_t a_uFirst, std::uint32_t a_uLast) {
        return !bWriting && v >= a_uFirst && v <= a_uLast;
    };
    const auto Float = [&s](float& a_rValue) { return s.SerializeFloat(&a_rValue, nullptr); };
    const auto Color = [&s](oCColor& a_rColor) {
        return s.SerializeFloat(&a_rColor.m_fR, nullptr) && s.SerializeFloat(&a_rColor.m_fG, nullptr) &&
               s.SerializeFloat(&a_rColor.m_fB, nullptr) && s.SerializeFloat(&a_rColor.m_fA, nullptr);
    };
    const auto Text = [&s](oCString& a_rText) { return s.SerializeString(&a_rText, nullptr); };
    const auto Texture = [&s](oCTResourceRef<oCTexture>& a_rRef) { return a_rRef.Serialize(s); };
    const auto Sentence = [&s](oCLocalSentence& a_rSentence) { return a_rSentence.Serialize(s); };
    float fDropped = 0.0f;
    oCFloatRamp oDropped;

    bool bOk = true;
    if (From(1))
        bOk = Float(m_fScale1) && Float(m_fScale2) && Float(m_fScale4);
    // These three floats sit between m_fScale4 and m_fValue3 in minors 1 to 13. They must still be
    // consumed, or m_fValue3 would take the first of them.
    if (bOk && Only(1, 13))
        bOk = Float(fDropped) && Float(fDropped) && Float(fDropped);
    if (bOk && From(1))
        bOk = Float(m_fValue3);
    if (bOk && From(2))
        bOk = Float(m_fValue1);
    if (bOk && From(3))
        bOk = m_oRamp.Serialize(s) && Float(m_fTime1);
    if (bOk && From(4))
        bOk = Float(m_fTime2) && Float(m_fTime3);
    if (bOk && From(5))
        bOk = Float(m_fTime4);
    if (bOk && Only(6, 6))
        bOk = oDropped.Serialize(s) && oDropped.Serialize(s) && Float(fDropped) && Float(fDropped);
    if (bOk && From(7))
        bOk = Text(m_sText1) && Text(m_sText2);
    if (bOk && From(8))
        bOk = Color(m_oColor1) && Color(m_oColor2);
    if (bOk && From(9))
        bOk = Float(m_fScale3);
    if (bOk && From(10))
        bOk = s.SerializeUInt32(&m_uCount1, nullptr);
    if (bOk && From(11))
        bOk = Texture(m_rTexture1) && Texture(m_rTexture2);
    if (bOk && From(12))
        bOk = Texture(m_rTexture4) && Texture(m_rTexture5);
    if (bOk && From(13))
        bOk = Float(m_fTime5);
    if (bOk && From(14))
        bOk = Float(m_fValue2) && Text(m_sText3);
    if (bOk && From(15))
        bOk = s.SerializeUInt32(&m_uCount2, nullptr);
    if (bOk && From(16))
        bOk = Texture(m_rTexture7) && Texture(m_rTexture8);
    if (bOk && From(17))
        bOk = Texture(m_rTexture9) && Texture(m_rTexture10) && Texture(m_rTexture11) && Texture(m_rTexture12);
    // Steps follow the version that brought a value, not the member's number, so textures 3 and 6
    // come after 7 to 12.
    if (bOk && From(18))
        bOk = Texture(m_rTexture3) && Texture(m_rTexture6);
    if (bOk && From(19))
        bOk = Sentence(m_oText1) && Sentence(m_oText2);
    if (bOk && From(20))
        bOk = Sentence(m_oText3);
    if (bOk && From(21))
        bOk = Color(m_oColor3) && Color(m_oColor4);
    if (bOk && From(22))
        bOk = Texture(m_rTexture13) && Texture(m_rTexture14) && Texture(m_rTexture15);
    if (bOk && From(23))
        bOk = oTSerializeArray(s, m_aHudSkins, nullptr);
    // Data before minor 24 leaves a new object's list empty, and GetComboPicture then returns its
    // empty reference.
    if (bOk && From(24))
        bOk = oTSerializeVector(s, m_vComboLevelItems, nullptr);
    if (bOk && From(25))
        bOk = Sentence(m_oText4);
    return bOk;
}

void oCQ1BasicHudSettingsGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    ForEachTexture([](oCTResourceRef<oCTexture>& a_rTexture) {
        // Skips empty references and those that already have their resource.
        if (!a_rTexture.IsEmpty() && a_rTexture.GetResource() == nullptr)
            a_rTexture.Resolve();
    });
    ForEachText([](oCLocalSentence& a_rText) { a_rText.Resolve(); });
    for (oCQ1HudSkinItemDesc& rSkin : m_aHudSkins)
        rSkin.Resolve();
    for (oCQ1ComboLevelItemDesc& rItem : m_vComboLevelItems)
        rItem.Resolve();
}

// Runs in the reverse order of GameRegister as far as the base goes: the base is registered first
// and unregistered last.
void oCQ1BasicHudSettingsGo::GameUnregister()
{
    ForEachTexture([](oCTResourceRef<oCTexture>& a_rTexture) { a_rTexture.ReleaseResource(); });
    ForEachText([](oCLocalSentence& a_rText) { a_rText.Release(); });
    for (oCQ1HudSkinItemDesc& rSkin : m_aHudSkins)
        rSkin.Release();
    for (oCQ1ComboLevelItemDesc& rItem : m_vComboLevelItems)
        rItem.Release();
    oIImmaterialGo::GameUnregister();
}

const oCTResourceRef<oCTexture>& oCQ1BasicHudSettingsGo::GetComboPicture(std::int32_t a_iLevel,
                                                                         std::int32_t a_iIndex) const
{
    static const oCTResourceRef<oCTexture> s_oNoPicture;
    const std::uint32_t uCount = m_vComboLevelItems.Count();
    // Must come before the lookup, because the fallback to item 0 needs at least one item.
    if (uCount == 0)
        return s_oNoPicture;
    // With 3 items, level 2 uses item 2, while levels 3 and -1 both use item 0.
    const bool bInList = a_iLevel >= 0 && std::uint32_t(a_iLevel) < uCount;
    return m_vComboLevelItems[bInList ? std::uint32_t(a_iLevel) : 0u].GetPicture(a_iIndex);
}

const oCQ1HudSkinItemDesc& oCQ1BasicHudSettingsGo::GetHudSkin(std::int32_t a_iIndex) const
{
    // A static, so the returned reference stays valid after the call.
    static const oCQ1HudSkinItemDesc s_oNoSkin;
    if (a_iIndex < 0 || a_iIndex >= std::int32_t(SkinCount))
        return s_oNoSkin;
    return m_aHudSkins[a_iIndex];
}
