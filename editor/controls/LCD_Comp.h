#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The program display: location, name, category, layer mode and the
    arpeggiator mark of a program. A click on the location (zone 1), the name
    (zone 2) or the category (zone 3) is reported with its zone.
*/
class LCD_Comp : public juce::Component
{
public:
    enum Zone { noZone = 0, locationZone = 1, nameZone = 2, categoryZone = 3 };

    /** Called when a press hits a zone, with that zone. */
    std::function<void (int zone)> onZoneClicked;

    /** An empty 217x46 display. */
    LCD_Comp();

    /** "U1".."U4" for banks 0..3, "F1".."F4" for banks 4..7. */
    static juce::String bankLabel (int bank);

    /** The location text of a slot, e.g. "U1 P 1" or "F4 P 99". */
    static juce::String locationText (int bank, int program);

    /** Shows a program; the location is built from the bank and program. */
    void setProgram (int bank, int program, int category, const juce::String& name,
                     const juce::String& categoryName, const juce::String& abText, const juce::String& mark);

    /** Shows another category. */
    void setCategory (int index, const juce::String& name);

    /** Draws everything at scale s (the size becomes 217s x 46s). */
    void setScale (float s);

    /** The location text, e.g. "U1 P 1". */
    const juce::String& getLocation() const noexcept { return location; }
    /** The program name shown. */
    const juce::String& getName() const noexcept { return name; }
    /** The name of the category shown. */
    const juce::String& getCategoryName() const noexcept { return categoryName; }
    /** The layer mode text shown. */
    const juce::String& getAbText() const noexcept { return abText; }
    /** The arpeggiator mark shown. */
    const juce::String& getMark() const noexcept { return mark; }
    /** The bank of the program shown. */
    int getBank() const noexcept { return bank; }
    /** The program number (0..98) of the program shown. */
    int getProgram() const noexcept { return program; }
    /** The category shown, -1 for none. */
    int getCategory() const noexcept { return category; }

    /** The zone of the last press that hit one. */
    int getZone() const noexcept { return zone; }

    /** The zone a press at (x, y) hits, noZone when none. */
    int zoneAt (int x, int y) const noexcept;

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;

private:
    juce::String location, name, categoryName, abText, mark;
    int program = 0, bank = 0, category = 0, zone = noZone;
    float scale = 1.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LCD_Comp)
};
