#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>
#include <unordered_set>

// How cooking tools learn which variant keys of a shader to precompile. No
// runtime path of the engine calls these. Missing files and malformed
// entries are skipped silently.
//
// Cooking profiles come from data: the enumeration they drive is bounded
// (oVARIANT_LIST_MAX_KEYS keys kept, oVARIANT_LIST_MAX_VISITS combinations
// visited, oVARIANT_LIST_MAX_RULES exclusion rules read).
inline constexpr std::uint32_t oVARIANT_LIST_MAX_KEYS = 1u << 16;
inline constexpr std::uint64_t oVARIANT_LIST_MAX_VISITS = 1u << 22;
inline constexpr std::uint32_t oVARIANT_LIST_MAX_RULES = 4096;

// One kept exclusion rule: a key matches when (key & mask) == value.
struct oSVariantExcludeRule
{
    std::uint32_t m_uIndex;
    std::uint64_t m_uMask;
    std::uint64_t m_uValue;
};

// The output of an enumeration: keys in order, each once.
struct oSVariantKeyList
{
    oCTVector<std::uint64_t>* m_pvKeys;
    std::unordered_set<std::uint64_t> m_oSeen;
    std::uint64_t m_uVisits = 0;

    explicit oSVariantKeyList(oCTVector<std::uint64_t>& a_rvKeys);
    // Appends when new and below the cap; false when the key was known or
    // the list is full.
    bool AddUnique(std::uint64_t a_uKey);
};

// Appends the keys of the ".VariantList" file beside the shader (folder,
// base name up to the first '.', ".VariantList"): little-endian u64 each,
// file size / 8 of them, trailing bytes ignored; duplicates kept.
void oLoadShaderVariantList(const oCString& a_sShaderPath, oCTVector<std::uint64_t>& a_rvKeys);
// The same from bytes already read.
void oAppendVariantListBytes(const std::uint8_t* a_pBytes, std::uint32_t a_uSize, oCTVector<std::uint64_t>& a_rvKeys);

// Appends the keys that the shader's cooking profile ("CookVariantProfiles"
// of "oCookingPlatforms.ini" in the resource root) or else the usage markers
// ("_ShaderUse\\<base>~<key>.ShaderUse") designate for the platform. Keys
// already in the list are not added again.
void oCollectCookVariantKeys(const oCString& a_sShaderPath, oCTVector<std::uint64_t>& a_rvKeys,
                             const oSStringRef& a_rPlatform);
// The same with the resource root given (ending with a separator).
void oCollectCookVariantKeysUnder(const oCString& a_sRoot, const oCString& a_sShaderPath,
                                  oCTVector<std::uint64_t>& a_rvKeys, const oSStringRef& a_rPlatform);

// The profile of the ini file at a_sIniPath for the base name: rules and
// value lists read, keys enumerated. False when the profile is empty (the
// caller then turns to the usage markers).
bool oCollectProfileKeys(const oCString& a_sIniPath, const oCString& a_sBaseName, oCTVector<std::uint64_t>& a_rvKeys,
                         const oSStringRef& a_rPlatform);

// The recursive enumeration from field a_uField with the partial key: every
// combination of the fields' values in table and list order; a full key is
// kept when valid, matched by no rule and new. Values wider than their field
// spill into the next fields.
void oEnumerateVariantKeys(const oCTVector<std::int32_t>* a_pvFieldValues, std::uint32_t a_uField,
                           std::uint64_t a_uPartialKey, const oCTVector<oSVariantExcludeRule>& a_rvRules,
                           oSVariantKeyList& a_rList);

// Adds the key of one usage-marker file name ("Foo~12.ShaderUse" gives 12)
// when it is new; names without digits after the last '~' or without the
// ".ShaderUse" ending add nothing.
void oAddShaderUseMarkerKey(const oSStringRef& a_rFileName, oSVariantKeyList& a_rList);
