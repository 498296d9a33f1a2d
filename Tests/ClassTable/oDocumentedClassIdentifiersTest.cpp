// The class identifiers of the engine's later subsystems (terrain, animation,
// effects, cameras, cinematics, script, graphs, tools), as their own
// descriptions give them: each named class is registered under its
// identifier. The table is data written from those descriptions, not read
// from the code, so a class that drifts from its identifier fails here.

#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
// One row of the class table: an exact class name and the identifier the registry must hold for
// it. The two fields are looked up separately, one by name and one by identifier, and the row
// holds when both searches end at the same class. It stays a plain aggregate so that the table can
// be written as brace pairs.
struct oSDocumentedClassId
{
    // Compared byte for byte with the registered name, case and prefix included. It must not be
    // null: it goes straight into strcmp, unlike the class field of a member row, where null has a
    // meaning.
    const char* m_szClass;
    std::uint32_t m_uClassId;
};

// Rows are checked independently, so their order and grouping have no effect on the result. A name
// has to follow the registered spelling even where it looks odd, as in oCGeomtryIntersectTestGo,
// and a name without the usual prefix, such as BaseParamImageHolder, is searched as it stands. Two
// rows giving one identifier to different names could not both hold, since the search by
// identifier returns a single class.
const oSDocumentedClassId s_aDocumentedClassIds[] = {
    // Tiled-geometry generator base
    {"oIHmGenerator", 0x10F67F53},
    {"oIHmGeneratorTiledGeometry", 0x10F746C5},
    {"oCHmGeneratorTileGeom", 0x110478C0},
    {"oCHmGeneratorTileMesh", 0x10F721ED},
    {"oCHeightMapGrassTiledGenerator", 0x1119BC79},
    {"oCHmGeneratorPhysicTerrain", 0x10F68002},
    {"oCHmGeneratorTiledPhysicTerrainMesh", 0x1152C0D8},
    // Animation node tree, poses and clip evaluation
    {"oIAnimNode", 0x2F54A43},
    {"oCAnimEvalNode", 0x1804},
    {"oCAnimPlayNode", 0xFA89368},
    {"oCAnimBlendNode", 0x1DA1CB},
    {"oCAnimLerpNode", 0x2F5A7FC},
    {"oCAnimAutoLerpNode", 0x30F9959},
    {"oCAnimMultiBlendNode", 0xFA89E0D},
    {"oCAnimQuadDirBlendNode", 0xFADF24B},
    {"oCAnimQuadDirTwoSpeedBlendNode", 0xFB0902D},
    // Bone controllers
    {"oCFixedBoneCtrl", 0x160A},
    {"oCRotateBoneCtrl", 0x160E},
    {"oCBoneCtrlLookAt", 0x1611},
    // Entity animation components
    {"oCEntityCpntAnimPlayerSettings", 0xFA9ACB9},
    {"oCEntityCpntAnimPlayer", 0xFA9ACB7},
    {"oCEntityCpntAnimLayerNodeSettings", 0xFA9B8FF},
    {"oCEntityCpntAnimLayerNode", 0xFA9B8FD},
    {"oIEntityCpntAnimaticNodeSettings", 0xFC1AD3F},
    {"oIEntityCpntAnimaticNode", 0xFC1AD43},
    {"oCEntityCpntAnimaticSettings", 0xFA99C15},
    {"oCEntityCpntAnimatic", 0xFA99C12},
    {"oCEntityCpntQuadDirAnimaticSettings", 0xFAD84CA},
    {"oCEntityCpntQuadDirAnimatic", 0xFAD84C7},
    {"oCEntityCpntQuadDirTwoSpeedAnimaticSettings", 0xFB0A4EC},
    {"oCEntityCpntQuadDirTwoSpeedAnimatic", 0xFB0A4EF},
    {"oCEntityCpntAnimClipSettings", 0xFCED4B9},
    {"oCEntityCpntAnimClip", 0xC8D9A5A},
    {"oCEntityCpntRootMotionSettings", 0xFDD4381},
    {"oCEntityCpntRootMotion", 0xFDD4385},
    // Visual-effect settings and runtime framework
    {"oIVisualEffectSetting", 0x81D3E2A},
    {"oIVisualEffect", 0x81D3E85},
    {"oCVisualEffectSettings", 0x81D3E4D},
    {"oCVisualEffectParticleSetting", 0x81D3F06},
    {"oCVisualEffectParticle", 0x81D3F7B},
    {"oCScheduledVfxSettings", 0x52992B},
    {"oCScheduledVfx", 0x3108492},
    {"oCScheduledVfxPool", 0x310ABA3},
    {"oCVFxSettingsGo", 0x529929},
    {"oCVFxGo", 0x52992A},
    // Particle effect settings
    {"oC3dParticleEffectSetting", 0x4DD72FD},
    {"oCParticleEmittersSettings", 0x4BCC42B},
    {"oCParticleModifiersSettings", 0x4BC3640},
    {"oCParticleRenderersSettings", 0x4BF47AA},
    {"oC3dParticleEffect", 0x4DD7318},
    {"oCPartHolder3dObject", 0x780088},
    {"oCParticleTank", 0x16C2},
    // Particle renderer settings and the billboard renderer
    {"oI3dParticleRendererSetting", 0x4BF4881},
    {"oI3dParticleRenderer", 0x4BF487F},
    {"oI3dBillboardParticleRendererSettings", 0x4BF53F5},
    {"oI3dBillboardParticleRenderer", 0x4BF53AF},
    // Entity FX component
    {"oCEntityCpntFxSettings", 0xCCCFC8E},
    {"oCEntityCpntFxSetup", 0xCCCFC8C},
    {"oCEntityCpntFx", 0xCCCFE12},
    // Particle emitter settings and emitters
    {"oI3dParticleEmitterSetting", 0x4BCC4DA},
    {"oI3dParticleEmitter", 0x4BCC543},
    {"oC3dParticleEmitterSettings", 0x10D79F73},
    {"oC3dParticleEmitter", 0x10D79F72},
    {"oC3dParticleEmitterBoxSettings", 0x6D4EE03},
    {"oC3dParticleEmitterBox", 0x6D4EDFC},
    {"oC3dParticleEmitterPointSettings", 0x4BCC8FA},
    {"oC3dParticleEmitterPoint", 0x4BCC8D4},
    {"oC3dParticleEmitterSphereSettings", 0x4BEF310},
    {"oC3dParticleEmitterSphere", 0x4BEF307},
    {"oC3dParticleEmitterCylinderSettings", 0xB5B7917},
    {"oC3dParticleEmitterCylinder", 0xB5B791A},
    // Particle effector framework
    {"oC3dParticleEffectorConstraintZoneSettings", 0x6D4FFE8},
    {"oC3dParticleEffectorConstraintZone", 0x6D4FFD8},
    {"oC3dParticleEffectorGravityPointSettings", 0x6ED0AEE},
    {"oC3dParticleEffectorGravityPoint", 0x6ED082E},
    {"oC3dParticleEffectorGravityAxisSettings", 0x10A723B8},
    {"oC3dParticleEffectorGravityAxis", 0x10A720C7},
    {"oC3dParticleEffectorForcePositionSettings", 0xCEB0FE0},
    {"oC3dParticleEffectorForcePosition", 0xCEB0FE1},
    {"oC3dParticleEffectorCollisionPlaneSettings", 0x81D30AE},
    {"oC3dParticleEffectorCollisionPlane", 0x81D30AA},
    {"oC3dParticleEffectorDampingSettings", 0x6ED12B4},
    {"oC3dParticleEffectorDamping", 0x6ED12AB},
    {"oC3dParticleEffectorRandomForceSettings", 0x88C38DE},
    {"oC3dParticleEffectorRandomForce", 0x88C38DC},
    {"oC3dParticleEffectorForceFieldSettings", 0x4BC310B},
    {"oC3dParticleEffectorForceField", 0x16AE},
    {"oC3dParticleEffectorOrientWithSpeedSettings", 0x6133A4B},
    {"oC3dParticleEffectorOrientWithSpeed", 0x6133A49},
    {"oC3dParticleEffectorForceOrientSettings", 0x82775C0},
    {"oC3dParticleEffectorForceOrient", 0x82775BF},
    {"oC3dParticleEffectorRandomOrientSettings", 0xBCE5887},
    {"oC3dParticleEffectorRandomOrient", 0xBCE5886},
    {"oC3dParticleEffectorColorRampSettings", 0x4BF3B3D},
    {"oC3dParticleEffectorColorRamp", 0x4BF3B0E},
    {"oC3dParticleEffectorSizeRampSettings", 0x4BF3B83},
    {"oC3dParticleEffectorSizeRamp", 0x4BF3B7D},
    {"oC3dParticleEffectorAlphaRampSettings", 0x950095E},
    {"oC3dParticleEffectorAlphaRamp", 0x950095D},
    {"oC3dParticleEffectorSubImageIndexSettings", 0x9500D46},
    {"oC3dParticleEffectorSubImageIndex", 0x9500D45},
    {"oC3dParticleEffectorSizeConstantSettings", 0x81D6782},
    {"oC3dParticleEffectorSizeConstant", 0x81D6781},
    {"oC3dParticleEffectorColorConstantSettings", 0x81D6784},
    {"oC3dParticleEffectorColorConstant", 0x81D6783},
    {"oC3dParticleEffectorAlphaConstantSettings", 0x133B4DAC},
    {"oC3dParticleEffectorAlphaConstant", 0x133B4DAB},
    {"oC3dParticleEffectorSelfRotateSettings", 0x4BF374A},
    {"oC3dParticleEffectorSelfRotate", 0x4BF36BE},
    {"oC3dParticleEffectorFadeWithLifeSettings", 0x4BCCE27},
    {"oC3dParticleEffectorFadeWithLife", 0x16B0},
    {"oC3dParticleEffectorApplyParentColorSettings", 0x6D24BF1},
    {"oC3dParticleEffectorApplyParentColor", 0x6D24BED},
    {"oC3dParticleEffectorMoveToOriginSettings", 0xBCEDF38},
    {"oC3dParticleEffectorMoveToOrigin", 0xBCEDF37},
    {"oC3dParticleEffectorApplyParentSpeedSettings", 0x6D24BF2},
    {"oC3dParticleEffectorApplyParentSpeed", 0x6D24C51},
    {"oC3dParticleEffectorForceSpeedNormSettings", 0x6D1FDD3},
    {"oC3dParticleEffectorForceSpeedNorm", 0x76AE27F},
    {"oC3dParticleEffectorNoiseSettings", 0x10E2679A},
    {"oC3dParticleEffectorNoise", 0x10E26799},
    {"oC3dParticleEffectorUvRampSettings", 0x10E267C3},
    {"oC3dParticleEffectorUvRamp", 0x10E267C2},
    {"oC3dParticleEffectorCameraOffsetSettings", 0x12522621},
    {"oC3dParticleEffectorCameraOffset", 0x1252261D},
    // Legacy runtime-only effectors
    {"oC3dParticleEffectorColorRampOld", 0x2102C04},
    {"oC3dParticleEffectorSizeRampOld", 0x22BFB6D},
    {"oC3dParticleModSizeWithLifeOld", 0x16B3},
    // Trail effector base and settings
    {"oC3dTrailEffectorGravityPoint", 0x114F68AF},
    {"oC3dTrailEffectorGravityPointSettings", 0x114F68B7},
    {"oC3dTrailEffectorGravityAxis", 0x114F7B37},
    {"oC3dTrailEffectorGravityAxisSettings", 0x114F68C1},
    {"oC3dTrailEffectorForceField", 0x114F68CE},
    {"oC3dTrailEffectorForceFieldSettings", 0x114F68D3},
    {"oC3dTrailEffectorRandomForce", 0x114F68C6},
    {"oC3dTrailEffectorRandomForceSettings", 0x114F68C9},
    {"oC3dTrailEffectorNoise", 0x114F6905},
    {"oC3dTrailEffectorNoiseSettings", 0x114F6909},
    {"oC3dTrailEffectorConstantSpeed", 0x11B7B254},
    {"oC3dTrailEffectorConstantSpeedSetting", 0x11B7B250},
    {"oC3dTrailEffectorSpeedNorm", 0x11BE94C2},
    {"oC3dTrailEffectorSpeedNormSetting", 0x11BE94BB},
    {"oC3dTrailEffectorColorRamp", 0x114F68D7},
    {"oC3dTrailEffectorColorRampSettings", 0x114F68DA},
    {"oC3dTrailEffectorColorConstant", 0x114F68FB},
    {"oC3dTrailEffectorColorConstantSettings", 0x114F6901},
    {"oC3dTrailEffectorAlphaRamp", 0x114F68E7},
    {"oC3dTrailEffectorAlphaRampSettings", 0x114F68EA},
    {"oC3dTrailEffectorSizeRamp", 0x114F68DE},
    {"oC3dTrailEffectorSizeRampSettings", 0x114F68E2},
    {"oC3dTrailEffectorFadeWithAge", 0x1180A7AB},
    {"oC3dTrailEffectorFadeWithAgeSettings", 0x1180A7BC},
    {"oC3dTrailEffectorUvRamp", 0x114F690E},
    {"oC3dTrailEffectorUvRampSettings", 0x114F6912},
    {"oC3dTrailEffectorSplineDraw", 0x12F94EAA},
    {"oC3dTrailEffectorSplineDrawSettings", 0x12F94EAB},
    // Beam effect runtime and setting
    {"oCBeamEmittersSettings", 0x1245EE4E},
    {"oCBeamModifiersSettings", 0x1245EE53},
    {"oCBeamRenderersSettings", 0x124FC437},
    // Beam effectors
    {"oC3dBeamEffectorColorRampSetting", 0x124B494C},
    {"oC3dBeamEffectorColorRamp", 0x124B4B6B},
    {"oC3dBeamEffectorAlphaRampSetting", 0x124B59E5},
    {"oC3dBeamEffectorAlphaRamp", 0x124B59E9},
    {"oC3dBeamEffectorSizeRampSetting", 0x124B5BD9},
    {"oC3dBeamEffectorSizeRamp", 0x124B5BDD},
    {"oC3dBeamEffectorUvOffsetSetting", 0x1251DE7F},
    {"oC3dBeamEffectorUvOffset", 0x1251E1BC},
    {"oC3dBeamEffectorFadeSetting", 0x124B8B9D},
    {"oC3dBeamEffectorFade", 0x124B8BA9},
    {"oC3dBeamEffectorRandomOffsetSetting", 0x1251CFFC},
    {"oC3dBeamEffectorRandomOffset", 0x1251D00C},
    {"oC3dBeamEffectorOscillationSetting", 0x12536AC6},
    {"oC3dBeamEffectorOscillation", 0x12536ACA},
    // Transform-like camera modifiers
    {"oCTransformCameraModifier", 0x10943AFD},
    {"oCPositionCameraModifier", 0x6E6646F},
    {"oCPanToLookAtCameraModifier", 0x6E22F0F},
    {"oCZoomCameraModifier", 0x115FA237},
    {"oCFovCameraModifier", 0x118059E5},
    {"oCNearFarCameraModifier", 0xA5013B5},
    // Stick-time, level-load and cine-controller blocs
    {"oCStickTimeBloc", 0x13920E3},
    {"oCLevelLoadBloc", 0x13923ED},
    {"oCCineControlerCineBloc", 0xB70D5E2},
    // Call blocs
    {"oCCineBlocDelegate", 0x69E1C0A},
    {"oCCineBlocDelegateDuration", 0x8643663},
    {"oCCineBlocGameCall", 0x71EE29E},
    {"oCGoNamedEventCineBloc", 0x13AA7E7},
    // 2D element and black-bar blocs
    {"oICineBloc2dElement", 0x2509193},
    {"oCCineBloc2dText", 0x25091A6},
    {"oCCineBloc2dPicture", 0x2509471},
    {"oCCineBlocBlackBars", 0x72D7A61},
    // Picture fade blocs
    {"oIPictureDurationCineBloc", 0x1391CFE},
    {"oCPictureCineBlocFadeIn", 0x6A2CA1E},
    {"oCPictureCineBlocFadeOut", 0x6A2CA1F},
    {"oCPictureCineBlocFadeOutIn", 0x12113D13},
    // Float ramp and noise blocs
    {"oIFloatRampCineBloc", 0x726AD78},
    {"oCBasicFloatRampCineBloc", 0xDCE129D},
    {"oCFloatRampMethodCineBloc", 0x726B249},
    {"oCFloatNoiseMethodCineBloc", 0x726B24A},
    // Pad vibration bloc
    {"oCInputPadVibrationCineBloc", 0x726B24B},
    // Entity action blocs
    {"oCActivateEntityCpntCineBloc", 0xFC5942C},
    {"oCEntityNamedEventSenderCineBloc", 0x12C22CDB},
    {"oCEntityTeleportCineBloc", 0x12C387DB},
    {"oCDisableEntitySectorizationCineBloc", 0x11BBD782},
    // Sound blocs
    {"oCPlayFModEventCineBloc", 0x6A2AFB2},
    {"oCStopFModEventCineBloc", 0x6DCE958},
    {"oCCineBlocSound", 0x1391EF2},
    // Effect blocs
    {"oCCineBlocParticle", 0x4658941},
    {"oCVfxControlCineBloc", 0x79D2BB4},
    {"oCVfxEventCineBloc", 0x79D088C},
    // Shadow blocs
    {"oCDisableShadowCineBloc", 0x11EDA729},
    {"oCSpotLightShadowMaskCineBloc", 0x7FB0039},
    // Script parameters
    {"oCScriptParameterInt", 0x40C0B86},
    {"oCScriptParameterFloat", 0x40C0B97},
    {"oCScriptParameterString", 0x40C1259},
    {"oCScriptParameterGoPtr", 0x40C1BD0},
    // Script value game objects
    {"oIScriptValueGO", 0x2A15451},
    {"oCBoolScriptValueGO", 0x53BFF0},
    {"oCIntScriptValueGO", 0x53BFF1},
    {"oCFloatScriptValueGO", 0x53BFF2},
    {"oCTScriptValueGOState", 0xE17E65E},
    {"oCBoolScriptValueGOState", 0xE17EA54},
    {"oCIntScriptValueGOState", 0xE17F185},
    {"oCFloatScriptValueGOState", 0xE17F1B8},
    // Graph plugs and connectors
    {"oC2dGraphPlugBool", 0x169F},
    {"oC2dGraphPlugInt", 0x16A1},
    {"oC2dGraphPlugFloat", 0x16A3},
    {"oC2dGraphPlugFloat2", 0x16A4},
    {"oC2dGraphPlugFloat3", 0x16A5},
    {"oC2dGraphPlugColor", 0x16A0},
    {"oC2dGraphPlugMatrix4", 0xC8ED7B8},
    // Shader graph node interface and shader plugs
    {"oCShaderGraphPlugTexture", 0x16A2},
    {"oCShaderGraphPlugShadowTexture", 0x13A797A5},
    {"oCShaderGraphPlugCubeMapTexture", 0xCB8FCD3},
    // Float nodes
    {"oCShaderGraphNodeFloatOp", 0x179F},
    {"oCShaderGraphNodeFloatOp2", 0x17A1},
    {"oCShaderGraphNodeFloatConstant", 0x16C6},
    {"oCShaderGraphNodeFloatClamp", 0x16C8},
    {"oCShaderGraphNodeFloatZBuff", 0x16C9},
    {"oCShaderGraphNodeSinFloat", 0x16E7},
    {"oCShaderGraphNodeIfFloatLower", 0x5137C82},
    {"oCShaderGraphNodeAddFloat", 0x16EE},
    {"oCShaderGraphNodeSubFloat", 0x16F0},
    {"oCShaderGraphNodeMultiplyFloat", 0x16E8},
    // Packing and unpacking nodes
    {"oCShaderGraphNodeXY_Float2", 0x16E5},
    {"oCShaderGraphNodeFloat2_XY", 0x16E0},
    {"oCShaderGraphNodeXYZ_Float3", 0x16E4},
    {"oCShaderGraphNodeFloat3_XYZ", 0x16DF},
    {"oCShaderGraphNodeRGBA_Color", 0x16E3},
    {"oCShaderGraphNodeColor_RGBA", 0x16E2},
    // UV nodes
    {"oCShaderGraphNodeFloat2Op", 0x17A2},
    {"oCShaderGraphNodeFloat2Op2", 0x17A3},
    {"oCShaderGraphNodeZoomFloat2", 0x16EC},
    {"oCShaderGraphNodeRotateFloat2", 0x16EA},
    {"oCShaderGraphNodeAddFloat2", 0x16ED},
    {"oCShaderGraphNodeMultiplyFloat2", 0x16E9},
    {"oCShaderGraphNodeSphericalUv", 0x51D1571},
    // Colour nodes
    {"oCShaderGraphNodeColorOp", 0x17A4},
    {"oCShaderGraphNodeColorOp2", 0x17A5},
    {"oCShaderGraphNodeBlackWhite", 0x16CD},
    {"oCShaderGraphNodeContrast", 0x16CB},
    {"oCShaderGraphNodeMixColor", 0x16F2},
    {"oCShaderGraphNodeAddColor", 0x16F4},
    {"oCShaderGraphNodeMultiplyColor", 0x16F1},
    {"oCShaderGraphNodeInverse", 0x16CA},
    // Texture sampling nodes
    {"oCShaderGraphNodeTexPixel", 0x16D2},
    {"oCShaderGraphNodeZTexPixel", 0x16D3},
    // Shader effect graphs
    {"oCPostFxGraph", 0x16C4},
    {"oCPixelShaderFxGraph", 0x16C5},
    {"oCVertexShaderFxGraph", 0x523152E},
    // Graph reflection glue
    {"oCLogImageProcessor", 0xCFA26AF},
    {"oCMaxSizeImageProcessor", 0xD146A4C},
    {"oCOpacifyImageProcessor", 0xD148D78},
    {"oCStretchSqPow2ImageProcessor", 0xD148D79},
    {"oCBlitSqPow2ImageProcessor", 0xD148D7A},
    {"oCSplitAlphaChannelYImageProcessor", 0xDE1E15F},
    {"oCFillTransparentAlphaImageProcessor", 0x100DDB22},
    {"BaseParamImageHolder", 0x13979EA0},
    {"TextureParamImageHolder", 0x13979EC3},
    {"ColorParamImageHolder", 0x13979EC4},
    // Image processors
    {"oIImageProcessor", 0xCFA24D3},
    {"oIAnimationProcessor", 0xCC635B8},
    // 3D gizmo access interfaces
    {"oIPick3dAccess", 0x1F70A2},
    {"oCFuncPick3dAccess", 0x1F70A3},
    {"oIDraw3dAccess", 0x2054ED},
    {"oCFuncDraw3dAccess", 0x2054EE},
    {"oITransform3dAccess", 0x1D2AF75},
    {"oIMove3dAccess", 0x1C5256},
    {"oIRotate3dAccess", 0x1C5254},
    {"oIScale3dAccess", 0x1C5255},
    {"oCFuncMove3dAccess", 0x3BFE61},
    {"oCFieldMove3dAccess", 0x29A9AA0},
    {"oI3dPaintAccess", 0x10723296},
    // Event tracks
    {"oIEventTrackKey", 0x6819E60},
    {"oCEventTrackKeyString", 0x681AB4D},
    {"oCEventTrack", 0x6819E71},
    // Debug-draw flags
    {"oCDebugDrawFlag", 0xFC2BD92},
    {"oCDebugDrawFlagsMgr", 0xFC2BD90},
    // Editor memo
    {"oCEditorMemoCamera", 0x1ED95A8},
    {"oCEditorMemoTreeViewStatus", 0x3656CD9},
    // Marker game objects
    {"oCEditionNoteGo", 0x64543A2},
    {"oCConfigFileEntryGo", 0x8658A83},
    {"oCCommandLineArgGo", 0x8658A7C},
    // Geometry, frustum, spherical, line and ramp test objects
    {"oCFrustumTestGo", 0x3B3},
    {"oCGeomtryIntersectTestGo", 0x3AD},
    {"oCSphericalTestGo", 0x3BE},
    {"oCLine3dTestGo", 0x3B8},
    {"oCFloatRampTestGo", 0x3BD},
    {"oCColorRampTestGo", 0x3BA},
    // Input, reader, localisation and audio-listener test objects
    {"oCInputTestGo", 0x26E2},
    {"oCGoReaderTestGo", 0x26E3},
    {"oCLocalTestGo", 0x51709D1},
    {"oCAudioListenerTestGo", 0x3B7},
};

