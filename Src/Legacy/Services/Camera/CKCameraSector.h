#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include <cstdint>

class CKCamera;

// A camera sector (12, 8; class word 524): an axis-aligned box of the level
// with a camera. While the camera service chooses by sector, the first
// enabled sector of its list whose box holds the followed point gives the
// active camera, with the sector's transition duration and curve.
//
// Flags: bit 0 initially enabled, bit 1 enabled, bit 2 initially
// disable-on-exit, bit 3 disable-on-exit, bit 4 keeps its state at the
// service's Restart, bit 5 at its Start.
//
// Record, kind 0: flags (1 byte), box minimum and maximum (six floats),
// camera (reference), transition duration (float), curve (1 byte), next
// sector (reference); the state then becomes the initial one. Kind 4 (save
// games): the flags byte alone. Other kinds: nothing.
//
// Messages of family 7: code 0 disables, 1 enables, 2 clears and 3 sets
// disable-on-exit. Every message answers 0.
class CKCameraSector : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t FlagInitiallyEnabled = 0x01;
    static constexpr std::uint8_t FlagEnabled = 0x02;
    static constexpr std::uint8_t FlagInitiallyDisableOnExit = 0x04;
    static constexpr std::uint8_t FlagDisableOnExit = 0x08;
    static constexpr std::uint8_t FlagKeepAtRestart = 0x10;
    static constexpr std::uint8_t FlagKeepAtStart = 0x20;
    static constexpr int MessageFamily = 7;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Registers the sector with the saving manager, whatever the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the file ends inside the record (nothing changed).
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Strictly inside on all three axes: a point on a face is outside.
    bool Contains(const GfxVector3& a_rPoint) const;
    void ResetEnabled() { SetEnabled((m_uFlags & FlagInitiallyEnabled) != 0); }
    void ResetDisableOnExit() { SetDisableOnExit((m_uFlags & FlagInitiallyDisableOnExit) != 0); }
    void ResetToInitial()
    {
        ResetDisableOnExit();
        ResetEnabled();
    }
    void SetEnabled(bool a_b) { SetFlag(FlagEnabled, a_b); }
    void SetDisableOnExit(bool a_b) { SetFlag(FlagDisableOnExit, a_b); }
    bool IsEnabled() const { return (m_uFlags & FlagEnabled) != 0; }
    bool IsDisabledOnExit() const { return (m_uFlags & FlagDisableOnExit) != 0; }
    // Disabled when disable-on-exit is set.
    void Leave()
    {
        if (IsDisabledOnExit())
            SetEnabled(false);
    }
    bool KeepsStateAtRestart() const { return (m_uFlags & FlagKeepAtRestart) != 0; }
    bool KeepsStateAtStart() const { return (m_uFlags & FlagKeepAtStart) != 0; }

    CKCameraSector* m_pNextSector = nullptr;
    GfxVector3 m_vMin{};
    GfxVector3 m_vMax{};
    CKCamera* m_pCamera = nullptr;
    float m_fDuration = 0.0f;
    std::uint8_t m_uCurve = 0;
    std::uint8_t m_uFlags = 0;

private:
    void SetFlag(std::uint8_t a_uFlag, bool a_b)
    {
        m_uFlags = std::uint8_t(a_b ? m_uFlags | a_uFlag : m_uFlags & ~a_uFlag);
    }
};
