/*
 * Implements one panel control for a parameter of a layer, drawn as a selector, toggle,
 * three-state pair, centred toggle or knob. configure sets its geometry, range and drawing style,
 * and setScale multiplies the stored base geometry into bounds. Mouse, wheel and menu input go
 * through setValue, which passes the layer-adjusted index and the value to onValueChange. The
 * model answers through showValue, and previewValue shows a value without sending it.
 * requestedValue covers the time between sending a value and its echo, so repeated input does not
 * send the same value again.
 */
#include "StsCont.h"

#include "PanelDrawing.h"
#include "editor/EditorFonts.h"
#include "editor/Menus.h"
#include "model/ParDes.h"
#include "model/ParameterTable.h"

namespace
{
    std::function<void (StsCont&, const juce::PopupMenu&)>& menuHandlerForTesting()
    {
        // One handler is shared by every control: when it is set, showValueMenu hands it the menu
        // instead of opening the menu.
        static std::function<void (StsCont&, const juce::PopupMenu&)> handler;
        return handler;
    }

    // The translucent glow drawn behind a lit LED.
    const juce::Colour glowColour { 0x33814141 };
    const juce::Colour selectorTextColour { 0xffb6fffd };

    // Style 2 has no name here, but configure passes it through unchanged.
    enum KnobStyle { plainRing = 0, centreMarkRing = 1, noRing = 3 };
}

StsCont::StsCont (int layerNumber)
    : layer (layerNumber)
{
    // The control paints only its own parts, so what lies behind it shows through, and mouse
    // activity alone triggers no repaint.
    setOpaque (false);
    setRepaintsOnMouseActivity (false);
}

StsCont::~StsCont() = default;

//==============================================================================
void StsCont::configure (int index, const juce::String& text, int x, int y, int w, int h,
                         int minimumValue, int maximumValue, int controlKind, int type, int style)
{
    parameterIndex = index;
    label = text;
    baseX = (float) x;
    // The stored top is 16 units above the y given; setBasePosition takes base coordinates as they
    // are and subtracts nothing.
    baseY = (float) (y - 16);
    baseWidth = (float) w;
    baseHeight = (float) h;
    minimum = minimumValue;
    // A maximum below the minimum is raised to it, so the range is never inverted.
    maximum = juce::jmax (minimumValue, maximumValue);
    kind = controlKind;
    displayType = type;

    // The centre mark belongs to ranges whose zero lies in the middle, and only to those.
    if (style == noRing)
        knobStyle = noRing;
    else if (isBipolar (type))
        knobStyle = centreMarkRing;
    else
        knobStyle = style == centreMarkRing ? plainRing : style;

    updateBounds();
}

void StsCont::setScale (float s)
{
    scale = s;
    updateBounds();
    repaint();
}

void StsCont::setBasePosition (float x, float y)
{
    baseX = x;
    baseY = y;
    updateBounds();
}

void StsCont::updateBounds()
{
    // Scaled bounds round outward to whole pixels. For example, base x 10 and width 25 at scale
    // 1.5 give x 15 and a width of 38 (from 37.5).
    setBounds (juce::Rectangle<float> (baseX * scale, baseY * scale, baseWidth * scale, baseHeight * scale)
                   .getSmallestIntegerContainer());
}

int StsCont::getModelIndex() const noexcept
{
    // Indices below half the program parameter count are per layer and shift by 512 for each
    // layer; the others are shared. Index 10 becomes 522 on layer 1 and stays 10 on layer 0.
    return parameterIndex < ParameterTable::numProgramParameters / 2 ? parameterIndex + 512 * layer : parameterIndex;
}

bool StsCont::isBipolar (int type) noexcept
{
    return type == ParDes::signed127 || type == ParDes::signed50 || type == ParDes::signed64;
}

juce::Rectangle<float> StsCont::getKnobLabelArea() const noexcept
{
    // Value text and label end a pixel above the knob's height, so that the descenders of
    // a bottom row still fall inside a group whose lower edge the knob touches.
    return { 0.0f, 58.0f * scale, baseWidth * scale, 13.0f * scale };
}

