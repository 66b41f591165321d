#include "EditorPanel.h"
#include "EditorArt.h"

EditorPanel::EditorPanel (TonvexAudioProcessor& p)
    : processor (p),
      wordmark (EditorArt::get (EditorArt::logoWordmark)),
      mark (EditorArt::get (EditorArt::logoMark))
{
    juce::ignoreUnused (processor);

    libraryButton.setBounds (6, 4, 36, 36);
    display.setBounds (44, 2, 217, 46);
    addAndMakeVisible (libraryButton);
    addAndMakeVisible (display);
    addAndMakeVisible (appBar);
    addAndMakeVisible (scroller);
    addAndMakeVisible (grip);

    appBar.onPageTab = [this] (int tabPage) { selectPage (tabPage); };
    scroller.onPositionChange = [this] (int position) { selectPage (appBar.pageAtPosition (position)); };
}

//==============================================================================
bool EditorPanel::isPage (int p) noexcept
{
    return (p >= 1 && p <= 13) || p == 100;
}

void EditorPanel::selectPage (int p)
{
    if (isPage (p))
        page = p;
}

void EditorPanel::setZoom (float z)
{
    zoom = z;
    scroller.toFront (false);
    grip.toFront (false);
}

//==============================================================================
void EditorPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (juce::Colour (0xff141414));
    g.fillRect (0, 0, getWidth(), topBarHeight);

    // A hairline closes the top bar off from the strip below.
    g.setColour (juce::Colour (0xff262628));
    g.drawHorizontalLine (topBarHeight - 1, 0.0f, (float) getWidth());

    g.drawImage (wordmark, juce::Rectangle<float> (926.0f, 1.0f, 165.0f, 25.0f));
    g.setOpacity ((float) 0x9c / 255.0f);
    g.drawImage (mark, juce::Rectangle<float> (1098.0f, 3.0f, 47.0f, 23.0f));
}

void EditorPanel::resized()
{
    const int w = getWidth(), h = getHeight();
    appBar.setBounds (267, 0, w - 267, topBarHeight);

    const bool stripShown = h >= 55;
    scroller.setVisible (stripShown);
    grip.setVisible (stripShown);

    if (stripShown)
    {
        scroller.setBounds (0, h - 14, w - 52, 14);
        grip.setBounds (w - 52, h - 14, 52, 14);
    }

    grip.setOwnerSize (w, h);
}
