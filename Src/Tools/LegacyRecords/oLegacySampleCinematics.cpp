/*
 * Builds two scenes played by one character, and a sequence of two spoken lines with its text box.
 * A scene is a table of elements that start one another by their number in that table, so the
 * table's order and the link numbers have to change together. The first scene pauses, then raises
 * an event and plays an animation; the second walks the actor along a path and can be interrupted.
 * Both scenes go to one service and the sequence to another, and both services join the run list.
 */
#include "Tools/LegacyRecords/oLegacySampleCinematics.h"

#include "Tools/LegacyRecords/oLegacyCharacterRecords.h"
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"
#include "Tools/LegacyRecords/oLegacyCloneRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacyUi2dRecords.h"

// Adds the walk scene and returns its reference. The hook and the animation set come from the
// caller, so both scenes move the same character, but the actor record made here is this scene's
// own.
std::uint32_t oLegacyAddSampleWalkScene(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uHook, std::uint32_t a_uSet)
{
    constexpr std::uint32_t Updates = 0x2, EndsScene = 0x8, Triggers = 0x40;
    // The elements name their scene, which is added last, so its reference is foreseen. No other
    // scene may be added before it.
    const std::uint32_t uScene = oLegacyNextClassRef(a_rLevel, 12, 37);
    const std::uint32_t uActor = oLegacyAddClassObject(a_rLevel, 12, 42, 1, oLegacySceneActorData({a_uHook, a_uSet, 0, 0}));
    // The walk's path: a line along x from the actor's place, its three
    // flags at quarter distances.
    const std::uint32_t uLine = oLegacyAddClassObject(
        a_rLevel, 12, 30, 1,
        oLegacyLineData({{-2.0f, 0.0f, 3.0f}, {-2.0f + oLegacySampleWalkLength, 0.0f, 3.0f}}));
    std::vector<oSLegacyPathFlag> vFlags;
    // The flags lie at 1/4, 2/4 and 3/4 of the length, so none falls on an end of the path.
    for (int i = 0; i < 3; ++i)
        vFlags.push_back({oLegacySampleWalkLength * float(i + 1) / 4.0f, oLegacySampleWalkEvents[i]});
    const std::uint32_t uPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, vFlags));
    // The prop the actor carries while it walks: a leaf of its own.
    const std::uint32_t uProp = oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(0.0f, 0.0f, 0.0f)));

    std::vector<std::uint32_t> vLinks;
    // Foresees an element's reference and enters it in the link table. As no element is added yet,
    // oLegacyNextClassRef gives the same answer for two of one class, so a match in vLinks (same
    // low 17 bits) moves the index on by one: the second NextRef(10) gets the object after the
    // first's.
    const auto NextRef = [&](std::uint16_t a_uClassId)
    {
        // The references of the class's earlier elements in this table.
        std::uint32_t uRef = oLegacyNextClassRef(a_rLevel, 8, a_uClassId);
        for (const std::uint32_t u : vLinks)
            if ((u & 0x1FFFF) == (uRef & 0x1FFFF) && u >= uRef)
                uRef = u + (1u << 17);
        vLinks.push_back(uRef);
        return uRef;
    };
    // The order of these calls sets the numbers the links use: 0 start door, 1 camera, 2 prop, 3
    // stream group, 4 walk, 5 and 6 streams, 7 end door, 8 interrupt, 9 pause, 10 resume. Elements
    // of one class must be added below in this same order.
    NextRef(17);
    NextRef(23);
    NextRef(9);
    const std::uint32_t uGroup = NextRef(14);
    NextRef(5);
    const std::uint32_t uStreamA = NextRef(10);
    const std::uint32_t uStreamB = NextRef(10);
    NextRef(31);
    NextRef(15);
    const std::uint32_t uPause = NextRef(29);
    NextRef(15);

    // First link 1 with a count of 4: the door starts elements 1 to 4 together, the camera, prop,
    // stream group and walk.
    oLegacyAddClassObject(a_rLevel, 8, 17, 1, oLegacyDoorData({1, oLegacyNoLink, 4, 0, oLegacyNoRef, uScene}, 1));
    oSLegacyBlocRecord oBloc;
    oBloc.m_uActor = uActor;
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, Updates | 0x800, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyCameraBlocFields(oLegacyRef(7, 1), 0.3f, 0, oLegacyNoRef, oLegacySampleWalkCameraTime);
    oLegacyAddClassObject(a_rLevel, 8, 23, 1, oLegacyBlocData(oBloc));
    oSLegacyAttachFields oAttach;
    oAttach.m_uNode = uProp;
    oAttach.m_afAttachPosition[1] = 1.0f;
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, Updates, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyAttachBlocFields(oAttach);
    oLegacyAddClassObject(a_rLevel, 8, 9, 1, oLegacyBlocData(oBloc));
    // One record serves for element after element, so what is not set again carries over. The
    // actor is cleared for the stream group and put back for the walk.
    oBloc.m_uActor = oLegacyNoRef;
    oBloc.m_vOwn = oLegacyStreamGroupBlocFields({uStreamA, uStreamB}, uStreamA, uStreamB, 0.5f, 0.5f);
    oLegacyAddClassObject(a_rLevel, 8, 14, 1, oLegacyBlocData(oBloc));
    oBloc.m_uActor = uActor;
    // The walk's end starts one element, number 7, the end door that closes the scene.
    oBloc.m_oLinks = {7, oLegacyNoLink, 1, Updates | Triggers, oLegacyNoRef, uScene};
    oSLegacyFlaggedPathFields oWalk;
    oWalk.m_fWalkSpeed = oLegacySampleWalkSpeed;
    oWalk.m_uPath = uPath;
    oBloc.m_vOwn = oLegacyFlaggedPathBlocFields(oWalk);
    oLegacyAddClassObject(a_rLevel, 8, 5, 1, oLegacyBlocData(oBloc));
    oBloc.m_uActor = oLegacyNoRef;
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, Updates, uGroup, uScene};
    oBloc.m_vOwn = oLegacyStreamBlocFields(0.2f, 0.8f, 0.5f, 0.0f, 0, {uStreamB});
    oLegacyAddClassObject(a_rLevel, 8, 10, 1, oLegacyBlocData(oBloc));
    oBloc.m_vOwn = oLegacyStreamBlocFields(0.2f, 0.8f, 0.5f, 0.0f, 1, {});
    oLegacyAddClassObject(a_rLevel, 8, 10, 1, oLegacyBlocData(oBloc));
    oLegacyAddClassObject(a_rLevel, 8, 31, 1,
                          oLegacyDoorData({oLegacyNoLink, oLegacyNoLink, 0, Updates | EndsScene, oLegacyNoRef, uScene}, 1));
    // The interrupt (event mode 2) plays the pause, whose end resumes the
    // walk (event mode 1).
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, 2u << 4, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyManageEventBlocFields(0, uPause);
    oLegacyAddClassObject(a_rLevel, 8, 15, 1, oLegacyBlocData(oBloc));
    // No link range covers the pause: the interrupt reaches it through uPause. Its own link starts
    // element 10, which resumes the walk.
    oBloc.m_oLinks = {10, oLegacyNoLink, 1, Updates | Triggers, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyPauseBlocFields(oLegacySampleWalkPause);
    oLegacyAddClassObject(a_rLevel, 8, 29, 1, oLegacyBlocData(oBloc));
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, 1u << 4, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyManageEventBlocFields(0, oLegacyNoRef);
    oLegacyAddClassObject(a_rLevel, 8, 15, 1, oLegacyBlocData(oBloc));

    oSLegacySceneRecord oScene;
    oScene.m_vActors = {uActor};
    oScene.m_vLinks = vLinks;
    oScene.m_uStartDoor = vLinks[0];
    return oLegacyAddClassObject(a_rLevel, 12, 37, 1, oLegacySceneData(oScene));
}

