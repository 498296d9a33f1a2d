/*
 * Builds the soldiers' rig from the heroes' one, stores its clips in the level's animation manager
 * with a dictionary that maps animation entries to them, and makes the clone nodes that wear the
 * model. The clip enum ties these together: its values index the rig's clips, the name and
 * duration tables and, added to the first appended index, the manager's clips. Nodes are added
 * first and then bound by reference to the clone manager's set, which must already hold the
 * sample's own members.
 */
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"

#include "Tools/LegacyRecords/oGfxAnimRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacySampleShadows.h"

#include <utility>

namespace
{
constexpr float SoldierWidth = 0.7f;
constexpr float SoldierHeight = 1.5f;
constexpr float SoldierDepth = 0.45f;
} // namespace

oSSampleRig oLegacySampleSoldierRig()
{
    // The heroes' bones and their idle and walk (of the lengths the table
    // gives); the soldier's own clips after them.
    const oSSampleRig oHero = oSampleHeroRig("Soldier", SoldierWidth, SoldierHeight, SoldierDepth, {0.8f, 0.15f, 0.1f});
    // A copy, because the clip list is emptied below while the idle and walk tracks are still read
    // from oHero.
    oSSampleRig oRig = oHero;
    const float fHips = 0.5f * SoldierHeight;
    // The helmet: a dark box over the body's top, following the body.
    oRig.m_vParts.push_back({0,
                             {-0.2f * SoldierWidth, SoldierHeight, -0.3f * SoldierDepth},
                             {0.2f * SoldierWidth, SoldierHeight + 0.18f, 0.3f * SoldierDepth},
                             {0.25f, 0.25f, 0.3f}});
    const std::array<float, 3> afX = {1.0f, 0.0f, 0.0f}, afZ = {0.0f, 0.0f, 1.0f};
    // Sized by the enum so that each clip sits at its own value, whatever order the calls below
    // come in.
    oRig.m_vClips.assign(std::size_t(oESampleSoldierClip::Count), {});
    const auto Clip = [&](oESampleSoldierClip a_eClip, std::vector<oSSampleRigTrack> a_vTracks) {
        oSSampleRigClip& rClip = oRig.m_vClips[std::size_t(a_eClip)];
        rClip.m_sName = oLegacySampleSoldierClipNames[std::size_t(a_eClip)];
        rClip.m_fDuration = oLegacySampleSoldierClipDurations[std::size_t(a_eClip)];
        rClip.m_vTracks = std::move(a_vTracks);
    };
    const oSSampleRigClip& rIdle = oHero.m_vClips[std::size_t(oESampleHeroRigClip::Idle)];
    const oSSampleRigClip& rWalk = oHero.m_vClips[std::size_t(oESampleHeroRigClip::Walk)];
    Clip(oESampleSoldierClip::Idle, rIdle.m_vTracks);
    Clip(oESampleSoldierClip::Walk, rWalk.m_vTracks);
    // A negative turn about x swings an arm forward and up, and leans the
    // body back; about z it raises the left arm (on -x) sideways when
    // negative, the right one when positive.
    const std::vector<float> vfStrike = {0.0f, 0.2f, 0.35f, 0.5f};
    Clip(oESampleSoldierClip::Strike,
         {{1, afX, vfStrike, {0.0f, -2.8f, -0.6f, 0.0f}, {}},
          {2, afX, vfStrike, {0.0f, -2.8f, -0.6f, 0.0f}, {}},
          {0, afX, vfStrike, {0.0f, 0.0f, 0.3f, 0.0f}, {}}});
    // The equal middle keys hold the recoil from 0.1 to 0.35 s before the return to rest.
    const std::vector<float> vfStruck = {0.0f, 0.1f, 0.35f, 0.55f};
    Clip(oESampleSoldierClip::Struck,
         {{0, afX, vfStruck, {0.0f, -0.5f, -0.5f, 0.0f}, {}},
          {1, afZ, vfStruck, {0.0f, -1.4f, -1.4f, 0.0f}, {}},
          {2, afZ, vfStruck, {0.0f, 1.4f, 1.4f, 0.0f}, {}},
          {3, afX, vfStruck, {0.0f, -0.5f, -0.5f, 0.0f}, {}}});
    // First and last keys match, so the sway can repeat without a jump. Both arms turn the same
    // way about z, so one rises while the other drops.
    const std::vector<float> vfDazed = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f};
    Clip(oESampleSoldierClip::Dazed,
         {{0, afZ, vfDazed, {0.0f, 0.25f, 0.0f, -0.25f, 0.0f}, {}},
          {1, afZ, vfDazed, {0.0f, -0.3f, 0.0f, 0.3f, 0.0f}, {}},
          {2, afZ, vfDazed, {0.0f, -0.3f, 0.0f, 0.3f, 0.0f}, {}}});
    // Down: the body falls back about the hips, which sink to lie it on the
    // ground; the arms flung out.
    const std::vector<float> vfDown = {0.0f, 0.2f, 0.4f, 0.6f};
    // The last keys do not return to zero: the soldier ends lying, tipped back 1.45 radians (about
    // 83 degrees) with the hips 0.65 * 0.75 = 0.49 lower.
    Clip(oESampleSoldierClip::Down,
         {{0, afX, vfDown, {0.0f, -0.8f, -1.45f, -1.45f}, {0.0f, -0.2f, -0.6f * fHips, -0.65f * fHips}},
          {1, afZ, vfDown, {0.0f, -1.2f, -1.5f, -1.5f}, {}},
          {2, afZ, vfDown, {0.0f, 1.2f, 1.5f, 1.5f}, {}}});
    return oRig;
}

