/*
 * Builds the parameter controls of one group for one layer and sends their edits to the processor
 * as tagged program edits. Controls are made by buildControls from fixed specs in unscaled group
 * units, either at construction for the layer-mode group or when the group is first placed.
 * setScale and updateBounds turn the unscaled base rectangle and the child layouts into pixel
 * bounds at the current scale. Model values come back through setControlValue, which also keeps
 * the wave sketches, envelope display and split keyboards in step. Because model indices of layer
 * B are offset by 512, every lookup adds 512 * layer.
 */
#include "GroupClass.h"

#include "EditorFonts.h"
#include "EditorPanel.h"
#include "GroupImageCache.h"
#include "host/TonvexAudioProcessor.h"
#include "model/ParDes.h"
#include "model/ParameterTable.h"

namespace
{
    // Short aliases for the StsCont kinds keep the ControlSpec initialisers in buildControls on
    // one line each.
    enum { selectorKind = StsCont::selector, toggleKind = StsCont::toggle, knobKind = StsCont::knob,
           threeStateKind = StsCont::threeState, centredKind = StsCont::centredToggle };

    constexpr int onOff = ParDes::onOff;
    // The last valid destination, used as the selector maximum so every destination menu offers
    // the same range.
    constexpr int modDestinationMax = ParDes::numModulationDestinations - 1;

    // Envelope stages: attack 180..183, decay 184..187, sustain 188..191, release 192..195,
    // one of each for the low-pass, amplifier, third and fourth envelope.
    constexpr int firstEnvelopeIndex = 180, lastEnvelopeIndex = 195;
    // The split point of layer A; layer B's control is found at this index plus 512.
    constexpr int splitPointIndex = 424;

    // The knob row along the lower edge of the 160-unit groups: its labels end on that edge.
    constexpr int bottomRowY = 105;
}

// Every group starts unbuilt except the layer-mode group, which is built at once. The others are
// parked until setBaseBounds places them. Only groups 1..14 draw through a GroupImageCache.
GroupClass::GroupClass (TonvexAudioProcessor& p, int groupId, int layerNumber)
    : processor (p), id (groupId), layer (layerNumber)
{
    // Only the real groups 0..15 are opaque. The empty slots (-1 and 16..19) stay transparent, and
    // paint draws nothing for them.
    setOpaque (id >= 0 && id <= layerModeGroup);

    // The layer-mode group sits in the top bar, always in view.
    if (id == layerModeGroup)
        build();
    else
        park();

    // The groups of the strip whose picture depends only on their controls draw through an
    // image that the next editor can start from.
    if (id > 0 && id < layerModeGroup)
        setCachedComponentImage (new GroupImageCache (*this));
}

// Idempotent: the built flag makes a second call a no-op, so setBaseBounds can call it on every
// placing.
void GroupClass::build()
{
    if (built)
        return;

    built = true;
    buildControls();
    // Re-applies the current scale so the controls, sliders, pad, sketches and envelope made just
    // now get their scaled bounds. Group 0's sliders are only placed because built is already true
    // here.
    setScale (scale);
}

// Hands the cached picture on, so the next editor can start from it rather than from a blank
// image.
GroupClass::~GroupClass()
{
    if (auto* cache = dynamic_cast<GroupImageCache*> (getCachedComponentImage()))
        cache->keepForNextEditor();
}

juce::String GroupClass::titleOf (int groupId)
{
    static const char* const titles[] = {
        "SLIDERS", "OSCILLATORS", "CHARACTER", "LOW PASS FILTER", "HIGH PASS FILTER",
        "VOLTAGE CONTROLLED AMPLIFIER", "FEEDBACK", "DELAY", "LOW FREQUENCY OSCILLATORS",
        "ENVELOPE 3", "ENVELOPE 4", "MODULATION", "DISTORTION", "UNISON", "ARPEGGIATOR", "AB MODE"
    };

    // The table has 16 titles, for ids 0..15, so -1 and 16..19 get an empty string.
    return juce::isPositiveAndBelow (groupId, (int) std::size (titles)) ? titles[groupId] : "";
}

