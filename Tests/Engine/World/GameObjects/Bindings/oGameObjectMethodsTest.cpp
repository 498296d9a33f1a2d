/*
 * Checks the published methods of game-object classes at three levels: the method table, the meta
 * classes registered from it, and calls made through reflection. The table is first compared line
 * by line with a text list, and the registered classes are then compared with the table, so an
 * error can be traced to one of the two steps. Further tests invoke methods by identifier or
 * position on real objects. The last part uses two local classes to run the argument and result
 * shapes, and to check who owns a result value before and after a call.
 */
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/World/GameObjects/Bindings/oGoMethodTable.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/Standard/oCBasicSignalGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCTimerGo.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "GameObjects/Calls/GameCallTestObjects.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The published methods, as stored files and scripts know them: class,
// name, member identifier (hexadecimal) and signature, in registration
// order. Written apart from the table the registrations read, so a slip in
// either shows.
const char* const c_szPublishedMethods = R"(
oCDecalGo Sc_IsVisible 7832F68 bool() const
oCDecalGo Sc_SetVisible 7832F6B void(bool)
oCDecalGo Sc_ToggleVisibility 7832F6D void()
oCDecalGo Sc_Hide 7832F70 void()
oCDecalGo Sc_Show 7832F72 void()
oCDecalGo Sc_SetDecalVisible 78410E5 void(bool)
oCDecalGo Sc_ToggleDecalVisibility 78410E6 void()
oCDecalGo Sc_ShowDecal 78410E7 void()
oCDecalGo Sc_HideDecal 78410E8 void()
oCDecalGo Sc_IsDecalVisible 78410E9 bool()
oCStaticMeshGO Sc_PlayAnim 3AA2F05 void(sz,float,float)
oCStaticMeshGO Sc_PlayAnimLoop 3AA2F06 void(sz,float,float)
oCStaticMeshGO Sc_PlayAnimOnce 3AA2F07 void(sz,float,float)
oCStaticMeshGO Sc_IsMeshVisible 66A2B55 bool() const
oCStaticMeshGO Sc_SetMeshVisible 66A2B56 void(bool)
oCStaticMeshGO Sc_ToggleVisibility 66A2B59 void()
oCStaticMeshGO Sc_ShowMesh 66A2B58 void()
oCStaticMeshGO Sc_HideMesh 66A2B57 void()
oCStaticMeshGO Sc_ActivateSelfIllum 66A2B5A void()
oCStaticMeshGO Sc_DeactivateSelfIllum 66A2B5B void()
oCStaticMeshGO Sc_ToggleSelfIllum 66A2B5C void()
oCStaticMeshGO Sc_SetScaleUniform 66A2B5D void(float)
oCStaticMeshGO Sc_SetScaleX 66A2B5E void(float)
oCStaticMeshGO Sc_SetScaleY 66A2B5F void(float)
oCStaticMeshGO Sc_SetScaleZ 66A2B60 void(float)
oCAnimatedMeshGo Sc_PlayAnimationOnce 3D2D9A7 void()
oCAnimatedMeshGo Sc_PlayAnimationLoop 3D2D9A8 void()
oCAnimatedMeshGo Sc_SetCurAnimSpeed 3D2D9A9 void(float)
oCBoneAttachGo Sc_IsAttached 7283FC3 bool() const
oCBoneAttachGo Sc_ToggleAttachement 7283FC4 void()
oCBoneAttachGo Sc_SetAttached 7283FC5 void(bool)
oCBoneAttachGo Sc_Attach 7283FC6 void()
oCBoneAttachGo Sc_Detach 7283FC7 void()
oCLocalTransformGo Sc_IsActive 7283FC8 bool()
oCLocalTransformGo Sc_ToggleActivation 7283FC9 void()
oCLocalTransformGo Sc_SetActive 7283FCA void(bool)
oCLocalTransformGo Sc_Activate 7283FCB void()
oCLocalTransformGo Sc_Deactivate 7283FCC void()
oCLocalTransformGo Sc_SetLocalTranslationX 7283FCD void(float)
oCLocalTransformGo Sc_SetLocalTranslationY 7283FCE void(float)
oCLocalTransformGo Sc_SetLocalTranslationZ 7283FCF void(float)
oCLocalTransformGo Sc_SetLocalRotationX 7283FD0 void(float)
oCLocalTransformGo Sc_SetLocalRotationY 7283FD1 void(float)
oCLocalTransformGo Sc_SetLocalRotationZ 7283FD2 void(float)
oCMultiGameObject Sc_FindGo 28935D3 go(sz)
oCMultiGameObject Sc_AddToScene 6330B3D void()
oCMultiGameObject Sc_RemoveFromScene 6330B46 void()
oCBaseLightGo Sc_IsLightVisible 66A2BAF bool() const
oCBaseLightGo Sc_SetLightVisible 66A2BB0 void(bool)
oCBaseLightGo Sc_ToggleLightVisibility 66A2BB3 void()
oCBaseLightGo Sc_HideLight 66A2BB1 void()
oCBaseLightGo Sc_ShowLight 66A2BB2 void()
oCBaseLightGo Sc_SetDiffuseIntensity 726BED2 void(float)
oCBaseLightGo Sc_SetAmbientIntensity 726BED3 void(float)
oCBaseLightGo Sc_SetSpecularIntensity 726BED4 void(float)
oCBaseLightGo Sc_SetSpecularPower 726BED5 void(float)
oCSpotLightGo Sc_SetDistanceFalloff 802C446 void(float)
oCSpotLightGo Sc_SetDistance 726AB50 void(float)
oCSpotLightGo Sc_SetAngleMin 726BEDC void(float)
oCSpotLightGo Sc_SetAngleMax 726BEDD void(float)
oCSpotLightShadowMaskGo Sc_Activate 66A79D1 void()
oCSpotLightShadowMaskGo Sc_Deactivate 66A79D2 void()
oC2dWindowDescGo Sc_Show E74A46 void()
oC2dWindowDescGo Sc_HideRightNow E74A47 void()
oC2dWindowDescGo Sc_ShowElement E74A48 void(sz)
oC2dWindowDescGo Sc_HideElement E74A49 void(sz)
oC2dWindowDescGo Sc_SetElementText E74A4A void(sz,sz)
oC2dWindowDescGo Sc_Hide C53FDB4 void()
oCToggleGo Sc_ToggleValue 17E2 void()
oCToggleGo Sc_SetValueOn 7F58B46 void()
oCToggleGo Sc_SetValueOff 7F58B44 void()
oCToggleGo Sc_GetValueIsOn 17E4 bool()
oCToggleGo Sc_GetValueIsOff 86199A9 bool()
oCToggleGo Sc_SetValue 17E3 void(bool)
oCMultiToggleGo Sc_IncreaseValue 8339002 void()
oCMultiToggleGo Sc_DecreaseValue 8339003 void()
oCMultiToggleGo Sc_IncreaseValueLoop 83396D4 void()
oCMultiToggleGo Sc_DecreaseValueLoop 83396D5 void()
oCMultiToggleGo Sc_RandomValue 89F7952 void()
oCMultiToggleGo Sc_RandomValueForceChange 83392FC void()
oCMultiToggleGo Sc_SetValue0 8339618 void()
oCMultiToggleGo Sc_SetValue1 833961B void()
oCMultiToggleGo Sc_SetValue2 833961C void()
oCMultiToggleGo Sc_SetValue3 833961D void()
oCMultiToggleGo Sc_SetValueMax 8339656 void()
oCMultiToggleGo Sc_IsValue0 833961E bool()
oCMultiToggleGo Sc_IsValue1 833961F bool()
oCMultiToggleGo Sc_IsValue2 8339620 bool()
oCMultiToggleGo Sc_IsValue3 8339621 bool()
oCMultiToggleGo Sc_GetValue 8339008 uint()
oCMultiToggleGo Sc_SetValue 833900A void(uint)
oCMultiToggleGo Sc_GetValueInt 833900B int()
oCCounterGo Sc_GetInitial 814272B int() const
oCCounterGo Sc_GetCurrent 814272C int() const
oCCounterGo Sc_SetCurrent 814272D void(int)
oCCounterGo Sc_Reset 814272E void()
oCCounterGo Sc_Increment 814272F void(int)
oCCounterGo Sc_Decrement 8142730 void(int)
oCCounterGo Sc_IncrementByOne 8142731 void()
oCCounterGo Sc_DecrementByOne 8142732 void()
oCCounterGo Sc_IsGreaterOrEqualThreshold 8142733 bool()
oCCounterGo Sc_IsGreaterThreshold 82E1123 bool()
oCCounterGo Sc_IsLowerOrEqualThreshold 82E1126 bool()
oCCounterGo Sc_IsLowerThreshold 82E1128 bool()
oCCounterGo Sc_IsEqualThreshold 82D876D bool()
oCCounterGo Sc_IsNotEqualThreshold 82D877B bool()
oCTimerGo Sc_IsRunning 1FB2 bool() const
oCTimerGo Sc_Begin 1FB3 void()
oCTimerGo Sc_GetRunLoopsTotal 1FB6 uint() const
oCTimerGo Sc_GetRunLoopsDone 1FB7 uint() const
oCTimerGo Sc_GetRunLoopsLeft 1FBB uint() const
oCTimerGo Sc_End 1FBC void()
oCTimerGo Sc_IsRunning 1FBD bool() const
oCTimerGo Sc_AddRunLoopsLeft 1FBC int(int)
oCBasicSignalGo Sc_SetEnabled 1FAB void(bool)
oCBasicSignalGo Sc_Enable 1FA8 void()
oCBasicSignalGo Sc_Disable 1FA9 void()
oCBasicSignalGo Sc_Trigger 1FAA void()
oCBasicSequenceGo Sc_AddElement1 28BA451 void()
oCBasicSequenceGo Sc_AddElement2 28BA452 void()
oCBasicSequenceGo Sc_AddElement3 28BA453 void()
oCBasicSequenceGo Sc_AddElement4 28BA454 void()
oCBasicSequenceGo Sc_StartSequence 28BA455 void()
oCBasicSequenceGo Sc_AbortSequence 28BA456 void()
oCBasicSequenceGo Sc_IsSequenceStarted 28BA457 bool()
oCConditionGo Sc_TriggerIn 2033 void()
oCDetectorGo Sc_EnableDetection 646B0A1 void()
oCDetectorGo Sc_DisableDetection 646B0A3 void()
oCDetectorGo Sc_ContainsTarget 646B0A4 bool()
oCDetectorGo Sc_GetFirstTarget 646B0A5 typedptr()
oCPhysicStaticBoxGo Sc_SetCollisionActive 299A324 void(bool)
oCPhysicStaticBoxGo Sc_IsCollisionActive 299A325 bool()
oCPhysicStaticBoxGo Sc_ActivateCollision 299A332 void()
oCPhysicStaticBoxGo Sc_DeactivateCollision 299A333 void()
oCPhysicStaticBoxGo Sc_ToggleCollisionActivation 299A335 void()
oCPhysicStaticShapeListGo Sc_SetCollisionActive 3881BE7 void(bool)
oCPhysicStaticShapeListGo Sc_IsCollisionActive 3881BE8 bool()
oCPhysicStaticShapeListGo Sc_ActivateCollision 3881BE9 void()
oCPhysicStaticShapeListGo Sc_DeactivateCollision 3881BEA void()
oCStaticColMeshGO Sc_SetColActive 3881B49 void(bool)
oCStaticColMeshGO Sc_IsColActive 3881B4A bool()
oCStaticColMeshGO Sc_ActivateCol 68A0A86 void()
oCStaticColMeshGO Sc_DeactivateCol 68A0A88 void()
oCStaticColMeshGO Sc_ToggleColActivation 68A0A8A void()
oCEntitySpawnerGo Sc_Spawn D3A4779 void()
oCEntitySpawnerGo Sc_Despawn D3A477A void()
oCEntitySpawnerGo Sc_IsSpawned D3A477B bool() const
oCEntitySectorGo Sc_IsEnabled F77D293 bool() const
oCEntitySectorGo Sc_IsDisabled F77D294 bool() const
oCEntitySectorGo Sc_SetEnabled F77D295 void()
oCEntitySectorGo Sc_SetDisabled F77D296 void()
oCCameraGameObject Sc_GetCameraIsActive 2D1F4DA bool() const
oCCameraStagingGO Sc_ForceActivated 2D1F4DB void()
oCCameraStagingGO Sc_ForceDeactivated 2D1F4DC void()
oCCameraStagingGO Sc_NoForcedActivation 2D1F4DD void()
oCCameraStagingGO Sc_EnableDetection 6468C1D void()
oCCameraStagingGO Sc_DisableDetection 6468C37 void()
oCExternalValuesGo _Ui_Apply 8658A92 void() editor
oCMergeMeshCookConfigGo UI_GenerateCluster E531844 void() editor
oCMergeMeshCookConfigGo UI_MergeFromGeneratedCluster E531845 void() editor
oCMergeMeshCookConfigGo UI_DirectMerge E53183F void() editor
oCMergeMeshCookConfigGo Ui_PrevMat E5487EF void() editor
oCMergeMeshCookConfigGo Ui_NextMat E5487EE void() editor
)";

