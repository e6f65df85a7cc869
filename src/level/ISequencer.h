#pragma once

#include <queue>

namespace tako {

// A queue of sequence items that runs them one at a time; while locked, processing does nothing.
template <class TItem>
class ISequencer {
public:
    virtual ~ISequencer() = default;

    virtual bool Lock() const = 0;
    virtual void SetLock(bool lock) = 0;
    virtual std::queue<TItem>& SequenceQueue() = 0;
    virtual void SetSequenceQueue(std::queue<TItem> queue) = 0;
    // Runs the first item when the queue is not empty and not locked.
    virtual void ProcessSequenceQueue() = 0;
};

}  // namespace tako