//==============================================================================
void GroupClass::add (const ControlSpec& c)
{
    // The control gets the layer. findControl is later asked for its model index, which is the
    // spec index plus 512 for layer B.
    auto* control = controls.add (new StsCont (layer));
    control->configure (c.index, c.label, c.x, c.y, c.w, c.h, c.minimum, c.maximum, c.kind, c.displayType, c.knobStyle);
    control->onFocusRequest = [this] { requestFocus(); };
    control->onValueChange = [this] (int index, int value, bool immediate)
    {
        // An immediate change becomes a single-step edit. Any other change is a move inside the
        // host gesture opened by onDragStart and closed by onDragEnd.
        edit (index, value, immediate ? ProgramEdit::Gesture::single : ProgramEdit::Gesture::move);
    };
    control->onDragStart = [this] { processor.beginEditGesture(); };
    control->onDragEnd = [this] { processor.endEditGesture(); };
    addAndMakeVisible (control);
}

void GroupClass::edit (int index, int value, ProgramEdit::Gesture gesture)
{
    // Every edit from this group is marked as coming from the editor, with the gesture type
    // decided by the caller.
    processor.applyEdit ({ ProgramEdit::Origin::editor, index, value, gesture });
}

template <typename SliderControl>
SliderControl& GroupClass::wireSliderControl (SliderControl& control)
{
    // A touch slider is held like a key: the host's gesture ends a moment after its last move.
    control.onValueChange = [this] (int index, int value) { edit (index, value, ProgramEdit::Gesture::move); };
    // A latch counts as on when the controller holds any non-zero value at its index.
    control.isLatched = [this] (int latchIndex) { return processor.getController().getValue (latchIndex) != 0; };
    return control;
}

void GroupClass::addKnob (const char* label, int index, int x, int y, int maximum, int displayType, int style)
{
    // Every knob is 65 by 72 units with minimum 0. The maximum defaults to 127 and the display
    // type and style to 0.
    add ({ label, index, x, y, 65, 72, 0, maximum, knobKind, displayType, style });
}

