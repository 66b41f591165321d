/*
 * Turns raw program parameter values into the texts the instrument shows, choosing a text table or
 * a formula by parameter type. Most types index a fixed array through pick, which yields an empty
 * string for any value past the array, so an unknown value shows blank. The modulation destination
 * list and the category list are also built here; the destination list goes through displayText,
 * so its entries match what displayText shows for the same value. Static asserts tie the
 * destination and category array lengths to the counts declared in ParDes.
 */
#include "ParDes.h"
#include <iterator>

namespace
{
    //==============================================================================
    template <size_t N>
    juce::String pick (const char* const (&texts)[N], int value)
    {
        // N is deduced from the array, so adding a text widens the accepted range with no other
        // change; negative values are rejected before the size_t cast.
        return value >= 0 && (size_t) value < N ? juce::String (texts[value]) : juce::String();
    }

    const char* const layerModes[] = { "Normal", "Split A|B", "Stack A+B" };

    const char* const arpModes[] = { "Up", "Down", "Up + Down", "Assign", "Random" };

    const char* const arpRanges[] = { "1 Octave", "2 Octaves", "3 Octaves" };

    // The arpeggiator's range ends at 10 ("1/32"); 11..13 still have texts for
    // values that arrive from elsewhere.
    const char* const clockDivisions[] = { "Half Note", "Quarter Note", "1/8", "1/8 Half Swing", "1/8 Full Swing",
                                           "1/8 Triplet", "1/16", "1/16 Half Swing", "1/16 Full Swing",
                                           "1/16 Triplet", "1/32", "32nd N", "32nd N T", "64th N T" };

    const char* const delaySyncs[] = { "64th", "32nd", "32nd.", "16th", "16th.", "8th",
                                       "8th.", "1/4", "Dotted 1/4.", "1/2", "1/2.", "Whole" };

    const char* const glideModes[] = { "FixRate", "FixRate A", "FixTime", "FixTime A" };

    // "8th " keeps the trailing space the instrument shows.
    const char* const lfoSyncs[] = { "32nd Trip", "32nd", "16th Trip", "16th", "8th Trip", "8th ",
                                     "Qrtr Trip", "1 Qrtr", "Qrtr Dot", "1/2 Note", "3 Qrtr", "4 Qrtr",
                                     "6 Qrtr", "8 Qrtr", "16 Qrtr", "32 Qrtr" };

    const char* const lfoShapes[] = { "Triangle", "Rev. Sawtooth", "Sawtooth", "Square",
                                      "Pulse 1", "Pulse 2", "Pulse 3", "Random" };

    const char* const onOffWords[] = { "OFF", "ON" };