void oLegacyAddSampleCinematics(std::vector<oSLegacyClassRecords>& a_rLevel,
                                std::vector<oSLegacyObjectRecord>& a_rLevelLoc)
{
    constexpr std::uint32_t Updates = 0x2, EndsScene = 0x8, Triggers = 0x40;
    // Scene and elements name each other, so these references are foreseen, and nothing else may
    // be added to their classes before the objects below.
    const std::uint32_t uScene = oLegacyNextClassRef(a_rLevel, 12, 37);
    const std::uint32_t uActor = oLegacyNextClassRef(a_rLevel, 12, 42);
    const std::uint32_t uStart = oLegacyNextClassRef(a_rLevel, 8, 17);
    const std::uint32_t uPause = oLegacyNextClassRef(a_rLevel, 8, 29);
    const std::uint32_t uEvent = oLegacyNextClassRef(a_rLevel, 8, 25);
    const std::uint32_t uPlay = oLegacyNextClassRef(a_rLevel, 8, 3);
    const std::uint32_t uEnd = oLegacyNextClassRef(a_rLevel, 8, 31);

    // The actor: a still character on an animated node of its own.
    oSLegacyAnimatedNodeRecord oNode;
    oNode.m_oNode.m_sNodeName = "CINEACTOR";
    const std::uint32_t uNode = oLegacyAddClassObject(a_rLevel, 11, 21, 2, oLegacyAnimatedNodeData(oNode));
    const std::uint32_t uSet = oLegacyAddClassObject(a_rLevel, 9, 1, 1, oLegacyAnimationDictionaryData({{0, -1}}));
    oSLegacyAnimatedCharacterRecord oCharacter;
    oCharacter.m_oHook.m_uNode = uNode;
    oCharacter.m_uAnimations = uSet;
    // Entries 9 and 11 are the x and z of the place, the same point the walk scene's line starts
    // from.
    oCharacter.m_afPlacement[9] = -2.0f;
    oCharacter.m_afPlacement[11] = 3.0f;
    // No sector of the level has this number: the character never wakes
    // and leaves its node to the scene.
    oCharacter.m_uSector = 200;
    const std::uint32_t uHook = oLegacyAddClassObject(a_rLevel, 2, 97, 1, oLegacyAnimatedCharacterData(oCharacter));
    oLegacyAddClassObject(a_rLevel, 12, 42, 1, oLegacySceneActorData({uHook, uSet, 0, 0}));

    // The elements, in link-table order.
    oLegacyAddClassObject(a_rLevel, 8, 17, 1, oLegacyDoorData({1, oLegacyNoLink, 1, 0, oLegacyNoRef, uScene}, 1));
    oSLegacyBlocRecord oBloc;
    // Two links from number 2: the pause's end starts the event and the animation together. The
    // event has no links, so the scene goes on through the animation, whose link 4 is the end
    // door.
    oBloc.m_oLinks = {2, oLegacyNoLink, 2, Updates | Triggers, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyPauseBlocFields(oLegacySampleCinePause);
    oLegacyAddClassObject(a_rLevel, 8, 29, 1, oLegacyBlocData(oBloc));
    oBloc.m_oLinks = {oLegacyNoLink, oLegacyNoLink, 0, Updates, oLegacyNoRef, uScene};
    oBloc.m_vOwn = oLegacyStartEventBlocFields(oLegacySampleCineEvent);
    oLegacyAddClassObject(a_rLevel, 8, 25, 1, oLegacyBlocData(oBloc));
    oBloc.m_oLinks = {4, oLegacyNoLink, 1, Updates | Triggers, oLegacyNoRef, uScene};
    oBloc.m_uActor = uActor;
    oSLegacyPlayAnimFields oPlay;
    oPlay.m_fDuration = oLegacySampleCineAnimationTime;
    oBloc.m_vOwn = oLegacyPlayAnimBlocFields(oPlay);
    oLegacyAddClassObject(a_rLevel, 8, 3, 1, oLegacyBlocData(oBloc));
    oLegacyAddClassObject(a_rLevel, 8, 31, 1,
                          oLegacyDoorData({oLegacyNoLink, oLegacyNoLink, 0, Updates | EndsScene, oLegacyNoRef, uScene}, 1));

    oSLegacySceneRecord oScene;
    oScene.m_uFlags = 0x1000; // skippable
    oScene.m_vActors = {uActor};
    oScene.m_vLinks = {uStart, uPause, uEvent, uPlay, uEnd};
    oScene.m_uStartDoor = uStart;
    oScene.m_uTransition = 0x1 | (1 << 1); // opening kind 1, closing kind 0
    oScene.m_fOpeningFadeTime = 0.5f;
    oScene.m_fEndFadeTime = 0.5f;
    oScene.m_uEndEvent = oLegacySampleCineEndEvent;
    oLegacyAddClassObject(a_rLevel, 12, 37, 1, oLegacySceneData(oScene));
    // Called once the first scene is complete: it takes the next references of the same classes
    // for itself, so an earlier call would take those foreseen above.
    const std::uint32_t uWalkScene = oLegacyAddSampleWalkScene(a_rLevel, uHook, uSet);
    oSLegacyCinematicServiceRecord oService;
    oService.m_vScenes = {uScene, uWalkScene};
    oLegacyAddClassObject(a_rLevel, 1, 4, 0, oLegacyCinematicServiceData(oService));
    oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 4));

    // The sequence's box: a hidden text in a list of its own.
    const std::uint32_t uList = oLegacyNextClassRef(a_rLevel, 13, 20);
    oSLegacyNode2dRecord oBox;
    oBox.m_uHorizontalAlign = oBox.m_uVerticalAlign = 1;
    oBox.m_uParent = uList;
    oBox.m_fX = 0.5f;
    oBox.m_fY = 0.85f;
    oSLegacyText2dRecord oText;
    oText.m_fBoxWidth = 0.8f;
    oText.m_fBoxHeight = 0.1f;
    const std::uint32_t uBox = oLegacyAddClassObject(a_rLevel, 13, 23, 2, oLegacyText2dData(oBox, oText));
    oLegacyAddClassObject(a_rLevel, 13, 20, 1, oLegacyScene2dData(uBox, uBox, 1, 1));
    oSLegacySequenceRecord oSequence;
    oSequence.m_uInterface = uList;
    oSequence.m_uVoiceSource = oLegacyRef(0, 3);
    for (int i = 0; i < 2; ++i)
        oSequence.m_vLines.push_back({oLegacySampleCineTexts[i], 1.0f, oLegacySampleCineClips[i]});
    oSequence.m_iBox = 0;
    oSequence.m_uSkippable = 1;
    const std::uint32_t uSequence = oLegacyAddClassObject(a_rLevel, 12, 61, 1, oLegacySequenceData(oSequence));
    oLegacyAddClassObject(a_rLevel, 1, 10, 0, oLegacySequenceServiceData({uSequence}));
    oLegacyAddToRunList(a_rLevel, oLegacyRef(1, 10));
    // The voice data is filed under the sequence service's own category and class, (1, 10). Its
    // two entries match the sequence's two lines, so the count and the values have to follow if
    // lines are added.
    a_rLevelLoc.push_back({1, 10, oLegacySequenceVoiceData(2, {1.0f, 1.0f})});
}