// Supplies the type words used in c_szPublishedMethods. A new enumerator needs a case here, or its
// rows print as a question mark and fail the comparison.
const char* MethodsTestTypeWord(oEGoMethodType a_eType)
{
    switch (a_eType)
    {
    case oEGoMethodType::Void:
        return "void";
    case oEGoMethodType::Bool:
        return "bool";
    case oEGoMethodType::Int:
        return "int";
    case oEGoMethodType::UInt:
        return "uint";
    case oEGoMethodType::Float:
        return "float";
    case oEGoMethodType::Text:
        return "sz";
    case oEGoMethodType::TypedPtr:
        return "typedptr";
    case oEGoMethodType::GameObjectPtr:
        return "go";
    }
    return "?";
}

// A row in the form of c_szPublishedMethods.
std::string MethodsTestDescribeRow(const oSGoMethodRecord& a_rRow)
{
    std::ostringstream oOut;
    // Uppercase hexadecimal without leading zeros matches the list, where 0x1FB2 is written as
    // 1FB2.
    oOut << a_rRow.m_szClass << ' ' << a_rRow.m_szName << ' ' << std::hex << std::uppercase << a_rRow.m_uId
         << ' ' << MethodsTestTypeWord(a_rRow.m_eResult) << '(';
    // The arguments are joined by a comma without a space, as in void(sz,float,float). An empty
    // list leaves just the brackets.
    for (std::uint32_t i = 0; i < a_rRow.m_u8ArgumentCount; ++i)
        oOut << (i ? "," : "") << MethodsTestTypeWord(a_rRow.m_aArguments[i].m_eType);
    // Const is written before editor, each with a leading space, so a row with neither mark ends
    // at the closing bracket.
    oOut << ')' << (a_rRow.m_bConst ? " const" : "") << (a_rRow.m_bEditor ? " editor" : "");
    return oOut.str();
}

