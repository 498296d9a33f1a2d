#pragma once

#include "Tools/LegacyRecords/oLegacyLevelRecords.h"

#include <cstdint>
#include <string>
#include <vector>

// Object data (kind 0, and the localised kind 2 of sequences) of the legacy
// cinematics: scenes (12, 37), actor slots (12, 42), logical doors and
// blocs (category 8), the cinematic service (1, 4), dialogue sequences
// (12, 61) and the sequence service (1, 10). References are 32-bit words
// (oLegacyNoRef none).

constexpr std::uint16_t oLegacyNoLink = 0xFFFF;

struct oSLegacySceneRecord
{
    std::uint16_t m_uFlags = 0;
    std::vector<std::uint32_t> m_vActors;
    std::vector<std::uint32_t> m_vLinks;
    std::uint32_t m_uStartDoor = oLegacyNoRef;
    std::uint8_t m_uTransition = 0;
    std::uint8_t m_auFadeColour[4] = {0, 0, 0, 255};
    float m_fBarSize = 0.1f;
    float m_fOpeningFadeTime = 0.0f;
    float m_fClosingFadeTime = 0.0f;
    float m_fOpeningBarTime = 0.0f;
    float m_fClosingBarTime = 0.0f;
    float m_fEndFadeTime = 0.0f;
    std::uint32_t m_uSceneWord = 0;
    std::uint16_t m_uEndEvent = 0xFFFF;
    std::vector<std::uint32_t> m_vGroups;
    std::uint32_t m_uSoundList = oLegacyNoRef;
    std::uint8_t m_auLevels[20] = {};
};
std::vector<std::uint8_t> oLegacySceneData(const oSLegacySceneRecord& a_rScene);

struct oSLegacySceneActorRecord
{
    std::uint32_t m_uHook = oLegacyNoRef;
    std::uint32_t m_uAnimationSet = oLegacyNoRef;
    std::uint8_t m_uFlags = 0;
    std::int32_t m_iMarker = -1;
};
std::vector<std::uint8_t> oLegacySceneActorData(const oSLegacySceneActorRecord& a_rActor);

// The links and flags every element has.
struct oSLegacyElementLinks
{
    std::uint16_t m_uFirstOutput = oLegacyNoLink;
    std::uint16_t m_uFirstStop = oLegacyNoLink;
    std::uint16_t m_uLinkCount = 0;
    std::uint32_t m_uFlags = 0;
    std::uint32_t m_uSecondObject = oLegacyNoRef;
    std::uint32_t m_uScene = oLegacyNoRef;
};
// A door: the required count, then the links.
std::vector<std::uint8_t> oLegacyDoorData(const oSLegacyElementLinks& a_rLinks, std::uint32_t a_uRequired);

struct oSLegacyBlocRecord
{
    oSLegacyElementLinks m_oLinks;
    std::uint32_t m_uActor = oLegacyNoRef;
    std::int32_t m_iZadudeIndex = -1;
    std::int32_t m_iZadudeLine = -1;
    float m_fBlendTime = 0.0f;
    // The kind's own fields, written after the base.
    std::vector<std::uint8_t> m_vOwn;
};
std::vector<std::uint8_t> oLegacyBlocData(const oSLegacyBlocRecord& a_rBloc);
// The own fields of the simple blocs.
std::vector<std::uint8_t> oLegacyPauseBlocFields(float a_fDuration);
std::vector<std::uint8_t> oLegacyStartEventBlocFields(std::uint16_t a_uEvent);
std::vector<std::uint8_t> oLegacySequenceBlocFields(std::int32_t a_iSequence);
std::vector<std::uint8_t> oLegacySoundBlocFields(std::int32_t a_iSound, std::uint32_t a_uWord, float a_fVolume);
std::vector<std::uint8_t> oLegacyTeleportBlocFields(float a_fDelay, std::int32_t a_iMarker);

// The play-animation bloc's fields (play mode bits: 1 endless, 2 one cycle,
// 4 between the marks, 8 on the ground; 0 timed).
struct oSLegacyPlayAnimFields
{
    float m_fDuration = 0.0f;
    std::uint32_t m_uAnimation = 0;
    float m_fStartTime = -1.0f;
    std::uint8_t m_uPlayMode = 0;
    float m_fStartMark = 0.0f;
    float m_fEndMark = 0.0f;
};
std::vector<std::uint8_t> oLegacyPlayAnimBlocFields(const oSLegacyPlayAnimFields& a_rFields);

