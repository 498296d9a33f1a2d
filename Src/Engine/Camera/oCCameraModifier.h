#pragma once

#include <cstdint>

class oCCamera;

// One contribution to the frame camera, kept in a scene's camera context
// list by whoever owns it (the context never owns or deletes a modifier).
// The context moves the blend progress towards the blend duration while the
// modifier is enabled and back towards 0 while it is not; the modifier then
// weighs intensity x progress / duration (a duration of 1e-7 or less counts
// as a cut: full intensity while enabled, nothing while not). The blend
// kind is the owner's choice of curve; every kind blends linearly here.
//
// Owners set the values the kind carries every frame; the context blends
// the modifiers into the camera in list order, each over what the ones
// before it left. A listed modifier knows its list: one destroyed while
// listed leaves it (so an owner that goes leaves nothing dangling behind),
// and a list that goes first forgets its modifiers. A copy is not listed.
// Main thread only.
class oCCameraModifier
{
public:
    // Durations at or below it are cuts.
    static constexpr float CutDuration = 1e-7f;

    // The list holding a modifier: {list, its removal}.
    struct oSListLink
    {
        void* m_pList = nullptr;
        void (*m_pfnRemove)(void* a_pList, oCCameraModifier& a_rModifier) = nullptr;
    };

    oCCameraModifier() = default;
    oCCameraModifier(const oCCameraModifier& a_rOther) { CopyValues(a_rOther); }
    oCCameraModifier& operator=(const oCCameraModifier& a_rOther)
    {
        CopyValues(a_rOther);
        return *this;
    }
    // Leaves its list.
    virtual ~oCCameraModifier();

    // The lists' side: set when listed, cleared when taken out.
    void SetListLink(const oSListLink& a_rLink) { m_oLink = a_rLink; }
    const oSListLink& GetListLink() const { return m_oLink; }
    bool IsListed() const { return m_oLink.m_pList != nullptr; }

    // The progress one frame of a_fDelta seconds later (a negative or
    // non-finite delta counts as 0).
    void Advance(float a_fDelta);
    // progress / duration in [0, 1] (for a cut: 1 while enabled, else 0).
    float GetBlendFactor() const;
    // intensity x the blend factor, in [0, intensity]; 0 for a non-finite
    // result.
    float GetWeight() const;
    // A new duration with the progress scaled to keep the blend factor, so
    // that a blend out over another time than the blend in starts where the
    // blend in was and takes its own time.
    void SetBlendDuration(float a_fDuration);
    // The modifier's values blended into the camera by the weight (0 leaves
    // it as it is, 1 puts the values).
    virtual void Apply(oCCamera& a_rCamera, float a_fWeight) const = 0;

    bool m_bEnabled = false;
    float m_fIntensity = 1.0f;
    bool m_bBlendingOut = false;
    float m_fBlendProgress = 0.0f; // seconds
    std::int32_t m_iBlendKind = 0;
    float m_fBlendDuration = 0.0f; // seconds

private:
    void CopyValues(const oCCameraModifier& a_rOther)
    {
        m_bEnabled = a_rOther.m_bEnabled;
        m_fIntensity = a_rOther.m_fIntensity;
        m_bBlendingOut = a_rOther.m_bBlendingOut;
        m_fBlendProgress = a_rOther.m_fBlendProgress;
        m_iBlendKind = a_rOther.m_iBlendKind;
        m_fBlendDuration = a_rOther.m_fBlendDuration;
    }

    oSListLink m_oLink;
};