std::string MethodsTestText(const oSStringRef& a_rText)
{
    // The length is passed along, so the copy does not rely on a terminating zero.
    return std::string(a_rText.m_pText, a_rText.Length());
}

oCMetaClass* MethodsTestClass(const char* a_szName)
{
    // The cast is unchecked, and a class that is not registered comes back as null. Callers that
    // cannot rule this out assert on the result.
    return static_cast<oCMetaClass*>(oFindMetaClassByName(a_szName));
}

// The classes of the table that exist so far.
const char* const c_aMethodsTestBuiltClasses[] = {"oCMultiGameObject",  "oCBaseLightGo",         "oCSpotLightGo",
                                                  "oCSpotLightShadowMaskGo", "oCTimerGo", "oCBasicSignalGo",
                                                  "oCDetectorGo",       "oCExternalValuesGo",    "oCLocalTransformGo",
                                                  "oCBoneAttachGo"};
} // namespace

TEST(oGoMethodTable, RowsAreThePublishedMethods)
{
    // The raw string starts with a line break, so the first line read is empty. The loop skips
    // empty lines for that reason.
    std::istringstream oExpected(c_szPublishedMethods);
    std::string sLine;
    std::uint32_t uRow = 0;
    while (std::getline(oExpected, sLine))
    {
        if (sLine.empty())
            continue;
        // Has to come before the table access below: with more lines than rows, the index would
        // run past the end of the table.
        ASSERT_LT(uRow, oGetGoMethodTableCount()) << sLine;
        EXPECT_EQ(MethodsTestDescribeRow(oGetGoMethodTable()[uRow]), sLine) << "row " << uRow;
        ++uRow;
    }
    // Finds the opposite difference, rows at the end of the table that the list does not mention.
    EXPECT_EQ(uRow, oGetGoMethodTableCount());
}

