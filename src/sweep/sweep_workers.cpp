#include "sweep/sweep_workers.h"

#include <new>
#include <system_error>

namespace sweep {

BlockPipeline::BlockPipeline(const SweepPlan& plan, RowEvaluation evaluation,
                             const HitLines* hitLines, unsigned workerCount, std::size_t window,
                             std::size_t hitCapacity)
    : plan_(plan), evaluation_(evaluation), hitLines_(hitLines), slots_(window) {
    for (Slot& slot : slots_) slot.hits = HitBuffer(hitCapacity);
    threads_.reserve(workerCount);
    try {
        for (unsigned i = 0; i < workerCount; ++i) threads_.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
        // The system has no more threads to give: go on with those it gave.
    }
}

BlockPipeline::~BlockPipeline() { stop(); }

void BlockPipeline::stop() noexcept {
    {
        // Set under the lock, so a worker between testing stopping_ and starting to wait cannot
        // miss the wake-up and block the join.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    workQueued_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

void BlockPipeline::submit(const Block& block) {
    {
        std::lock_guard lock(mutex_);
        // With 4 slots, head_ 3 and inUse_ 2, the block goes to slot (3 + 2) % 4 = 1.
        Slot& slot = slots_[(head_ + inUse_) % slots_.size()];
        slot.block = block;
        slot.state = SlotState::queued;
        ++inUse_;
    }
    workQueued_.notify_one();
}

void BlockPipeline::releaseOldest() {
    std::lock_guard lock(mutex_);
    oldest().state = SlotState::free;
    head_ = (head_ + 1) % slots_.size();
    --inUse_;
}

// The queued block nearest the head of the window, so the listing waits as little as possible.
BlockPipeline::Slot* BlockPipeline::takeQueued() {
    for (std::size_t i = 0; i < inUse_; ++i) {
        Slot& slot = slots_[(head_ + i) % slots_.size()];
        if (slot.state == SlotState::queued) {
            slot.state = SlotState::running;
            return &slot;
        }
    }
    return nullptr;
}

// A block whose lines find no memory is left whole to the listing, which lists it hit by hit and
// so meets the shortage where the sweep reports it.
BlockOutcome BlockPipeline::evaluateWithLines(Slot& slot) noexcept {
    try {
        return evaluateBlockLines(plan_, evaluation_, slot.block, slot.hits, *hitLines_,
                                  slot.lines);
    } catch (const std::bad_alloc&) {
        slot.lines.text.clear();
        slot.lines.runs.clear();
        return {BlockOutcome::Stop::full, 0, 0, slot.block.start, slot.block.startIf};
    }
}

void BlockPipeline::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        Slot* slot = nullptr;
        while (!stopping_ && (slot = takeQueued()) == nullptr) workQueued_.wait(lock);
        if (stopping_) return;
        lock.unlock();
        slot->outcome = hitLines_ ? evaluateWithLines(*slot)
                                  : evaluateBlock(plan_, evaluation_, slot->block, slot->hits);
        lock.lock();
        slot->state = SlotState::done;
        const bool isOldest = slot == &oldest();
        lock.unlock();
        if (isOldest) blockDone_.notify_one();
        lock.lock();
    }
}

}  // namespace sweep
