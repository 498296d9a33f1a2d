/*
 * Writes the manager's own part of three separate records: level, game and settings. The base
 * manager's part is not produced here, so the caller has to put it in front. Fields go out
 * strictly in sequence with no tags or padding. The game and settings parts have a fixed size,
 * while the level part grows with its three texture names.
 */
#include "Tools/LegacyRecords/oLegacyTorvikManagerRecords.h"

#include "Tools/LegacyRecords/oCLegacyRecordBuilder.h"

namespace
{
// A 2D resource field: the texture name's 16-bit length and characters
// (length 0: none).
void TorvikResource(oCLegacyRecordBuilder& a_rOut, const std::string& a_rName)
{
    // "sky" becomes the length 3 and three characters; an empty name is the length alone. The
    // length word is written in both cases, since the fields behind it depend on it being there.
    a_rOut.U16(std::uint16_t(a_rName.size()));
    if (!a_rName.empty())
        a_rOut.Bytes(a_rName.data(), a_rName.size());
}

// Accepts arrays of any element type that converts to a byte; wider elements would keep just their
// low eight bits.
template<class T, std::size_t N>
void TorvikBytes(oCLegacyRecordBuilder& a_rOut, const std::array<T, N>& a_rBytes)
{
    for (const T u : a_rBytes)
        a_rOut.U8(std::uint8_t(u));
}
} // namespace

std::vector<std::uint8_t> oLegacyTorvikManagerLevelData(const oSLegacyTorvikManagerLevel& a_rLevel)
{
    oCLegacyRecordBuilder oOut;
    for (const std::uint32_t uGroup : a_rLevel.m_auGroups)
        oOut.U32(uGroup);
    oOut.U32(a_rLevel.m_uFadeNode);
    for (const std::uint16_t u : a_rLevel.m_auStartSounds)
        oOut.U16(u);
    // All hundred values are written, used or not. With the groups, fade node and start sounds
    // this puts the sound list at byte 226 of this part: 16 + 4 + 6 + 200.
    for (const std::uint16_t u : a_rLevel.m_auValues)
        oOut.U16(u);
    oOut.U32(a_rLevel.m_uSoundList).U32(a_rLevel.m_uInterfaceCamera).U16(a_rLevel.m_uValue8);
    oOut.U32(a_rLevel.m_auFrontEndScenes[0]).U32(a_rLevel.m_auFrontEndScenes[1]);
    oOut.U32(a_rLevel.m_uCreditsText).F32(a_rLevel.m_fCreditsPageTime).I32(a_rLevel.m_iCreditsMenu);
    oOut.U16(a_rLevel.m_uCreditsEndEvent).U8(a_rLevel.m_uCreditsPages).U32(a_rLevel.m_uValue16);
    oOut.U16(a_rLevel.m_uGameOverEvent).U32(a_rLevel.m_uFurtherRef);
    oOut.U16(a_rLevel.m_auValues19[0]).U16(a_rLevel.m_auValues19[1]);
    oOut.U32(a_rLevel.m_auDisplayA[0]).U32(a_rLevel.m_auDisplayA[1]);
    TorvikBytes(oOut, a_rLevel.m_auDisplayABytes);
    // From here on offsets are no longer fixed: each character in this name moves all later fields
    // by one byte.
    TorvikResource(oOut, a_rLevel.m_sDisplayAResource);
    oOut.U32(a_rLevel.m_uDisplayALast);
    TorvikResource(oOut, a_rLevel.m_sDisplayBResource);
    for (const std::uint32_t u : a_rLevel.m_auDisplayB)
        oOut.U32(u);
    TorvikBytes(oOut, a_rLevel.m_auDisplayBBytes);
    oOut.U32(a_rLevel.m_auDisplayBLast[0]).U32(a_rLevel.m_auDisplayBLast[1]);
    oOut.U8(a_rLevel.m_uValue23).F32(a_rLevel.m_afValues24[0]).F32(a_rLevel.m_afValues24[1]);
    // The marker; display record C holds nothing.
    oOut.U32(a_rLevel.m_uInterfaceMarker);
    for (const std::uint32_t u : a_rLevel.m_auDisplayD)
        oOut.U32(u);
    TorvikResource(oOut, a_rLevel.m_sDisplayDResource);
    oOut.U8(a_rLevel.m_uDisplayDByte);
    oOut.F32(a_rLevel.m_afValues29[0]).F32(a_rLevel.m_afValues29[1]);
    oOut.U32(a_rLevel.m_auRefs31[0]).U32(a_rLevel.m_auRefs31[1]).U32(a_rLevel.m_uValue33);
    return oOut.Take();
}

// Counting the widths in the calls, this part is 68 bytes: 12 for the first three words, 44 single
// bytes, then 12 for the last three values.
std::vector<std::uint8_t> oLegacyTorvikManagerGameData(const oSLegacyTorvikManagerGame& a_rGame)
{
    oCLegacyRecordBuilder oOut;
    oOut.I32(a_rGame.m_iNextLevel).U32(a_rGame.m_auHeroPowers[0]).U32(a_rGame.m_auHeroPowers[1]);
    TorvikBytes(oOut, a_rGame.m_auBytes3);
    TorvikBytes(oOut, a_rGame.m_auHeroBytes);
    oOut.U8(a_rGame.m_uByte5).U8(a_rGame.m_uModeBit8).U8(a_rGame.m_uChapterSelectRun).U8(a_rGame.m_uEverythingOpen);
    TorvikBytes(oOut, a_rGame.m_auCameraEffect);
    // One byte for each of the 21 elements; the two signed values behind them start at byte 56 and
    // are not aligned by any padding of their own.
    TorvikBytes(oOut, a_rGame.m_auLevelSectors);
    oOut.I32(a_rGame.m_aiValues11[0]).I32(a_rGame.m_aiValues11[1]).F32(a_rGame.m_fValue12);
    return oOut.Take();
}

// This part is 35 bytes long: 4 for the language, 3 single bytes, 12 for the volumes, 12 for the
// display words and 4 for the pending word. The three single bytes leave the volumes starting at
// byte 7.
std::vector<std::uint8_t> oLegacyTorvikManagerSettingsData(const oSLegacyTorvikManagerSettings& a_rSettings)
{
    oCLegacyRecordBuilder oOut;
    oOut.I32(a_rSettings.m_iLanguage).U8(a_rSettings.m_uFlag4).U8(a_rSettings.m_uVibration).U8(a_rSettings.m_uSoundMode);
    oOut.F32(a_rSettings.m_fEffectsVolume).F32(a_rSettings.m_fMusicVolume).F32(a_rSettings.m_fThirdVolume);
    for (const std::uint32_t u : a_rSettings.m_auDisplay)
        oOut.U32(u);
    oOut.U32(a_rSettings.m_uDisplayPending);
    return oOut.Take();
}
