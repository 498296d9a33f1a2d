/*
 * Checks global script objects and the calls that signals make into them: registration, integer
 * values, labels, attachment to a signal, and storing and loading. The fixture adds a builder for
 * calls to the scene helpers it inherits. Most tests that run a script write a .gm file, create an
 * object for it and read the outcome back through integer values or the journal text. An object
 * created with a trailing false is set up or inspected first; it then either goes into the scene
 * through Join and out through Drop, or is destroyed by hand.
 */
#include "ScriptObjectsTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaField.h"
#include "Engine/Script/Objects/oCGlobalScriptCall.h"
#include "Engine/Script/Objects/oCGlobalScriptDelegate.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Platform/Script/oScriptKit.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// "name:label" of every field the class registers, in registration order
// (the class keeps its newest field first).
std::vector<std::string> Fields(oIMetaClass* a_pClass)
{
    std::vector<std::string> vFields;
    a_pClass->ForEachField(
        [&vFields](oIMetaField* a_pField)
        {
            // Inserting at the front turns the visiting order round: m_sFunction is visited first,
            // then m_pGo is put before it, which gives the order the test lists.
            vFields.insert(vFields.begin(),
                           std::string(a_pField->GetName().c_str()) + ":" + a_pField->GetLabel().c_str());
        },
        false);
    return vFields;
}

class oCGlobalScriptTest : public oCScriptSceneTest
{
protected:
    // The target is given as a path, not as an object, so a call can name something that does not
    // exist, such as "Nobody". The caller gets a raw pointer and must either destroy it or hand it
    // to a signal with AddCall.
    oCGlobalScriptCall* NewCall(const char* a_pPath, const char* a_pFunction)
    {
        auto* pCall = oTCreateSerializable<oCGlobalScriptCall>();
        pCall->m_oDelegate.m_pGo.SetPath(oSStringRef(a_pPath));
        pCall->m_oDelegate.m_sFunction = oCString(a_pFunction);
        return pCall;
    }
};
} // namespace

TEST(oCGlobalScriptDelegate, RegistersItsPointerAndFunction)
{
    oIMetaClass* pClass = oCGlobalScriptDelegate::GetStaticMetaClass();
    EXPECT_EQ(pClass->GetId(), 0x2092u);
    EXPECT_EQ(std::string(pClass->GetLabel().c_str()), "Global script delegate");
    EXPECT_EQ(Fields(pClass), (std::vector<std::string>{"m_pGo:Global script", "m_sFunction:Function"}));
    void* pDelegate = pClass->CreateInstance();
    ASSERT_NE(pDelegate, nullptr);
    EXPECT_TRUE(static_cast<oCGlobalScriptDelegate*>(pDelegate)->m_sFunction.IsEmpty());
    EXPECT_TRUE(static_cast<oCGlobalScriptDelegate*>(pDelegate)->m_pGo.IsEmpty());
    EXPECT_EQ(static_cast<oCGlobalScriptDelegate*>(pDelegate)->m_pGo.GetDeclaredClass(),
              oCGlobalScriptGo::GetStaticMetaClass());
    // The instance came from the metaclass as a void pointer, so it goes back the same way in two
    // steps: Destruct while its memory still exists, then Free.
    pClass->Destruct(pDelegate);
    pClass->Free(pDelegate);
}

// The integer values live in the table only: a float or a string reads 0,
// and disabling then enabling reloads the file and loses them.
TEST_F(oCGlobalScriptTest, IntegerValuesLiveInTheTableOnly)
{
    WriteScript("Values.gm", "this.f = 2.5; this.s = \"seven\"; this.i = 4;");
    oCGlobalScriptGo* pGo = NewScript("Values", "Values.gm");
    EXPECT_TRUE(pGo->Sc_IsScriptEnabled());
    struct oSCase
    {
        // "f" holds 2.5 and reads 0, not 2, so nothing is rounded. "none" is not set by the script
        // and reads 0 as well, so a 0 does not tell a missing name from a value of another type.
        const char* m_pName;
        std::int32_t m_iValue;
    } aCases[] = {{"f", 0}, {"s", 0}, {"i", 4}, {"none", 0}};
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(pGo->Sc_GetIntScriptValue(rCase.m_pName), rCase.m_iValue) << rCase.m_pName;
    // The script file does not assign "set", so after the reload it can be 0 only if both this -9
    // and the later 5 are gone; "i" is back at 4 because the file assigns it again.
    pGo->Sc_SetIntScriptValue("set", -9);
    EXPECT_EQ(pGo->Sc_GetIntScriptValue("set"), -9);
    pGo->Sc_EnableScript(false);
    EXPECT_FALSE(pGo->Sc_IsScriptEnabled());
    EXPECT_EQ(pGo->Sc_GetIntScriptValue("i"), 0) << "no loaded script";
    pGo->Sc_SetIntScriptValue("set", 5); // nothing without a script
    pGo->Sc_EnableScript(true);
    EXPECT_EQ(pGo->Sc_GetIntScriptValue("set"), 0) << "reloaded";
    EXPECT_EQ(pGo->Sc_GetIntScriptValue("i"), 4);
    Drop(pGo);
}