TEST(oGoMethodTable, LabelsOfArgumentsResultsAndMethods)
{
    // Null in any of the texts means that the row must have none, which is not the same as an
    // empty text.
    struct oSCase
    {
        const char* m_szClass;
        // Cases go by position because neither name nor identifier is unique within the timer's
        // rows.
        std::uint32_t m_uRow; // within the class
        const char* m_szLabel;
        const char* m_szReturnLabel;
        const char* m_szFirstArgumentName;
        const char* m_szFirstArgumentLabel;
    };
    // Row 17 of oCMultiToggleGo is Sc_GetValueInt, labelled "Get value". Timer rows 0 and 6 are
    // both Sc_IsRunning, but just the first has a label, which shows that duplicates keep their
    // own texts.
    const oSCase aCases[] = {
        {"oCMultiGameObject", 0, nullptr, "An instance of oCGameObject.", "Name",
         "If empty, no game-object can be found."},
        {"oCMultiToggleGo", 17, "Get value", nullptr, nullptr, nullptr},
        {"oCCounterGo", 0, "Get the initial value", nullptr, nullptr, nullptr},
        {"oCCounterGo", 2, "Set the current value", nullptr, "NewValue", nullptr},
        {"oCCounterGo", 4, nullptr, nullptr, "Amount", nullptr},
        {"oCTimerGo", 0, "Is running", nullptr, nullptr, nullptr},
        {"oCTimerGo", 1, "Begin running", nullptr, nullptr, nullptr},
        {"oCTimerGo", 4, nullptr, "0 if not running", nullptr, nullptr},
        {"oCTimerGo", 6, nullptr, nullptr, nullptr, nullptr},
        {"oCTimerGo", 7, nullptr, nullptr, "Count", "Count of loops to add to current remaining loops count"},
        {"oCStaticMeshGO", 0, nullptr, nullptr, "Anim file name", nullptr},
        {"oCMergeMeshCookConfigGo", 3, "<", nullptr, nullptr, nullptr},
        {"oCMergeMeshCookConfigGo", 4, ">", nullptr, nullptr, nullptr},
    };
    // Two nulls are equal, while a null and a text are not. The checks in front keep strcmp from
    // being called with a null pointer.
    auto Same = [](const char* a_szA, const char* a_szB)
    { return (!a_szA && !a_szB) || (a_szA && a_szB && std::strcmp(a_szA, a_szB) == 0); };
    for (const oSCase& rCase : aCases)
    {
        std::uint32_t uCount = 0;
        // Returns the first row of the class and writes the number of its rows to uCount. The rows
        // of one class therefore have to stand together in the table.
        const oSGoMethodRecord* pRows = oFindGoMethodRows(rCase.m_szClass, uCount);
        ASSERT_LT(rCase.m_uRow, uCount) << rCase.m_szClass;
        const oSGoMethodRecord& rRow = pRows[rCase.m_uRow];
        SCOPED_TRACE(MethodsTestDescribeRow(rRow));
        EXPECT_TRUE(Same(rRow.m_szLabel, rCase.m_szLabel));
        EXPECT_TRUE(Same(rRow.m_szReturnLabel, rCase.m_szReturnLabel));
        // Without arguments the first entry is not looked at, and null stands for both its name
        // and its label.
        EXPECT_TRUE(Same(rRow.m_u8ArgumentCount ? rRow.m_aArguments[0].m_szName : nullptr,
                         rCase.m_szFirstArgumentName));
        EXPECT_TRUE(Same(rRow.m_u8ArgumentCount ? rRow.m_aArguments[0].m_szLabel : nullptr,
                         rCase.m_szFirstArgumentLabel));
    }
    std::uint32_t uCount = 0;
    const oSGoMethodRecord* pMerge = oFindGoMethodRows("oCMergeMeshCookConfigGo", uCount);
    ASSERT_NE(pMerge, nullptr);
    // The first row of this class is UI_GenerateCluster. Its renamed text is what a registered
    // method would show as its name, as the next test expects for built classes.
    EXPECT_STREQ(pMerge->m_szRenamedTo, "Preview Cluster");
}

// Every class built so far lists exactly its rows, in order, as the rows
// say: names, identifiers, argument names and labels, meta types, labels,
// flags, constness and an empty category.
TEST(oGameObjectMethods, BuiltClassesPublishTheirRowsInOrder)
{
    for (const char* szClass : c_aMethodsTestBuiltClasses)
    {
        // Adds the class name to each failure in this round, since the expectations below do not
        // mention it.
        SCOPED_TRACE(szClass);
        oCMetaClass* pClass = MethodsTestClass(szClass);
        ASSERT_NE(pClass, nullptr);
        std::uint32_t uCount = 0;
        const oSGoMethodRecord* pRows = oFindGoMethodRows(szClass, uCount);
        const oCTVector<oIMetaMethod*>& rMethods = pClass->GetMethods();
        // The loop below reads both lists with one index, so a difference in length has to end the
        // test first.
        ASSERT_EQ(rMethods.Count(), uCount);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            const oSGoMethodRecord& rRow = pRows[i];
            const oIMetaMethod* pMethod = rMethods[i];
            SCOPED_TRACE(MethodsTestDescribeRow(rRow));
            // A row with a renamed text publishes that text in place of its own name, while the
            // identifier stays the row's.
            EXPECT_EQ(MethodsTestText(pMethod->GetName()),
                      rRow.m_szRenamedTo ? rRow.m_szRenamedTo : rRow.m_szName);
            EXPECT_EQ(pMethod->GetId(), rRow.m_uId);
            EXPECT_EQ(pMethod->IsConst(), rRow.m_bConst);
            EXPECT_TRUE(pMethod->HasFlag(oEMetaItemFlag::ScriptExposed));
            // Editor rows carry UiVisible on top of ScriptExposed, which is expected of all rows
            // alike.
            EXPECT_EQ(pMethod->HasFlag(oEMetaItemFlag::UiVisible), rRow.m_bEditor);
            EXPECT_EQ(pMethod->m_sCategory.Length(), 0u);
            if (rRow.m_szLabel) // the others get a label derived from the name at start-up
            {
                EXPECT_EQ(MethodsTestText(pMethod->GetLabel()), rRow.m_szLabel);
            }
            EXPECT_EQ(pMethod->GetReturn().GetType(), oGetGoMethodMetaType(rRow.m_eResult));
            EXPECT_EQ(MethodsTestText(pMethod->GetReturn().GetName()), "return");
            // A null label in the row becomes an empty text on the registered side, so null is
            // mapped to an empty text before comparing. The argument labels below are treated the
            // same way.
            EXPECT_EQ(MethodsTestText(pMethod->GetReturn().GetLabel()),
                      rRow.m_szReturnLabel ? rRow.m_szReturnLabel : "");
            // Fatal for the same reason as the method count: GetArgument(a) must not be asked for
            // an argument that was not registered.
            ASSERT_EQ(pMethod->GetArgumentCount(), rRow.m_u8ArgumentCount);
            for (std::uint32_t a = 0; a < rRow.m_u8ArgumentCount; ++a)
            {
                EXPECT_EQ(pMethod->GetArgument(a).GetType(),
                          oGetGoMethodMetaType(rRow.m_aArguments[a].m_eType));
                EXPECT_EQ(MethodsTestText(pMethod->GetArgument(a).GetName()), rRow.m_aArguments[a].m_szName);
                const char* szLabel = rRow.m_aArguments[a].m_szLabel;
                EXPECT_EQ(MethodsTestText(pMethod->GetArgument(a).GetLabel()), szLabel ? szLabel : "");
            }
        }
    }
}

