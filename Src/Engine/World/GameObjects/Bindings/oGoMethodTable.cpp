/*
 * Keeps the published methods as one compile-time table and answers lookups on it. A row starts
 * from Row(), passes through chained setters that return changed copies, and converts to a plain
 * oSGoMethodRecord when the array is built. Because all of this is constexpr, a static_assert can
 * reject a table in which the rows of one class are split up. oFindGoMethodRows relies on that
 * grouping to hand out a class as a pointer and a count, and oGetGoMethodMetaType turns the type
 * codes of a row into meta types on request.
 */
#include "Engine/World/GameObjects/Bindings/oGoMethodTable.h"

#include "Common/Reflection/oCTypedPtr.h"
#include "Common/Reflection/oTMetaTypeOf.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstring>

namespace oGoMethodTableRows
{
using T = oEGoMethodType;

// A row written as the method's name and identifier followed by what
// differs from "void, no argument, own class, no label".
struct oSRow
{
    // The record under construction. It is complete after every step, so a chain can end at any
    // setter.
    oSGoMethodRecord m_oRecord;

    // Replaces the default Void. Like the other setters it changes a copy and returns it by value,
    // so it works on the temporary from Row() and inside a constant expression. Setters of
    // different fields can stand in any order; only repeated Arg() calls depend on theirs.
    constexpr oSRow Returns(T a_eType) const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_eResult = a_eType;
        return oCopy;
    }
    constexpr oSRow Const() const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_bConst = true;
        return oCopy;
    }
    // Appends one argument, so the calls have to follow the order of the function's parameters.
    constexpr oSRow Arg(T a_eType, const char* a_szName, const char* a_szLabel = nullptr) const
    {
        oSRow oCopy = *this;
        // The count is the index of the next free slot and is raised afterwards: the three calls
        // for Sc_PlayAnim fill slots 0, 1 and 2 and leave the count at 3. The array has three
        // slots, so a fourth Arg() would write past its end, which the compiler rejects while
        // evaluating the constexpr table.
        oCopy.m_oRecord.m_aArguments[oCopy.m_oRecord.m_u8ArgumentCount++] = {a_eType, a_szName, a_szLabel};
        return oCopy;
    }
    // Rows for inherited functions name the base here, as the Sc_Hide row of oCDecalGo does with
    // oCGameObject.
    constexpr oSRow BoundOn(const char* a_szClass) const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_szBoundOn = a_szClass;
        return oCopy;
    }
    // Belongs to the method as a whole; an argument's label goes through Arg() and the result's
    // through ReturnLabel().
    constexpr oSRow Label(const char* a_szLabel) const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_szLabel = a_szLabel;
        return oCopy;
    }
    constexpr oSRow ReturnLabel(const char* a_szLabel) const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_szReturnLabel = a_szLabel;
        return oCopy;
    }
    // Leaves m_szName untouched, so the row carries both names: UI_GenerateCluster to register
    // under and "Preview Cluster" to give afterwards.
    constexpr oSRow RenamedTo(const char* a_szName) const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_szRenamedTo = a_szName;
        return oCopy;
    }
    constexpr oSRow Editor() const
    {
        oSRow oCopy = *this;
        oCopy.m_oRecord.m_bEditor = true;
        return oCopy;
    }
    // Has to stay implicit: the array's elements are oSGoMethodRecord while the expressions in its
    // initialiser are oSRow, and an explicit operator would not be applied there.
    constexpr operator oSGoMethodRecord() const { return m_oRecord; }
};

// Takes the three values that have no default. Class and method name are both plain text, so the
// compiler does not notice by type when they are swapped.
constexpr oSRow Row(const char* a_szClass, const char* a_szName, std::uint32_t a_uId)
{
    // The values are positional: result, const flag, argument count, argument array, four null
    // texts (bound class, label, return label, new name) and the editor flag. A field moved or
    // inserted in oSGoMethodRecord has to be followed here. The empty braces clear all three
    // argument slots.
    return oSRow{
        {a_szClass, a_szName, a_uId, T::Void, false, 0, {}, nullptr, nullptr, nullptr, nullptr, false}};
}

