#include "ParameterTable.h"
#include <iterator>

namespace
{
    //==============================================================================
    /** One run of consecutive layer-A parameters that share range, display type and
        kind of host numbering. */
    struct Row
    {
        int first, last;
        juce::StringArray names;   // one per parameter; an empty list means unnamed parameters
        int min, max, type;
        std::vector<int> groups;   // repeated over the run (the envelopes alternate groups)
        bool host;                 // the host sees every parameter of the run
        std::vector<int> nrpns;    // one per parameter; an empty list means none sends one
    };

    /** Every pattern numbered 1..count in turn, '#' standing for the number:
        series ({ "FM #", "AM #" }) gives "FM 1" .. "FM 4", "AM 1" .. "AM 4". */
    juce::StringArray series (std::initializer_list<const char*> patterns, int count = 4)
    {
        juce::StringArray result;

        for (auto* pattern : patterns)
            for (int n = 1; n <= count; ++n)
                result.add (juce::String (pattern).replace ("#", juce::String (n)));

        return result;
    }

    /** The four envelopes in table order: low-pass, amplifier, envelope 3, envelope 4. */
    juce::StringArray envelopes (const char* stage)
    {
        juce::StringArray result;

        for (auto* envelope : { "LPF ", "VCA ", "ENV3 ", "ENV4 " })
            result.add (juce::String (envelope) + stage);

        return result;
    }

    const std::vector<int> envelopeGroups { 3, 5, 9, 10 };

    std::vector<int> stride (int first, int step, int count)
    {
        std::vector<int> result;

        for (int k = 0; k < count; ++k)
            result.push_back (first + step * k);

        return result;
    }