void GroupClass::buildControls()
{
    // Positions are in unscaled group units. Any id not handled here, including the empty slots,
    // gets no controls.
    switch (id)
    {
        case 0:
            add ({ "Latch", ParameterTable::sliderLatch1Index, 14, 38, 40, 32, 0, 1, centredKind, onOff, 0 });
            add ({ "Latch", ParameterTable::sliderLatch2Index, 70, 38, 40, 32, 0, 1, centredKind, onOff, 0 });

            // The two touch sliders are numbered 1 and 2 and are wired the same way as the pad.
            for (int n = 1; n <= 2; ++n)
                addAndMakeVisible (wireSliderControl (*sliders.add (new P_Slider (n))));

            pad = std::make_unique<P_Pad>();
            addAndMakeVisible (wireSliderControl (*pad));
            break;

        case 1:
            for (int k = 0; k < 4; ++k)
            {
                // Each oscillator row sits 72 units below the previous one, and every parameter
                // index is a base plus k. For k = 2 this gives pitch 2, fine 6, level 10, shape 14
                // and shape mod 30.
                const int dy = 72 * k;
                add ({ "Pitch", 0 + k, 0, 36 + dy, 65, 72, 0, 120, knobKind, ParDes::noteName, k == 0 ? 3 : 0 });
                add ({ "Fine", 4 + k, 68, 36 + dy, 65, 72, 0, 100, knobKind, ParDes::signed50, 0 });
                add ({ "Level", 8 + k, 138, 36 + dy, 61, 72, 0, 127, knobKind, 0, 0 });
                add ({ "Shape", 12 + k, 200, 72 + dy, 70, 36, 0, 19, selectorKind, ParDes::oscillatorShape, 0 });
                add ({ "Shape Mod", 28 + k, 274, 36 + dy, 65, 72, 0, 127, knobKind, ParDes::signed64, 0 });
                add ({ "Wave L", 16 + k, 344, 72 + dy, 64, 36, 0, 11, selectorKind, ParDes::characterWave, 0 });
                add ({ "Wave R", 20 + k, 412, 72 + dy, 64, 36, 0, 11, selectorKind, ParDes::characterWave, 0 });
                addKnob ("FM Amt", 32 + k, 480, 36 + dy, 255);
                addKnob ("AM Amt", 36 + k, 548, 36 + dy, 255);
                addKnob ("Slop", 44 + k, 616, 36 + dy);
                addKnob ("Glide", 48 + k, 684, 36 + dy);
                add ({ "Sync", 52 + k, 752, 40 + dy, 95, 20, 0, 1, toggleKind, onOff, 0 });
                add ({ "Key On/Off", 56 + k, 752, 64 + dy, 95, 20, 0, 1, toggleKind, onOff, 0 });
                add ({ "Note Reset", 60 + k, 752, 88 + dy, 95, 20, 0, 1, toggleKind, onOff, 0 });

                // One sketch per oscillator, in row order. setControlValue relies on that order
                // when it maps shape index 12 + k and shape mod 28 + k to sketch k.
                addAndMakeVisible (sketches.add (new ShapeClass()));
            }

            addKnob ("Osc 1 Sub", 40, 868, 36);
            add ({ "Glide Mode", 72, 852, 144, 90, 36, 0, 3, selectorKind, ParDes::glideMode, 0 });
            add ({ "Glide On/Off", 73, 848, 112, 100, 20, 0, 1, toggleKind, onOff, 0 });
            add ({ "P. B. Range Up", 74, 852, 216, 90, 36, 0, 12, selectorKind, ParDes::pitchBendRange, 0 });
            add ({ "P. B. Range Dn", 75, 852, 264, 90, 36, 0, 24, selectorKind, ParDes::pitchBendRange, 0 });
            break;

        case 2:
            addKnob ("Air", 76, 125, 108);
            addKnob ("Girth", 77, 57, 108);
            addKnob ("Hack", 78, 159, 180);
            addKnob ("Decimate", 79, 23, 180);
            addKnob ("Drive", 80, 91, 180);
            break;

        case 3:
            add ({ "4 Pole", 88, 72, 50, 65, 32, 0, 1, centredKind, onOff, 0 });
            addKnob ("Frequency", 85, 140, 34, 164);
            addKnob ("Resonance", 86, 208, 34);
            addKnob ("Key Amount", 87, 276, 34);
            addKnob ("Velocity Amt", 172, 344, 34, 127, 0, 1);
            addKnob ("Delay", 176, 0, bottomRowY);
            // Envelope amount runs from 0 to 254 but is shown as a signed value around the middle.
            addKnob ("Env. Amount", 168, 72, bottomRowY, 254, ParDes::signed127, 1);
            addKnob ("Attack", 180, 140, bottomRowY);
            addKnob ("Decay", 184, 208, bottomRowY);
            addKnob ("Sustain", 188, 276, bottomRowY);
            addKnob ("Release", 192, 344, bottomRowY);
            add ({ "Repeat", 198, 570, 146, 100, 20, 0, 1, toggleKind, onOff, 0 });
            break;

        case 4:
            addKnob ("Frequency", 89, 14, 34);
            addKnob ("Resonance", 90, 82, 34);
            addKnob ("Key Amount", 91, 48, bottomRowY);
            break;

        case 5:
            addKnob ("Voice Volume", 93, 42, 34);
            addKnob ("Delay", 177, 42, bottomRowY);
            // The amplifier's envelope amount is unipolar on the instrument (0..127).
            addKnob ("Env. Amount", 169, 176, 34);
            addKnob ("Velocity Amt", 173, 244, 34, 127, 0, 1);
            addKnob ("Pan Spread", 92, 312, 34);
            addKnob ("Attack", 181, 140, bottomRowY);
            addKnob ("Decay", 185, 208, bottomRowY);
            addKnob ("Sustain", 189, 276, bottomRowY);
            addKnob ("Release", 193, 344, bottomRowY);
            add ({ "Repeat", 199, 570, 146, 100, 20, 0, 1, toggleKind, onOff, 0 });
            break;

        case 6:
            addKnob ("Amount", 94, 28, 34, 254, ParDes::signed127);
            addKnob ("Tune", 95, 28, 106, 48);
            break;

        case 7:
            for (int k = 0; k < 4; ++k)
            {
                // The four delays sit side by side, 205 units apart, with indices base + k.
                const int dx = 205 * k;
                add ({ "Time", 96 + k, 8 + dx, 34, 65, 72, 0, 255, knobKind, 0, k == 0 ? 3 : 0 });
                add ({ "Time Sync", 100 + k, 68 + dx, 180, 80, 36, 0, 11, selectorKind, ParDes::delayTimeSync, 0 });
                addKnob ("Amount", 104 + k, 76 + dx, 34);
                addKnob ("Feedback", 108 + k, 42 + dx, 106);
                add ({ "Sync", 112 + k, 8 + dx, 180, 58, 20, 0, 1, toggleKind, onOff, 0 });
                addKnob ("LP Freq", 116 + k, 8 + dx, 220);
                addKnob ("HP Freq", 120 + k, 76 + dx, 220);
                add ({ "Filter Mode", 124 + k, 42 + dx, 294, 65, 36, 0, 1, selectorKind, ParDes::delayFilterMode, 0 });
                addKnob ("Pan", 164 + k, 112 + dx, 106);
            }
            break;

        case 8:
            for (int k = 0; k < 4; ++k)
            {
                // The four LFO columns are 176 units apart.
                const int dx = 176 * k;
                addKnob ("Frequency", 128 + k, 14 + dx, 78, 255);
                add ({ "Frequency Sync", 132 + k, 22 + dx, 224, 118, 34, 0, 15, selectorKind, ParDes::lfoFrequencySync, 0 });
                add ({ "Shape", 136 + k, 22 + dx, 260, 118, 34, 0, 7, selectorKind, ParDes::lfoShape, 0 });
                addKnob ("Amount", 140 + k, 82 + dx, 78);
                add ({ "Destination", 144 + k, 22 + dx, 296, 118, 34, 0, modDestinationMax, selectorKind, ParDes::modDestination, 0 });
                add ({ "Sync", 148 + k, 38 + dx, 34, 120, 20, 0, 1, toggleKind, onOff, 0 });
                add ({ "Note Reset", 152 + k, 38 + dx, 56, 120, 20, 0, 1, toggleKind, onOff, 0 });
                addKnob ("Slew", 156 + k, 14 + dx, 150);
                addKnob ("Phase", 160 + k, 82 + dx, 150);
            }
            break;

        case 9:
        case 10:
        {
            // d is 0 for envelope 3 and 1 for envelope 4, so each index steps by one between them.
            // Attack, for example, is 182 for group 9 and 183 for group 10.
            const int d = id - 9;
            addKnob ("Env. Amount", 170 + d, 276, 34, 254, ParDes::signed127, 1);
            addKnob ("Velocity Amt", 174 + d, 344, 34, 127, 0, 1);
            addKnob ("Delay", 178 + d, 52, bottomRowY);
            addKnob ("Attack", 182 + d, 140, bottomRowY);
            addKnob ("Decay", 186 + d, 208, bottomRowY);
            addKnob ("Sustain", 190 + d, 276, bottomRowY);
            addKnob ("Release", 194 + d, 344, bottomRowY);
            add ({ "Destination", 196 + d, 140, 48, 120, 36, 0, modDestinationMax, selectorKind, ParDes::modDestination, 0 });
            add ({ "Repeat", 200 + d, 570, 146, 100, 20, 0, 1, toggleKind, onOff, 0 });
            break;
        }

        case 11:
            for (int k = 0; k < 16; ++k)
            {
                // The 16 modulation slots form two rows of eight. For k = 10, c = 2 and r = 1,
                // giving source 216 at x 242, y 188, amount 232 and destination 248.
                const int c = k % 8, r = k / 8;
                add ({ "Source", 206 + k, 4 + 119 * c, 40 + 148 * r, 108, 34, 0, 27, selectorKind, ParDes::modSource, 0 });
                add ({ "Destination", 238 + k, 4 + 119 * c, 80 + 148 * r, 108, 34, 0, modDestinationMax, selectorKind, ParDes::modDestination, 0 });
                // Only slots 13..15 use knob style 1.
                addKnob ("Amount", 222 + k, 28 + 119 * c, 116 + 148 * r, 254, ParDes::signed127, k >= 13 ? 1 : 0);
            }
            break;

        case 12:
            addKnob ("Amount", 254, 48, 72);
            break;

        case 13:
            add ({ "On/Off", 257, 18, 46, 80, 20, 0, 1, toggleKind, onOff, 0 });
            addKnob ("Detune", 258, 28, 78);
            add ({ "Mode", 259, 18, 164, 80, 36, 0, 1, selectorKind, ParDes::unisonMode, 0 });
            add ({ "Key Assign", 260, 18, 204, 80, 36, 0, 5, selectorKind, ParDes::unisonKeyAssign, 0 });
            break;

        case 14:
            // The tempo knob is the only control with a non-zero minimum, running from 30 to 250.
            add ({ "BPM", 256, 26, 36, 70, 72, 30, 250, knobKind, ParDes::tempo, 3 });
            add ({ "On/Off", 296, 16, 108, 90, 20, 0, 1, toggleKind, onOff, 0 });
            add ({ "Auto Latch", 297, 16, 132, 90, 20, 0, 1, toggleKind, onOff, 0 });
            add ({ "Clock Devide", 298, 16, 156, 90, 36, 0, 10, selectorKind, ParDes::arpClockDivide, 0 });
            add ({ "Mode", 294, 16, 196, 90, 36, 0, 4, selectorKind, ParDes::arpMode, 0 });
            add ({ "Range", 295, 16, 236, 90, 36, 0, 2, selectorKind, ParDes::arpRange, 0 });
            add ({ "Repeats", 299, 16, 276, 90, 36, 0, 3, selectorKind, ParDes::arpRepeats, 0 });
            add ({ "Lock Notes", 300, 16, 312, 100, 20, 0, 1, toggleKind, onOff, 0 });
            break;

        case layerModeGroup:
            add ({ "Split Point", splitPointIndex, 270, 16, 36, 20, 0, 120, selectorKind, ParDes::splitNoteName, 0 });
            add ({ "A B Mode", 425, 0, 40, 90, 34, 0, 2, threeStateKind, ParDes::layerMode, 0 });

            zoneStrip = std::make_unique<ZoneKeyClass>();
            zoneStrip->onClick = [this] { requestFocus(); };
            addAndMakeVisible (*zoneStrip);

            splitKeyboard = std::make_unique<ZoneKeyClassB>();
            // The drag previews without touching the control's model value, so that the release
            // still finds the note it ends on different from the one the model holds.
            splitKeyboard->onSet = [this] (int note)
            {
                // Commits a note from the split keyboard. It is clamped to the control's range
                // before both the keyboard and the control are updated, so the two never disagree.
                if (auto* split = findControl (splitPointIndex + 512 * layer))
                {
                    note = juce::jlimit (split->getMinimum(), split->getMaximum(), note);
                    splitKeyboard->setSplitNote (note);
                    split->setValue (note, true);
                }
            };
            splitKeyboard->onPreview = [this] (int note)
            {
                if (auto* split = findControl (splitPointIndex + 512 * layer))
                    split->previewValue (note);
            };
            addChildComponent (*splitKeyboard);
            setLargeLayout (false);
            break;

        default:
            break;
    }

    // These four groups each own one envelope. envelopeNumber gives each group its column in the
    // envelope parameter blocks.
    if (id == 3 || id == 5 || id == 9 || id == 10)
    {
        envelope = std::make_unique<Envel>();
        envelope->onEdit = [this] (const auto& values, const auto& changed) { writeEnvelope (values, changed); };
        addAndMakeVisible (*envelope);
    }
}