constexpr const char* GameObject = "oCGameObject";
// Spelled with its template argument because the base is an instantiation. The counter's
// Sc_GetInitial, Sc_GetCurrent, Sc_SetCurrent and Sc_Reset rows use it.
constexpr const char* ScriptValueInt = "oCTScriptValueGO<int>";
// Kept apart from the constant above because Sc_Increment and Sc_Decrement are bound on this class
// instead.
constexpr const char* ScalarScriptValueInt = "oCTScalarScriptValueGO<int>";
// Return label shared by the timer's three loop counts. It is descriptive text; the value itself
// comes from the bound functions.
constexpr const char* NotRunning = "0 if not running";

// An entry reads from left to right: Sc_FindGo starts as void without arguments, then gets a
// GameObjectPtr result, one Text argument "Name" with its label, and a return label. A new method
// needs a row here and an Add() at the same position in its class's registration, since the two
// are paired by order. Identifiers are not unique keys: 0x1FBC stands on two timer rows, so a
// search by identifier alone cannot tell them apart.
constexpr oSGoMethodRecord Rows[] = {
    // Decals publish the game object's visibility methods besides their own.
    Row("oCDecalGo", "Sc_IsVisible", 0x7832F68).Returns(T::Bool).Const().BoundOn(GameObject),
    Row("oCDecalGo", "Sc_SetVisible", 0x7832F6B).Arg(T::Bool, "Visible").BoundOn(GameObject),
    Row("oCDecalGo", "Sc_ToggleVisibility", 0x7832F6D).BoundOn(GameObject),
    Row("oCDecalGo", "Sc_Hide", 0x7832F70).BoundOn(GameObject),
    Row("oCDecalGo", "Sc_Show", 0x7832F72).BoundOn(GameObject),
    Row("oCDecalGo", "Sc_SetDecalVisible", 0x78410E5).Arg(T::Bool, "Visible"),
    Row("oCDecalGo", "Sc_ToggleDecalVisibility", 0x78410E6),
    Row("oCDecalGo", "Sc_ShowDecal", 0x78410E7),
    Row("oCDecalGo", "Sc_HideDecal", 0x78410E8),
    Row("oCDecalGo", "Sc_IsDecalVisible", 0x78410E9).Returns(T::Bool),

    Row("oCStaticMeshGO", "Sc_PlayAnim", 0x3AA2F05)
        .Arg(T::Text, "Anim file name")
        .Arg(T::Float, "Blend time")
        .Arg(T::Float, "Speed"),
    Row("oCStaticMeshGO", "Sc_PlayAnimLoop", 0x3AA2F06)
        .Arg(T::Text, "Anim file name")
        .Arg(T::Float, "Blend time")
        .Arg(T::Float, "Speed"),
    Row("oCStaticMeshGO", "Sc_PlayAnimOnce", 0x3AA2F07)
        .Arg(T::Text, "Anim file name")
        .Arg(T::Float, "Blend time")
        .Arg(T::Float, "Speed"),
    Row("oCStaticMeshGO", "Sc_IsMeshVisible", 0x66A2B55).Returns(T::Bool).Const(),
    Row("oCStaticMeshGO", "Sc_SetMeshVisible", 0x66A2B56).Arg(T::Bool, "Visible"),
    Row("oCStaticMeshGO", "Sc_ToggleVisibility", 0x66A2B59).BoundOn(GameObject),
    Row("oCStaticMeshGO", "Sc_ShowMesh", 0x66A2B58),
    Row("oCStaticMeshGO", "Sc_HideMesh", 0x66A2B57),
    Row("oCStaticMeshGO", "Sc_ActivateSelfIllum", 0x66A2B5A),
    Row("oCStaticMeshGO", "Sc_DeactivateSelfIllum", 0x66A2B5B),
    Row("oCStaticMeshGO", "Sc_ToggleSelfIllum", 0x66A2B5C),
    Row("oCStaticMeshGO", "Sc_SetScaleUniform", 0x66A2B5D).Arg(T::Float, "Scale"),
    Row("oCStaticMeshGO", "Sc_SetScaleX", 0x66A2B5E).Arg(T::Float, "Scale"),
    Row("oCStaticMeshGO", "Sc_SetScaleY", 0x66A2B5F).Arg(T::Float, "Scale"),
    Row("oCStaticMeshGO", "Sc_SetScaleZ", 0x66A2B60).Arg(T::Float, "Scale"),

    Row("oCAnimatedMeshGo", "Sc_PlayAnimationOnce", 0x3D2D9A7),
    Row("oCAnimatedMeshGo", "Sc_PlayAnimationLoop", 0x3D2D9A8),
    Row("oCAnimatedMeshGo", "Sc_SetCurAnimSpeed", 0x3D2D9A9).Arg(T::Float, "Speed"),

    Row("oCBoneAttachGo", "Sc_IsAttached", 0x7283FC3).Returns(T::Bool).Const(),
    Row("oCBoneAttachGo", "Sc_ToggleAttachement", 0x7283FC4),
    Row("oCBoneAttachGo", "Sc_SetAttached", 0x7283FC5).Arg(T::Bool, "Attached"),
    Row("oCBoneAttachGo", "Sc_Attach", 0x7283FC6),
    Row("oCBoneAttachGo", "Sc_Detach", 0x7283FC7),

    Row("oCLocalTransformGo", "Sc_IsActive", 0x7283FC8).Returns(T::Bool),
    Row("oCLocalTransformGo", "Sc_ToggleActivation", 0x7283FC9),
    Row("oCLocalTransformGo", "Sc_SetActive", 0x7283FCA).Arg(T::Bool, "Active"),
    Row("oCLocalTransformGo", "Sc_Activate", 0x7283FCB),
    Row("oCLocalTransformGo", "Sc_Deactivate", 0x7283FCC),
    Row("oCLocalTransformGo", "Sc_SetLocalTranslationX", 0x7283FCD).Arg(T::Float, "Distance"),
    Row("oCLocalTransformGo", "Sc_SetLocalTranslationY", 0x7283FCE).Arg(T::Float, "Distance"),
    Row("oCLocalTransformGo", "Sc_SetLocalTranslationZ", 0x7283FCF).Arg(T::Float, "Distance"),
    Row("oCLocalTransformGo", "Sc_SetLocalRotationX", 0x7283FD0).Arg(T::Float, "Angle"),
    Row("oCLocalTransformGo", "Sc_SetLocalRotationY", 0x7283FD1).Arg(T::Float, "Angle"),
    Row("oCLocalTransformGo", "Sc_SetLocalRotationZ", 0x7283FD2).Arg(T::Float, "Angle"),

    Row("oCMultiGameObject", "Sc_FindGo", 0x28935D3)
        .Returns(T::GameObjectPtr)
        .Arg(T::Text, "Name", "If empty, no game-object can be found.")
        .ReturnLabel("An instance of oCGameObject."),
    Row("oCMultiGameObject", "Sc_AddToScene", 0x6330B3D),
    Row("oCMultiGameObject", "Sc_RemoveFromScene", 0x6330B46),

    // Inherited by the directional, ambient, spot and omni lights.
    Row("oCBaseLightGo", "Sc_IsLightVisible", 0x66A2BAF).Returns(T::Bool).Const().BoundOn(GameObject),
    Row("oCBaseLightGo", "Sc_SetLightVisible", 0x66A2BB0).Arg(T::Bool, "Visible"),
    Row("oCBaseLightGo", "Sc_ToggleLightVisibility", 0x66A2BB3),
    Row("oCBaseLightGo", "Sc_HideLight", 0x66A2BB1),
    Row("oCBaseLightGo", "Sc_ShowLight", 0x66A2BB2),
    Row("oCBaseLightGo", "Sc_SetDiffuseIntensity", 0x726BED2).Arg(T::Float, "Intensity"),
    Row("oCBaseLightGo", "Sc_SetAmbientIntensity", 0x726BED3).Arg(T::Float, "Intensity"),
    Row("oCBaseLightGo", "Sc_SetSpecularIntensity", 0x726BED4).Arg(T::Float, "Intensity"),
    Row("oCBaseLightGo", "Sc_SetSpecularPower", 0x726BED5).Arg(T::Float, "Power"),

    Row("oCSpotLightGo", "Sc_SetDistanceFalloff", 0x802C446).Arg(T::Float, "Distance"),
    Row("oCSpotLightGo", "Sc_SetDistance", 0x726AB50).Arg(T::Float, "Distance"),
    Row("oCSpotLightGo", "Sc_SetAngleMin", 0x726BEDC).Arg(T::Float, "Angle"),
    Row("oCSpotLightGo", "Sc_SetAngleMax", 0x726BEDD).Arg(T::Float, "Angle"),

    Row("oCSpotLightShadowMaskGo", "Sc_Activate", 0x66A79D1),
    Row("oCSpotLightShadowMaskGo", "Sc_Deactivate", 0x66A79D2),

    Row("oC2dWindowDescGo", "Sc_Show", 0x00E74A46),
    Row("oC2dWindowDescGo", "Sc_HideRightNow", 0x00E74A47),
    Row("oC2dWindowDescGo", "Sc_ShowElement", 0x00E74A48).Arg(T::Text, "ElementName"),
    Row("oC2dWindowDescGo", "Sc_HideElement", 0x00E74A49).Arg(T::Text, "ElementName"),
    Row("oC2dWindowDescGo", "Sc_SetElementText", 0x00E74A4A).Arg(T::Text, "ElementName").Arg(T::Text, "Title"),
    Row("oC2dWindowDescGo", "Sc_Hide", 0x0C53FDB4),

    Row("oCToggleGo", "Sc_ToggleValue", 0x17E2),
    Row("oCToggleGo", "Sc_SetValueOn", 0x7F58B46),
    Row("oCToggleGo", "Sc_SetValueOff", 0x7F58B44),
    Row("oCToggleGo", "Sc_GetValueIsOn", 0x17E4).Returns(T::Bool),
    Row("oCToggleGo", "Sc_GetValueIsOff", 0x86199A9).Returns(T::Bool),
    Row("oCToggleGo", "Sc_SetValue", 0x17E3).Arg(T::Bool, "NewValue"),

    Row("oCMultiToggleGo", "Sc_IncreaseValue", 0x8339002),
    Row("oCMultiToggleGo", "Sc_DecreaseValue", 0x8339003),
    Row("oCMultiToggleGo", "Sc_IncreaseValueLoop", 0x83396D4),
    Row("oCMultiToggleGo", "Sc_DecreaseValueLoop", 0x83396D5),
    Row("oCMultiToggleGo", "Sc_RandomValue", 0x89F7952),
    Row("oCMultiToggleGo", "Sc_RandomValueForceChange", 0x83392FC),
    Row("oCMultiToggleGo", "Sc_SetValue0", 0x8339618),
    Row("oCMultiToggleGo", "Sc_SetValue1", 0x833961B),
    Row("oCMultiToggleGo", "Sc_SetValue2", 0x833961C),
    Row("oCMultiToggleGo", "Sc_SetValue3", 0x833961D),
    Row("oCMultiToggleGo", "Sc_SetValueMax", 0x8339656),
    Row("oCMultiToggleGo", "Sc_IsValue0", 0x833961E).Returns(T::Bool),
    Row("oCMultiToggleGo", "Sc_IsValue1", 0x833961F).Returns(T::Bool),
    Row("oCMultiToggleGo", "Sc_IsValue2", 0x8339620).Returns(T::Bool),
    Row("oCMultiToggleGo", "Sc_IsValue3", 0x8339621).Returns(T::Bool),
    Row("oCMultiToggleGo", "Sc_GetValue", 0x8339008).Returns(T::UInt),
    Row("oCMultiToggleGo", "Sc_SetValue", 0x833900A).Arg(T::UInt, "NewValue"),
    Row("oCMultiToggleGo", "Sc_GetValueInt", 0x833900B).Returns(T::Int).Label("Get value"),

    // The counter derives from the integer script values; six of its methods
    // are theirs.
    Row("oCCounterGo", "Sc_GetInitial", 0x814272B)
        .Returns(T::Int)
        .Const()
        .BoundOn(ScriptValueInt)
        .Label("Get the initial value"),
    Row("oCCounterGo", "Sc_GetCurrent", 0x814272C)
        .Returns(T::Int)
        .Const()
        .BoundOn(ScriptValueInt)
        .Label("Get the current value"),
    Row("oCCounterGo", "Sc_SetCurrent", 0x814272D)
        .Arg(T::Int, "NewValue")
        .BoundOn(ScriptValueInt)
        .Label("Set the current value"),
    Row("oCCounterGo", "Sc_Reset", 0x814272E).BoundOn(ScriptValueInt),
    Row("oCCounterGo", "Sc_Increment", 0x814272F).Arg(T::Int, "Amount").BoundOn(ScalarScriptValueInt),
    Row("oCCounterGo", "Sc_Decrement", 0x8142730).Arg(T::Int, "Amount").BoundOn(ScalarScriptValueInt),
    Row("oCCounterGo", "Sc_IncrementByOne", 0x8142731),
    Row("oCCounterGo", "Sc_DecrementByOne", 0x8142732),
    Row("oCCounterGo", "Sc_IsGreaterOrEqualThreshold", 0x8142733).Returns(T::Bool),
    Row("oCCounterGo", "Sc_IsGreaterThreshold", 0x82E1123).Returns(T::Bool),
    Row("oCCounterGo", "Sc_IsLowerOrEqualThreshold", 0x82E1126).Returns(T::Bool),
    Row("oCCounterGo", "Sc_IsLowerThreshold", 0x82E1128).Returns(T::Bool),
    Row("oCCounterGo", "Sc_IsEqualThreshold", 0x82D876D).Returns(T::Bool),
    Row("oCCounterGo", "Sc_IsNotEqualThreshold", 0x82D877B).Returns(T::Bool),

    // Stored files rely on the timer's duplicates: "Sc_IsRunning" twice
    // under two identifiers, and "Sc_AddRunLoopsLeft" under the identifier
    // of "Sc_End".
    Row("oCTimerGo", "Sc_IsRunning", 0x1FB2).Returns(T::Bool).Const().Label("Is running"),
    Row("oCTimerGo", "Sc_Begin", 0x1FB3).Label("Begin running"),
    Row("oCTimerGo", "Sc_GetRunLoopsTotal", 0x1FB6).Returns(T::UInt).Const().ReturnLabel(NotRunning),
    Row("oCTimerGo", "Sc_GetRunLoopsDone", 0x1FB7).Returns(T::UInt).Const().ReturnLabel(NotRunning),
    Row("oCTimerGo", "Sc_GetRunLoopsLeft", 0x1FBB).Returns(T::UInt).Const().ReturnLabel(NotRunning),
    Row("oCTimerGo", "Sc_End", 0x1FBC),
    Row("oCTimerGo", "Sc_IsRunning", 0x1FBD).Returns(T::Bool).Const(),
    Row("oCTimerGo", "Sc_AddRunLoopsLeft", 0x1FBC)
        .Returns(T::Int)
        .Arg(T::Int, "Count", "Count of loops to add to current remaining loops count"),

    Row("oCBasicSignalGo", "Sc_SetEnabled", 0x1FAB).Arg(T::Bool, "Enabled"),
    Row("oCBasicSignalGo", "Sc_Enable", 0x1FA8),
    Row("oCBasicSignalGo", "Sc_Disable", 0x1FA9),
    Row("oCBasicSignalGo", "Sc_Trigger", 0x1FAA),

    Row("oCBasicSequenceGo", "Sc_AddElement1", 0x28BA451),
    Row("oCBasicSequenceGo", "Sc_AddElement2", 0x28BA452),
    Row("oCBasicSequenceGo", "Sc_AddElement3", 0x28BA453),
    Row("oCBasicSequenceGo", "Sc_AddElement4", 0x28BA454),
    Row("oCBasicSequenceGo", "Sc_StartSequence", 0x28BA455),
    Row("oCBasicSequenceGo", "Sc_AbortSequence", 0x28BA456),
    Row("oCBasicSequenceGo", "Sc_IsSequenceStarted", 0x28BA457).Returns(T::Bool),

    Row("oCConditionGo", "Sc_TriggerIn", 0x2033),

    Row("oCDetectorGo", "Sc_EnableDetection", 0x646B0A1),
    Row("oCDetectorGo", "Sc_DisableDetection", 0x646B0A3),
    Row("oCDetectorGo", "Sc_ContainsTarget", 0x646B0A4).Returns(T::Bool),
    Row("oCDetectorGo", "Sc_GetFirstTarget", 0x646B0A5).Returns(T::TypedPtr),

    Row("oCPhysicStaticBoxGo", "Sc_SetCollisionActive", 0x299A324).Arg(T::Bool, "Active"),
    Row("oCPhysicStaticBoxGo", "Sc_IsCollisionActive", 0x299A325).Returns(T::Bool),
    Row("oCPhysicStaticBoxGo", "Sc_ActivateCollision", 0x299A332),
    Row("oCPhysicStaticBoxGo", "Sc_DeactivateCollision", 0x299A333),
    Row("oCPhysicStaticBoxGo", "Sc_ToggleCollisionActivation", 0x299A335),

    Row("oCPhysicStaticShapeListGo", "Sc_SetCollisionActive", 0x3881BE7).Arg(T::Bool, "Active"),
    Row("oCPhysicStaticShapeListGo", "Sc_IsCollisionActive", 0x3881BE8).Returns(T::Bool),
    Row("oCPhysicStaticShapeListGo", "Sc_ActivateCollision", 0x3881BE9),
    Row("oCPhysicStaticShapeListGo", "Sc_DeactivateCollision", 0x3881BEA),
    Row("oCStaticColMeshGO", "Sc_SetColActive", 0x3881B49).Arg(T::Bool, "Active"),
    Row("oCStaticColMeshGO", "Sc_IsColActive", 0x3881B4A).Returns(T::Bool),
    Row("oCStaticColMeshGO", "Sc_ActivateCol", 0x68A0A86),
    Row("oCStaticColMeshGO", "Sc_DeactivateCol", 0x68A0A88),
    Row("oCStaticColMeshGO", "Sc_ToggleColActivation", 0x68A0A8A),

    Row("oCEntitySpawnerGo", "Sc_Spawn", 0xD3A4779).Label("Spawn"),
    Row("oCEntitySpawnerGo", "Sc_Despawn", 0xD3A477A).Label("Despawn"),
    Row("oCEntitySpawnerGo", "Sc_IsSpawned", 0xD3A477B).Returns(T::Bool).Const().Label("Is spawned"),
    Row("oCEntitySectorGo", "Sc_IsEnabled", 0xF77D293).Returns(T::Bool).Const().Label("Is enabled"),
    Row("oCEntitySectorGo", "Sc_IsDisabled", 0xF77D294).Returns(T::Bool).Const().Label("Is disabled"),
    Row("oCEntitySectorGo", "Sc_SetEnabled", 0xF77D295).Label("Enable"),
    Row("oCEntitySectorGo", "Sc_SetDisabled", 0xF77D296).Label("Disable"),

    Row("oCCameraGameObject", "Sc_GetCameraIsActive", 0x2D1F4DA).Returns(T::Bool).Const(),
    Row("oCCameraStagingGO", "Sc_ForceActivated", 0x2D1F4DB),
    Row("oCCameraStagingGO", "Sc_ForceDeactivated", 0x2D1F4DC),
    Row("oCCameraStagingGO", "Sc_NoForcedActivation", 0x2D1F4DD),
    Row("oCCameraStagingGO", "Sc_EnableDetection", 0x6468C1D),
    Row("oCCameraStagingGO", "Sc_DisableDetection", 0x6468C37),

    // Editor methods.
    Row("oCExternalValuesGo", "_Ui_Apply", 0x8658A92).Editor(),
    // Its property "m_uDrawClusterMat" has the same identifier as the first.
    Row("oCMergeMeshCookConfigGo", "UI_GenerateCluster", 0xE531844).RenamedTo("Preview Cluster").Editor(),
    Row("oCMergeMeshCookConfigGo", "UI_MergeFromGeneratedCluster", 0xE531845).Editor(),
    Row("oCMergeMeshCookConfigGo", "UI_DirectMerge", 0xE53183F).Editor(),
    Row("oCMergeMeshCookConfigGo", "Ui_PrevMat", 0xE5487EF).Label("<").Editor(),
    Row("oCMergeMeshCookConfigGo", "Ui_NextMat", 0xE5487EE).Label(">").Editor(),
};

