// The cinematic blocs' entity selector: "This entity" names the entity that
// owns the cinematic; off, the spawner retriever's entity; its check and
// its stored form.

#include "Engine/Cinematics/Entity/oCCineEntityRetrieverSelector.h"

#include "Engine/Entities/Visual/oVisualTestEntity.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Cinematics/Entity/oEntityActionCineBlocs.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

using namespace oVisualTest;

// Covers the selector's states in turn: no cinematic, owned with the flag on, then flag off. A
// default-built selector starts with the flag on, so the first label and the null result both come
// from owner mode.
TEST(oCCineEntityRetrieverSelector, ThisEntityIsTheOwningComponentsEntityAndOffItIsTheRetrievers)
{
    oCCineEntityRetrieverSelector oSelector;
    oCTString<char> sLabel;
    oSelector.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "This entity");
    EXPECT_TRUE(oSelector.m_bUseOwnerEntity);
    EXPECT_EQ(oSelector.Retrieve(), nullptr) << "no cinematic";

    oSVisualEntity oEntity;
    oEntity.AddConstant("Value", oCEntityValueUnion(1.0f));
    oEntity.Spawn();
    oIEntityCpnt* pCpnt = oEntity.Named<oIEntityCpnt>("Value");
    ASSERT_NE(pCpnt, nullptr);
    oCCinematic oCinematic;
    // Owners are searched in order for the first runtime component.
    oCEntityCpntConstantValueSettings oSettings;
    // The settings go in first on purpose: they are an owner but not a runtime component, so a
    // search that simply took the first owner would miss the entity expected below.
    oCinematic.AddOwner(&oSettings, oSettings.GetMetaClass());
    oCinematic.AddOwner(pCpnt, pCpnt->GetMetaClass());
    // Only the cinematic is set and Bind is not called, so the selector still has no retriever
    // when the flag goes off below.
    oSelector.SetCinematic(&oCinematic);
    EXPECT_EQ(oSelector.Retrieve(), oEntity.m_pEntity.get());

    // Off: the retriever's entity, none without a retriever.
    oSelector.m_bUseOwnerEntity = false;
    EXPECT_EQ(oSelector.Retrieve(), nullptr);
    // A fresh string is needed because AppendLabel adds to what is there, and sLabel already holds
    // "This entity".
    oCTString<char> sOff;
    oSelector.AppendLabel(sOff);
    EXPECT_STREQ(sOff.GetText(), "");

    // A copy keeps the cinematic and the flag.
    oCCineEntityRetrieverSelector oCopy(oSelector);
    // The copy points at the same cinematic object, not at a duplicate of it.
    EXPECT_EQ(oCopy.GetCinematic(), &oCinematic);
    EXPECT_FALSE(oCopy.m_bUseOwnerEntity);
}

TEST(oCCineEntityRetrieverSelector, TheCheckAsksForAnOwningEntityInPassZeroOnly)
{
    // One call of Check per row: m_uLevel is the pass handed to it and m_uEntries the number of
    // report entries expected, where 1 also has the severity and text compared.
    struct oSCase
    {
        const char* m_pName;
        bool m_bOwnedBySettings;
        std::uint32_t m_uLevel;
        std::uint32_t m_uEntries;
    };
    // The first two rows differ only in the pass, so the warning is not repeated in pass 1. In the
    // last row component settings are enough to satisfy the check, although Retrieve passes over
    // them when it looks for an entity.
    const oSCase aCases[] = {{"not owned, pass 0: one warning", false, 0, 1},
                             {"not owned, pass 1: nothing", false, 1, 0},
                             {"owned by component settings: nothing", true, 0, 0}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // Cinematic, selector and report are rebuilt for each row, so no owner or entry carries
        // over into the next count.
        oCCinematic oCinematic;
        oCEntityCpntConstantValueSettings oSettings;
        if (rCase.m_bOwnedBySettings)
            oCinematic.AddOwner(&oSettings, oSettings.GetMetaClass());
        oCCineEntityRetrieverSelector oSelector;
        oSelector.SetCinematic(&oCinematic);
        oSCheckReport oReport;
        oSelector.Check(rCase.m_uLevel, oReport, nullptr);
        // Fatal on a mismatch, since the lines below index entry 0.
        ASSERT_EQ(oReport.GetEntries().Count(), rCase.m_uEntries);
        if (rCase.m_uEntries == 1)
        {
            EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
            EXPECT_STREQ(oReport.GetEntries()[0]->m_sText.GetText(), "Cine is not owned by an entity");
        }
    }
    // A selector without its cinematic is owned by nothing either.
    oCCineEntityRetrieverSelector oLoose;
    oSCheckReport oReport;
    oLoose.Check(0, oReport, nullptr);
    EXPECT_EQ(oReport.GetEntries().Count(), 1u);
}

TEST(oCCineEntityRetrieverSelector, TheStoredFormKeepsTheFlagAndANullRetriever)
{
    oCCineEntityRetrieverSelector oSelector;
    // Set to the opposite of the default, so a load that dropped the flag would leave oRead at
    // true and fail.
    oSelector.m_bUseOwnerEntity = false;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSelector, sText));
    oCCineEntityRetrieverSelector oRead;
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_FALSE(oRead.m_bUseOwnerEntity);
    EXPECT_EQ(oRead.GetRetriever(), nullptr);
    EXPECT_EQ(oRead.Retrieve(), nullptr);
}

