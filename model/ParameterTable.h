#pragma once

#include <juce_core/juce_core.h>
#include <vector>

//==============================================================================
/**
    The fixed table of the instrument's program parameters: name, range, display
    type, editor group, host parameter number and NRPN number of each one.

    A parameter index is also the byte position in the 1024-byte program record:
    0..511 are layer A, 512..1023 their layer-B twins, and 1024..1029 six values
    kept outside the record (program number, touch sliders and their latches)
    that the host still sees as parameters.

    The table is built once in the constructor and never changes afterwards.
    Every lookup outside its list yields 0 (or the empty text).
*/
class ParameterTable
{
public:
    //==============================================================================
    static constexpr int numLayerParameters = 512;
    static constexpr int numProgramParameters = 1024;
    static constexpr int numParameters = 1030;
    static constexpr int numSpecialParameters = numParameters - numProgramParameters;

    static constexpr int firstSpecial = 1024;
    static constexpr int programNumberIndex = 1024;
    static constexpr int slider1Index = 1025;
    static constexpr int slider2Index = 1026;
    static constexpr int sliderPressureIndex = 1027;
    static constexpr int sliderLatch1Index = 1028;
    static constexpr int sliderLatch2Index = 1029;

    /** Host indices 0..623 are program-side parameters (layer A, layer B, the six extras). */
    static constexpr int numHostProgramParameters = 624;
    static constexpr int numLayerAHostParameters = 310;
    /** Layer B offers the twins of host indices 0..307 only: split point and layer mode exist once. */
    static constexpr int numLayerBHostParameters = 308;
    static constexpr int layerBHostOffset = 310;
    static constexpr int firstSpecialHostIndex = 618;
    /** Raw host-index codes of parameters the host does not see. */
    static constexpr int noHostIndexLayerA = 2000;
    static constexpr int noHostIndexLayerB = 2310;

    static constexpr int numNrpns = 1024;
    static constexpr juce::uint16 noNrpn = 0xffff;
    static constexpr juce::uint16 noParameter = 0xffff;

    //==============================================================================
    /** Builds every list of the table. */
    ParameterTable();

    //==============================================================================
    /** The parameter's name; a layer-B parameter has the name of its layer-A twin. */
    juce::String parameterName (int index) const;

    /** The smallest value of the parameter (informative only). */
    juce::int16 parameterMin (int index) const;

    /** The largest value; also the scale of the host's normalised value. */
    juce::int16 parameterMax (int index) const;

    /** The display type that selects how a value of the parameter is shown as text. */
    juce::int16 displayType (int index) const;

    /** The id of the editor group that shows the parameter, 0 for none. */
    juce::int16 parameterGroup (int index) const;

    /** The host index, or 2000 / 2310 (anything >= 624) for a parameter the host does not see. */
    int hostIndexOf (int index) const;

    /** True when the parameter is one of the host's 624 program-side parameters. */
    bool isHostParameter (int index) const;

    /** The parameter index behind host index 0..623. */
    int parameterOfHost (int hostIndex) const;

    /** The NRPN number of program parameter 0..1023, or noNrpn (65535) when it sends none. */
    juce::uint16 nrpnOf (int index) const;

    /** The program parameter a received NRPN 0..1023 selects, or noParameter (65535). */
    juce::uint16 parameterOfNrpn (int nrpn) const;

private:
    //==============================================================================
    void appendLayerA();
    void appendSpecialNames();
    void appendLayerB();
    void appendSpecials();
    void buildNrpnLists();

    static bool inRange (int i, size_t size) noexcept { return i >= 0 && (size_t) i < size; }

    juce::StringArray names;
    std::vector<juce::int16> minimum, maximum, type, group;
    std::vector<int> hostIndex, parameterList;
    std::vector<juce::int16> layerANrpn, nrpn, nrpnReverse;

    JUCE_LEAK_DETECTOR (ParameterTable)
};