// Follows the array when rows are added, and serves both the grouping check and
// oGetGoMethodTableCount().
constexpr std::uint32_t Count = static_cast<std::uint32_t>(sizeof(Rows) / sizeof(Rows[0]));

// Each class's rows stand together, so a class's registration can take them
// as one run.
constexpr bool RowsGroupedByClass()
{
    // Compares text at compile time, where std::strcmp cannot be relied on because the standard
    // does not make it constexpr. Comparing the pointers would not do either: whether equal
    // literals share an address is unspecified.
    auto Same = [](const char* a_szA, const char* a_szB)
    {
        // Stops at the first difference or at the end of a_szA. The end of a_szB needs no test of
        // its own, because its terminator differs from any character before the end of a_szA.
        while (*a_szA && *a_szA == *a_szB)
        {
            ++a_szA;
            ++a_szB;
        }
        // Equal only if both stand at their terminator. oCToggleGo and oCTimerGo stop at "o"
        // against "i" and give false; a text that is merely the beginning of the other stops at a
        // terminator against a letter and gives false as well.
        return *a_szA == *a_szB;
    };
    // Starts at 1 because the first row has no predecessor to compare with.
    for (std::uint32_t i = 1; i < Count; ++i)
    {
        // A row that continues its predecessor's run is in place; only the first row of a new run
        // needs the search below.
        if (Same(Rows[i].m_szClass, Rows[i - 1].m_szClass))
            continue;
        // Searches the rows before the predecessor, which is already known to differ. With classes
        // A, A, B, A the last row has i = 3 and differs from B, j covers 0 and 1, and the match at
        // 0 returns false. At i = 1 the condition 0 + 1 < 1 fails at once, so nothing is searched.
        for (std::uint32_t j = 0; j + 1 < i; ++j)
            if (Same(Rows[j].m_szClass, Rows[i].m_szClass))
                return false;
    }
    // Only placement is checked. Repeated names or identifiers within a run pass, as the timer's
    // two Sc_IsRunning rows do.
    return true;
}
// Makes a misplaced row a build error. Without it a class split into two runs would compile, and
// oFindGoMethodRows would return just the first of them.
static_assert(RowsGroupedByClass(), "a class's method rows must stand together");

} // namespace oGoMethodTableRows