TEST(oCCineEntityRetrieverSelector, BindMakesAnEmptySpawnerRetrieverAndReleaseKeepsIt)
{
    // Loaded off without a retriever: nothing before the binding, nothing
    // after it either (the retriever made has an empty path).
    oCCineEntityRetrieverSelector oSelector;
    // With the flag off, Retrieve depends on the retriever alone, so the null results below say
    // something about the binding.
    oSelector.m_bUseOwnerEntity = false;
    oCGameScene oScene;
    oCCinematic oCinematic;
    oCinematic.GetContext().m_pScene = &oScene;
    oCCinematic oLooseCinematic;
    EXPECT_EQ(oSelector.Retrieve(), nullptr);
    // Without a scene only the cinematic is kept.
    oSelector.Bind(&oLooseCinematic, nullptr);
    EXPECT_EQ(oSelector.GetCinematic(), &oLooseCinematic);
    EXPECT_EQ(oSelector.GetRetriever(), nullptr);
    oSelector.Release();
    EXPECT_EQ(oSelector.GetCinematic(), nullptr);

    // Any bloc answers the pointers' look-ups.
    oCEntityNamedEventSenderCineBloc oOwner;
    oSelector.Bind(&oCinematic, &oOwner);
    // The cast gives null both for a missing retriever and for one of another type, so the assert
    // after it covers both.
    auto* pRetriever = dynamic_cast<oCSpawnerGoEntityRetriever*>(oSelector.GetRetriever());
    ASSERT_NE(pRetriever, nullptr);
    EXPECT_TRUE(pRetriever->m_pSpawner.GetPath().Length() == 0 || pRetriever->m_pSpawner.IsEmpty());
    // Bind hands the owner bloc to the selector and to the retriever it made; Release has to clear
    // both again.
    EXPECT_EQ(pRetriever->GetRelayTarget(), &oOwner);
    EXPECT_EQ(oSelector.GetRelayTarget(), &oOwner);
    EXPECT_EQ(oSelector.Retrieve(), nullptr);
    // The label of an unlinked spawner leaves the text as it was.
    oCTString<char> sLabel;
    // Text is put in first so that an AppendLabel which cleared or replaced the string would show;
    // an empty string could not tell.
    sLabel.AppendCStr("kept");
    oSelector.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "kept");

    oSelector.Release();
    EXPECT_EQ(oSelector.GetRetriever(), pRetriever) << "the retriever stays";
    // The retriever outlives the binding, so it must not go on pointing at the bloc it was bound
    // to.
    EXPECT_EQ(pRetriever->GetRelayTarget(), nullptr);
    EXPECT_EQ(oSelector.GetRelayTarget(), nullptr);
    EXPECT_EQ(oSelector.GetCinematic(), nullptr);

    // "This entity" gets one too; a copy owns a retriever of its own.
    oCCineEntityRetrieverSelector oOwnerEntity;
    // The flag is on here, so the retriever is made whatever the flag says.
    oOwnerEntity.Bind(&oCinematic, &oOwner);
    ASSERT_NE(oOwnerEntity.GetRetriever(), nullptr);
    oCCineEntityRetrieverSelector oCopy(oOwnerEntity);
    ASSERT_NE(oCopy.GetRetriever(), nullptr);
    EXPECT_NE(oCopy.GetRetriever(), oOwnerEntity.GetRetriever());
    EXPECT_EQ(oCopy.GetCinematic(), &oCinematic);
    oOwnerEntity.Release();
}

TEST(oCCineEntityRetrieverSelector, TheFirstOfTwoEntityOwnersIsTheEntity)
{
    oSVisualEntity oFirst;
    oFirst.AddConstant("Value", oCEntityValueUnion(1.0f));
    oFirst.Spawn();
    oSVisualEntity oSecond;
    oSecond.AddConstant("Value", oCEntityValueUnion(2.0f));
    oSecond.Spawn();
    oCCinematic oCinematic;
    oIEntityCpnt* pFirst = oFirst.Named<oIEntityCpnt>("Value");
    oIEntityCpnt* pSecond = oSecond.Named<oIEntityCpnt>("Value");
    // Added in the reverse of the order in which the entities were spawned, so spawn order cannot
    // give the expected result by accident.
    oCinematic.AddOwner(pSecond, pSecond->GetMetaClass());
    oCinematic.AddOwner(pFirst, pFirst->GetMetaClass());
    oCCineEntityRetrieverSelector oSelector;
    oSelector.Bind(&oCinematic, nullptr);
    EXPECT_EQ(oSelector.Retrieve(), oSecond.m_pEntity.get()) << "in the owners' order";
    oSelector.Release();
    // The cinematic still lists both owners; the result is null because Release dropped the
    // selector's pointer to it.
    EXPECT_EQ(oSelector.Retrieve(), nullptr) << "released, no cinematic";
}
