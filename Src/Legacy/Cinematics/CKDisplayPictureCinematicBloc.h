#pragma once

#include "Legacy/Cinematics/IKCinematicBloc.h"
#include "Legacy/Core/KMath.h"

#include <cstdint>

class CBillboard2d;

// Shows a 2D picture on the legacy screen (8, 22; class words 1416, 2056,
// 2124, 12): its alpha fades from the start alpha up to the peak in half the
// fade time, holds the peak for the hold time, then fades to the end alpha
// in the other half; with bloc flag 0x2000 (FlagMove) the picture meanwhile
// moves in a straight line from the start to the end position in the move
// time (a step that would carry it past the end lands on the end); with
// 0x4000 (FlagRemove) it leaves the screen when the bloc ends or is
// stopped, else it stays. The game layer's picture window follows its
// colour and is shown with it (and hidden with its removal).
//
// A fade whose peak lies below its start (or its end above its peak) fades
// down (up) at the same pace rather than away from its target.
//
// Its own fields (kind 0; 47 bytes): the picture (a CBillboard2d), the
// colour (red, green, blue, alpha bytes), size A (the picture's height),
// size B (its width), the fade, hold and move times (floats), the start and
// end positions (2 floats each), the start, peak and end alphas (1 byte
// each). Saved: the base record only.
class CKDisplayPictureCinematicBloc : public IKCinematicBloc
{
public:
    static constexpr int ClassId = 22;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);
    // Runtime phases, then the options.
    static constexpr std::uint32_t FlagFadingDown = 0x800;
    static constexpr std::uint32_t FlagHolding = 0x1000;
    static constexpr std::uint32_t FlagMove = 0x2000;
    static constexpr std::uint32_t FlagRemove = 0x4000;
    // A move closer to its end than this has arrived.
    static constexpr float MoveArrival = 0.01f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicBloc::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The common body, then the picture's.
    int DeclareSave(int a_iKind) override;
    void Start() override;
    void End() override { (void)Finish(); }
    void Update(IKTime* a_pTime) override;
    // Clears running, sets done; with FlagRemove the picture leaves the
    // screen; then End.
    void Stop() override;
    void Rewind() override;

    // The colour's alpha byte.
    std::uint8_t ColourAlpha() const { return std::uint8_t(m_u32Colour >> 24); }

    CBillboard2d* m_pPicture = nullptr;
    // Red in the lowest byte, alpha in the highest.
    std::uint32_t m_u32Colour = 0;
    float m_fSizeA = 0.0f;
    float m_fSizeB = 0.0f;
    float m_fFadeTime = 0.0f;
    float m_fHoldTime = 0.0f;
    float m_fMoveTime = 0.0f;
    float m_afStart[2] = {0.0f, 0.0f};
    float m_afEnd[2] = {0.0f, 0.0f};
    std::uint8_t m_u8StartAlpha = 0;
    std::uint8_t m_u8PeakAlpha = 0;
    std::uint8_t m_u8EndAlpha = 0;
    // Runtime.
    float m_fHoldElapsed = 0.0f;
    float m_afPosition[2] = {0.0f, 0.0f};
    float m_afVelocity[2] = {0.0f, 0.0f};
    // Only the alpha bytes (the highest) of its colours are used.
    CKColourFader m_oFader;

protected:
    int OwnRecordSize() const override { return 47; }
    bool ReadOwn(IKFile* a_pFile) override;
    void WriteOwn(IKFile*) const override {}

private:
    // True while the fade goes on.
    bool FadeStep(float a_fStep);
    // True while the move goes on.
    bool MoveStep(float a_fStep);
    void SetFaderTarget(std::uint8_t a_u8From, std::uint8_t a_u8To);
    // The colour given to the picture and to the game layer's window.
    void ApplyColour() const;
    void PlacePicture() const;
    // Off the legacy screen, its window hidden.
    void RemovePicture() const;
};
