/*
 * Checks how the HUD settings object is stored and what it answers: reading at old and current
 * stored versions, writing, files, defaults, lookups and registration. One table, HudFormat,
 * drives the storage tests. HudValuesOfVersion turns it into the items a stream of a given minor
 * would hold, and ExpectFieldsOfVersion turns the same table into what the object must hold after
 * reading them. A field's index in that table also decides its test value, so both sides agree
 * without sharing any other state. The remaining tests work on objects they fill by hand.
 */
#include "Game/FrontEnd/oCQ1BasicHudSettingsGo.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/oCTapeSerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
using C = oCQ1BasicHudSettingsGo;

// One stored value of the HUD settings, as the format gives it: its kind,
// the first and last stored minor numbers that hold it, and the member it
// fills (none for a value older files carry and nothing keeps).
struct oSHudField
{
    // The first three members are filled by position in the braces below, so their order must stay
    // as it is.
    char m_cKind; // f float, u unsigned, s string, c colour, t texture, l sentence, r ramp, k skins, v combos
    std::uint32_t m_uFrom;
    std::uint32_t m_uTo;
    // At most one of these six pointers is set per entry. An entry with none still puts items on
    // the tape, but the per-field checks pass over it.
    float C::*m_pFloat = nullptr;
    std::uint32_t C::*m_pUInt = nullptr;
    oCString C::*m_pString = nullptr;
    oCColor C::*m_pColor = nullptr;
    oCTResourceRef<oCTexture> C::*m_pTexture = nullptr;
    oCLocalSentence C::*m_pSentence = nullptr;
};

// As an upper bound this never excludes a minor, since no 32-bit value is greater.
constexpr std::uint32_t kAlways = 0xFFFFFFFFu;

// The member may be null for a float that is stored but not kept. This is the only builder that
// takes a last minor, because the retired values in the table are floats and ramps, and the ramps
// are written with plain braces.
oSHudField F(std::uint32_t a_uFrom, float C::*a_p, std::uint32_t a_uTo = kAlways)
{
    oSHudField o{'f', a_uFrom, a_uTo};
    o.m_pFloat = a_p;
    return o;
}
oSHudField U(std::uint32_t a_uFrom, std::uint32_t C::*a_p)
{
    oSHudField o{'u', a_uFrom, kAlways};
    o.m_pUInt = a_p;
    return o;
}
oSHudField S(std::uint32_t a_uFrom, oCString C::*a_p)
{
    oSHudField o{'s', a_uFrom, kAlways};
    o.m_pString = a_p;
    return o;
}
oSHudField Col(std::uint32_t a_uFrom, oCColor C::*a_p)
{
    oSHudField o{'c', a_uFrom, kAlways};
    o.m_pColor = a_p;
    return o;
}
oSHudField T(std::uint32_t a_uFrom, oCTResourceRef<oCTexture> C::*a_p)
{
    oSHudField o{'t', a_uFrom, kAlways};
    o.m_pTexture = a_p;
    return o;
}
oSHudField L(std::uint32_t a_uFrom, oCLocalSentence C::*a_p)
{
    oSHudField o{'l', a_uFrom, kAlways};
    o.m_pSentence = a_p;
    return o;
}

// The stored order of the HUD settings, typed from the format's table.
const std::vector<oSHudField>& HudFormat()
{
    // The order here is the order on the tape, and each index feeds FieldFloat and FieldText.
    // Inserting an entry shifts the values of all later ones, which is harmless except for the
    // kept ramp: its index 8 is written out in ExpectFieldsOfVersion. A new stored field goes in
    // with the minor that introduces it as its first number.
    static const std::vector<oSHudField> s_vFields = {
        F(1, &C::m_fScale1),  F(1, &C::m_fScale2),  F(1, &C::m_fScale4),
        F(1, nullptr, 13),    F(1, nullptr, 13),    F(1, nullptr, 13),
        F(1, &C::m_fValue3),  F(2, &C::m_fValue1),  {'r', 3, kAlways},
        F(3, &C::m_fTime1),   F(4, &C::m_fTime2),   F(4, &C::m_fTime3),
        F(5, &C::m_fTime4),   {'r', 6, 6},          {'r', 6, 6},
        F(6, nullptr, 6),     F(6, nullptr, 6),     S(7, &C::m_sText1),
        S(7, &C::m_sText2),   Col(8, &C::m_oColor1), Col(8, &C::m_oColor2),
        F(9, &C::m_fScale3),  U(10, &C::m_uCount1), T(11, &C::m_rTexture1),
        T(11, &C::m_rTexture2), T(12, &C::m_rTexture4), T(12, &C::m_rTexture5),
        F(13, &C::m_fTime5),  F(14, &C::m_fValue2), S(14, &C::m_sText3),
        U(15, &C::m_uCount2), T(16, &C::m_rTexture7), T(16, &C::m_rTexture8),
        T(17, &C::m_rTexture9), T(17, &C::m_rTexture10), T(17, &C::m_rTexture11),
        T(17, &C::m_rTexture12), T(18, &C::m_rTexture3), T(18, &C::m_rTexture6),
        L(19, &C::m_oText1),  L(19, &C::m_oText2),  L(20, &C::m_oText3),
        Col(21, &C::m_oColor3), Col(21, &C::m_oColor4), T(22, &C::m_rTexture13),
        T(22, &C::m_rTexture14), T(22, &C::m_rTexture15), {'k', 23, kAlways},
        {'v', 24, kAlways},   L(25, &C::m_oText4),
    };
    return s_vFields;
}

