#pragma once

#include "Platform/Audio/oAudioTypes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The text bank format of the audio layer. A bank declares buses, VCAs,
// global parameters and events; an event names its sound files (relative to
// the bank file's folder), how it plays (2D or 3D with its distances, its
// fade-out time when stopped with fade-out), the bus and VCA it plays
// through, and its parameters. One statement per line, words separated by
// blanks (names and paths hold no blanks), "#" starts a comment line:
//
//   bank 1
//   bus bus:/SFX
//   vca vca:/SFX
//   global Wetness 0 1 0 none
//   event event:/remaster/render_switch
//     guid {2b1c0a5e-3f4d-4a6b-9c8d-7e6f5a4b3c2d}
//     mode 2d                       (or 3d)
//     distance 1 20                 (minimum and maximum, 3D roll-off)
//     fadeout 0.25                  (seconds)
//     bus bus:/SFX
//     vca vca:/SFX
//     parameter Intensity 0 100 100 volume   (min max default, none|volume|pitch)
//     sound Tones/tone_1k.wav 1 loop         (file, volume, loop|once)
//   end
//
// A parameter aimed at the volume scales it linearly from 0 at its minimum
// to 1 at its maximum; aimed at the pitch it scales the playback rate from
// 0.5 at its minimum to 2 at its maximum (1 at the middle).

enum class oEAudioParameterTarget : uint8_t
{
    None,
    Volume,
    Pitch,
};

struct oSAudioBankParameter
{
    std::string m_sName;
    float m_fMin = 0.0f;
    float m_fMax = 1.0f;
    float m_fDefault = 0.0f;
    oEAudioParameterTarget m_eTarget = oEAudioParameterTarget::None;
};

struct oSAudioBankSound
{
    std::string m_sFile;
    float m_fVolume = 1.0f;
    bool m_bLoop = false;
};

struct oSAudioBankEvent
{
    std::string m_sPath; // "event:/..."
    oSAudioGuid m_oGuid;
    bool m_b3d = false;
    float m_fMinDistance = 1.0f;
    float m_fMaxDistance = 20.0f;
    float m_fFadeOut = 0.0f;
    std::string m_sBus; // empty: the master bus
    std::string m_sVca; // empty: none
    std::vector<oSAudioBankParameter> m_aParameters;
    std::vector<oSAudioBankSound> m_aSounds;
};

struct oSAudioBank
{
    std::vector<std::string> m_asBuses;
    std::vector<std::string> m_asVcas;
    std::vector<oSAudioBankParameter> m_aGlobalParameters;
    std::vector<oSAudioBankEvent> m_aEvents;
};

// Limits of what one bank may declare; a text beyond them is refused.
constexpr size_t kuAudioBankMaxLineLength = 1024;
constexpr size_t kuAudioBankMaxEntries = 4096;     // buses, VCAs, globals, events: each
constexpr size_t kuAudioBankMaxEventEntries = 64;  // parameters, sounds per event: each
constexpr float kfAudioBankMaxDistance = 1.0e6f;
constexpr float kfAudioBankMaxVolume = 16.0f;

// Reads a bank text. On failure a_rOut is left empty and a_rsError holds
// "line N: what". Paths must carry their prefix ("bus:/", "vca:/",
// "event:/"); sound files must be relative paths without ".." components.
// Numbers are read in the "C" locale.
oEAudioResult oReadAudioBank(const char* a_pText, size_t a_uSize, oSAudioBank& a_rOut, std::string& a_rsError);
// The text of a bank; oReadAudioBank reads it back to an equal bank.
std::string oWriteAudioBank(const oSAudioBank& a_rBank);

// "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}" in lower-case hexadecimal.
std::string oAudioGuidToText(const oSAudioGuid& a_rGuid);
// Reads that form (either case); false for anything else.
bool oAudioGuidFromText(const std::string& a_sText, oSAudioGuid& a_rOut);
// Whether a sound file name from a bank is relative and stays under its
// folder: not empty, no leading separator, no drive colon, no ".." component.
bool oAudioBankFileNameIsSafe(const std::string& a_sFile);
