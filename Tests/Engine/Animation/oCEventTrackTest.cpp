#include "Engine/Animation/oCEventTrack.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oEditedDataNotice.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
std::string Label(const oIEventTrackKey& a_rKey)
{
    oCString s;
    a_rKey.AppendLabel(s);
    return s.c_str();
}

oCEventTrackKeyString* StringKey(float a_fTime, const char* a_pName)
{
    oCEventTrackKeyString* pKey = oTCreateSerializable<oCEventTrackKeyString>();
    pKey->m_fTime = a_fTime;
    pKey->m_sEventName = oCString(a_pName);
    return pKey;
}

TEST(oCEventTrack, KeysAreLabelledByTimeAndEvent)
{
    std::unique_ptr<oCEventTrackKeyString, void (*)(oCEventTrackKeyString*)> pKey(
        StringKey(1.5f, "Hit"), [](oCEventTrackKeyString* p) { oDestroySerializable(p); });
    EXPECT_EQ(Label(*pKey), "1.5s : Hit");
    pKey->m_sEventName = oCString();
    EXPECT_EQ(Label(*pKey), "1.5s : ");
    EXPECT_STREQ(oCEventTrack::GetStaticMetaClass()->GetLabelText(), "Event track");
    EXPECT_STREQ(oCEventTrackKeyString::GetStaticMetaClass()->GetLabelText(), "String key");
    EXPECT_STREQ(oIEventTrackKey::GetStaticMetaClass()->GetLabelText(), "Event track key");
    // The key list's vector meta class exists (it is queued with the class).
    oIMetaMember* pKeys = nullptr;
    for (oIMetaAttribute* pMember : oCEventTrack::GetStaticMetaClass()->GetAttributes())
        if (pMember && std::string(pMember->GetName().c_str()) == "m_vpKeys")
            pKeys = pMember;
    ASSERT_NE(pKeys, nullptr);
    EXPECT_NE(static_cast<void*>(pKeys->GetValueType()), static_cast<void*>(oMetaClassNotCreated()));
    EXPECT_STREQ(pKeys->GetLabelText(), "Keys");
}

TEST(oCEventTrack, TracksRoundTripTheirKeysAndCopiesOwnTheirOwn)
{
    oCEventTrack oEmpty;
    oCString sEmpty;
    ASSERT_TRUE(SaveToText(&oEmpty, sEmpty));
    oCEventTrack oReadEmpty;
    oReadEmpty.AddKey(StringKey(9.0f, "Old"));
    ASSERT_TRUE(LoadFromText(sEmpty, &oReadEmpty)) << sEmpty.c_str();
    EXPECT_TRUE(oReadEmpty.GetKeys().IsEmpty()) << "an empty vector reads back empty";

    auto pTrack = std::make_unique<oCEventTrack>();
    pTrack->AddKey(StringKey(0.25f, "Step"));
    pTrack->AddKey(StringKey(1.5f, "Hit"));
    oCString sText;
    ASSERT_TRUE(SaveToText(pTrack.get(), sText));
    oCEventTrack oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.c_str();
    ASSERT_EQ(oRead.GetKeys().Count(), 2u);
    EXPECT_EQ(Label(*oRead.GetKeys()[0]), "0.25s : Step");
    EXPECT_EQ(Label(*oRead.GetKeys()[1]), "1.5s : Hit");

    // A copy holds keys of its own: the original's go with it.
    oCEventTrack oCopy(*pTrack);
    oCEventTrack oAssigned;
    oAssigned.AddKey(StringKey(3.0f, "Dropped"));
    oAssigned = *pTrack;
    ASSERT_EQ(oCopy.GetKeys().Count(), 2u);
    EXPECT_NE(oCopy.GetKeys()[0], pTrack->GetKeys()[0]);
    pTrack.reset();
    EXPECT_EQ(Label(*oCopy.GetKeys()[1]), "1.5s : Hit");
    ASSERT_EQ(oAssigned.GetKeys().Count(), 2u);
    EXPECT_EQ(Label(*oAssigned.GetKeys()[0]), "0.25s : Step");
}

std::uint32_t s_uEditedNotices = 0;
void CountEditedNotice()
{
    ++s_uEditedNotices;
}

TEST(oCEventTrack, CreateKeyAddsOnlyKeysThatCanBeBuiltAndTellsTheEditor)
{
    s_uEditedNotices = 0;
    oSetEditedDataNotice(&CountEditedNotice);
    oCEventTrack oTrack;
    EXPECT_EQ(oTrack.Ui_GetKeyBaseClassId(), 0x06819E60u);
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uClassId;
    };
    const oSCase aRefused[] = {
        {"no class has the identifier", 0x7A7A7A7A},
        {"a class that is not a key", oCEventTrack::ClassId},
        {"the abstract key base", oIEventTrackKey::ClassId},
    };
    for (const oSCase& rCase : aRefused)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oTrack.Ui_CreateKey(rCase.m_uClassId);
        EXPECT_TRUE(oTrack.GetKeys().IsEmpty());
        EXPECT_EQ(s_uEditedNotices, 0u);
    }
    oTrack.Ui_CreateKey(oCEventTrackKeyString::ClassId);
    ASSERT_EQ(oTrack.GetKeys().Count(), 1u);
    EXPECT_EQ(oTrack.GetKeys()[0]->GetClassId(), oCEventTrackKeyString::ClassId);
    EXPECT_EQ(Label(*oTrack.GetKeys()[0]), "0s : ");
    EXPECT_EQ(s_uEditedNotices, 1u);
    oSetEditedDataNotice(nullptr);
}
} // namespace
