// The platform profile selectors: which entry a profile chooses, what they
// publish, their typed kinds and their stored forms.

#include "../Perception/oGpnQueryTestKit.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/oLocatorStoredForm.h"
#include "Engine/Entities/Action/oCEntityCpntPlatformProfileSelector.h"
#include "Engine/World/GameObjects/Periphery/oPlatformProfile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// Collects the published values in order. The callback is static and gets the object as an untyped
// pointer, so a receiver must be given the address of an oSValues that is still alive.
struct oSValues
{
    std::vector<float> m_vfValues;
    static void On(void* a_pThis, const oCEntityValueUnion& a_rValue)
    {
        static_cast<oSValues*>(a_pThis)->m_vfValues.push_back(a_rValue.AsFloat());
    }
};

// Runs under a profile and puts the one before back.
struct oSProfile
{
    // The old profile is saved in the initialiser, before the body replaces it.
    explicit oSProfile(std::uint32_t a_uProfile) : m_uBefore(oGetCurrentPlatformProfile())
    {
        oSetCurrentPlatformProfile(a_uProfile);
    }
    // Runs on any way out of the scope, including the early return of a failed ASSERT, so a later
    // test does not inherit the profile.
    ~oSProfile() { oSetCurrentPlatformProfile(m_uBefore); }
    std::uint32_t m_uBefore;
};
} // namespace

TEST(oCEntityCpntPlatformProfileSelector, TheFirstEntryWhoseMaskHoldsTheProfileWinsAndOtherProfilesTakeTheDefault)
{
    struct oSCase
    {
        std::vector<std::uint16_t> m_vMasks;
        std::uint32_t m_uProfile;
        std::int32_t m_iChosen;
    };
    // Bit n of a mask stands for profile n: with masks 1 and 2, profile 1 needs bit 1 and finds it
    // in entry 1. When both masks have the bit, entry 0 wins. 0x8000 is bit 15, the last one.
    const oSCase aCases[] = {
        {{}, 1, -1},
        {{0xFFFF}, 1, 0},
        {{0x0001, 0x0002}, 1, 1},
        {{0x0002, 0x0002}, 1, 0},
        {{0x0001}, 1, -1},
        {{0x0001}, 0, 0},
        {{0x8000}, 15, 0},
        // Masks hold 16 profiles: nothing from 16 on, and 32 is not 0.
        {{0xFFFF}, 16, -1},
        {{0xFFFF}, 31, -1},
        {{0x0001}, 32, -1},
        {{0x0002}, 33, -1},
    };
    for (const oSCase& r : aCases)
    {
        oSScene oScene;
        oScene.Template("Pick");
        auto* p = oScene.Add<oCEntityCpntFloatPlatformProfileSelectorSettings>("Pick", "Selector");
        for (std::size_t i = 0; i < r.m_vMasks.size(); ++i)
        {
            oCEntityCpntPlatformProfileSelectorEntrySettings oEntry;
            // Entry i gives i + 1 and the default gives -1, so the published number tells which
            // was taken: entry 1 publishes 2.
            oEntry.m_oValuePicker.m_oDefaultValue.SetFloat(float(i + 1));
            oEntry.m_oProfiles.SetMask(r.m_vMasks[i]);
            p->m_vEntries.Add(oEntry);
        }
        p->m_oDefaultValuePicker.m_oDefaultValue.SetFloat(-1.0f);
        oScene.SpawnAll("Pick");
        auto* pSelector = oScene.Named<oCEntityCpntPlatformProfileSelector>("Pick", "Selector");
        // The profile is passed in here, so numbers beyond the limit can be tried without making
        // them current.
        EXPECT_EQ(pSelector->ChooseEntry(r.m_uProfile), r.m_iChosen) << r.m_uProfile << " " << r.m_vMasks.size();
        if (r.m_uProfile < oPLATFORM_PROFILE_LIMIT)
        {
            oSProfile oProfile(r.m_uProfile);
            oSValues oValues;
            // Connected after spawning, so only the explicit call below is recorded and the count
            // must be exactly 1.
            pSelector->GetOutput(oCEntityCpntPlatformProfileSelector::ValueOutputId)
                ->Add(oSEntityCpntOutputReceiver{&oValues, &oSValues::On});
            EXPECT_TRUE(pSelector->SelectAndEmit());
            ASSERT_EQ(oValues.m_vfValues.size(), 1u);
            EXPECT_EQ(oValues.m_vfValues[0], r.m_iChosen < 0 ? -1.0f : float(r.m_iChosen + 1)) << r.m_uProfile;
        }
    }
}

