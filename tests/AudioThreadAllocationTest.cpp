// The audio thread allocates nothing in steady state: every allocation made
// while a thread is marked as the audio thread is counted.

#include "DeviceRig.h"
#include "host/TonvexAudioProcessor.h"
#include "PlayingHead.h"

#include <atomic>
#include <cstdlib>

// Every allocation goes through malloc (operator new and JUCE's heap blocks
// alike), so the executable puts its own malloc in front of the C library's.
// Sanitizer builds bring their own allocator: the test is skipped there.
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
 #define TONVEX_COUNTS_ALLOCATIONS 0
#else
 #define TONVEX_COUNTS_ALLOCATIONS 1
#endif

namespace
{
    thread_local bool countingThisThread = false;
    std::atomic<int> allocationsCounted { 0 };

    inline void countAllocation() noexcept
    {
        if (countingThisThread)
            allocationsCounted.fetch_add (1, std::memory_order_relaxed);
    }

    struct CountAllocations
    {
        CountAllocations()  { allocationsCounted = 0; countingThisThread = true; }
        ~CountAllocations() { countingThisThread = false; }
    };

}

#if TONVEX_COUNTS_ALLOCATIONS
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_calloc (size_t, size_t);

    void* malloc (size_t size)               { countAllocation(); return __libc_malloc (size); }
    void* realloc (void* p, size_t size)     { countAllocation(); return __libc_realloc (p, size); }
    void* calloc (size_t n, size_t size)     { countAllocation(); return __libc_calloc (n, size); }
}
#endif

TEST (AudioThread, ProcessBlockAllocatesNothingInSteadyState)
{
    if (! TONVEX_COUNTS_ALLOCATIONS)
        GTEST_SKIP() << "the sanitizer's allocator cannot be counted";

    {
        // The counter sees what it must see.
        CountAllocations scope;
        juce::MidiBuffer grows;
        grows.addEvent (juce::MidiMessage::noteOn (1, 1, (juce::uint8) 1), 0);
        ASSERT_GT (allocationsCounted.load(), 0);
    }

    DeviceRig::SimulatedRig rig;
    TonvexAudioProcessor processor { rig.service, rig.folder.path() };
    processor.getController().setClockOn (true);
    processor.setRateAndBufferSizeDetails (48000.0, 512);
    processor.prepareToPlay (48000.0, 512);

    PlayingHead head;
    processor.setPlayHead (&head);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (4096);

    auto runBlock = [&] (int block)
    {
        midi.clear();
        midi.addEvent (juce::MidiMessage::noteOn (1, 60 + block % 12, (juce::uint8) 100), 10);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60 + block % 12), 300);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, block & 0x7F), 400);
        head.ppq += 512.0 / 48000.0 * 2.0;

        processor.processBlock (audio, midi);
        processor.setParameter (processor.getController().getTable().hostIndexOf (85), (float) (block % 100) / 164.0f);
        processor.setParameter (631, (float) (block % 128) / 127.0f);
    };

    // Warm up: first uses of each path may reserve what they keep.
    for (int block = 0; block < 50; ++block)
    {
        runBlock (block);
        processor.getController().takeEvents();
    }

    int counted = 0;

    for (int block = 50; block < 250; ++block)
    {
        {
            CountAllocations scope;
            runBlock (block);
            counted += allocationsCounted;
        }

        // The editor would drain the events on the message thread.
        processor.getController().takeEvents();
    }

    EXPECT_EQ (counted, 0);
    processor.setPlayHead (nullptr);
}