//==============================================================================
int GroupClass::envelopeNumber() const noexcept
{
    // The position of this group's envelope inside each four-index stage block; -1 for groups
    // without an envelope.
    switch (id)
    {
        case 3:  return 0;
        case 5:  return 1;
        case 9:  return 2;
        case 10: return 3;
        default: return -1;
    }
}

// Only the stages marked changed are written. The stage's index is 180 + 4 * stage + n + 512 *
// layer. For example, the amplifier (n 1) decay (stage 1) maps to 185, or 697 on layer B.
void GroupClass::writeEnvelope (const std::array<int, Envel::numStages>& values, const std::array<bool, Envel::numStages>& changed)
{
    const int n = envelopeNumber();

    // One envelope drag is one step, however many stages it moved.
    processor.beginEditGesture();

    for (int stage = 0; stage < Envel::numStages; ++stage)
        if (changed[(size_t) stage])
            if (auto* knob = findControl (firstEnvelopeIndex + 4 * stage + n + 512 * layer))
                knob->setValue (values[(size_t) stage], true);

    processor.endEditGesture();
}

void GroupClass::requestFocus()
{
    if (onFocusRequest)
        onFocusRequest (*this);
}

// Linear search returning the first match. Before build there are no controls, so it returns
// nullptr.
StsCont* GroupClass::findControl (int modelIndex) const
{
    for (auto* c : controls)
        if (c->getModelIndex() == modelIndex)
            return c;

    return nullptr;
}