TEST(oCEntityCpntPlatformProfileSelector, ItPublishesAtLinkTimeAndTheKindsGiveTheirTypeToEveryEntry)
{
    oSProfile oProfile(1);
    oSScene oScene;
    oScene.Template("Pick");
    auto* pBool = oScene.Add<oCEntityCpntBoolPlatformProfileSelectorSettings>("Pick", "Bool");
    auto* pInt = oScene.Add<oCEntityCpntIntPlatformProfileSelectorSettings>("Pick", "Int");
    auto* pFloat = oScene.Add<oCEntityCpntFloatPlatformProfileSelectorSettings>("Pick", "Float");
    for (oCEntityCpntPlatformProfileSelectorSettings* p :
         std::vector<oCEntityCpntPlatformProfileSelectorSettings*>{pBool, pInt, pFloat})
    {
        oCEntityCpntPlatformProfileSelectorEntrySettings oEntry;
        p->m_vEntries.Add(oEntry);
        // The owner stays the same; the call is repeated so that the entry just added receives its
        // value type and its owner.
        p->SetOwner(p->GetOwner());
        EXPECT_EQ(p->m_vEntries[0].m_oValuePicker.m_oDefaultValue.GetTag(), p->GetValueType());
        // The entry's picker belongs to the selector settings themselves, not to whatever owns
        // them.
        EXPECT_EQ(p->m_vEntries[0].m_oValuePicker.m_pOwner, p);
    }
    EXPECT_EQ(pBool->GetValueType(), oCEntityValueUnion::oEType::Bool);
    EXPECT_EQ(pInt->GetValueType(), oCEntityValueUnion::oEType::Int);
    EXPECT_EQ(pFloat->GetValueType(), oCEntityValueUnion::oEType::Float);
    oCString sLabel;
    pInt->GetClassLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Int platform profile selector");
    EXPECT_EQ(pFloat->GetCpntMetaClass(), oCEntityCpntPlatformProfileSelector::GetStaticMetaClass());
}

TEST(oCEntityCpntPlatformProfileSelectorSettings, BothFormsReadBackAndAnEntryOfVersionZeroAppliesToEveryProfile)
{
    oCEntityCpntIntPlatformProfileSelectorSettings oOut;
    oOut.m_oDefaultValuePicker.m_oDefaultValue.SetInt(4);
    oCEntityCpntPlatformProfileSelectorEntrySettings oEntry;
    oEntry.m_oValuePicker.m_oDefaultValue.SetInt(9);
    // Bits 1 and 2, so the mask is stored as the number 6 that the replacements below search for.
    oEntry.m_oProfiles.SetMask(0x0006);
    oOut.m_vEntries.Add(oEntry);
    const std::string sText = oSaveText(&oOut);
    oCEntityCpntIntPlatformProfileSelectorSettings oIn;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oIn)) << sText;
    ASSERT_EQ(oIn.m_vEntries.Count(), 1u);
    EXPECT_EQ(oIn.m_vEntries[0].m_oProfiles.GetMask(), 0x0006u);
    EXPECT_EQ(oIn.m_vEntries[0].m_oValuePicker.m_oDefaultValue.AsInt(), 9);
    EXPECT_EQ(oIn.m_oDefaultValuePicker.m_oDefaultValue.AsInt(), 4);
    EXPECT_EQ(oIn.GetValueType(), oCEntityValueUnion::oEType::Int);

    // A stored word keeps its low 16 bits.
    const std::string sWide = oReplaceFirst(sText, "u|(null)=6\n", "u|(null)=65542\n");
    ASSERT_TRUE(oLoadText(sWide, &oIn)) << sWide;
    EXPECT_EQ(oIn.m_vEntries[0].m_oProfiles.GetMask(), 0x0006u);

    // Version 1.0 of the entry holds no mask.
    std::string sOld = oReplaceFirst(sText, "oCEntityCpntPlatformProfileSelectorEntrySettings[262383459](1.1)",
                                     "oCEntityCpntPlatformProfileSelectorEntrySettings[262383459](1.0)");
    // The class index is looked up in the text, since it depends on which classes the file lists.
    const std::string sMask = "(null)=C" + oLocatorStoredForm::ClassIndex(sOld, "oCPlatformProfileSelector") +
                              "\n{\nu|(null)=6\n}\n";
    // The mask object has to go along with the version change, because a 1.0 entry does not
    // contain one.
    sOld = oReplaceFirst(sOld, sMask, "");
    ASSERT_TRUE(oLoadTextBothForms(sOld, &oIn)) << sOld;
    // The target still held mask 6 from the load before, so reading a 1.0 entry must set every bit
    // and not leave the old value.
    EXPECT_EQ(oIn.m_vEntries[0].m_oProfiles.GetMask(), 0xFFFFu);
    EXPECT_EQ(oIn.m_vEntries[0].m_oValuePicker.m_oDefaultValue.AsInt(), 9);
}