// A tape that answers stored versions as a file's class table: the HUD
// settings at the minor given, every base and record at its own version.
class oCHudTape : public oCTapeSerializer
{
public:
    explicit oCHudTape(std::uint16_t a_uMinor)
    {
        // Walks from the settings class up through its bases until there is none. Only the
        // settings class gets the requested minor, so a test moves that one gate and leaves the
        // base part as the current code writes it.
        for (oIMetaClass* pClass = C::GetStaticMetaClass(); pClass != nullptr; pClass = pClass->GetBase())
            Store(pClass, pClass == C::GetStaticMetaClass() ? &a_uMinor : nullptr);
        // The skin and combo records are not bases of the settings class, so the walk above does
        // not reach them and they are added by hand.
        Store(oCQ1HudSkinItemDesc::GetStaticMetaClass(), nullptr);
        Store(oCQ1ComboLevelItemDesc::GetStaticMetaClass(), nullptr);
        // Comes after the last Store, so that the index covers the whole table.
        UpdateClassIndex();
    }

private:
    void Store(oIMetaClass* a_pClass, const std::uint16_t* a_puMinor)
    {
        // A version packs the major number in the low 16 bits and the minor in the high 16:
        // 0x190001 is major 1, minor 25.
        const std::uint32_t uVersion = a_pClass->GetVersion();
        oSClassInfo oInfo;
        oInfo.m_uId = a_pClass->GetId();
        oInfo.m_uVersionMaj = std::uint16_t(uVersion & 0xFFFFu);
        oInfo.m_uVersionMin = a_puMinor ? *a_puMinor : std::uint16_t(uVersion >> 16);
        m_vClassTable.Add(oInfo);
    }
};

// Runs a write on an empty tape and returns what it recorded, so that a type's own Serialize
// decides its items and no layout is repeated here. The check is an EXPECT because an ASSERT
// cannot return from a function with a result. Inside, the template parameter F hides the builder
// F above.
template <class F> std::vector<oCTapeSerializer::oSItem> ItemsOf(F&& a_fnWrite)
{
    oCTapeSerializer oTape;
    EXPECT_TRUE(a_fnWrite(oTape));
    return oTape.m_vTape;
}

// Whole numbers from 100 up, and the quarters added for colours, are exact in a float, so the
// tests can compare with plain equality. They also stay clear of the float defaults, which are all
// 15 or less.
float FieldFloat(std::size_t a_uOrder) { return 100.0f + float(a_uOrder); }
std::string FieldText(std::size_t a_uOrder) { return "value " + std::to_string(a_uOrder); }

