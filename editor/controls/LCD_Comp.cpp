/*
 * Holds the texts of one program and paints them over the display picture at a chosen scale, with
 * every box multiplied by that scale. setProgram and setCategory only store the values and
 * repaint. mouseDown maps a press to a zone through zoneAt, remembers that zone and reports it.
 */
#include "LCD_Comp.h"
#include "editor/EditorArt.h"
#include "editor/EditorFonts.h"

LCD_Comp::LCD_Comp()
{
    setSize (217, 46);
}

juce::String LCD_Comp::bankLabel (int b)
{
    return b < 4 ? "U" + juce::String (b + 1) : "F" + juce::String (b - 3);
}

juce::String LCD_Comp::locationText (int b, int p)
{
    // Programs are shown counting from 1, so program 0 of bank 5 reads "F2 P 1".
    return bankLabel (b) + " P " + juce::String (p + 1);
}

void LCD_Comp::setProgram (int b, int p, int c, const juce::String& n, const juce::String& cName,
                           const juce::String& ab, const juce::String& m)
{
    bank = b;
    program = p;
    category = c;
    location = locationText (b, p);
    name = n;
    categoryName = cName;
    abText = ab;
    mark = m;
    repaint();
}

void LCD_Comp::setCategory (int index, const juce::String& cName)
{
    category = index;
    categoryName = cName;
    repaint();
}

void LCD_Comp::setScale (float s)
{
    scale = s;
    setSize ((int) (217.0f * s), (int) (46.0f * s));
    repaint();
}

//==============================================================================
void LCD_Comp::paint (juce::Graphics& g)
{
    const float s = scale;
    auto box = [s] (float x, float y, float w, float h)
    {
        // Each scaled box is rounded to whole pixels. At scale 2 the name box becomes x 18, y 52,
        // 340 by 24.
        return juce::Rectangle<float> (x * s, y * s, w * s, h * s).toNearestInt();
    };

    g.fillAll (juce::Colours::black);
    EditorArt::drawFitted (g, EditorArt::lcdBackground, box (0, 0, 217, 46).toFloat());

    g.setColour (juce::Colour (0xffdddddd));
    g.setFont (EditorFonts::arial (14.0f * s));
    g.drawText (location, box (9, 4, 104, 14), juce::Justification::left, true);
    g.setFont (EditorFonts::arial (16.0f * s));
    g.drawText (name, box (9, 26, 170, 12), juce::Justification::left, true);
    g.setFont (EditorFonts::arial (12.0f * s));
    g.drawText (categoryName, box (76, 5, 131, 13), juce::Justification::right, true);

    g.setColour (juce::Colour (0xffffc2a6));
    g.drawText (abText, box (156, 26, 30, 12), juce::Justification::centred, true);
    g.setColour (juce::Colour (0xffff5e5e));
    g.drawText (mark, box (190, 26, 20, 12), juce::Justification::centred, true);
}

int LCD_Comp::zoneAt (int x, int y) const noexcept
{
    const float s = scale;

    // Zones are tested in the order name, category, location. The category and location boxes
    // overlap between x 76 and 113, and there category wins: at scale 1 a press at (90, 10) is
    // zone 3.
    if (26.0f * s < (float) y && y < 38 && 9.0f * s < (float) x && x < 179)
        return nameZone;

    if (5.0f * s < (float) y && (float) y < 18.0f * s && 76.0f * s < (float) x && x < 184)
        return categoryZone;

    if (4.0f * s < (float) y && (float) y < 18.0f * s && 9.0f * s < (float) x && x < 113)
        return locationZone;

    return noZone;
}

void LCD_Comp::mouseDown (const juce::MouseEvent& e)
{
    const int hit = zoneAt (e.x, e.y);

    // A press outside every zone keeps the last zone and reports nothing.
    if (hit == noZone)
        return;

    zone = hit;

    if (onZoneClicked != nullptr)
        onZoneClicked (zone);
}
