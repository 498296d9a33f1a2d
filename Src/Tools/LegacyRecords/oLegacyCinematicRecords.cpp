/*
 * Serialises cinematic scenes, their actors, doors, blocs and dialogue sequences into untagged
 * byte records. A bloc is made in two steps: one of the functions ending in BlocFields packs the
 * fields of its kind, the caller stores those bytes in m_vOwn, and oLegacyBlocData appends them to
 * the common base. The other functions each produce a whole record in one call. Nothing is kept
 * between calls, and references go out as the plain 32-bit words the caller supplies, without a
 * check that they point at anything.
 */
#include "Tools/LegacyRecords/oLegacyCinematicRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// Writes a list as a 32-bit count followed by its words, so an empty list still takes one zero
// word. {7, 9} becomes 2, 7, 9.
void Refs(oCLegacyRecordBuilder& a_rOut, const std::vector<std::uint32_t>& a_rRefs)
{
    a_rOut.U32(std::uint32_t(a_rRefs.size()));
    for (const std::uint32_t u : a_rRefs)
        a_rOut.U32(u);
}
} // namespace

std::vector<std::uint8_t> oLegacySceneData(const oSLegacySceneRecord& a_rScene)
{
    oCLegacyRecordBuilder o;
    o.U16(a_rScene.m_uFlags);
    Refs(o, a_rScene.m_vActors);
    Refs(o, a_rScene.m_vLinks);
    // The colour goes out as four single bytes in array order, not as one 32-bit word, so its
    // layout doesn't depend on how the builder stores words.
    o.U32(a_rScene.m_uStartDoor).U8(a_rScene.m_uTransition).Bytes(a_rScene.m_auFadeColour, 4);
    o.F32(a_rScene.m_fBarSize).F32(a_rScene.m_fOpeningFadeTime).F32(a_rScene.m_fClosingFadeTime);
    o.F32(a_rScene.m_fOpeningBarTime).F32(a_rScene.m_fClosingBarTime).F32(a_rScene.m_fEndFadeTime);
    o.U32(a_rScene.m_uSceneWord).U16(a_rScene.m_uEndEvent);
    Refs(o, a_rScene.m_vGroups);
    // The levels are a fixed block of 20 bytes with no count in front, so the array in the struct
    // and this number have to change together.
    o.U32(a_rScene.m_uSoundList).Bytes(a_rScene.m_auLevels, 20);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySceneActorData(const oSLegacySceneActorRecord& a_rActor)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rActor.m_uHook).U32(a_rActor.m_uAnimationSet).U8(a_rActor.m_uFlags).I32(a_rActor.m_iMarker);
    return o.Take();
}

