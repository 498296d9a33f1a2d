#pragma once

#include <cstdint>

class oISerializer;
struct oSInputPadStick;
struct oSInputPadState;

// A two-dimensional direction in the unit disc read from a pad stick or from
// eight keys (two per direction), so that gameplay code reads one value
// whatever the player uses. Up is a negative y. Owners embed it and save it
// with themselves (the stick flag and the eight keys; a loaded stick reads
// the first pad). Main thread only.
struct oSVirtualStickKeys
{
    // Pad sources: the tool pad (else the first pad), the first pad, none,
    // or the connected pad of slot 0-3.
    static constexpr int32_t SourceToolPad = -3;
    static constexpr int32_t SourceFirstPad = -2;
    static constexpr int32_t SourceNone = -1;

    // Keys Up, Down, Left, Right (no alternates), the left stick of the
    // first pad (or of the pad set's neutral state), pad source 1.
    oSVirtualStickKeys();
    // The same keys, then SetSource(a_bLeftStick, true, SourceFirstPad).
    explicit oSVirtualStickKeys(bool a_bLeftStick);

    // Stores the three values and resolves the stick now: the first pad's
    // (with a_bPreferFirstPad; else the tool pad's, then the first pad's),
    // or the neutral state's, left or right stick.
    void SetSource(bool a_bLeftStick, bool a_bPreferFirstPad, int32_t a_iSource);
    // The override when active; else the keys when one is held (opposite
    // keys cancel, a diagonal is shortened to unit length); else the stick.
    void GetValue(float& a_rfX, float& a_rfY) const;
    // The pad the source names now, or null (none, or an empty slot).
    const oSInputPadState* GetSourcePadState() const;
    // Its left or right stick, or null; the copying form gives (0, 0).
    const oSInputPadStick* GetSourceStick() const;
    void GetSourceStick(float& a_rfX, float& a_rfY) const;
    // For menus: a struck key gives its unit direction (up, down, left,
    // right, first match); else a stick push past 0.6 gives its direction
    // once, and nothing more until it is back inside 0.2.
    void GetFlickDirection(float& a_rfX, float& a_rfY);
    // The first pad's left stick, with the directional buttons and the arrow
    // keys taking over each axis they press.
    static void NavigationDirection(float& a_rfX, float& a_rfY);
    // The left-stick flag, then the keys up, down, left, right, up
    // alternate, down alternate, left alternate, right alternate (signed
    // 32-bit), unnamed. Loading reads the first pad.
    bool Serialize(oISerializer& a_rSerializer);

    const oSInputPadStick* m_pStick = nullptr;
    // Key codes (0: none): up, up alternate, down, down alternate, left,
    // left alternate, right, right alternate.
    uint32_t m_auKeys[8] = {59, 0, 60, 0, 61, 0, 62, 0};
    bool m_bOverride = false;
    float m_afOverride[2] = {};
    bool m_bFlickEngaged = false;
    bool m_bLeftStick = true;
    int32_t m_iPadSource = 1;
    bool m_bPreferFirstPad = true;
};
