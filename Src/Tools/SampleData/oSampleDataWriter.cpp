// SampleDataWriter: builds the sample resource root from the text sources in
// Data/. Usage: SampleDataWriter <Data folder> <output folder>; the root is
// written to <output folder>/Korvel1Resources/. Running it again gives the
// same bytes.
//
// The root holds so far the engine settings ("EngineSettings.ini"), which
// boot the engine without cooked data: the archives come from the source
// folders, not from the resource cache; two small levels in the "Levels"
// archive: "Sample.level.ot" (a prefab and two objects with their graph
// nodes, a basic 3D sound "Hum" looping the sample bank's hum from game
// start, a basic music object "Music" playing the splash music and a basic FMOD
// event object "HumEvent" playing the sample bank's 3D "world/hum" (at full
// "Intensity") from game start at (4, 0, 0), short id
// "Sample"; the writer adds its entities: the settings object "Slider" with
// a world-attached 3D node and the hum as an entity event, the sector
// "Floor" and the spawners "SliderSpawner" (in the sector, at start) and
// "IdleSpawner" (on "Sc_Spawn"), oSampleLevelEntities.cpp) and its
// sub-level "SampleSub.level.ot"; the engine side of the
// first legacy level's first sector, "01_Zadaz\\LVL01_SEC00.level.ot": one
// of each logic object (a basic signal that fires at start, a timer of three
// one-second loops that begins at start, a toggle, a multi-toggle, a
// counter, a condition, a basic sequence) and a dummy marker, their signals
// wired to log calls, its dependencies the level-wide level and the
// remaster's effect levels "FxCommon" and "FxLvl01"; the physics level "Physics.level.ot" (a floor box, a
// three-point wall, a ramp, five dynamic boxes that fall onto the floor, the
// static collision mesh "CrateMesh" (the cube, colliding as the "crate"
// collision mesh) standing on it and a box a platform can be made of); the
// navigation level "Navigation.level.ot" (a floor and a ramp named
// "CollisionSol", two cubes "Detour_Flag 1" and "Detour_Flag 2", a
// "CollisionHole" box), written in code; the terrain sample
// "terrain_sample.level.ot" (a 129 x 129 point height map of generated hills
// with its mix-map and grass-density layers, a grass generator and a
// limiter) and its materials "TestHeightMap\\terrain.mat.ot" of the
// "Terrain" shader and "TestHeightMap\\grass.mat.ot" of the "Grass_GS" one
// (oSampleTerrainLevel.cpp), and the same height map 10 km east of the walk
// in "01_Zadaz\\LVL01_Terrain.level.ot" with a wind (as the terrain sample's), a view that T
// held shows, a climber on a hill of it, whose top switches the game's
// camera to the sample top-down camera, and the screen show that B held
// plays (oSampleScreenShow.cpp), a dependency of legacy level 1's sector 1
// (oSampleLevel1Terrain.cpp); the chase level
// "01_Zadaz\\LVL01_Chase.level.ot" (a navigation mesh round the heroes'
// start with a row of crates, three chasers that walk round the crates to
// the heroes and the top-down view V held shows), another dependency of
// that sector (oSampleLevel1Chase.cpp); the
// agents' test level
// "01_Zadaz\\LVL01_Agents.level.ot" (two crates with an engine A* graph round
// them, eight crossing RVO test agents and a steering test), a dependency
// of legacy level 1's sector 1 (oSampleAgentsLevel.cpp); the sample
// cinematic "01_Zadaz\\LVL01_Cinematic.level.ot" (a looping cinematic object
// whose signal bloc logs "Cinematic pass" each pass), another dependency of
// that sector (oSampleCinematicLevel.cpp); the camera level
// "01_Zadaz\\LVL01_Cameras.level.ot" (two nested camera stagings over the
// walk test's ramp, each showing a general camera that looks at the walker,
// and behind the walker's start a wall, a staging showing a third-person
// camera that follows the walker, and a detector whose signal logs a line
// and shakes the camera), a third dependency of that sector (oSampleStagingLevel.cpp); the script
// level "01_Zadaz\\LVL01_Script.level.ot" (two global scripts, copied from
// Data's "Scripts\\Sample\\", that count frames into an integer value, read
// an overridden parameter and answer a signal, each proof logged by a
// counter), another dependency of that sector (oSampleScriptLevel.cpp); the front end's main menu, the UI
// level "Ui\\Menus\\MainMenu.level.ot" (text styles, an appear animation
// and a panel with the title "TITLE" and three buttons) with its panel
// picture "Ui\\Menus\\MenuPanel.png" and its cooked form; the controls
// screen "Ui\\Menus\\Controls.level.ot" (a health bar, a ring and a scroll
// panel of two input displays); and the
// system font "Ui\\SystemFont.fnt", baked from DejaVu Sans, with its page
// "Ui\\SystemFont_0.png" and the cooked forms the engine reads under
// "_Cooking\\Ui\\" (the font's text as "SystemFont.fnt.Font.gen", the page
// as "SystemFont_0.png.Texture.gen"); and the GLSL sources the render module
// needs to start in the "shaders" archive: the emissive-colour shader
// "u_EmissiveColor" (its description file and fragment source) and the
// shared vertex source "_default_vx.gl.vx", the lit shader "Lit" (and its
// textured form "LitTextured") and the
// shadow shader (description, fragment and vertex sources); the shaders the
// program's stock deferred pipeline draws the sample scene with: the
// geometry-buffer shader "DeferredGBuffer" (and "DeferredGBufferTextured"),
// the stock light shaders
// ("DDPRP\\Lights\\"), the pipeline's full-screen passes
// ("DDPRP\\PostProcess\\") and the effect blocs' shaders it uses; the game
// pipeline's remaster-look shaders ("Lights\\Q1_PBR_*", "PostProcess\\Q1_*")
// and its compositing and transition passes ("Q1_*"); the audio module's settings
// "oFMod.ini" (a master compressor) and the sample bank
// "Audio\\Bank\\Sample.bank" (buses and VCAs "SFX", "MUSIC" and "VOICE", the 2D event
// "remaster/render_switch" and the 3D event "world/hum" with its "Intensity",
// the legacy levels' sounds, their remastered music "remaster/{name}_music",
// the voice line "voix/en/cine12" and "voix/fr/cine12" and the 2D
// "cinematic/lights_out" the "LightsOut" cinematic plays)
// with the tones it plays, made in code: "Tones\\switch.wav" (a short
// falling chirp, 16-bit WAV), "Tones\\hum.ogg" (a looping 110 Hz hum,
// Ogg Vorbis), "Tones\\music.ogg" (a looping 520 Hz tone),
// "Tones\\ambience.ogg" (level 1's looping 370 Hz ambience), "Tones\\strike.wav"
// and "Tones\\pickup.wav" (the heroes' strike, 2600 Hz, and a coin's pickup,
// 1800 Hz, once each); the game's bank set "Audio\\Bank\\Korvel1.bankset" (the
// global bank-set reference of the audio module), which names the sample
// bank and the voice bank of the current language, "Voice_EN.bank" or
// "Voice_FR.bank", each declaring "vo/greeting" with its tone, made in code:
// "Tones\\voice_en.wav" (440 Hz) and "Tones\\voice_fr.wav" (660 Hz); the
// neutral colour-grading table "@shaders\\RGBTable16x1.png" (256 x 16) with
// its cooked form; the remaster look's environment maps
// "@shaders\\Lights\\Q1_Env_zadaz_Ir.tga" and "Q1_Env_zadaz_Test.tga" with their
// cooked forms; the indirect-light bloc's blue noise "@shaders\\HDR_L_0.png"
// (128 x 128, the bloc's own generator, seed 0) with its cooked form; the
// lens shader "@shaders\\LensFlare" with the default lens-flare material
// "samples\\Lens1.mat.ot" and the sample flare texture "samples\\Lens1.png"
// (a 64 x 64 white glow fading out to its rim), both with their cooked forms; the
// particle shader "@shaders\\Particle" with the default particle material
// "samples\\Materials\\default_particle.mat.ot" over the soft dot
// "samples\\Materials\\default_particle.png", both with their cooked forms; the
// smoke material "samples\\Materials\\smoke.mat.ot" over its 2 x 4 atlas
// "samples\\Materials\\smoke.png", both with their cooked forms; the
// smallest legacy game (the legacy record builder's
// sample, run by this game's manager): "GAME.KWN" (naming the manager,
// class 51, which starts at the front end, level 0, with the input
// module's configuration: two dictionaries, one group, four actions and a
// two-step combo), the front end "LVL000\\LVL00.KWN" (with the credits: two
// pages; among its screens the shop, the gallery, the combos, the outfits
// and the chapter select) and its localisation file "LVL000\\00LLOC00.KWN", the gallery's
// two pictures "Galery1\\Gal01_00.PNG" and "Galery1\\Gal02_00.PNG",
// "LVL001\\LVL01.KWN" with its sector file "LVL001\\STR01_01.KWN" and the
// localisation files "00GLOC.KWN" and "LVL001\\00LLOC01.KWN", the world
// map "LVL007\\LVL07.KWN" (27 locations on a path of 27 distances, two
// figures, six monuments, 21 markers) with "LVL007\\00LLOC07.KWN" (the program
// runs no legacy game yet); and the HID
// pad model "Input\\PadHidGeneric.ini" (a generic pad with 8-byte reports,
// read when "WindowsPadDriverHid" is 1); the remaster bridge's "Meshes"
// entries, each as its FBX source and its cooked geometry (both looks of
// the legacy crate, a remaster-only item, a banquet row, a model without
// remaster) and the root settings level "Levels\\Game\\Game_Root.level.ot" (with the music objects "MAINMENU" and "CREDITS") (oSampleRemasterMeshes.cpp);
// the sample entity template "Entities\\Tester.ot", a tester switching two
// constants by a third (oSampleEntityTemplates.cpp), and "Entities\\Perceived.ot",
// a GPN component whose two named flags follow two constants, and "Entities\\Guard.ot",
// a guard that perceives, targets and detects (oSampleGpnTemplates.cpp),
// "Entities\\Pillar.ot", a round line-of-sight occluder, "Entities\\SightArea.ot",
// a line-of-sight area of radius 8, and "Entities\\Grass.ot", a grass field
// that follows the wind (oSampleSightTemplates.cpp),
// "Entities\\Crate.ot", a crate of 30 hit points on a basic dynamic body
// that breaks into two ejected "Entities\\CratePiece.ot" pieces and despawns
// (oSampleCrateTemplates.cpp),
// "Entities\\Chaser.ot", a chaser that heads along navigation-mesh paths for
// its attack position, "Entities\\Spreader.ot", a spread of four positions
// that spawns an "Entities\\Pickup.ot" at each (oSampleChaseTemplates.cpp),
// "Levels\\FxCommon.level.ot" and "Levels\\FxLvl01.level.ot", the remaster's
// hero, enemy, lamp and checkpoint templates and the legacy effects'
// templates and data records (oSampleRemasterEntities.cpp),
// "Entities\\Player.ot", a player that a follow camera keeps ahead of the
// game's camera, and "Entities\\TopDownCamera.ot", a top-down camera
// (oSampleCameraTemplates.cpp),
// "Entities\\SpikeTrap.ot", a ghost volume whose collision attack hits what
// touches it, "Entities\\Archer.ot", a target computer with a target attack
// and a launcher of "Entities\\Arrow.ot", a projectile (oSampleAttackTemplates.cpp),
// and "Entities\\Shown.ot", a world-attached 3D node, a warm point light and a cool omni light
// (oSampleVisualTemplates.cpp), "Entities\\Walker.ot", a skinned walker whose
// locomotion, on a constant steering, plays an idle animatic or a
// quad-direction one through an animation player (its clips are made in
// memory, oSampleWalkerTemplates.cpp), the arm's wave clips
// "Animations\\Samples\\wave.oanim" (plain keys) and
// "Animations\\Samples\\wave_packed.oanim" (packed keys), and "Entities\\Plate.ot", a game UI with an
// embedded name plate whose label and gauge show two constants
// (oSampleUiTemplates.cpp);
// the meshes of the standard game objects, a cube and a floor of two parts,
// the skinned walker and the skinned arm "Meshes\\Samples\\arm.ogeo", as engine geometry files with their cooked forms,
// and the 3D text's material
// "Meshes\\Samples\\Title.mat.ot" (oSampleStandardObjects.cpp),
// the decal texture "Textures\\Decals\\Splash.png", the ground texture
// "Textures\\Ground\\Ground.png" of the level's ground, the sky texture
// "Textures\\Sky\\Sky.png" of its sky and the loading picture
// "Textures\\Loading\\Loading.png" of the root settings; and the input
// icon atlases "Ui\\Controls\\ButtonControls*.png" with their cooked forms;
// the UI skin "Ui\\UI.png", the slider background and the editor icons of
// the toolkit's widgets (oSampleUiSkin.cpp);
// the loading screen "Ui\\Menus\\LoadingScreen.level.ot" and the HUD's level
// "Ui\\InGame\\HUD.level.ot" with its settings object (oSampleFrontEndLevels.cpp).
// The options menu's four line levels "Ui\\Menus\\OptionMenu*ElementUiDesc.level.ot"
// with their game-button style (oSampleOptionLines.cpp). The save menu
// "Ui\\Menus\\SaveMenu.level.ot" and the play state's help panel
// "Ui\\InGame\\MessageBoxHudUiDesc.level.ot" (oSampleSaveMenuLevels.cpp).
// The animatic component "Meshes\\Samples\\ArmAnimatics.ot": two groups of
// weighted alternates over the wave clip on the skinned arm, one timeline
// with a named-event bloc (oSampleAnimatics.cpp).
#include "Common/Files/oFileSystem.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "oSampleAnimatics.h"
#include "oSampleCollisionMeshes.h"
#include "oSampleEntityTemplates.h"
#include "oSampleControlsScreen.h"
#include "oSampleUiSkin.h"
#include "oSampleChaseTemplates.h"
#include "oSampleCrateTemplates.h"
#include "oSampleRemasterEntities.h"
#include "oSampleCameraTemplates.h"
#include "oSampleGpnTemplates.h"
#include "oSampleSightTemplates.h"
#include "oSampleAttackTemplates.h"
#include "oSampleLevelEntities.h"
#include "oSampleUiTemplates.h"
#include "oSampleVisualTemplates.h"
#include "oSampleWalkerTemplates.h"
#include "oSampleFrontEndLevels.h"
#include "oSampleHudLevel.h"
#include "oSampleMainMenu.h"
#include "oSampleNavigationLevel.h"
#include "oSampleLevel1Chase.h"
#include "oSampleLevel1Terrain.h"
#include "oSampleTerrainLevel.h"
#include "oSampleAgentsLevel.h"
#include "oSampleEditorLevel.h"
#include "oSampleMergeLevel.h"
#include "oSampleCinematicLevel.h"
#include "oSampleScriptLevel.h"
#include "oSampleStagingLevel.h"
#include "oSampleSaveMenuLevels.h"
#include "oSampleOptionLines.h"
#include "oSampleComboMenuLevel.h"
#include "oSampleDockLayout.h"
#include "oSampleShaderGraphs.h"
#include "oSampleShopMenuLevel.h"
#include "oSampleMapMenuLevels.h"
#include "oSampleTutorialLevel.h"
#include "oSamplePauseMenuLevels.h"
#include "oSampleRemasterMeshes.h"
#include "oSampleUiLevels.h"
#include "oSampleStandardObjects.h"
#include "oSampleTexts.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Render/Pipeline/oCSsgiRenderBloc.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"
#include "Platform/Audio/oAudioDecoder.h"
#include "Tools/LegacyRecords/oGfx2dRecords.h"
#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oGfxCloneRecords.h"
#include "Tools/LegacyRecords/oGfxGeometryRecords.h"
#include "Tools/LegacyRecords/oGfxParticleRecords.h"
#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oGfxWorldRecords.h"
#include "Tools/LegacyRecords/oLegacySampleLevel.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"
#include "Tools/LegacyRecords/oLegacySampleUi2d.h"
#include "Tools/TextureCook/oTextureCook.h"