// The timer has one name under two identifiers and one identifier under two names. Registration
// must therefore keep duplicates instead of replacing or rejecting them, and a lookup by name or
// identifier reaches one of each two.
TEST(oGameObjectMethods, TimerKeepsTheDuplicatesStoredFilesRelyOn)
{
    oCMetaClass* pTimer = MethodsTestClass("oCTimerGo");
    ASSERT_NE(pTimer, nullptr);
    const oCTVector<oIMetaMethod*>& rMethods = pTimer->GetMethods();
    ASSERT_EQ(rMethods.Count(), 8u);
    std::vector<std::uint32_t> vRunningIds;
    std::vector<std::string> vNamesOf1FBC;
    for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
    {
        if (MethodsTestText(rMethods[i]->GetName()) == "Sc_IsRunning")
            vRunningIds.push_back(rMethods[i]->GetId());
        if (rMethods[i]->GetId() == 0x1FBC)
            vNamesOf1FBC.push_back(MethodsTestText(rMethods[i]->GetName()));
    }
    // The vectors also fix the order: 0x1FB2 stands before 0x1FBD, and Sc_End before
    // Sc_AddRunLoopsLeft. A lookup that takes the first match depends on that order.
    EXPECT_EQ(vRunningIds, (std::vector<std::uint32_t>{0x1FB2, 0x1FBD}));
    EXPECT_EQ(vNamesOf1FBC, (std::vector<std::string>{"Sc_End", "Sc_AddRunLoopsLeft"}));
    // Both "Sc_IsRunning" entries call the same member function.
    oCTimerGo oTimer;
    // Started directly, so the true expected below comes from the timer's state and not from a
    // result left at its default.
    oTimer.Sc_Begin();
    // Positions 0 and 6 are the two Sc_IsRunning rows in the timer's registration order.
    for (std::uint32_t i : {0u, 6u})
    {
        oCVariant oResult;
        // A method without arguments accepts a null argument list.
        rMethods[i]->Invoke(&oTimer, nullptr, &oResult);
        EXPECT_TRUE(oResult.As<bool>());
    }
}

// Constness follows the declaration and not what the name suggests: Sc_ContainsTarget and
// Sc_GetFirstTarget only sound like readers and are published as non-const.
TEST(oGameObjectMethods, OnlyTheConstGettersAreConst)
{
    struct oSCase
    {
        const char* m_szClass;
        std::uint32_t m_uId;
        bool m_bConst;
    };
    const oSCase aCases[] = {
        {"oCBaseLightGo", 0x66A2BAF, true},
        {"oCTimerGo", 0x1FB2, true},
        {"oCTimerGo", 0x1FB6, true},
        {"oCTimerGo", 0x1FB7, true},
        {"oCTimerGo", 0x1FBB, true},
        {"oCTimerGo", 0x1FBD, true},
        {"oCTimerGo", 0x1FB3, false},
        {"oCTimerGo", 0x1FBC, false},
        {"oCMultiGameObject", 0x28935D3, false},
        {"oCDetectorGo", 0x646B0A4, false},
        {"oCDetectorGo", 0x646B0A5, false},
        {"oCBasicSignalGo", 0x1FAB, false},
        {"oCBaseLightGo", 0x726BED2, false},
    };
    for (const oSCase& rCase : aCases)
    {
        // Identifier 0x1FBC belongs to two timer methods. Both are non-const, so that case holds
        // whichever of them is found.
        oIMetaMethod* pMethod = MethodsTestClass(rCase.m_szClass)->FindMethodById(rCase.m_uId, false);
        ASSERT_NE(pMethod, nullptr) << rCase.m_szClass << ' ' << std::hex << rCase.m_uId;
        EXPECT_EQ(pMethod->IsConst(), rCase.m_bConst) << MethodsTestText(pMethod->GetName());
    }
}

