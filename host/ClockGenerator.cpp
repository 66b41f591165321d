#include "host/ClockGenerator.h"

#include <cmath>

namespace
{
    //==============================================================================
    // transportFlags bits
    constexpr juce::uint8 loopStopSent = 1;
    constexpr juce::uint8 continuePending = 2;

    // Large enough for any real song position in samples, small enough to stay exact.
    constexpr double integerLimit = 9.0e15;

    juce::int64 toInt64 (double value)
    {
        return (juce::int64) juce::jlimit (-integerLimit, integerLimit, value);
    }

    double roundHalfUp (double value)
    {
        return std::floor (value + 0.5);
    }

    // Written out rather than left to the FPU's rounding mode, which a host may have changed.
    double roundHalfToEven (double value)
    {
        const auto below = std::floor (value);
        const auto fraction = value - below;

        if (fraction > 0.5)
            return below + 1.0;

        if (fraction < 0.5)
            return below;

        return std::fmod (below, 2.0) == 0.0 ? below : below + 1.0;
    }

    bool isUsableRate (double value)
    {
        return std::isfinite (value) && value > 0.0;
    }

    // The 16th note (song position unit) at or after a position in quarter notes.
    double sixteenthAtOrAfter (double ppq)
    {
        return std::ceil (ppq * 4.0);
    }
}

//==============================================================================
ClockGenerator::ClockGenerator()
    : clockMessage (juce::MidiMessage::midiClock()),
      continueMessage (juce::MidiMessage::midiContinue()),
      stopMessage (juce::MidiMessage::midiStop()),
      songPositionMessage (0xf2, 0, 0)
{
}

//==============================================================================
void ClockGenerator::process (const juce::AudioPlayHead::CurrentPositionInfo& position,
                              juce::MidiBuffer& buffer,
                              int numSamples,
                              double sampleRate)
{
    const auto bpm = position.bpm;
    const auto p0 = position.ppqPosition;
    const bool tempoUsable = isUsableRate (bpm) && isUsableRate (sampleRate);

    if (! std::isfinite (p0))
        return;

    const auto q = tempoUsable ? bpm / 60.0 / sampleRate : 0.0;
    const auto toleranceQuarters = tempoUsable ? sampleRate * tolerance * q : 0.0;
    const bool isOff = p0 < lastPpq - toleranceQuarters || p0 > lastPpq + toleranceQuarters;

    if (! (position.isPlaying || position.isRecording))
    {
        processStopped (p0, isOff, buffer);
        return;
    }

    // Without a tempo there is no clock grid to lock to.
    if (! tempoUsable)
        return;

    startOrJump (p0, isOff, buffer);

    const auto clockSamples = juce::jmax ((juce::int64) 1, toInt64 (roundHalfToEven (sampleRate * 60.0 / (bpm * 24.0))));
    const auto blockStart = toInt64 (roundHalfUp (60.0 / bpm * p0 * sampleRate));
    const bool loopActive = position.isLooping && position.ppqLoopEnd != position.ppqLoopStart;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto p = p0 + i * q;
        lastPpq = p;

        if (p >= startPpq)
        {
            if ((transportFlags & continuePending) != 0)
            {
                buffer.addEvent (continueMessage, i);
                transportFlags &= (juce::uint8) ~continuePending;
            }

            // The instrument is stopped just before the loop end so that the host's jump
            // back can restart it cleanly from a song position instead of running on.
            if (loopActive && (transportFlags & loopStopSent) == 0)
            {
                const auto toEnd = roundHalfUp (std::abs (position.ppqLoopEnd - lastPpq) * 60.0 / bpm * sampleRate);

                if (toEnd <= (double) clockSamples)
                {
                    buffer.addEvent (stopMessage, i);
                    transportFlags |= loopStopSent;
                }
            }
        }

        if (sendClock && (i + blockStart) % clockSamples == 0)
            buffer.addEvent (clockMessage, i);
    }

    wasPlaying = true;
}

//==============================================================================
void ClockGenerator::processStopped (double ppq, bool isOff, juce::MidiBuffer& buffer)
{
    if (wasPlaying || isOff)
    {
        buffer.addEvent (stopMessage, 0);
        addSongPosition (ppq, buffer);
    }

    lastPpq = ppq;
    transportFlags = continuePending;
    wasPlaying = false;
}

void ClockGenerator::startOrJump (double ppq, bool isOff, juce::MidiBuffer& buffer)
{
    if (! wasPlaying)
    {
        startPpq = sixteenthAtOrAfter (ppq) * 0.25;

        if (isOff)
            addSongPosition (ppq, buffer);

        return;
    }

    if (! isOff)
        return;

    // The host jumped while playing: a running instrument must stop before it can be
    // moved, and it continues from the next 16th note of the new position.
    startPpq = sixteenthAtOrAfter (ppq) * 0.25;

    if (transportFlags == 0)
        buffer.addEvent (stopMessage, 0);

    addSongPosition (ppq, buffer);
    transportFlags = continuePending;
}

void ClockGenerator::addSongPosition (double ppq, juce::MidiBuffer& buffer)
{
    const auto sixteenths = toInt64 (sixteenthAtOrAfter (ppq));

    songPositionMessage = juce::MidiMessage (0xf2, (int) (sixteenths & 0x7f), (int) ((sixteenths >> 7) & 0x7f));
    buffer.addEvent (songPositionMessage, 0);
}
