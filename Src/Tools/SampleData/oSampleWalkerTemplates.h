#pragma once

#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>
#include <string>
#include <vector>

class oCAnimation;
class oCEntitySettings;

// The walker's clips. They are made in code and live only in the
// animation library (clips have no file form the library reads): the
// template names them by the references below, and whoever spawns a
// walker holds them there first (oSampleHoldWalkerClips). The four
// directions come in the quad-direction animatic's order.
enum class oESampleWalkerClip : std::uint32_t
{
    Front,
    Back,
    Left,
    Right,
    Idle,
    Count
};
inline constexpr const char* oSampleWalkerClipArchive = "Animations";
inline constexpr const char* oSampleWalkerClipPaths[std::uint32_t(oESampleWalkerClip::Count)] = {
    "Samples\\WalkerFront.oanim", "Samples\\WalkerBack.oanim", "Samples\\WalkerLeft.oanim",
    "Samples\\WalkerRight.oanim", "Samples\\WalkerIdle.oanim"};

// One clip on the walker's skeleton (oSampleBuildWalkerSkeleton). The
// steps last a second: the hips bob 3 cm twice, the legs swing 0.5 rad
// about x, the left one first (front), the right one first (back), or
// 0.3 rad about z to either side (left and right). The idle lasts two
// seconds: the spine leans 0.05 rad forward and back. Every key holds the
// bone's bind offset as its translation.
void oSampleBuildWalkerClip(oESampleWalkerClip a_eClip, oCAnimation& a_rClip);
// Makes the five clips in the animation library under their references
// and keeps them alive in a_rvHolders: the library names a resource by its
// archive entry, so the archive "Animations" (when the archive manager has
// none) and its five entries are made when missing; no file stands behind
// an entry, and each clip is filled here (again, when already held). The
// resource libraries must be started. False when the library gives no
// clip of its own.
bool oSampleHoldWalkerClips(std::vector<oCTResourcePtr<oIResource>>& a_rvHolders);

// The sample walker: the graphic object "Body" (activated on start)
// showing the skinned walker "Meshes\\Samples\\Walker.ogeo" through the
// animation player "Player"; the animatic "Idle" playing the idle clip and
// the quad-direction animatic "Walk" playing the four step clips, both
// handing themselves to the player (blend 0.2 s), the walk's direction
// being the locomotion's move angle and its speed the locomotion's
// animation rate; the constant "Steering" (activated on start), the world
// direction (1, 0, 0); and the character locomotion "Move" (activated on
// start) steered by it between 1 and 1.5 m/s (acceleration 1, clips at
// rate 1 for 1 m/s), with "Idle" active while it stands and "Walk" while
// it walks.
void oSampleBuildWalkerTemplate(oCEntitySettings& a_rTemplate);
// Writes it below the resource root as "Entities\Walker.ot" (a text object
// file).
bool oSampleWriteWalkerTemplate(const std::string& a_sRoot);

// The arm's wave ("Meshes\\Samples\\arm.ogeo"): over a second the elbow
// swings up a quarter turn about z and back, the wrist a little after it;
// the shoulder holds still. Every key holds the bone's bind offset.
void oSampleBuildWaveClip(oCAnimation& a_rClip);
// Writes the wave twice as binary clip files, "Animations\\Samples\\wave.oanim"
// with plain keys and "Animations\\Samples\\wave_packed.oanim" with keys
// packed to 16 bytes, each with its cooked form under "_Cooking\\Animations"
// ("<entry>.Animation.gen"), which the program loads.
bool oSampleWriteWaveClips(const std::string& a_sRoot);