    //==============================================================================
    // Layer A as the instrument lays it out. The NRPN numbers do not follow the
    // record order: each oscillator owns a block of 18 numbers, each LFO 10 and each
    // delay 8, but the record groups the parameters by kind across the four units.
    // The odd names ("LPF LFP Reson", "HPF freq", "Arp Clock Devide") are the
    // instrument's own and appear that way in hosts' automation lists.
    std::vector<Row> layerARows()
    {
        return {
            { 0, 3, series ({ "Pitch #" }), 0, 120, 13, { 1 }, true, { 0, 18, 36, 54 } },
            { 4, 7, series ({ "Fine #" }), 0, 100, 22, { 1 }, true, { 1, 19, 37, 55 } },
            { 8, 11, series ({ "Level #" }), 0, 127, 0, { 1 }, true, { 2, 20, 38, 56 } },
            { 12, 15, series ({ "Shape #" }), 0, 19, 14, { 1 }, true, { 3, 21, 39, 57 } },
            { 16, 23, series ({ "Wave L #", "Wave R #" }), 0, 11, 15, { 1 }, true, { 5, 23, 41, 59, 6, 24, 42, 60 } },
            { 24, 27, {}, 0, 1, 0, { 0 }, false, {} },
            { 28, 31, series ({ "Shape Mod #" }), 0, 127, 23, { 1 }, true, { 4, 22, 40, 58 } },
            { 32, 39, series ({ "FM #", "AM #" }), 0, 255, 0, { 1 }, true, { 7, 25, 43, 61, 8, 26, 44, 62 } },
            { 40, 40, { "Osc 1 Sub" }, 0, 127, 0, { 1 }, true, { 72 } },
            { 41, 43, {}, 0, 0, 0, { 0 }, false, {} },
            { 44, 51, series ({ "Slop #", "Glide #" }), 0, 127, 0, { 1 }, true, { 9, 27, 45, 63, 10, 28, 46, 64 } },
            { 52, 63, series ({ "Sync #", "Key On/Off #", "Note Reset #" }), 0, 1, 12, { 1 }, true,
              { 11, 29, 47, 65, 12, 30, 48, 66, 13, 31, 49, 67 } },
            // An unnamed byte that still answers to NRPN 77.
            { 64, 64, {}, 0, 0, 0, { 0 }, false, { 77 } },
            { 65, 71, {}, 0, 0, 0, { 0 }, false, {} },
            { 72, 72, { "Glide Mode" }, 0, 3, 9, { 1 }, true, { 73 } },
            { 73, 73, { "Glide On/Off" }, 0, 1, 12, { 1 }, true, { 74 } },
            { 74, 74, { "P. B. Range Up" }, 0, 12, 16, { 1 }, true, { 75 } },
            { 75, 75, { "P. B. Range Dn" }, 0, 24, 16, { 1 }, true, { 76 } },
            { 76, 80, { "Air", "Girth", "Hack", "Decimate", "Drive" }, 0, 127, 0, { 2 }, true, { 80, 81, 82, 83, 84 } },
            { 81, 84, {}, 0, 0, 0, { 0 }, false, {} },
            { 85, 85, { "LPF Freq" }, 0, 164, 0, { 3 }, true, { 90 } },
            { 86, 87, { "LPF LFP Reson", "LPF Key Amt" }, 0, 127, 0, { 3 }, true, { 91, 92 } },
            { 88, 88, { "LPF 4 Pole" }, 0, 1, 12, { 3 }, true, { 93 } },
            { 89, 91, { "HPF freq", "HPF Reson", "HPF Key Amt" }, 0, 127, 0, { 4 }, true, { 94, 95, 96 } },
            { 92, 93, { "Pan Spread", "Voice Volume" }, 0, 127, 0, { 5 }, true, { 100, 99 } },
            { 94, 94, { "FeedBk Amount" }, 0, 254, 21, { 6 }, true, { 97 } },
            { 95, 95, { "FeedBk Tune" }, 0, 48, 0, { 6 }, true, { 98 } },
            { 96, 99, series ({ "Dly # Time" }), 0, 255, 0, { 7 }, true, { 187, 195, 203, 211 } },
            { 100, 103, series ({ "Dly # Tm Sync" }), 0, 11, 8, { 7 }, true, { 188, 196, 204, 212 } },
            { 104, 111, series ({ "Dly # Amt", "Dly # Feedbk" }), 0, 127, 0, { 7 }, true,
              { 190, 198, 206, 214, 191, 199, 207, 215 } },
            { 112, 115, series ({ "Dly # Sync" }), 0, 1, 12, { 7 }, true, { 189, 197, 205, 213 } },
            { 116, 123, series ({ "Dly # LP Freq", "Dly # HP Freq" }), 0, 127, 0, { 7 }, true,
              { 192, 200, 208, 216, 193, 201, 209, 217 } },
            { 124, 127, series ({ "Dly # Filter" }), 0, 1, 24, { 7 }, true, { 194, 202, 210, 218 } },
            { 128, 131, series ({ "LFO # Freq" }), 0, 255, 0, { 8 }, true, { 147, 157, 167, 177 } },
            { 132, 135, series ({ "LFO # Freq Sync" }), 0, 15, 10, { 8 }, true, { 148, 158, 168, 178 } },
            { 136, 139, series ({ "LFO # Shape" }), 0, 7, 11, { 8 }, true, { 150, 160, 170, 180 } },
            { 140, 143, series ({ "LFO # Amount" }), 0, 127, 0, { 8 }, true, { 151, 161, 171, 181 } },
            { 144, 147, series ({ "LFO # Dest" }), 0, 104, 7, { 8 }, true, { 155, 165, 175, 185 } },
            { 148, 155, series ({ "LFO # Sync", "LFO # Note Rst" }), 0, 1, 12, { 8 }, true,
              { 149, 159, 169, 179, 154, 164, 174, 184 } },
            { 156, 163, series ({ "LFO # Slew", "LFO # Phase" }), 0, 127, 0, { 8 }, true,
              { 152, 162, 172, 182, 153, 163, 173, 183 } },
            // The delay pans were added late in the instrument's life: their NRPNs sit
            // far above the other delay numbers.
            { 164, 167, series ({ "Dly Pan #" }), 0, 127, 0, { 7 }, true, { 429, 430, 431, 432 } },
            // The amplifier's envelope amount is unipolar, the other three are bipolar.
            { 168, 168, { "LPF Env Amt 1" }, 0, 254, 21, { 3 }, true, { 114 } },
            { 169, 169, { "VCA Env Amt 2" }, 0, 127, 0, { 5 }, true, { 103 } },
            { 170, 170, { "ENV3 Env Amt 3" }, 0, 254, 21, { 9 }, true, { 125 } },
            { 171, 171, { "ENV4 Env Amt 4" }, 0, 254, 21, { 10 }, true, { 136 } },
            { 172, 175, { "LPF Vel Amt 1", "VCA Vel Amt 2", "ENV3 Vel Amt 3", "ENV4 Vel Amt 4" }, 0, 127, 0,
              envelopeGroups, true, { 115, 104, 126, 137 } },
            { 176, 179, envelopes ("Delay"), 0, 127, 0, envelopeGroups, true, { 116, 105, 127, 138 } },
            { 180, 183, envelopes ("Attack"), 0, 127, 0, envelopeGroups, true, { 117, 106, 128, 139 } },
            { 184, 187, envelopes ("Decay"), 0, 127, 0, envelopeGroups, true, { 118, 107, 129, 140 } },
            { 188, 191, envelopes ("Sustain"), 0, 127, 0, envelopeGroups, true, { 119, 108, 130, 141 } },
            { 192, 195, envelopes ("Release"), 0, 127, 0, envelopeGroups, true, { 120, 109, 131, 142 } },
            { 196, 197, { "ENV3 Destination", "ENV4 Destination" }, 0, 104, 7, { 9, 10 }, true, { 133, 144 } },
            { 198, 201, envelopes ("Repeat"), 0, 1, 12, envelopeGroups, true, { 121, 110, 132, 143 } },
            { 202, 205, series ({ "rfu" }), 0, 0, 0, { 0 }, false, {} },
            // Each modulation slot owns four NRPNs: source, amount, destination and one unused.
            { 206, 221, series ({ "Mod # Src" }, 16), 0, 27, 17, { 11 }, true, stride (219, 4, 16) },
            { 222, 237, series ({ "Mod # Amt" }, 16), 0, 254, 21, { 11 }, true, stride (220, 4, 16) },
            { 238, 253, series ({ "Mod # Dest" }, 16), 0, 104, 7, { 11 }, true, stride (221, 4, 16) },
            { 254, 254, { "Distor Amt" }, 0, 127, 0, { 12 }, true, { 101 } },
            { 255, 255, {}, 0, 0, 0, { 0 }, false, {} },
            { 256, 256, { "BPM" }, 30, 250, 6, { 14 }, true, { 296 } },
            { 257, 257, { "Unison ON" }, 0, 1, 12, { 13 }, true, { 283 } },
            { 258, 258, { "Unis Detune" }, 0, 127, 0, { 13 }, true, { 284 } },
            { 259, 259, { "Unis Mode" }, 0, 1, 20, { 13 }, true, { 285 } },
            { 260, 260, { "Unis Key Ass." }, 0, 5, 180, { 13 }, true, { 286 } },
            { 261, 293, {}, 0, 0, 0, { 0 }, false, {} },
            { 294, 294, { "Arp Mode" }, 0, 4, 2, { 14 }, true, { 290 } },
            { 295, 295, { "Arp Range" }, 0, 2, 3, { 14 }, true, { 291 } },
            { 296, 297, { "Arp On/Off", "Arp Auto Latch" }, 0, 1, 12, { 14 }, true, { 289, 294 } },
            { 298, 298, { "Arp Clock Devide" }, 0, 10, 5, { 14 }, true, { 292 } },
            { 299, 299, { "Arp Repeats" }, 0, 3, 4, { 14 }, true, { 293 } },
            { 300, 300, { "Arp Lock Notes" }, 0, 1, 12, { 14 }, true, { 295 } },
            { 301, 301, { "Lock Note Count" }, 0, 0, 0, { 0 }, false, {} },
            { 302, 305, {}, 0, 0, 0, { 0 }, false, {} },
            // The arpeggiator's step pattern travels only inside program dumps, yet the
            // host may automate it; -1 marks a rest step.
            { 306, 337, series ({ "ArpNote #" }, 32), -1, 127, 0, { 0 }, true, {} },
            { 338, 369, series ({ "ArpVel #" }, 32), 0, 127, 0, { 0 }, true, {} },
            // Text characters: 402..417 hold the program's name. The instrument answers
            // NRPN 511 for both of the last two bytes.
            { 370, 421, {}, 32, 120, 0, { 0 }, false, {} },
            { 422, 423, {}, 32, 120, 0, { 0 }, false, { 511, 511 } },
            // Split point and layer mode belong to the whole program, so only layer A's
            // copy reaches the host.
            { 424, 424, { "Split Point" }, 0, 120, 18, { 15 }, true, { 287 } },
            { 425, 425, { "A B Mode" }, 0, 2, 1, { 15 }, true, { 288 } },
            // 426 carries the program's library category.
            { 426, 511, {}, 0, 0, 0, { 0 }, false, {} },
        };
    }