// The bytes a file of stored minor a_uMinor holds after the game-object
// part, built from the format with a distinct value per field.
std::vector<oCTapeSerializer::oSItem> HudValuesOfVersion(std::uint32_t a_uMinor)
{
    std::vector<oCTapeSerializer::oSItem> vItems;
    const auto Append = [&vItems](const std::vector<oCTapeSerializer::oSItem>& a_rv) {
        vItems.insert(vItems.end(), a_rv.begin(), a_rv.end());
    };
    const std::vector<oSHudField>& rFormat = HudFormat();
    // The index counts skipped fields too, so a field has the same value in every minor: m_fTime5
    // is entry 27 and holds 127 whether or not the retired entries before it are stored.
    for (std::size_t i = 0; i < rFormat.size(); ++i)
    {
        const oSHudField& r = rFormat[i];
        // Both ends are inclusive. Minor 1 passes the first seven floats only; minor 6 passes the
        // two extra ramps and two extra floats, which minor 7 leaves out again.
        if (a_uMinor < r.m_uFrom || a_uMinor > r.m_uTo)
            continue;
        const float fValue = FieldFloat(i);
        switch (r.m_cKind)
        {
        case 'f': vItems.push_back(oCTapeSerializer::MakeFloat(fValue)); break;
        case 'u': vItems.push_back(oCTapeSerializer::MakeUInt32(std::uint32_t(i))); break;
        case 's': vItems.push_back(oCTapeSerializer::MakeString(FieldText(i).c_str())); break;
        // Four floats a quarter apart, alpha last: entry 19 gives 119, 119.25, 119.5 and 119.75. A
        // swapped or shifted component therefore shows.
        case 'c':
            for (float fPart : {fValue, fValue + 0.25f, fValue + 0.5f, fValue + 0.75f})
                vItems.push_back(oCTapeSerializer::MakeFloat(fPart));
            break;
        // A reference takes two strings, and the second is the path that ExpectFieldsOfVersion
        // compares.
        case 't':
            vItems.push_back(oCTapeSerializer::MakeString("Textures"));
            vItems.push_back(oCTapeSerializer::MakeString(FieldText(i).c_str()));
            break;
        case 'l':
            Append(ItemsOf([&](oISerializer& a_rTape) {
                oCLocalSentence oSentence;
                oSentence.Set(oSStringRef("Texts"), oSStringRef(FieldText(i)));
                return oSentence.Serialize(a_rTape);
            }));
            break;
        // Both keys have the same value, so one number identifies the ramp. Minor 6 stores three
        // ramps, valued 108, 113 and 114, and only the first may end up in m_oRamp.
        case 'r':
            Append(ItemsOf([&](oISerializer& a_rTape) {
                oCFloatRamp oRamp;
                oRamp.SetKey(0.0f, fValue);
                oRamp.SetKey(1.0f, fValue);
                oRamp.SetRange(0.0f, 1.0f);
                return oRamp.Serialize(a_rTape);
            }));
            break;
        case 'k':
            // The tape holds embedded objects as marks; their contents come
            // back through files below.
            Append(ItemsOf([&](oISerializer& a_rTape) {
                oCQ1HudSkinItemDesc aSkins[3];
                return oTSerializeArray(a_rTape, aSkins, nullptr);
            }));
            break;
        // Two items, matching the count ExpectFieldsOfVersion asks for from minor 24 on.
        case 'v':
            Append(ItemsOf([&](oISerializer& a_rTape) {
                oCTVector<oCQ1ComboLevelItemDesc> vItemsOut;
                vItemsOut.Add(oCQ1ComboLevelItemDesc());
                vItemsOut.Add(oCQ1ComboLevelItemDesc());
                vItemsOut[1].m_arPictures[3].Set(oSStringRef("Textures"), oSStringRef("combo"));
                return oTSerializeVector(a_rTape, vItemsOut, nullptr);
            }));
            break;
        }
    }
    return vItems;
}

// The game-object part a fresh object stores first.
std::vector<oCTapeSerializer::oSItem> GameObjectPart()
{
    C oFresh;
    // The qualified name calls the base version directly, not the override, so none of the
    // settings' own fields are recorded.
    return ItemsOf([&](oISerializer& a_rTape) { return oFresh.oIImmaterialGo::Serialize(a_rTape); });
}

