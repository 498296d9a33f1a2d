#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>

class oCPlatformFolderWatch;

// One watched folder tree.
struct oSFolderWatch
{
    oCString Path;                    // the folder as passed to Add
    uint8_t Active = 0;               // set when the watch was started
    oCPlatformFolderWatch* Handle = nullptr; // null when not watching

    oSFolderWatch() = default;
    oSFolderWatch(const oSFolderWatch&) = delete;
    oSFolderWatch& operator=(const oSFolderWatch&) = delete;
    ~oSFolderWatch() { Stop(); }

    // Watches the folder tree for written files; false when it cannot be watched.
    bool Start();
    void Stop();
    // True when a file of the tree was written since the last poll; re-arms.
    bool Poll();
};

// A set of watched folder trees, polled without blocking. With Debounce a
// burst of changes is reported once, 250 ms (engine clock) after the last
// change seen.
struct oSFolderWatchSet
{
    oCTVector<oSFolderWatch*> Watches; // owned
    uint8_t Debounce = 0;
    int64_t Deadline = 0; // engine-clock microseconds; 0 when no report is pending

    oSFolderWatchSet() = default;
    oSFolderWatchSet(const oSFolderWatchSet&) = delete;
    oSFolderWatchSet& operator=(const oSFolderWatchSet&) = delete;
    ~oSFolderWatchSet() { Clear(); }

    // The watch of that path (compared without regard to case), or a new one.
    // A new watch joins the set even when watching fails; it then never
    // reports a change.
    oSFolderWatch* Add(oSStringRef a_Path);
    // Stops and frees the watch of that path.
    void Remove(oSStringRef a_Path);
    // Without Debounce: whether any watch saw a change. With Debounce: true
    // once a pending report's deadline has passed; a change seen sets the
    // deadline to now + 250,000 microseconds and answers false.
    bool Poll();
    // Stops and frees every watch.
    void Clear();
};