// Many animation entries share few clips. An entry without a case or range of its own, such as 0,
// 34 or 35, gets the idle clip, so every number has a valid answer.
oESampleSoldierClip oLegacySampleSoldierClip(int a_iEntry)
{
    switch (a_iEntry)
    {
    case 1:
    case 2:
    case 3:
    case 5:
    case 27:
        return oESampleSoldierClip::Struck;
    case 6:
    case 7:
    case 10:
    case 11:
        return oESampleSoldierClip::Down;
    case 25:
    case 26:
        return oESampleSoldierClip::Dazed;
    case 41:
    case 42:
        return oESampleSoldierClip::Strike;
    default:
        break;
    }
    if ((a_iEntry >= 29 && a_iEntry <= 33) || (a_iEntry >= 36 && a_iEntry <= 40))
        return oESampleSoldierClip::Walk;
    return oESampleSoldierClip::Idle;
}

// Appends finished clip chunks to the animation manager's record and returns the index of the
// first. Word 0 is the clip count, and the new chunks go at the very end, so the indices that
// existing dictionaries hold stay valid: six clips added to a manager of two raise the count to 8
// and return 2.
std::int32_t oLegacyAppendSampleClips(std::vector<oSLegacyClassRecords>& a_rLevel,
                                      const std::vector<std::vector<std::uint8_t>>& a_vClips)
{
    std::vector<std::uint8_t>* pManager = oLegacyClassObject(a_rLevel, 13, 8);
    if (!pManager)
    {
        // A level without a manager gets an empty one, so the first index is then 0.
        oLegacyAddClassObject(a_rLevel, 13, 8, 0, oLegacyAnimationManagerData({}));
        pManager = oLegacyClassObject(a_rLevel, 13, 8);
    }
    const std::uint32_t uFirst = oLegacyRecordWord(*pManager, 0);
    oLegacySetRecordWord(*pManager, 0, uFirst + std::uint32_t(a_vClips.size()));
    for (const std::vector<std::uint8_t>& rClip : a_vClips)
        pManager->insert(pManager->end(), rClip.begin(), rClip.end());
    return std::int32_t(uFirst);
}

std::uint32_t oLegacyAddSampleSoldierAnimations(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    const oSSampleRig oRig = oLegacySampleSoldierRig();
    std::vector<std::vector<std::uint8_t>> vClips;
    for (std::size_t c = 0; c < oRig.m_vClips.size(); ++c)
        vClips.push_back(oGfxRigClip(oRig, c));
    const std::int32_t iFirst = oLegacyAppendSampleClips(a_rLevel, vClips);
    std::vector<std::pair<std::int32_t, std::int32_t>> vPairs;
    // One pair per animation entry, in entry order, since the entry number is the position in the
    // dictionary. The -1 leaves the clip without a second one.
    for (int i = 0; i < oLegacySampleSoldierAnimations; ++i)
        vPairs.push_back({iFirst + std::int32_t(oLegacySampleSoldierClip(i)), -1});
    return oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData(vPairs));
}

std::uint32_t oLegacyAddSampleSoldierNode(std::vector<oSLegacyClassRecords>& a_rLevel,
                                          const std::array<float, 3>& a_afAt)
{
    oSLegacyNodePart oPart;
    oPart.m_oLeaf.m_oMatrix.m_uFlags = 3;
    // The same flag as on the crumbly wall's hidden broken leaf. Parent and next leaf are not set
    // here, so the node is not linked under a sector root.
    oPart.m_oLeaf.m_uFlags = 0x2;
    for (std::size_t k = 0; k < 3; ++k)
        oPart.m_oLeaf.m_oMatrix.m_afPosition[k] = a_afAt[k];
    oPart.m_sNodeName = "ENEMY";
    std::vector<oSLegacyName> vClipNames;
    for (const char* pName : oLegacySampleSoldierClipNames)
        vClipNames.push_back({pName});
    return oLegacyAddClassObject(
        a_rLevel, 11, 22, 2, oLegacyAnimatedCloneData(oPart, oLegacyNoRef, 0, {oLegacySampleSoldierModelPath}, vClipNames));
}

bool oLegacyBindSampleSoldiers(std::vector<oSLegacyClassRecords>& a_rLevel, const std::vector<std::uint32_t>& a_vNodes)
{
    std::vector<std::uint8_t> vSkeleton;
    // A skeleton that cannot be built ends the call before the level is touched.
    if (!oGfxRigSkeleton(oLegacySampleSoldierRig(), vSkeleton))
        return false;
    // The sphere is centred at half height, 0.75, with radius 1.5, so it reaches from -0.75 to
    // 2.25 and takes in the helmet's top at 1.68. There must be one sphere per node, or the
    // binding is refused; a node without a skeleton would get the three-bone sample one, which
    // does not fit these clips.
    const std::vector<std::array<float, 4>> vSpheres(a_vNodes.size(), {0.0f, 0.5f * SoldierHeight, 0.0f, SoldierHeight});
    return oLegacyAddSampleAnimatedClones(a_rLevel, a_vNodes, vSpheres,
                                          std::vector<std::vector<std::uint8_t>>(a_vNodes.size(), vSkeleton));
}