// Points at static constant data, so the caller has nothing to free and may keep the pointer. The
// array has no end marker; it has to be read together with oGetGoMethodTableCount().
const oSGoMethodRecord* oGetGoMethodTable()
{
    return oGoMethodTableRows::Rows;
}

// Covers the rows of all classes together; the count for a single class comes from
// oFindGoMethodRows.
std::uint32_t oGetGoMethodTableCount()
{
    return oGoMethodTableRows::Count;
}

// Scans from the start and compares the class text exactly, case included: oCStaticMeshGO is
// found, oCStaticMeshGo is not. The result is read as the returned pointer plus offsets 0 to count
// - 1; for oCToggleGo that is the row of Sc_ToggleValue and a count of 6. a_szClass must not be
// null, because strcmp needs valid text.
const oSGoMethodRecord* oFindGoMethodRows(const char* a_szClass, std::uint32_t& a_ruCount)
{
    // Cleared first because the loop only adds to it; a value left over from the caller would
    // otherwise end up in the count.
    a_ruCount = 0;
    const oSGoMethodRecord* pFirst = nullptr;
    // Has to be a reference: the address of rRow is kept in pFirst, and with a copy it would point
    // at a loop variable that is gone after the loop.
    for (const oSGoMethodRecord& rRow : oGoMethodTableRows::Rows)
    {
        if (std::strcmp(rRow.m_szClass, a_szClass) != 0)
        {
            // After a match, the first differing row ends the run, since the grouping check rules
            // out further rows of the class. Before a match the scan goes on.
            if (pFirst)
                break;
            continue;
        }
        // Set once. Moving it with later matches would make pointer and count together reach past
        // the class's rows.
        if (!pFirst)
            pFirst = &rRow;
        ++a_ruCount;
    }
    return pFirst;
}

