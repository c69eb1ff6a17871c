// Worker threads that evaluate blocks of the sweep ahead of the listing: a fixed window of
// blocks in visiting order, each with a hit buffer of fixed size, handed back oldest first.
// Workers never list anything; with the window full they sleep until the oldest block is taken.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "sweep/sweep_blocks.h"

namespace sweep {

class BlockPipeline {
public:
    // Starts up to `workerCount` threads (fewer if the system refuses more; see workerCount()).
    // With `hitLines`, workers also make the lines of the hits they find.
    BlockPipeline(const SweepPlan& plan, RowEvaluation evaluation, const HitLines* hitLines,
                  unsigned workerCount, std::size_t window, std::size_t hitCapacity);
    // Stops the workers, letting each finish the block in hand, and joins them.
    ~BlockPipeline();
    BlockPipeline(const BlockPipeline&) = delete;
    BlockPipeline& operator=(const BlockPipeline&) = delete;

    // Everything but the constructor and the destructor is called by the thread that lists, and
    // by it only.
    unsigned workerCount() const { return static_cast<unsigned>(threads_.size()); }
    bool hasRoom() const { return inUse_ < slots_.size(); }
    bool empty() const { return inUse_ == 0; }

    // Queues `block` after every block already in the window; needs hasRoom().
    void submit(const Block& block);

    // The oldest block with its outcome and hits, valid until releaseOldest(): no worker touches
    // a slot marked done again before it is freed and queued anew.
    struct Evaluated {
        const Block& block;
        const BlockOutcome& outcome;
        HeldHits hits;
        const BlockLines* lines;  // the hits' lines, with hitLines; then `hits` is not read
    };

    // Waits until the oldest block is evaluated, calling `whileWaiting(its block)` every
    // `checkInterval` meanwhile, without the lock held; whileWaiting may throw. The timeout is
    // what lets a termination signal end the run, and the screen follow a resized terminal,
    // while a block is still being evaluated: without it the wait would last the whole block.
    template <class WhileWaiting>
    Evaluated waitForOldest(WhileWaiting whileWaiting);

    // Frees the oldest block's place for a new one.
    void releaseOldest();

    static constexpr std::chrono::milliseconds checkInterval{20};

private:
    enum class SlotState { free, queued, running, done };
    // `block` is written by the listing thread while the slot is free, under the lock; a worker
    // reads it, and writes `outcome` and `hits`, while the slot is running, without the lock;
    // the listing thread reads those once it has seen the slot done under the lock. `state`
    // changes only under the lock.
    struct Slot {
        Block block{};
        BlockOutcome outcome{};
        HitBuffer hits;
        BlockLines lines;
        SlotState state = SlotState::free;
    };

    Slot& oldest() { return slots_[head_]; }
    bool oldestDone() const { return slots_[head_].state == SlotState::done; }
    Slot* takeQueued();
    BlockOutcome evaluateWithLines(Slot& slot) noexcept;
    void work();
    void stop() noexcept;

    const SweepPlan& plan_;
    RowEvaluation evaluation_;
    const HitLines* hitLines_;
    std::vector<Slot> slots_;
    // Written only by the listing thread, under the lock; so it reads them without the lock,
    // and workers read them with it.
    std::size_t head_ = 0;   // the oldest block's slot
    std::size_t inUse_ = 0;  // slots from head_ on holding a block
    std::mutex mutex_;
    std::condition_variable workQueued_;
    std::condition_variable blockDone_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

template <class WhileWaiting>
BlockPipeline::Evaluated BlockPipeline::waitForOldest(WhileWaiting whileWaiting) {
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            if (blockDone_.wait_for(lock, checkInterval, [this] { return oldestDone(); })) break;
        }
        whileWaiting(oldest().block);
    }
    Slot& slot = oldest();
    return {slot.block, slot.outcome, heldHits(slot.hits, slot.outcome),
            hitLines_ ? &slot.lines : nullptr};
}

}  // namespace sweep
