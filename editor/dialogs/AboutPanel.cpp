/*
 * Draws the about box over a dimmed backdrop: the picture centred horizontally, the version line
 * on it and a banner below it, with any press passed to onClick. The box's x follows the panel's
 * width on each resize, and placeBox also sets its top.
 */
#include "AboutPanel.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

AboutPanel::AboutPanel (int ownerWidth)
    : boxX ((ownerWidth - boxWidth) / 2),
     #ifdef JucePlugin_VersionString
      version (JucePlugin_VersionString),
     #else
      version ("2.7.0"),
     #endif
      picture (EditorArt::get (EditorArt::aboutPanel)),
      banner (EditorArt::get (EditorArt::aboutBanner))
{
}

void AboutPanel::placeBox (int top)
{
    boxX = (getWidth() - boxWidth) / 2;
    boxY = top;
    repaint();
}

void AboutPanel::resized()
{
    boxX = (getWidth() - boxWidth) / 2;
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xaa000000));
    g.drawImage (picture, juce::Rectangle<int> (boxX, boxY, boxWidth, boxHeight).toFloat());

    g.setColour (juce::Colour (0xffdcdcdc));
    g.setFont (EditorFonts::arial (15.0f));
    g.drawText (getVersionText(), boxX + 36, boxY + 100, 200, 30, juce::Justification::centredLeft, true);

    // The banner starts 280 pixels below the box top, past the 260-pixel picture, so it lies
    // outside getBox().
    g.drawImage (banner, juce::Rectangle<int> (boxX + 34, boxY + 280, 389, 162).toFloat());
}

void AboutPanel::mouseDown (const juce::MouseEvent&)
{
    if (onClick != nullptr)
        onClick();
}
