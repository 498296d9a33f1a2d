#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A character of the sample data described once and written in every form
// the program reads it in: its skeleton and clips as the legacy graphics
// library stores them (here, on the kernel alone), and its skinned mesh,
// engine skeleton and engine clips (Src/Tools/SampleData/oSampleSkinnedMeshes.h).
// The legacy skeleton drives the engine one: the remaster bridge poses an
// engine bone from the legacy bone of the same name, and a legacy bone is
// known by its hierarchy node id as "Bone<id>" (oSampleRigBoneName); the
// engine skeleton names bone i "<rig name>:Bone<i>", which the bridge's
// name rule matches (the part after the last ':').
//
// Bones come parents first; bone 0 is the root. A bone's offset is where it
// stands in its parent (the root's in the character's frame, y up, facing
// +z), its bind rotation the identity.
struct oSSampleRigBone
{
    int m_iParent = -1;
    std::array<float, 3> m_afOffset = {0.0f, 0.0f, 0.0f};
};
// A box of the mesh, in the character's frame (bind pose), that follows one
// bone alone.
struct oSSampleRigPart
{
    int m_iBone = 0;
    std::array<float, 3> m_afMin = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_afMax = {0.0f, 0.0f, 0.0f};
    std::array<float, 3> m_afColour = {1.0f, 1.0f, 1.0f};
};
// One bone's turn over a clip: about the axis (in the bone's parent), by
// m_vfAngles[k] radians at m_vfTimes[k]; a bone without a track holds its
// bind pose. The root may also rise by m_vfRise[k] (empty: none).
struct oSSampleRigTrack
{
    int m_iBone = 0;
    std::array<float, 3> m_afAxis = {1.0f, 0.0f, 0.0f};
    std::vector<float> m_vfTimes;
    std::vector<float> m_vfAngles;
    std::vector<float> m_vfRise;
};
struct oSSampleRigClip
{
    std::string m_sName;
    float m_fDuration = 1.0f;
    std::vector<oSSampleRigTrack> m_vTracks;
};
struct oSSampleRig
{
    std::string m_sName;
    std::vector<oSSampleRigBone> m_vBones;
    std::vector<oSSampleRigPart> m_vParts;
    std::vector<oSSampleRigClip> m_vClips;
};

// "Bone<i>": the name of legacy bone i (hierarchy node id i) that the engine
// bone of the same index matches.
std::string oSampleRigBoneName(std::uint32_t a_uBone);

// Where each bone stands in the character's frame in the bind pose.
std::vector<std::array<float, 3>> oSampleRigBindPositions(const oSSampleRig& a_rRig);

// The rig's legacy skeleton: a frame-list chunk (0x0E), one frame per bone
// at its offset in its parent frame, the root's frame holding the
// hierarchy (node id i, index i) with flags 0x7000 (bone matrices relative
// to the frame the skeleton hangs from, as animated nodes use them); each
// other frame names its node id. Each bone's parent must be the root or
// the bone before it; false (nothing written) else.
bool oGfxRigSkeleton(const oSSampleRig& a_rRig, std::vector<std::uint8_t>& a_rOut);
// Clip a_uClip as a legacy animation chunk (0x1B, standard keys): every bone
// keyed, at its track's times (or at 0 and the duration, holding its bind
// pose).
std::vector<std::uint8_t> oGfxRigClip(const oSSampleRig& a_rRig, std::size_t a_uClip);

// The heroes' rig: a body on the root at the hips (h / 2 up), two arms
// hanging from the shoulders and two legs from the hips, for a character
// of width a_fWidth, height a_fHeight and depth a_fDepth in that colour
// (the limbs darker). Its clips, in oESampleHeroRigClip's order, loop from
// and to the bind pose: idle (2 s, the arms sway), walk (0.8 s, legs and
// arms swing 0.45 rad), run (0.5 s, 0.9 rad, the body bobs), jump (0.6 s,
// the arms up, the legs bent), strike (0.4 s, the right arm swings forward
// and up by 1.8 rad and back) and hit (0.5 s, the body leans back, the arms
// thrown out).
enum class oESampleHeroRigClip : std::uint32_t
{
    Idle,
    Walk,
    Run,
    Jump,
    Strike,
    Hit,
    Count
};
inline constexpr const char* oSampleHeroRigClipNames[std::uint32_t(oESampleHeroRigClip::Count)] = {
    "Idle", "Walk", "Run", "Jump", "Strike", "Hit"};
inline constexpr float oSampleHeroRigClipDurations[std::uint32_t(oESampleHeroRigClip::Count)] = {2.0f, 0.8f, 0.5f,
                                                                                                0.6f, 0.4f, 0.5f};
oSSampleRig oSampleHeroRig(const char* a_pName, float a_fWidth, float a_fHeight, float a_fDepth,
                           const std::array<float, 3>& a_afColour);
