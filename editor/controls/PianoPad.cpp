#include "PianoPad.h"
#include "device/MidiCntrState.h"

namespace
{
    // Within an octave: which keys are black, and where a black key starts (pixels at
    // scale 1 from the start of the octave, which is 7 white keys = 175 pixels wide).
    constexpr bool isBlack[12] = { false, true, false, true, false, false, true, false, true, false, true, false };
    constexpr int blackOffset[12] = { 0, 15, 0, 44, 0, 0, 90, 0, 116, 0, 142, 0 };
}

PianoPad::PianoPad (MidiCntrState& c) : controller (c)
{
    setOpaque (true);
    juce::Array<PianoKey*> list;

    for (int i = 0; i < numKeys; ++i)
        list.add (keys.add (new PianoKey (controller, i, isBlack[i % 12] ? PianoKey::black : PianoKey::white)));

    // Black keys lie above the white ones, the overlay above them all.
    for (auto* key : keys)
        if (key->getKind() == PianoKey::white)
            addAndMakeVisible (key);

    for (auto* key : keys)
        if (key->getKind() == PianoKey::black)
            addAndMakeVisible (key);

    overlay = std::make_unique<KeyOverlay> (list);
    addAndMakeVisible (*overlay);
}

void PianoPad::layoutKeys (float s)
{
    scale = s;
    const int d = (int) (25.0f * s), e = (int) (152.0f * s);
    int whites = 0;

    for (auto* key : keys)
        whites += key->getKind() == PianoKey::white ? 1 : 0;

    // The bottom pixel row of the white keys falls outside the pad.
    setBounds ((int) (232.0f * s), (int) (20.0f * s), whites * d, (int) (151.0f * s));

    int x = 0;

    for (auto* key : keys)
        if (key->getKind() == PianoKey::white)
        {
            key->place (s, { x, 0, d, e });
            key->hitBoundary = (float) x;
            key->hitWidth = (float) d;
            x += d;
        }

    for (int i = 0; i < numKeys; ++i)
    {
        auto* key = keys.getUnchecked (i);

        if (key->getKind() != PianoKey::black)
            continue;

        const int bx = (int) ((float) (d * 7 * (i / 12)) + (float) blackOffset[i % 12] * s);
        const int bw = (int) (16.0f * s);
        key->place (s, { bx, 0, bw, (int) (100.0f * s) });
        key->hitBoundary = (float) bx;
        key->hitWidth = (float) bw;

        // The strip just right of a black key still belongs to it.
        if (i + 1 < numKeys)
            keys.getUnchecked (i + 1)->hitBoundary = (float) (bx + bw) + 2.0f * s;
    }

    overlay->setBounds (0, 0, getWidth(), e);
    overlay->setNumKeys (numKeys);
}

void PianoPad::showInstrumentNote (int note, bool sounding)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    instrumentNotes[(size_t) note] = sounding;
    const int index = note - 12 * controller.getKeyboard().octave.load();

    if (juce::isPositiveAndBelow (index, numKeys))
        keys.getUnchecked (index)->setInstrumentNote (sounding);
}

void PianoPad::showNoteBarNote (int note, bool playing)
{
    if (! juce::isPositiveAndBelow (note, 128))
        return;

    noteBarNotes[(size_t) note] = playing;
    const int index = note - 12 * controller.getKeyboard().octave.load();

    if (juce::isPositiveAndBelow (index, numKeys))
        keys.getUnchecked (index)->setPlayedByNoteBar (playing);
}

void PianoPad::refreshMarks()
{
    for (auto* key : keys)
    {
        const int note = key->currentNote();
        key->setInstrumentNote (isInstrumentNote (note));
        key->setPlayedByNoteBar (note < 128 && noteBarNotes[(size_t) note]);
    }
}

void PianoPad::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff111111));
}
