#pragma once

#include "Legacy/Core/IKComponent.h"

#include <cstdint>

class IKFile;

// The tuning of one kind of blob shadow (6, 18; class word 1158), shared by
// every object of the kind: the quad's width (across the node's facing) and
// length (along it), the height at which the height shrink reaches its floor
// and that floor, the camera distances at which the shadow fades out and is
// no longer drawn, the colour (red, green, blue, alpha: byte 0 red), how fast
// a spot's colour and direction follow their targets, the priority list of
// the shadow service (0 preferred, 1 displaceable), the shape (an index into
// the service's table of texture rectangles), whether the shadow is drawn
// whatever the node's visibility and distance, and whether the quad lies
// along a smoothed direction instead of the ground normal itself.
//
// Level record (kind 0): nine 4-byte fields (width, length, fade height,
// minimum scale, maximum distance, fade distance, colour, colour rate,
// direction rate), then four bytes (priority list, shape, always, smooth
// direction); a record cut short fails the load. Other kinds read nothing.
class CKShadowCpnt : public IKComponent
{
public:
    static constexpr int ClassId = 18;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 40;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKComponent::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Stores the colour and makes it the target colour of every spot that the
    // registry's shadow service has bound with this component.
    void SetColour(std::uint32_t a_uColour);
    // Kept only when below the shadow service's number of shapes (none
    // without a service).
    void SetShape(std::uint8_t a_uShape);
    void SetWidth(float a_fWidth) { m_fWidth = a_fWidth; }
    void SetLength(float a_fLength) { m_fLength = a_fLength; }
    std::uint8_t GetAlways() const { return m_uAlways; }
    std::uint8_t GetAlpha() const { return std::uint8_t(m_uColour >> 24); }

    float m_fWidth = 0.0f;
    float m_fLength = 0.0f;
    float m_fFadeHeight = 0.0f;
    float m_fMinimumScale = 0.0f;
    float m_fMaximumDistance = 0.0f;
    float m_fFadeDistance = 0.0f;
    std::uint32_t m_uColour = 0;
    float m_fColourRate = 0.0f;
    float m_fDirectionRate = 0.0f;
    std::uint8_t m_uPriorityList = 0;
    std::uint8_t m_uShape = 0;
    std::uint8_t m_uAlways = 0;
    std::uint8_t m_uSmoothDirection = 0;
};
