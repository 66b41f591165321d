/*
 * Builds the global settings panel from one table of positions, with one GlbCont per global
 * numbered 0..numGlobals-1. Each control's visibility is fixed once, at construction, from
 * GlobalSettings::globalShown. paint draws the frame and title, then the names of the shown
 * globals that have a label offset, then the close image. mouseDown turns a click on that image
 * into onClose. refresh only repaints the controls, which read their values themselves.
 */
#include "Global_Container.h"
#include "EditorArt.h"
#include "EditorFonts.h"
#include "model/GlobalSettings.h"

namespace
{
    /** Where each global's control sits, and how far left of it its name starts (0: the knob names itself). */
    struct Place { int x, y, w, h, labelOffset; };

    // Indexed by global number. The entries at -1000,-1000 keep their control off the panel, and
    // their zero offset means no name is drawn for them.
    const Place places[GlobalSettings::numGlobals] = {
        {  44,  50,  64, 65,   0 }, { 114,  50,  64, 65,   0 }, { 340,  50, 100, 30, 120 }, { 580,  50, 100, 30, 120 },
        { 580,  78, 100, 30, 120 }, { 140, 128, 100, 30, 120 }, { 140, 162, 100, 30, 120 }, { 410, 128,  40, 30, 150 },
        { 170, 196,  40, 30, 150 }, { 140, 230, 100, 30, 120 }, { 140, 264, 100, 30, 120 }, { -1000, -1000, 40, 30, 0 },
        { 340,  78, 100, 30, 120 }, { 620, 128, 100, 30, 120 }, { 620, 230, 100, 30, 120 }, { 620, 264, 100, 30, 120 },
        { 620, 162, 100, 30, 120 }, { 620, 196, 100, 30, 120 }, { 410, 196,  40, 24, 150 }, { 380, 264, 100, 30, 120 },
        { 380, 230, 100, 30, 120 }, { -1000, -1000, 100, 30, 0 }, { 650, 298, 100, 30, 150 }, { 410, 162,  40, 24, 150 },
        { -1000, -1000, 100, 30, 0 }, { 140, 298, 200, 30, 120 }
    };
}

Global_Container::Global_Container (MidiCntrState& model)
    : closeImage (EditorArt::get (EditorArt::globalClose))
{
    for (int k = 0; k < GlobalSettings::numGlobals; ++k)
    {
        const auto& p = places[k];
        auto* control = controls.add (new GlbCont (model, k));
        control->setBounds (p.x, p.y, p.w, p.h);
        // addChildComponent does not change visibility, so the setVisible just before it decides
        // whether the control shows.
        control->setVisible (GlobalSettings::globalShown (k));
        addChildComponent (control);
    }

    setSize (600, 400);
}

void Global_Container::refresh()
{
    for (auto* control : controls)
        control->repaint();
}

void Global_Container::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (juce::Colour (0xf4050608));
    g.fillRoundedRectangle (area, 10.0f);
    g.setColour (juce::Colour (0xdd457089));
    g.drawRoundedRectangle (area, 10.0f, 3.0f);

    g.setColour (juce::Colours::white);
    g.setFont (EditorFonts::arial (12.0f, juce::Font::bold));
    g.drawText ("Global Settings:", 14, 4, 200, 30, juce::Justification::centredLeft, true);

    g.setFont (EditorFonts::arial (12.0f));

    for (int k = 0; k < GlobalSettings::numGlobals; ++k)
    {
        const auto& p = places[k];

        // For global 2, at x 340 with offset 120, the name is drawn from x 220 and is 116 wide, so
        // it ends 4 units left of the control.
        if (p.labelOffset > 0 && GlobalSettings::globalShown (k))
            g.drawText (GlobalSettings::globalName (k), p.x - p.labelOffset, p.y + 1, p.labelOffset - 4, 18,
                        juce::Justification::centredLeft, true);
    }

    g.drawImage (closeImage, juce::Rectangle<float> ((float) getWidth() - 25.0f, 10.0f, 15.0f, 15.0f));
}

void Global_Container::mouseDown (const juce::MouseEvent& e)
{
    const int w = getWidth();

    // At the 600 width this accepts x from 574 to 589 and y from 9 to 24, which covers the 15-unit
    // close image drawn at width - 25.
    if (e.x > w - 27 && e.x < w - 10 && e.y >= 9 && e.y <= 24 && onClose != nullptr)
        onClose();
}
