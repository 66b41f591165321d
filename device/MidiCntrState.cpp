#include "MidiCntrState.h"

MidiCntrState::MidiCntrState() = default;
MidiCntrState::~MidiCntrState() = default;

void MidiCntrState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage&) {}