#include <algorithm>
#include "Tools/SampleVideo/oSampleVideoWriter.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace
{
// Engine form of a command-line folder, ending with a backslash.
std::string oSampleFolder(const char* a_pPath)
{
    std::string s(a_pPath);
    for (char& c : s)
        if (c == '/')
            c = '\\';
    if (s.empty() || s.back() != '\\')
        s += '\\';
    return s;
}

// The text sources copied as they stand, relative to Data/ and to the root.
const char* const s_apSampleTextSources[] = {"EngineSettings.ini",
                                             "Scripts\\Sample\\FrameCounter.gm",
                                             "Scripts\\Sample\\Greeter.gm",
                                             "Scripts\\Sample\\Story.gm",
                                             "Levels\\Sample.level.ot",
                                             "Levels\\SampleSub.level.ot",
                                             "Levels\\01_Zadaz\\LVL01_SEC00.level.ot",
                                             "Levels\\Physics.level.ot",
                                             "@shaders\\u_EmissiveColor.px.ot",
                                             "@shaders\\u_EmissiveColor.gl.px",
                                             "@shaders\\u_DiffuseVxColor.px.ot",
                                             "@shaders\\u_DiffuseVxColor.gl.px",
                                             "@shaders\\_default_vx.gl.vx",
                                             "@shaders\\GraphProgram.gl.pxt",
                                             "@shaders\\Lit.px.ot",
                                             "@shaders\\Lit.gl.px",
                                             "@shaders\\Lit.gl.vx",
                                             "@shaders\\LitTextured.px.ot",
                                             "@shaders\\LitTextured.gl.px",
                                             "@shaders\\LitTextured.gl.vx",
                                             "@shaders\\shadow.px.ot",
                                             "@shaders\\shadow.gl.px",
                                             "@shaders\\DeferredGBuffer.px.ot",
                                             "@shaders\\DeferredGBuffer.gl.px",
                                             "@shaders\\DeferredGBuffer.gl.vx",
                                             "@shaders\\DeferredGBufferTextured.px.ot",
                                             "@shaders\\DeferredGBufferTextured.gl.px",
                                             "@shaders\\DeferredGBufferTextured.gl.vx",
                                             "@shaders\\Terrain.px.ot",
                                             "@shaders\\Terrain.gl.px",
                                             "@shaders\\Terrain.gl.vx",
                                             "@shaders\\Grass_GS.px.ot",
                                             "@shaders\\Grass_GS.gl.px",
                                             "@shaders\\Grass_GS.gl.vx",
                                             "@shaders\\Grass_GS.gl.gs",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_AmbLight.px.ot",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_AmbLight.gl.px",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_DirectionnalLight.px.ot",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_DirectionnalLight.gl.px",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_OmniLight.px.ot",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_OmniLight.gl.px",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_SpotLight.px.ot",
                                             "@shaders\\DDPRP\\Lights\\DDPRP_PBR_SpotLight.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsaoFx_RawN.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsaoFx_RawN.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsgiTemporalFilteringFx_RawN.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsgiTemporalFilteringFx_RawN.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsgiHistory.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_SsgiHistory.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_EdgeAware_Directional_Gaussian_Blur.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_EdgeAware_Directional_Gaussian_Blur.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_16bBloomBrightPass.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_16bBloomBrightPass.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_DeferredCompositing.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_DeferredCompositing.gl.px",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_FinalCompositing.px.ot",
                                             "@shaders\\DDPRP\\PostProcess\\DDPRP_FinalCompositing.gl.px",
                                             "@shaders\\DirectCopy.px.ot",
                                             "@shaders\\DirectCopy.gl.px",
                                             "@shaders\\SsaoBlurFx.px.ot",
                                             "@shaders\\SsaoBlurFx.gl.px",
                                             "@shaders\\SsgiFx.px.ot",
                                             "@shaders\\SsgiFx.gl.px",
                                             "@shaders\\16bBloomDownSample.px.ot",
                                             "@shaders\\16bBloomDownSample.gl.px",
                                             "@shaders\\Directional_Gaussian_Blur.px.ot",
                                             "@shaders\\Directional_Gaussian_Blur.gl.px",
                                             "@shaders\\IbCombinePass16.px.ot",
                                             "@shaders\\IbCombinePass16.gl.px",
                                             "@shaders\\DoFInfo.px.ot",
                                             "@shaders\\DoFInfo.gl.px",
                                             "@shaders\\DoFMask.px.ot",
                                             "@shaders\\DoFMask.gl.px",
                                             "@shaders\\DoFOnePass.px.ot",
                                             "@shaders\\DoFOnePass.gl.px",
                                             "@shaders\\DoFCompo.px.ot",
                                             "@shaders\\DoFCompo.gl.px",
                                             "@shaders\\LensFlare.px.ot",
                                             "@shaders\\LensFlare.gl.px",
                                             "@shaders\\Particle.px.ot",
                                             "@shaders\\Particle.gl.px",
                                             "@shaders\\Particle.gl.vx",
                                             "@shaders\\Lights\\Q1_PBR_AmbLight.gl.px",
                                             "@shaders\\Lights\\Q1_PBR_AmbLight.px.ot",
                                             "@shaders\\Lights\\Q1_PBR_DirectionnalLight.gl.px",
                                             "@shaders\\Lights\\Q1_PBR_DirectionnalLight.px.ot",
                                             "@shaders\\Lights\\Q1_PBR_OmniLight.gl.px",
                                             "@shaders\\Lights\\Q1_PBR_OmniLight.px.ot",
                                             "@shaders\\Lights\\Q1_PBR_SpotLight.gl.px",
                                             "@shaders\\Lights\\Q1_PBR_SpotLight.px.ot",
                                             "@shaders\\PostProcess\\Q1_16bBloomBrightPass.gl.px",
                                             "@shaders\\PostProcess\\Q1_16bBloomBrightPass.px.ot",
                                             "@shaders\\PostProcess\\Q1_EdgeAware_Directional_Gaussian_Blur.gl.px",
                                             "@shaders\\PostProcess\\Q1_EdgeAware_Directional_Gaussian_Blur.px.ot",
                                             "@shaders\\PostProcess\\Q1_SsaoBlurFx_RawN.gl.px",
                                             "@shaders\\PostProcess\\Q1_SsaoBlurFx_RawN.px.ot",
                                             "@shaders\\PostProcess\\Q1_SsaoFx_RawN.gl.px",
                                             "@shaders\\PostProcess\\Q1_SsaoFx_RawN.px.ot",
                                             "@shaders\\PostProcess\\Q1_SsgiHistory.gl.px",
                                             "@shaders\\PostProcess\\Q1_SsgiHistory.px.ot",
                                             "@shaders\\PostProcess\\Q1_SsgiRayFx_RawN.gl.px",
                                             "@shaders\\PostProcess\\Q1_SsgiRayFx_RawN.px.ot",
                                             "@shaders\\PostProcess\\Q1_SsgiTemporalFilteringFx_RawN.gl.px",
                                             "@shaders\\PostProcess\\Q1_SsgiTemporalFilteringFx_RawN.px.ot",
                                             "@shaders\\Q1_DeferredCompositing.gl.px",
                                             "@shaders\\Q1_DeferredCompositing.px.ot",
                                             "@shaders\\Q1_FinalCompositing.gl.px",
                                             "@shaders\\Q1_FinalCompositing.px.ot",
                                             "@shaders\\Q1_TransitionEffect.gl.px",
                                             "@shaders\\Q1_TransitionEffect.px.ot",
                                             "@shaders\\VideoDecode.px.ot",
                                             "@shaders\\VideoDecode.gl.px",
                                             "oFMod.ini",
                                             "Audio\\Bank\\Sample.bank",
                                             "Audio\\Bank\\Korvel1.bankset",
                                             "Audio\\Bank\\Voice_EN.bank",
                                             "Audio\\Bank\\Voice_FR.bank",
                                             "Input\\PadHidGeneric.ini"};

// The TrueType font the system font is baked from (fonts-dejavu-core).
const char* const s_pSampleFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool oSampleWrite(const std::string& a_sPath, const void* a_pData, std::size_t a_uSize)
{
    return oCreateFolderRecursive(oSStringRef(a_sPath.substr(0, a_sPath.find_last_of('\\') + 1)), false) &&
           oWriteFileBytes(a_sPath.c_str(), a_pData, static_cast<std::uint32_t>(a_uSize));
}

// The system font and its page, source and cooked.
bool oSampleWriteSystemFont(const std::string& a_sRoot)
{
    oSBakedFont oFont;
    std::string sError;
    if (!oBakeBmFont(s_pSampleFontFile, 16, 256, 32, 255, "SystemFont_0.png", oFont, sError))
    {
        std::fprintf(stderr, "SampleDataWriter: %s\n", sError.c_str());
        return false;
    }
    std::vector<std::uint8_t> vPng;
    oCTexture oPage;
    oSCookOptions oOptions;
    oOptions.m_bMipmaps = false;
    if (!oEncodePng(oFont.m_oPage, vPng) || !oCookTexture(oFont.m_oPage, oOptions, oPage))
        return false;
    const std::string sCooked = a_sRoot + "_Cooking\\Ui\\";
    return oSampleWrite(a_sRoot + "Ui\\SystemFont.fnt", oFont.m_sFnt.data(), oFont.m_sFnt.size()) &&
           oSampleWrite(a_sRoot + "Ui\\SystemFont_0.png", vPng.data(), vPng.size()) &&
           oSampleWrite(sCooked + "SystemFont.fnt.Font.gen", oFont.m_sFnt.data(), oFont.m_sFnt.size()) &&
           oSaveCookedObjectFile(&oPage, oCString(oSStringRef(sCooked + "SystemFont_0.png.Texture.gen")));
}
// A texture of an archive, source PNG and cooked form (RGBA8, mip levels
// only when asked for).
bool oSampleWriteTexture(const std::string& a_sRoot, const char* a_pArchive, const char* a_pName,
                         const oSCookImage& a_rImage, bool a_bMipmaps = false)
{
    std::vector<std::uint8_t> vPng;
    oCTexture oCooked;
    oSCookOptions oOptions;
    oOptions.m_bMipmaps = a_bMipmaps;
    if (!oEncodePng(a_rImage, vPng) || !oCookTexture(a_rImage, oOptions, oCooked))
        return false;
    const std::string sName(a_pName), sArchive(a_pArchive);
    return oSampleWrite(a_sRoot + sArchive + "\\" + sName, vPng.data(), vPng.size()) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\" + sArchive + "\\"), false) &&
           oSaveCookedObjectFile(&oCooked,
                                 oCString(oSStringRef(a_sRoot + "_Cooking\\" + sArchive + "\\" + sName + ".Texture.gen")));
}
bool oSampleWriteShaderTexture(const std::string& a_sRoot, const char* a_pName, const oSCookImage& a_rImage)
{
    return oSampleWriteTexture(a_sRoot, "@shaders", a_pName, a_rImage);
}

// The default lens-flare material "samples\\Lens1.mat.ot" (the lens shader
// "LensFlare", both faces, no fog) and the texture of the sample flare
// "samples\\Lens1.png" (64 x 64 RGBA8, white with an alpha falling from 255
// at the centre to 0 at the rim: 255 (1 - r)^2, r the distance to the
// centre over 32 texels).
bool oSampleWriteLensFlare(const std::string& a_sRoot)
{
    oSCookImage oGlow;
    oGlow.m_uWidth = 64;
    oGlow.m_uHeight = 64;
    oGlow.m_vPixels.resize(64 * 64 * 4);
    for (std::uint32_t uY = 0; uY < 64; ++uY)
        for (std::uint32_t uX = 0; uX < 64; ++uX)
        {
            const float fX = (float(uX) + 0.5f - 32.0f) / 32.0f, fY = (float(uY) + 0.5f - 32.0f) / 32.0f;
            const float fFade = std::max(0.0f, 1.0f - std::sqrt(fX * fX + fY * fY));
            std::uint8_t* pTexel = &oGlow.m_vPixels[(uY * 64 + uX) * 4];
            pTexel[0] = pTexel[1] = pTexel[2] = 255;
            pTexel[3] = static_cast<std::uint8_t>(255.0f * fFade * fFade);
        }
    // A material resolves its shader when it is saved: the libraries must
    // be there (the shader itself is not found here and stays unloaded).
    oSResourceManager::Get().Start();
    oCMaterial oMaterial;
    oMaterial.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("LensFlare.px.ot"), nullptr);
    oMaterial.m_eCullMode = oCULL_NONE;
    oMaterial.m_bFog = false;
    // Materials load their cooked (binary) form.
    return oSampleWriteTexture(a_sRoot, "samples", "Lens1.png", oGlow) &&
           SaveObjectFile(&oMaterial, oCString(oSStringRef(a_sRoot + "samples\\Lens1.mat.ot")), false) &&
           oSaveCookedObjectFile(&oMaterial,
                                 oCString(oSStringRef(a_sRoot + "_Cooking\\samples\\Lens1.mat.ot.Material.gen")));
}

