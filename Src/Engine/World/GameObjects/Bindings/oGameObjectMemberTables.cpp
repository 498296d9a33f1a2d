/*
 * Holds constant rows describing game-object classes and their reflected members, and finds them
 * by name. Small builder functions fill the member rows, spans attach the member arrays to class
 * rows, and the class rows are split between a logic and a spatial table. A member search starts
 * from a class row, so callers find the class first and then the member. The data is constexpr
 * with static storage: returned spans and pointers stay valid for the whole run, and no set-up
 * call has to come first.
 */
#include "Engine/World/GameObjects/Bindings/oGameObjectMemberTables.h"

#include <cstring>

namespace oGoMemberTableData
{
using B = oEGoMemberBinding;
using U = oEGoMemberUnit;
using K = oEGoMemberConstraint;

// Builds the row of a member bound straight to its field. The defaults stand for no label, no unit
// and no constraint, and the 0.0 bounds carry no meaning while the constraint is None. The timer's
// loop duration uses every argument: a label, seconds, and a clamp from 0.0001 to 1000.
constexpr oSGoMemberRow Field(const char* a_szName, const char* a_szType, std::uint32_t a_uId,
                              const char* a_szLabel = nullptr, U a_eUnit = U::None, K a_eConstraint = K::None,
                              double a_dMin = 0.0, double a_dMax = 0.0)
{
    return {a_szName, B::Field, a_szType, a_uId, a_szLabel, a_eUnit, a_eConstraint, a_dMin, a_dMax};
}

// Takes the same arguments as Field, but a_szName has to hold both accessor names joined by a
// slash, getter first, as in GetLoop/SetLoop. That joined text is also the key a member lookup
// compares.
constexpr oSGoMemberRow Pair(const char* a_szName, const char* a_szType, std::uint32_t a_uId,
                             const char* a_szLabel = nullptr, U a_eUnit = U::None, K a_eConstraint = K::None,
                             double a_dMin = 0.0, double a_dMax = 0.0)
{
    return {a_szName, B::Pair, a_szType, a_uId, a_szLabel, a_eUnit, a_eConstraint, a_dMin, a_dMax};
}

// Without a setter there is no write for a constraint to bound, so the constraint is fixed at None
// with zero bounds; label and unit are left unset as well.
constexpr oSGoMemberRow Getter(const char* a_szName, const char* a_szType, std::uint32_t a_uId)
{
    return {a_szName, B::ReadOnlyPair, a_szType, a_uId, nullptr, U::None, K::None, 0.0, 0.0};
}

// Texts shared by several rows are spelled once, so a change here reaches each row that uses the
// constant. GoPtr covers only pointers to the plain oCGameObject; rows pointing to a more specific
// class write their type out.
constexpr const char* Signal = "oCGameCallSignal";
constexpr const char* GoPtr = "oCTGoPtr<oCGameObject>";
constexpr const char* Script = "Script & structure";
constexpr const char* Render = "Render";
constexpr const char* LevelBuilding = "Level building";
constexpr const char* Internal = "Internal";
// These shorthands are named after their bit values, 0x4 and 0x80. The bits are separate, so a row
// could combine them with a bitwise or; the rows below use one of them or none.
constexpr std::uint32_t F4 = oGoClassFlagScript;
constexpr std::uint32_t F80 = oGoClassFlagHidden;
// A default-constructed span is empty, so loops over it do nothing and a member lookup in such a
// class answers null.
constexpr std::span<const oSGoMemberRow> NoMembers;

// --- Logic objects, signals and values -------------------------------------

constexpr oSGoMemberRow Timer[] = {
    Field("m_fLoopDuration", "float", 0x00001FAF, "Loop duration", U::Seconds, K::Clamp, 0.0001, 1000.0),
    Field("m_uLoopsCount", "oUInt32", 0x00001FB0, "Loops count", U::None, K::Clamp, 1.0, 4294967294.0),
    Field("m_bBeginOnGameStart", "bool", 0x00001FB1, "Begin on start"),
    Field("m_bLog", "bool", 0x00001FBF, "Log"),
    Field("m_oOneLoopEndSignal", Signal, 0x00001FBD, "One loop end event"),
    Field("m_oAllLoopsEndSignal", Signal, 0x00001FBE, "All loops end event"),
};

// Rows stand in registration order, not identifier order: 0x08CC65B6 comes before 0x0703156D.
// Sorting them would part them from oRegisterBasicSignalGoMembers, which adds the members in this
// sequence.
constexpr oSGoMemberRow BasicSignal[] = {
    Field("m_bActiveOnStart", "bool", 0x00001FA5),
    Field("m_bTriggerSignalOnStart", "bool", 0x00001FA6, "Trigger on start"),
    Field("m_bTriggerOnFirstUpdate", "bool", 0x08CC65B6, "Trigger on first update"),
    Field("m_bTriggerEveryFrame", "bool", 0x0703156D, "Trigger on every update"),
    Field("m_oSignal", Signal, 0x00001FA7),
};

// m_oCallTrue and m_oCallFalse also occur in Toggle under other identifiers, the first being
// 0x00002031 here and 0x000017DF there. A member name therefore identifies a row only together
// with its class.
constexpr oSGoMemberRow Condition[] = {
    Field("m_oCallTrue", Signal, 0x00002031, "Signal if true"),
    Field("m_oCallFalse", Signal, 0x00002034, "Signal if false"),
    Field("m_oProbe", "oCGameProbe", 0x00002032),
};

constexpr oSGoMemberRow Toggle[] = {
    Field("m_bInitValue", "bool", 0x000017E1, "Value on start"),
    Field("m_oCallToggle", Signal, 0x000017E5, "Signal when toggle"),
    Field("m_oCallTrue", Signal, 0x000017DF, "Signal if true"),
    Field("m_oCallFalse", Signal, 0x000017E0, "Signal if false"),
};

// The value on start belongs to the toggle's own rows, while the current value is a member of a
// separate state class. MultiToggle and MultiToggleState are divided the same way.
constexpr oSGoMemberRow ToggleState[] = {
    Field("m_bCurrentValue", "bool", 0x077183F6),
};

// K::Maximum uses the upper bound alone, so the limit is 4. The 0.0 before it only fills the
// minimum's place, which positional arguments cannot leave out.
constexpr oSGoMemberRow MultiToggle[] = {
    Field("m_uInitValue", "oUInt32", 0x08339276, "Value on start", U::None, K::Maximum, 0.0, 4.0),
    Field("m_uMaxValue", "oUInt32", 0x083392EF, "Max value", U::None, K::Maximum, 0.0, 4.0),
    Field("m_oCallToggle", Signal, 0x08339279, "Signal when toggle"),
    Field("m_oCall0", Signal, 0x08338FD5, "Signal if 0"),
    Field("m_oCall1", Signal, 0x08338FD6, "Signal if 1"),
    Field("m_oCall2", Signal, 0x08338FD7, "Signal if 2"),
    Field("m_oCall3", Signal, 0x08338FD8, "Signal if 3"),
};

constexpr oSGoMemberRow MultiToggleState[] = {
    Field("m_uCurrentValue", "oUInt32", 0x08338F9E),
};

constexpr oSGoMemberRow CounterState[] = {
    Field("m_iCurrentValue", "oInt32", 0x08142726),
};

constexpr oSGoMemberRow SequenceElement[] = {
    Field("m_sSequence", "oCString", 0x027C532F),
    Field("m_oSequenceValid", Signal, 0x027C62D0),
};

// The radius writes nullptr for its label because the unit comes after the label in the argument
// list: the row states metres but sets no label.
constexpr oSGoMemberRow EventReceiver[] = {
    Field("m_sMessageFilter", "oCString", 0x0E41DC8D),
    Field("m_oSignal", Signal, 0x0E41DC8E),
    Field("m_fRadius", "float", 0x0E41DC8F, nullptr, U::Meters),
};

// Accessor names are stored exactly as spelled, prefix included, so the first row is found only by
// the full text GetTargetPtr/_Ui_SetTargetPtr. The two getters hold their bare name without a
// slash.
constexpr oSGoMemberRow ExternalValues[] = {
    Pair("GetTargetPtr/_Ui_SetTargetPtr", GoPtr, 0x08658A8E),
    Getter("GetTargetClassName", "oCString", 0x08658A8F),
    Getter("GetTargetClassLabel", "oCString", 0x08658A90),
    Field("m_oValueSet", "oCExternalValueSet", 0x08658A91),
    Pair("_Ui_GetParents/_Ui_SetParents", "oCTVector<oCTGoPtr<oCExternalValuesGo>>", 0x08658A93),
};

// Under K::Minimum only the first bound counts: the delay may not fall below 0 seconds, and the
// second 0.0 is not a ceiling.
constexpr oSGoMemberRow DelayVar[] = {
    Pair("GetInitialValue/SetInitialValue", "float", 0x02A73AA7, nullptr, U::Seconds, K::Minimum, 0.0, 0.0),
};

constexpr oSGoMemberRow ScriptValue[] = {
    Field("m_bSavable", "bool", 0x02A10BA3),
};

constexpr oSGoMemberRow ScriptParameterGoPtr[] = {
    Field("m_pValue", GoPtr, 0x040C1C03, ""),
};

constexpr oSGoMemberRow FModEventCall[] = {
    Field("m_oEvent", "oCFModDataDrivenEvent", 0x00002024),
    Field("m_bStopPreviousInstance", "bool", 0x00001C2B, "Stop previous instance"),
    Field("m_b3d", "bool", 0x00001C2C, "3D"),
    Field("m_pPlayPosGoPtr", GoPtr, 0x00001C2D, "Play position"),
};

constexpr oSGoMemberRow FModEventCategory[] = {
    Field("m_sName", "oCString", 0x00002301),
};

// m_fMagnitude and m_oDelegate recur in FloatRampBloc under identifiers of their own, the
// magnitude being 0x0726B3C6 here and 0x0726B3C5 there, so the two arrays cannot share those rows.
constexpr oSGoMemberRow FloatNoiseBloc[] = {
    Field("m_fMagnitude", "float", 0x0726B3C6),
    Field("m_fMean", "float", 0x0726B3C7),
    Field("m_fFrequency", "float", 0x0726B3C8),
    Field("m_fPhase", "float", 0x0726B3C9, nullptr, U::Seconds),
    Field("m_fFadeInDuration", "float", 0x0726B3CA, nullptr, U::Seconds),
    Field("m_fFadeOutDuration", "float", 0x0726B3CB, nullptr, U::Seconds),
    Field("m_oDelegate", "oCGoDelegate", 0x0726B3CC),
};

constexpr oSGoMemberRow FloatRampBloc[] = {
    Field("m_fMagnitude", "float", 0x0726B3C5),
    Field("m_oDelegate", "oCGoDelegate", 0x0726B411),
};

// The last entry of a row converts a member array to a span, so the member count follows the
// array, and the arrays have to be defined above this table. The oCTimerGo row, for example, gives
// version 2.0, the script flag and six members. A row lists only what the class itself adds:
// oCCounterGo has NoMembers although its base, oIScriptValueGO, has m_bSavable.
constexpr oSGoClassRow LogicClasses[] = {
    {"oCTimerGo", "oIImmaterialGo", 0x00001FAE, "Timer", 2, 0, F4, Script, nullptr, true, Timer},
    {"oCBasicSignalGo", "oIImmaterialGo", 0x00001FA4, "Basic signal", 1, 2, F4, Script, nullptr, true, BasicSignal},
    {"oCConditionGo", "oIImmaterialGo", 0x00002030, "Condition", 1, 1, F4, Script, nullptr, true, Condition},
    {"oCToggleGo", "oIImmaterialGo", 0x000017DE, "Toggle", 1, 1, F4, Script, nullptr, true, Toggle},
    {"oCToggleGoState", "oIGoState", 0x077183E8, "Toggle state", 0, 0, 0, nullptr, nullptr, true, ToggleState},
    {"oCMultiToggleGo", "oIImmaterialGo", 0x08338F5D, "Multi Toggle", 1, 0, F4, Script, nullptr, true, MultiToggle},
    {"oCMultiToggleGoState", "oIGoState", 0x08338FA0, "MultiToggle state", 0, 0, 0, nullptr, nullptr, true,
     MultiToggleState},
    {"oIScriptValueGO", "oIImmaterialGo", 0x02A15451, "Script value", 1, 1, 0, Script, nullptr, true, ScriptValue},
    {"oCCounterGo", "oIScriptValueGO", 0x08142728, "Counter", 0, 0, F4, nullptr, nullptr, true, NoMembers},
    {"oCCounterGoState", "oIGoState", 0x08142727, "Counter state", 0, 0, 0, nullptr, nullptr, true, CounterState},
    {"oCBasicSequenceGo", "oIImmaterialGo", 0x1B19B1A6, "Basic sequence", 1, 0, F4, Script, nullptr, true, NoMembers},
    {"oCBasicSequenceElement", "oISerializable", 0x1B19B1A7, "Sequence Element", 1, 0, 0, nullptr, nullptr, true,
     SequenceElement},
    {"oCSpatiatializedEventReceiverGo", "oCGameObject", 0x0C0F03E5, "Basic spatialized event receiver", 1, 0, F4,
     Script, nullptr, true, EventReceiver},
    {"oCDetectorGo", "oCPosRotGo", 0x0000201C, "Detector", 1, 3, F4, Script, nullptr, true, NoMembers},
    {"oCExternalValuesGo", "oIImmaterialGo", 0x08658A8D, "External values", 1, 1, F4, nullptr, nullptr, true,
     ExternalValues},
    {"oCDelayGameVar", "oIGameVar", 0x02B67912, "Delay", 0, 0, 0, nullptr, nullptr, true, DelayVar},
    {"oCScriptParameterGoPtr", "oIScriptParameter", 0x040C1BD0, nullptr, 0, 0, 0, nullptr, nullptr, true,
     ScriptParameterGoPtr},
    {"oCFModEventCall", "oIGameCall", 0x00002025, "Play FMod event", 1, 2, 0, nullptr, nullptr, true, FModEventCall},
    {"oCFModEventCategory", nullptr, 0x00002300, "FMod event category", 0, 0, 0, nullptr, nullptr, true,
     FModEventCategory},
    {"oCFloatNoiseMethodCineBloc", "oIDurationCineBloc", 0x0726B24A, "Invoke GO method with float noise", 1, 1, 0,
     nullptr, nullptr, true, FloatNoiseBloc},
    {"oCFloatRampMethodCineBloc", "oIFloatRampCineBloc", 0x0726B249, "Invoke GO method along float ramp", 1, 0, 0,
     nullptr, nullptr, true, FloatRampBloc},
};

// --- Spatial objects, components and lights --------------------------------

constexpr oSGoMemberRow LocalTransform[] = {
    Field("m_bActiveOnStart", "bool", 0x07283FD3),
    Field("m_pLocalTransformedGo", GoPtr, 0x07283FD4),
    Field("m_v3InitLocalTranslation", "oCVec3", 0x07283FD5, nullptr, U::Meters),
    Field("m_qInitLocalRotation", "oCQuaternion", 0x07283FD6),
};

constexpr oSGoMemberRow BoneAttach[] = {
    Field("m_bAttachedOnStart", "bool", 0x07283FF7),
    Field("m_oBoneAttach", "oCGoBoneAttach", 0x07283FC2),
    Field("m_bSyncVisibility", "bool", 0x079D36AB),
};

// Speed holds two constraints, a minimum of 0 and then a maximum of 100 metres per second, where
// the timer's duration holds a single clamp. Swapping one form for the other would keep the range
// but change how many constraints the member has.
constexpr oSGoMemberRow FollowPath[] = {
    Field("m_oPath", "oCLine3d", 0x003C4191),
    Pair("GetSpeed/SetSpeed", "float", 0x0133D67D, "Speed", U::MetersPerSecond, K::MinimumThenMaximum, 0.0, 100.0),
    Pair("GetLoop/SetLoop", "bool", 0x0133D682, "Loop"),
    Pair("GetPingPong/SetPingPong", "bool", 0x0133D684, "Ping-pong"),
};

// This m_oExtent and the one in the Extent array share a name and a type text but not their
// settings: this one has a label and no unit, the other has metres and no label.
constexpr oSGoMemberRow DetectCpt[] = {
    Field("m_oExtent", "oCExtentUnion", 0x00004791, "Extent"),
    Field("m_pTarget", GoPtr, 0x00004792, "Detected target"),
};

constexpr oSGoMemberRow Extent[] = {
    Field("m_oExtent", "oCExtentUnion", 0x0053C012, nullptr, U::Meters),
};

constexpr oSGoMemberRow EditionNote[] = {
    Field("m_sUrl", "oCString", 0x064543A4),
    Field("m_sDescription", "oCString", 0x064543A5),
    Field("m_b3dTextVisible", "bool", 0x064543A3),
};

constexpr oSGoMemberRow AnimTrack[] = {
    Field("m_bLoop", "bool", 0x01383A72, "Loop"),
};

constexpr oSGoMemberRow AnimDic[] = {
    Field("m_oAnimDic", "oCAnimDictionnary", 0x02D3049D, "Dictionnary"),
};

// The position states no unit, while the radius, the falloff and the position offset are in
// metres.
constexpr oSGoMemberRow OmniLightCpt[] = {
    Pair("GetTranslation/SetTranslation", "oCVec3", 0x00409843, "Position"),
    Pair("GetRadius/SetRadius", "float", 0x004097FC, "Radius", U::Meters),
    Pair("GetFalloff/SetFalloff", "float", 0x004097FE, "Falloff", U::Meters),
    Pair("GetPosOffset/SetPosOffset", "oCVec3", 0x0133D753, "Position offset", U::Meters),
};

constexpr oSGoMemberRow DecalState[] = {
    Field("m_bVisible", "bool", 0x077188B9),
};

constexpr oSGoMemberRow ShadowMaskBloc[] = {
    Field("m_pShadowMask", "oCTGoPtr<oCSpotLightShadowMaskGo>", 0x07FB009A),
};

constexpr oSGoMemberRow MaterialEditionList[] = {
    Field("m_vpMaterials", "oCTVector<oCMaterialEditionListEntry*>", 0x04DFD381),
};

// NoMembers and a false m_bRegistersMembers say different things. With true and NoMembers, as for
// oCDummyGo, a registration still sets the class-level values; oCLightControllerGo is the one row
// with false. The hidden flag is given per row and not taken from the base: oCBaseLightGo has no
// flag, while oCOmniLightGo, derived from it, carries F80.
constexpr oSGoClassRow SpatialClasses[] = {
    {"oCBoneAttachGo", "oIImmaterialGo", 0x07282682, "Bone attach", 1, 1, F4, nullptr, nullptr, true, BoneAttach},
    {"oCLocalTransformGo", "oCDynPosRotGo", 0x07282684, "Local transform", 1, 0, F4, nullptr, nullptr, true,
     LocalTransform},
    {"oCCurve3dGo", "oCPosRotGo", 0x110CA3CE, "Curve 3D", 1, 0, 0, nullptr, nullptr, true, NoMembers},
    {"oCPosRotSolidGO", "oCPosRotGo", 0x00ADD85D, "Engine pos+rot+mesh", 0, 0, 0, nullptr, nullptr, true, NoMembers},
    {"oCExtentGo", "oCMatrixGo", 0x0053BFF4, "Extent", 1, 0, 0, nullptr, nullptr, true, Extent},
    {"oCDummyGo", "oCDynPosRotGo", 0x0640083C, "Dummy", 1, 5, 0, LevelBuilding, nullptr, true, NoMembers},
    {"oCEditionNoteGo", "oCExtentGo", 0x064543A2, "Edition note", 0, 0, 0, LevelBuilding, nullptr, true, EditionNote},
    {"oC3dTextGo", "oCPosRotGo", 0x064543A1, "3d text", 1, 3, 0, LevelBuilding, nullptr, true, NoMembers},
    {"oCGoCpt3dText", "oCGoComponent", 0x064544C6, nullptr, 1, 4, 0, nullptr, nullptr, true, NoMembers},
    {"oCGoCptFollowPath", "oCGoComponent", 0x003BFE65, "Follow path component", 0, 0, 0, nullptr, nullptr, true,
     FollowPath},
    {"oCGoCptDetect", "oCGoComponent", 0x00004790, "Detect component", 1, 0, 0, nullptr, nullptr, true, DetectCpt},
    {"oCGoCptVirtualStick", "oCGoComponent", 0x0167202D, "Virtual stick component", 0, 0, 0, nullptr, nullptr, true,
     NoMembers},
    {"oCGoCptAnimTrack", "oCGoComponent", 0x004EBB8D, "Anim track component", 1, 1, 0, nullptr, nullptr, true,
     AnimTrack},
    {"oCGoCptAnimDic", "oCGoComponent", 0x02D2F952, "Anim Dictionnary component", 0, 0, 0, nullptr, nullptr, true,
     AnimDic},
    {"oCGoCptGeometryAnim", "oCGoCptGeometry", 0x004EB918, "Geometry animated component", 1, 1, 0, nullptr, nullptr,
     true, NoMembers},
    {"oCGoBoneFollow", nullptr, 0x07283F24, "Bone follow", 0, 0, 0, nullptr, nullptr, true, NoMembers},
    {"oCGoBoneAttach", nullptr, 0x07283F25, "Bone attach", 0, 0, 0, nullptr, nullptr, true, NoMembers},
    {"oCDecalGo", "oCGameObject", 0x007FB450, "Texture decal", 1, 13, F4, Render, nullptr, true, NoMembers},
    {"oCDecalGoState", "oIGoState", 0x077188B3, "Texture decal state", 0, 0, 0, nullptr, nullptr, true, DecalState},
    {"oCBaseLightGo", "oCGameObject", 0x019DA502, "Light base", 1, 6, 0, Render, nullptr, true, NoMembers},
    {"oCOmniLightGo", "oCBaseLightGo", 0x019DA3CA, "Omni light", 0, 0, F80, nullptr, nullptr, true, NoMembers},
    {"oCSpotLightGo", "oCBaseLightGo", 0x019DA440, "Spot light", 0, 0, F80, nullptr, nullptr, true, NoMembers},
    {"oCDirectionnalLightGo", "oCBaseLightGo", 0x019DA450, "Directional light", 0, 0, F80, nullptr, nullptr, true,
     NoMembers},
    {"oCAmbientLightGo", "oCBaseLightGo", 0x10A6F753, "Ambient light", 0, 0, F80, nullptr, nullptr, true, NoMembers},
    {"oCLightGo", "oCGameObject", 0x0053B4FC, "Engine light", 1, 3, F80, nullptr, nullptr, true, NoMembers},
    {"oCLightControllerGo", "oIImmaterialGo", 0x0877FE18, nullptr, 0, 0, 0, nullptr, nullptr, false, NoMembers},
    {"oCSpotLightShadowMaskGo", "oCMatrixGo", 0x019DA503, "Spot shadow mask", 1, 0, F4, Render, nullptr, true, NoMembers},
    {"oCGoCptLightBase", "oCGoComponent", 0x0150D5F2, "Base light component", 1, 17, 0, nullptr, nullptr, true, NoMembers},
    {"oCGoCptOmniLight", "oCGoCptLightBase", 0x004143C9, "PointLight component (Omni)", 1, 2, F80, nullptr, nullptr,
     true, OmniLightCpt},
    {"oCGoCptSpotLight", "oCGoCptLightBase", 0x0150F826, "Spot light component", 1, 3, F80, nullptr, nullptr, true,
     NoMembers},
    {"oCGoCptDirectionnalLight", "oCGoCptLightBase", 0x016CC89E, "Directionnal light component", 1, 2, F80, nullptr,
     nullptr, true, NoMembers},
    {"oCGoCptAmbientLight", "oCGoCptLightBase", 0x10A6F8A8, "Ambient light component", 0, 0, F80, nullptr, nullptr,
     true, NoMembers},
    {"oCSpotLightShadowMaskCineBloc", "oIDurationCineBloc", 0x07FB0039, "Activate light shadow mask", 1, 0, 0,
     nullptr, nullptr, true, ShadowMaskBloc},
    {"oCMaterialEditionListGo", "oCGameObject", 0x04DFD312, "Material edition list", 0, 0, 0, Render, Internal, true,
     MaterialEditionList},
    {"oCBasicParticleHolderGo", "oCPosRotGo", 0x0200CE0D, "Basic particle holder", 0, 0, 0, nullptr, Internal, true,
     NoMembers},
};

// These rows lie outside both class tables, and neither oFindGoClassRow nor oFindGoMemberRow looks
// at them; they are reached through oGetGoPointerMemberRows. A class with several pointer members
// repeats its name and label on each row, as oCBasicHeroAiMoveCall does.
constexpr oSGoPointerMemberRow PointerMembers[] = {
    {"oCBasicHeroAiMoveCall", "BasicHero Ai Move", "m_pHero", "oCBasicHeroGo", 0x0E41D5CE},
    {"oCBasicHeroAiMoveCall", "BasicHero Ai Move", "m_pDestination", "oCGameObject", 0x0E41D5CD},
    {"oCBasicCamGo", "Basic cam", "m_pTarget", "oCGameObject", 0x028BE9B6},
};

// Scans the rows in order, comparing case-sensitive text, and answers the address of the row
// inside the table, not a copy. a_szClass must not be null, since strcmp reads it; oFindGoClassRow
// tests for that before calling.
const oSGoClassRow* FindIn(std::span<const oSGoClassRow> a_aRows, const char* a_szClass)
{
    for (const oSGoClassRow& rRow : a_aRows)
        if (std::strcmp(rRow.m_szClass, a_szClass) == 0)
            return &rRow;
    return nullptr;
}
} // namespace oGoMemberTableData

