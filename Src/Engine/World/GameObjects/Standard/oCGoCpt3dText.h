#pragma once

#include "Common/Kernel/Math/oCBox3.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oCGoComponent.h"

#include <cstdint>

// A text that tells one listener when it changes.
struct oSGoTextHolder
{
    using oFnChanged = void (*)(void* a_pObject);

    // Stores the text, then calls the listener (when one is set).
    void SetText(const oCString& a_rsText);

    oCString m_sText;
    oFnChanged m_pfnChanged = nullptr;
    void* m_pObject = nullptr;
};

// A component that shows its text as a mesh in the 3D view (class
// 0x64544C6, version 1.4, no label of its own). When it starts it listens to
// its text holder and builds its text geometry; a change of the text
// rebuilds the geometry when there is one. Building the mesh is the text
// kinds' work: here building marks the geometry present and clearing marks
// it gone, and the kinds set the bounds of what they built.
class oCGoCpt3dText : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoCpt3dText);

public:
    static constexpr std::uint32_t ClassId = 0x64544C6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoCpt3dText() = default;
    oCGoCpt3dText(const oCGoCpt3dText&) = delete;

    // Installs OnTextChanged on the text holder, then builds the geometry.
    void GameStart() override;
    // The listener goes; the geometry is cleared.
    void GameStop() override;

    // The built text mesh's bounds; without text geometry the box of half
    // size 0.25 around the owner's position (the origin without owner).
    const oCBox3& GetLocalBounds(oCBox3& a_rOut) const;
    // The text holder's listener (a_pObject: the component): with text
    // geometry, clears and builds it again from the new text; without,
    // nothing.
    static void OnTextChanged(void* a_pObject);

    virtual void BuildTextGeometry();
    virtual void ClearTextGeometry();
    bool HasTextGeometry() const { return m_bHasGeometry; }

    oSGoTextHolder m_oText;
    oCBox3 m_b3TextBounds;
    std::uint32_t m_uBuilds = 0;

protected:
    bool m_bHasGeometry = false;
};