// The intro the front end plays at start-up,
// "Videos\\Intro_934x694_30FPS_Q5.ogv" (2 s of colour bars at 30 frames a
// second with a 440 Hz tone, oSampleIntroVideo), and the material its
// pictures are shown with, "Videos\\VideoDecode.mat.ot" (the shader
// "VideoDecode", which turns the decoder's YUVA pictures into colour; both
// faces, no fog) with its cooked form. The music heard with it is
// "Videos\\Intro.ogg" (the tones below).
bool oSampleWriteIntroVideo(const std::string& a_sRoot)
{
    const std::vector<std::uint8_t> vVideo = oWriteSampleVideo(oSampleIntroVideo());
    if (vVideo.empty() || !oSampleWrite(a_sRoot + "Videos\\Intro_934x694_30FPS_Q5.ogv", vVideo.data(), vVideo.size()))
        return false;
    oSResourceManager::Get().Start();
    oCMaterial oMaterial;
    oMaterial.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("VideoDecode.px.ot"), nullptr);
    oMaterial.m_eCullMode = oCULL_NONE;
    oMaterial.m_bFog = false;
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Videos\\"), false) &&
           SaveObjectFile(&oMaterial, oCString(oSStringRef(a_sRoot + "Videos\\VideoDecode.mat.ot")), false) &&
           oSaveCookedObjectFile(&oMaterial,
                                 oCString(oSStringRef(a_sRoot + "_Cooking\\Videos\\VideoDecode.mat.ot.Material.gen")));
}