// Whether every member of the format holds the value of its field (when
// the stored minor brings it) or the fresh object's default.
void ExpectFieldsOfVersion(const C& a_rRead, std::uint32_t a_uMinor)
{
    const C oFresh;
    const std::vector<oSHudField>& rFormat = HudFormat();
    for (std::size_t i = 0; i < rFormat.size(); ++i)
    {
        const oSHudField& r = rFormat[i];
        // The same gate as in HudValuesOfVersion; the two must change together.
        const bool bStored = a_uMinor >= r.m_uFrom && a_uMinor <= r.m_uTo;
        // The trace counts fields from 1 while the values count from 0: "field 28" is entry 27,
        // whose value is 127.
        SCOPED_TRACE(testing::Message() << "minor " << a_uMinor << ", field " << i + 1);
        if (r.m_pFloat)
            EXPECT_EQ(a_rRead.*r.m_pFloat, bStored ? FieldFloat(i) : oFresh.*r.m_pFloat);
        if (r.m_pUInt)
            EXPECT_EQ(a_rRead.*r.m_pUInt, bStored ? std::uint32_t(i) : oFresh.*r.m_pUInt);
        if (r.m_pString)
            EXPECT_EQ(std::string((a_rRead.*r.m_pString).GetText()), bStored ? FieldText(i) : "");
        // Only alpha is compared here; the other components are covered by the item-by-item
        // comparison in the writer test.
        if (r.m_pColor)
            EXPECT_EQ((a_rRead.*r.m_pColor).m_fA, bStored ? FieldFloat(i) + 0.75f : 1.0f);
        if (r.m_pTexture)
            EXPECT_EQ(std::string((a_rRead.*r.m_pTexture).GetPath().GetText()), bStored ? FieldText(i) : "");
        if (r.m_pSentence)
            EXPECT_EQ(std::string((a_rRead.*r.m_pSentence).GetPath().GetText()), bStored ? FieldText(i) : "");
    }
    // The kept ramp has no member pointer in the table, so it is checked apart. Stored, it is flat
    // at 108; by default it rises from 0 to 1, which is why both ends are looked at.
    const bool bRamp = a_uMinor >= 3;
    EXPECT_EQ(a_rRead.m_oRamp.Evaluate(0.0f), bRamp ? FieldFloat(8) : 0.0f);
    EXPECT_EQ(a_rRead.m_oRamp.Evaluate(1.0f), bRamp ? FieldFloat(8) : 1.0f);
    EXPECT_EQ(a_rRead.m_oRamp.GetXMax(), 1.0f);
    EXPECT_EQ(a_rRead.m_vComboLevelItems.Count(), a_uMinor >= 24 ? 2u : 0u);
}
} // namespace

// Streams of the stored minors 0 (the game-object part only), 6 (two ramps
// and two floats read and dropped), 13 (the last with the three dropped
// floats), 14 and 25 read their fields at their gates; every other member
// keeps its default, and the whole stream is read.
TEST(oCQ1BasicHudSettingsGo, EachStoredVersionReadsItsFieldsAndDropsTheObsoleteOnes)
{
    // The minors sit on both sides of the gates where something is dropped: 5, 6 and 7 around the
    // values only minor 6 has, 13 and 14 around the end of the three old floats.
    for (std::uint16_t uMinor : {0, 1, 2, 5, 6, 7, 13, 14, 22, 23, 24, 25})
    {
        oCHudTape oTape(uMinor);
        oTape.m_vTape = GameObjectPart();
        const std::vector<oCTapeSerializer::oSItem> vValues = HudValuesOfVersion(uMinor);
        oTape.m_vTape.insert(oTape.m_vTape.end(), vValues.begin(), vValues.end());
        oTape.StartReading();
        C oRead;
        ASSERT_TRUE(oRead.Serialize(oTape)) << uMinor;
        // A successful read alone would not show leftover items; a retired value that was not
        // consumed would leave the position short of the end.
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size()) << uMinor;
        ExpectFieldsOfVersion(oRead, uMinor);
        // Minor 0 has no settings value of its own, so the item removed below would belong to the
        // game-object part.
        if (uMinor == 0)
            continue;
        // One value less fails the read.
        oTape.m_vTape.pop_back();
        // The tape was read to its end above, so it has to be started again before the shortened
        // read.
        oTape.StartReading();
        C oShort;
        EXPECT_FALSE(oShort.Serialize(oTape)) << uMinor;
    }
}

