#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Services/Camera/KCameraRecords.h"

#include <cstdint>

class IKFile;

// A legacy camera (7, 1; class word 71): an initial view read from the level
// (eye, target, up, field of view, clip distances) and the current view that
// its track recomputes every step from the camera service's followed point.
// The camera service keeps the level's cameras in a list (the next link),
// makes one active, updates it and smooths and corrects what it asks for.
// The plain camera keeps its initial view; the tracks derive from it.
//
// Flags: bit 5 eye framing and bit 6 target framing (the service's
// smoothing), bit 12 ground clamp, bit 13 wall test and ledge clamp, bit 16
// keep the camera's own eye, bit 17 compute at start (fixed track); bits 4
// and 9 for the tracks that use them.
//
// Record (kind 0; other kinds read and write nothing): flags, the four
// profile rows (eye spring, target spring, eye framing, target framing),
// far, near, view distance, spare distance, minimum clearance, initial field
// of view, eye, target and up, current field of view, eye, target and up,
// next camera (reference). A profile row names one of the service's 13
// table rows: a row of 13 or more fails the load.
class CKCamera : public IKUpdatable
{
public:
    static constexpr int Category = 7;
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int ProfileRows = 13;
    static constexpr std::uint32_t FlagEyeFraming = 1u << 5;
    static constexpr std::uint32_t FlagTargetFraming = 1u << 6;
    static constexpr std::uint32_t FlagGroundClamp = 1u << 12;
    static constexpr std::uint32_t FlagWallTest = 1u << 13;
    static constexpr std::uint32_t FlagKeepEye = 1u << 16;
    static constexpr std::uint32_t FlagComputeAtStart = 1u << 17;
    enum EProfile : int
    {
        ProfileEyeSpring = 0,
        ProfileTargetSpring = 1,
        ProfileEyeFraming = 2,
        ProfileTargetFraming = 3
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Registers the camera with the saving manager, whatever the kind. 1.
    int DeclareSave(int a_iKind) override;
    // The camera record for kind 0. 1; the load 0 on a short record or a
    // profile row past the tables.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The current view becomes the initial one.
    void Start() override;
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override { (void)a_pTime; }

    // Slots after the updatable ones; the classic track overrides them.
    virtual float GetEyeHeight() const { return 0.0f; }
    virtual void Rewind() {}
    // The initial view becomes the current one (the reverse of Start).
    virtual void KeepCurrentView();
    virtual void SnapBehindTarget() {}
    virtual void SwingBehindTarget() {}
    virtual void OnEyeCorrected(const GfxVector3& a_rEye, const GfxVector3& a_rTarget)
    {
        (void)a_rEye;
        (void)a_rTarget;
    }
    virtual void ResetEyeMotion() {}
    virtual void PlaceBehindDirection(const GfxVector3& a_rDirection) { (void)a_rDirection; }

    void SetEye(const GfxVector3& a_r) { m_vEye = a_r; }
    void SetTarget(const GfxVector3& a_r) { m_vTarget = a_r; }
    void SetUp(const GfxVector3& a_r) { m_vUp = a_r; }
    bool HasFlag(std::uint32_t a_uFlag) const { return (m_uFlags & a_uFlag) != 0; }
    void SetKeepEye(bool a_bKeep) { m_uFlags = a_bKeep ? m_uFlags | FlagKeepEye : m_uFlags & ~FlagKeepEye; }
    bool IsComputedAtStartClear() const { return !HasFlag(FlagComputeAtStart); }
    void SetSpareDistance(float a_f) { m_fSpareDistance = a_f; }
    void SetMinClearance(float a_f) { m_fMinClearance = a_f; }
    // The table row a profile names (always below ProfileRows once loaded).
    int GetProfile(EProfile a_eProfile) const { return m_auProfiles[a_eProfile] % ProfileRows; }

    CKCamera* m_pNextCamera = nullptr;
    std::uint32_t m_uFlags = 0;
    std::uint8_t m_auProfiles[4] = {};
    float m_fFar = 0.0f;
    float m_fNear = 0.0f;
    float m_fViewDistance = 100.0f;
    float m_fSpareDistance = 0.1f;
    float m_fMinClearance = 0.0f;
    float m_fInitialFov = 0.0f;
    GfxVector3 m_vInitialEye{};
    GfxVector3 m_vInitialTarget{};
    GfxVector3 m_vInitialUp{};
    float m_fFov = 0.0f;
    GfxVector3 m_vEye{};
    GfxVector3 m_vTarget{};
    GfxVector3 m_vUp{};

protected:
    // The camera record alone (every track runs it first with its kind).
    int LoadCameraRecord(IKFile* a_pFile, int a_iKind);
    void SaveCameraRecord(IKFile* a_pFile, int a_iKind);
    void RegisterForSave();

    // What every track does on save and load, around its own fields
    // (a_fFields(reader or writer), in record order).
    // Registers the camera twice, whatever the kind. 1.
    int DeclareTrackSave()
    {
        RegisterForSave();
        RegisterForSave();
        return 1;
    }
    // The camera record, then the track's fields. 1.
    template<class TFields>
    int SaveTrackRecord(IKFile* a_pFile, int a_iKind, TFields&& a_fFields)
    {
        SaveCameraRecord(a_pFile, a_iKind);
        KCameraWriter oWrite(a_pFile);
        a_fFields(oWrite);
        return 1;
    }
    // The camera record, then the track's fields for every kind, or for kind
    // 0 only without a_bEveryKind. 0 when either is short.
    template<class TFields>
    int LoadTrackRecord(IKFile* a_pFile, int a_iKind, bool a_bEveryKind, TFields&& a_fFields)
    {
        if (LoadCameraRecord(a_pFile, a_iKind) != 1)
            return 0;
        if (!a_bEveryKind && a_iKind != KSaveLevel)
            return 1;
        KCameraReader oRead(a_pFile);
        a_fFields(oRead);
        return oRead.Ok() ? 1 : 0;
    }
};