TEST_F(oCGlobalScriptTest, LabelsNameTheScriptOrTheObject)
{
    struct oSCase
    {
        const char* m_pName;
        const char* m_pFile;
        // The label falls back in steps: the script's path if there is one, else the object's
        // name, else a fixed text. The first two cases share a name and differ in the file alone.
        const char* m_pLabel;
    } aCases[] = {{"Named", "Dir\\Run.gm", "Dir\\Run.gm"}, {"Named", nullptr, "Named"}, {"", nullptr, "Global script"}};
    for (const oSCase& rCase : aCases)
    {
        oCGlobalScriptGo* pGo = NewScript(rCase.m_pName, rCase.m_pFile, false);
        oCString sLabel;
        pGo->AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), rCase.m_pLabel);
        oDestroySerializable(pGo);
    }
    struct oSCallCase
    {
        const char* m_pPath;
        const char* m_pFunction;
        // The label is the path, "->" and the function, with an empty part simply left out: two
        // empty strings still give "->".
        const char* m_pLabel;
    } aCalls[] = {{"level:Script", "Open", "level:Script->Open"}, {"", "", "->"}, {"Script", "", "Script->"}};
    for (const oSCallCase& rCase : aCalls)
    {
        oCGlobalScriptCall* pCall = NewCall(rCase.m_pPath, rCase.m_pFunction);
        oCString sLabel;
        pCall->AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), rCase.m_pLabel);
        oDestroySerializable(pCall);
    }
}

// A call loaded with its path and attached to a signal finds its script
// object and calls the function when the signal fires; one that names no
// function, no global script or a missing function does nothing.
TEST_F(oCGlobalScriptTest, ASignalCallsTheScriptFunction)
{
    // By the time Open runs, j must hold the journal object instead of this text; the overriding
    // parameter named "j" below brings that about.
    WriteScript("Target.gm", "this.j = \"<GOPTR>\"; this.Open = function() { this.j.Note(\"open\"); };");
    oCGlobalScriptGo* pTarget = NewScript("Target", "Target.gm", false);
    auto* pJournal = oTCreateSerializable<oCScriptParameterGoPtr>();
    pJournal->m_sName = oCString("j");
    pJournal->m_bOverride = true;
    pJournal->m_pValue.SetPath(oSStringRef("Journal"));
    // The parameter is added before Join, so it is in place when the object enters the scene.
    pTarget->GetComponent().AddParameter(pJournal);
    Join(pTarget);
    auto* pSignal = static_cast<oCBasicSignalGo*>(oCreateSerializable(oCBasicSignalGo::GetStaticMetaClass()));
    pSignal->SetName(oCString("Signal"));
    // Stored and read back before it is attached: the path survives.
    oCGlobalScriptCall* pStored = NewCall("Target", "Open");
    oCGlobalScriptCall* pRead = oTCreateSerializable<oCGlobalScriptCall>();
    oCString sText;
    ASSERT_TRUE(SaveToText(pStored, sText));
    ASSERT_TRUE(LoadFromText(sText, pRead)) << sText.GetText();
    // The stored call is destroyed before the loaded one is used, so whatever works from here on
    // comes from the text alone.
    oDestroySerializable(pStored);
    EXPECT_STREQ(pRead->m_oDelegate.m_pGo.GetPath().GetText(), "Target");
    pSignal->m_oSignal.AddCall(pRead);
    EXPECT_STREQ(pRead->m_oDelegate.m_pGo.GetPath().GetText(), "Target");
    // Four calls that must stay silent: an empty function, an object that is no global script, a
    // function the script lacks, and a name nobody in the scene has.
    pSignal->m_oSignal.AddCall(NewCall("Target", ""));
    pSignal->m_oSignal.AddCall(NewCall("Journal", "Open"));
    pSignal->m_oSignal.AddCall(NewCall("Target", "Missing"));
    pSignal->m_oSignal.AddCall(NewCall("Nobody", "Open"));
    Join(pSignal);
    pSignal->m_oSignal.Trigger(oSGameCallContext::Of(pSignal, pSignal->GetWorldPosition()));
    Advance(0.1f);
    // Five calls fire and one note arrives. The journal text is compared whole, so a second "open
    // " from one of the silent calls would show.
    EXPECT_EQ(ScriptJournal(), "open ");
    // Calling the missing function must not put the script's context into its failed state either.
    EXPECT_FALSE(pTarget->GetComponent().GetContext().HasFailed());
    Drop(pSignal);
    Drop(pTarget);
}