// A member identifier with the member's name, and the class that registers
// it where its description names one (null: the description's class, which
// a member table leaves implicit; any class may then hold it).
struct oSDocumentedMemberId
{
    // Null switches off the class filter, so the row holds wherever the pair of identifier and
    // name is found, even if the member moves to another class. A name narrows the search to
    // classes registered under exactly that name. If no such class exists, no member is looked at
    // and the row fails.
    const char* m_szClass;
    // Compared as one whole string and never split. A pair such as "GetZoom/SetZoom" is a single
    // registered name with its slash, and "m_oState.m_fCurTime" is matched with its dot. A row
    // written with just "GetZoom" would not match a member registered under the pair. Must not be
    // null.
    const char* m_szMember;
    // Not a unique key in the table. 0xE531844 stands both for "Preview Cluster" and for
    // "m_uDrawClusterMat", and 0x79D2C47 for "m_pCineGo" and "m_pGo". The test therefore asks for
    // the identifier and the name together on one member, not for the identifier alone.
    std::uint32_t m_uMemberId;
};

// Names repeat here as well as identifiers: "m_pTarget" has a row with 0x28BE9B6 and another with
// 0x19D6071, and "Sc_HasExpectedValue" is 0x8658A88 on oCConfigFileEntryGo but 0x8658A80 on
// oCCommandLineArgGo. When adding a row, give the class if it is known, as this makes the check
// stricter. A null class accepts the pair on any registered class.
const oSDocumentedMemberId s_aDocumentedMemberIds[] = {
    // Camera scene context
    {nullptr, "Ui_GetCamera", 0xE41DE55},
    {nullptr, "Ui_GetStaging", 0x8095826},
    // Camera staging
    {nullptr, "Sc_ForceActivated", 0x2D1F4DB},
    {nullptr, "Sc_ForceDeactivated", 0x2D1F4DC},
    {nullptr, "Sc_NoForcedActivation", 0x2D1F4DD},
    {nullptr, "Sc_EnableDetection", 0x6468C1D},
    {nullptr, "Sc_DisableDetection", 0x6468C37},
    // Spherical camera game object
    {nullptr, "m_fSphericalRadiusNormal", 0x314E9A2},
    {nullptr, "m_fSphericalRadiusMin", 0x314E9A3},
    {nullptr, "m_fSphericalSpeedX", 0xB64F083},
    {nullptr, "m_fSphericalSpeedY", 0xB64F084},
    {nullptr, "m_fLatitudeMinMax", 0x2A736E8},
    // Basic follow camera game object
    {nullptr, "m_pTarget", 0x28BE9B6},
    {nullptr, "m_fTargetRadius", 0xA54131F},
    {nullptr, "m_v3CamPosOffset", 0x27C7A37},
    {nullptr, "m_v3CamTgtOffset", 0x27C7A38},
    {nullptr, "m_fCamPosSmooth", 0x27C7A39},
    {nullptr, "m_fCamTgtSmooth", 0x27C7A3A},
    {nullptr, "m_fSmoothIntensity", 0xB41352A},
    {nullptr, "m_fCamHeightFov", 0x27C7E87},
    {nullptr, "m_fFreeLookSmooth", 0x27C7C94},
    {nullptr, "m_v2FreeLookTgtAmplitude", 0x27C7C95},
    {nullptr, "m_v2FreeLookPosAmplitude", 0x27C802E},
    {nullptr, "m_bEnableManualOrientation", 0x27C802F},
    {nullptr, "m_fManualOrientationFadeOutTime", 0xA540805},
    {nullptr, "m_bMoveWithLeftPad", 0x27C8030},
    {nullptr, "m_bAssignAudioListener", 0xA540919},
    {nullptr, "m_bUsePhysicCollision", 0xA54091A},
    // Cine bloc model
    {nullptr, "m_sBlocName", 0x69D8B34},
    {nullptr, "m_fStartTime", 0x139C447},
    {nullptr, "m_bEnabled", 0x69C22CD},
    // Stick-time, level-load and cine-controller blocs
    {"oCLevelLoadBloc", "m_rrStream", 0xE41E671},
    {"oCLevelLoadBloc", "m_bLogEnable", 0xE41E672},
    {"oCCineControlerCineBloc", "m_pCineGo", 0x79D2C47},
    // Camera shake description and camera shake bloc
    {nullptr, "m_oMoveX", 0x10949746},
    {nullptr, "m_oMoveY", 0x10949747},
    {nullptr, "m_oMoveZ", 0x10949748},
    {nullptr, "m_oRollX", 0x10949750},
    {nullptr, "m_oRollY", 0x10949751},
    {nullptr, "m_oRollZ", 0x10949752},
    {nullptr, "m_oFov", 0x1094975A},
    // Object track and object move blocs
    {nullptr, "m_fDuration", 0x19D6070},
    {nullptr, "m_pTarget", 0x19D6071},
    {nullptr, "m_pPoint1", 0x19D6072},
    {nullptr, "m_pPoint2", 0x19D6073},
    {nullptr, "m_eEase", 0x19D6074},
    {nullptr, "m_v3WorldOffset", 0x8B9F89A},
    {nullptr, "m_qWorldRotationOffset", 0x8B9F89C},
    {nullptr, "m_v3LocalOffset", 0x8B9F89B},
    // Animated mesh controller bloc
    {nullptr, "m_pTarget", 0x19D4CE7},
    {nullptr, "m_pStartTransform", 0x19D4CE8},
    {nullptr, "m_bApplyStartRotation", 0x19D4CEC},
    {nullptr, "m_bRestoreTransform", 0x19D4CED},
    {nullptr, "UiGetAnimRef/UiSetAnimRef", 0x1391F4F},
    {nullptr, "m_fAnimSpeed", 0x19D4CE9},
    {nullptr, "m_fStartTime", 0x19D4CEA},
    {nullptr, "m_bLoop", 0x19D4CEB},
    // Look-at, bone attach and show/hide blocs
    {nullptr, "m_pTarget", 0x19D500A},
    {nullptr, "m_pFrom", 0x19D5009},
    {nullptr, "m_pAt", 0x19D5008},
    {nullptr, "m_pGo", 0x79D2C47},
    {nullptr, "m_bShow", 0x79D298B},
    {nullptr, "m_bWarnIfNotFound", 0x79D2C48},
    {nullptr, "m_bForceLightVisibility", 0x82FCD0E},
    // Light override and camera active light blocs
    {nullptr, "m_pLight", 0x86D74F2},
    {nullptr, "m_bEnable", 0x86D7526},
    // Object value set, render settings and physics world sleep blocs
    {nullptr, "m_pTargetGoPtr", 0x2780617},
    {nullptr, "m_bBoolValue", 0x2781A46},
    {nullptr, "m_uMetaMemberId", 0x2781A88},
    // 2D element and black-bar blocs
    {"oCCineBloc2dPicture", "GetTexRef/SetTexRef", 0x25094A1},
    {"oCCineBloc2dPicture", "GetZoom/SetZoom", 0x25094F8},
    // Picture fade blocs
    {nullptr, "Ui_GetTexture/Ui_SetTexture", 0x69D8B40},
    {nullptr, "GetTimeToStayStill/Ui_SetTimeToStayStill", 0x89E2D2D},
    // Float ramp and noise blocs
    {"oIFloatRampCineBloc", "m_oRamp", 0x726ADB2},
    {"oCFloatRampMethodCineBloc", "m_fMagnitude", 0x726B3C5},
    {"oCFloatRampMethodCineBloc", "m_oDelegate", 0x726B411},
    {"oCFloatNoiseMethodCineBloc", "m_fMagnitude", 0x726B3C6},
    {"oCFloatNoiseMethodCineBloc", "m_fMean", 0x726B3C7},
    {"oCFloatNoiseMethodCineBloc", "m_fFrequency", 0x726B3C8},
    {"oCFloatNoiseMethodCineBloc", "m_fPhase", 0x726B3C9},
    {"oCFloatNoiseMethodCineBloc", "m_fFadeInDuration", 0x726B3CA},
    {"oCFloatNoiseMethodCineBloc", "m_fFadeOutDuration", 0x726B3CB},
    {"oCFloatNoiseMethodCineBloc", "m_oDelegate", 0x726B3CC},
    // Sound blocs
    {nullptr, "m_oEvent", 0x6A2B21C},
    {nullptr, "m_sInstanceIdentifier", 0x6DCE8EE},
    {nullptr, "m_bStopOnBlocExit", 0x6DCE8F1},
    // Cinematic game object and its saved state
    {nullptr, "Sc_PlayCinematic", 0x2522A95},
    {nullptr, "Sc_PlayCinematicLoop", 0x6E66EA4},
    {nullptr, "Sc_StopCinematic", 0x2522A96},
    {nullptr, "Sc_IsPlayingCinematic", 0x7041D43},
    {nullptr, "Sc_HasEverPlayed", 0x7041D44},
    {nullptr, "Sc_GetCinematicCurrentTime", 0x7041D45},
    {nullptr, "Sc_Stick", 0xD7FF280},
    {nullptr, "Sc_Unstick", 0xD7FF281},
    {nullptr, "Sc_Pause", 0xD7FF282},
    {nullptr, "m_oState.m_bHasEverPlayed", 0x77197D8},
    {nullptr, "m_oState.m_bIsPlaying", 0x77197D9},
    {nullptr, "m_oState.m_bIsLooping", 0x77197DA},
    {nullptr, "m_oState.m_bIsStuck", 0x77197DB},
    {nullptr, "m_oState.m_fCurTime", 0x77197DC},
    // Script value game objects
    {nullptr, "Sc_SetTrue", 0x2A10BA8},
    {nullptr, "Sc_SetFalse", 0x2A10BA9},
    {nullptr, "Sc_Toggle", 0x2A10BAA},
    {nullptr, "Sc_GetCurrentIsInitial", 0x2A10BAB},
    // Graph plugs and connectors
    {nullptr, "UiGetName/UiSetName", 0x5149398},
    {nullptr, "UiGetComment/UiSetComment", 0x5149399},
    {nullptr, "UiGetTypeName", 0x514939A},
    // Merge-mesh configuration and clustering
    // "UI_GenerateCluster", renamed once registered
    {nullptr, "Preview Cluster", 0xE531844},
    {nullptr, "UI_MergeFromGeneratedCluster", 0xE531845},
    {nullptr, "UI_DirectMerge", 0xE53183F},
    {nullptr, "m_sDirectoryName", 0xE53183E},
    {nullptr, "m_uMaxGameObjectVertex", 0xE531846},
    {nullptr, "m_uMaxVertexCluster", 0xE531840},
    {nullptr, "m_fRadiusMaxCluster", 0xE531841},
    {nullptr, "m_fMinKMeanMovement", 0xE531842},
    {nullptr, "m_iMaxKMeanIteration", 0xE531843},
    {nullptr, "Ui_PrevMat", 0xE5487EF},
    {nullptr, "Ui_NextMat", 0xE5487EE},
    {nullptr, "m_uDrawClusterMat", 0xE531844},
    {nullptr, "Ui_GetMatName", 0xE531847},
    {nullptr, "UI_GetNumValidCluster", 0xE5487ED},
    {nullptr, "m_bDrawRange", 0xE87C9A9},
    {nullptr, "m_bDrawClusterNum", 0xEF68975},
    // Marker game objects
    {"oCEditionNoteGo", "m_sUrl", 0x64543A4},
    {"oCEditionNoteGo", "m_sDescription", 0x64543A5},
    {"oCEditionNoteGo", "m_b3dTextVisible", 0x64543A3},
    {"oCConfigFileEntryGo", "m_sFileName", 0x8658A84},
    {"oCConfigFileEntryGo", "m_sSection", 0x8658A85},
    {"oCConfigFileEntryGo", "m_sEntry", 0x8658A86},
    {"oCConfigFileEntryGo", "m_sExpectedValue", 0x8658A87},
    {"oCConfigFileEntryGo", "Sc_HasExpectedValue", 0x8658A88},
    {"oCConfigFileEntryGo", "Sc_HasNotExpectedValue", 0x8658A89},
    {"oCCommandLineArgGo", "m_sArgName", 0x8658A7D},
    {"oCCommandLineArgGo", "m_sArgExpectedValue", 0x8658A7E},
    {"oCCommandLineArgGo", "Sc_IsInCommandLine", 0x8658A7F},
    {"oCCommandLineArgGo", "Sc_IsNotInCommandLine", 0x8658A82},
    {"oCCommandLineArgGo", "Sc_HasExpectedValue", 0x8658A80},
    {"oCCommandLineArgGo", "Sc_HasNotExpectedValue", 0x8658A81},
    // Cinematic controller and black bars blocs
    {"oCCineControlerCineBloc", "m_bLoop", 0xD930D47},
    {"oCCineBlocBlackBars", "m_fFadeDurationIn", 0x72D7AC2},
    {"oCCineBlocBlackBars", "m_fFadeDurationOut", 0x11CA09D9},
    {"oCCineBlocBlackBars", "m_bBehindAllWindows", 0x72E9FE3},
    // Debug draw flags
    {"oCDebugDrawFlag", "m_bActive", 0xFC2BE03},
    {"oCDebugDrawFlagsMgr", "m_vFlags", 0xFC40393},
};