// The writer stores every current field in the format's order and no
// obsolete one; text and binary files give the values back.
TEST(oCQ1BasicHudSettingsGo, TheWriterStoresTheCurrentFormatAndFilesGiveItBack)
{
    oCHudTape oTape(C::VersionMinor);
    oTape.m_vTape = GameObjectPart();
    const std::vector<oCTapeSerializer::oSItem> vValues = HudValuesOfVersion(C::VersionMinor);
    oTape.m_vTape.insert(oTape.m_vTape.end(), vValues.begin(), vValues.end());
    oTape.StartReading();
    auto* pFilled = oTCreateSerializable<C>();
    ASSERT_TRUE(pFilled->Serialize(oTape));
    oCTapeSerializer oWriter;
    ASSERT_TRUE(pFilled->Serialize(oWriter));
    // An ASSERT, since the loop below indexes both tapes by the writer's size.
    ASSERT_EQ(oWriter.m_vTape.size(), oTape.m_vTape.size());
    for (std::size_t i = 0; i < oWriter.m_vTape.size(); ++i)
    {
        EXPECT_EQ(oWriter.m_vTape[i].m_eKind, oTape.m_vTape[i].m_eKind) << i;
        EXPECT_EQ(oWriter.m_vTape[i].m_dValue, oTape.m_vTape[i].m_dValue) << i;
        EXPECT_EQ(oWriter.m_vTape[i].m_sText, oTape.m_vTape[i].m_sText) << i;
    }
    // Set by hand because the tape carries only marks for embedded objects, so what was read from
    // it has no such contents. The files must carry them.
    pFilled->m_aHudSkins[2].m_rBorderPic.Set(oSStringRef("Textures"), oSStringRef("border"));
    pFilled->m_vComboLevelItems[1].m_arPictures[3].Set(oSStringRef("Textures"), oSStringRef("combo"));
    const auto ExpectEmbedded = [](const C& a_rRead) {
        EXPECT_STREQ(a_rRead.GetHudSkin(2).m_rBorderPic.GetPath().GetText(), "border");
        EXPECT_STREQ(a_rRead.GetComboPicture(1, 3).GetPath().GetText(), "combo");
    };
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(pFilled, vBytes));
    auto* pFromBinary = oTCreateSerializable<C>();
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pFromBinary));
    ExpectFieldsOfVersion(*pFromBinary, C::VersionMinor);
    ExpectEmbedded(*pFromBinary);
    oCString sText;
    ASSERT_TRUE(SaveToText(pFilled, sText));
    // The version in the text header is major 1, minor 25, so this string changes whenever the
    // stored minor does.
    EXPECT_NE(std::string(sText.GetText()).find("oCQ1BasicHudSettingsGo[292335803](1.25)"), std::string::npos);
    auto* pFromText = oTCreateSerializable<C>();
    ASSERT_TRUE(LoadFromText(sText, pFromText));
    ExpectFieldsOfVersion(*pFromText, C::VersionMinor);
    ExpectEmbedded(*pFromText);
    for (C* pObject : {pFilled, pFromBinary, pFromText})
        oDestroySerializable(pObject);
}

TEST(oCQ1BasicHudSettingsGo, AFreshObjectHoldsItsDefaults)
{
    const C oHud;
    EXPECT_EQ(oHud.m_uCount1, 12u);
    EXPECT_EQ(oHud.m_uCount2, 30u);
    for (float fScale : {oHud.m_fScale1, oHud.m_fScale2, oHud.m_fScale3, oHud.m_fScale4})
        EXPECT_EQ(fScale, 1.0f);
    for (float fValue : {oHud.m_fValue1, oHud.m_fValue2, oHud.m_fValue3})
        EXPECT_EQ(fValue, 0.5f);
    EXPECT_EQ(oHud.m_fTime1, 2.0f);
    EXPECT_EQ(oHud.m_fTime2, 3.0f);
    EXPECT_EQ(oHud.m_fTime3, 0.5f);
    EXPECT_EQ(oHud.m_fTime4, 15.0f);
    EXPECT_EQ(oHud.m_fTime5, 3.0f);
    EXPECT_EQ(oHud.m_oRamp.GetKeyCount(), 2u);
    // With two keys and a range of 0 to 1, this shows the default ramp returns its input.
    EXPECT_EQ(oHud.m_oRamp.Evaluate(0.25f), 0.25f);
    EXPECT_EQ(oHud.m_oRamp.GetXMin(), 0.0f);
    EXPECT_EQ(oHud.m_oRamp.GetXMax(), 1.0f);
    EXPECT_EQ(oHud.m_oColor4.m_fG, 1.0f);
    EXPECT_TRUE(oHud.m_rTexture15.IsEmpty());
    EXPECT_STREQ(C::GetStaticMetaClass()->GetLabel().GetText(), "Korvel1 basic HUD settings");
    // 0x19 is 25 in the high half, over major 1 in the low half. A minor of 26 would make this
    // 0x1A0001.
    EXPECT_EQ(C::GetStaticMetaClass()->GetVersion(), 0x190001u);
}