void GroupClass::setControlValue (StsCont& control, int value)
{
    // The control shows both the raw value and the text ParDes derives from its display type.
    control.showValue (value, ParDes::displayText (control.getDisplayType(), value));

    const int index = control.getParameterIndex();

    // Only group 1, once built, has four sketches. A shape change updates the sketch's wave and
    // re-reads the shape mod control, with negative values raised to 0.
    if (index >= 12 && index <= 15 && sketches.size() == 4)
    {
        auto* sketch = sketches[index - 12];
        sketch->setWaveType (control.getShownValue());

        if (auto* shapeMod = findControl (28 + (index - 12) + 512 * layer))
            sketch->setAmount (juce::jmax (0, shapeMod->getShownValue()));
    }
    else if (index >= 28 && index <= 31 && sketches.size() == 4)
    {
        sketches[index - 28]->setAmount (control.getShownValue());
    }
    else if (index >= firstEnvelopeIndex && index <= lastEnvelopeIndex && envelope != nullptr)
    {
        // Stage is the offset divided by four. For example, 189 gives stage 2, sustain.
        envelope->setStage ((index - firstEnvelopeIndex) / 4, (float) control.getShownValue());
    }
    else if (index == splitPointIndex && zoneStrip != nullptr)
    {
        // Both split displays follow the control, whichever layout is currently visible.
        zoneStrip->setSplitNote (control.getShownValue());
        splitKeyboard->setSplitNote (control.getShownValue());
    }
}

