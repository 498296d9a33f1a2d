/*
 * Adds a pressure plate and a three-segment telescopic bridge to the level's records, with their
 * nodes, moving grounds, sound tables and lives. The helpers fill in leaves, grounds and sounds,
 * and the main function ties the objects together through references foreseen before the objects
 * are added. The order of the additions therefore matters as much as their contents. At the end
 * the plate joins the mechanism group's hooks, and a new bundle takes both lives into the life
 * service's list.
 */
#include "Tools/LegacyRecords/oLegacySampleBridges.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyDoorRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"

namespace
{
// Where the mechanism group's record keeps its first hook.
constexpr std::size_t BridgesMecaFirstHook = 24;
// The sample dictionary's chirp.
constexpr std::uint32_t BridgesChirp = 0x00000001;

// The index in a reference starts at bit 17, so adding a_uIndex << 17 steps that many objects on
// within the same class: 2 steps add 0x40000.
constexpr std::uint32_t BridgesAfter(std::uint32_t a_uFirst, std::uint32_t a_uIndex)
{
    return a_uFirst + (a_uIndex << 17);
}

oSLegacyLeafRecord BridgesLeaf(float a_fX, float a_fY, float a_fZ, std::uint32_t a_uParent, std::uint32_t a_uNext)
{
    oSLegacyLeafRecord oLeaf;
    oLeaf.m_oMatrix.m_afPosition[0] = a_fX;
    oLeaf.m_oMatrix.m_afPosition[1] = a_fY;
    oLeaf.m_oMatrix.m_afPosition[2] = a_fZ;
    oLeaf.m_uParent = a_uParent;
    oLeaf.m_uNext = a_uNext;
    return oLeaf;
}

// A 2 x 2 moving ground following a node, switched on or off at first.
std::uint32_t BridgesGround(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNode, bool a_bOn)
{
    oSLegacyMesh oGround = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    oGround.m_uNode = a_uNode;
    oGround.m_uStateFlags = a_bOn ? 1 : 0;
    return oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oGround));
}

std::uint32_t BridgesSounds(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<oSLegacySoundObjectRecord> v(2);
    for (oSLegacySoundObjectRecord& r : v)
        r.m_uRef = BridgesChirp;
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(v));
}
} // namespace

