#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

// Typed access to one ini file (see oMiniIni.h for the grammar). Every query
// reads the file again. Numbers are parsed in the "C" locale. An accessor
// with an empty path answers every query with absent (false).
struct oSIniFile
{
    oCString Path;

    bool IsSet() const { return !Path.IsEmpty(); }

    // The text of the key; false when absent, and when the text has size - 2
    // characters or more (the buffer is still filled, maybe cut).
    bool GetValue(const char* a_pSection, const char* a_pKey, char* a_pBuffer, int a_iSize) const;
    // A key of the form "A|B|C" tries each alternative in order; else GetValue.
    bool GetStringAlternatives(const char* a_pSection, const char* a_pKey, char* a_pBuffer, int a_iSize) const;
    // Assigns a_sOut when present (values up to 1,021 characters).
    bool GetString(const char* a_pSection, const char* a_pKey, oCString& a_sOut) const;
    // The value when present, else a_pDefault.
    void GetStringOr(oCString& a_sOut, const char* a_pSection, const char* a_pKey, const char* a_pDefault) const;
    bool GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const;
    // GetInt, then non-zero is true.
    bool GetBool(const char* a_pSection, const char* a_pKey, bool* a_pbOut) const;
    bool GetFloat(const char* a_pSection, const char* a_pKey, float* a_pfOut) const;
    float GetFloatOr(const char* a_pSection, const char* a_pKey, float a_fDefault) const;
    bool GetUShort(const char* a_pSection, const char* a_pKey, uint16_t* a_puOut) const;
    // "%d %d"; with a null a_piB one value suffices.
    bool GetInt2(const char* a_pSection, const char* a_pKey, int* a_piA, int* a_piB) const;
    // "%d %d %d"; trailing outputs may be null.
    bool GetInt3(const char* a_pSection, const char* a_pKey, int* a_piA, int* a_piB, int* a_piC) const;
    // "%f %f"; a single value is used for both.
    bool GetFloat2(const char* a_pSection, const char* a_pKey, float a_afOut[2]) const;
    // "%f %f %f %f"; trailing outputs may be null.
    bool GetFloat4(const char* a_pSection, const char* a_pKey, float* a_pfA, float* a_pfB, float* a_pfC,
                   float* a_pfD) const;
    // Pad model files: section "General", key "VPID", two hexadecimal numbers.
    bool GetVendorProductIds(uint16_t* a_puVendor, uint16_t* a_puProduct) const;
    // Section "ParticleEmitterSettings", key "DefaultLifeTime", "%f %f".
    bool GetParticleDefaultLifeTime(float* a_pfA, float* a_pfB) const;
    // Section "ParticleEmitterSettings", the given key, "%f %f %f".
    bool GetParticleVector(const char* a_pKey, float* a_pfA, float* a_pfB, float* a_pfC) const;
    // oIniPutString on the path; 1 on success.
    int PutString(const char* a_pSection, const char* a_pKey, const char* a_pValue) const;
};

// Ini files in priority order: the first file (with a path) that yields a
// value answers.
struct oSIniFileSet
{
    oCTVector<oSIniFile> Files;

    bool GetInt(const char* a_pSection, const char* a_pKey, int* a_piOut) const;
    bool GetBool(const char* a_pSection, const char* a_pKey, bool* a_pbOut) const;
    bool GetFloat(const char* a_pSection, const char* a_pKey, float* a_pfOut) const;
    bool GetString(const char* a_pSection, const char* a_pKey, oCString& a_sOut) const;
};

// The value of the key from the first file of the list that holds it (a file
// with an empty path holds nothing). False, a_sOut unchanged, when none does
// (an empty list included).
bool oGetIniString(const oCTVector<oSIniFile>& a_rFiles, const char* a_pSection, const char* a_pKey, oCString& a_sOut);