void GroupClass::refreshSliders()
{
    const auto& controller = processor.getController();
    // Both sliders show the same pressure value alongside their own position.
    const int pressure = controller.getValue (ParameterTable::sliderPressureIndex);

    for (int n = 0; n < sliders.size(); ++n)
        sliders[n]->showValues (controller.getValue (n == 0 ? ParameterTable::slider1Index : ParameterTable::slider2Index), pressure);

    // The pad is given both slider values at once.
    if (pad != nullptr)
        pad->showValues (controller.getValue (ParameterTable::slider1Index), controller.getValue (ParameterTable::slider2Index));
}

//==============================================================================
void GroupClass::setLargeLayout (bool large)
{
    // Only the layer-mode group has the split strip and keyboard, so other groups ignore the call.
    if (id != layerModeGroup)
        return;

    largeLayout = large;
    auto* split = findControl (splitPointIndex + 512 * layer);
    auto* mode = findControl (425 + 512 * layer);

    zoneStrip->setVisible (! large);
    splitKeyboard->setVisible (large);

    // The large layout moves the split selector and mode switch and grows the base rectangle. Only
    // one of the strip and the keyboard is visible at a time.
    if (large)
    {
        split->setBasePosition (537.0f, 50.0f);
        mode->setBasePosition (24.0f, 65.0f);
        base = { 667.0f, -52.0f, 600.0f, 100.0f };
    }
    else
    {
        split->setBasePosition (218.0f, 0.0f);
        mode->setBasePosition (24.0f, 62.0f);
        base = { 667.0f, -52.0f, 260.0f, 18.0f };
    }

    // setScale recomputes the children's bounds and the group's own bounds from the new base.
    setScale (scale);
}

void GroupClass::setScale (float s)
{
    // Stored first, so updateBounds and the later paints use the new scale.
    scale = s;

    for (auto* c : controls)
        c->setScale (s);

    // Scales an unscaled rectangle and rounds it. At s = 1.5, (16, 60, 36, 130) becomes (24, 90,
    // 54, 195).
    const auto scaled = [s] (float x, float y, float w, float h)
    {
        return juce::Rectangle<float> (x * s, y * s, w * s, h * s).toNearestInt();
    };

    if (id == 0 && built)
    {
        sliders[0]->setBounds (scaled (16, 60, 36, 130));
        sliders[1]->setBounds (scaled (72, 60, 36, 130));
        pad->setBounds (scaled (18, 210, 90, 90));
        for (auto* slider : sliders)
            slider->setScale (s);
        pad->setScale (s);
    }

    for (int k = 0; k < sketches.size(); ++k)
    {
        // Sketch k sits at y 30 + 72 * k, in line with its oscillator's row.
        sketches[k]->setBounds (scaled (214, (float) (30 + 72 * k), 36, 21));
        sketches[k]->setScale (s);
    }

    if (envelope != nullptr)
    {
        envelope->setBounds (scaled (426, 46, 226, 82));
        envelope->setScale (s);
    }

    if (zoneStrip != nullptr)
    {
        // The compact zone strip keeps a fixed scale and fixed pixel bounds whatever s is. Only
        // the split keyboard scales.
        zoneStrip->setScale (0.8f);
        zoneStrip->setBounds (0, 2, 215, 14);
        splitKeyboard->setBounds (scaled (20, 24, 505, 34));
    }

    // Last, because the group's own size depends on both base and scale.
    updateBounds();
}