int StsCont::knobFrameFor (int value, int lo, int hi) noexcept
{
    // A range of a single value maps to frame 0, which also avoids dividing by zero.
    if (hi <= lo)
        return 0;

    // Frames run 0..60 in proportion to the value: with range 0..127, value 64 gives 64/127*60 =
    // 30.2, so frame 30.
    return juce::jlimit (0, 60, juce::roundToInt ((double) (value - lo) / (double) (hi - lo) * 60.0));
}

//==============================================================================
void StsCont::setValue (int v, bool immediate)
{
    // Input is clamped first, so a drag far past the end asks only for the end value.
    v = juce::jlimit (minimum, maximum, v);

    // Until the echo of an edit arrives, the value asked for stands for the
    // shown one, so a drag past the end sends the end only once.
    const int current = requestedValue >= 0 ? requestedValue : shownValue;

    if (v == current)
        return;

    // A negative requestedValue means no request is pending.
    requestedValue = v;

    // Mouse and wheel edits pass immediate as false, and menu choices pass true; onValueChange
    // receives the flag unchanged.
    if (onValueChange != nullptr)
        onValueChange (getModelIndex(), v, immediate);
}

void StsCont::showValue (int v, const juce::String& text)
{
    v = juce::jlimit (minimum, maximum, v);

    // During a knob drag an echo leaves the request in place, so the drag keeps comparing against
    // its own last value rather than an older echo.
    if (! dragging)
        requestedValue = -1;

    // An unchanged value is not drawn again, unless a preview still shows another one.
    if (v == shownValue && ! previewShown)
        return;

    // A value from the model replaces any preview.
    previewShown = false;
    shownValue = v;
    valueText = text;
    knobFrame = knobFrameFor (v, minimum, maximum);
    repaint();
}

void StsCont::previewValue (int v)
{
    v = juce::jlimit (minimum, maximum, v);
    // Only the drawing changes: shownValue and requestedValue stay, and nothing is reported. The
    // flag makes the next showValue redraw even when its value equals the one shown.
    previewShown = true;
    valueText = ParDes::displayText (displayType, v);
    knobFrame = knobFrameFor (v, minimum, maximum);
    repaint();
}

//==============================================================================
juce::Point<int> StsCont::hotSpot() const noexcept
{
    // Gives the point, in scaled local coordinates, that marks each kind's active part; kinds not
    // listed give (0, 0).
    const auto s = [this] (float v) { return juce::roundToInt (v * scale); };

    switch (kind)
    {
        case selector:       return { s (baseWidth * 0.5f), s (9.0f) };
        case toggle:         return { s (12.0f), s (10.0f) };
        // For example, a knob 50 wide at scale 2 gives (50, 50).
        case knob:           return { s (baseWidth * 0.5f), s (25.0f) };
        case threeState:     return { s (10.0f), s (6.0f) };
        case centredToggle:  return { s (baseWidth * 0.5f), s (8.0f) };
        default:             return {};
    }
}

juce::PopupMenu StsCont::buildValueMenu() const
{
    return Menus::valueMenu (displayType, maximum);
}

void StsCont::handleValueMenu (int result)
{
    // Result 0 means the menu was dismissed; other results are taken as the value plus one, so
    // result 5 sets value 4.
    if (result > 0)
        setValue (result - 1, true);
}

void StsCont::setMenuHandlerForTesting (std::function<void (StsCont&, const juce::PopupMenu&)> handler)
{
    menuHandlerForTesting() = std::move (handler);
}

void StsCont::showValueMenu()
{
    const auto menu = buildValueMenu();

    // A test handler replaces the popup and receives the menu built for the current display type
    // and maximum.
    if (auto& handler = menuHandlerForTesting())
    {
        handler (*this, menu);
        return;
    }

    // The menu answers later, and the SafePointer makes a result that arrives for an already
    // deleted control do nothing.
    Menus::show (menu, this, [safe = juce::Component::SafePointer<StsCont> (this)] (int result)
    {
        if (safe != nullptr)
            safe->handleValueMenu (result);
    });
}