    //==============================================================================
    struct Special
    {
        const char* name;
        int min, max, group;
    };

    const Special specials[] = {
        { "Program No.", 0, 791, 20 },
        { "Slider 1", 0, 127, 0 },
        { "Slider 2", 0, 127, 0 },
        { "Slider Press", 0, 127, 0 },
        { "SlidLatch 1", 0, 1, 0 },
        { "SlidLatch 2", 0, 1, 0 },
    };

    static_assert (std::size (specials) == ParameterTable::numSpecialParameters);

    juce::int16 at (const std::vector<juce::int16>& list, int i)
    {
        return i >= 0 && (size_t) i < list.size() ? list[(size_t) i] : juce::int16 (0);
    }
}

//==============================================================================
ParameterTable::ParameterTable()
{
    appendLayerA();
    appendSpecialNames();
    appendLayerB();
    appendSpecials();
    buildNrpnLists();
}

void ParameterTable::appendLayerA()
{
    for (const auto& row : layerARows())
    {
        jassert (row.first == (int) minimum.size());

        for (int i = row.first; i <= row.last; ++i)
        {
            const auto k = i - row.first;

            names.add (k < row.names.size() ? row.names[k] : juce::String());
            minimum.push_back ((juce::int16) row.min);
            maximum.push_back ((juce::int16) row.max);
            type.push_back ((juce::int16) row.type);
            group.push_back ((juce::int16) row.groups[(size_t) k % row.groups.size()]);
            layerANrpn.push_back ((juce::int16) ((size_t) k < row.nrpns.size() ? row.nrpns[(size_t) k] : -1));

            if (row.host)
            {
                hostIndex.push_back ((int) parameterList.size());
                parameterList.push_back (i);
            }
            else
            {
                hostIndex.push_back (noHostIndexLayerA);
            }
        }
    }

    jassert (minimum.size() == numLayerParameters && parameterList.size() == numLayerAHostParameters);
}