void GroupClass::setBaseBounds (float x, float y, float w, float h)
{
    // Placing a group builds it first, and marks it placed and in view so paint draws it.
    build();
    base = { x, y, w, h };
    placed = inView = true;
    updateBounds();
}

void GroupClass::park()
{
    // Only x moves off screen. The size, y and placed flag are kept.
    base.setX (-2000.0f);
    inView = false;
    updateBounds();
}

void GroupClass::updateBounds()
{
    // Base units are multiplied by the scale and truncated, and y is then offset by the unscaled
    // top bar height. For x 100, y 20 at scale 2, this gives x 200 and y 40 + topBarHeight.
    setBounds ((int) (base.getX() * scale), (int) (base.getY() * scale + (float) EditorPanel::topBarHeight),
               (int) (base.getWidth() * scale), (int) (base.getHeight() * scale));
}

//==============================================================================
void GroupClass::paint (juce::Graphics& g)
{
    // The empty slots paint nothing.
    if (id < 0 || id > layerModeGroup)
        return;

    const float s = scale;

    // The compact top-bar layout is only a flat fill. Its controls draw themselves.
    if (id == layerModeGroup && ! largeLayout)
    {
        g.fillAll (juce::Colour (0xff18191d));
        return;
    }

    // A strip group that has never been placed draws nothing.
    if (! placed && id != layerModeGroup)
        return;

    g.fillAll (juce::Colour (0xff1a1b1e));

    // A hairline frame, lighter at the top, sets the group off from its neighbours.
    const auto all = getLocalBounds().toFloat();
    g.setColour (juce::Colour (0xff2c2e33));
    g.drawRect (all, 1.0f);

    // The title band is 16 units tall at the current scale. Its top highlight is never thinner
    // than one pixel.
    const auto title = all.withHeight (16.0f * s);
    g.setColour (juce::Colour (0xff700010));
    g.fillRect (title);
    g.setColour (juce::Colour (0x33ffffff));
    g.fillRect (title.withHeight (juce::jmax (1.0f, s)));

    g.setColour (juce::Colour (0xfff0f0f0));
    g.setFont (EditorFonts::arial (12.0f * s, juce::Font::bold));
    g.drawText (titleOf (id), title.toNearestInt(), juce::Justification::centred, false);

    // The layer letter appears only in these groups' title bands.
    if (id == 1 || id == 2 || id == 3 || id == 6 || id == 8 || id == 9 || id == 11 || id == 14)
        g.drawText (layer == 0 ? "A" : "B", juce::Rectangle<float> (4.0f * s, 0.0f, 200.0f * s, 16.0f * s).toNearestInt(),
                    juce::Justification::centredLeft, false);

    if (id == layerModeGroup)
    {
        g.setColour (juce::Colours::white);
        g.setFont (EditorFonts::arial (12.0f * s));
        for (int mode = 1; mode <= 2; ++mode)
            g.drawText (layerModeLabelText (mode), layerModeLabelArea (mode), juce::Justification::centred, false);

        // The Split Point caption uses the same scaled group units as the controls.
        g.drawText ("Split Point", juce::Rectangle<float> (510.0f, 18.0f, 100.0f, 20.0f) * s, juce::Justification::centred, false);
    }
}

juce::String GroupClass::layerModeLabelText (int mode)
{
    // The first lamp lights for layer mode 1 (split), the second for 2 (stack).
    return mode == 1 ? "A | B" : "A + B";
}

juce::Rectangle<int> GroupClass::layerModeLabelArea (int mode) const
{
    // Label 1 sits at x 20 and label 2 at x 60, both at y 80, scaled.
    return (juce::Rectangle<float> (mode == 1 ? 20.0f : 60.0f, 80.0f, 30.0f, 20.0f) * scale).toNearestInt();
}

void GroupClass::mouseDown (const juce::MouseEvent& e)
{
    // Below the minimum editing scale any click asks for the focus view. At editing scale only a
    // right-click or popup-menu click does.
    if (scale < StsCont::minimumEditingScale || e.mods.isRightButtonDown() || e.mods.isPopupMenu())
        requestFocus();
}