// The registered class of that exact name, or null.
oIMetaClass* DocumentedIdFindByName(const char* a_szName)
{
    // The registry pointer may be null. The loop condition tests it before asking for the count,
    // so a null registry gives no iterations and the function returns null, the same answer as for
    // a name that is not registered.
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    // A linear scan that returns the first class whose name matches, in registry order. If two
    // classes carried the same name, the later one would never be returned from here; the search
    // by identifier in the calling test does not depend on this order. Entries are dereferenced
    // without a test, so the registry must hold no null pointers.
    for (std::uint32_t i = 0; pClasses && i < pClasses->Count(); ++i)
        if (std::strcmp((*pClasses)[i]->GetNameText(), a_szName) == 0)
            return (*pClasses)[i];
    // Null is an ordinary answer, not an error: the caller turns it into a test failure and must
    // test the pointer before using it.
    return nullptr;
}
} // namespace

// Resolves each row twice, by name and by identifier, and compares the two results. This catches a
// missing class, a class under another identifier and an identifier held by another class. The
// registry must already be filled: the global test environment does that by running the reflection
// hooks in its SetUp, which GoogleTest calls before the first test. The checks do not stop the
// test, so one run reports all the rows that disagree.
TEST(oDocumentedClassIdentifiers, EveryNamedClassIsRegisteredUnderItsIdentifier)
{
    // Counts the rows visited, not the rows that passed. With no early exit in the loop it ends as
    // the length of the table, whatever failed.
    std::uint32_t uChecked = 0;
    for (const oSDocumentedClassId& rRow : s_aDocumentedClassIds)
    {
        // Adds the class name to the failures raised while this row is being checked, and goes
        // away at the end of the iteration. Without it the messages below would not say which row
        // they belong to, as all rows share the same source lines.
        SCOPED_TRACE(rRow.m_szClass);
        // The two searches are independent on purpose. Deriving one from the other, for example by
        // searching for the identifier of the class just found, would compare the registry with
        // itself and leave the table out of the check.
        oIMetaClass* pClass = DocumentedIdFindByName(rRow.m_szClass);
        oIMetaClass* pById = oFindMetaClassById(rRow.m_uClassId);
        // EXPECT rather than ASSERT: a missing class is recorded and the loop goes on, so the rest
        // of the row and the later rows are still checked.
        EXPECT_NE(pClass, nullptr) << "no class of that name is registered";
        // The failed expectation above does not leave the iteration, so the pointer can still be
        // null here. Without this test a missing class would crash the run instead of being
        // reported.
        if (pClass)
        {
            // Large enough for the longest text: 13 characters up to the first number, 8
            // hexadecimal digits, 15 characters between, 8 more digits and the terminator make 45
            // bytes of the 64. Recount if the wording changes; snprintf would cut a longer text,
            // not overrun the buffer.
            char acIds[64];
            // GoogleTest prints unsigned integers in decimal, which is hard to match with the
            // table: 0x1804 would appear as 6148. This text gives both identifiers as the table
            // writes them, in upper case hexadecimal without leading zeros, so the value can be
            // searched for directly.
            std::snprintf(acIds, sizeof(acIds), "documented 0x%X, registered 0x%X", rRow.m_uClassId,
                          pClass->GetId());
            // Compares what the class itself reports with the row. This does not show that the
            // identifier leads back to the class, which is left to the pointer comparison below.
            EXPECT_EQ(pClass->GetId(), rRow.m_uClassId) << acIds;
        }
        // Names the class that holds the identifier when it is not the expected one. Take the row
        // oCFrustumTestGo, 0x3B3: if that class is not registered but another one has 0x3B3, the
        // row gives two failures, the missing name and this one. If both classes had 0x3B3, the
        // equality above would pass and this line could still report the clash. A null result is
        // passed over, as there is no class to name.
        if (pById && pClass != pById)
            ADD_FAILURE() << "the identifier is registered as \"" << pById->GetNameText() << "\"";
        ++uChecked;
    }
    // Printed whether the test passes or fails, so the log shows how many rows the run covered.
    std::printf("[ class identifiers ] %u documented identifiers checked\n", uChecked);
}