// The default particle material "samples\\Materials\\default_particle.mat.ot"
// (the particle shader "Particle", added over what is behind it, both faces,
// no fog, in the remaster look's forward layer) over the soft dot
// "samples\\Materials\\default_particle.png" (32 x 32 RGBA8, white with an
// alpha of 255 (1 - r^2)^2, r the distance to the centre over 16 texels, 0
// outside), both with their cooked forms. A material stores its texture by
// archive and entry: the dot stands for itself as an unloaded texture of the
// "samples" archive while the material is written.
// Writes "samples\\Materials\\<name>.png" and the particle material
// "samples\\Materials\\<name>.mat.ot" over it (a grid of a_uColumns x
// a_uRows atlas frames), both with their cooked forms.
bool oSampleWriteParticleMaterialOver(const std::string& a_sRoot, const std::string& a_sName,
                                      const oSCookImage& a_rImage, std::uint32_t a_uColumns, std::uint32_t a_uRows)
{
    const std::string sPng = "Materials\\" + a_sName + ".png";
    const std::string sMaterial = "Materials\\" + a_sName + ".mat.ot";
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "samples\\Materials\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\samples\\Materials\\"), false) ||
        !oSampleWriteTexture(a_sRoot, "samples", sPng.c_str(), a_rImage))
        return false;
    oSResourceManager::Get().Start();
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pArchive = rManager.FindArchive(oSStringRef("samples"), false);
    const bool bOwnArchive = pArchive == nullptr;
    if (bOwnArchive)
        pArchive = rManager.CreateArchive(oSStringRef("samples"), false);
    oSArchiveEntry* pEntry =
        pArchive ? pArchive->AddEntry(oSStringRef((a_sRoot + "samples\\" + sPng).c_str()), oSStringRef(sPng.c_str()))
                 : nullptr;
    oCTResourcePtr<oCTexture> pTexture = oNewDynamicResource(oCTexture::GetLibrary(), 0);
    bool bWritten = false;
    if (pEntry && pTexture)
    {
        pTexture->m_pEntry = pEntry;
        oCMaterial oMaterial;
        oMaterial.m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("Particle.px.ot"), nullptr);
        oMaterial.SetBlendMode(4);
        oMaterial.m_eCullMode = oCULL_NONE;
        oMaterial.m_bFog = false;
        oMaterial.m_uAtlasColumns = a_uColumns;
        oMaterial.m_uAtlasRows = a_uRows;
        oMaterial.SetRenderPassName(oCString(oSStringRef("Remaster Forward.Additive")));
        oMaterial.m_oParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
        oMaterial.m_oParams.SetTextureParam(oCHashId("u_diffuse"), pTexture.Get());
        bWritten = SaveObjectFile(&oMaterial, oCString(oSStringRef(a_sRoot + "samples\\" + sMaterial)), false) &&
                   oSaveCookedObjectFile(&oMaterial, oCString(oSStringRef(a_sRoot + "_Cooking\\samples\\" +
                                                                          sMaterial + ".Material.gen")));
        oMaterial.m_oParams.SetTextureParam(oCHashId("u_diffuse"), nullptr);
        pTexture->m_pEntry = nullptr;
    }
    pTexture.Release();
    if (bOwnArchive && pArchive)
        rManager.RemoveArchive(pArchive);
    return bWritten;
}

bool oSampleWriteParticleMaterial(const std::string& a_sRoot)
{
    oSCookImage oDot;
    oDot.m_uWidth = 32;
    oDot.m_uHeight = 32;
    oDot.m_vPixels.resize(32 * 32 * 4);
    for (std::uint32_t uY = 0; uY < 32; ++uY)
        for (std::uint32_t uX = 0; uX < 32; ++uX)
        {
            const float fX = (float(uX) + 0.5f - 16.0f) / 16.0f, fY = (float(uY) + 0.5f - 16.0f) / 16.0f;
            const float fFade = std::max(0.0f, 1.0f - (fX * fX + fY * fY));
            std::uint8_t* pTexel = &oDot.m_vPixels[(uY * 32 + uX) * 4];
            pTexel[0] = pTexel[1] = pTexel[2] = 255;
            pTexel[3] = static_cast<std::uint8_t>(255.0f * fFade * fFade + 0.5f);
        }
    return oSampleWriteParticleMaterialOver(a_sRoot, "default_particle", oDot, 1, 1);
}

