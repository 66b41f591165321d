#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include "editor/EditorLook.h"

//==============================================================================
/**
    The editor's button in its several kinds.

    Kind 1 is a check item (an LED and a label), kind 5 (and any other kind
    below 100) a painted key, kinds 130 (function button), 135 (page tab) and
    140 (dialog button) a JUCE text button with the label drawn over it. The
    button never toggles itself: it reports clicks through onClick and the
    owner decides what they mean (and may call setState).
*/
class StsBut : public juce::Component,
               public juce::Button::Listener
{
public:
    enum Kind { checkKind = 1, paintedKind = 5, functionKind = 130, tabKind = 135, dialogKind = 140 };

    /** The id a hover-tracking button carries, and the two hover values it reports. */
    static constexpr int hoverId = 777, hoverInside = 777, hoverOutside = 778;

    /** Called on every click with the button's id; the owner may delete the button from it. */
    std::function<void (int id)> onClick;

    /** Creates a button; setButtonBounds finishes the set-up. */
    StsBut (const juce::String& text, int id, int kind);
    ~StsBut() override;

    //==============================================================================
    /** Stores the home bounds and sets the kind's colours and font; with apply, also the bounds. */
    void setButtonBounds (int x, int y, int w, int h, bool apply);

    /** The bounds given to setButtonBounds. */
    juce::Rectangle<int> getHomeBounds() const noexcept { return home; }

    /** Changes the label and repaints. */
    void setText (const juce::String&);
    /** The text. */
    const juce::String& getText() const noexcept { return text; }

    /** Changes the on state and repaints. */
    void setState (bool);
    /** The on state. */
    bool getState() const noexcept { return state; }

    /** The id given at construction. */
    int getId() const noexcept { return id; }
    /** The kind (1, 5, 130, 135, 140 ...). */
    int getKind() const noexcept { return kind; }
    /** True between a press and its release. */
    bool isPressed() const noexcept { return pressed; }
    /** The height of the label font. */
    float getFontHeight() const noexcept { return fontHeight; }
    /** Changes the height of the label font. */
    void setFontHeight (float height);

    /** 777 while the mouse is over a button of id 777, 778 after it left, 0 otherwise. */
    int getHover() const noexcept { return hover; }

    /** Edge colours (top-left and bottom-right when off), fills and text colours. */
    void setColours (juce::Colour edge1, juce::Colour edge2, juce::Colour fillOff, juce::Colour fillOn,
                     juce::Colour textOff, juce::Colour textOn);

    /** The text colour when on or off. */
    juce::Colour getTextColour (bool on) const noexcept { return on ? textOnColour : textOffColour; }

    /** The text button a kind of 130 or more draws with (null for painted kinds). */
    juce::TextButton* getChildButton() const noexcept { return child.get(); }

    //==============================================================================
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void buttonClicked (juce::Button*) override;

private:
    bool hasChild() const noexcept { return kind >= 130; }
    bool isPainted() const noexcept { return kind < 100 && kind != checkKind; }
    void createChild();
    void report();
    void paintCheck (juce::Graphics&);
    void paintKey (juce::Graphics&);

    juce::SharedResourcePointer<EditorLook> look;

    juce::Rectangle<int> home;
    bool state = false;
    juce::String text;
    int id = 0, kind = 0;
    juce::Colour edge1 { 0xff000000 }, edge2 { 0xff000000 };
    juce::Colour fillOff { 0xff202d31 }, fillOn { 0xff040405 };
    juce::Colour textOffColour { 0xffffffff }, textOnColour { 0xfff0f0f0 };
    float fontHeight = 13.0f;
    std::unique_ptr<juce::TextButton> child;
    bool pressed = false;
    juce::Image ledOff, ledOn;
    int hover = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StsBut)
};