// A member is found by its identifier on its class (on any class when the
// row names none) and carries the documented name.
TEST(oDocumentedClassIdentifiers, EveryNamedMemberIsRegisteredUnderItsIdentifier)
{
    // Fetched once for the whole test. The loops below only read from the registry, and they visit
    // the classes again from the start for each row.
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    // ASSERT here, unlike in the class test, because the loops dereference this pointer without
    // testing it again. A null registry ends the test at once with a single failure.
    ASSERT_NE(pClasses, nullptr);
    for (const oSDocumentedMemberId& rRow : s_aDocumentedMemberIds)
    {
        // Carries the member name alone. Rows sharing a name, such as those of "m_pTarget", are
        // told apart by the identifier in the failure message at the end of the iteration.
        SCOPED_TRACE(rRow.m_szMember);
        // Set by the lambda and never cleared within a row, so a later member that does not match
        // cannot undo a match.
        bool bFound = false;
        // Collects members that have the right identifier under another name. It serves the
        // failure message and takes no part in the verdict: several other names may be gathered
        // and the row still holds once the right one turns up.
        std::string sOtherNames;
        // The flag is tested between classes, not between members, so the class with the match is
        // still walked to its end. When nothing matches, the whole registry has been visited, and
        // the list of other names is then complete for the classes that pass the filter.
        for (std::uint32_t i = 0; i < pClasses->Count() && !bFound; ++i)
        {
            oIMetaClass* pClass = (*pClasses)[i];
            // The null test must come first, as strcmp may not be given a null pointer. For a row
            // such as "m_bLoop", 0xD930D47, every class but oCCineControlerCineBloc is skipped, so
            // the same pair on a different class would not count.
            if (rRow.m_szClass && std::strcmp(pClass->GetNameText(), rRow.m_szClass) != 0)
                continue;
            // One identifier may name two members of a class (an attribute
            // and a property or method): every member list is searched.
            auto Check = [&](const char* a_szName, std::uint32_t a_uId)
            {
                // The identifier is the key and the name is judged afterwards. A member with the
                // right name but another identifier is ignored here, so it is not listed in the
                // message either.
                if (a_uId != rRow.m_uMemberId)
                    return;
                // Looking for "Preview Cluster" under 0xE531844, a member called
                // "m_uDrawClusterMat" with the same identifier goes to the list of other names,
                // and the search continues until the wanted name is met or the classes run out.
                if (std::strcmp(a_szName, rRow.m_szMember) == 0)
                    bFound = true;
                else
                    sOtherNames += std::string(" ") + pClass->GetNameText() + "::" + a_szName;
            };
            // Attributes, properties and methods are separate lists, each with its own count and
            // index. The row does not say which kind it expects, so a match in any of the three is
            // enough; a member that changes from one kind to another still passes if it keeps its
            // name and identifier.
            for (std::uint32_t a = 0; a < pClass->GetAttributes().Count(); ++a)
                Check(pClass->GetAttributes()[a]->GetNameText(), pClass->GetAttributes()[a]->GetId());
            // Runs even if the attributes already gave a match. The repeat costs a little time and
            // cannot change the result.
            for (std::uint32_t p = 0; p < pClass->GetProperties().Count(); ++p)
                Check(pClass->GetProperties()[p]->GetNameText(), pClass->GetProperties()[p]->GetId());
            for (std::uint32_t m = 0; m < pClass->GetMethods().Count(); ++m)
                Check(pClass->GetMethods()[m]->GetNameText(), pClass->GetMethods()[m]->GetId());
        }
        // Holds "0x", at most 8 digits for a 32-bit value and the terminator: 11 bytes of the 16.
        char acId[16];
        std::snprintf(acId, sizeof(acId), "0x%X", rRow.m_uMemberId);
        // One verdict per row, after the search, so a row gives at most one failure. Each
        // collected name starts with a space, and " none" has one too, so the text reads the same
        // after the semicolon. Other names in the message point to a renamed member or a shared
        // identifier; "none" means that no class searched has the identifier, which is also what a
        // row naming an unregistered class produces.
        EXPECT_TRUE(bFound) << acId << " not registered under this name;"
                            << (sOtherNames.empty() ? " none" : sOtherNames);
    }
}