//==============================================================================
void StsCont::mouseDown (const juce::MouseEvent& e)
{
    // Right-clicks, popup-menu clicks and scales below minimumEditingScale edit nothing: they
    // cancel any drag and any armed menu, and only ask for focus.
    if (e.mods.isRightButtonDown() || e.mods.isPopupMenu() || scale < minimumEditingScale)
    {
        dragging = false;
        menuArmed = false;

        if (onFocusRequest)
            onFocusRequest();

        return;
    }

    pressPosition = e.getPosition();
    // Clicks work from the pending request when there is one, so a second click before the echo
    // arrives flips the value back.
    const int current = requestedValue >= 0 ? requestedValue : shownValue;
    const float x = (float) e.x, y = (float) e.y;

    switch (kind)
    {
        case selector:
            // A press on the 18-unit bar arms the menu, which opens on release.
            menuArmed = y < 18.0f * scale;
            break;

        case toggle:
            // Only presses in the left 25 units count: 1 becomes 0, and any other value becomes 1.
            if (x < 25.0f * scale)
                setValue (current == 1 ? 0 : 1, false);
            break;

        case threeState:
            // The left zone (below 28) toggles between 1 and 0, the right zone (above 35) between
            // 2 and 0, and a press between them does nothing. With current 2 a left press gives 1;
            // with current 1 a right press gives 0.
            if (x < 28.0f * scale)
                setValue (current == 1 ? 0 : 1, false);
            else if (x > 35.0f * scale)
                setValue (current == 0 ? 2 : 0, false);
            break;

        case centredToggle:
        {
            // The hit zone is the 20-unit LED centred across the control.
            const float left = (baseWidth - 20.0f) * 0.5f * scale;
            if (x >= left && x < left + 20.0f * scale)
                setValue (current == 1 ? 0 : 1, false);
            break;
        }

        case knob:
            dragging = true;
            // The drag counts from the shown value, or from the minimum when no value has been
            // shown yet.
            startValue = shownValue < 0 ? minimum : shownValue;

            if (onDragStart != nullptr)
                onDragStart();
            break;

        default:
            break;
    }
}

void StsCont::mouseDrag (const juce::MouseEvent& e)
{
    if (kind != knob || ! dragging)
        return;

    // Right and up raise the value; small ranges take 15 pixels a step.
    const int dx = e.x - pressPosition.x, dy = e.y - pressPosition.y;
    const int step = maximum < 15 ? 15 : 1;
    // Integer division truncates toward zero. With a maximum of 10, moving 40 pixels right and 10
    // up gives (40 + 10) / 15 = 3 steps.
    setValue (startValue + (dx - dy) / step, false);
}

void StsCont::mouseUp (const juce::MouseEvent& e)
{
    // The menu opens only if the press armed it, the right button is not down and the release is
    // still within the bar's height; x is not checked.
    const bool openMenu = kind == selector && menuArmed && ! e.mods.isRightButtonDown()
                          && (float) e.y < 18.0f * scale;
    // exchange clears dragging and returns whether a drag was running, so onDragEnd fires once per
    // drag.
    const bool dragEnds = std::exchange (dragging, false);
    menuArmed = false;

    if (dragEnds && onDragEnd != nullptr)
        onDragEnd();

    if (openMenu)
        showValueMenu();
}

void StsCont::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const int current = requestedValue >= 0 ? requestedValue : shownValue;

    // Each wheel event moves one step whatever its size, and horizontal movement is ignored.
    if (wheel.deltaY > 0.0f)
        setValue (current + 1, false);
    else if (wheel.deltaY < 0.0f)
        setValue (current - 1, false);
}

//==============================================================================
void StsCont::paint (juce::Graphics& g)
{
    // A kind with no case here paints nothing.
    switch (kind)
    {
        case selector:       paintSelector (g); break;
        case toggle:         paintToggle (g); break;
        case knob:           paintKnob (g); break;
        case threeState:     paintThreeState (g); break;
        case centredToggle:  paintCentredToggle (g); break;
        default: break;
    }
}

void StsCont::paintLabel (juce::Graphics& g, juce::Rectangle<float> area, juce::Justification justification, float height)
{
    // A control configured too low for its label (the split point in the top bar) shows none.
    if (area.getHeight() < 10.0f * scale)
        return;

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (height * scale));
    // The label stays on one line and is squeezed to at most 85% width before it is shortened.
    g.drawFittedText (label, area.toNearestInt(), justification, 1, 0.85f);
}