// The smoke material "samples\\Materials\\smoke.mat.ot" over the atlas
// "samples\\Materials\\smoke.png" (64 x 128 RGBA8: 2 columns x 4 rows of
// 32 x 32 frames, read left to right, top to bottom): frame k is a grey
// puff of three overlapping soft lobes whose spread grows and whose
// brightness falls with k (200 - 15 k), so a particle stepping through the
// frames billows and thins.
bool oSampleWriteSmokeMaterial(const std::string& a_sRoot)
{
    oSCookImage oAtlas;
    oAtlas.m_uWidth = 64;
    oAtlas.m_uHeight = 128;
    oAtlas.m_vPixels.assign(64 * 128 * 4, 0);
    for (std::uint32_t uFrame = 0; uFrame < 8; ++uFrame)
    {
        const std::uint32_t uLeft = (uFrame % 2) * 32, uTop = (uFrame / 2) * 32;
        const float fSpread = 0.15f + 0.05f * float(uFrame);
        const std::uint8_t uGrey = static_cast<std::uint8_t>(200 - 15 * uFrame);
        const float afLobes[3][2] = {{-fSpread, 0.1f}, {fSpread, 0.1f}, {0.0f, -fSpread}};
        for (std::uint32_t uY = 0; uY < 32; ++uY)
            for (std::uint32_t uX = 0; uX < 32; ++uX)
            {
                const float fX = (float(uX) + 0.5f - 16.0f) / 16.0f, fY = (float(uY) + 0.5f - 16.0f) / 16.0f;
                float fDensity = 0.0f;
                for (const auto& afLobe : afLobes)
                {
                    const float fDx = (fX - afLobe[0]) / 0.55f, fDy = (fY - afLobe[1]) / 0.55f;
                    fDensity = std::max(fDensity, 1.0f - (fDx * fDx + fDy * fDy));
                }
                std::uint8_t* pTexel = &oAtlas.m_vPixels[((uTop + uY) * 64 + uLeft + uX) * 4];
                pTexel[0] = pTexel[1] = pTexel[2] = uGrey;
                pTexel[3] = static_cast<std::uint8_t>(255.0f * std::max(0.0f, fDensity) + 0.5f);
            }
    }
    return oSampleWriteParticleMaterialOver(a_sRoot, "smoke", oAtlas, 2, 4);
}

// The sample decal's texture "Textures\\Decals\\Splash.png" (32 x 32 RGBA8):
// an orange disc (255, 128, 0) of radius 12 texels around the centre, opaque
// inside and transparent outside.
bool oSampleWriteDecalTexture(const std::string& a_sRoot)
{
    oSCookImage oSplash;
    oSplash.m_uWidth = 32;
    oSplash.m_uHeight = 32;
    oSplash.m_vPixels.resize(32 * 32 * 4);
    for (std::uint32_t uY = 0; uY < 32; ++uY)
        for (std::uint32_t uX = 0; uX < 32; ++uX)
        {
            const float fX = float(uX) + 0.5f - 16.0f, fY = float(uY) + 0.5f - 16.0f;
            std::uint8_t* pTexel = &oSplash.m_vPixels[(uY * 32 + uX) * 4];
            pTexel[0] = 255;
            pTexel[1] = 128;
            pTexel[2] = 0;
            pTexel[3] = fX * fX + fY * fY <= 144.0f ? 255 : 0;
        }
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Textures\\Decals\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Textures\\Decals\\"), false) &&
           oSampleWriteTexture(a_sRoot, "Textures", "Decals\\Splash.png", oSplash);
}

// The sample level's ground texture "Textures\\Ground\\Ground.png" (64 x 64
// RGBA8, opaque, with mip levels), which both looks' grounds multiply their
// tiles' colours by, once per tile: grey stones of 16 texels, from 70 % to
// 100 % of white by a hash of each texel's 4-texel cell, between joints of
// 2 texels at 45 %.
bool oSampleWriteGroundTexture(const std::string& a_sRoot)
{
    oSCookImage oGround;
    oGround.m_uWidth = 64;
    oGround.m_uHeight = 64;
    oGround.m_vPixels.resize(64 * 64 * 4);
    for (std::uint32_t uY = 0; uY < 64; ++uY)
        for (std::uint32_t uX = 0; uX < 64; ++uX)
        {
            std::uint32_t uHash = (uX / 4) * 73856093u ^ (uY / 4) * 19349663u;
            uHash = (uHash ^ (uHash >> 13)) * 0x5BD1E995u;
            const bool bJoint = uX % 16 < 2 || uY % 16 < 2;
            const float fValue = bJoint ? 0.45f : 0.7f + 0.3f * float((uHash >> 8) & 0xFF) / 255.0f;
            const std::uint8_t uValue = static_cast<std::uint8_t>(fValue * 255.0f + 0.5f);
            std::uint8_t* pTexel = &oGround.m_vPixels[(uY * 64 + uX) * 4];
            pTexel[0] = pTexel[1] = pTexel[2] = uValue;
            pTexel[3] = 255;
        }
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Textures\\Ground\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Textures\\Ground\\"), false) &&
           oSampleWriteTexture(a_sRoot, "Textures", "Ground\\Ground.png", oGround, true);
}

// The sample level's sky texture "Textures\\Sky\\Sky.png" (128 x 32 RGBA8,
// opaque, with mip levels), laid on the sky's dome once around (u) and from
// the horizon (v = 0, row 0) to the zenith: pale blue (191, 217, 242) at the
// horizon deepening to (64, 115, 204), with white clouds: soft blobs of 3
// to 5 texels tall placed by a hash, denser near the horizon.
bool oSampleWriteSkyTexture(const std::string& a_sRoot)
{
    constexpr std::uint32_t Width = 128, Height = 32;
    oSCookImage oSky;
    oSky.m_uWidth = Width;
    oSky.m_uHeight = Height;
    oSky.m_vPixels.resize(Width * Height * 4);
    // Cloud centres: (u, v, half width, half height) in texels.
    std::vector<std::array<float, 4>> vClouds;
    std::uint32_t uSeed = 0x2545F491u;
    const auto Next = [&uSeed] {
        uSeed ^= uSeed << 13;
        uSeed ^= uSeed >> 17;
        uSeed ^= uSeed << 5;
        return float(uSeed & 0xFFFF) / 65535.0f;
    };
    for (int i = 0; i < 14; ++i)
    {
        const float fU = Next() * float(Width), fV = 3.0f + Next() * Next() * 16.0f;
        vClouds.push_back({fU, fV, 6.0f + Next() * 8.0f, 1.5f + Next() * 1.0f});
    }
    for (std::uint32_t uY = 0; uY < Height; ++uY)
        for (std::uint32_t uX = 0; uX < Width; ++uX)
        {
            const float fT = float(uY) / float(Height - 1);
            float afColour[3] = {191.0f + (64.0f - 191.0f) * fT, 217.0f + (115.0f - 217.0f) * fT,
                                 242.0f + (204.0f - 242.0f) * fT};
            float fCloud = 0.0f;
            for (const std::array<float, 4>& rCloud : vClouds)
            {
                // The shorter way around, so clouds cross the seam.
                float fDu = std::fabs(float(uX) + 0.5f - rCloud[0]);
                fDu = std::min(fDu, float(Width) - fDu) / rCloud[2];
                const float fDv = (float(uY) + 0.5f - rCloud[1]) / rCloud[3];
                fCloud = std::max(fCloud, 1.0f - (fDu * fDu + fDv * fDv));
            }
            fCloud = std::min(1.0f, std::max(0.0f, fCloud) * 1.6f);
            std::uint8_t* pTexel = &oSky.m_vPixels[(uY * Width + uX) * 4];
            for (int c = 0; c < 3; ++c)
                pTexel[c] = static_cast<std::uint8_t>(afColour[c] + (250.0f - afColour[c]) * fCloud + 0.5f);
            pTexel[3] = 255;
        }
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Textures\\Sky\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Textures\\Sky\\"), false) &&
           oSampleWriteTexture(a_sRoot, "Textures", "Sky\\Sky.png", oSky, true);
}