// The methods run the member functions they are bound to, called through
// reflection as scripts and delegates call them.
TEST(oGameObjectMethods, StandardObjectsAnswerThroughReflection)
{
    // Finds the method through the object's own meta class and returns the result in a variant,
    // which stays empty when the method is missing or has no result.
    auto Call = [](oCGameObject* a_pObject, std::uint32_t a_uId, std::vector<oCVariant> a_vArguments = {})
    {
        oIMetaMethod* pMethod = a_pObject->GetMetaClass()->FindMethodById(a_uId, true);
        // A fatal assertion is not possible here because the lambda returns a value. The test on
        // pMethod below takes over the job of preventing a call through null.
        EXPECT_NE(pMethod, nullptr) << std::hex << a_uId;
        oCTVector<oCVariant> vArguments;
        for (const oCVariant& rArgument : a_vArguments)
            vArguments.Add(rArgument);
        oCVariant oResult;
        if (pMethod)
            pMethod->Invoke(a_pObject, &vArguments, &oResult);
        return oResult;
    };
    // The type of the C++ argument decides the type of the variant, so literals must match the
    // parameter: 3.0f for a float and 3 for an int.
    auto Value = [](auto a_Value)
    {
        oCVariant oVariant;
        oVariant.SetCopyOf(a_Value);
        return oVariant;
    };

    oCTimerGo oTimer;
    // Two loops of 1.5 seconds, values that can be recognised again in the run state after the
    // start.
    oTimer.m_uLoopsCount = 2;
    oTimer.m_fLoopDuration = 1.5f;
    // Sc_AddRunLoopsLeft is the second entry with 0x1FBC: found by position.
    oIMetaMethod* pAdd = oTimer.GetMetaClass()->GetMethods()[7];
    oCTVector<oCVariant> vCount;
    vCount.Add(Value(3));
    oCVariant oLeft;
    // Called before the timer starts. The result 0 and the query after it show that adding loops
    // does not start an idle timer.
    pAdd->Invoke(&oTimer, &vCount, &oLeft);
    EXPECT_EQ(oLeft.As<int>(), 0); // idle: nothing added, not started
    EXPECT_FALSE(Call(&oTimer, 0x1FB2).As<bool>());
    Call(&oTimer, 0x1FB3);
    EXPECT_TRUE(oTimer.Sc_IsRunning());
    // Starting copies the configured count and duration into the run state, so 2 loops and 1.5
    // seconds are left.
    EXPECT_EQ(oTimer.m_uRunLoopsLeft, 2u);
    EXPECT_EQ(oTimer.m_fCurrentLoopTimeLeft, 1.5f);
    // Sets the state after one of the two loops by hand, without advancing time. One loop left and
    // one done give the total of 2 expected below.
    oTimer.m_uRunLoopsLeft = 1;
    oTimer.m_uRunLoopDone = 1;
    EXPECT_EQ(Call(&oTimer, 0x1FB6).As<unsigned int>(), 2u);
    pAdd->Invoke(&oTimer, &vCount, &oLeft);
    // One loop left plus the three added gives 4, and the call returns the new number of loops
    // left.
    EXPECT_EQ(oLeft.As<int>(), 4);
    // Reuses the same argument list: 4 left plus -4 gives 0, which is below 1.
    vCount[0].SetCopyOf(-4);
    pAdd->Invoke(&oTimer, &vCount, &oLeft);
    EXPECT_EQ(oLeft.As<int>(), 0); // a total below 1 ends the run
    EXPECT_FALSE(oTimer.Sc_IsRunning());
    // Started again so that Sc_End has a running timer to stop. After the previous call it was
    // already idle.
    Call(&oTimer, 0x1FB3);
    Call(&oTimer, 0x1FBC); // Sc_End, the first entry with the id
    EXPECT_FALSE(oTimer.Sc_IsRunning());
    EXPECT_EQ(oTimer.m_uRunLoopsLeft, 0u);
    // The stopped state is marked by -1 here and not by zero.
    EXPECT_EQ(oTimer.m_fRunLoopsDuration, -1.0f);

    // The identifiers used below are published by oCBaseLightGo, so the lookup inside Call has to
    // reach methods of the base class as well.
    oCOmniLightGo oLight;
    Call(&oLight, 0x66A2BB1); // Sc_HideLight
    EXPECT_FALSE(Call(&oLight, 0x66A2BAF).As<bool>());
    // The light was hidden just before, so one toggle makes it visible again. The state is then
    // read from the object itself, not through reflection.
    Call(&oLight, 0x66A2BB3); // toggle
    EXPECT_TRUE(oLight.IsVisible());
    Call(&oLight, 0x66A2BB0, {Value(false)});
    EXPECT_FALSE(oLight.IsVisible());
    Call(&oLight, 0x726BED2, {Value(3.0f)});
    Call(&oLight, 0x726BED5, {Value(16.0f)});
    // The two setters write to different fields. Distinct values, 3 and 16, would show if their
    // bindings were swapped.
    EXPECT_EQ(oLight.m_oLight.m_fDiffuseIntensity, 3.0f);
    EXPECT_EQ(oLight.m_oLight.m_fSpecularPower, 16.0f);

    {
        // Declared before the signal object, so it is destroyed after it and outlives the
        // registration made below.
        oCGameCallTestScene oScene;
        oCBasicSignalGo oSignal;
        oSignal.m_oSignal.AddCall(NewTestCall("T"));
        EXPECT_TRUE(oSignal.m_oSignal.Register(&oScene.m_oScene));
        // The journal is shared by the tests that use these calls, so earlier entries have to go
        // before the text is compared.
        GameCallJournal().clear();
        Call(&oSignal, 0x1FAA); // disabled: nothing fires
        Call(&oSignal, 0x1FAB, {Value(true)});
        Call(&oSignal, 0x1FAA);
        // Disabling comes after the accepted trigger and must not take that one back. It does stop
        // the next trigger.
        Call(&oSignal, 0x1FA9);
        Call(&oSignal, 0x1FAA);
        oScene.Advance(0.1f);
        // Of the three triggers, the first and the last meet a disabled signal, so the call
        // appears exactly once.
        EXPECT_EQ(GameCallJournal(), "T ");
        EXPECT_TRUE(oSignal.m_oSignal.CancelPending());
    }

    // A detector outside a scene has no step to join.
    oCDetectorGo oDetector;
    EXPECT_FALSE(Call(&oDetector, 0x646B0A4).As<bool>());
    Call(&oDetector, 0x646B0A1);
    // Enabling succeeds as a call but leaves the detector inactive, because activity depends on
    // the scene step.
    EXPECT_FALSE(oDetector.IsActive());
    EXPECT_FALSE(Call(&oDetector, 0x646B0A4).As<bool>());
    const oCVariant oTarget = Call(&oDetector, 0x646B0A5);
    // Finding no target still gives a result of the declared type that holds an empty pointer, and
    // not an empty variant.
    EXPECT_EQ(oTarget.GetType(), oGetGoMethodMetaType(oEGoMethodType::TypedPtr));
    EXPECT_EQ(oTarget.As<oCTypedPtr>(), oCTypedPtr());
    Call(&oDetector, 0x646B0A3);
    EXPECT_FALSE(oDetector.IsActive());

    oCMultiGameObject oPrefab;
    // An empty name finds nothing. The result is a null pointer that still carries the game-object
    // pointer type, so a caller can read it without testing for an empty variant.
    const oCVariant oNone = Call(&oPrefab, 0x28935D3, {Value(static_cast<const char*>(""))});
    EXPECT_EQ(oNone.GetType(), oGetGoMethodMetaType(oEGoMethodType::GameObjectPtr));
    EXPECT_EQ(oNone.As<oCGameObject*>(), nullptr);
}

// --- Every argument and result shape the game objects publish ---------------------------

// A value whose copies are counted: a result holder that owns one shows
// whether it was destroyed.
class oCMethodTestCounted
{
    oMETA_CLASS_DECLARE(oCMethodTestCounted);

public:
    oCMethodTestCounted() { ++s_iLive; }
    // The copy constructor has to count too. An implicit one would skip the increment while the
    // destructor still decrements, and the balance would drift below the real number.
    oCMethodTestCounted(const oCMethodTestCounted&) { ++s_iLive; }
    ~oCMethodTestCounted() { --s_iLive; }
    // Read as a difference from a starting value, so instances that exist elsewhere do not disturb
    // the checks.
    static inline int s_iLive = 0;
};

// One member function per shape; each writes what it received to the
// journal.
class oCMethodShapesTestGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCMethodShapesTestGo);