void StsCont::paintSelector (juce::Graphics& g)
{
    const float s = scale, w = baseWidth * s;
    // The bar fills the top 18 units. The value text sits in it from x 3 and leaves 14 units free
    // at the right, and the label goes below the bar.
    PanelDrawing::drawSelectorBar (g, { 0.0f, 0.0f, w, 18.0f * s }, s);

    g.setColour (selectorTextColour);
    g.setFont (EditorFonts::arial (12.0f * s));
    g.drawFittedText (valueText, juce::Rectangle<float> (3.0f * s, 0.0f, w - 17.0f * s, 18.0f * s).toNearestInt(),
                      juce::Justification::centred, 1, 0.8f);

    paintLabel (g, { 0.0f, 18.0f * s, w, (baseHeight - 18.0f) * s }, juce::Justification::centredTop, 12.0f);
}

void StsCont::paintToggle (juce::Graphics& g)
{
    const float s = scale;
    // Only value 1 lights the LED.
    const bool on = shownValue == 1;

    if (on)
    {
        g.setColour (glowColour);
        g.fillRoundedRectangle (0.0f, 0.0f, 28.0f * s, 20.0f * s, 4.0f * s);
    }

    PanelDrawing::drawLed (g, { 4.0f * s, 4.0f * s, 20.0f * s, 12.0f * s }, on);
    paintLabel (g, { 32.0f * s, 0.0f, (baseWidth - 32.0f) * s, 20.0f * s }, juce::Justification::centredLeft, 12.0f);
}

void StsCont::paintKnob (juce::Graphics& g)
{
    const float s = scale, w = baseWidth;
    // a centres the 38-unit-wide knob: a width of 51 gives a = 6 and a centre at x 25, y 25.
    const int a = ((int) w - 38) / 2;
    const juce::Point<float> centre (((float) a + 19.0f) * s, 25.0f * s);

    PanelDrawing::drawKnobBack (g, centre, s, knobStyle);
    // The pointer takes the frame as a fraction: 0 at the minimum and 1 at the maximum.
    PanelDrawing::drawKnobPointer (g, centre, s, (float) knobFrame / 60.0f);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (11.0f * s));
    // The value text row runs from 46 to 58 units, directly above the label area.
    g.drawFittedText (valueText, juce::Rectangle<float> (0.0f, 46.0f * s, w * s, 12.0f * s).toNearestInt(),
                      juce::Justification::centred, 1, 0.8f);

    g.setColour (juce::Colour (0xffc8ccd2));
    g.setFont (EditorFonts::arial (12.0f * s));
    g.drawFittedText (label, getKnobLabelArea().toNearestInt(), juce::Justification::centred, 1, 0.8f);
}

void StsCont::paintThreeState (juce::Graphics& g)
{
    const float s = scale;

    for (int i = 0; i < 2; ++i)
    {
        // Value 1 lights the left LED and 2 the right one; any other value lights neither. This
        // kind draws no label.
        const bool on = shownValue == i + 1;
        const float x = (float) i * 40.0f * s;

        if (on)
        {
            g.setColour (glowColour);
            // The right glow starts 4 units before its LED; the left glow starts at its LED's left
            // edge.
            g.fillRoundedRectangle (x - (float) i * 4.0f * s, 0.0f, 28.0f * s, 20.0f * s, 4.0f * s);
        }

        PanelDrawing::drawLed (g, { x, 0.0f, 20.0f * s, 12.0f * s }, on);
    }
}

void StsCont::paintCentredToggle (juce::Graphics& g)
{
    const float s = scale, left = (baseWidth - 20.0f) * 0.5f;
    const bool on = shownValue == 1;

    if (on)
    {
        g.setColour (glowColour);
        // The glow reaches 4 units beyond each side of the 20-unit LED.
        g.fillRoundedRectangle ((left - 4.0f) * s, 0.0f, 28.0f * s, 16.0f * s, 4.0f * s);
    }

    PanelDrawing::drawLed (g, { left * s, 2.0f * s, 20.0f * s, 12.0f * s }, on);
    // The label fills the space below the LED.
    paintLabel (g, { 0.0f, 16.0f * s, baseWidth * s, (baseHeight - 16.0f) * s }, juce::Justification::centredTop, 12.0f);
}
