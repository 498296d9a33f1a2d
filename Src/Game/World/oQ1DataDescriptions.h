#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityValueUnion.h"
#include "Engine/Game/Texts/oCLocalSentence.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/Levels/oCGameStream.h"

#include <cstdint>

// The small records designers fill in the root settings level and in the
// HUD's level: pictures per skin and per level, extra materials of remaster
// meshes, combo pictures, challenge names and values per difficulty. Each is
// stored without member keys, member by member in a fixed order; a member a
// later class version added is always written and read only when the
// file's stored minor number brings it.
//
// Resolve holds the resources of the non-empty references (a reference
// already held stays as it is); Release drops every one. A reference that
// does not resolve stays without resource, which windows show as no picture.

// A sentence is stored by its own Serialize inside fixed arrays.
oCONTAINER_SELF(oCLocalSentence);

// The pictures of one hero skin on the skin-select and lobby menus. The
// first two are stored always, the four lobby pictures from minor 1.
class oCQ1SkinItemDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1SkinItemDesc);

public:
    static constexpr std::uint32_t ClassId = 0x1236776B;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();

    oCTResourceRef<oCTexture> m_rTorvikPreviewPic;
    oCTResourceRef<oCTexture> m_rGrumboPreviewPic;
    oCTResourceRef<oCTexture> m_rTorvikSoloPic;
    oCTResourceRef<oCTexture> m_rGrumboSoloPic;
    oCTResourceRef<oCTexture> m_rTorvikCoopPic;
    oCTResourceRef<oCTexture> m_rGrumboCoopPic;
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1SkinItemDesc);

// The HUD's pictures of one skin: the two heroes always, their dead
// pictures per player and the border from minor 1. Assigning copies the
// references and drops the resources the target held (resolve it again).
class oCQ1HudSkinItemDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1HudSkinItemDesc);

public:
    static constexpr std::uint32_t ClassId = 0x1237E0D0;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();

    oCTResourceRef<oCTexture> m_rTorvikPic;
    oCTResourceRef<oCTexture> m_rGrumboPic;
    oCTResourceRef<oCTexture> m_rP1TorvikDeadPic;
    oCTResourceRef<oCTexture> m_rP2TorvikDeadPic;
    oCTResourceRef<oCTexture> m_rP1GrumboDeadPic;
    oCTResourceRef<oCTexture> m_rP2GrumboDeadPic;
    oCTResourceRef<oCTexture> m_rBorderPic;
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1HudSkinItemDesc);

// The pictures of one level: stored as the loading picture, the level, then
// (from minor 1) the in-game menu picture. Resolve holds the two pictures,
// never the level.
class oCQ1LoadingLevelItemDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1LoadingLevelItemDesc);

public:
    static constexpr std::uint32_t ClassId = 0x11E092D7;
    static constexpr std::uint16_t VersionMinor = 1;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();

    oCTResourceRef<oCTexture> m_rLoadingPic;
    oCTResourceRef<oCTexture> m_rInGamePic;
    oCTResourceRef<oCGameStream> m_sLevelPath;
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1LoadingLevelItemDesc);

// An extra material that the remaster geometry named here gets on its
// sub-meshes. Resolve holds both and makes the material the override's
// (counted); m_pGeometry is the resolved geometry, set by the holder once
// its whole level registered.
class oCQ1RemasterExtraMaterialItemDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1RemasterExtraMaterialItemDesc);

public:
    static constexpr std::uint32_t ClassId = 0x130C0720;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1RemasterExtraMaterialItemDesc() = default;
    // Copies the references only (the runtime half stays empty).
    oCQ1RemasterExtraMaterialItemDesc(const oCQ1RemasterExtraMaterialItemDesc& a_rOther);
    oCQ1RemasterExtraMaterialItemDesc& operator=(const oCQ1RemasterExtraMaterialItemDesc&) = delete;

    // The geometry reference, then the material reference.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();

    oCTResourceRef<oCGeometry> m_oRemasterFbx;
    oCTResourceRef<oCMaterial> m_oRemasterExtraMaterial;
    oCGeometry* m_pGeometry = nullptr;
    oCMaterialOverride m_oOverride;
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1RemasterExtraMaterialItemDesc);

// The ten combo pictures of one level, stored as one fixed array. Assigning
// copies the references and drops the target's resources.
class oCQ1ComboLevelItemDesc : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1ComboLevelItemDesc);

public:
    static constexpr std::uint32_t ClassId = 0x124A1B9F;
    static constexpr std::uint32_t PictureCount = 10;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();
    // The picture of an index; an empty reference outside 0 to 9.
    const oCTResourceRef<oCTexture>& GetPicture(std::int32_t a_iIndex) const;

    oCTResourceRef<oCTexture> m_arPictures[PictureCount];
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1ComboLevelItemDesc);

// The names of a level's three challenges (one fixed array of three) and,
// from minor 1, which of them is the time attack.
class oCQ1LevelChallengeNames : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1LevelChallengeNames);

public:
    static constexpr std::uint32_t ClassId = 0x134A2841;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::uint32_t ChallengeCount = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Resolve();
    void Release();

    oCLocalSentence m_vpChallengeSentence[ChallengeCount];
    std::uint32_t m_uIndexTimeAttack = 0;
};
oCONTAINER_EMBEDDED_OBJECT(oCQ1LevelChallengeNames);

// One tuning value in four variants, one per difficulty (0 Easy, 1 Medium,
// 2 Hard, 3 Extreme). Stored as a 32-bit word nothing reads, then the four
// values as embedded objects, Easy first.
class oCQ1DifficultyValue : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1DifficultyValue);

public:
    static constexpr std::uint32_t ClassId = 322477840;
    static constexpr std::int32_t Easy = 0;
    static constexpr std::int32_t Medium = 1;
    static constexpr std::int32_t Hard = 2;
    static constexpr std::int32_t Extreme = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // Each variant becomes a Float (an Int, its second word 0) of the value.
    void SetAllFloat(float a_fValue);
    void SetAllInt(std::int32_t a_iValue);
    // Each variant takes the kind; its value stays as it is.
    void SetAllKind(oCEntityValueUnion::oEType a_eKind);
    // The variant of a difficulty: Easy, Hard and Extreme for 0, 2 and 3,
    // Medium for any other value.
    const oCEntityValueUnion& GetValue(std::int32_t a_iDifficulty) const;
    oCEntityValueUnion& GetValue(std::int32_t a_iDifficulty);

    std::int32_t m_iStored = 0;
    oCEntityValueUnion m_oEasyValue;
    oCEntityValueUnion m_oMediumValue;
    oCEntityValueUnion m_oHardValue;
    oCEntityValueUnion m_oExtremeValue;
};
