#include "Tools/LegacyRecords/oLegacySampleFire.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyExplosiveRecords.h"
#include "Tools/LegacyRecords/oLegacyFireRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyGunRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
// Where the mechanism component's record keeps its seven indexed effects
// and, after them, its three flame effects.
constexpr std::size_t SampleFireIndexedAt = 44;
constexpr std::size_t SampleFireTripleAt = 72;
// ... the keg's spark effect, and the keg blast's seven values and its
// sound list.
constexpr std::size_t SampleFireSparkAt = 84;
constexpr std::size_t SampleFireBlastAt = 112;
constexpr std::size_t SampleFireBlastSoundsAt = 140;
constexpr std::uint8_t SampleFireNoSector = 254;

// The sample dictionary's looping 3D hum and its 2D chirp.
constexpr std::uint32_t SampleFireLoop = 0x00000000;
constexpr std::uint32_t SampleFireShot = 0x00000001;

oSLegacyLeafRecord SampleFireLeaf(const float (&a_afAt)[3], std::uint32_t a_uParent = oLegacyNoRef,
                                  std::uint16_t a_uFlags = 0)
{
    return oLegacyLeafAt(a_afAt[0], a_afAt[1], a_afAt[2], a_uParent, a_uFlags);
}

// A sound list: the hum where an entry loops, the chirp where it plays
// once.
std::uint32_t SampleFireSounds(std::vector<oSLegacyClassRecords>& a_rLevel, std::initializer_list<bool> a_rLoops)
{
    std::vector<oSLegacySoundObjectRecord> v;
    for (const bool bLoop : a_rLoops)
    {
        oSLegacySoundObjectRecord o;
        o.m_uRef = bLoop ? SampleFireLoop : SampleFireShot;
        o.m_uLoop = bLoop ? 1 : 0;
        v.push_back(o);
    }
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(v));
}

// A particle node of no geometry and no parent, switched off, with its
// engine effect's name.
std::uint32_t SampleFireParticles(std::vector<oSLegacyClassRecords>& a_rLevel, const std::string& a_rName,
                                  const float (&a_afAt)[3])
{
    oSLegacyParticlesRecord o;
    o.m_oLeaf = SampleFireLeaf(a_afAt, oLegacyNoRef, 0x18); // never culled
    o.m_sNodeName = a_rName;
    o.m_sFxName = a_rName;
    return oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(o));
}

// A fog box of one box about a position, faded out. It holds no sprites:
// the sample shows the wind's fading of its two effects, and sprites would
// draw from the shared random sequence when the level is prepared.
std::uint32_t SampleFireFogBox(std::vector<oSLegacyClassRecords>& a_rLevel, const char* a_pName,
                               const float (&a_afAt)[3], std::uint32_t a_uColour)
{
    oSLegacyFogBoxRecord o;
    // Never culled, boxes in the node's space.
    o.m_oLeaf = SampleFireLeaf(a_afAt, oLegacyNoRef, 0x18 | (1u << 7));
    o.m_sNodeName = a_pName;
    o.m_vBoxPositions = {{0.0f, 0.0f, 0.0f}};
    o.m_afExtent = {1.5f, 1.5f, 1.5f};
    o.m_vPalette = {{1.0f, 0.25f, a_uColour, a_uColour}};
    o.m_sFxName = a_pName;
    return oLegacyAddClassObject(a_rLevel, 11, 26, 2, oLegacyFogBoxData(o));
}

// A box volume at a position, of no pairs, owned by nothing.
std::uint32_t SampleFireBox(std::vector<oSLegacyClassRecords>& a_rLevel, const float (&a_afAt)[3],
                            const float (&a_afHalf)[3])
{
    oSLegacyVolumeRecord o;
    o.m_oLeaf = SampleFireLeaf(a_afAt);
    o.m_fRadius = a_afHalf[0] + a_afHalf[1] + a_afHalf[2];
    return oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(o, a_afHalf));
}

// A sphere of a radius at a position owned by a hook, for pairs when
// a_bPairs.
std::uint32_t SampleFireSphere(std::vector<oSLegacyClassRecords>& a_rLevel, const float (&a_afAt)[3], float a_fRadius,
                               std::uint32_t a_uOwner, bool a_bPairs)
{
    oSLegacyVolumeRecord o;
    o.m_oLeaf = SampleFireLeaf(a_afAt);
    o.m_uFlags = a_bPairs ? 0x09 : 0x01; // (enabled for pairs,) active
    o.m_fRadius = a_fRadius;
    o.m_uOwner = a_uOwner;
    return oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(o));
}