public:
    oMETA_CLASS_VIRTUALS()

        void None()
    {
        m_sJournal += "None;";
    }
    void WithBool(bool a_b) { m_sJournal += a_b ? "true;" : "false;"; }
    // std::to_string writes six decimals, so 0.25 appears in the journal as 0.250000.
    void WithFloat(float a_f) { m_sJournal += std::to_string(a_f) + ";"; }
    void WithInt(int a_i) { m_sJournal += std::to_string(a_i) + ";"; }
    void WithUInt(unsigned int a_u) { m_sJournal += std::to_string(a_u) + ";"; }
    void PlayAnim(const char* a_szName, float a_fBlend, float a_fSpeed)
    {
        m_sJournal +=
            std::string(a_szName) + "," + std::to_string(a_fBlend) + "," + std::to_string(a_fSpeed) + ";";
    }
    bool IsOn() const
    {
        // Counts the calls, which lets ResultHolderCases prove that a call without a result holder
        // still runs the function exactly once.
        ++m_iCalls;
        return true;
    }
    int GetInt() const { return -7; }
    // Lies above the largest int, 2147483647. A result passed through a signed int would come back
    // as -294967296.
    unsigned int GetUInt() const { return 4000000000u; }
    unsigned int AddUInt(unsigned int a_u) { return a_u + 1; }
    // Pairs the object with its dynamic meta class, and the expected value in the shape test is
    // built the same way.
    oCTypedPtr GetSelf() { return oCTypedPtr(this, GetMetaClass()); }
    // Compares the text and not the pointer. The name must not be null, because strcmp reads it at
    // once.
    oCGameObject* Find(const char* a_szName) { return std::strcmp(a_szName, "me") == 0 ? this : nullptr; }

    std::string m_sJournal;
    // Mutable because IsOn is const and still has to count its calls.
    mutable int m_iCalls = 0;
};

namespace
{
// T is deduced by value, so the variant gets the meta type of exactly that type; 41u and 41 give
// different ones.
template <class T> oCVariant MethodsTestValue(T a_Value)
{
    oCVariant oVariant;
    oVariant.SetCopyOf(a_Value);
    return oVariant;
}

// Methods are created with oMetaNew and must be released with oMetaDelete. The default deleter of
// unique_ptr would use plain delete, which does not match that allocation.
struct oSMethodsTestDeleter
{
    void operator()(oIMetaMethod* a_pMethod) const { oMetaDelete(a_pMethod); }
};
using oTMethodsTestPtr = std::unique_ptr<oIMetaMethod, oSMethodsTestDeleter>;

// Unused arguments stay void, so one template covers methods with up to three arguments. The
// parameter type is nested in oCTMetaMethod and cannot be deduced, which is why callers spell out
// the class, result and arguments. For a const member function the class is given as const C.
template <class C, class R, class A1 = void, class A2 = void, class A3 = void>
oTMethodsTestPtr MethodsTestMake(typename oCTMetaMethod<C, R, A1, A2, A3>::Pointer a_pfnMethod)
{
    return oTMethodsTestPtr(oMetaNew<oCTMetaMethod<C, R, A1, A2, A3>>(a_pfnMethod));
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCMethodTestCounted, 0x7E5A0351, oCNullClass, oEMetaRoute::Static)
    oMETA_CLASS_DEFINE_CONCRETE(oCMethodShapesTestGo, 0x7E5A0352, oCGameObject, oEMetaRoute::Virtual)

        TEST(oGameObjectMethods, EveryShapePassesItsArgumentsAndResult)
{
    using C = oCMethodShapesTestGo;
    // Declared before the cases, because two expected results hold its address.
    oCMethodShapesTestGo oObject;
    struct oSCase
    {
        const char* m_szShape;
        // Makes a case movable but not copyable, so the loop below has to take the cases by
        // reference.
        oTMethodsTestPtr m_pMethod;
        std::vector<oCVariant> m_vArguments;
        // Empty for the functions that return a value, as those write nothing to the journal.
        const char* m_szJournal;
        oCVariant m_oResult; // empty: no result
    };
    // The values are chosen to expose mix-ups: 0.5 and 2.0 would show swapped float arguments,
    // 4000000000 a signed conversion, and 41 must come back as 42, which proves that the argument
    // arrived.
    oSCase aCases[] = {
        {"void; none", MethodsTestMake<C, void>(&C::None), {}, "None;", {}},
        {"void; bool", MethodsTestMake<C, void, bool>(&C::WithBool), {MethodsTestValue(true)}, "true;", {}},
        {"void; float",
         MethodsTestMake<C, void, float>(&C::WithFloat),
         {MethodsTestValue(0.25f)},
         "0.250000;",
         {}},
        {"void; int", MethodsTestMake<C, void, int>(&C::WithInt), {MethodsTestValue(-3)}, "-3;", {}},
        {"void; unsigned int",
         MethodsTestMake<C, void, unsigned int>(&C::WithUInt),
         {MethodsTestValue(4000000000u)},
         "4000000000;",
         {}},
        {"void; char const *, float, float",
         MethodsTestMake<C, void, const char*, float, float>(&C::PlayAnim),
         {MethodsTestValue(static_cast<const char*>("walk")), MethodsTestValue(0.5f), MethodsTestValue(2.0f)},
         "walk,0.500000,2.000000;",
         {}},
        {"bool; none", MethodsTestMake<const C, bool>(&C::IsOn), {}, "", MethodsTestValue(true)},
        {"int; none", MethodsTestMake<const C, int>(&C::GetInt), {}, "", MethodsTestValue(-7)},
        {"unsigned int; none",
         MethodsTestMake<const C, unsigned int>(&C::GetUInt),
         {},
         "",
         MethodsTestValue(4000000000u)},
        {"unsigned int; unsigned int",
         MethodsTestMake<C, unsigned int, unsigned int>(&C::AddUInt),
         {MethodsTestValue(41u)},
         "",
         MethodsTestValue(42u)},
        {"oCTypedPtr; none",
         MethodsTestMake<C, oCTypedPtr>(&C::GetSelf),
         {},
         "",
         MethodsTestValue(oCTypedPtr(&oObject, oObject.GetMetaClass()))},
        {"oCGameObject *; char const *",
         MethodsTestMake<C, oCGameObject*, const char*>(&C::Find),
         {MethodsTestValue(static_cast<const char*>("me"))},
         "",
         MethodsTestValue(static_cast<oCGameObject*>(&oObject))},
    };
    for (oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szShape);
        // The object is shared by the cases, so the journal has to start empty for each
        // comparison.
        oObject.m_sJournal.clear();
        oCTVector<oCVariant> vArguments;
        for (const oCVariant& rArgument : rCase.m_vArguments)
            vArguments.Add(rArgument);
        // Declared types and counts match the arguments given.
        ASSERT_EQ(rCase.m_pMethod->GetArgumentCount(), rCase.m_vArguments.size());
        // The check covers the exact meta type, so the values passed to Invoke need no conversion
        // on the way in.
        for (std::uint32_t i = 0; i < vArguments.Count(); ++i)
            EXPECT_EQ(rCase.m_pMethod->GetArgument(i).GetType(), vArguments[i].GetType());
        oCVariant oResult;
        rCase.m_pMethod->Invoke(&oObject, &vArguments, &oResult);
        EXPECT_EQ(oObject.m_sJournal, rCase.m_szJournal);
        // An empty expected variant marks a void shape. The fresh holder must then still be empty
        // after the call, and the declared return type must be the one for void.
        if (rCase.m_oResult.IsEmpty())
        {
            EXPECT_TRUE(oResult.IsEmpty());
            EXPECT_EQ(rCase.m_pMethod->GetReturn().GetType(), oGetGoMethodMetaType(oEGoMethodType::Void));
            continue;
        }
        // The holder has to own its result, as the function's return value is gone once the call
        // ends. The checks below read the stored value, hence the fatal form.
        ASSERT_TRUE(oResult.IsOwned());
        EXPECT_EQ(oResult.GetType(), rCase.m_oResult.GetType());
        EXPECT_EQ(rCase.m_pMethod->GetReturn().GetType(), rCase.m_oResult.GetType());
        // The comparison goes through the meta type, since the C++ type differs from case to case
        // and is not known in this loop.
        EXPECT_TRUE(oResult.GetType()->Equals(oResult.GetValue(), rCase.m_oResult.GetValue()));
    }
}