TEST_F(oCGlobalScriptTest, OnlyAGameCallSignalTakesTheCall)
{
    // Attach and detach are called on the call directly, so the test keeps ownership and destroys
    // it at the end.
    oCGlobalScriptCall* pCall = NewCall("Target", "Open");
    oCSerializableCallSignal0 oOther;
    pCall->AttachToSignal(&oOther);
    EXPECT_EQ(pCall->GetSignal(), nullptr);
    // A refused signal leaves the path alone, so the same call can still be attached to a fitting
    // one below.
    EXPECT_STREQ(pCall->m_oDelegate.m_pGo.GetPath().GetText(), "Target") << "left as it was";
    oCGameCallSignal oSignal(m_pJournal);
    pCall->AttachToSignal(&oSignal);
    EXPECT_EQ(pCall->GetSignal(), &oSignal);
    EXPECT_EQ(pCall->m_oDelegate.m_pGo.GetOwner(), static_cast<oIGoPtrOwner*>(pCall));
    pCall->DetachFromSignal(&oSignal);
    EXPECT_EQ(pCall->GetSignal(), nullptr);
    // Detaching clears the path as well as the owner: a call taken off its signal needs a new path
    // before it can find a target again.
    EXPECT_TRUE(pCall->m_oDelegate.m_pGo.IsEmpty());
    EXPECT_EQ(pCall->m_oDelegate.m_pGo.GetOwner(), nullptr);
    oDestroySerializable(pCall);
}

TEST_F(oCGlobalScriptTest, TheObjectStoresItsComponentAndScriptsDriveIt)
{
    // GameStart writes 3 to "n" and reads it back into "had", so a 3 there proves both directions
    // from inside the script.
    WriteScript("Driven.gm", "this.GameStart = function() { this.go.SetIntScriptValue(\"n\", 3);"
                             " this.had = this.go.GetIntScriptValue(\"n\"); this.on = this.go.IsScriptEnabled(); };");
    oCGlobalScriptGo* pSource = NewScript("Driven", "Driven.gm", false);
    pSource->GetComponent().m_bInitiallyEnabled = false;
    // Starts with no name and no script, so what the text pass finds must come from loading; the
    // binary pass then loads over the same object.
    oCGlobalScriptGo* pRead = NewScript("", nullptr, false);
    for (const bool bBinary : {false, true})
    {
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(pSource, sText));
            ASSERT_TRUE(LoadFromText(sText, pRead)) << sText.GetText();
        }
        EXPECT_STREQ(pRead->GetName().GetText(), "Driven");
        EXPECT_STREQ(pRead->GetComponent().m_oScript.GetPath().GetText(), "Driven.gm");
        EXPECT_FALSE(pRead->GetComponent().m_bInitiallyEnabled);
    }
    Join(pRead);
    EXPECT_FALSE(pRead->Sc_IsScriptEnabled()) << "not initially enabled";
    pRead->Sc_EnableScript(true);
    // The script is enabled in a scene already running, so the scene is stopped and started again
    // to have GameStart run with it.
    m_oTest.m_oScene.Stop();
    m_oTest.m_oScene.Start();
    EXPECT_EQ(pRead->Sc_GetIntScriptValue("had"), 3);
    EXPECT_EQ(pRead->Sc_GetIntScriptValue("on"), 1);
    Drop(pRead);
    oDestroySerializable(pSource);
}
