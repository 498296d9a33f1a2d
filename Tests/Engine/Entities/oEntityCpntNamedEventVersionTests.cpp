/*
 * Checks that settings saved by earlier class versions still load, using files made on the spot
 * from current ones. SaveText writes the settings, StoredFields splits the text into a head and a
 * list of fields, and StoredJoin puts back only those an older version had. StoredWithVersion then
 * changes the version number in the head, and LoadText reads the result. Fields are found by
 * position, with the class's own starting at StoredBaseFields, so a new or moved field shifts the
 * indexes used here.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntCounter.h"
#include "Engine/Entities/oCEntityCpntNamedEventListener.h"
#include "Engine/Entities/oCEntityCpntNamedEventSender.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

TEST(oCEntityCpntNamedEventSenderSettings, OlderFilesHoldOneTargetThatBecomesTheList)
{
    oCEntityCpntNamedEventSenderSettings oSettings;
    oSettings.m_sEventName = oCString("OPEN");
    // The scene target goes in first so that a load which changed the order would show at index 0.
    oSettings.AddTarget(oTCreateSerializable<oCEntityEventTargetSceneSettings>());
    oSettings.AddTarget(oTCreateSerializable<oCEntityEventTargetEntitySettings>());
    const std::string sText = SaveText(oSettings);
    oCEntityCpntNamedEventSenderSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    ASSERT_EQ(oBack.m_vpTargets.Count(), 2u);
    EXPECT_EQ(oBack.m_vpTargets[0]->GetMetaClass(), oCEntityEventTargetSceneSettings::GetStaticMetaClass());

    // A picker's stored form, from a listener.
    oCEntityCpntNamedEventListenerSettings oListener;
    Pick(oListener.m_oActivateOnEvent, "Finder");
    std::string sListenerHead;
    const std::vector<std::string> vListener = StoredFields(SaveText(oListener), sListenerHead);
    // Guards the index below: the listener's own fields are event name, scope, activate picker and
    // deactivate picker, which puts the activate picker at offset 2.
    ASSERT_EQ(vListener.size(), StoredBaseFields + 4);
    const std::string sPicker = vListener[StoredBaseFields + 2];

    std::string sHead;
    const std::vector<std::string> vFields = StoredFields(sText, sHead);
    ASSERT_GT(vFields.size(), StoredBaseFields + 1);
    // The end index is not included, so this takes the base fields and the event name and leaves
    // out the target list, which older versions lack.
    const std::string sFront = StoredJoin(vFields, 0, StoredBaseFields + 1);
    struct oSCase
    {
        // Version 0 ends after the event name, version 1 adds a kind number, and version 2 adds a
        // picker after the kind. The picker has to be in the text for version 2, but the resulting
        // target depends on the kind alone.
        std::uint32_t m_uVersion;
        const char* m_pKind; // the stored kind, or none
        bool m_bPicker;
        bool m_bLoads;
        oIMetaClass* m_pTarget;
    };
    // Kind 0 becomes an entity target and kind 1 a scene target. Version 0 has no kind and gets
    // the entity target, as does the unknown kind 9.
    const oSCase aCases[] = {
        {0, nullptr, false, true, oCEntityEventTargetEntitySettings::GetStaticMetaClass()},
        {1, "0", false, true, oCEntityEventTargetEntitySettings::GetStaticMetaClass()},
        {1, "1", false, true, oCEntityEventTargetSceneSettings::GetStaticMetaClass()},
        {2, "1", true, true, oCEntityEventTargetSceneSettings::GetStaticMetaClass()},
        {2, "9", true, true, oCEntityEventTargetEntitySettings::GetStaticMetaClass()},
        // The detected-entity kind has no target here: refused, not guessed.
        {2, "2", true, false, nullptr},
        // Cut before the kind.
        {1, "", false, false, nullptr},
    };
    for (const oSCase& c : aCases)
    {
        std::string sBody = sFront;
        // Null and "" build the same body, and the version tells them apart: version 0 expects no
        // kind and loads, while version 1 looks for one and fails.
        if (c.m_pKind != nullptr && *c.m_pKind != 0)
            sBody += std::string("u|(null)=") + c.m_pKind + "\n";
        if (c.m_bPicker)
            sBody += sPicker;
        const std::string sOld =
            StoredWithVersion(sHead, oCEntityCpntNamedEventSenderSettings::ClassId, 3, c.m_uVersion) + sBody + "}\n";
        oCEntityCpntNamedEventSenderSettings oOld;
        // Two targets are already there, so the single one expected after loading proves that the
        // list was replaced and not added to. Being scene targets, they also cannot pass for the
        // entity target of version 0.
        oOld.AddTarget(oTCreateSerializable<oCEntityEventTargetSceneSettings>());
        oOld.AddTarget(oTCreateSerializable<oCEntityEventTargetSceneSettings>());
        ASSERT_EQ(LoadText(sOld, oOld), c.m_bLoads) << sOld;
        // Holds for the refused files as well, because the event name is read before the kind.
        EXPECT_STREQ(oOld.m_sEventName.GetText(), "OPEN");
        if (!c.m_bLoads)
            continue;
        ASSERT_EQ(oOld.m_vpTargets.Count(), 1u) << c.m_uVersion << c.m_pKind;
        EXPECT_EQ(oOld.m_vpTargets[0]->GetMetaClass(), c.m_pTarget) << c.m_uVersion << c.m_pKind;
    }

    // The class's old name loads as the sender.
    const std::string sRenamed =
        Replaced(sText, "=oCEntityCpntNamedEventSenderSettings[", "=oCEntityCpntNamedEventSettings[");
    // If the current name were still in the text, the load below would succeed without trying the
    // old one.
    ASSERT_EQ(sRenamed.find("EventSenderSettings"), std::string::npos) << sRenamed;
    oCEntityCpntNamedEventSenderSettings oRenamed;
    ASSERT_TRUE(LoadText(sRenamed, oRenamed)) << sRenamed;
    EXPECT_STREQ(oRenamed.m_sEventName.GetText(), "OPEN");
    // Only the name was changed and not the version, so the target list is read in its current
    // form with both entries.
    EXPECT_EQ(oRenamed.m_vpTargets.Count(), 2u);
}

TEST(oCEntityCpntNamedEventListenerSettings, OlderFilesKeepTheDefaultScopeAndPickers)
{
    oCEntityCpntNamedEventListenerSettings oSettings;
    oSettings.m_sEventName = oCString("DOOR");
    // Scope and pickers are given values unlike the defaults, so a default found after loading
    // shows that the field was not read.
    oSettings.m_eScope = oEEntityNamedEventScope_EntitySceneContext;
    Pick(oSettings.m_oActivateOnEvent, "Open");
    Pick(oSettings.m_oDeactivateOnEvent, "Shut");
    const std::string sText = SaveText(oSettings);
    oCEntityCpntNamedEventListenerSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    std::string sHead;
    const std::vector<std::string> vFields = StoredFields(sText, sHead);
    ASSERT_EQ(vFields.size(), StoredBaseFields + 4);
    for (std::uint32_t uVersion = 0; uVersion <= 1; ++uVersion)
    {
        // Version 0 keeps just the event name after the base fields; version 1 also keeps the
        // scope and the activate picker. The deactivate picker is in neither.
        const std::string sBody = StoredJoin(vFields, 0, StoredBaseFields + 1 + (uVersion >= 1 ? 2 : 0));
        const std::string sOld =
            StoredWithVersion(sHead, oCEntityCpntNamedEventListenerSettings::ClassId, 2, uVersion) + sBody + "}\n";
        oCEntityCpntNamedEventListenerSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_STREQ(oOld.m_sEventName.GetText(), "DOOR");
        EXPECT_EQ(oOld.m_eScope, uVersion >= 1 ? 1u : 0u);
        EXPECT_STREQ(oOld.m_oActivateOnEvent.GetEffectiveName().GetNameString().GetText(), uVersion >= 1 ? "Open" : "");
        EXPECT_STREQ(oOld.m_oDeactivateOnEvent.GetEffectiveName().GetNameString().GetText(), "");
        // Cut before its last field, the read fails.
        oCEntityCpntNamedEventListenerSettings oCut;
        // Two fields fewer in sum than the current form needs would prove little, so the cut is
        // exactly one: version 0 loses the event name, and version 1 keeps name and scope but
        // loses the activate picker.
        EXPECT_FALSE(LoadText(StoredWithVersion(sHead, oCEntityCpntNamedEventListenerSettings::ClassId, 2, uVersion) +
                                  StoredJoin(vFields, 0, StoredBaseFields + (uVersion >= 1 ? 2 : 0)) + "}\n",
                              oCut));
    }
}

TEST(oCEntityCpntCounterSettings, OlderFilesKeepTheDefaultNamesAndAStoredMaximumBecomesAConstant)
{
    oCEntityCpntCounterSettings oSettings;
    // Each value differs from its default, so the checks below can tell a field that was read from
    // one that was left alone.
    oSettings.m_bLoop = true;
    oSettings.m_oInitialValue = ValuePicker("Start", IntOutput, oCEntityValueUnion(std::int32_t(1)));
    Pick(oSettings.m_oMaxReachedCpnt, "Full");
    Pick(oSettings.m_oZeroReachedCpnt, "Empty");
    oSettings.m_oMaxValue = ValuePicker("Limit", IntOutput, oCEntityValueUnion(std::int32_t(9)));
    oSettings.m_sIncrementEvent = oCString("UP");
    oSettings.m_sDecrementEvent = oCString("DOWN");
    const std::string sText = SaveText(oSettings);
    oCEntityCpntCounterSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack)) << sText;
    EXPECT_EQ(SaveText(oBack), sText);
    std::string sHead;
    const std::vector<std::string> v = StoredFields(sText, sHead);
    ASSERT_EQ(v.size(), StoredBaseFields + 7) << sText;
    // Names the stored positions in the order they are saved, from Loop at StoredBaseFields to
    // Down six places later. The count of 7 checked above keeps these indexes in range.
    enum { Loop = StoredBaseFields, Initial, Full, Empty, Limit, Up, Down };
    for (std::uint32_t uVersion = 0; uVersion <= 1; ++uVersion)
    {
        SCOPED_TRACE(uVersion);
        std::string sBody = StoredJoin(v, 0, StoredBaseFields) + v[Loop];
        // Version 0 has a plain number for the maximum, placed between the loop flag and the Full
        // picker. Version 1 has no such number and stores a value picker after Full instead.
        if (uVersion == 0)
            sBody += "u|(null)=7\n";
        sBody += v[Full];
        if (uVersion >= 1)
            sBody += v[Limit];
        const std::string sOld = StoredWithVersion(sHead, oCEntityCpntCounterSettings::ClassId, 2, uVersion) + sBody + "}\n";
        oCEntityCpntCounterSettings oOld;
        ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
        EXPECT_TRUE(oOld.m_bLoop);
        EXPECT_STREQ(oOld.m_oMaxReachedCpnt.GetEffectiveName().GetNameString().GetText(), "Full");
        EXPECT_STREQ(oOld.m_oZeroReachedCpnt.GetEffectiveName().GetNameString().GetText(), "");
        EXPECT_FALSE(oOld.m_oInitialValue.NamesOutput());
        // The saved names were UP and DOWN, which neither old form contains, so the class defaults
        // must remain.
        EXPECT_STREQ(oOld.m_sIncrementEvent.GetText(), "COUNTER_INC");
        EXPECT_STREQ(oOld.m_sDecrementEvent.GetText(), "COUNTER_DEC");
        if (uVersion == 0)
        {
            // The stored 7 turns into the picker's own integer value with no output named, so the
            // maximum is a constant.
            EXPECT_FALSE(oOld.m_oMaxValue.NamesOutput());
            EXPECT_EQ(oOld.m_oMaxValue.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Int);
            EXPECT_EQ(oOld.m_oMaxValue.m_oDefaultValue.AsInt(), 7);
        }
        else
            EXPECT_TRUE(oOld.m_oMaxValue.NamesOutput());
        // Cut before its last field, the read fails.
        std::string sCutHead;
        // Splitting the old text again finds its last field whichever version it is: Full for
        // version 0 and Limit for version 1. The head from this split already has the old version
        // number, so it is used unchanged.
        std::vector<std::string> vOld = StoredFields(sOld, sCutHead);
        vOld.pop_back();
        oCEntityCpntCounterSettings oCut;
        EXPECT_FALSE(LoadText(sCutHead + StoredJoin(vOld, 0, vOld.size()) + "}\n", oCut));
    }
}
