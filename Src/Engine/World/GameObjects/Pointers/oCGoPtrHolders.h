#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>

class oIGoPtr;

// The game-object pointers that hold one game object: every pointer that
// takes the object as its target enters itself here and leaves when it
// drops it, so the object can make them all let go when it leaves its scene
// or is destroyed (ReleaseAll). A released pointer has no target any more,
// keeps its path and its linked mark (a later Resolve may find another
// object by that path) and its owner hears OnGoPtrUnlinked with reason Link,
// after the target is gone from the pointer. Its holder then behaves as with
// no target.
//
// A pointer is known by a number it was given when it entered, not by its
// address: vectors relocate their pointers as bytes, and a relocated pointer
// tells its entry its new address (oIGoPtr::OnRelocated).
//
// While ReleaseAll runs, and for good once Close ran, no pointer takes the
// object: a look-up that finds it finds nothing. So a release walk sees no
// entry added, and every entry it does not reach was removed by the pointer
// itself.
//
// Cost: an entry is a pointer and a number; taking a target appends one,
// dropping it searches the target's entries (an object has few holders).
// Main thread only, as the pointers.
class oCGoPtrHolders
{
public:
    oCGoPtrHolders() = default;
    // A copy of an object is held by no pointer.
    oCGoPtrHolders(const oCGoPtrHolders&) {}
    oCGoPtrHolders& operator=(const oCGoPtrHolders&) { return *this; }
    ~oCGoPtrHolders() = default;

    // --- For the pointers (oIGoPtr) ---------------------------------------
    // Enters the pointer; answers the number it is known by from now on
    // (never 0).
    std::uint32_t Add(oIGoPtr* a_pPointer);
    // The pointer with that number leaves; nothing for an unknown number.
    void Remove(std::uint32_t a_uToken);
    // The pointer with that number now lives at a_pPointer.
    void Moved(std::uint32_t a_uToken, oIGoPtr* a_pPointer);
    // Whether a pointer may take the object now.
    bool AcceptsLinks() const { return m_iReleasing == 0 && !m_bClosed; }

    // --- For the object -----------------------------------------------------
    // Every pointer that holds the object lets go of it, in the order they
    // took it; each owner hears it. A handler may drop, take (refused),
    // rebuild or destroy pointers and their owners, and destroy the object.
    // False when the object was destroyed meanwhile (touch nothing of it).
    [[nodiscard]] bool ReleaseAll();
    // From the object's destructor: no pointer takes it any more, then every
    // holder lets go (ReleaseAll).
    void Close();

    std::uint32_t Count() const { return m_lEntries.Size(); }
    // Dies with the object: for walks over several objects that release
    // their holders.
    const oCLifeAnchor& GetLifeAnchor() const { return m_oLife; }

private:
    struct oSEntry
    {
        oIGoPtr* m_pPointer;
        std::uint32_t m_uToken;
        bool operator==(const oSEntry& a_rOther) const { return m_uToken == a_rOther.m_uToken; }
    };

    oCTReentrantList<oSEntry> m_lEntries;
    std::uint32_t m_uLastToken = 0;
    std::int32_t m_iReleasing = 0;
    bool m_bClosed = false;
    oCLifeAnchor m_oLife;
};