// The loading picture "Textures\\Loading\\Loading.png" (64 x 36 RGBA8,
// opaque): a vertical ramp from dark blue (16, 24, 64) at the top to
// (64, 96, 160) at the bottom, behind the loading screens of the sample.
bool oSampleWriteLoadingPicture(const std::string& a_sRoot)
{
    oSCookImage oPicture;
    oPicture.m_uWidth = 64;
    oPicture.m_uHeight = 36;
    oPicture.m_vPixels.resize(64 * 36 * 4);
    for (std::uint32_t uY = 0; uY < 36; ++uY)
        for (std::uint32_t uX = 0; uX < 64; ++uX)
        {
            const float fT = float(uY) / 35.0f;
            std::uint8_t* pTexel = &oPicture.m_vPixels[(uY * 64 + uX) * 4];
            pTexel[0] = static_cast<std::uint8_t>(16.0f + 48.0f * fT + 0.5f);
            pTexel[1] = static_cast<std::uint8_t>(24.0f + 72.0f * fT + 0.5f);
            pTexel[2] = static_cast<std::uint8_t>(64.0f + 96.0f * fT + 0.5f);
            pTexel[3] = 255;
        }
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Textures\\Loading\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Textures\\Loading\\"), false) &&
           oSampleWriteTexture(a_sRoot, "Textures", "Loading\\Loading.png", oPicture);
}

// The input icon atlases "Ui\\Controls\\ButtonControlsXOne.png", "...Ps4.png",
// "...Switch.png" and "...PcMouseKeyboard.png" (128 x 64 RGBA8): the 8 x 4
// grid of 16-pixel cells, each a square inset by 2 pixels in the atlas's
// colour (green, blue, red, grey), lighter from the first cell (column
// then row) to the last, on a transparent ground.
bool oSampleWriteInputIconAtlases(const std::string& a_sRoot)
{
    struct oSAtlas
    {
        const char* m_pName;
        std::uint8_t m_auColour[3];
    };
    static constexpr oSAtlas s_aAtlases[] = {
        {"Controls\\ButtonControlsXOne.png", {40, 160, 40}},
        {"Controls\\ButtonControlsPs4.png", {40, 70, 170}},
        {"Controls\\ButtonControlsSwitch.png", {180, 40, 40}},
        {"Controls\\ButtonControlsPcMouseKeyboard.png", {120, 120, 120}},
    };
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\Controls\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Ui\\Controls\\"), false))
        return false;
    for (const oSAtlas& rAtlas : s_aAtlases)
    {
        oSCookImage oAtlas;
        oAtlas.m_uWidth = 128;
        oAtlas.m_uHeight = 64;
        oAtlas.m_vPixels.assign(128 * 64 * 4, 0);
        for (std::uint32_t uY = 0; uY < 64; ++uY)
            for (std::uint32_t uX = 0; uX < 128; ++uX)
            {
                const std::uint32_t uInX = uX % 16, uInY = uY % 16;
                if (uInX < 2 || uInX >= 14 || uInY < 2 || uInY >= 14)
                    continue;
                const std::uint32_t uCell = (uY / 16) * 8 + uX / 16;
                std::uint8_t* pTexel = &oAtlas.m_vPixels[(uY * 128 + uX) * 4];
                for (std::uint32_t c = 0; c < 3; ++c)
                    pTexel[c] = static_cast<std::uint8_t>(rAtlas.m_auColour[c] + (255 - rAtlas.m_auColour[c]) * uCell / 40);
                pTexel[3] = 255;
            }
        if (!oSampleWriteTexture(a_sRoot, "Ui", rAtlas.m_pName, oAtlas))
            return false;
    }
    return true;
}

// The UI skin "Ui\\UI.png" the UI manager loads at start, the slider's
// background "Editor\\Ui\\SliderBg.png" and the editor icons
// "Editor\\Icon\\16-*.png" of the toolkit's widgets (oSampleUiSkin.cpp),
// each with its cooked form.
bool oSampleWriteUiPictures(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Ui\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "Editor\\Ui\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "Editor\\Icon\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Editor\\Ui\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Editor\\Icon\\"), false))
        return false;
    if (!oSampleWriteTexture(a_sRoot, "Ui", "UI.png", oSampleUiSkinImage()) ||
        !oSampleWriteTexture(a_sRoot, "Editor", "Ui\\SliderBg.png", oSampleSliderBackgroundImage()))
        return false;
    for (const char* pName : oSampleEditorIconNames)
        if (!oSampleWriteTexture(a_sRoot, "Editor", ("Icon\\" + std::string(pName)).c_str(),
                                 oSampleEditorIconImage(pName)))
            return false;
    return true;
}

// The neutral colour-grading table "RGBTable16x1.png" of the "shaders"
// archive, source and cooked (RGBA8, no mip levels): 16 slices of 16 x 16
// side by side, texel (16 b + r, g) holding (r, g, b) x 255 / 15, so that
// grading through it changes nothing.
bool oSampleWriteColorGradingTable(const std::string& a_sRoot)
{
    oSCookImage oTable;
    oTable.m_uWidth = 256;
    oTable.m_uHeight = 16;
    oTable.m_vPixels.resize(256 * 16 * 4);
    for (std::uint32_t uY = 0; uY < 16; ++uY)
        for (std::uint32_t uX = 0; uX < 256; ++uX)
        {
            std::uint8_t* pTexel = &oTable.m_vPixels[(uY * 256 + uX) * 4];
            pTexel[0] = static_cast<std::uint8_t>((uX % 16) * 255 / 15);
            pTexel[1] = static_cast<std::uint8_t>(uY * 255 / 15);
            pTexel[2] = static_cast<std::uint8_t>((uX / 16) * 255 / 15);
            pTexel[3] = 255;
        }
    return oSampleWriteShaderTexture(a_sRoot, "RGBTable16x1.png", oTable);
}

// The indirect-light bloc's blue noise "HDR_L_0.png" of the "shaders"
// archive, source and cooked (RGBA8, no mip levels: the rays read it texel
// for texel), made by the bloc's generator from seed 0.
bool oSampleWriteBlueNoise(const std::string& a_sRoot)
{
    oSCookImage oNoise;
    oNoise.m_uWidth = oCSsgiRenderBloc::BlueNoiseSize;
    oNoise.m_uHeight = oCSsgiRenderBloc::BlueNoiseSize;
    oNoise.m_vPixels.resize(std::size_t(oNoise.m_uWidth) * oNoise.m_uHeight * 4);
    oCSsgiRenderBloc::ComputeBlueNoise(0, oNoise.m_vPixels.data());
    return oSampleWriteShaderTexture(a_sRoot, "HDR_L_0.png", oNoise);
}

// The remaster look's two default environment maps of the "shaders"
// archive, "Lights\\Q1_Env_zadaz_Ir.tga" (diffuse) and
// "Lights\\Q1_Env_zadaz_Test.tga" (specular): 32 x 16 latitude-longitude
// images from a pale blue zenith through a white horizon to a brown ground,
// the specular one twice as contrasted. Sources are uncompressed 32-bit TGA
// (bottom row first, BGRA); the cooked forms are what the game loads.
bool oSampleWriteEnvironmentMaps(const std::string& a_sRoot)
{
    for (const auto& [pName, fContrast] : {std::pair{"Q1_Env_zadaz_Ir.tga", 0.5f}, std::pair{"Q1_Env_zadaz_Test.tga", 1.0f}})
    {
        oSCookImage oImage;
        oImage.m_uWidth = 32;
        oImage.m_uHeight = 16;
        oImage.m_vPixels.resize(32 * 16 * 4);
        std::vector<std::uint8_t> vTga(18 + oImage.m_vPixels.size(), 0);
        vTga[2] = 2; // uncompressed true colour
        vTga[12] = 32;
        vTga[14] = 16;
        vTga[16] = 32;
        vTga[17] = 8; // eight alpha bits, bottom row first
        for (std::uint32_t uY = 0; uY < 16; ++uY)
        {
            // +1 at the zenith (row 0), -1 at the nadir.
            const float fUp = 1.0f - (float(uY) + 0.5f) / 8.0f;
            const float fSky = std::max(fUp, 0.0f) * fContrast, fGround = std::max(-fUp, 0.0f) * fContrast;
            const float afColor[3] = {1.0f - 0.4f * fSky - 0.3f * fGround, 1.0f - 0.2f * fSky - 0.5f * fGround,
                                      1.0f - 0.7f * fGround};
            for (std::uint32_t uX = 0; uX < 32; ++uX)
            {
                std::uint8_t* pTexel = &oImage.m_vPixels[(uY * 32 + uX) * 4];
                for (int c = 0; c < 3; ++c)
                    pTexel[c] = static_cast<std::uint8_t>(255.0f * afColor[c] + 0.5f);
                pTexel[3] = 255;
                std::uint8_t* pTga = &vTga[18 + ((15 - uY) * 32 + uX) * 4];
                pTga[0] = pTexel[2];
                pTga[1] = pTexel[1];
                pTga[2] = pTexel[0];
                pTga[3] = 255;
            }
        }
        oCTexture oCooked;
        oSCookOptions oOptions;
        oOptions.m_bMipmaps = false;
        const std::string sName = std::string("Lights\\") + pName;
        if (!oCookTexture(oImage, oOptions, oCooked) ||
            !oSampleWrite(a_sRoot + "@shaders\\" + sName, vTga.data(), vTga.size()) ||
            !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\@shaders\\Lights\\"), false) ||
            !oSaveCookedObjectFile(&oCooked, oCString(oSStringRef(a_sRoot + "_Cooking\\@shaders\\" + sName +
                                                                  ".Texture.gen"))))
            return false;
    }
    return true;
}