// Resolved on each call and not stored in the rows: the table is a compile-time constant, while
// the meta types have to exist before they can be fetched.
oIMetaType* oGetGoMethodMetaType(oEGoMethodType a_eType)
{
    // There is a case for each enumerator and no default, so a compiler that warns about unhandled
    // enumerators can point here when a type is added. The C++ types are those used in the Add()
    // calls: Text is const char*, as in the binding of Sc_FindGo.
    switch (a_eType)
    {
    case oEGoMethodType::Void:
        return oTMetaTypeOf<void>::Get();
    case oEGoMethodType::Bool:
        return oTMetaTypeOf<bool>::Get();
    case oEGoMethodType::Int:
        return oTMetaTypeOf<int>::Get();
    case oEGoMethodType::UInt:
        return oTMetaTypeOf<unsigned int>::Get();
    case oEGoMethodType::Float:
        return oTMetaTypeOf<float>::Get();
    case oEGoMethodType::Text:
        return oTMetaTypeOf<const char*>::Get();
    case oEGoMethodType::TypedPtr:
        return oTMetaTypeOf<oCTypedPtr>::Get();
    case oEGoMethodType::GameObjectPtr:
        return oTMetaTypeOf<oCGameObject*>::Get();
    }
    // Reached only by a value that is none of the enumerators, for example one made by a cast.
    return nullptr;
}