// The combo item of a level beyond the list is item 0; indices outside 0
// to 9 and skins outside 0 to 2 answer empty references.
TEST(oCQ1BasicHudSettingsGo, ComboPicturesAndSkinsAnswerEmptyOutsideTheirTables)
{
    C oHud;
    EXPECT_TRUE(oHud.GetComboPicture(0, 0).IsEmpty()) << "no items";
    // Each path spells its own place, item times ten plus picture, so "39" can only be item 3,
    // picture 9.
    for (std::uint32_t uItem = 0; uItem < 4; ++uItem)
    {
        oHud.m_vComboLevelItems.Add(oCQ1ComboLevelItemDesc());
        for (std::uint32_t uPicture = 0; uPicture < 10; ++uPicture)
            oHud.m_vComboLevelItems[uItem].m_arPictures[uPicture].Set(
                oSStringRef("Textures"), oSStringRef(std::to_string(uItem * 10 + uPicture)));
    }
    // With four items, levels 7, 4 and -1 all fall back to item 0, giving "2", "5" and "1"; level
    // 4 is the first one past the end. A bad picture index gives an empty path even when the level
    // is valid, and no fallback applies to it.
    const struct
    {
        std::int32_t m_iLevel;
        std::int32_t m_iIndex;
        const char* m_pPath;
    } aCases[] = {{7, 2, "2"}, {3, 9, "39"}, {1, 0, "10"}, {4, 5, "5"}, {-1, 1, "1"}, {2, 10, ""}, {2, -1, ""},
                  {7, 1 << 30, ""}};
    for (const auto& rCase : aCases)
        EXPECT_STREQ(oHud.GetComboPicture(rCase.m_iLevel, rCase.m_iIndex).GetPath().GetText(), rCase.m_pPath)
            << rCase.m_iLevel << " " << rCase.m_iIndex;
    // All three skins are filled, so an empty answer below cannot have come from any of them.
    for (oCQ1HudSkinItemDesc& rSkin : oHud.m_aHudSkins)
        rSkin.m_rTorvikPic.Set(oSStringRef("Textures"), oSStringRef("skin"));
    // Comparing addresses shows that the element itself is returned, not a copy.
    EXPECT_EQ(&oHud.GetHudSkin(2), &oHud.m_aHudSkins[2]);
    for (std::int32_t iIndex : {3, -1, 1 << 30})
        EXPECT_TRUE(oHud.GetHudSkin(iIndex).m_rTorvikPic.IsEmpty()) << iIndex;
}

// Registered, the object holds the resources of its references (a texture
// that is not found still gets the library's resource); unregistered it
// holds none.
TEST(oCQ1BasicHudSettingsGo, RegistrationHoldsTheTexturesAndLeavingReleasesThem)
{
    // The manager is reached through a shared Get, so the test starts it here and releases
    // everything at its end.
    oSResourceManager::Get().Start();
    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    ASSERT_NE(pLevel, nullptr);
    auto* pHud = oTCreateSerializable<C>();
    pHud->m_rTexture15.Set(oSStringRef("Textures"), oSStringRef("Hud\\Missing.png"));
    pHud->m_aHudSkins[1].m_rBorderPic.Set(oSStringRef("Textures"), oSStringRef("Hud\\Border.png"));
    pHud->m_vComboLevelItems.Add(oCQ1ComboLevelItemDesc());
    pHud->m_vComboLevelItems[0].m_arPictures[9].Set(oSStringRef("Textures"), oSStringRef("Hud\\Combo.png"));
    pLevel->m_oLevel.AddObject(pHud);
    // The references are checked only after this pass, which follows adding the object to the
    // level.
    oScene.RunPostRegisterPass();
    const bool bHeld = pHud->m_rTexture15.GetResource() != nullptr;
    EXPECT_TRUE(bHeld);
    // Compared with bHeld and not with true, so the embedded references must behave like the
    // direct one.
    EXPECT_EQ(pHud->m_aHudSkins[1].m_rBorderPic.GetResource() != nullptr, bHeld);
    EXPECT_EQ(pHud->m_vComboLevelItems[0].m_arPictures[9].GetResource() != nullptr, bHeld);
    EXPECT_EQ(pHud->m_rTexture1.GetResource(), nullptr) << "an empty reference holds nothing";
    // Removing the object does not destroy it: its references are still read below, and the test
    // then destroys it itself before the levels are unloaded.
    pLevel->m_oLevel.RemoveObject(pHud);
    EXPECT_EQ(pHud->m_rTexture15.GetResource(), nullptr);
    EXPECT_EQ(pHud->m_aHudSkins[1].m_rBorderPic.GetResource(), nullptr);
    EXPECT_EQ(pHud->m_vComboLevelItems[0].m_arPictures[9].GetResource(), nullptr);
    oDestroySerializable(pHud);
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
    oSResourceManager::Get().ReleaseEverything();
}
