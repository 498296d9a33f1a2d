#pragma once

class oCGameScene;

// While a scene registers a level and runs its post-register pass, the
// game-object pointers of thousands of objects look names up in the same
// object arrays. For the length of such a pass the scene's look-ups go
// through a name index of each array searched, built on first use, instead
// of a walk over the array; outside a pass every look-up walks the array.
//
// The index answers exactly what the walk answers as long as no object is
// renamed during the pass; after a rename (oCGameObject counts them) a hit is
// checked against the object's current name and a miss walks the array, so
// a rename can only make the index find a later object of the name than the
// walk would. Objects added to or removed from the scene drop the indexes
// (oDropGoNameIndexes). Passes nest; only one scene has them at a time (a
// pass of another scene walks). The storage of a few indexes is kept from
// pass to pass. Main thread only.
class oCGoNameIndexPass
{
public:
    explicit oCGoNameIndexPass(const oCGameScene* a_pScene);
    ~oCGoNameIndexPass();
    oCGoNameIndexPass(const oCGoNameIndexPass&) = delete;
    oCGoNameIndexPass& operator=(const oCGoNameIndexPass&) = delete;

private:
    bool m_bOpened = false;
};

// The scene's object arrays changed: the indexes built so far are dropped.
void oDropGoNameIndexes(const oCGameScene* a_pScene);
