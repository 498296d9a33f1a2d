#include "Tools/LegacyRecords/oLegacySampleSwitches.h"

#include "Tools/LegacyRecords/oGfxTextureRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySampleBonuses.h"
#include "Tools/LegacyRecords/oLegacySampleCrates.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySwitchRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
// Where the mechanism group's record keeps its first child group, its first
// hook and its spitter group, and where a group's record keeps its first
// child.
constexpr std::size_t SwitchMecaFirstChild = 20;
constexpr std::size_t SwitchMecaFirstHook = 24;
constexpr std::size_t SwitchMecaSpitterGroup = 128;
constexpr std::size_t SwitchGroupFirstChild = 20;

// A hidden sphere at a point, as a wall or a collision object.
std::uint32_t SwitchSphere(std::vector<oSLegacyClassRecords>& a_rLevel, float a_fX, float a_fY, float a_fZ,
                           float a_fRadius)
{
    oSLegacyVolumeRecord oSphere;
    oSphere.m_oLeaf = oLegacyLeafAt(a_fX, a_fY, a_fZ, oLegacyNoRef, 0x2);
    oSphere.m_fRadius = a_fRadius;
    return oLegacyAddClassObject(a_rLevel, 11, 14, 2, oLegacySphereData(oSphere));
}
} // namespace