void ParameterTable::appendSpecialNames()
{
    for (const auto& s : specials)
        names.add (s.name);
}

void ParameterTable::appendLayerB()
{
    for (int i = 0; i < numLayerParameters; ++i)
    {
        minimum.push_back (minimum[(size_t) i]);
        maximum.push_back (maximum[(size_t) i]);
        type.push_back (type[(size_t) i]);
        group.push_back (group[(size_t) i]);

        // Split point (424) and layer mode (425) have host indices 308 and 309 in
        // layer A; their layer-B copies would collide with layer B's first two.
        const bool programWide = i == 424 || i == 425;
        hostIndex.push_back (programWide ? noHostIndexLayerB : hostIndex[(size_t) i] + layerBHostOffset);
    }

    for (int h = 0; h < numLayerBHostParameters; ++h)
        parameterList.push_back (parameterList[(size_t) h] + numLayerParameters);
}

void ParameterTable::appendSpecials()
{
    for (int k = 0; k < numSpecialParameters; ++k)
    {
        const auto& s = specials[k];
        minimum.push_back ((juce::int16) s.min);
        maximum.push_back ((juce::int16) s.max);
        type.push_back (0);
        group.push_back ((juce::int16) s.group);
        hostIndex.push_back (firstSpecialHostIndex + k);
        parameterList.push_back (firstSpecial + k);
    }

    jassert (hostIndex.size() == numParameters && parameterList.size() == numHostProgramParameters);
}

void ParameterTable::buildNrpnLists()
{
    // Filled in index order, so a number sent by two parameters leads back to the
    // later one (NRPN 511 -> 423).
    std::vector<juce::int16> layerAReverse (numLayerParameters, -1);

    for (int i = 0; i < numLayerParameters; ++i)
        if (const auto n = layerANrpn[(size_t) i]; n >= 0 && n < numLayerParameters)
            layerAReverse[(size_t) n] = (juce::int16) i;

    nrpn = layerANrpn;
    nrpnReverse = layerAReverse;

    for (int i = 0; i < numLayerParameters; ++i)
    {
        const auto n = layerANrpn[(size_t) i];
        const auto p = layerAReverse[(size_t) i];
        nrpn.push_back (n < 0 ? juce::int16 (-1) : (juce::int16) (n + numLayerParameters));
        nrpnReverse.push_back (p < 0 ? juce::int16 (-1) : (juce::int16) (p + numLayerParameters));
    }
}

//==============================================================================
juce::String ParameterTable::parameterName (int index) const
{
    if (index < 0 || index >= numParameters)
        return {};

    return names[index < numLayerParameters ? index : index - numLayerParameters];
}

juce::int16 ParameterTable::parameterMin (int index) const    { return at (minimum, index); }
juce::int16 ParameterTable::parameterMax (int index) const    { return at (maximum, index); }
juce::int16 ParameterTable::displayType (int index) const     { return at (type, index); }
juce::int16 ParameterTable::parameterGroup (int index) const  { return at (group, index); }

int ParameterTable::hostIndexOf (int index) const
{
    return inRange (index, hostIndex.size()) ? hostIndex[(size_t) index] : 0;
}

bool ParameterTable::isHostParameter (int index) const
{
    return inRange (index, hostIndex.size()) && hostIndex[(size_t) index] < numHostProgramParameters;
}

int ParameterTable::parameterOfHost (int h) const
{
    return inRange (h, parameterList.size()) ? parameterList[(size_t) h] : 0;
}

juce::uint16 ParameterTable::nrpnOf (int index) const
{
    return (juce::uint16) at (nrpn, index);
}

juce::uint16 ParameterTable::parameterOfNrpn (int n) const
{
    return (juce::uint16) at (nrpnReverse, n);
}