// The shared links are laid out differently here than in a bloc: a door puts the flags before the
// second object, oLegacyBlocData puts them after it. That is why the two don't share a helper for
// the links.
std::vector<std::uint8_t> oLegacyDoorData(const oSLegacyElementLinks& a_rLinks, std::uint32_t a_uRequired)
{
    oCLegacyRecordBuilder o;
    o.U32(a_uRequired).U16(a_rLinks.m_uFirstOutput).U16(a_rLinks.m_uFirstStop).U16(a_rLinks.m_uLinkCount);
    o.U32(a_rLinks.m_uFlags).U32(a_rLinks.m_uSecondObject).U32(a_rLinks.m_uScene);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyBlocData(const oSLegacyBlocRecord& a_rBloc)
{
    const oSLegacyElementLinks& r = a_rBloc.m_oLinks;
    oCLegacyRecordBuilder o;
    o.U16(r.m_uFirstOutput).U16(r.m_uFirstStop).U16(r.m_uLinkCount).U32(a_rBloc.m_uActor).U32(r.m_uSecondObject);
    o.U32(r.m_uFlags).I32(a_rBloc.m_iZadudeIndex).I32(a_rBloc.m_iZadudeLine).F32(a_rBloc.m_fBlendTime).U32(r.m_uScene);
    // The own fields follow the base with no length and no mark of their kind. The bytes must
    // therefore come from the function that matches the bloc's kind, as nothing here can detect a
    // mismatch. An empty vector leaves just the base.
    o.Bytes(a_rBloc.m_vOwn);
    return o.Take();
}

// The result is a fragment for oSLegacyBlocRecord::m_vOwn, not a record by itself; the same holds
// for the other functions ending in BlocFields.
std::vector<std::uint8_t> oLegacyPauseBlocFields(float a_fDuration)
{
    return oCLegacyRecordBuilder().F32(a_fDuration).Take();
}

std::vector<std::uint8_t> oLegacyStartEventBlocFields(std::uint16_t a_uEvent)
{
    return oCLegacyRecordBuilder().U16(a_uEvent).Take();
}

std::vector<std::uint8_t> oLegacySequenceBlocFields(std::int32_t a_iSequence)
{
    return oCLegacyRecordBuilder().I32(a_iSequence).Take();
}

std::vector<std::uint8_t> oLegacySoundBlocFields(std::int32_t a_iSound, std::uint32_t a_uWord, float a_fVolume)
{
    return oCLegacyRecordBuilder().I32(a_iSound).U32(a_uWord).F32(a_fVolume).Take();
}

std::vector<std::uint8_t> oLegacyTeleportBlocFields(float a_fDelay, std::int32_t a_iMarker)
{
    return oCLegacyRecordBuilder().F32(a_fDelay).I32(a_iMarker).Take();
}

// The struct keeps its members in the written order, but the output depends on this chain alone.
// All six fields are written whatever the play mode is, so marks that a mode doesn't use still
// take their place.
std::vector<std::uint8_t> oLegacyPlayAnimBlocFields(const oSLegacyPlayAnimFields& a_rFields)
{
    return oCLegacyRecordBuilder()
        .F32(a_rFields.m_fDuration)
        .U32(a_rFields.m_uAnimation)
        .F32(a_rFields.m_fStartTime)
        .U8(a_rFields.m_uPlayMode)
        .F32(a_rFields.m_fStartMark)
        .F32(a_rFields.m_fEndMark)
        .Take();
}

std::vector<std::uint8_t> oLegacyManageEventBlocFields(std::uint8_t a_uOnce, std::uint32_t a_uTarget)
{
    return oCLegacyRecordBuilder().U8(a_uOnce).U32(a_uTarget).Take();
}

std::vector<std::uint8_t> oLegacyEventStopBlocFields(std::uint8_t a_uKept, std::uint8_t a_uMode)
{
    return oCLegacyRecordBuilder().U8(a_uKept).U8(a_uMode).Take();
}

std::vector<std::uint8_t> oLegacyGroupBlocFields(const std::vector<std::uint32_t>& a_rMembers, std::uint32_t a_uEntry,
                                                 std::uint32_t a_uExit)
{
    oCLegacyRecordBuilder o;
    Refs(o, a_rMembers);
    o.U32(a_uEntry).U32(a_uExit);
    return o.Take();
}

// Starts from the bytes of a plain group and adds two floats at the end, so a change to the layout
// of oLegacyGroupBlocFields also changes stream groups.
std::vector<std::uint8_t> oLegacyStreamGroupBlocFields(const std::vector<std::uint32_t>& a_rMembers, std::uint32_t a_uEntry,
                                                       std::uint32_t a_uExit, float a_fStopFadeTime, float a_fVolumeFactor)
{
    std::vector<std::uint8_t> v = oLegacyGroupBlocFields(a_rMembers, a_uEntry, a_uExit);
    const std::vector<std::uint8_t> vMore = oCLegacyRecordBuilder().F32(a_fStopFadeTime).F32(a_fVolumeFactor).Take();
    v.insert(v.end(), vMore.begin(), vMore.end());
    return v;
}

std::vector<std::uint8_t> oLegacyCameraBlocFields(std::uint32_t a_uCamera, float a_fTransitionTime, std::uint8_t a_uKind,
                                                  std::uint32_t a_uTarget, float a_fDuration)
{
    return oCLegacyRecordBuilder().U32(a_uCamera).F32(a_fTransitionTime).U8(a_uKind).U32(a_uTarget).F32(a_fDuration).Take();
}

std::vector<std::uint8_t> oLegacyPictureBlocFields(const oSLegacyPictureBlocFields& a_rFields)
{
    // Each position is written as a pair, start before end, and the three alphas are single bytes
    // at the tail. The move time and end position are present even for a picture that doesn't
    // move.
    const oSLegacyPictureBlocFields& r = a_rFields;
    return oCLegacyRecordBuilder()
        .U32(r.m_uPicture)
        .U32(r.m_uColour)
        .F32(r.m_fSizeA)
        .F32(r.m_fSizeB)
        .F32(r.m_fFadeTime)
        .F32(r.m_fHoldTime)
        .F32(r.m_fMoveTime)
        .F32(r.m_afStart[0])
        .F32(r.m_afStart[1])
        .F32(r.m_afEnd[0])
        .F32(r.m_afEnd[1])
        .U8(r.m_uStartAlpha)
        .U8(r.m_uPeakAlpha)
        .U8(r.m_uEndAlpha)
        .Take();
}

std::vector<std::uint8_t> oLegacyStreamBlocFields(float a_fFadeIn, float a_fVolume, float a_fCrossFade, float a_fEndVolume,
                                                  std::uint32_t a_uStream, const std::vector<std::uint32_t>& a_rFollowUps)
{
    oCLegacyRecordBuilder o;
    // The follow-up count leads the record while the follow-ups themselves come last, which is why
    // Refs can't be used. Follow-ups {5, 9} give 2, the four floats, the stream index, then 5 and
    // 9.
    o.U32(std::uint32_t(a_rFollowUps.size())).F32(a_fFadeIn).F32(a_fVolume).F32(a_fCrossFade).F32(a_fEndVolume);
    o.U32(a_uStream);
    for (const std::uint32_t u : a_rFollowUps)
        o.U32(u);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyStreamAloneBlocFields(float a_fFadeIn, float a_fVolume, std::uint32_t a_uStream,
                                                       float a_fFadeOut)
{
    // The stream index sits between the volume and the fade-out time, and there is no leading
    // count, so this layout is not a shortened form of the stream bloc's.
    return oCLegacyRecordBuilder().F32(a_fFadeIn).F32(a_fVolume).U32(a_uStream).F32(a_fFadeOut).Take();
}

std::vector<std::uint8_t> oLegacyFlaggedPathBlocFields(const oSLegacyFlaggedPathFields& a_rFields)
{
    oCLegacyRecordBuilder o;
    o.F32(a_rFields.m_fRunSpeed).F32(a_rFields.m_fWalkSpeed).F32(a_rFields.m_fIdleTime).F32(a_rFields.m_fTurnRate);
    o.U32(a_rFields.m_uPath);
    for (const std::uint32_t u : a_rFields.m_auAnimations)
        o.U32(u);
    o.U8(a_rFields.m_uGround);
    // The presets are written as two separate runs, three speeds and then three accelerations, not
    // as speed and acceleration pairs.
    for (const float f : a_rFields.m_afSpeedPresets)
        o.F32(f);
    for (const float f : a_rFields.m_afAccelerationPresets)
        o.F32(f);
    o.F32(a_rFields.m_fExtraRoll);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyPathFindingBlocFields(const oSLegacyPathFindingFields& a_rFields)
{
    return oCLegacyRecordBuilder()
        .I32(a_rFields.m_iMarker)
        .F32(a_rFields.m_fWalkSpeed)
        .U32(a_rFields.m_uAnimation)
        .F32(a_rFields.m_fArrivalRadius)
        .F32(a_rFields.m_fWaitTime)
        .U8(a_rFields.m_uMode)
        .F32(a_rFields.m_fTurnSpeed)
        .Take();
}

std::vector<std::uint8_t> oLegacyLightningBlocFields(const oSLegacyLightningFields& a_rFields)
{
    oCLegacyRecordBuilder o;
    for (const float f : a_rFields.m_afStart)
        o.F32(f);
    for (const float f : a_rFields.m_afEnd)
        o.F32(f);
    o.F32(a_rFields.m_fStrikeTime).F32(a_rFields.m_fWidth).F32(a_rFields.m_fLengthScale).U8(a_rFields.m_uRandomStart);
    o.F32(a_rFields.m_fAnimationSpeed).U32(a_rFields.m_uColour).F32(a_rFields.m_fDuration);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyParticleBlocFields(const oSLegacyParticleBlocFields& a_rFields)
{
    oCLegacyRecordBuilder o;
    // Same count-then-words layout as Refs; the duration comes after the list, so its offset moves
    // with the number of effects. With two effects it follows three words.
    o.U32(std::uint32_t(a_rFields.m_vuEffects.size()));
    for (const std::uint32_t u : a_rFields.m_vuEffects)
        o.U32(u);
    o.F32(a_rFields.m_fDuration);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySkyBlocFields(const oSLegacySkyBlocFields& a_rFields)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rFields.m_uSky).F32(a_rFields.m_fBlendSpeed).F32(a_rFields.m_afValues[0]).F32(a_rFields.m_afValues[1]);
    o.F32(a_rFields.m_fDuration);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyAttachBlocFields(const oSLegacyAttachFields& a_rFields)
{
    oCLegacyRecordBuilder o;
    o.U32(a_rFields.m_uNode).U32(a_rFields.m_uPreviousParent).U32(a_rFields.m_uParentNode);
    // The mode is one byte but the bone is a full word, and the bone is written even when the mode
    // doesn't attach to one.
    o.U8(a_rFields.m_uMode).U32(a_rFields.m_uBone);
    for (const float f : a_rFields.m_afAttachPosition)
        o.F32(f);
    for (const float f : a_rFields.m_afRestorePosition)
        o.F32(f);
    o.U8(a_rFields.m_uRestore).U8(a_rFields.m_uUseParent);
    // All sixteen matrix values are copied as they stand, after the two switches; nothing is
    // normalised or filled in.
    for (const float f : a_rFields.m_afMatrix)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacyCinematicServiceData(const oSLegacyCinematicServiceRecord& a_rService)
{
    oCLegacyRecordBuilder o;
    Refs(o, a_rService.m_vScenes);
    o.U32(a_rService.m_uTopBar).U32(a_rService.m_uBottomBar).U32(a_rService.m_uFadeQuad);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySequenceData(const oSLegacySequenceRecord& a_rSequence)
{
    oCLegacyRecordBuilder o;
    // The line count is written once and governs both passes over the lines: the timing entries
    // here and the clip names after the voice list.
    o.U32(a_rSequence.m_uInterface).U32(a_rSequence.m_uVoiceSource).U32(std::uint32_t(a_rSequence.m_vLines.size()));
    // Each line takes three words, with the one duration filling both the second and the third. A
    // line with text 4 and duration 2.5 gives 4, 2.5, 2.5.
    for (const oSLegacySequenceLine& r : a_rSequence.m_vLines)
        o.I32(r.m_iText).F32(r.m_fDuration).F32(r.m_fDuration);
    o.U32(a_rSequence.m_uVoiceList);
    for (const oSLegacySequenceLine& r : a_rSequence.m_vLines)
    {
        // A clip name is a 16-bit length and its characters, with no terminator. A line without a
        // clip still needs its zero length, or later names would belong to the wrong lines. Names
        // must be shorter than 65536 bytes for the length to match.
        o.U16(std::uint16_t(r.m_sClip.size()));
        o.Bytes(r.m_sClip.data(), r.m_sClip.size());
    }
    o.I32(a_rSequence.m_iBox).U8(a_rSequence.m_uSkippable);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySequenceVoiceData(std::uint8_t a_uGroupLength, const std::vector<float>& a_rVoices)
{
    oCLegacyRecordBuilder o;
    // The count is one byte, so at most 255 voices can be described. The values are expected in
    // line order, with 0 holding the place of a line that has no voice.
    o.U32(0).U8(std::uint8_t(a_rVoices.size())).U8(a_uGroupLength);
    for (const float f : a_rVoices)
        o.F32(f);
    return o.Take();
}

std::vector<std::uint8_t> oLegacySequenceServiceData(const std::vector<std::uint32_t>& a_rSequences)
{
    oCLegacyRecordBuilder o;
    Refs(o, a_rSequences);
    return o.Take();
}
