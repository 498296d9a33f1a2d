#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstdint>

class oCUINavigable;

// A zone of navigable elements: their list, in the order added, and the
// current element, which holds the navigation focus. The elements are
// borrowed; an element leaves its zone when it is destroyed. Main thread
// only.
class oCUINavigableZone : public oCUIWindow
{
public:
    oCUINavigableZone() = default;
    ~oCUINavigableZone() override;

    void Draw(oIUIDrawer&) override {}

    // Appends the element (taking it from a zone it was in); the first one
    // becomes current. Null or an element already here: nothing.
    void AddElement(oCUINavigable* a_pElement);
    // Takes the element out, and any neighbour link to it; when it was
    // current the zone has no current element.
    void RemoveElement(oCUINavigable* a_pElement);
    const oCTVector<oCUINavigable*>& GetElements() const { return m_vpElements; }
    oCUINavigable* GetCurrent() const { return m_pCurrent; }

    // The element after (before) the current one in the list.
    bool CanFocusNext() const;
    bool CanFocusPrevious() const;
    bool FocusNext();
    bool FocusPrevious();
    // Makes the element current; false, nothing changed, when it is not an
    // element of this zone. Immediate is kept for the look of the change,
    // which this zone does not animate.
    bool FocusElement(oCUINavigable* a_pElement, bool a_bImmediate);
    // Resolves each element's four neighbours from the names of its links:
    // the first element of the zone whose window name is the name; an empty
    // or unknown name clears that neighbour.
    void RefreshLinks();

private:
    std::uint32_t IndexOf(const oCUINavigable* a_pElement) const;

    oCTVector<oCUINavigable*> m_vpElements;
    oCUINavigable* m_pCurrent = nullptr;
};
