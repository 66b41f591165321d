#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The about box: the plug-in's picture and version over the dimmed editor.
    Any click is reported; the owner closes the panel.
*/
class AboutPanel : public juce::Component
{
public:
    static constexpr int boxWidth = 460, boxHeight = 260;

    /** Called on any click on the panel. */
    std::function<void()> onClick;

    /** A panel for an owner of the given width; the box starts at y 150. */
    explicit AboutPanel (int ownerWidth);

    /** Centres the box horizontally in the panel's width with its top at y. */
    void placeBox (int top);

    /** Where the picture box lies. */
    juce::Rectangle<int> getBox() const noexcept { return { boxX, boxY, boxWidth, boxHeight }; }
    /** The version line, e.g. "Version 2.7.0". */
    juce::String getVersionText() const { return "Version " + version; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    int boxX, boxY = 150;
    juce::String version;
    juce::Image picture, banner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