// The sample bank's tones: a 0.15 s chirp falling from 1,200 to 600 Hz with
// a short fade at both ends, one second of a 110 Hz hum with its octave,
// whole periods so that it loops without a click, and the levels' music;
// and the front end's splash music.
bool oSampleWriteTones(const std::string& a_sRoot)
{
    constexpr uint32_t uRate = 48000;
    oSAudioPcm oSwitch;
    oSwitch.m_uRate = uRate;
    oSwitch.m_uChannels = 1;
    const uint32_t uSwitchFrames = uRate * 15 / 100;
    double dPhase = 0.0;
    for (uint32_t i = 0; i < uSwitchFrames; ++i)
    {
        const double dT = static_cast<double>(i) / uSwitchFrames;
        dPhase += 2.0 * 3.14159265358979323846 * (1200.0 - 600.0 * dT) / uRate;
        const double dEnvelope = std::min(1.0, std::min(dT, 1.0 - dT) * 20.0);
        oSwitch.m_afSamples.push_back(static_cast<float>(0.6 * dEnvelope * std::sin(dPhase)));
    }
    oSAudioPcm oHum = oMakeTone(110.0f, 0.35f, uRate, 1, uRate);
    const oSAudioPcm oOctave = oMakeTone(220.0f, 0.15f, uRate, 1, uRate);
    for (size_t i = 0; i < oHum.m_afSamples.size(); ++i)
        oHum.m_afSamples[i] += oOctave.m_afSamples[i];
    const std::vector<uint8_t> vWav = oEncodeWav16(oSwitch);
    const std::vector<uint8_t> vOgg = oEncodeOgg(oHum);
    const std::string sTones = a_sRoot + "Audio\\Bank\\Tones\\";
    // The front end's splash music: three seconds of an A minor chord in
    // stereo (the third on the right only) fading in and out over half a
    // second each.
    oSAudioPcm oIntro;
    oIntro.m_uRate = uRate;
    oIntro.m_uChannels = 2;
    const uint32_t uIntroFrames = uRate * 3;
    for (uint32_t i = 0; i < uIntroFrames; ++i)
    {
        const double dT = static_cast<double>(i) / uRate;
        const double dEnvelope = std::min(1.0, std::min(dT, 3.0 - dT) * 2.0);
        const double dRoot = std::sin(2.0 * 3.14159265358979323846 * 220.0 * dT) +
                             std::sin(2.0 * 3.14159265358979323846 * 329.63 * dT);
        const double dThird = std::sin(2.0 * 3.14159265358979323846 * 261.63 * dT);
        oIntro.m_afSamples.push_back(static_cast<float>(0.2 * dEnvelope * dRoot));
        oIntro.m_afSamples.push_back(static_cast<float>(0.2 * dEnvelope * (dRoot + dThird)));
    }
    const std::vector<uint8_t> vIntro = oEncodeOgg(oIntro);
    // A short tone faded in and out over 20 ms (no click at either end), as
    // 16-bit WAV.
    const auto FadedTone = [uRate](float a_fHz, float a_fAmplitude, uint32_t a_uFrames) {
        oSAudioPcm oTone = oMakeTone(a_fHz, a_fAmplitude, uRate, 1, a_uFrames);
        const size_t uFade = uRate / 50;
        for (size_t i = 0; i < oTone.m_afSamples.size(); ++i)
        {
            const size_t uEdge = std::min(i, oTone.m_afSamples.size() - 1 - i);
            if (uEdge < uFade)
                oTone.m_afSamples[i] *= static_cast<float>(uEdge) / static_cast<float>(uFade);
        }
        return oEncodeWav16(oTone);
    };
    // The voice banks' greetings: 0.4 s at 440 Hz (English) and 660 Hz
    // (French).
    const std::vector<uint8_t> avVoices[2] = {FadedTone(440.0f, 0.5f, uRate * 4 / 10),
                                              FadedTone(660.0f, 0.5f, uRate * 4 / 10)};
    // The legacy level's sounds of play, once each: the heroes' strike (0.6 s
    // at 2600 Hz) and a coin's pickup (0.6 s at 1800 Hz), pitches well away
    // from every other sample sound (the loops' leak into a quarter second's
    // measure near them), so that a run's captured sound tells each apart;
    // long enough to fill two quarter seconds.
    const std::vector<uint8_t> vStrike = FadedTone(2600.0f, 0.5f, uRate * 6 / 10);
    const std::vector<uint8_t> vPickup = FadedTone(1800.0f, 0.5f, uRate * 6 / 10);
    // The levels' remastered music: one second of 520 Hz (whole periods, so
    // it loops without a click), a pitch no other sample sound has.
    const std::vector<uint8_t> vMusic = oEncodeOgg(oMakeTone(520.0f, 0.4f, uRate, 1, uRate));
    // Level 1's ambient loop: one second of 370 Hz, a pitch of its own too
    // (no multiple of the hum's 110 Hz, apart from the music and the voices).
    const std::vector<uint8_t> vAmbience = oEncodeOgg(oMakeTone(370.0f, 0.3f, uRate, 1, uRate));
    return !vOgg.empty() && !vIntro.empty() && !vMusic.empty() && !vAmbience.empty() &&
           oSampleWrite(sTones + "ambience.ogg", vAmbience.data(), vAmbience.size()) &&
           oSampleWrite(sTones + "switch.wav", vWav.data(), vWav.size()) &&
           oSampleWrite(sTones + "hum.ogg", vOgg.data(), vOgg.size()) &&
           oSampleWrite(sTones + "music.ogg", vMusic.data(), vMusic.size()) &&
           oSampleWrite(sTones + "voice_en.wav", avVoices[0].data(), avVoices[0].size()) &&
           oSampleWrite(sTones + "voice_fr.wav", avVoices[1].data(), avVoices[1].size()) &&
           oSampleWrite(sTones + "strike.wav", vStrike.data(), vStrike.size()) &&
           oSampleWrite(sTones + "pickup.wav", vPickup.data(), vPickup.size()) &&
           oSampleWrite(a_sRoot + "Videos\\Intro.ogg", vIntro.data(), vIntro.size());
}

// The engine side of the sample's other legacy levels, the intro (0) and the
// world map (7): levels of their own the level flow loads with them, empty
// here (a level the flow names and the root lacks is a fault of the run).
bool oSampleWriteEmptyEngineLevels(const std::string& a_sRoot)
{
    for (const char* pPath : {"Levels\\00_Intro\\LVL00_SEC00.level.ot", "Levels\\07_Map\\LVL07_SEC00.level.ot"})
    {
        const std::string sPath = a_sRoot + pPath;
        if (!oCreateFolderRecursive(oSStringRef(sPath.substr(0, sPath.find_last_of('\\') + 1)), false))
            return false;
        oCGameLevel oLevel;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        if (!oLevel.SaveLevelText(oCString(oSStringRef(sPath)), 0, &oIdentifier, &oLinks))
            return false;
    }
    return true;
}
} // namespace

// The sample level's 2 x 2 picture as PNG, "<root>SAMPLEPIC.PNG", for the
// legacy 2D pictures' LoadPicture.
bool oSampleWriteUi2dPicture(const std::string& a_sRoot)
{
    const oSCookImage oImage{2, 2, std::vector<std::uint8_t>(oLegacySamplePicturePixels.begin(), oLegacySamplePicturePixels.end())};
    std::vector<std::uint8_t> vPng;
    return oEncodePng(oImage, vPng)
           && oSampleWrite(a_sRoot + oLegacySamplePictureName + ".PNG", vPng.data(), vPng.size());
}