// The event blocs' fields: the once switch and the target element (the
// event mode is bloc flag bits 4-5); a kept byte and the stop mode.
std::vector<std::uint8_t> oLegacyManageEventBlocFields(std::uint8_t a_uOnce, std::uint32_t a_uTarget);
std::vector<std::uint8_t> oLegacyEventStopBlocFields(std::uint8_t a_uKept, std::uint8_t a_uMode);

// The group blocs' fields: the members, the entry and the exit element; a
// stream group adds its stop fade time and volume factor.
std::vector<std::uint8_t> oLegacyGroupBlocFields(const std::vector<std::uint32_t>& a_rMembers, std::uint32_t a_uEntry,
                                                 std::uint32_t a_uExit);
std::vector<std::uint8_t> oLegacyStreamGroupBlocFields(const std::vector<std::uint32_t>& a_rMembers, std::uint32_t a_uEntry,
                                                       std::uint32_t a_uExit, float a_fStopFadeTime, float a_fVolumeFactor);

// The camera bloc's fields: the camera, the transition time and kind, the
// target node, the duration (bloc flag 0x800: timed).
std::vector<std::uint8_t> oLegacyCameraBlocFields(std::uint32_t a_uCamera, float a_fTransitionTime, std::uint8_t a_uKind,
                                                  std::uint32_t a_uTarget, float a_fDuration);

// The picture bloc's fields (bloc flags 0x2000 move, 0x4000 remove at the
// end): the picture, its colour (red in the lowest byte), sizes A and B, the
// fade, hold and move times, start and end positions, the start, peak and
// end alphas.
struct oSLegacyPictureBlocFields
{
    std::uint32_t m_uPicture = 0;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    float m_fSizeA = 0.1f;
    float m_fSizeB = 0.1f;
    float m_fFadeTime = 1.0f;
    float m_fHoldTime = 1.0f;
    float m_fMoveTime = 1.0f;
    float m_afStart[2] = {0.5f, 0.5f};
    float m_afEnd[2] = {0.5f, 0.5f};
    std::uint8_t m_uStartAlpha = 0;
    std::uint8_t m_uPeakAlpha = 255;
    std::uint8_t m_uEndAlpha = 0;
};
std::vector<std::uint8_t> oLegacyPictureBlocFields(const oSLegacyPictureBlocFields& a_rFields);

// The stream blocs' fields: fade-in time, volume, cross-fade time, end
// volume, stream index and the follow-ups (stream blocs); the stream
// alone's fade-in time, volume, stream index and fade-out time.
std::vector<std::uint8_t> oLegacyStreamBlocFields(float a_fFadeIn, float a_fVolume, float a_fCrossFade, float a_fEndVolume,
                                                  std::uint32_t a_uStream, const std::vector<std::uint32_t>& a_rFollowUps);
std::vector<std::uint8_t> oLegacyStreamAloneBlocFields(float a_fFadeIn, float a_fVolume, std::uint32_t a_uStream,
                                                       float a_fFadeOut);

// The flagged-path bloc's fields (animations: idle, walk, run).
struct oSLegacyFlaggedPathFields
{
    float m_fRunSpeed = 2.0f;
    float m_fWalkSpeed = 1.0f;
    float m_fIdleTime = 1.0f;
    float m_fTurnRate = 6.0f;
    std::uint32_t m_uPath = oLegacyNoRef;
    std::uint32_t m_auAnimations[3] = {0, 0, 0};
    std::uint8_t m_uGround = 0;
    float m_afSpeedPresets[3] = {0.0f, 1.0f, 2.0f};
    float m_afAccelerationPresets[3] = {0.0f, 1.0f, 4.0f};
    float m_fExtraRoll = 0.0f;
};
std::vector<std::uint8_t> oLegacyFlaggedPathBlocFields(const oSLegacyFlaggedPathFields& a_rFields);

// The path-finding bloc's fields (mode bits: 0x02 face the marker on
// arrival, 0x10 wait only, 0x20 ground normal).
struct oSLegacyPathFindingFields
{
    std::int32_t m_iMarker = -1;
    float m_fWalkSpeed = 1.0f;
    std::uint32_t m_uAnimation = 0;
    float m_fArrivalRadius = 0.5f;
    float m_fWaitTime = 0.0f;
    std::uint8_t m_uMode = 0;
    float m_fTurnSpeed = 6.0f;
};
std::vector<std::uint8_t> oLegacyPathFindingBlocFields(const oSLegacyPathFindingFields& a_rFields);