TEST(oGameObjectMethods, ResultHolderCases)
{
    using C = oCMethodShapesTestGo;
    oCMethodShapesTestGo oObject;
    // IsOn is const, so the class argument is const C; otherwise the member pointer would not
    // match the expected type.
    oTMethodsTestPtr pIsOn = MethodsTestMake<const C, bool>(&C::IsOn);
    oTMethodsTestPtr pNone = MethodsTestMake<C, void>(&C::None);
    oIMetaType* pCountedType = oCMethodTestCounted::GetStaticMetaClass();
    // Puts a counted value on the heap and hands it to the holder. Allocation and construction go
    // through the meta type, and the final true passes ownership, so from then on the holder has
    // to destroy and free the value.
    auto OwnCounted = [&](oCVariant& a_rHolder)
    {
        void* pValue = pCountedType->Construct(pCountedType->Allocate());
        a_rHolder.Set(pValue, pCountedType, true);
    };
    // The baseline for the counts below, taken before any holder exists.
    const int iLiveBefore = oCMethodTestCounted::s_iLive;

    // No holder: the function runs once and its value is dropped.
    pIsOn->Invoke(&oObject, nullptr, nullptr);
    EXPECT_EQ(oObject.m_iCalls, 1);

    // A method without result leaves a holder exactly as it was.
    {
        oCVariant oHolder;
        OwnCounted(oHolder);
        // The address is kept because equal type and ownership alone would not reveal that the
        // value had been replaced by a new one.
        void* pBefore = oHolder.GetValue();
        pNone->Invoke(&oObject, nullptr, &oHolder);
        EXPECT_EQ(oHolder.GetValue(), pBefore);
        EXPECT_EQ(oHolder.GetType(), pCountedType);
        EXPECT_TRUE(oHolder.IsOwned());
        EXPECT_EQ(oCMethodTestCounted::s_iLive, iLiveBefore + 1);
    }
    // The holder has gone out of scope here, and the value it still owned went with it.
    EXPECT_EQ(oCMethodTestCounted::s_iLive, iLiveBefore);

    // A holder owning a value of another type: that value is destroyed and
    // freed, the holder owns the new result.
    {
        oCVariant oHolder;
        OwnCounted(oHolder);
        pIsOn->Invoke(&oObject, nullptr, &oHolder);
        // Checked while the holder is still alive, so the old value must have been destroyed by
        // Invoke and not by the end of the scope.
        EXPECT_EQ(oCMethodTestCounted::s_iLive, iLiveBefore);
        EXPECT_TRUE(oHolder.IsOwned());
        EXPECT_EQ(oHolder.GetType(), oGetGoMethodMetaType(oEGoMethodType::Bool));
        EXPECT_TRUE(oHolder.As<bool>());
    }

    // A holder referring to a value it does not own gets a fresh owned value;
    // the referenced one is left alone.
    {
        // A live object on the stack. If Invoke destroyed or freed what the holder merely refers
        // to, the count below would be wrong.
        oCMethodTestCounted oElsewhere;
        bool bElsewhere = false;
        // The elements of the braced list are const, so each holder is a copy that Invoke can
        // change. The second one already refers to a bool, the type of the result: it proves that
        // a matching type is no reason to write into storage the holder does not own.
        for (oCVariant oHolder : {oCVariant(&oElsewhere, pCountedType),
                                  oCVariant(&bElsewhere, oGetGoMethodMetaType(oEGoMethodType::Bool))})
        {
            pIsOn->Invoke(&oObject, nullptr, &oHolder);
            EXPECT_TRUE(oHolder.IsOwned());
            EXPECT_NE(oHolder.GetValue(), static_cast<void*>(&oElsewhere));
            EXPECT_NE(oHolder.GetValue(), static_cast<void*>(&bElsewhere));
            EXPECT_TRUE(oHolder.As<bool>());
        }
        // The one extra live instance is oElsewhere itself, which has neither been destroyed nor
        // copied.
        EXPECT_EQ(oCMethodTestCounted::s_iLive, iLiveBefore + 1);
        // IsOn returns true, so a write through the old reference would have changed this
        // variable.
        EXPECT_FALSE(bElsewhere);
    }
    // One call without a holder, one with the owning holder and two from the loop make 4. None is
    // not counted because it does not touch m_iCalls.
    EXPECT_EQ(oObject.m_iCalls, 4);
}
