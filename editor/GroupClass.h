#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

#include "controls/Envel.h"
#include "controls/P_Pad.h"
#include "controls/P_Slider.h"
#include "controls/ShapeClass.h"
#include "controls/StsCont.h"
#include "controls/ZoneKeyClass.h"
#include "device/ProgramEdit.h"

class TonvexAudioProcessor;

//==============================================================================
/**
    One group of parameter controls on the strip (oscillators, filters, delays
    ...) for one layer: its controls, placed in group units, with the group's
    envelope display, wave sketches, touch sliders or split keyboard.

    The strip places the group (setBaseBounds) and draws it at a scale
    (setScale); the group shows model values in its controls (setControlValue)
    and keeps its displays in step with them. A group of the strip makes its
    controls only when it is first placed (or asked for with build): a page
    that is never shown costs nothing. Message thread only.
*/
class GroupClass : public juce::Component
{
public:
    /** Groups 0..14 are on the strip, 15 is the layer-mode group in the top bar; -1 and 16..19 are empty. */
    static constexpr int numSlots = 20;
    static constexpr int layerModeGroup = 15;

    /** The group id for layer 0 (A) or 1 (B); the layer-mode group makes its controls at once,
        the others when first placed. */
    GroupClass (TonvexAudioProcessor&, int id, int layer);
    ~GroupClass() override;

    /** The group's title ("OSCILLATORS" ...), empty for the empty groups. */
    static juce::String titleOf (int id);

    //==============================================================================
    /** Draws the group and its parts at scale s; its bounds follow. */
    void setScale (float s);
    /** Places the group in strip units (y from the top of the strip); the first placing makes its
        controls and makes it paintable. */
    void setBaseBounds (float x, float y, float w, float h);
    /** Moves the group off screen. */
    void park();
    /** True while the group is placed on the strip (not parked). */
    bool isInView() const noexcept { return inView; }

    /** Makes the group's controls unless they exist. */
    void build();
    /** True once the controls exist. */
    bool isBuilt() const noexcept { return built; }

    /** Marks the values shown as older than the model's (a program change while out of view). */
    void setStale (bool shouldBeStale) noexcept { stale = shouldBeStale; }
    /** True while the values shown are older than the model's. */
    bool isStale() const noexcept { return stale; }

    /** Shows a model value in one of the group's controls and in the displays that follow it. */
    void setControlValue (StsCont&, int value);
    /** The control of a model index (layer B: 512 and above), or nullptr. */
    StsCont* findControl (int modelIndex) const;

    /** The layer-mode group: the compact layout in the top bar or the large one of the focus view. */
    void setLargeLayout (bool large);
    bool isLargeLayout() const noexcept { return largeLayout; }

    /** The layer-mode group's word under the lamp of layer mode 1 or 2, and where it is drawn. */
    static juce::String layerModeLabelText (int mode);
    juce::Rectangle<int> layerModeLabelArea (int mode) const;

    /** The sliders group: repaint the touch sliders and the pad from the controller. */
    void refreshSliders();

    //==============================================================================
    /** The group id (-1, 0..19). */
    int getId() const noexcept { return id; }
    /** 0 for layer A, 1 for layer B. */
    int getLayer() const noexcept { return layer; }
    /** The scale the group is drawn at. */
    float getScale() const noexcept { return scale; }
    /** True once a page has placed the group. */
    bool isPlaced() const noexcept { return placed; }
    /** Place and size in strip units. */
    juce::Rectangle<float> getBaseBounds() const noexcept { return base; }
    /** The group's parameter controls. */
    const juce::OwnedArray<StsCont>& getControls() const noexcept { return controls; }
    /** The envelope display (groups 3, 5, 9, 10), else nullptr. */
    Envel* getEnvelope() const noexcept { return envelope.get(); }
    /** The wave sketch of oscillator 0..3 (group 1), else nullptr. */
    ShapeClass* getSketch (int oscillator) const noexcept { return sketches[oscillator]; }
    /** Touch slider 0 or 1 (group 0), else nullptr. */
    P_Slider* getSlider (int n) const noexcept { return sliders[n]; }
    /** The touch pad (group 0), else nullptr. */
    P_Pad* getPad() const noexcept { return pad.get(); }
    /** The split-zone strip (group 15), else nullptr. */
    ZoneKeyClass* getZoneStrip() const noexcept { return zoneStrip.get(); }
    /** The split keyboard (group 15), else nullptr. */
    ZoneKeyClassB* getSplitKeyboard() const noexcept { return splitKeyboard.get(); }

    /** The group asks for its focus view (a right-click, or any click below the editing scale). */
    std::function<void (GroupClass&)> onFocusRequest;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    struct ControlSpec
    {
        const char* label;
        int index, x, y, w, h, minimum, maximum, kind, displayType, knobStyle;
    };

    void buildControls();
    void add (const ControlSpec&);
    void addKnob (const char* label, int index, int x, int y, int maximum = 127, int displayType = 0, int style = 0);
    void edit (int index, int value, ProgramEdit::Gesture);
    template <typename SliderControl> SliderControl& wireSliderControl (SliderControl&);
    void writeEnvelope (const std::array<int, Envel::numStages>&, const std::array<bool, Envel::numStages>&);
    void requestFocus();
    void updateBounds();
    int envelopeNumber() const noexcept;

    TonvexAudioProcessor& processor;
    const int id, layer;
    float scale = 1.0f;
    bool placed = false, largeLayout = false, built = false, inView = false, stale = false;
    juce::Rectangle<float> base { -2000.0f, 0.0f, 10.0f, 10.0f };

    juce::OwnedArray<StsCont> controls;
    std::unique_ptr<Envel> envelope;
    juce::OwnedArray<ShapeClass> sketches;
    juce::OwnedArray<P_Slider> sliders;
    std::unique_ptr<P_Pad> pad;
    std::unique_ptr<ZoneKeyClass> zoneStrip;
    std::unique_ptr<ZoneKeyClassB> splitKeyboard;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GroupClass)
};