std::span<const oSGoClassRow> oGetGoLogicClassRows()
{
    // The span takes its length from the array, so an added row reaches callers with no count to
    // update.
    return oGoMemberTableData::LogicClasses;
}

std::span<const oSGoClassRow> oGetGoSpatialClassRows()
{
    return oGoMemberTableData::SpatialClasses;
}

std::span<const oSGoPointerMemberRow> oGetGoPointerMemberRows()
{
    return oGoMemberTableData::PointerMembers;
}

const oSGoClassRow* oFindGoClassRow(const char* a_szClass)
{
    if (!a_szClass)
        return nullptr;
    // The spatial table is searched only after a miss in the logic one. For oCDecalGo the first
    // scan answers null and the second finds the row. A name present in both tables would always
    // give the logic row, so class names have to stay unique across the two.
    const oSGoClassRow* pRow = oGoMemberTableData::FindIn(oGetGoLogicClassRows(), a_szClass);
    return pRow ? pRow : oGoMemberTableData::FindIn(oGetGoSpatialClassRows(), a_szClass);
}

// Searches the rows of the given class alone and does not climb to its base: m_bSavable is found
// in the row of oIScriptValueGO but not in that of oCCounterGo. A null name answers null, like an
// unknown one.
const oSGoMemberRow* oFindGoMemberRow(const oSGoClassRow& a_rClass, const char* a_szMember)
{
    if (!a_szMember)
        return nullptr;
    // The whole stored text has to match, so an accessor pair is found by GetSpeed/SetSpeed and
    // not by GetSpeed.
    for (const oSGoMemberRow& rRow : a_rClass.m_aMembers)
        if (std::strcmp(rRow.m_szName, a_szMember) == 0)
            return &rRow;
    return nullptr;
}