void oLegacyAddSampleSwitches(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 4, 11) || !oLegacyClassObject(a_rLevel, 1, 1))
        return;
    const auto After = [](std::uint32_t a_uFirst, std::uint32_t a_uIndex) { return a_uFirst + (a_uIndex << 17); };
    const std::uint32_t uMeca = oLegacyRef(4, 11);
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uBundle = oLegacyNextClassRef(a_rLevel, 12, 3);
    const std::uint32_t uActivator = oLegacyNextClassRef(a_rLevel, 2, 52);
    const std::uint32_t uSlide = oLegacyNextClassRef(a_rLevel, 2, 100);
    const std::uint32_t uSwing = oLegacyNextClassRef(a_rLevel, 2, 98);
    const std::uint32_t uSpitter = oLegacyNextClassRef(a_rLevel, 2, 194);
    const std::uint32_t uFirstLight = oLegacyNextClassRef(a_rLevel, 2, 195);
    const std::uint32_t uLights = oLegacyNextClassRef(a_rLevel, 4, 77);
    const std::uint32_t uSpitters = oLegacyNextClassRef(a_rLevel, 4, 76);

    // The activator: a one-shot button on a branch, its walls where it
    // stands, the level's first animation.
    const std::uint32_t uActivatorNode =
        oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oLegacyLeafAt(-2.0f, 0.0f, -4.0f), oLegacyNoRef));
    oSLegacyActivatorRecord oActivator;
    oActivator.m_oHook = {uSlide, 0, After(uFirstLife, 0), uActivatorNode};
    oActivator.m_uAnim = oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}}));
    oActivator.m_uButtonWall = SwitchSphere(a_rLevel, -2.0f, 1.0f, -4.0f, 0.3f);
    oActivator.m_uBaseWall = SwitchSphere(a_rLevel, -2.0f, 0.5f, -4.0f, 0.5f);
    oActivator.m_fSize = 0.5f;
    oLegacyAddClassObject(a_rLevel, 2, 52, 1, oLegacyActivatorData(oActivator));

    // The slide door: a branch whose one leaf slides up in two steps, and
    // its sphere.
    const std::uint32_t uSlideNode = oLegacyNextClassRef(a_rLevel, 11, 9);
    const float* pAt = oLegacySampleSlideDoorAt;
    const std::uint32_t uSlideLeaf =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(pAt[0], pAt[1], pAt[2], uSlideNode)));
    oLegacyAddClassObject(a_rLevel, 11, 9, 2, oLegacyBranchData(oLegacyLeafAt(0.0f, 0.0f, 0.0f), uSlideLeaf));
    oSLegacySlideDoorRecord oSlide;
    oSlide.m_oDoor.m_oHook = {uSwing, 0, After(uFirstLife, 1), uSlideNode};
    oSlide.m_oDoor.m_fOpenSpeed = 1.0f;
    oSlide.m_oDoor.m_fCloseSpeed = 2.0f;
    oSlide.m_oDoor.m_uStepCount = 2;
    oSlide.m_oDoor.m_uFlags = 0xA; // opening and closing allowed
    oSlide.m_uCollision = SwitchSphere(a_rLevel, pAt[0], pAt[1] + 1.0f, pAt[2], 1.0f);
    oSlide.m_afClosedPos = {pAt[0], pAt[1], pAt[2]};
    oSlide.m_afOpenOffset = {0.0f, oLegacySampleSlideDoorRise, 0.0f};
    oLegacyAddClassObject(a_rLevel, 2, 100, 1, oLegacySlideDoorData(oSlide));

    // The swing door: two leaves that turn apart, opened at once.
    oSLegacyDoorRecord oSwing;
    oSwing.m_oHook = {oLegacyNoRef, 0, After(uFirstLife, 2),
                      oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(6.0f, 0.0f, -4.0f)))};
    oSwing.m_uFlags = 0xA;
    const std::uint32_t uLeafA = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(5.0f, 0.0f, -4.0f)));
    const std::uint32_t uLeafB = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(7.0f, 0.0f, -4.0f)));
    oLegacyAddClassObject(a_rLevel, 2, 98, 1, oLegacySwingDoorData(oSwing, uLeafA, uLeafB));

    // The three after the mechanism group's other hooks.
    oLegacyAppendToList(a_rLevel, *oLegacyClassObject(a_rLevel, 4, 11), SwitchMecaFirstHook, 0, uActivator);

    // The lights: a texture of two texels, two lights over the level's
    // origin, the first starting on.
    oSGfxTextureRecord oTexture;
    oTexture.m_sName = oLegacySampleLightTexture;
    oTexture.m_vLevels = {oGfxMakeImage32(8, 1, 32, [](int, int) { return std::uint32_t(0); })};
    oLegacyAddClassObject(a_rLevel, 9, 2, 2, oLegacyTextureDictionaryData({oTexture}));
    for (std::uint32_t i = 0; i < 2; ++i)
    {
        oSLegacyHookRecord oHook;
        oHook.m_uNextHook = i == 0 ? After(uFirstLight, 1) : oLegacyNoRef;
        oHook.m_uFlags = i == 0 ? 0x4 : 0x0;
        oHook.m_uNode = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(i == 0 ? -1.0f : 1.0f, 2.0f, 2.0f)));
        const std::uint16_t auEvents[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
        oLegacyAddClassObject(a_rLevel, 2, 195, 1, oLegacyLightData(oHook, uLights, auEvents));
    }
    const std::uint32_t uOldChild = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 4, 11), SwitchMecaFirstChild);
    oSLegacyGroupRecord oLightGroup;
    oLightGroup.m_uNextGroup = uSpitters;
    oLightGroup.m_uParent = uMeca;
    oLightGroup.m_uFirstHook = uFirstLight;
    oLegacyAddClassObject(a_rLevel, 4, 77, 1, oLegacyLightGroupData(oLightGroup, oLegacyNoRef, oLegacySampleLightTexture));

    // The spitter, its group and the pool of its bonus kind, after the
    // bonus group's other pools.
    const float* pMouth = oLegacySampleSpitterAt;
    oSLegacySpitterRecord oSpitter;
    oSpitter.m_uBody = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(pMouth[0], 0.0f, pMouth[2])));
    oSpitter.m_uMouth = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(pMouth[0], pMouth[1], pMouth[2])));
    oSpitter.m_oHook = {oLegacyNoRef, 0, After(uFirstLife, 3), oSpitter.m_uBody};
    oSpitter.m_fRadius = oLegacySampleSpitterRadius;
    oSpitter.m_fSize = 0.5f;
    oSpitter.m_uBonusKind = oLegacySampleSpitterBonusKind;
    oLegacyAddClassObject(a_rLevel, 2, 194, 1, oLegacySpitterData(oSpitter));
    oSLegacyGroupRecord oSpitterGroup;
    oSpitterGroup.m_uNextGroup = uOldChild;
    oSpitterGroup.m_uParent = uMeca;
    oSpitterGroup.m_uFirstHook = uSpitter;
    oLegacyAddClassObject(a_rLevel, 4, 76, 1, oLegacySpitterGroupData(oSpitterGroup, oLegacyNoRef, oLegacyNoRef, 0.5f));
    std::vector<std::uint8_t>& rMeca = *oLegacyClassObject(a_rLevel, 4, 11);
    oLegacySetRecordWord(rMeca, SwitchMecaFirstChild, uLights);
    oLegacySetRecordWord(rMeca, SwitchMecaSpitterGroup, uSpitters);
    const std::uint32_t uPool = oLegacyAddSampleBonusPool(a_rLevel, oLegacySampleSpitterBonusKind, oLegacySampleNoBeaconKind,
                                                          0, oLegacySampleSpitterBonuses, oLegacyRef(6, 22));
    if (std::vector<std::uint8_t>* pBonuses = oLegacyClassObject(a_rLevel, 4, 48))
        oLegacyAppendToList(a_rLevel, *pBonuses, SwitchGroupFirstChild, 0, uPool);

    // The lives of the activator, the doors and the spitter (of no sector),
    // in a bundle of their own at the head of the life service's list.
    const std::uint32_t auHooks[4] = {uActivator, uSlide, uSwing, uSpitter};
    for (std::uint32_t i = 0; i < 4; ++i)
        oLegacyAddClassObject(a_rLevel, 3, 59, 1,
                              oLegacyMecaLifeData(auHooks[i], i + 1 < 4 ? After(uFirstLife, i + 1) : oLegacyNoRef, 254));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 10, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