// A moving ground of a square of half side a_fHalf at height a_fY,
// following a node.
std::uint32_t SampleFireGround(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNode, float a_fHalf, float a_fY)
{
    oSLegacyMesh oGround = oLegacyFlatGround(-a_fHalf, -a_fHalf, a_fHalf, a_fHalf, a_fY);
    oGround.m_uNode = a_uNode;
    return oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oGround));
}

// The component's effect words from a_uAt on.
void SampleFireSetEffects(std::vector<oSLegacyClassRecords>& a_rLevel, std::size_t a_uAt,
                          const std::vector<std::uint32_t>& a_rEffects)
{
    if (std::vector<std::uint8_t>* pCpnt = oLegacyClassObject(a_rLevel, 6, 2))
        for (std::size_t i = 0; i < a_rEffects.size(); ++i)
            oLegacySetRecordWord(*pCpnt, a_uAt + 4 * i, a_rEffects[i]);
}
} // namespace

void oLegacyAddSampleFire(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    // Six hooks in this order, each with its life in the same order.
    constexpr std::uint32_t uHooks = 6;
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t auHooks[uHooks] = {oLegacyNextClassRef(a_rLevel, 2, 33), oLegacyNextClassRef(a_rLevel, 2, 32),
                                           oLegacyNextClassRef(a_rLevel, 2, 76), oLegacyNextClassRef(a_rLevel, 2, 73),
                                           oLegacyNextClassRef(a_rLevel, 2, 77), oLegacyNextClassRef(a_rLevel, 2, 108)};
    const auto Life = [uFirstLife](std::uint32_t i) { return uFirstLife + (i << 17); };

    // The mechanism component's effects: the torch's glint, flames of
    // levels 1-4 and two smokes, and the hearth's three flames.
    const float afOrigin[3] = {0.0f, 0.0f, 0.0f};
    std::vector<std::uint32_t> vIndexed;
    for (const char* pName : {"TorchGlint", "TorchFlame1", "TorchFlame2", "TorchFlame3", "TorchFlame4", "TorchSmoke",
                              "TorchOutSmoke"})
        vIndexed.push_back(SampleFireParticles(a_rLevel, pName, afOrigin));
    SampleFireSetEffects(a_rLevel, SampleFireIndexedAt, vIndexed);
    std::vector<std::uint32_t> vTriple;
    for (const char* pName : {"HearthFlameA", "HearthFlameB", "HearthFlameC"})
        vTriple.push_back(SampleFireParticles(a_rLevel, pName, oLegacySampleHearthAt));
    SampleFireSetEffects(a_rLevel, SampleFireTripleAt, vTriple);

    // The hearth: its leaf, a hidden fire leaf on it, the crackle, the
    // ignition and the put-out sound; it offers itself to a torch bearer
    // even while unlit, flames half a unit above it.
    oSLegacyHearthRecord oHearth;
    oHearth.m_oHook = {oLegacyNoRef, 0x2, Life(0),
                       oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleHearthAt)))};
    oHearth.m_uFireNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleHearthAt, oLegacyNoRef, 0x2)));
    oHearth.m_uSounds = SampleFireSounds(a_rLevel, {true, false, false});
    oHearth.m_fOfferRadius = oLegacySampleHearthOffer;
    oHearth.m_afFlameOffset = {0.0f, 0.5f, 0.0f};
    oLegacyAddClassObject(a_rLevel, 2, 33, 1, oLegacyHearthData(oHearth));

    // The torch: a branch lying where its rest matrix puts it, its first
    // child the flame holder 0.6 above; the ignition, the burning loop and
    // the three put-out sounds.
    const std::uint32_t uTorchNode = oLegacyNextClassRef(a_rLevel, 11, 9);
    const float afHolder[3] = {0.0f, 0.6f, 0.0f};
    const std::uint32_t uHolder = uTorchNode + (1u << 17);
    oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(SampleFireLeaf(oLegacySampleTorchAt), uHolder));
    oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(SampleFireLeaf(afHolder, uTorchNode), oLegacyNoRef));
    oSLegacyTorchRecord oTorch;
    oTorch.m_oHook = {oLegacyNoRef, 0, Life(1), uTorchNode};
    oTorch.m_uSounds = SampleFireSounds(a_rLevel, {false, true, false, false, false});
    oTorch.m_uFlameHolder = uHolder;
    oTorch.m_fLevelTime = oLegacySampleTorchLevelTime;
    oTorch.m_fPickupRadius = oLegacySampleTorchPickup;
    for (int i = 0; i < 3; ++i)
        oTorch.m_afRestMatrix[std::size_t(12 + i)] = oLegacySampleTorchAt[i];
    oLegacyAddClassObject(a_rLevel, 2, 32, 1, oLegacyTorchData(oTorch));

    // The water jet: its particle node at the foot of its zone, a box 1.5
    // wide and 3 high; its loop; off until told.
    oSLegacyWaterJetRecord oJet;
    const float afJetAt[3] = {oLegacySampleJetZoneAt[0], 0.0f, oLegacySampleJetZoneAt[2]};
    const float afJetHalf[3] = {0.75f, 1.5f, 0.75f};
    oJet.m_oHook = {oLegacyNoRef, 0, Life(2), SampleFireParticles(a_rLevel, "WaterJet", afJetAt)};
    oJet.m_uSounds = SampleFireSounds(a_rLevel, {true});
    oJet.m_uZone = SampleFireBox(a_rLevel, oLegacySampleJetZoneAt, afJetHalf);
    oLegacyAddClassObject(a_rLevel, 2, 76, 1, oLegacyWaterJetData(oJet));

    // The wind: a box 3 units wide, its light and strong gusts two fog
    // boxes in it and two loops; calm first, blowing along +x.
    oSLegacyWindRecord oWind;
    const float afWindHalf[3] = {1.5f, 1.5f, 1.5f};
    oWind.m_oHook = {oLegacyNoRef, 0, Life(3), SampleFireBox(a_rLevel, oLegacySampleWindAt, afWindHalf)};
    oWind.m_uSounds = SampleFireSounds(a_rLevel, {true, true});
    oWind.m_uEffectA = SampleFireFogBox(a_rLevel, "WindLight", oLegacySampleWindAt, 0x40C0C0C0u);
    oWind.m_uEffectB = SampleFireFogBox(a_rLevel, "WindStrong", oLegacySampleWindAt, 0x80E0E0E0u);
    oWind.m_fCalmTime = oLegacySampleWindTimes[0];
    oWind.m_fGustATime = oLegacySampleWindTimes[1];
    oWind.m_fGustBTime = oLegacySampleWindTimes[2];
    oWind.m_afWind = {2.0f, 0.0f, 0.0f};
    oLegacyAddClassObject(a_rLevel, 2, 73, 1, oLegacyWindData(oWind));

    // The powder keg: its leaf, a sphere body it owns, a 0.8 x 0.8 moving
    // ground on its top, the hiss; a torch bearer within reach is offered
    // to light it, and it blows 2 s after. The component's spark effect and
    // keg blast (its explosion's tuning and its sound list).
    oSLegacyPowderKegRecord oKeg;
    const std::uint32_t uKegNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleKegAt)));
    oKeg.m_oHook = {oLegacyNoRef, 0, Life(4), uKegNode};
    oKeg.m_uGround = SampleFireGround(a_rLevel, uKegNode, 0.4f, 0.8f);
    oKeg.m_uBody = SampleFireSphere(a_rLevel, oLegacySampleKegAt, 0.5f, auHooks[4], false);
    oKeg.m_uFuseSound = SampleFireSounds(a_rLevel, {true});
    oKeg.m_fFuseTime = oLegacySampleKegFuse;
    oKeg.m_fLightRadius = oLegacySampleKegReach;
    oKeg.m_fMarkerSize = 0.5f;
    oLegacyAddClassObject(a_rLevel, 2, 77, 1, oLegacyPowderKegData(oKeg));
    SampleFireSetEffects(a_rLevel, SampleFireSparkAt, {SampleFireParticles(a_rLevel, "KegSparks", oLegacySampleKegAt)});
    // Fade margin, growth rate, spin, target size, shock height, fade
    // speed, blast radius factor.
    const float afBlast[7] = {0.5f, 4.0f, 1.0f, 2.0f, 0.5f, 2.0f, 1.0f};
    std::vector<std::uint32_t> vBlast(7);
    std::memcpy(vBlast.data(), afBlast, sizeof(afBlast));
    vBlast.push_back(SampleFireSounds(a_rLevel, {false}));
    SampleFireSetEffects(a_rLevel, SampleFireBlastAt, vBlast);
    static_assert(SampleFireBlastAt + 4 * 7 == SampleFireBlastSoundsAt);

    // The helmet cage over the coin beacons: its node, rope, intact cage
    // and hidden broken cage at one place, a sphere wall for each that the
    // cage owns (the broken one off), a moving ground on the cage's top and
    // a floor ground on its node; three hits break it into a ring of two
    // coins of the crates' pool (bonus kind 1), a strong hit counting three.
    oSLegacyHelmetCageRecord oCage;
    const std::uint32_t uCageNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleCageAt)));
    oCage.m_oHook = {oLegacyNoRef, std::uint32_t(oLegacySampleCageHits) | std::uint32_t(oLegacySampleCageCoins) << 8, Life(5),
                     uCageNode};
    const std::uint32_t uRope =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleCageAt)));
    const std::uint32_t uIntact =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleCageAt)));
    const std::uint32_t uBroken =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleCageAt, oLegacyNoRef, 0x2)));
    oCage.m_auRefs = {uRope, uIntact, uBroken, SampleFireGround(a_rLevel, uIntact, 0.6f, 0.6f),
                      SampleFireGround(a_rLevel, uCageNode, 0.6f, -0.6f), SampleFireSounds(a_rLevel, {false, false, false})};
    oCage.m_uWall = SampleFireSphere(a_rLevel, oLegacySampleCageAt, 0.8f, auHooks[5], true);
    oCage.m_uBrokenWall = SampleFireSphere(a_rLevel, oLegacySampleCageAt, 0.8f, auHooks[5], true);
    oLegacyAddClassObject(a_rLevel, 2, 108, 1, oLegacyHelmetCageData(oCage));

    // The machine gun on a straight track (a line), half way along it: its
    // leaf, four wheels, a bolt hung under its bolt parent at the start,
    // smoke and muzzle flash, the shot, overheat and rolling sounds; a
    // hero within 2 of it is offered to mount it; no probe of the ground.
    // It is the one hook of the machine-gun group (under the group root),
    // its life (3, 21) the last of the bundle's.
    const std::uint32_t uGunLife = oLegacyNextClassRef(a_rLevel, 3, 21);
    const std::uint32_t uGun = oLegacyNextClassRef(a_rLevel, 2, 31);
    oSLegacyMachinegunRecord oGun;
    oGun.m_oHook = {oLegacyNoRef, 0, uGunLife,
                    oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleGunTrack[0])))};
    oGun.m_uTrack = oLegacyAddClassObject(
        a_rLevel, 12, 30, 1,
        oLegacyLineData({{oLegacySampleGunTrack[0][0], oLegacySampleGunTrack[0][1], oLegacySampleGunTrack[0][2]},
                         {oLegacySampleGunTrack[1][0], oLegacySampleGunTrack[1][1], oLegacySampleGunTrack[1][2]}}));
    oGun.m_fStartFraction = oLegacySampleGunStart;
    oGun.m_fMountRadius = oLegacySampleGunReach;
    oGun.m_uSounds = SampleFireSounds(a_rLevel, {false, true, true});
    oGun.m_uBolt = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleGunTrack[0])));
    oGun.m_afBoltRest = {0.0f, 0.5f, 0.0f};
    oGun.m_auFx = {oLegacyNoRef, SampleFireParticles(a_rLevel, "GunSmoke", oLegacySampleGunTrack[0]),
                   SampleFireParticles(a_rLevel, "GunFlash", oLegacySampleGunTrack[0])};
    for (std::uint32_t& r : oGun.m_auWheels)
        r = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(SampleFireLeaf(oLegacySampleGunTrack[0])));
    oGun.m_afWheelCentre = {0.0f, 0.3f, 0.0f};
    oGun.m_afWheelOffset = {oLegacySampleGunWheels[0], 0.0f, oLegacySampleGunWheels[1]};
    oGun.m_auNodes[0] = oLegacyAddClassObject(
        a_rLevel, 11, 9, 2, oLegacyBranchData(SampleFireLeaf(oLegacySampleGunTrack[0]), oLegacyNoRef));
    oGun.m_uConfig = 0x2 | 0x8; // on a track, no ground probe
    oLegacyAddClassObject(a_rLevel, 2, 31, 1, oLegacyMachinegunData(oGun));
    oSLegacyGroupRecord oGuns;
    oGuns.m_uParent = oLegacyRef(4, 1);
    oGuns.m_uFirstHook = uGun;
    oLegacyAddClassObject(a_rLevel, 4, 10, 1, oLegacyGroupData(oGuns));

    for (std::uint32_t i = 0; i < uHooks; ++i)
        oLegacyAddClassObject(a_rLevel, 3, 59, 1,
                              oLegacyMecaLifeData(auHooks[i], i + 1 < uHooks ? Life(i + 1) : uGunLife, SampleFireNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 21, 1, oLegacyHookLifeData(uGun, oLegacyNoRef, 0));

    // One bundle runs the seven lives, first in the life service's list.
    std::vector<std::uint8_t>& rService = *oLegacyClassObject(a_rLevel, 1, 1);
    const std::uint32_t uOldFirstBundle = oLegacyRecordWord(rService, 0);
    const std::uint32_t uBundle = oLegacyAddClassObject(
        a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirstBundle, 100, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