void oLegacyAddSampleBridges(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    // Checked before anything is added, so a level lacking either one stays unchanged.
    if (!oLegacyClassObject(a_rLevel, 4, 11) || !oLegacyClassObject(a_rLevel, 1, 1))
        return;
    // The plate, the bridge, their lives and the bundle name each other, so their references are
    // foreseen here. They hold as long as nothing else is added to these classes before the
    // objects below.
    const std::uint32_t uFirstLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uBundle = oLegacyNextClassRef(a_rLevel, 12, 3);
    const std::uint32_t uPlate = oLegacyNextClassRef(a_rLevel, 2, 21);
    const std::uint32_t uBridge = oLegacyNextClassRef(a_rLevel, 2, 111);

    // The plate: a branch and its slab at its origin; the ground follows
    // the slab. Hook flag bit 5: the active hero presses.
    const float* pPlateAt = oLegacySamplePlateAt;
    // The slab names the branch as its parent and the branch names the slab as its child, so the
    // branch's reference is taken first.
    const std::uint32_t uPlateNode = oLegacyNextClassRef(a_rLevel, 11, 9);
    const std::uint32_t uSlab =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(BridgesLeaf(0.0f, 0.0f, 0.0f, uPlateNode, oLegacyNoRef)));
    oLegacyAddClassObject(a_rLevel, 11, 9, 2,
                          oLegacyBranchData(BridgesLeaf(pPlateAt[0], pPlateAt[1], pPlateAt[2], oLegacyNoRef, oLegacyNoRef), uSlab));
    oSLegacyPressionStoneRecord oPlate;
    // The plate's hook leads to the bridge's, so adding the plate to the group's list further down
    // brings in the bridge as well.
    oPlate.m_oHook = {uBridge, 0x20, BridgesAfter(uFirstLife, 0), uPlateNode};
    oPlate.m_uGround = BridgesGround(a_rLevel, uSlab, true);
    oPlate.m_uSounds = BridgesSounds(a_rLevel);
    oPlate.m_fDepth = oLegacySamplePlateDepth;
    oPlate.m_fSinkSpeed = oLegacySamplePlateSpeeds[0];
    oPlate.m_fRiseSpeed = oLegacySamplePlateSpeeds[1];
    oPlate.m_fMarkerScale = 1.0f;
    oLegacyAddClassObject(a_rLevel, 2, 21, 1, oLegacyPressionStoneData(oPlate));

    // The bridge: its node, then per segment a slider branch (a child of
    // the one before, the first a child of the node) whose children are its
    // two flaps and the next slider; each slider carries its ground.
    const float* pBridgeAt = oLegacySampleTeleBridgeAt;
    const std::uint32_t uBridgeNode = oLegacyNextClassRef(a_rLevel, 11, 9);
    // The bridge's node and the sliders share class (11, 9), so slider i is the object i + 1 after
    // the node. The node must be added first and the sliders in order, or the links below point at
    // the wrong nodes.
    const std::uint32_t uFirstSlider = BridgesAfter(uBridgeNode, 1);
    const std::uint32_t uFirstFlap = oLegacyNextClassRef(a_rLevel, 11, 8);
    constexpr std::uint32_t uSegments = oLegacySampleTeleBridgeSegments;
    oLegacyAddClassObject(a_rLevel, 11, 9, 2,
                          oLegacyBranchData(BridgesLeaf(pBridgeAt[0], pBridgeAt[1], pBridgeAt[2], oLegacyNoRef, oLegacyNoRef),
                                            uFirstSlider));
    oSLegacyTeleBridgeRecord oBridge;
    // The segment count sits from bit 3 up: 3 << 3 | 0x4 is 0x1C.
    oBridge.m_oHook = {oLegacyNoRef, uSegments << 3 | 0x4, BridgesAfter(uFirstLife, 1), uBridgeNode};
    for (std::uint32_t i = 0; i < uSegments; ++i)
    {
        const std::uint32_t uSlider = BridgesAfter(uFirstSlider, i);
        const std::uint32_t uNextSlider = i + 1 < uSegments ? BridgesAfter(uFirstSlider, i + 1) : oLegacyNoRef;
        // Two flaps per segment: segment 1 gets flaps 2 and 3, hangs under slider 0 and has slider
        // 2 as the last of its children.
        const std::uint32_t uFlapA = BridgesAfter(uFirstFlap, 2 * i), uFlapB = BridgesAfter(uFirstFlap, 2 * i + 1);
        const std::uint32_t uParent = i == 0 ? uBridgeNode : BridgesAfter(uFirstSlider, i - 1);
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(BridgesLeaf(-1.0f, 0.0f, 0.0f, uSlider, uFlapB)));
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(BridgesLeaf(1.0f, 0.0f, 0.0f, uSlider, uNextSlider)));
        oLegacyAddClassObject(a_rLevel, 11, 9, 2,
                              oLegacyBranchData(BridgesLeaf(0.0f, 0.0f, oLegacySampleTeleBridgeDepths[0], uParent, oLegacyNoRef),
                                                uFlapA));
        oBridge.m_aauSegments[i] = {uSlider, BridgesGround(a_rLevel, uSlider, false), uFlapA, uFlapB};
    }
    oBridge.m_uSounds = BridgesSounds(a_rLevel);
    oBridge.m_fSegmentDelay = oLegacySampleTeleBridgeDelay;
    oBridge.m_fRetractSpeed = 4.0f;
    oBridge.m_fExtendSpeed = 4.0f;
    oBridge.m_fRetractedDepth = oLegacySampleTeleBridgeDepths[0];
    // The sliders are nested, so their depths add up: at 2 each, the third stands 6 units along z
    // from the bridge's node, while at 0 all three lie on it.
    oBridge.m_fExtendedDepth = oLegacySampleTeleBridgeDepths[1];
    oBridge.m_fFoldSpeed = 3.0f;
    oLegacyAddClassObject(a_rLevel, 2, 111, 1, oLegacyTeleBridgeData(oBridge));

    // Both after the mechanism group's other hooks, their lives in a bundle
    // of their own first in the life service's list.
    oLegacyAppendToList(a_rLevel, *oLegacyClassObject(a_rLevel, 4, 11), BridgesMecaFirstHook, 0, uPlate);
    // The plate's life must be added first, as both hooks and the bundle count from uFirstLife. It
    // leads to the bridge's life, which ends the chain.
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uPlate, BridgesAfter(uFirstLife, 1), 254));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uBridge, oLegacyNoRef, 254));
    // The old head is read before it is replaced, since the new bundle carries it as its next.
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 10, oLegacyNoRef, uFirstLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