    const char* const noteNames[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

    const char* const oscillatorShapes[] = { "Off", "Sawtooth", "Pulse", "Triangle", "Sine", "Tines", "Mellow",
                                             "Church", "Muted", "Nasal", "Boing", "Gothic", "Ahhh", "Shrill",
                                             "Ohhhh", "Buzzzz", "Meh", "Red Noise", "White Noise", "Violet Noise" };

    // The character waves are the oscillator shapes from "Tines" to "Meh".
    const char* const characterWaves[] = { "Tines", "Mellow", "Church", "Muted", "Nasal", "Boing",
                                           "Gothic", "Ahhh", "Shrill", "Ohhhh", "Buzzzz", "Meh" };

    const char* const modSources[] = { "Off", "Osc 1", "Osc 2", "Osc 3", "Osc 4", "LFO 1", "LFO 2",
                                       "LFO 3", "LFO 4", "Lowpass Env", "VCA Env", "Env 3", "Env 4",
                                       "Pitchbend", "Mod Wheel", "Slider 1 Pos.", "Slider 2 Pos.",
                                       "Slider 1 Press.", "Slider 2 Press.", "Aftertouch", "CC#2 Breath",
                                       "CC#2 Foot Pedal", "CC#2 Expression", "Velocity", "Note Number",
                                       "Random", "DC", "Audio Out" };

    // Destinations 0..88; 89..104 are the sixteen modulation slots' amounts.
    const char* const modDestinations[] = {
        "Off",
        "Osc 1 Freq", "Osc 2 Freq", "Osc 3 Freq", "Osc 4 Freq", "Osc All Freq",
        "Osc 1 Level", "Osc 2 Level", "Osc 3 Level", "Osc 4 Level",
        "Osc 1 Shape Mod", "Osc 2 Shape Mod", "Osc 3 Shape Mod", "Osc 4 Shape Mod", "Osc All Shape Mod",
        "Sub Osc Level",
        "Osc 1 FM", "Osc 2 FM", "Osc 3 FM", "Osc 4 FM", "Osc All FM",
        "Osc 1 AM", "Osc 2 AM", "Osc 3 AM", "Osc 4 AM", "Osc All AM",
        "Osc 1 Slop", "Osc 2 Slop", "Osc 3 Slop", "Osc 4 Slop", "Osc All Slop",
        "Air", "Girth", "Hack", "Decimate", "Drive",
        "LPF Cutoff", "LPF Resonance", "HPF Cutoff", "HPF Resonance",
        "VCA", "Pan", "Pan Spread", "Feedback Amount", "Feedback Tuning",
        "Delay 1 Amount", "Delay 2 Amount", "Delay 3 Amount", "Delay 4 Amount",
        "Delay 1 Time", "Delay 2 Time", "Delay 3 Time", "Delay 4 Time", "Delay All Time",
        "Delay 1 Feedback", "Delay 2 Feedback", "Delay 3 Feedback", "Delay 4 Feedback",
        "Delay 1 Pan", "Delay 2 Pan", "Delay 3 Pan", "Delay 4 Pan",
        "LFO 1 Freq", "LFO 2 Freq", "LFO 3 Freq", "LFO 4 Freq",
        "LFO 1 Amount", "LFO 2 Amount", "LFO 3 Amount", "LFO 4 Amount",
        "LPF Env Amount", "Amp Env Amount", "Env 3 Amount", "Env 4 Amount",
        "LPF Env Attack", "Amp Env Attack", "Env 3 Attack", "Env 4 Attack", "All Env Attack",
        "LPF Env Decay", "Amp Env Decay", "Env 3 Decay", "Env 4 Decay", "All Env Decay",
        "LPF Env Release", "Amp Env Release", "Env 3 Release", "Env 4 Release", "All Env Release"
    };

    // The count of named destinations, 89, is where the generated slot-amount entries begin.
    constexpr int firstSlotAmount = (int) std::size (modDestinations);
    constexpr int numModSlots = 16;

    // Keeps the named list plus sixteen slot amounts equal to the ParDes destination count, so
    // adding or dropping a name fails to compile until the count is changed too.
    static_assert (firstSlotAmount + numModSlots == ParDes::numModulationDestinations);

    const char* const unisonModes[] = { "1 Voice", "All Voices" };

    const char* const delayFilterModes[] = { "Lowpass", "Highpass" };

    const char* const unisonKeyAssigns[] = { "Low Note", "Low Retrig", "High Note",
                                             "High Retrig", "Last Note", "Last Retrig" };

    const char* const categories[] = { "- Not Assigned -", "Keys", "Organs", "Strings", "Soft Lead",
                                       "Bright Lead", "Res Lead", "Sync", "Soft Bass", "Bright Bass",
                                       "Res Bass", "Sub Bass", "Brass", "Instruments", "Evolution",
                                       "Motion", "Synth", "Vox", "Bells", "Harmonics", "Sequence",
                                       "Percussion", "Noise", "Sound FX", "Pads", "Arpeggiator" };

    // A category added to or dropped from the table fails to compile until numCategories matches.
    static_assert (std::size (categories) == ParDes::numCategories);

    //==============================================================================
    juce::String noteText (int v)
    {
        // The octave is v / 12 with no shift, so 60 gives "C5" and 36 gives "C3"; displayText
        // masks values to 0..255, and v % 12 always indexes the 12 names.
        return juce::String (noteNames[v % 12]) + juce::String (v / 12);
    }

    juce::String modDestinationText (int v)
    {
        // Values 89..104 become slot amounts: 89 is "Mod 1 Amount" and 104 is "Mod 16 Amount".
        if (v >= firstSlotAmount && v < firstSlotAmount + numModSlots)
            return "Mod " + juce::String (v - firstSlotAmount + 1) + " Amount";

        // Values below 89 take the named list; from 105 up pick yields an empty string.
        return pick (modDestinations, v);
    }

    // The instrument says "1 Semitones" and switches to octave words only at 12 and 24.
    juce::String pitchBendText (int v)
    {
        if (v == 0)    return "OFF";
        if (v == 12)   return "1 Octave";
        if (v == 24)   return "2 Octaves";
        // Values 13 to 23 get the plain wording, e.g. 13 gives "13 Semitones"; anything above 24
        // reaches the empty return.
        if (v < 24)    return juce::String (v) + " Semitones";
        return {};
    }
}

//==============================================================================
juce::String ParDes::displayText (int type, int value)
{
    // Only the low byte is used: 300 reads as 44 and -1 as 255, so every table lookup gets 0..255.
    const int v = value & 0xff;

    switch (type)
    {
        case plainNumber:       return juce::String (v);
        case layerMode:         return pick (layerModes, v);
        case arpMode:           return pick (arpModes, v);
        case arpRange:          return pick (arpRanges, v);
        // Repeats show 0 to 3; higher values show blank.
        case arpRepeats:        return v <= 3 ? juce::String (v) : juce::String();
        case arpClockDivide:    return pick (clockDivisions, v);
        case tempo:             return juce::String (v) + " bpm";
        case modDestination:    return modDestinationText (v);
        case delayTimeSync:     return pick (delaySyncs, v);
        case glideMode:         return pick (glideModes, v);
        case lfoFrequencySync:  return pick (lfoSyncs, v);
        case lfoShape:          return pick (lfoShapes, v);
        case onOff:             return pick (onOffWords, v);
        // Split points are named the same way as notes.
        case noteName:
        case splitNoteName:     return noteText (v);
        case oscillatorShape:   return pick (oscillatorShapes, v);
        case characterWave:     return pick (characterWaves, v);
        case pitchBendRange:    return pitchBendText (v);
        case modSource:         return pick (modSources, v);
        case unisonMode:        return pick (unisonModes, v);
        // Offset types centre on a midpoint: signed127 shows 0 as -127 and 254 as 127, and
        // signed64 shows 64 as 0.
        case signed127:         return juce::String (v - 127);
        case signed50:          return juce::String (v - 50);
        case signed64:          return juce::String (v - 64);
        case delayFilterMode:   return pick (delayFilterModes, v);
        case unisonKeyAssign:   return pick (unisonKeyAssigns, v);
        // Unknown types show an empty string.
        default:                return {};
    }
}

juce::String ParDes::categoryName (int category)
{
    // Out-of-range categories, negative ones included, give an empty name.
    return pick (categories, category);
}

juce::StringArray ParDes::modulationDestinations()
{
    juce::StringArray result;

    // Index v in the result is the text for destination value v, so a menu can use the index as
    // the value.
    for (int v = 0; v < numModulationDestinations; ++v)
        result.add (displayText (modDestination, v));

    return result;
}

juce::StringArray ParDes::categoryNames()
{
    // The static assert on the table guarantees there are numCategories entries to copy.
    return juce::StringArray (categories, numCategories);
}
