#pragma once

#include <atomic>
#include <cstddef>
#include <memory>

//==============================================================================
/**
    A bounded queue of small values that any number of threads may push to and
    pop from without a lock and without allocating after construction.

    Each cell carries a sequence number that tells producers and consumers whose
    turn it is, so a push or pop only ever claims a cell with one compare-and-swap
    on a shared position. The capacity is rounded up to a power of two.
*/
template <typename T>
class LockFreeQueue
{
public:
    explicit LockFreeQueue (size_t minimumCapacity)
        : mask (roundUp (minimumCapacity) - 1), cells (new Cell[mask + 1])
    {
        for (size_t i = 0; i <= mask; ++i)
            cells[i].sequence.store (i, std::memory_order_relaxed);
    }

    /** Adds a value; false (and nothing added) when the queue is full. */
    bool push (const T& value) noexcept
    {
        auto position = tail.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) position;

            if (difference == 0)
            {
                if (tail.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    cell.value = value;
                    cell.sequence.store (position + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = tail.load (std::memory_order_relaxed);
            }
        }
    }

    /** Takes the oldest value; false when the queue is empty. */
    bool pop (T& value) noexcept
    {
        auto position = head.load (std::memory_order_relaxed);

        for (;;)
        {
            auto& cell = cells[position & mask];
            const auto sequence = cell.sequence.load (std::memory_order_acquire);
            const auto difference = (std::ptrdiff_t) sequence - (std::ptrdiff_t) (position + 1);

            if (difference == 0)
            {
                if (head.compare_exchange_weak (position, position + 1, std::memory_order_relaxed))
                {
                    value = cell.value;
                    cell.sequence.store (position + mask + 1, std::memory_order_release);
                    return true;
                }
            }
            else if (difference < 0)
            {
                return false;
            }
            else
            {
                position = head.load (std::memory_order_relaxed);
            }
        }
    }

    /** Calls f (const T&) for every value queued, oldest first, removing each. */
    template <typename Function>
    void drain (Function&& f)
    {
        T value;

        while (pop (value))
            f (static_cast<const T&> (value));
    }

    /** True when the oldest value is ready to be popped (exact only while nobody pops meanwhile). */
    bool hasWaiting() const noexcept
    {
        const auto position = head.load (std::memory_order_acquire);
        return cells[position & mask].sequence.load (std::memory_order_acquire) == position + 1;
    }

    /** The number of values the queue holds at most. */
    size_t capacity() const noexcept { return mask + 1; }

private:
    struct Cell
    {
        std::atomic<size_t> sequence { 0 };
        T value {};
    };

    static size_t roundUp (size_t n) noexcept
    {
        size_t size = 2;

        while (size < n)
            size <<= 1;

        return size;
    }

    const size_t mask;
    std::unique_ptr<Cell[]> cells;
    alignas (64) std::atomic<size_t> tail { 0 };
    alignas (64) std::atomic<size_t> head { 0 };

    LockFreeQueue (const LockFreeQueue&) = delete;
    LockFreeQueue& operator= (const LockFreeQueue&) = delete;
};