// The lightning bloc's fields (bloc flag 0x800: repeat strikes for the
// duration); the colour has red in its lowest byte.
struct oSLegacyLightningFields
{
    float m_afStart[3] = {0.0f, 5.0f, 0.0f};
    float m_afEnd[3] = {0.0f, 0.0f, 0.0f};
    float m_fStrikeTime = 0.5f;
    float m_fWidth = 1.0f;
    float m_fLengthScale = 1.0f;
    std::uint8_t m_uRandomStart = 0;
    float m_fAnimationSpeed = 1.0f;
    std::uint32_t m_uColour = 0xFFFFFFFFu;
    float m_fDuration = 0.0f;
};
std::vector<std::uint8_t> oLegacyLightningBlocFields(const oSLegacyLightningFields& a_rFields);

// The particle bloc's fields: its effects' reference words and the
// duration (bloc flags 0x800 burst, 0x1000 timed, 0x2000 leave running).
struct oSLegacyParticleBlocFields
{
    std::vector<std::uint32_t> m_vuEffects;
    float m_fDuration = 0.0f;
};
std::vector<std::uint8_t> oLegacyParticleBlocFields(const oSLegacyParticleBlocFields& a_rFields);

// The sky bloc's fields (bloc flags 0x800 timed, 0x1000 and 0x2000 blend
// the first and second values, 0x4000 blend back, 0x8000 hide on restore).
struct oSLegacySkyBlocFields
{
    std::uint32_t m_uSky = 0;
    float m_fBlendSpeed = 1.0f;
    float m_afValues[2] = {0.0f, 0.0f};
    float m_fDuration = 0.0f;
};
std::vector<std::uint8_t> oLegacySkyBlocFields(const oSLegacySkyBlocFields& a_rFields);

// The attach-objects bloc's fields (mode 1: to a bone; the attach matrix
// defaults to the identity).
struct oSLegacyAttachFields
{
    std::uint32_t m_uNode = oLegacyNoRef;
    std::uint32_t m_uPreviousParent = oLegacyNoRef;
    std::uint32_t m_uParentNode = oLegacyNoRef;
    std::uint8_t m_uMode = 0;
    std::uint32_t m_uBone = 0;
    float m_afAttachPosition[3] = {0.0f, 0.0f, 0.0f};
    float m_afRestorePosition[3] = {0.0f, 0.0f, 0.0f};
    std::uint8_t m_uRestore = 0;
    std::uint8_t m_uUseParent = 0;
    float m_afMatrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
};
std::vector<std::uint8_t> oLegacyAttachBlocFields(const oSLegacyAttachFields& a_rFields);

struct oSLegacyCinematicServiceRecord
{
    std::vector<std::uint32_t> m_vScenes;
    std::uint32_t m_uTopBar = oLegacyNoRef;
    std::uint32_t m_uBottomBar = oLegacyNoRef;
    std::uint32_t m_uFadeQuad = oLegacyNoRef;
};
std::vector<std::uint8_t> oLegacyCinematicServiceData(const oSLegacyCinematicServiceRecord& a_rService);

struct oSLegacySequenceLine
{
    std::int32_t m_iText = -1;
    float m_fDuration = 0.0f;
    std::string m_sClip;
};
struct oSLegacySequenceRecord
{
    std::uint32_t m_uInterface = oLegacyNoRef;
    std::uint32_t m_uVoiceSource = oLegacyNoRef;
    std::vector<oSLegacySequenceLine> m_vLines;
    std::uint32_t m_uVoiceList = oLegacyNoRef;
    std::int32_t m_iBox = -1;
    std::uint8_t m_uSkippable = 0;
};
std::vector<std::uint8_t> oLegacySequenceData(const oSLegacySequenceRecord& a_rSequence);
// The localised voice table: a word, the count, the group length, a value
// per line (0: no voice).
std::vector<std::uint8_t> oLegacySequenceVoiceData(std::uint8_t a_uGroupLength, const std::vector<float>& a_rVoices);
std::vector<std::uint8_t> oLegacySequenceServiceData(const std::vector<std::uint32_t>& a_rSequences);