int main(int a_iArgCount, char** a_ppArgs)
{
    if (a_iArgCount != 3)
    {
        std::fprintf(stderr, "usage: SampleDataWriter <Data folder> <output folder>\n");
        return 2;
    }
    const std::string sData = oSampleFolder(a_ppArgs[1]);
    const std::string sRoot = oSampleFolder(a_ppArgs[2]) + "Korvel1Resources\\";
    if (!oCreateFolderRecursive(oSStringRef(sRoot), false))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot create %s\n", sRoot.c_str());
        return 1;
    }
    for (const char* pName : s_apSampleTextSources)
    {
        const std::string sTarget = sRoot + pName;
        if (!oCreateFolderRecursive(oSStringRef(sTarget.substr(0, sTarget.find_last_of('\\') + 1)), false)
            || !oCopyFile(true, oSStringRef(sData + pName), oSStringRef(sTarget)))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot copy %s\n", pName);
            return 1;
        }
    }
    oSortInitHooks();
    oRunInitHooks(true);
    // The sample level as Data/ holds it, with its entities added.
    if (!oSampleWriteEntityLevel(sData + "Levels\\Sample.level.ot", sRoot + "Levels\\Sample.level.ot"))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot add the entities to Levels\\Sample.level.ot\n");
        oRunInitHooks(false);
        return 1;
    }
    const bool bFont =
        oSampleWriteSystemFont(sRoot) && oSampleWriteColorGradingTable(sRoot) && oSampleWriteBlueNoise(sRoot) &&
        oSampleWriteEnvironmentMaps(sRoot) &&
        oSampleWriteLensFlare(sRoot) && oSampleWriteParticleMaterial(sRoot) && oSampleWriteSmokeMaterial(sRoot) && oSampleWriteIntroVideo(sRoot) && oSampleWriteCollisionMeshes(sRoot) && oSampleWriteRemasterMeshes(sRoot, &oSampleAddRootMusic) &&
        oSampleWriteEntityTemplates(sRoot) && oSampleWriteGpnTemplate(sRoot) && oSampleWriteSightTemplates(sRoot) && oSampleWriteCrateTemplates(sRoot) && oSampleWriteChaseTemplates(sRoot) && oSampleWriteCameraTemplates(sRoot) && oSampleWriteRemasterEntityLevels(sRoot) && oSampleWriteAttackTemplates(sRoot) && oSampleWriteVisualTemplate(sRoot) && oSampleWriteWalkerTemplate(sRoot) && oSampleWriteWaveClips(sRoot) && oSampleWriteUiTemplate(sRoot) && oSampleWriteStandardMeshes(sRoot) && oSampleWriteTitleMaterial(sRoot) && oSampleWriteDecalTexture(sRoot) &&
        oSampleWriteGroundTexture(sRoot) && oSampleWriteSkyTexture(sRoot) && oSampleWriteLoadingPicture(sRoot) && oSampleWriteInputIconAtlases(sRoot) && oSampleWriteUiPictures(sRoot) &&
        oSampleWriteNavigationLevel(sRoot) && oSampleWriteTerrainLevel(sRoot) && oSampleWriteLevel1Terrain(sRoot) && oSampleWriteLevel1Chase(sRoot) && oSampleWriteAgentsLevel(sRoot) && oSampleWriteCinematicLevel(sRoot) && oSampleWriteScriptLevel(sRoot) && oSampleWriteEditorLevel(sRoot) && oSampleWriteStagingLevel(sRoot) && oSampleWriteEmptyEngineLevels(sRoot) && oSampleWriteMainMenu(sRoot) && oSampleWriteControlsScreen(sRoot) &&
        oSampleWriteUiLevels(sRoot) && oSampleWriteFrontEndLevels(sRoot) && oSampleWriteOptionLines(sRoot) &&
        oSampleWriteSaveMenuLevels(sRoot) &&
        // The in-game menus: the pause menu and the options menu.
        oSampleWritePauseMenuLevels(sRoot) &&
        oSampleWriteComboMenuLevel(sRoot) && oSampleWriteTutorialLevel(sRoot) &&
        oSampleWriteLevelSelectorLevel(sRoot) && oSampleWriteCollectionLevel(sRoot) && oSampleWriteShopMenuLevel(sRoot) &&
        oSampleWriteDockLayout(sRoot) && oSampleWriteShaderGraphs(sRoot) && oSampleWriteGraphProgram(sRoot) &&
        // The animatic component the program places beside level 1's arm.
        oSampleWriteArmAnimatics(sRoot) &&
        oSampleWriteLegacyTexts(sRoot) && oSampleWriteCommonTexts(sRoot) && oSampleWriteChallengeTexts(sRoot);
    if (!oSampleWriteTones(sRoot))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot write the sample tones\n");
        oRunInitHooks(false);
        return 1;
    }
    // Last: the cook mounts the sample root for its call and releases every
    // resource when it is done.
    if (bFont && (!oSampleWriteMergeLevel(sRoot) || !oSampleCookMergeLevel(sRoot, nullptr)))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot write or cook the merge level\n");
        oRunInitHooks(false);
        return 1;
    }
    oRunInitHooks(false);
    if (!bFont)
    {
        std::fprintf(stderr,
                     "SampleDataWriter: cannot write the system font, the colour-grading table or the blue noise\n");
        return 1;
    }
    if (!oCreateFolderRecursive(oSStringRef(sRoot + "LVL001\\"), false)
        || !oCreateFolderRecursive(oSStringRef(sRoot + "LVL000\\"), false)
        || !oCreateFolderRecursive(oSStringRef(sRoot + "LVL007\\"), false))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot create the legacy level folders\n");
        return 1;
    }
    for (const auto& rFile : oBuildLegacySampleTorvikGame())
        if (!oSampleWrite(sRoot + rFile.first, rFile.second.data(), rFile.second.size()))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot write %s\n", rFile.first.c_str());
            return 1;
        }
    if (!oSampleWriteUi2dPicture(sRoot))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot write the 2D sample picture\n");
        return 1;
    }
    // The legacy graphics library's image-form texture dictionary.
    const std::vector<std::uint8_t> vTextures = oGfxSampleTextures();
    if (!oCreateFolderRecursive(oSStringRef(sRoot + "LegacyGfx\\"), false)
        || !oSampleWrite(sRoot + oGfxSampleTexturesPath, vTextures.data(), vTextures.size()))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot write %s\n", oGfxSampleTexturesPath);
        return 1;
    }
    // Its sample model (the two-frame skeleton with its hierarchy, one atomic
    // of two textured quads on the child frame, skinned to the two bones),
    // that atomic alone, an atomic whose particle
    // emitter feeds a tank of white quads rising from it, and the sample
    // world (one plane sector over two one-triangle world sectors) and the
    // sample clones (a dictionary of the skinned atomic, a set of two members
    // showing it, each on its own skeleton).
    for (const auto& [pPath, vBytes] : {std::pair{oGfxSampleModelPath, oGfxSampleModel()},
                                        std::pair{oGfxSampleAtomicPath, oGfxSampleAtomic()},
                                        std::pair{oGfxSampleParticlesPath, oGfxSampleParticles()},
                                        std::pair{oGfxSampleWorldPath, oGfxSampleWorld()},
                                        std::pair{oGfxSampleClonesPath, oGfxSampleClones()}})
        if (!oSampleWrite(sRoot + pPath, vBytes.data(), vBytes.size()))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot write %s\n", pPath);
            return 1;
        }
    // Its sample 2D path (a closed square and an open edge), brush (blue at
    // the bottom to white at the top) and font (the glyphs "A" and "B" of the
    // dictionary's "SampleFont"), the font also as its metrics file, and an
    // animated picture (the red square moving right, a button on it, "AB").
    const std::string sMetrics = oGfxSampleFontMetrics();
    if (!oCreateFolderRecursive(oSStringRef(sRoot + "fonts\\"), false))
    {
        std::fprintf(stderr, "SampleDataWriter: cannot create the fonts folder\n");
        return 1;
    }
    for (const auto& [pPath, vBytes] : {std::pair{oGfxSamplePathPath, oGfxSamplePath()},
                                        std::pair{oGfxSampleBrushPath, oGfxSampleBrush()},
                                        std::pair{oGfxSampleFontPath, oGfxSampleFont()},
                                        std::pair{oGfxSamplePlayerPath, oGfxSamplePlayer()},
                                        std::pair{oGfxSampleFontMetricsPath, std::vector<std::uint8_t>(sMetrics.begin(), sMetrics.end())}})
        if (!oSampleWrite(sRoot + pPath, vBytes.data(), vBytes.size()))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot write %s\n", pPath);
            return 1;
        }
    // Its two sample animations of the two-frame skeleton, one per key scheme.
    for (const auto& [pPath, vBytes] : {std::pair{oGfxSampleAnimationPath, oGfxSampleAnimation()},
                                        std::pair{oGfxSampleCompressedAnimationPath, oGfxSampleCompressedAnimation()}})
        if (!oSampleWrite(sRoot + pPath, vBytes.data(), vBytes.size()))
        {
            std::fprintf(stderr, "SampleDataWriter: cannot write %s\n", pPath);
            return 1;
        }
    std::printf("SampleDataWriter: wrote %s\n", sRoot.c_str());
    return 0;
}
