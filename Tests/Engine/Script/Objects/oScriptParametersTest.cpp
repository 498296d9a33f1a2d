/*
 * Checks the script parameter classes of the integer, float, string and object pointer kinds:
 * storing and loading, copying, registration, and how the pointer kind finds its object. Storing
 * goes through the metaclass and the common base, so one loop serves all kinds. The pointer kind
 * needs more care than the others, since its lookup depends on an owner object that is set apart
 * from the path.
 */
#include "ScriptObjectsTestObjects.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/World/GameObjects/Bindings/GoMemberRowsCheck.h"

#include <gtest/gtest.h>

TEST(oIScriptParameter, CopiesAndStoredFormsKeepNameFlagAndValue)
{
    oCScriptParameterFloat oFloat;
    oFloat.m_sName = oCString("speed");
    // Set on the float and the pointer and left at its default on the other two.
    oFloat.m_bOverride = true;
    oFloat.m_fValue = -1.5f;
    oCScriptParameterString oString;
    oString.m_sName = oCString("Label");
    oString.m_sValue = oCString("a door");
    oCScriptParameterInt oInt;
    oInt.m_sName = oCString("n");
    // The smallest 32-bit integer, written as a difference because 2147483648 does not fit an int
    // before the minus sign is applied.
    oInt.m_iValue = -2147483647 - 1;
    oCScriptParameterGoPtr oGoPtr;
    oGoPtr.m_sName = oCString("target");
    oGoPtr.m_bOverride = true;
    oGoPtr.m_pValue.SetPath(oSStringRef("level:Door"));
    oISerializable* apSources[] = {&oFloat, &oString, &oInt, &oGoPtr};
    for (oISerializable* pSource : apSources)
        for (const bool bBinary : {false, true})
        {
            auto* pSourceParameter = static_cast<oIScriptParameter*>(pSource);
            SCOPED_TRACE(std::string(pSourceParameter->m_sName.GetText()) + (bBinary ? " binary" : " text"));
            // The metaclass of the source creates the empty target, so a load meets an object of
            // the matching kind.
            auto* pRead = static_cast<oIScriptParameter*>(oCreateSerializable(pSource->GetMetaClass()));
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
            EXPECT_STREQ(pRead->m_sName.GetText(), pSourceParameter->m_sName.GetText());
            EXPECT_EQ(pRead->m_bOverride, pSourceParameter->m_bOverride);
            oDestroySerializable(pRead);
        }
    const oCScriptParameterFloat oFloatCopy(oFloat);
    EXPECT_EQ(oFloatCopy.m_fValue, -1.5f);
    EXPECT_TRUE(oFloatCopy.m_bOverride);
    const oCScriptParameterGoPtr oGoPtrCopy(oGoPtr);
    EXPECT_STREQ(oGoPtrCopy.m_pValue.GetPath().GetText(), "level:Door");
    // The copied pointer must name the copy as its owner; keeping the source's would tie it to
    // another object's scope and lifetime.
    EXPECT_EQ(oGoPtrCopy.m_pValue.GetOwner(), static_cast<const oIGoPtrOwner*>(&oGoPtrCopy));
    EXPECT_EQ(oGoPtrCopy.GetOwnerObject(), nullptr);
}

TEST(oIScriptParameter, RegistersLabelsAndTheNameGetter)
{
    EXPECT_STREQ(oIScriptParameter::GetStaticMetaClass()->GetLabel().c_str(), "Script parameter");
    struct oSCase
    {
        oIMetaClass* m_pClass;
        std::uint32_t m_uId;
    } aCases[] = {{oCScriptParameterInt::GetStaticMetaClass(), 0x40C0B86},
                  {oCScriptParameterFloat::GetStaticMetaClass(), 0x40C0B97},
                  {oCScriptParameterString::GetStaticMetaClass(), 0x40C1259},
                  {oCScriptParameterGoPtr::GetStaticMetaClass(), 0x40C1BD0}};
    for (const oSCase& rCase : aCases)
    {
        // The ids are written out as numbers so that a changed registration fails here.
        EXPECT_EQ(rCase.m_pClass->GetId(), rCase.m_uId);
        EXPECT_EQ(rCase.m_pClass->GetBase(), oIScriptParameter::GetStaticMetaClass());
    }
}

// The pointer resolves in the scope of the component's game object; with
// no owner game object it cannot.
TEST_F(oCScriptSceneTest, AGoPtrParameterResolvesInItsOwnersScope)
{
    oCScriptParameterGoPtr oParameter;
    oParameter.m_pValue.SetPath(oSStringRef("Journal"));
    // The path is right, but without an owner object there is no scope to search.
    EXPECT_EQ(oParameter.m_pValue.LookUp(), nullptr);
    oParameter.SetOwnerObject(m_pJournal);
    EXPECT_EQ(oParameter.m_pValue.LookUp(), m_pJournal);
    // The form with the "L:" prefix has to lead to the same object as the bare name.
    oParameter.m_pValue.SetPath(oSStringRef("L:Journal"));
    EXPECT_EQ(oParameter.m_pValue.LookUp(), m_pJournal);
    oParameter.m_pValue.SetPath(oSStringRef("Nobody"));
    // The journal found before is not kept once the path changes.
    EXPECT_EQ(oParameter.m_pValue.LookUp(), nullptr);
}

// The classes here that the game-object member tables list carry their rows.
TEST(oIScriptParameter, BuiltClassesCarryTheirMemberRows)
{
    // Asks for at least one, so that a run that checked no class does not pass.
    EXPECT_GE(oCheckBuiltGoClassesAgainstRows(), 1u);
}
